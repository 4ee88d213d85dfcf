#pragma once

#include <memory>
#include <string>

#include "structure/CrossRef.h"
#include "textio/KeyedCollection.h"

namespace varn {

// The cross references of a structure, in file order.
class CrossRefs : public KeyedCollection<CrossRef> {
 public:
  std::shared_ptr<CrossRef> Add(const std::string& tagString, const std::string& sKey);
};

}  // namespace varn
