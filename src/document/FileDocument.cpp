#include "document/FileDocument.h"

#include <QUndoStack>

#include "document/DocumentManager.h"
#include "entries/Entry.h"
#include "project/File.h"

namespace varn {

FileDocument::FileDocument(varn::File& file, DocumentManager& manager)
    : QObject(&manager), file_(file), manager_(manager), undoStack_(new QUndoStack(this)) {
  // A file changed before it had a document stays changed until it is written.
  unrecorded_ = file_.Changed;
  connect(undoStack_, &QUndoStack::indexChanged, this, &FileDocument::UpdateState);
  connect(undoStack_, &QUndoStack::cleanChanged, this, &FileDocument::UpdateState);
}

void FileDocument::SetFieldValues(Entry& entry, const EntryFieldValues& values) {
  ReplaceFieldValues(entry, values);
  emit FieldValuesChanged(&entry);
  Edited();
}

void FileDocument::SetNames(Entry& entry, const EntryNames& names) {
  ReplaceNames(entry, names);
  emit NamesChanged(&entry);
  Edited();
}

void FileDocument::InsertEntry(const std::shared_ptr<Entry>& entry, std::size_t position) {
  Entries& entries = file_.Entries();
  entries.AddItem(entry, entry->Key, position > entries.Count() ? 0 : position);
  emit EntryAdded(entry.get(), entries.PositionOf(entry.get()));
  Edited();
}

std::shared_ptr<Entry> FileDocument::TakeEntry(std::size_t position) {
  std::shared_ptr<Entry> entry = file_.Entries().Item(position);
  file_.Entries().Remove(position);
  std::erase_if(takenOut_, [](const std::weak_ptr<Entry>& each) { return each.expired(); });
  takenOut_.push_back(entry);
  emit EntryRemoved(entry.get(), position);
  Edited();
  return entry;
}

void FileDocument::MoveEntry(std::size_t from, std::size_t to) {
  Entries& entries = file_.Entries();
  // Both positions are checked before anything moves.
  std::shared_ptr<Entry> entry = entries.Item(from);
  entries.Item(to);
  if (from == to) return;
  const std::string key = entries.KeyAt(from);
  entries.Remove(from);
  entries.AddItem(entry, key, to > entries.Count() ? 0 : to);
  emit EntryMoved(entry.get(), from, to);
  Edited();
}

void FileDocument::ReorderEntries(const std::vector<std::size_t>& from) {
  file_.Entries().Reorder(from);
  emit EntriesReordered();
  Edited();
}

void FileDocument::SetText(const std::string& text) {
  file_.FileAsString = text;
  emit TextChanged();
  Edited();
}

void FileDocument::Reimport(VarnProject* project) {
  // Given up first: an import that fails half way has replaced the entries all the same.
  manager_.ForgetStepsChanging(*this);
  try {
    file_.Import(project);
  } catch (...) {
    NoteUnrecordedChange();
    // Windows showing the old entries must let them go all the same.
    Edited();
    emit Reimported();
    emit StateChanged();
    throw;
  }
  foreignApplied_.clear();
  MarkClean();
  Edited();
  emit Reimported();
}

void FileDocument::Edited() {
  ++revision_;
  emit ContentChanged();
}

bool FileDocument::Changed() const {
  // The index, not isClean(): while a step is being put together the stack calls itself
  // unclean, though nothing of it is on the stack yet (and a step whose changes all fail
  // never will be).
  return unrecorded_ || undoStack_->index() != undoStack_->cleanIndex() ||
         foreignApplied_ != foreignAtClean_;
}

void FileDocument::MarkClean() {
  unrecorded_ = false;
  foreignAtClean_ = foreignApplied_;
  undoStack_->setClean();
  UpdateState();
  // Imported or exported: captions and lists say so even when the flag stayed.
  emit StateChanged();
}

void FileDocument::NoteUnrecordedChange() {
  unrecorded_ = true;
  UpdateState();
}

void FileDocument::NoteForeignStep(std::uint64_t id, bool applied) {
  if (applied) {
    foreignApplied_.insert(id);
  } else {
    foreignApplied_.erase(id);
  }
  UpdateState();
}

void FileDocument::ForgetOwnSteps() {
  // The steps that could lead back to the unchanged file are going.
  if (Changed()) unrecorded_ = true;
  undoStack_->clear();
  UpdateState();
}

std::vector<std::shared_ptr<Entry>> FileDocument::EntriesTakenOut() const {
  std::vector<std::shared_ptr<Entry>> entries;
  for (const auto& each : takenOut_) {
    auto entry = each.lock();
    if (entry && !file_.Entries().Holds(*entry)) entries.push_back(std::move(entry));
  }
  return entries;
}

void FileDocument::UpdateState() {
  const bool changed = Changed();
  if (file_.Changed == changed) return;
  file_.Changed = changed;
  emit StateChanged();
}

}  // namespace varn
