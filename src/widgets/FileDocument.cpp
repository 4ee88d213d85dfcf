/*
 * Every change to the wrapped File goes through the same sequence: apply it, emit the signal, call
 * MarkChanged, and Record an undo command that calls the same method back. The undo stack's clean
 * state mirrors file_.Changed: the cleanChanged handler writes it back and emits StateChanged.
 * NoteStateChanged and Reimport mark the current step clean. resetClean is used wherever no step
 * can restore the unchanged file. DependsOn links stacks across documents, so that ClearUndo also
 * clears the steps of other files that reached into this one.
 */
#include "widgets/FileDocument.h"

#include <QUndoStack>

#include "entries/Entry.h"
#include "project/File.h"
#include "structure/Field.h"
#include "textio/NumericText.h"
#include "widgets/DocumentChanges.h"
#include "widgets/TextCodec.h"
#include "widgets/UndoStep.h"

namespace varn {


FileDocument::FileDocument(varn::File& file, QObject* parent)
    : QObject(parent), file_(file), undoStack_(new QUndoStack(this)) {
  // Undo back to where the file was last imported or exported leaves it unchanged; any
  // other step leaves it changed.
  if (file_.Changed) undoStack_->resetClean();
  connect(undoStack_, &QUndoStack::cleanChanged, this, [this](bool clean) {
    // This skips a redundant StateChanged when the flag already matches.
    if (file_.Changed == !clean) return;
    file_.Changed = !clean;
    emit StateChanged();
  });
}

EntryFieldValues FileDocument::SetFieldValues(Entry& entry, const EntryFieldValues& after) {
  EntryFieldValues before = FieldValues(entry);
  ReplaceFieldValues(entry, after);
  emit FieldValuesChanged(&entry);
  // Saving what the entry already holds, in any form, neither changes the file nor makes a
  // step (one would take the place of what redo brings back).
  if (!SameWritten(before, after)) {
    MarkChanged();
    Record(std::make_unique<FieldValuesChange>(*this, entry, before, after),
           QStringLiteral("edit of ") + NameOf(entry));
  }
  return before;
}

EntriesValuesChange FileDocument::ChangeEntriesValues(const std::function<void()>& change) {
  // Every entry's values are kept, since the change may reach any of them.
  EntriesValuesChange changes;
  // Every entry's values are snapshotted before the change runs.
  changes.reserve(file_.Entries().Count());
  for (const auto& entry : file_.Entries()) changes.push_back({entry, FieldValues(*entry), {}});
  const auto signalChanged = [&] {
    // This fills After and drops the entries whose values did not change. For example, 10 entries
    // with 3 touched leave 3 elements.
    std::erase_if(changes, [](EntryValuesChange& each) {
      each.After = FieldValues(*each.Entry);
      return each.After == each.Before;
    });
    for (const EntryValuesChange& each : changes) emit FieldValuesChanged(each.Entry.get());
    if (changes.empty()) return;
    MarkChanged();
    Record(std::make_unique<ManyValuesChange>(*this, changes), QStringLiteral("mass modify"));
  };
  // A change that throws part way still has its partial edits signalled and recorded, so they can
  // be undone.
  try {
    change();
  } catch (...) {
    signalChanged();
    throw;
  }
  signalChanged();
  return changes;
}

void FileDocument::ApplyEntriesValues(const EntriesValuesChange& changes, bool after) {
  for (const EntryValuesChange& each : changes) {
    // Going through SetFieldValues makes each entry emit FieldValuesChanged as an ordinary edit
    // would.
    SetFieldValues(*each.Entry, after ? each.After : each.Before);
  }
}

EntryNames FileDocument::SetNames(Entry& entry, const EntryNames& after) {
  EntryNames before = Names(entry);
  entry.Name = after.Name;
  entry.GLName = after.GLName;
  entry.Article = after.Article;
  emit NamesChanged(&entry);
  // The step text uses the old name.
  if (before != after) {
    MarkChanged();
    Record(std::make_unique<NamesChange>(*this, entry, before, after),
           QStringLiteral("rename of ") + TextCodec::ToQString(before.Name));
  }
  return before;
}

std::shared_ptr<Entry> FileDocument::AddEntry(const std::string& name, std::size_t before) {
  // A before of 0 means no entry, so the new entry goes at the end. Otherwise Item checks the
  // position.
  const std::shared_ptr<Entry> beforeEntry = before == 0 ? nullptr : file_.Entries().Item(before);
  std::shared_ptr<Entry> entry = file_.AddDefault(name, beforeEntry);
  // AddDefault decides where the entry lands, so the position is read back and stored for the
  // RemoveEntry that undo makes.
  const std::size_t position = file_.Entries().PositionOf(entry.get());
  emit EntryAdded(entry.get(), position);
  MarkChanged();
  Record(std::make_unique<EntryPlacement>(*this, entry, position, true),
         QStringLiteral("new entry ") + NameOf(*entry));
  return entry;
}

std::shared_ptr<Entry> FileDocument::RemoveEntry(std::size_t position) {
  std::shared_ptr<Entry> entry = file_.Entries().Item(position);
  // The shared_ptr keeps the removed entry alive for the command.
  file_.Entries().Remove(position);
  emit EntryRemoved(entry.get(), position);
  MarkChanged();
  Record(std::make_unique<EntryPlacement>(*this, entry, position, false),
         QStringLiteral("removal of ") + NameOf(*entry));
  return entry;
}

void FileDocument::InsertEntry(const std::shared_ptr<Entry>& entry, std::size_t position) {
  Entries& entries = file_.Entries();
  // A position past the last entry is passed to AddItem as 0.
  entries.AddItem(entry, entry->Key, position > entries.Count() ? 0 : position);
  // The position the entry actually took is what gets recorded.
  const std::size_t placed = entries.PositionOf(entry.get());
  emit EntryAdded(entry.get(), placed);
  MarkChanged();
  Record(std::make_unique<EntryPlacement>(*this, entry, placed, true),
         QStringLiteral("insertion of ") + NameOf(*entry));
}

void FileDocument::MoveEntry(std::size_t from, std::size_t to) {
  Entries& entries = file_.Entries();
  // Both positions are checked before anything moves.
  std::shared_ptr<Entry> entry = entries.Item(from);
  entries.Item(to);
  if (from == to) return;
  // The key is read before the removal, so the entry goes back in under the same key.
  const std::string key = entries.KeyAt(from);
  entries.Remove(from);
  // After the removal there is one entry fewer. For example, with 5 entries a move from 2 to 5
  // finds 5 > 4 and passes 0.
  entries.AddItem(entry, key, to > entries.Count() ? 0 : to);
  emit EntryMoved(entry.get(), from, to);
  MarkChanged();
  Record(std::make_unique<EntryMove>(*this, from, to), QStringLiteral("move of ") + NameOf(*entry));
}

std::string FileDocument::SetText(const std::string& after) {
  std::string before = file_.FileAsString;
  file_.FileAsString = after;
  emit TextChanged();
  // The file is marked changed whatever the text; a step is recorded only when the text differs.
  MarkChanged();
  if (before != after) {
    Record(std::make_unique<TextChange>(*this, before, after), QStringLiteral("text change"));
  }
  return before;
}

void FileDocument::NoteEntriesChanged(const std::vector<Entry*>& changed,
                                      const std::vector<Entry*>& added) {
  // With nothing to note, no signal is sent and the file is not marked changed.
  if (changed.empty() && added.empty()) return;
  // Positions are looked up now, so added entries must already be in the file.
  for (Entry* entry : added) emit EntryAdded(entry, file_.Entries().PositionOf(entry));
  for (Entry* entry : changed) emit FieldValuesChanged(entry);
  MarkChanged();
}

void FileDocument::MarkChanged() {
  file_.Changed = true;
  emit StateChanged();
}

void FileDocument::Record(std::unique_ptr<QUndoCommand> change, const QString& text) {
  UndoStep::Record(*this, std::move(change), text);
}

QString FileDocument::NameOf(const Entry& entry) { return TextCodec::ToQString(entry.Name.str()); }

void FileDocument::NoteStateChanged() {
  // Just imported or exported: this is the step at which the file is unchanged.
  if (!file_.Changed) undoStack_->setClean();
  emit StateChanged();
}

void FileDocument::ClearUndo() {
  // These are the stacks of other documents whose steps changed this file; QPointer skips
  // documents already deleted.
  for (const QPointer<FileDocument>& home : dependentStacks_) {
    if (home) home->ClearOwnUndo();
  }
  dependentStacks_.clear();
  ClearOwnUndo();
}

void FileDocument::ClearOwnUndo() {
  const bool changed = file_.Changed;
  // A cleared stack counts as clean, so a changed file needs resetClean to stay changed.
  undoStack_->clear();
  // The steps that could lead back to the unchanged file are gone.
  if (changed) undoStack_->resetClean();
}

void FileDocument::DependsOn(FileDocument& home) {
  if (std::find(dependentStacks_.begin(), dependentStacks_.end(), &home) == dependentStacks_.end())
    dependentStacks_.emplace_back(&home);
  // This stack alone can no longer bring the file back to its unchanged state.
  undoStack_->resetClean();
}

void FileDocument::Reimport(VarnProject* project) {
  // Cleared first: an import that fails half way has replaced the entries all the same.
  ClearUndo();
  try {
    file_.Import(project);
  } catch (...) {
    // Windows showing the old entries must let them go all the same.
    emit Reimported();
    emit StateChanged();
    throw;
  }
  // setClean marks the fresh import; resetClean follows if the import left the file changed.
  undoStack_->setClean();
  if (file_.Changed) undoStack_->resetClean();
  emit Reimported();
  emit StateChanged();
}

}  // namespace varn
