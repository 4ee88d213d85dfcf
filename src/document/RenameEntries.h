#pragma once

#include <memory>
#include <vector>

#include "document/DocumentCommand.h"

namespace varn {

// New names (name, display name, article) for entries of one file.
class RenameEntries : public DocumentCommand {
 public:
  struct Renaming {
    std::shared_ptr<varn::Entry> Entry;
    EntryNames Before;
    EntryNames After;
  };

  // One entry: its names now become After.
  RenameEntries(FileDocument& document, std::shared_ptr<Entry> entry, EntryNames after,
                const QString& text);
  RenameEntries(FileDocument& document, std::vector<Renaming> renamings, const QString& text);

  Footprint Touches() const override;

 private:
  void Redo(FileDocument& document) override;
  void Undo(FileDocument& document) override;

  std::vector<Renaming> renamings_;
};

}  // namespace varn
