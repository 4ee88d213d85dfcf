#include "document/InsertEntries.h"

#include <algorithm>

#include "project/File.h"

namespace varn {

namespace {
void SortByPosition(std::vector<PlacedEntry>& entries) {
  std::stable_sort(entries.begin(), entries.end(), [](const PlacedEntry& a, const PlacedEntry& b) {
    return a.Position < b.Position;
  });
}
}  // namespace

void PutEntriesIn(FileDocument& document, const std::vector<PlacedEntry>& entries) {
  for (const PlacedEntry& each : entries) document.InsertEntry(each.Entry, each.Position);
}

void TakeEntriesOut(FileDocument& document, const std::vector<PlacedEntry>& entries) {
  for (auto each = entries.rbegin(); each != entries.rend(); ++each)
    document.TakeEntry(each->Position);
}

InsertEntries::InsertEntries(FileDocument& document, std::vector<PlacedEntry> entries,
                             const QString& text)
    : DocumentCommand(document, text), entries_(std::move(entries)) {
  SortByPosition(entries_);
  if (entries_.empty()) setObsolete(true);
}

void InsertEntries::Redo(FileDocument& document) {
  PutEntriesIn(document, entries_);
  // An entry put in beyond the end stands at the end: undo takes it from there.
  for (PlacedEntry& each : entries_)
    each.Position = document.File().Entries().PositionOf(each.Entry.get());
}

void InsertEntries::Undo(FileDocument& document) { TakeEntriesOut(document, entries_); }

}  // namespace varn
