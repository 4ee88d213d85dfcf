#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "entries/FieldInstance.h"

namespace varn {

class Entry;
class File;
class VarnProject;

// A value that refers to an entry: the file and the entry that hold it (for a value of an
// entry nested in another, the outer entry of the file), and the value itself.
struct EntryReference {
  File* ReferringFile = nullptr;
  std::shared_ptr<Entry> ReferringEntry;
  std::shared_ptr<FieldInstance> Value;

  // The name of the value's field, as the referring entry's editor lists it.
  const std::string& FieldName() const;
};

// Every value in the imported files of Project that refers to Target, an entry of
// TargetFile: a value of a field that names entries of TargetFile (prerequisites among
// them) holding Target itself, or a name by which Target is found there (its name, when
// no earlier entry of the file has it). In project file order, entry by entry in file
// order, values in entry order. Nothing is changed.
std::vector<EntryReference> ReferencesTo(const VarnProject& project, const File& targetFile,
                                         const Entry& target);

// The files of Project whose entries can hold a value referring to an entry of TargetFile:
// those whose structure, or a structure nested in it, has a field naming TargetFile.
// Imported or not, in project order; TargetFile among them when it refers to itself. What
// ReferencesTo lists lies in these files, so they are what must be read to list it whole.
std::vector<File*> FilesReferringTo(VarnProject& project, const File& targetFile);

// A value that a rename everywhere changed, with what it held before and after.
struct ValueChange {
  EntryReference Reference;
  FieldValue Before;
  FieldValue After;
};

// Renames an entry and every value in the project that refers to it, in one step that can
// be taken back: a value that held the old name as text is linked to the entry, which
// then writes the new name; a value already linked to it writes the new name by itself.
// The constructor finds what will change and changes nothing; Redo makes the change and
// Undo puts back exactly what was there, so that an export after Undo writes the same
// bytes as before.
class RenameEverywhere {
 public:
  // Raises InvalidChoice when Entry is not one of File's entries, when NewName is its
  // present name or the name of another entry of File, and InvalidWriteFormat when NewName
  // would not read back from the data file as the same one word.
  RenameEverywhere(VarnProject& project, File& file, std::shared_ptr<Entry> entry,
                   std::string newName);

  void Redo();
  void Undo();

  const std::string& OldName() const { return oldName_; }
  const std::string& NewName() const { return newName_; }
  const std::shared_ptr<Entry>& RenamedEntry() const { return entry_; }
  File& RenamedFile() const { return file_; }
  const std::vector<ValueChange>& Changes() const { return changes_; }

  std::size_t ReferencesChanged() const { return changes_.size(); }
  // The files that hold a changed reference.
  std::size_t FilesChanged() const;
  // "N references in M files changed", for the user.
  std::string Summary() const;

 private:
  void MarkChanged();

  File& file_;
  std::shared_ptr<Entry> entry_;
  std::string oldName_;
  std::string newName_;
  std::vector<ValueChange> changes_;
};

}  // namespace varn
