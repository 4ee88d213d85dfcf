/*
 * Creates field definitions keyed by their keyword, and finds one by key with a linear scan that
 * returns null rather than raising.
 */
#include "structure/Fields.h"

namespace varn {

std::shared_ptr<Field> Fields::Add(const std::string& fieldName, const std::string& sKey) {
  auto field = std::make_shared<Field>();
  field->Key = sKey;
  field->Name = fieldName;
  AddItem(field, sKey);
  return field;
}

std::shared_ptr<Field> Fields::ItemNoError(const std::string& key) const {
  for (const auto& field : *this) {
    if (field->Key == key) return field;
  }
  return nullptr;
}

}  // namespace varn
