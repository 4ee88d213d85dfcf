#include "entries/Entry.h"

#include "entries/DefaultEntry.h"
#include "structure/Field.h"
#include "structure/Structure.h"
#include "textio/FileAccess.h"
#include "textio/Useful.h"
#include "textio/VarnError.h"

namespace varn {

namespace {

constexpr const char* kSource = "VarnEditor.Entry";

std::string Delimiter(const FileAccess& file) { return file.DelimiterChar().substr(0, 1); }

std::string Where(const FileAccess& file) {
  return file.FileName() + ", line " + std::to_string(file.LineNumber());
}

}  // namespace

void Entry::SetStructure(std::shared_ptr<varn::Structure> structure) {
  if (structure_) {
    throw VarnError(ErrorNumber::WriteOnce, kSource, "Structure property is write-once");
  }
  structure_ = std::move(structure);
}

bool Entry::ReadFromFile(FileAccess& file, int depth, EntryListener* listener) {
  fieldInstances_.Clear();
  const int format = structure_ ? structure_->Format() : 0;
  if (format == 1) {
    const std::string brace = file.Read();
    if (file.IsEnd(brace)) {
      // The file ended between the name and its body.
      if (listener != nullptr) listener->EarlyEOF(file);
      return true;
    }
    if (brace != "{") {
      if (listener != nullptr) listener->Unexpected(file, brace, "{");
      return true;
    }
    // Most entries hold each field at most once; a file holds many entries, so their
    // values are not grown one by one.
    fieldInstances_.Reserve(structure_->Fields().Count());
    for (;;) {
      const std::string word = file.Read();
      if (word == "}") {
        fieldInstances_.ShrinkToFit();
        return false;
      }
      if (file.IsEnd(word)) {
        if (listener != nullptr) listener->EarlyEOF(file);
        return true;
      }
      varn::Field* field = nullptr;
      for (const auto& candidate : structure_->Fields()) {
        if (candidate->Name == word) {
          field = candidate.get();
          break;
        }
      }
      if (!field) {
        if (listener != nullptr) listener->UnknownField(file, word);
        return true;
      }
      const std::string& key = field->AllowMultiple ? std::string() : field->Key;
      if (ReadValue(field, key, file, depth, listener)) return true;
    }
  }
  if (format == 3) {
    if (structure_->Fields().Count() == 0) {
      throw VarnError(ErrorNumber::InvalidReadFormat, kSource,
                      "Invalid file format in sub ReadFromFile: the structure has no field (" +
                          Where(file) + ")");
    }
    const auto& field = structure_->Fields().Item(1);
    return ReadValue(field.get(), field->Key, file, depth, listener);
  }
  throw VarnError(ErrorNumber::InvalidReadFormat, kSource,
                  "Invalid file format in sub ReadFromFile (" + Where(file) + ")");
}

bool Entry::ReadValue(varn::Field* field, const std::string& key, FileAccess& file, int depth,
                      EntryListener* listener) {
  std::shared_ptr<FieldInstance> instance;
  try {
    instance = fieldInstances_.Add(field, key);
  } catch (const VarnError& error) {
    if (error.Number() != ErrorNumber::DuplicateKey) throw;
    throw VarnError(error.Number(), kSource,
                    "The field " + field->Name + " may occur only once in an entry, and entry " +
                        Name + " has it twice (" + Where(file) + ")");
  }
  return instance->ReadFromFile(file, depth, listener);
}

void Entry::CheckWritable(const FileAccess& file, bool topLevel) const {
  // Written as it is, such a word would be read back as something else and shift every
  // word after it: the next import (and the game) would misread the rest of the file.
  if (topLevel) {
    const std::string reason = file.UnreadableWordReason(Name);
    if (!reason.empty()) {
      throw VarnError(ErrorNumber::InvalidWriteFormat, kSource,
                      "The entry name \"" + Excerpt(Name) + "\" cannot be written to " +
                          file.FileName() + ": " + reason + ". Please rename the entry.");
    }
  }
  for (const auto& instance : fieldInstances_) {
    const auto& field = instance->Field();
    if (!field || !field->HasArg || field->Kind() == ValueKind::Nested) continue;
    const std::string value = instance->ValueAsString();
    const std::string reason = file.UnreadableWordReason(value);
    if (!reason.empty()) {
      throw VarnError(ErrorNumber::InvalidWriteFormat, kSource,
                      "The value \"" + Excerpt(value) + "\" of field " + field->Name +
                          " in entry " + (Name.empty() ? std::string("(nested)") : Name) +
                          " cannot be written to " + file.FileName() + ": " + reason +
                          ". Please correct the value.");
    }
  }
}

void Entry::WriteToFile(FileAccess& file, const std::string& indent, bool nested) const {
  const int format = structure_ ? structure_->Format() : 0;
  const std::string d = Delimiter(file);
  // The indent cannot tell a nested entry from a top-level one: a format-3 entry writes its
  // value with its own indent, so a nested entry there is written with none.
  if (format == 1 || format == 3) CheckWritable(file, !nested);
  if (format == 1) {
    file.WriteLine(indent + Name + d + "{");
    for (const auto& instance : fieldInstances_) instance->WriteToFile(file, true, indent + d);
    file.WriteLine("}");
    file.WriteLine("");
    return;
  }
  if (format == 3) {
    file.WriteWord(indent + Name);
    if (fieldInstances_.Count() == 0 && structure_->Fields().Count() > 0) {
      // Reading expects the single field's value after every name, so an entry without
      // it is written with the field's default; otherwise the next entry's name would be
      // read as this entry's value.
      FieldInstance standIn;
      const auto& field = structure_->Fields().Item(1);
      standIn.SetField(field.get());
      if (field->HasArg) {
        if (field->Kind() == ValueKind::Nested) {
          standIn.SetValue(DefaultEntry(*field));
        } else {
          // The default comes from the structure file, where a blank may stand inside
          // it; written here it would read back as two words.
          const std::string& value = field->DefaultValueText();
          const std::string reason = file.UnreadableWordReason(value);
          if (!reason.empty()) {
            throw VarnError(ErrorNumber::InvalidWriteFormat, kSource,
                            "The entry " + Name + " has no value for field " + field->Name +
                                ", and the field's default \"" + Excerpt(value) +
                                "\" cannot be written to " + file.FileName() + ": " + reason +
                                ". Please give the entry a value, or correct the default in " +
                                "the structure file.");
          }
          standIn.SetValue(value);
        }
      }
      standIn.WriteToFile(file, false, indent);
      return;
    }
    if (fieldInstances_.Count() == 0) file.WriteLine("");
    for (const auto& instance : fieldInstances_) instance->WriteToFile(file, false, indent);
    return;
  }
  throw VarnError(ErrorNumber::InvalidWriteFormat, kSource,
                  "Invalid file format in sub WriteToFile (entry " + Name + ")");
}

std::shared_ptr<Entry> Entry::GLEntry(const EntryResolver* project) {
  if (!structure_) return nullptr;
  const auto& glField = structure_->GLField();
  if (!glField) return nullptr;
  const auto instance = fieldInstances_.ItemByField(glField.get());
  if (!instance) return nullptr;
  // A value still held as a name becomes the icon entry it names, when there is one.
  instance->ValueToObject(project);
  return instance->ValueEntry();
}

void Entry::Destroy() { fieldInstances_.Clear(); }

}  // namespace varn
