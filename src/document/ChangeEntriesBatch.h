#pragma once

#include <memory>
#include <vector>

#include "document/InsertEntries.h"

namespace varn {

// Many entries of one file changed at once: some taken out, some put in, some renamed and
// some given new values. Mass modify, the Great Library generation and rename everywhere
// each make one per file they change.
class ChangeEntriesBatch : public DocumentCommand {
 public:
  using ValuesChange = EntryValuesChange;
  struct NamesChange {
    std::shared_ptr<varn::Entry> Entry;
    EntryNames Before;
    EntryNames After;
  };
  struct Changes {
    // At their positions before the change, and after it.
    std::vector<PlacedEntry> Removed;
    std::vector<PlacedEntry> Added;
    std::vector<NamesChange> Names;
    std::vector<ValuesChange> Values;
    bool Empty() const {
      return Removed.empty() && Added.empty() && Names.empty() && Values.empty();
    }
  };

  ChangeEntriesBatch(FileDocument& document, Changes changes, const QString& text);

  const Changes& Made() const { return changes_; }
  Footprint Touches() const override;

 private:
  void Redo(FileDocument& document) override;
  void Undo(FileDocument& document) override;

  Changes changes_;
};

}  // namespace varn
