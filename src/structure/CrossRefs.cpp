/*
 * Creates cross references keyed by their tag, filling in key and tag before the collection stores
 * them.
 */
#include "structure/CrossRefs.h"

namespace varn {

std::shared_ptr<CrossRef> CrossRefs::Add(const std::string& tagString, const std::string& sKey) {
  auto crossRef = std::make_shared<CrossRef>();
  crossRef->Key = sKey;
  crossRef->TagString = tagString;
  AddItem(crossRef, sKey);
  return crossRef;
}

}  // namespace varn
