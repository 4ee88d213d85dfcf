#pragma once

#include <memory>

#include "document/DocumentCommand.h"

namespace varn {

// New values of one entry. Values that write what the entry holds already (a name typed as
// text for the entry it names, say) are no change.
class ChangeFieldValues : public SwapCommand<EntryFieldValues> {
 public:
  ChangeFieldValues(FileDocument& document, std::shared_ptr<Entry> entry, EntryFieldValues after,
                    const QString& text);

  Footprint Touches() const override { return {{entry_.get()}, {}, false}; }

 private:
  void Apply(FileDocument& document, const EntryFieldValues& values) override;

  std::shared_ptr<Entry> entry_;
};

}  // namespace varn
