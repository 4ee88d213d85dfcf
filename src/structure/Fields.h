#pragma once

#include <memory>
#include <string>

#include "structure/Field.h"
#include "textio/KeyedCollection.h"

namespace varn {

// The field definitions of one structure, in the order of the structure file.
class Fields : public KeyedCollection<Field> {
 public:
  std::shared_ptr<Field> Add(const std::string& fieldName, const std::string& sKey);
  // Exact key match, letter case included; null when none.
  std::shared_ptr<Field> ItemNoError(const std::string& key) const;
};

}  // namespace varn
