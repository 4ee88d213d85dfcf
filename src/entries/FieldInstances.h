#pragma once

#include <memory>
#include <string>

#include "entries/FieldInstance.h"
#include "textio/KeyedCollection.h"

namespace varn {

// The values of one entry, in the order they were read or added. Values of repeating
// fields have no key.
class FieldInstances : public KeyedCollection<FieldInstance> {
 public:
  // Field must be one of the holding entry's structure (a value does not own its field).
  std::shared_ptr<FieldInstance> Add(varn::Field* field, const std::string& sKey);
  // The first value of that very field, or null.
  std::shared_ptr<FieldInstance> ItemByField(const varn::Field* field) const;
  // Destroys and removes every value of Field.
  void ClearField(const varn::Field* field);
  // Destroys and removes every value of any other field.
  void ClearNonField(const varn::Field* field);
};

}  // namespace varn
