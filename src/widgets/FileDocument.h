#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "entries/EntryValues.h"

class QUndoCommand;
class QUndoStack;

namespace varn {

class Entry;
class File;
class VarnProject;


// The values of one entry before and after a change that may touch many entries.
struct EntryValuesChange {
  std::shared_ptr<varn::Entry> Entry;
  EntryFieldValues Before;
  EntryFieldValues After;
};
using EntriesValuesChange = std::vector<EntryValuesChange>;


// The document of one data file on the Qt side: it wraps the core File and is the one way
// windows change the file's entries or text. Every change is one call that gives back
// what it replaced (or says how to reverse it), so that an undo command can store the
// before and after and apply either with the same call; after the change the document
// signals what changed, and every window showing the file (and the link lists of other
// files' editors) updates from the signal.
//
// Every change is also recorded on the file's undo stack (see UndoStep), unless it
// changed nothing. Undo and redo keep the file's changed state true to its content: back at
// the step where the file was last imported or exported, it is unchanged again.
//
// Positions are 1-based, as in the file's Entries. A change that cannot be made raises
// the collection's error and changes nothing.
class FileDocument : public QObject {
  Q_OBJECT

 public:
  explicit FileDocument(varn::File& file, QObject* parent = nullptr);

  varn::File& File() const { return file_; }

  // The values of Entry, in order.
  static EntryFieldValues FieldValues(const Entry& entry) { return varn::FieldValues(entry); }
  // When Values write what Stored writes in another order (a name typed as text writes what
  // the entry it names writes), puts them in Stored's order.
  static void KeepOrder(const EntryFieldValues& stored, EntryFieldValues& values) {
    varn::KeepOrder(stored, values);
  }
  // Replaces every value of Entry with After; returns the values it had.
  EntryFieldValues SetFieldValues(Entry& entry, const EntryFieldValues& after);

  // Runs Change, an operation of the core that changes the values of many of the file's
  // entries in place (mass modify), and signals each entry whose values it changed.
  // Returns those entries, in file order, with their values before and after. An error
  // escaping Change is passed on once the entries it had already changed are signalled.
  EntriesValuesChange ChangeEntriesValues(const std::function<void()>& change);
  // Gives every entry of Changes its values Before (reversing the change) or After
  // (making it again).
  void ApplyEntriesValues(const EntriesValuesChange& changes, bool after);

  static EntryNames Names(const Entry& entry) { return NamesOf(entry); }
  // Gives Entry the names After; returns the names it had.
  EntryNames SetNames(Entry& entry, const EntryNames& after);

  // A new entry called Name with its structure's defaults, put before the entry at
  // position Before (0: at the end). RemoveEntry at its position reverses it.
  std::shared_ptr<Entry> AddEntry(const std::string& name, std::size_t before);
  // Takes the entry at Position out of the file and gives it back; InsertEntry with the
  // same position reverses it.
  std::shared_ptr<Entry> RemoveEntry(std::size_t position);
  // Puts Entry (one taken out before) in at Position under its own key.
  void InsertEntry(const std::shared_ptr<Entry>& entry, std::size_t position);
  // Moves the entry at From so that it stands at position To; MoveEntry(To, From)
  // reverses it.
  void MoveEntry(std::size_t from, std::size_t to);

  // Formats 0 and 2: replaces the file's whole text; returns the text it had.
  std::string SetText(const std::string& after);

  // Reads the data file again, entries or text, replacing what the file held. The undo
  // stack is cleared: its steps hold entries that are gone.
  void Reimport(VarnProject* project);

  // The file's undo stack.
  QUndoStack* UndoStack() const { return undoStack_; }
  // Forgets every step that changes this file, on its own stack and on the stacks of
  // other files whose steps reached into it (after a change that cannot be undone, the
  // older steps may no longer apply).
  void ClearUndo();
  // A step on Home's stack (another file's) changed this file: ClearUndo clears that
  // stack too, and undo on this file's own stack no longer calls the file unchanged.
  void DependsOn(FileDocument& home);

 signals:
  void FieldValuesChanged(varn::Entry* entry);
  void NamesChanged(varn::Entry* entry);
  void EntryAdded(varn::Entry* entry, std::size_t position);
  void EntryRemoved(varn::Entry* entry, std::size_t position);
  void EntryMoved(varn::Entry* entry, std::size_t from, std::size_t to);
  void TextChanged();
  void Reimported();
  // The file's state (imported, changed since its last import or export) may be new.
  void StateChanged();

 public:
  // Says that the file was imported or exported by other means (StateChanged).
  void NoteStateChanged();
  // Says that an operation of the core changed the values of the Changed entries and put
  // the Added ones into the file: the signals a change through the document sends.
  void NoteEntriesChanged(const std::vector<Entry*>& changed, const std::vector<Entry*>& added);

 private:
  // Every change: the file now differs from what its last import or export left.
  void MarkChanged();
  void ClearOwnUndo();
  // Records Change, made just now, on the undo stack as a step called Text unless a step
  // is open.
  void Record(std::unique_ptr<QUndoCommand> change, const QString& text);
  // The entry's name, for the text of a step.
  static QString NameOf(const Entry& entry);

  varn::File& file_;
  QUndoStack* undoStack_;
  // The documents whose stacks hold steps that changed this file.
  std::vector<QPointer<FileDocument>> dependentStacks_;
};

}  // namespace varn
