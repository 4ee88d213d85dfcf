/*
 * Snapshots each watched file's entries (the shared pointer, names and a copy of field values) and
 * later compares the file against that snapshot. The result is, per file, the entries added,
 * removed, renamed or given new values, and the file is then put back as the snapshot had it.
 * Watch must run before the operation changes anything, and TakeBack after it. TakeBack empties
 * both the watched list and the touched set, so each recording serves one operation.
 */
#include "document/EntriesRecorder.h"

#include <algorithm>
#include <unordered_map>

#include "entries/Entry.h"
#include "project/File.h"

namespace varn {

void EntriesRecorder::Watch(File& file) {
  const auto seen = std::find_if(watched_.begin(), watched_.end(),
                                 [&](const Watched& each) { return each.File == &file; });
  // A file watched twice keeps its first snapshot, the one taken before any change.
  if (seen != watched_.end()) return;
  Watched watched{&file, {}};
  watched.Entries.reserve(file.Entries().Count());
  for (const auto& entry : file.Entries())
    watched.Entries.push_back({entry, NamesOf(*entry), CopyOfFieldValues(*entry)});
  watched_.push_back(std::move(watched));
}

std::vector<EntriesRecorder::FileChanges> EntriesRecorder::TakeBack() {
  std::vector<FileChanges> result;
  for (Watched& watched : watched_) {
    Entries& entries = watched.File->Entries();
    ChangeEntriesBatch::Changes changes;
    // Entries are matched by pointer identity, not by key, so an entry whose key changed still
    // counts as kept.
    std::unordered_map<const Entry*, std::size_t> before;
    before.reserve(watched.Entries.size());
    for (std::size_t i = 0; i < watched.Entries.size(); ++i)
      before.emplace(watched.Entries[i].Entry.get(), i);
    std::vector<bool> kept(watched.Entries.size(), false);
    // Positions are 1-based: the counter rises before use, so the first entry gets 1.
    std::size_t position = 0;
    for (const auto& entry : entries) {
      ++position;
      const auto found = before.find(entry.get());
      if (found == before.end()) {
        changes.Added.push_back({entry, position});
        continue;
      }
      kept[found->second] = true;
      const EntryState& was = watched.Entries[found->second];
      const EntryNames names = NamesOf(*entry);
      if (names != was.Names) changes.Names.push_back({entry, was.Names, names});
      EntryFieldValues values = CopyOfFieldValues(*entry);
      // A touched entry is reported even with equal values, so Before and After may be the same.
      if (!SameValues(values, was.Values) || touched_.count(entry.get()) != 0)
        changes.Values.push_back({entry, was.Values, std::move(values)});
    }
    // Removed positions are index plus one, where they stood in the snapshot; for example, with A,
    // B, C watched and B gone, B is recorded at 2.
    for (std::size_t i = 0; i < watched.Entries.size(); ++i)
      if (!kept[i]) changes.Removed.push_back({watched.Entries[i].Entry, i + 1});
    if (changes.Empty()) continue;
    // Back as it was: values and names first, while every entry is still in the file.
    for (const auto& each : changes.Values) ReplaceFieldValues(*each.Entry, each.Before);
    for (const auto& each : changes.Names) ReplaceNames(*each.Entry, each.Before);
    // Added entries are recorded in rising position, so taking them out highest first keeps the
    // lower positions valid; for example, added at 2 and 4, position 4 goes first.
    for (auto each = changes.Added.rbegin(); each != changes.Added.rend(); ++each)
      entries.Remove(each->Position);
    // Removed entries go back in rising snapshot position, so each lands where it stood; beyond
    // the current count 0 is passed, as FileDocument::InsertEntry does past the end.
    for (const auto& each : changes.Removed)
      entries.AddItem(each.Entry, each.Entry->Key,
                      each.Position > entries.Count() ? 0 : each.Position);
    result.push_back({watched.File, std::move(changes)});
  }
  // Nothing is kept for the next operation.
  watched_.clear();
  touched_.clear();
  return result;
}

}  // namespace varn
