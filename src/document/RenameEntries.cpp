/*
 * Undoable renaming of entries of one file, through FileDocument::SetNames.
 */
#include "document/RenameEntries.h"

#include <algorithm>

#include "entries/Entry.h"

namespace varn {

// Before is read from the entry's names as they stand when the command is built.
RenameEntries::RenameEntries(FileDocument& document, std::shared_ptr<Entry> entry, EntryNames after,
                             const QString& text)
    : RenameEntries(document, {{entry, NamesOf(*entry), std::move(after)}}, text) {}

RenameEntries::RenameEntries(FileDocument& document, std::vector<Renaming> renamings,
                             const QString& text)
    : DocumentCommand(document, text), renamings_(std::move(renamings)) {
  // Renamings that change nothing are dropped; if none remain, the command is obsolete.
  std::erase_if(renamings_, [](const Renaming& each) { return each.Before == each.After; });
  if (renamings_.empty()) setObsolete(true);
}

DocumentCommand::Footprint RenameEntries::Touches() const {
  Footprint footprint;
  // Every renamed entry is listed under the footprint's names.
  for (const Renaming& each : renamings_) footprint.Names.insert(each.Entry.get());
  return footprint;
}

void RenameEntries::Redo(FileDocument& document) {
  for (const Renaming& each : renamings_) document.SetNames(*each.Entry, each.After);
}

void RenameEntries::Undo(FileDocument& document) {
  // Undo runs in reverse order, so an entry renamed twice ends with the Before of its first
  // renaming.
  for (auto each = renamings_.rbegin(); each != renamings_.rend(); ++each)
    document.SetNames(*each->Entry, each->Before);
}

}  // namespace varn
