/*
 * Adds, finds and removes the values of one entry in its keyed collection. Add makes a pooled
 * value bound to a field. ItemByField scans in order for the first match. ClearField and
 * ClearNonField destroy each value they drop before removing it, so nested entries those values
 * own go too.
 */
#include "entries/FieldInstances.h"

#include "textio/SmallObjectPool.h"

namespace varn {

std::shared_ptr<FieldInstance> FieldInstances::Add(varn::Field* field, const std::string& sKey) {
  auto instance = MakePooled<FieldInstance>();
  instance->SetField(field);
  AddItem(instance, sKey);
  // The caller gets the stored instance, so setting its value changes the entry's value.
  return instance;
}

std::shared_ptr<FieldInstance> FieldInstances::ItemByField(const varn::Field* field) const {
  for (const auto& instance : *this) {
    if (instance->Field() == field) return instance;
  }
  return nullptr;
}

void FieldInstances::ClearField(const varn::Field* field) {
  std::size_t position = 1;
  while (position <= Count()) {
    const auto instance = Item(position);
    if (instance->Field() == field) {
      instance->Destroy();
      // The position is not advanced, because the next value moves into it; for F, F, G the first
      // two go at position 1 and G stays.
      Remove(position);
    } else {
      ++position;
    }
  }
}

void FieldInstances::ClearNonField(const varn::Field* field) {
  std::size_t position = 1;
  while (position <= Count()) {
    const auto instance = Item(position);
    if (instance->Field() != field) {
      instance->Destroy();
      Remove(position);
    } else {
      ++position;
    }
  }
}

}  // namespace varn
