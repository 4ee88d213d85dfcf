/*
 * Builds the default entry of a structure. DefaultEntry(Structure) makes an empty entry and calls
 * SetToDefault for each field present by default. SetToDefault reaches nested fields through
 * DefaultEntry(Field), which adds one to the depth, so the depth check bounds the recursion.
 */
#include "entries/DefaultEntry.h"

#include <string>

#include "entries/Entry.h"
#include "entries/FieldInstances.h"
#include "structure/Field.h"
#include "structure/Structure.h"
#include "textio/VarnError.h"

namespace varn {

std::shared_ptr<Entry> DefaultEntry(Structure& structure, int depth) {
  // Depth 0 is a top-level entry, so kMaxNesting nested levels are allowed before TooDeep is
  // raised.
  if (depth > kMaxNesting) {
    throw VarnError(ErrorNumber::TooDeep, "VarnEditor.Structure",
                    "The default entry of structure file " + structure.SourceName() +
                        " nests more than " + std::to_string(kMaxNesting) +
                        " levels deep; does one of its fields hold its own structure?");
  }
  auto entry = std::make_shared<Entry>();
  entry->SetStructure(structure.shared_from_this());
  for (const auto& field : structure.Fields()) {
    if (field->PresentByDefault) SetToDefault(*field, *entry, depth);
  }
  return entry;
}

std::shared_ptr<Entry> DefaultEntry(Field& field, int depth) {
  if (field.Kind() != ValueKind::Nested) return nullptr;
  return DefaultEntry(*field.ArgumentStructure(), depth + 1);
}

void SetToDefault(Field& field, Entry& entry, int depth) {
  // Build the value first, so a failure leaves the entry as it was.
  FieldValue value;
  // A field without an argument keeps an empty value; its presence alone is stored.
  if (field.HasArg) {
    if (field.Kind() == ValueKind::Nested) {
      value = DefaultEntry(field, depth);
    } else {
      value = field.DefaultValueText();
    }
  }
  FieldInstances& instances = entry.FieldInstances();
  std::size_t position = 1;
  // Positions are 1-based; after a removal the next instance moves into the same position, so the
  // position advances only past other fields.
  while (position <= instances.Count()) {
    if (instances.Item(position)->Field() == &field) {
      instances.Remove(position);
    } else {
      ++position;
    }
  }
  // Keyed as when reading: an empty key for a field allowed several times, otherwise the field's
  // own Key.
  auto instance = instances.Add(&field, field.AllowMultiple ? std::string() : field.Key);
  instance->SetValue(std::move(value));
}

}  // namespace varn
