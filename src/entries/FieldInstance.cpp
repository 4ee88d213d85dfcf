/*
 * Holds one field value of an entry and moves it between file text, memory and project entries.
 * ReadFromFile fills the value from a FileAccess, building and reading a nested entry for nested
 * fields, and WriteToFile writes it back. ValueToObject later turns an entry-name text into the
 * entry it names through the project. Destroy tears down a nested entry that the value owns before
 * the value is dropped.
 */
#include "entries/FieldInstance.h"

#include "entries/DefaultEntry.h"
#include "entries/Entry.h"
#include "entries/EntryResolver.h"
#include "structure/Field.h"
#include "structure/Structure.h"
#include "textio/FileAccess.h"
#include "textio/NumericText.h"
#include "textio/SmallObjectPool.h"
#include "textio/VarnError.h"

namespace varn {

namespace {

constexpr const char* kSource = "VarnEditor.FieldInstance";

// Only the first character of the file's delimiter is used.
std::string Delimiter(const FileAccess& file) { return file.DelimiterChar().substr(0, 1); }

}  // namespace

std::shared_ptr<Entry> FieldInstance::ValueEntry() const {
  // The entry alternative may still hold a null pointer.
  if (const auto* entry = std::get_if<std::shared_ptr<Entry>>(&value_)) return *entry;
  return nullptr;
}

std::string FieldInstance::ValueAsString() const {
  if (const auto* entry = std::get_if<std::shared_ptr<Entry>>(&value_)) {
    return *entry ? (*entry)->Name : std::string();
  }
  if (const auto* text = std::get_if<CompactText>(&value_)) return text->str();
  if (const auto* number = std::get_if<double>(&value_)) return NumberToText(*number);
  return {};
}

void FieldInstance::ValueToObject(const EntryResolver* project) {
  // A value that already holds an entry needs no resolving, so repeated calls are cheap.
  if (ValueEntry()) return;
  if (!field_ || field_->Kind() != ValueKind::EntryName) return;
  // The project is required only for entry-name fields, so only they raise NoProject.
  if (project == nullptr) {
    throw VarnError(ErrorNumber::NoProject, kSource,
                    "The value of " + field_->Name + " names an entry of " +
                        field_->ArgumentTypeText() + ", and no project is open");
  }
  // A file not imported yet has no entries; the value then stays a text.
  if (auto entry = project->EntryOfFile(field_->ArgumentTypeText(), ValueAsString())) {
    // From now on the value is an entry, and later calls return at once.
    value_ = entry;
  }
}

bool FieldInstance::ReadFromFile(FileAccess& file, int depth, EntryListener* listener) {
  // A missing field, or a field without an argument, reads nothing and lets reading go on.
  if (!field_ || !field_->HasArg) return false;
  if (field_->Kind() == ValueKind::Nested) {
    // Depth belongs to the holding entry, so the nested entry would sit at depth + 1; a holder
    // already at kMaxNesting throws.
    if (depth + 1 > kMaxNesting) {
      throw VarnError(ErrorNumber::TooDeep, kSource,
                      "Entries nest more than " + std::to_string(kMaxNesting) + " levels deep in " +
                          file.FileName() + " at line " + std::to_string(file.LineNumber()));
    }
    auto entry = MakePooled<Entry>();
    // The nested entry needs the argument structure before reading, to know its fields.
    entry->SetStructure(field_->ArgumentStructure());
    // The value keeps what the nested entry read before any problem.
    value_ = entry;
    // The nested entry's stop signal becomes this value's stop signal, so the holder stops too.
    return entry->ReadFromFile(file, depth + 1, listener);
  }
  const std::string word = file.Read();
  // The file ended where a value was due; the old value stays, and true stops reading.
  if (file.IsEnd(word)) {
    if (listener != nullptr) listener->EarlyEOF(file);
    return true;
  }
  // Any word is kept as text; an entry name becomes an entry only through ValueToObject.
  value_ = word;
  return false;
}

void FieldInstance::WriteToFile(FileAccess& file, bool writeName, const std::string& indent) const {
  // The field must be set, because writing, unlike reading, does not check it.
  if (writeName) file.WriteWord(indent + field_->Name);
  if (field_->HasArg) {
    if (field_->Kind() == ValueKind::Nested) {
      // A value that holds no entry yet is written as the nested structure's default
      // entry, so the file still reads back in step.
      std::shared_ptr<Entry> entry = ValueEntry();
      if (!entry) entry = DefaultEntry(*field_);
      entry->WriteToFile(file, indent, true);
    } else {
      file.WriteWord(Delimiter(file) + ValueAsString());
    }
  }
  // Each value ends its line, also after a nested entry or a field without an argument.
  file.WriteLine("");
}

void FieldInstance::Destroy() {
  // Only a nested value owns its entry; an entry of another file is let go, not destroyed.
  if (field_ && field_->Kind() == ValueKind::Nested) {
    if (auto entry = ValueEntry()) entry->Destroy();
  }
  // Clearing the field as well makes a later ReadFromFile read nothing.
  value_ = std::monostate{};
  field_ = nullptr;
}

}  // namespace varn
