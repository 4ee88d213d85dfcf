#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <span>

#include "entries/Entry.h"
#include "entries/FieldInstance.h"
#include "structure/Field.h"

namespace varn {

// One value that ForEachValue meets.
struct ValueVisit {
  const std::shared_ptr<FieldInstance>& Value;
  const varn::Field& Field;
  // The fields leading to the value: those of the nested entries it lies in, outermost
  // first, then its own field.
  std::span<const varn::Field* const> Path;

  // 0 for a value of the entry itself, 1 for a value of an entry nested in it, and so on.
  int Depth() const { return static_cast<int>(Path.size()) - 1; }
};

namespace detail {

using FieldPath = std::array<const Field*, kMaxNesting + 1>;

template <class Visitor>
void WalkValues(const Entry& entry, Visitor& visit, FieldPath& path, std::size_t depth) {
  // A nested entry deeper than the files may hold is not looked into.
  if (depth > static_cast<std::size_t>(kMaxNesting)) return;
  for (const auto& instance : entry.FieldInstances()) {
    const Field* field = instance->Field();
    if (field == nullptr) continue;
    path[depth] = field;
    if (field->Kind() == ValueKind::Nested) {
      if (const auto nested = instance->ValueEntry()) WalkValues(*nested, visit, path, depth + 1);
    } else {
      visit(ValueVisit{instance, *field, {path.data(), depth + 1}});
    }
  }
}

}  // namespace detail

// Calls Visit(const ValueVisit&) for every value of Entry in entry order, values of nested
// entries where the nested entry stands, down to kMaxNesting levels. A value that holds a
// nested entry is not visited itself, nor is a value that has no field.
template <class Visitor>
void ForEachValue(const Entry& entry, Visitor&& visit) {
  detail::FieldPath path{};
  detail::WalkValues(entry, visit, path, 0);
}

}  // namespace varn
