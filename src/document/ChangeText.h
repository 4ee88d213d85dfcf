#pragma once

#include <string>

#include "document/DocumentCommand.h"

namespace varn {

// The whole text of a file without entries (formats 0 and 2).
class ChangeText : public SwapCommand<std::string> {
 public:
  ChangeText(FileDocument& document, std::string after, const QString& text);

  Footprint Touches() const override { return {{}, {}, true}; }

 private:
  void Apply(FileDocument& document, const std::string& value) override;
};

}  // namespace varn
