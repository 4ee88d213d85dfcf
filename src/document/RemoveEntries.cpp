/*
 * Builds the undoable removal of entries at given positions, recording each entry and its position
 * up front.
 */
#include "document/RemoveEntries.h"

#include <algorithm>

#include "project/File.h"

namespace varn {

RemoveEntries::RemoveEntries(FileDocument& document, const std::vector<std::size_t>& positions,
                             const QString& text)
    : DocumentCommand(document, text) {
  std::vector<std::size_t> sorted = positions;
  std::sort(sorted.begin(), sorted.end());
  // Duplicate positions are dropped so no entry is taken out twice.
  sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
  // Item raises for a position beyond the file, before the command is pushed.
  for (std::size_t position : sorted)
    entries_.push_back({document.File().Entries().Item(position), position});
  if (entries_.empty()) setObsolete(true);
}

// TakeEntriesOut works highest position first over this ascending list.
void RemoveEntries::Redo(FileDocument& document) { TakeEntriesOut(document, entries_); }

void RemoveEntries::Undo(FileDocument& document) { PutEntriesIn(document, entries_); }

}  // namespace varn
