#pragma once

#include <memory>
#include <string>
#include <vector>

#include "entries/FieldInstance.h"

namespace varn {

class Entry;

// One value of an entry as it stands: its field, its key in the entry's values and the
// value. A nested entry is held by the value, so a record shares it.
struct FieldValueRecord {
  varn::Field* Field = nullptr;
  std::string Key;
  FieldValue Value;
  bool operator==(const FieldValueRecord&) const = default;
};
using EntryFieldValues = std::vector<FieldValueRecord>;

// New values of an entry, and the ones they replace.
struct EntryValuesChange {
  std::shared_ptr<varn::Entry> Entry;
  EntryFieldValues Before;
  EntryFieldValues After;
};

// What a value of a field that is not nested writes: a value linked to an entry writes the
// entry's name, a number at most 15 significant digits.
std::string WrittenValue(const FieldValue& value);

// The values of Entry, in order.
EntryFieldValues FieldValues(const Entry& entry);
// The values of Entry with every nested entry copied, so that a change made to the
// entry's nested entries in place leaves them as they were.
EntryFieldValues CopyOfFieldValues(const Entry& entry);
// Whether two sets of values are the same, nested entries compared by their values.
bool SameValues(const EntryFieldValues& a, const EntryFieldValues& b);
// Replaces every value of Entry with Values. The new values are built apart first, so a
// duplicate key raises the collection's error and leaves the entry as it was. Nested
// entries that the old values held are let go, not destroyed: a record may still hold them.
void ReplaceFieldValues(Entry& entry, const EntryFieldValues& values);
// Whether two sets of values of an entry write the same text, so that replacing one with
// the other is no change to the file (a name typed as text and the entry it names, say).
bool SameWritten(const EntryFieldValues& a, const EntryFieldValues& b);
// When Values write what Stored writes in another order (a name typed as text writes what
// the entry it names writes), puts them in Stored's order.
void KeepOrder(const EntryFieldValues& stored, EntryFieldValues& values);

// The values of Entry with those of Field replaced by copies of the ones From holds of it
// (From is another version of the entry, read with the same structure, so that its values
// belong to the same fields). They take the place of the first value of Field, or go at the
// end when Entry holds none.
EntryFieldValues WithValuesOf(const Entry& entry, const Entry& from, const varn::Field& field);

// The names of an entry: its name in the data file and its Great Library display name
// and article.
struct EntryNames {
  std::string Name;
  std::string GLName;
  std::string Article;
  bool operator==(const EntryNames&) const = default;
};

EntryNames NamesOf(const Entry& entry);
void ReplaceNames(Entry& entry, const EntryNames& names);

}  // namespace varn
