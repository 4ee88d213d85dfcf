/*
 * Holds one file's recorded entry changes and replays them. Redo applies the removals, then the
 * additions, the renames and the new values; undo restores values, then names, then positions.
 * Touches reports which entries are renamed or revalued, and whether the entry order changes.
 */
#include "document/ChangeEntriesBatch.h"

namespace varn {

ChangeEntriesBatch::ChangeEntriesBatch(FileDocument& document, Changes changes, const QString& text)
    : DocumentCommand(document, text), changes_(std::move(changes)) {
  // An empty batch is marked obsolete, so DocumentManager::Push drops it instead of recording an
  // empty step.
  if (changes_.Empty()) setObsolete(true);
}

DocumentCommand::Footprint ChangeEntriesBatch::Touches() const {
  Footprint footprint;
  // Taking entries out or putting them in changes the order of the entries; renames and new values
  // touch only the entries they name.
  footprint.Order = !changes_.Removed.empty() || !changes_.Added.empty();
  for (const NamesChange& each : changes_.Names) footprint.Names.insert(each.Entry.get());
  for (const ValuesChange& each : changes_.Values) footprint.Values.insert(each.Entry.get());
  return footprint;
}

// Removals come before additions because each list keeps its entries at their positions before and
// after the change, respectively.
void ChangeEntriesBatch::Redo(FileDocument& document) {
  TakeEntriesOut(document, changes_.Removed);
  PutEntriesIn(document, changes_.Added);
  for (const NamesChange& each : changes_.Names) document.SetNames(*each.Entry, each.After);
  for (const ValuesChange& each : changes_.Values) document.SetFieldValues(*each.Entry, each.After);
}

// Changes are undone newest first, so an entry changed twice ends up with its first Before. Added
// entries leave before removed ones return, so the old positions are free again.
void ChangeEntriesBatch::Undo(FileDocument& document) {
  for (auto each = changes_.Values.rbegin(); each != changes_.Values.rend(); ++each)
    document.SetFieldValues(*each->Entry, each->Before);
  for (auto each = changes_.Names.rbegin(); each != changes_.Names.rend(); ++each)
    document.SetNames(*each->Entry, each->Before);
  TakeEntriesOut(document, changes_.Added);
  PutEntriesIn(document, changes_.Removed);
}

}  // namespace varn
