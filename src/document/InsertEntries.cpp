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

// An entry that cannot go in (its key taken) or come out (its position gone) raises after
// the ones before it moved: those are moved back first, so that the change as a whole
// changes nothing.
void PutEntriesIn(FileDocument& document, const std::vector<PlacedEntry>& entries) {
  std::size_t done = 0;
  try {
    for (; done < entries.size(); ++done)
      document.InsertEntry(entries[done].Entry, entries[done].Position);
  } catch (...) {
    while (done > 0) {
      const auto& entry = entries[--done].Entry;
      document.TakeEntry(document.File().Entries().PositionOf(entry.get()));
    }
    throw;
  }
}

void TakeEntriesOut(FileDocument& document, const std::vector<PlacedEntry>& entries) {
  std::vector<PlacedEntry> taken;
  try {
    for (auto each = entries.rbegin(); each != entries.rend(); ++each)
      taken.push_back({document.TakeEntry(each->Position), each->Position});
  } catch (...) {
    for (auto each = taken.rbegin(); each != taken.rend(); ++each)
      document.InsertEntry(each->Entry, each->Position);
    throw;
  }
}

InsertEntries::InsertEntries(FileDocument& document, std::vector<PlacedEntry> entries,
                             const QString& text)
    : DocumentCommand(document, text), entries_(std::move(entries)) {
  SortByPosition(entries_);
  if (entries_.empty()) setObsolete(true);
}

void InsertEntries::Redo(FileDocument& document) {
  PutEntriesIn(document, entries_);
  // An entry put in beyond the end stands at the end: undo takes it from there. Such an
  // entry may now stand after one put in later, and undo takes them out highest first.
  for (PlacedEntry& each : entries_)
    each.Position = document.File().Entries().PositionOf(each.Entry.get());
  SortByPosition(entries_);
}

void InsertEntries::Undo(FileDocument& document) { TakeEntriesOut(document, entries_); }

}  // namespace varn
