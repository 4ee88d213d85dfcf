/*
 * Undo commands that keep a change's before and after state and make either one again through the
 * FileDocument's own change calls. Because these are the same calls that made the change, undo and
 * redo send the signals the windows already follow. Each command holds its document in a QPointer,
 * so once the document is deleted undo and redo do nothing. RenameEverywhereChange is the
 * exception: its RenameEverywhere object does the work itself, and Signal then tells the documents
 * concerned.
 */
#include "widgets/DocumentChanges.h"

#include "entries/Entry.h"
#include "project/References.h"

namespace varn {

// The entry is held by reference, so it must outlive the command; Reimport clears the stack before
// its entries are replaced.
FieldValuesChange::FieldValuesChange(FileDocument& document, Entry& entry, EntryFieldValues before,
                                     EntryFieldValues after)
    : document_(&document), entry_(entry), before_(std::move(before)), after_(std::move(after)) {}

void FieldValuesChange::undo() {
  if (document_) document_->SetFieldValues(entry_, before_);
}

void FieldValuesChange::redo() {
  if (document_) document_->SetFieldValues(entry_, after_);
}

ManyValuesChange::ManyValuesChange(FileDocument& document, EntriesValuesChange changes)
    : document_(&document), changes_(std::move(changes)) {}

void ManyValuesChange::undo() {
  // false picks each entry's Before values, which are given back one entry at a time through
  // SetFieldValues.
  if (document_) document_->ApplyEntriesValues(changes_, false);
}

void ManyValuesChange::redo() {
  if (document_) document_->ApplyEntriesValues(changes_, true);
}

NamesChange::NamesChange(FileDocument& document, Entry& entry, EntryNames before, EntryNames after)
    : document_(&document), entry_(entry), before_(std::move(before)), after_(std::move(after)) {}

void NamesChange::undo() {
  if (document_) document_->SetNames(entry_, before_);
}

void NamesChange::redo() {
  if (document_) document_->SetNames(entry_, after_);
}

EntryPlacement::EntryPlacement(FileDocument& document, std::shared_ptr<Entry> entry,
                               std::size_t position, bool inserted)
    : document_(&document), entry_(std::move(entry)), position_(position), inserted_(inserted) {}

// For an added entry (inserted_ true), redo inserts and undo removes at the same position. For a
// removal it is the other way round, and the shared_ptr keeps the taken-out entry alive meanwhile.
void EntryPlacement::Place(bool in) {
  if (!document_) return;
  if (in) {
    document_->InsertEntry(entry_, position_);
  } else {
    document_->RemoveEntry(position_);
  }
}

EntryMove::EntryMove(FileDocument& document, std::size_t from, std::size_t to)
    : document_(&document), from_(from), to_(to) {}

void EntryMove::undo() {
  // This is the reverse move: after a move from 2 to 5, the entry stands at 5 and goes back to 2.
  if (document_) document_->MoveEntry(to_, from_);
}

void EntryMove::redo() {
  if (document_) document_->MoveEntry(from_, to_);
}

TextChange::TextChange(FileDocument& document, std::string before, std::string after)
    : document_(&document), before_(std::move(before)), after_(std::move(after)) {}

void TextChange::undo() {
  if (document_) document_->SetText(before_);
}

void TextChange::redo() {
  if (document_) document_->SetText(after_);
}

RenameEverywhereChange::RenameEverywhereChange(FileDocument& document,
                                               std::shared_ptr<RenameEverywhere> rename,
                                               Referring referring)
    : document_(&document), rename_(std::move(rename)), referring_(std::move(referring)) {
  // Each other document with referring entries notes that this document's stack holds a step that
  // changed it. Null pointers and this document itself are skipped.
  for (const auto& each : referring_)
    if (each.first && each.first != &document) each.first->DependsOn(document);
}

void RenameEverywhereChange::undo() {
  if (!document_) return;
  rename_->Undo();
  Signal();
}

void RenameEverywhereChange::redo() {
  if (!document_) return;
  rename_->Redo();
  Signal();
}

// RenamedEntry is dereferenced unchecked, so the rename must always have one.
void RenameEverywhereChange::Signal() {
  Entry& entry = *rename_->RenamedEntry();
  // The names as they now stand, through the document, so that its windows follow.
  document_->SetNames(entry, FileDocument::Names(entry));
  // With no added entries, this emits FieldValuesChanged for each referring entry and marks that
  // file changed.
  for (const auto& [document, entries] : referring_)
    if (document) document->NoteEntriesChanged(entries, {});
}

}  // namespace varn
