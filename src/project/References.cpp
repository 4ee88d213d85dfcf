/*
 * Finds and rewrites references between entries. ReferenceFinder walks every value of each
 * imported file's entries and keeps those of entry-name fields that name the target's file, when
 * the value is a link to the target or, if the target is the first entry with its name, that name
 * as text. FilesReferringTo walks structures instead, nested ones included, to find files that
 * could hold such values. RenameEverywhere checks the new name and collects the references once;
 * Redo and Undo then swap the name and each recorded value between before and after.
 */
#include "project/References.h"

#include <set>
#include <unordered_map>
#include <utility>

#include "entries/Entry.h"
#include "entries/ForEachValue.h"
#include "project/File.h"
#include "project/VarnProject.h"
#include "structure/Field.h"
#include "structure/Structure.h"
#include "textio/FileAccess.h"
#include "textio/VarnError.h"

namespace varn {

namespace {

constexpr const char* kSource = "VarnEditor.RenameEverywhere";

// Finds the values that refer to one entry, file by file.
class ReferenceFinder {
 public:
  ReferenceFinder(const VarnProject& project, const File& targetFile, const Entry& target)
      : project_(project),
        targetFile_(targetFile),
        target_(target),
        // A name finds the first entry that has it; a later namesake is reached only
        // through a linked value.
        foundByName_(targetFile.Entries().ItemByName(target.Name).get() == &target) {}

  std::vector<EntryReference> Run() {
    for (const auto& file : project_.Files()) {
      if (!file->Imported) continue;
      for (const auto& entry : file->Entries()) {
        ForEachValue(*entry, [&](const ValueVisit& visit) {
          // The cheap kind and value tests run first, so NamesTargetFile, which may look a file up
          // by name, is reached only for candidate values.
          if (visit.Field.Kind() == ValueKind::EntryName && RefersToTarget(visit.Value->Value()) &&
              NamesTargetFile(visit.Field)) {
            // The record keeps the outer entry of the file being walked, not any entry the visit
            // may lie inside.
            found_.push_back({file.get(), entry, visit.Value});
          }
        });
      }
    }
    // Moving found_ out empties the finder; ReferencesTo calls Run once on a temporary finder.
    return std::move(found_);
  }

 private:
  bool RefersToTarget(const FieldValue& value) const {
    if (const auto* entry = std::get_if<std::shared_ptr<Entry>>(&value)) {
      // A link matches by identity only, so a namesake in another file or a duplicate name in the
      // same file never matches this way.
      return entry->get() == &target_;
    }
    if (const auto* text = std::get_if<CompactText>(&value)) {
      // Text "Sword" matches only when ItemByName("Sword") in the target's file gives the target;
      // if an earlier entry has that name, the text refers to it and is not listed.
      return foundByName_ && *text == target_.Name.str();
    }
    return false;
  }

  bool NamesTargetFile(const Field& field) {
    // The file found for each field is cached, a null result included, so each field's argument
    // text is looked up at most once per run.
    auto [at, added] = fileOfField_.try_emplace(&field, nullptr);
    if (added) {
      try {
        at->second = project_.Files().Item(field.ArgumentTypeText()).get();
      } catch (const VarnError&) {
        // A field that names no project file refers to nothing.
      }
    }
    return at->second == &targetFile_;
  }

  const VarnProject& project_;
  const File& targetFile_;
  const Entry& target_;
  const bool foundByName_;
  std::unordered_map<const Field*, const File*> fileOfField_;
  std::vector<EntryReference> found_;
};

// Why Name would not read back from File as the same one word, or "" when it would.
std::string UnwritableNameReason(const FileAccess& file, const std::string& name) {
  if (name.empty()) return "it is empty";
  // Each character of the delimiter string counts as a separator on its own.
  if (name.find_first_of(file.DelimiterChar()) != std::string::npos) {
    return "it holds a character that separates words there";
  }
  if (!file.CommentChar().empty() && name.find(file.CommentChar()) != std::string::npos) {
    return "it holds the comment mark " + file.CommentChar();
  }
  if (name.find_first_of("\r\n") != std::string::npos) return "it holds a line break";
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  // The name is known not to be empty here, so front and back are valid.
  if (blank(name.front()) || blank(name.back())) return "it begins or ends with white space";
  return {};
}

// True when Structure, or a structure nested in it, has a field naming TargetFile. Seen
// holds the structures looked at, so a structure nested in itself is looked at once.
bool NamesFile(const VarnProject& project, const Structure& structure, const File& targetFile,
               std::set<const Structure*>& seen, int depth) {
  // The seen set is shared across one file's whole walk, so a structure reached through two
  // different fields is also looked at once; depth stops the walk past kMaxNesting levels.
  if (depth > kMaxNesting || !seen.insert(&structure).second) return false;
  for (const auto& field : structure.Fields()) {
    if (!field) continue;
    if (field->Kind() == ValueKind::EntryName) {
      // The first field found ends the walk, so a file is listed once however many of its fields
      // name the target.
      if (project.Files().Find(field->ArgumentTypeText()) == &targetFile) return true;
    } else if (field->Kind() == ValueKind::Nested) {
      std::shared_ptr<Structure> nested;
      try {
        nested = field->ArgumentStructure();
      } catch (const VarnError&) {
        continue;  // a nested structure that cannot be read names nothing
      }
      if (nested && NamesFile(project, *nested, targetFile, seen, depth + 1)) return true;
    }
  }
  return false;
}

}  // namespace

std::vector<File*> FilesReferringTo(VarnProject& project, const File& targetFile) {
  std::vector<File*> files;
  for (const auto& file : project.Files()) {
    // Dummy files and files without a structure are skipped. A fresh seen set per file keeps a
    // structure looked at for one file from being skipped for the next.
    if (file->DummyFile || !file->Structure()) continue;
    std::set<const Structure*> seen;
    if (NamesFile(project, *file->Structure(), targetFile, seen, 0)) files.push_back(file.get());
  }
  return files;
}

const std::string& EntryReference::FieldName() const { return Value->Field()->Name; }

std::vector<EntryReference> ReferencesTo(const VarnProject& project, const File& targetFile,
                                         const Entry& target) {
  return ReferenceFinder(project, targetFile, target).Run();
}

RenameEverywhere::RenameEverywhere(VarnProject& project, File& file, std::shared_ptr<Entry> entry,
                                   std::string newName)
    : file_(file), entry_(std::move(entry)), newName_(std::move(newName)) {
  const std::string fileName = file_.DataSource().FileName();
  // A position of 0 is taken to mean the entry is not in the file.
  if (!entry_ || file_.Entries().PositionOf(entry_.get()) == 0) {
    throw VarnError(ErrorNumber::InvalidChoice, kSource,
                    "The entry to rename is not one of the entries of " + fileName);
  }
  oldName_ = entry_->Name;
  if (newName_ == oldName_) {
    throw VarnError(ErrorNumber::InvalidChoice, kSource,
                    "The entry is named " + oldName_ + " already");
  }
  // The new name is checked against the data file's own delimiter and comment mark, since it must
  // come back as one word when that file is read again.
  if (const std::string reason = UnwritableNameReason(file_.DataSource(), newName_);
      !reason.empty()) {
    throw VarnError(
        ErrorNumber::InvalidWriteFormat, kSource,
        "The name \"" + newName_ + "\" cannot be written to " + fileName + ": " + reason);
  }
  if (file_.Entries().ItemByName(newName_)) {
    throw VarnError(ErrorNumber::InvalidChoice, kSource,
                    "An entry named " + newName_ + " is in " + fileName + " already");
  }
  // References are gathered while the entry still has its old name, so text values holding that
  // name still match.
  for (auto& reference : ReferencesTo(project, file_, *entry_)) {
    FieldValue before = reference.Value->Value();
    // Before keeps a text value as text, so Undo restores its exact form; After always links to
    // the entry, which then writes whatever name it has.
    changes_.push_back({std::move(reference), std::move(before), FieldValue(entry_)});
  }
}

void RenameEverywhere::Redo() {
  entry_->Name = newName_;
  for (const auto& change : changes_) change.Reference.Value->SetValue(change.After);
  MarkChanged();
}

void RenameEverywhere::Undo() {
  entry_->Name = oldName_;
  for (const auto& change : changes_) change.Reference.Value->SetValue(change.Before);
  MarkChanged();
}

void RenameEverywhere::MarkChanged() {
  file_.Changed = true;
  // Both Redo and Undo mark the renamed entry's file and every file holding a change, since each
  // of them alters that content.
  for (const auto& change : changes_) change.Reference.ReferringFile->Changed = true;
}

std::size_t RenameEverywhere::FilesChanged() const {
  std::set<const File*> files;
  // A set counts each referring file once; the renamed entry's own file counts only if it holds a
  // changed reference.
  for (const auto& change : changes_) files.insert(change.Reference.ReferringFile);
  return files.size();
}

std::string RenameEverywhere::Summary() const {
  const auto count = [](std::size_t n, const char* one, const char* many) {
    // Only exactly 1 takes the singular, so no references gives "0 references in 0 files changed".
    return std::to_string(n) + " " + (n == 1 ? one : many);
  };
  return count(ReferencesChanged(), "reference", "references") + " in " +
         count(FilesChanged(), "file", "files") + " changed";
}

}  // namespace varn
