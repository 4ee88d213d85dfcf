#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "document/DocumentCommand.h"

namespace varn {

// An entry at a position of a file, 1-based.
struct PlacedEntry {
  std::shared_ptr<varn::Entry> Entry;
  std::size_t Position = 0;
};

// Entries put into the file (new ones, or ones taken out before), each under its own key at
// its position, in rising order of position.
class InsertEntries : public DocumentCommand {
 public:
  InsertEntries(FileDocument& document, std::vector<PlacedEntry> entries, const QString& text);

  Footprint Touches() const override { return {{}, {}, true}; }

 private:
  void Redo(FileDocument& document) override;
  void Undo(FileDocument& document) override;

  std::vector<PlacedEntry> entries_;
};

// Puts Entries in at their positions, lowest first, and takes them out again, highest first:
// what inserting and removing have in common.
void PutEntriesIn(FileDocument& document, const std::vector<PlacedEntry>& entries);
void TakeEntriesOut(FileDocument& document, const std::vector<PlacedEntry>& entries);

}  // namespace varn
