#pragma once

#include <cstddef>

#include "document/DocumentCommand.h"

namespace varn {

// An entry moved from one position of its file to another.
class MoveEntries : public DocumentCommand {
 public:
  MoveEntries(FileDocument& document, std::size_t from, std::size_t to, const QString& text);

  Footprint Touches() const override { return {{}, {}, true}; }

 private:
  void Redo(FileDocument& document) override { document.MoveEntry(from_, to_); }
  void Undo(FileDocument& document) override { document.MoveEntry(to_, from_); }

  std::size_t from_;
  std::size_t to_;
};

}  // namespace varn
