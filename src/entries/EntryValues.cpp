/*
 * Snapshots an entry's values as flat lists of records (field, key, value), compares snapshots and
 * writes them back. FieldValues reads the entry's collection in order. CopyOfFieldValues also
 * copies nested entries, down to kMaxNesting levels, so that a snapshot survives later edits made
 * in place. ReplaceFieldValues installs a list. SameValues compares nested entries by their
 * values, while SameWritten and KeepOrder compare by the text a value writes. WithValuesOf splices
 * one field's values in from another entry.
 */
#include "entries/EntryValues.h"

#include "entries/Entry.h"
#include "structure/Field.h"
#include "textio/NumericText.h"

namespace varn {

std::string WrittenValue(const FieldValue& value) {
  if (const auto* entry = std::get_if<std::shared_ptr<Entry>>(&value)) {
    // A value slot that holds a null entry writes an empty text.
    return *entry ? (*entry)->Name.str() : std::string();
  }
  if (const auto* text = std::get_if<CompactText>(&value)) return text->str();
  if (const auto* number = std::get_if<double>(&value)) return NumberToText(*number);
  return {};
}

namespace {

bool SameWrittenRecord(const FieldValueRecord& a, const FieldValueRecord& b) {
  // Field and key must match exactly; only the value may differ in form.
  if (a.Field != b.Field || a.Key != b.Key) return false;
  if (a.Value == b.Value) return true;
  if (a.Field && a.Field->Kind() == ValueKind::Nested) {
    // Nested entries write their own values.
    const auto* nestedA = std::get_if<std::shared_ptr<Entry>>(&a.Value);
    const auto* nestedB = std::get_if<std::shared_ptr<Entry>>(&b.Value);
    // Both sides must hold a non-null entry; a null nested value equals only what already passed
    // the direct comparison above.
    return nestedA != nullptr && nestedB != nullptr && *nestedA && *nestedB &&
           SameWritten(FieldValues(**nestedA), FieldValues(**nestedB));
  }
  // A text "Foo" and an entry named Foo both write Foo, so they count as the same.
  return WrittenValue(a.Value) == WrittenValue(b.Value);
}

}  // namespace

EntryFieldValues FieldValues(const Entry& entry) {
  EntryFieldValues values;
  const FieldInstances& instances = entry.FieldInstances();
  values.reserve(instances.Count());
  // The collection counts positions from 1 through Count().
  for (std::size_t position = 1; position <= instances.Count(); ++position) {
    const auto& instance = instances.Item(position);
    // A nested entry is shared with the entry through the shared pointer, not copied.
    values.push_back({instance->Field(), instances.KeyAt(position), instance->Value()});
  }
  return values;
}

namespace {

const std::shared_ptr<Entry>* NestedOf(const FieldValueRecord& record) {
  // Null when the record has no field, its field is not nested, or its value holds no entry.
  if (record.Field == nullptr || record.Field->Kind() != ValueKind::Nested) return nullptr;
  const auto* nested = std::get_if<std::shared_ptr<Entry>>(&record.Value);
  return nested != nullptr && *nested ? nested : nullptr;
}

EntryFieldValues CopyOfFieldValues(const Entry& entry, int depth) {
  EntryFieldValues values = FieldValues(entry);
  // At this depth the nested entries stay shared with the source instead of being copied.
  if (depth >= kMaxNesting) return values;
  for (FieldValueRecord& record : values) {
    const std::shared_ptr<Entry>* nested = NestedOf(record);
    if (nested == nullptr) continue;
    auto copy = std::make_shared<Entry>();
    // The copy takes the source's structure before its values go in, because the records point at
    // fields of that structure.
    copy->SetStructure((*nested)->Structure());
    ReplaceFieldValues(*copy, CopyOfFieldValues(**nested, depth + 1));
    // The snapshot now holds the copy, so later changes to the original nested entry do not reach
    // it.
    record.Value = copy;
  }
  return values;
}

bool SameValues(const EntryFieldValues& a, const EntryFieldValues& b, int depth) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Equal records, including the same nested pointer, pass without looking inside.
    if (a[i] == b[i]) continue;
    const std::shared_ptr<Entry>* nestedA = NestedOf(a[i]);
    const std::shared_ptr<Entry>* nestedB = NestedOf(b[i]);
    // Records that are otherwise unequal still match only when both hold nested entries of the
    // same field and key whose values match. Past kMaxNesting, distinct nested entries count as
    // different.
    if (nestedA == nullptr || nestedB == nullptr || a[i].Field != b[i].Field ||
        a[i].Key != b[i].Key || depth >= kMaxNesting ||
        !SameValues(FieldValues(**nestedA), FieldValues(**nestedB), depth + 1)) {
      return false;
    }
  }
  return true;
}

}  // namespace

EntryFieldValues CopyOfFieldValues(const Entry& entry) { return CopyOfFieldValues(entry, 0); }

bool SameValues(const EntryFieldValues& a, const EntryFieldValues& b) {
  return SameValues(a, b, 0);
}

void ReplaceFieldValues(Entry& entry, const EntryFieldValues& values) {
  varn::FieldInstances replacement;
  for (const FieldValueRecord& record : values) {
    replacement.Add(record.Field, record.Key)->SetValue(record.Value);
  }
  FieldInstances& instances = entry.FieldInstances();
  // Remove rather than Clear: Clear would destroy nested entries that a record still holds.
  while (!instances.Empty()) instances.Remove(1);
  for (std::size_t position = 1; position <= replacement.Count(); ++position) {
    // The instances built above move into the entry as they are, each with its key.
    instances.AddItem(replacement.Item(position), replacement.KeyAt(position));
  }
}

EntryFieldValues WithValuesOf(const Entry& entry, const Entry& from, const varn::Field& field) {
  EntryFieldValues taken;
  // From's values are copied, so the result shares no nested entry with From.
  for (FieldValueRecord& record : CopyOfFieldValues(from))
    if (record.Field == &field) taken.push_back(std::move(record));
  EntryFieldValues values;
  bool placed = false;
  // Example: Entry holds A1, F1, B1, F2 and From holds F3, F4 of F. The result is A1, F3, F4, B1:
  // F1 gives way to the taken values, and F2 is dropped.
  for (FieldValueRecord& record : FieldValues(entry)) {
    if (record.Field != &field) {
      values.push_back(std::move(record));
    } else if (!placed) {
      values.insert(values.end(), taken.begin(), taken.end());
      placed = true;
    }
  }
  // Entry held no value of Field, so the taken values go at the end.
  if (!placed) values.insert(values.end(), taken.begin(), taken.end());
  return values;
}

bool SameWritten(const EntryFieldValues& a, const EntryFieldValues& b) {
  // Records are paired by position, so the same values in another order differ.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!SameWrittenRecord(a[i], b[i])) return false;
  }
  return true;
}

void KeepOrder(const EntryFieldValues& stored, EntryFieldValues& values) {
  // Lists of different sizes cannot be a reordering, so Values stays as it is.
  if (stored.size() != values.size()) return;
  EntryFieldValues ordered;
  ordered.reserve(values.size());
  std::vector<bool> taken(values.size(), false);
  for (const FieldValueRecord& record : stored) {
    std::size_t i = 0;
    while (i < values.size() && (taken[i] || !SameWrittenRecord(record, values[i]))) ++i;
    // When any stored record has no match, Values stays unchanged.
    if (i == values.size()) return;
    taken[i] = true;
    ordered.push_back(values[i]);
  }
  values = std::move(ordered);
}

EntryNames NamesOf(const Entry& entry) {
  // GLName and Article are turned into plain strings.
  return {entry.Name, entry.GLName.str(), entry.Article.str()};
}

void ReplaceNames(Entry& entry, const EntryNames& names) {
  entry.Name = names.Name;
  entry.GLName = names.GLName;
  entry.Article = names.Article;
}

}  // namespace varn
