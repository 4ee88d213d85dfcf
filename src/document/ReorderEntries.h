#pragma once

#include <cstddef>
#include <vector>

#include "document/DocumentCommand.h"

namespace varn {

// The entries of a file put in a new order at once: the entry at (0-based) index i
// afterwards is the one that stood at index From[i]. One step however many entries move,
// and as quick for twenty thousand as for two.
class ReorderEntries : public DocumentCommand {
 public:
  ReorderEntries(FileDocument& document, std::vector<std::size_t> from, const QString& text);

  Footprint Touches() const override { return {{}, {}, true}; }

 private:
  void Redo(FileDocument& document) override { document.ReorderEntries(from_); }
  void Undo(FileDocument& document) override { document.ReorderEntries(back_); }

  std::vector<std::size_t> from_;
  std::vector<std::size_t> back_;  // the order that undoes From
};

}  // namespace varn
