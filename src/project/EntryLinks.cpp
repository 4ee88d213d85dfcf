/*
 * Works out, without changing anything, the values that entries are to hold after a link command
 * of a tree: adding, connecting or removing a prerequisite, putting a new entry between two linked
 * ones, and removing a consequence. Each command reads an entry's current values through
 * FieldValues, edits that list and hands it to Changed. Changed sorts the list with
 * PutInChangedOrder and wraps it as a one-element EntryChanges that names the file and the entry.
 * A command returns nothing when it finds nothing to change. InsertBetween can return up to two
 * changes: the added entry's first, then the lower entry's.
 */
#include "project/EntryLinks.h"

#include <algorithm>
#include <cstddef>
#include <utility>
#include <variant>

#include "entries/Entry.h"
#include "entries/FieldInstance.h"
#include "project/File.h"
#include "project/VarnProject.h"
#include "structure/CrossRef.h"
#include "structure/Field.h"
#include "structure/Structure.h"

namespace varn {

namespace {

// One change: Entry's values as Values, in the order a changed entry is written.
EntryChanges Changed(File& file, const std::shared_ptr<Entry>& entry, EntryFieldValues values) {
  // Sorting here makes every change come out in the order the editor saves an entry in, whichever
  // command built the list.
  PutInChangedOrder(*entry->Structure(), values);
  return {{&file, entry, std::move(values)}};
}

// What Value of Field holds once a name in it is looked up in the project: the entry it
// names, when the project's file holds one.
FieldValue Resolved(const VarnProject* project, Field* field, const FieldValue& value) {
  // The FieldInstance is a local holder that no entry owns, so resolving the name through it
  // changes no entry.
  FieldInstance instance;
  instance.SetField(field);
  instance.SetValue(value);
  instance.ValueToObject(project);
  return instance.Value();
}

// The values of Entry without the one at Place (counted from 0).
EntryFieldValues Without(const Entry& entry, std::size_t place) {
  EntryFieldValues values = FieldValues(entry);
  // Callers find Place by walking FieldInstances from 1 and subtracting one, so this relies on
  // FieldValues listing values in that same order.
  values.erase(values.begin() + static_cast<std::ptrdiff_t>(place));
  return values;
}

}  // namespace

void PutInChangedOrder(const Structure& structure, EntryFieldValues& values) {
  // Outside a tree the prerequisite field gets no special rank and sorts by its position like any
  // other field.
  const Field* preq = structure.Tree ? structure.PreqField().get() : nullptr;
  std::vector<std::pair<std::size_t, FieldValueRecord>> ranked;
  ranked.reserve(values.size());
  for (FieldValueRecord& record : values) {
    // Prerequisite values get rank 0, so they come before the fields ranked by PositionOf; a field
    // whose position is also 0 ties with them and keeps its input order.
    const std::size_t rank = record.Field == preq ? 0 : structure.Fields().PositionOf(record.Field);
    ranked.emplace_back(rank, std::move(record));
  }
  // A stable sort keeps the values of one field in their given order: prerequisites A, B, C stay
  // A, B, C.
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  values.clear();
  for (auto& each : ranked) values.push_back(std::move(each.second));
}

EntryChanges AddPrerequisite(File& file, const std::shared_ptr<Entry>& entry,
                             FieldValue prerequisite) {
  const auto& preq = entry->Structure()->PreqField();
  // A structure without a prerequisite field gives an empty change list, not an error.
  if (!preq) return {};
  EntryFieldValues values = FieldValues(*entry);
  // The new value is appended with an empty key, and the stable sort then puts it after the
  // prerequisites the entry already has.
  values.push_back({preq.get(), std::string(), std::move(prerequisite)});
  return Changed(file, entry, std::move(values));
}

EntryChanges ConnectPrerequisite(const VarnProject* project, File& file,
                                 const std::shared_ptr<Entry>& entry, const std::string& name) {
  const auto& preq = entry->Structure()->PreqField();
  if (!preq) return {};
  // The name is resolved before it is stored, so it is kept as an entry when the project can find
  // one and as text otherwise.
  return AddPrerequisite(file, entry, Resolved(project, preq.get(), name));
}

EntryChanges InsertBetween(File& file, const std::shared_ptr<Entry>& added,
                           const std::shared_ptr<Entry>& upper, File& lowerFile,
                           const std::shared_ptr<Entry>& lower, const Field& linkField) {
  // If Added's structure has no prerequisite field this is empty, but Lower can still be relinked
  // below.
  EntryChanges changes = AddPrerequisite(file, added, upper);
  EntryFieldValues values = FieldValues(*lower);
  for (FieldValueRecord& record : values) {
    if (record.Field != &linkField) continue;
    const auto* entry = std::get_if<std::shared_ptr<Entry>>(&record.Value);
    const auto* text = std::get_if<CompactText>(&record.Value);
    // The link can be stored either as a resolved entry or as text equal to Upper's name, so both
    // forms are matched.
    if ((entry != nullptr && *entry == upper) || (text != nullptr && *text == upper->Name)) {
      record.Value = added;
      EntryChanges relinked = Changed(lowerFile, lower, std::move(values));
      changes.insert(changes.end(), relinked.begin(), relinked.end());
      // Only the first matching value is replaced. When no value of LinkField holds Upper, Lower
      // is left out and only Added's change is returned.
      break;
    }
  }
  return changes;
}

EntryChanges RemovePrerequisite(File& file, const std::shared_ptr<Entry>& entry,
                                const std::string& name) {
  const Field* preq = entry->Structure()->PreqField().get();
  const auto& instances = entry->FieldInstances();
  // FieldInstances counts from 1 to Count(), so the loop bounds are inclusive.
  for (std::size_t i = 1; i <= instances.Count(); ++i) {
    const auto& instance = instances.Item(i);
    // Values are matched by their string form against Name, so only a prerequisite written exactly
    // as Name is removed.
    if (instance->Field() == preq && instance->ValueAsString() == name) {
      return Changed(file, entry, Without(*entry, i - 1));
    }
  }
  return {};
}

EntryChanges RemoveConsequence(const VarnProject* project, File& file,
                               const std::shared_ptr<Entry>& entry, const std::string& name) {
  for (const auto& crossRef : file.Structure()->CrossRefs()) {
    File* other = crossRef->File(project);
    Field* field = crossRef->Field(project);
    // Cross references that do not lead to a file and field of this project are skipped.
    if (other == nullptr || field == nullptr) continue;
    for (const auto& consequence : other->Entries()) {
      if (consequence->Name != name) continue;
      const auto& instances = consequence->FieldInstances();
      for (std::size_t i = 1; i <= instances.Count(); ++i) {
        const auto& instance = instances.Item(i);
        if (instance->Field() != field) continue;
        // The stored value is resolved first, so a link kept as a plain name still matches Entry
        // when the name finds it.
        const FieldValue value = Resolved(project, field, instance->Value());
        const auto* linked = std::get_if<std::shared_ptr<Entry>>(&value);
        if (linked == nullptr || *linked != entry) continue;
        // The search stops at the first match, and any other consequence or link to Entry stays as
        // it is.
        return Changed(*other, consequence, Without(*consequence, i - 1));
      }
    }
  }
  return {};
}

}  // namespace varn
