#pragma once

#include <memory>

namespace varn {

class Entry;
class Field;
class Structure;

// The default values a structure gives a new entry. Depth is the nesting level of the
// entry being built (or of the entry that holds the value); past kMaxNesting levels
// TooDeep is raised, so a structure whose default entry holds itself still ends.

// A new entry of Structure with no name and no key, holding the default of each field that
// is present by default, in field order.
std::shared_ptr<Entry> DefaultEntry(Structure& structure, int depth = 0);

// A nested-entry field: a new default entry of the field's nested structure, a new one on each
// call; null for the other kinds.
std::shared_ptr<Entry> DefaultEntry(Field& field, int depth = 0);

// Leaves Entry with exactly one value of Field, set to its default, at the end of its
// values. A failure (a nested structure that cannot be loaded or nests too deep) leaves
// the entry as it was.
void SetToDefault(Field& field, Entry& entry, int depth = 0);

}  // namespace varn
