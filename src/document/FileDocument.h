#pragma once

#include <QObject>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "entries/Entry.h"
#include "entries/EntryValues.h"

class QUndoStack;

namespace varn {

class DocumentManager;
class File;
class VarnProject;

// The document of one data file on the Qt side: it wraps the core File, applies the
// changes that commands ask for and tells every window showing the file what changed.
// The setters only apply and signal: a window never calls them itself but pushes a
// command (ChangeFieldValues, RenameEntries, ...) through the DocumentManager, whose
// redo and undo call them.
//
// The file is changed when its undo stack stands away from its clean index (set where it
// was last imported or exported), when a step on another file's stack changed it since, or
// when a change that no stack can take back happened (its steps were given up). The core
// File's Changed flag follows this.
//
// Positions are 1-based, as in the file's Entries. A change that cannot be made raises
// the collection's error and changes nothing.
class FileDocument : public QObject {
  Q_OBJECT

 public:
  FileDocument(varn::File& file, DocumentManager& manager);

  varn::File& File() const { return file_; }
  QUndoStack* UndoStack() const { return undoStack_; }
  DocumentManager& Manager() const { return manager_; }

  // --- Setters, for the commands -------------------------------------------------------
  void SetFieldValues(Entry& entry, const EntryFieldValues& values);
  void SetNames(Entry& entry, const EntryNames& names);
  // Puts Entry in at Position (after the last entry when beyond it) under its own key.
  void InsertEntry(const std::shared_ptr<Entry>& entry, std::size_t position);
  // Takes the entry at Position out of the file and gives it back.
  std::shared_ptr<Entry> TakeEntry(std::size_t position);
  // Moves the entry at From so that it stands at position To.
  void MoveEntry(std::size_t from, std::size_t to);
  // Puts the entries in a new order at once: the entry at (0-based) index i afterwards is
  // the one that stood at index From[i].
  void ReorderEntries(const std::vector<std::size_t>& from);
  // Formats 0 and 2: the file's whole text.
  void SetText(const std::string& text);

  // Reads the data file again, entries or text, replacing what the file held. Every step
  // that changes this file, on its own stack or another's, is given up: it holds entries
  // that are gone.
  void Reimport(VarnProject* project);

  // Counts the changes made to the file's entries or text (a re-read too), so that what is
  // worked out from them can tell when to work it out again.
  std::uint64_t Revision() const { return revision_; }

  // --- The changed state ---------------------------------------------------------------
  bool Changed() const;
  // The file was just imported or exported: what it holds now is unchanged.
  void MarkClean();
  // The file changed in a way that no step can take back.
  void NoteUnrecordedChange();
  // A step on another file's stack, known by Id, changed this file (Applied) or took its
  // change back.
  void NoteForeignStep(std::uint64_t id, bool applied);
  // Gives up every step of this file's own stack; a change they made stays a change.
  void ForgetOwnSteps();
  // The entries taken out of the file that steps (of any stack) still hold. Their values
  // may link them to one another, or to themselves, in a loop that keeps them alive once
  // the steps are gone: the manager destroys their values when the project closes.
  std::vector<std::shared_ptr<Entry>> EntriesTakenOut() const;

 signals:
  void FieldValuesChanged(varn::Entry* entry);
  void NamesChanged(varn::Entry* entry);
  void EntryAdded(varn::Entry* entry, std::size_t position);
  void EntryRemoved(varn::Entry* entry, std::size_t position);
  void EntryMoved(varn::Entry* entry, std::size_t from, std::size_t to);
  // Many entries changed places at once.
  void EntriesReordered();
  void TextChanged();
  void Reimported();
  // After each of the changes above, once the particular signal was sent.
  void ContentChanged();
  // The file's changed state may be new (also after an import or export).
  void StateChanged();

 private:
  // Puts the core File's flag in step with Changed and tells the windows.
  void UpdateState();
  void Edited();

  varn::File& file_;
  DocumentManager& manager_;
  QUndoStack* undoStack_;
  bool unrecorded_ = false;
  std::uint64_t revision_ = 0;
  // The steps of other stacks that changed this file and stand applied, now and at the
  // clean index.
  std::set<std::uint64_t> foreignApplied_;
  std::set<std::uint64_t> foreignAtClean_;
  std::vector<std::weak_ptr<Entry>> takenOut_;
};

}  // namespace varn
