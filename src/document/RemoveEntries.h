#pragma once

#include <cstddef>
#include <vector>

#include "document/InsertEntries.h"

namespace varn {

// Entries taken out of the file; undo puts each back at its place under its key.
class RemoveEntries : public DocumentCommand {
 public:
  // Positions: 1-based, of entries of Document's file; a position beyond the file raises
  // the collection's error.
  RemoveEntries(FileDocument& document, const std::vector<std::size_t>& positions,
                const QString& text);

  Footprint Touches() const override { return {{}, {}, true}; }

 private:
  void Redo(FileDocument& document) override;
  void Undo(FileDocument& document) override;

  std::vector<PlacedEntry> entries_;
};

}  // namespace varn
