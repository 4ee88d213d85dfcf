// The link from a data entry to its entry in the Great Library icon file.

#include "entries/Entry.h"

#include "entries/FieldInstance.h"
#include "entries/FieldInstances.h"
#include "structure/Structure.h"

namespace varn {

std::shared_ptr<Entry> Entry::GLEntry() {
  if (!structure_) return nullptr;
  const auto& glField = structure_->GLField();
  if (!glField) return nullptr;
  const auto instance = fieldInstances_.ItemByField(glField.get());
  if (!instance) return nullptr;
  // A value still held as a name becomes the icon entry it names, when there is one.
  instance->ValueToObject();
  return instance->ValueEntry();
}

}  // namespace varn
