#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace varn {

class Entries;

// The path under which an entry's display name compares, as if it were a field.
inline constexpr const char* kDisplayNameField = "(display name)";

// One field of an entry whose values differ between two versions of its file: its path
// ("COST", or "MOVE.POINTS" under a nested entry, "MOVE#2.POINTS" under the second one),
// and its values in each version as written, in order. A version that does not hold the
// field has Held false; a field without a value that is held has no values.
struct FieldDifference {
  std::string Field;
  bool OldHeld = false;
  std::vector<std::string> Old;
  bool NewHeld = false;
  std::vector<std::string> New;
};

// One entry that differs: added (only in the new version), removed (only in the old), or in
// both and changed in some field; Moved when it stands out of the order of the others.
struct EntryDifference {
  enum class Kind { Added, Removed, Changed };
  std::string Entry;
  Kind What = Kind::Changed;
  bool Moved = false;
  // The display name in the new version (the old one for a removed entry), when it has one.
  std::string DisplayName;
  std::vector<FieldDifference> Fields;
  // Where the entry stands in each version, from 1; 0 in the version that lacks it.
  std::size_t OldPosition = 0;
  std::size_t NewPosition = 0;
};

struct EntriesComparison {
  // In the new version's order; a removed entry stands where it stood in the old one.
  std::vector<EntryDifference> Entries;
  std::size_t Added = 0;
  std::size_t Removed = 0;
  std::size_t Moved = 0;
  std::size_t Changed = 0;
  bool Empty() const { return Entries.empty(); }
};

// Compares two versions of a file's entries, read with the same structure. Entries are
// matched by name (a name used twice by its rank among the entries of that name); the moved
// ones are those outside the longest common order of the names both versions hold. With
// DisplayNames the display name compares as the field "(display name)". Time grows with the
// size of the two versions (and the logarithm of the entry count), never with their product.
EntriesComparison CompareEntries(const Entries& oldEntries, const Entries& newEntries,
                                 bool displayNames);

// A plain-text file compared line by line: how many lines of the new version the old one
// lacks, and how many of the old the new one lacks. Lines end at CR LF, a lone LF or a lone
// CR; a line that only moved counts as neither.
struct TextComparison {
  std::size_t LinesAdded = 0;
  std::size_t LinesRemoved = 0;
  bool Empty() const { return LinesAdded == 0 && LinesRemoved == 0; }
};
TextComparison CompareText(const std::string& oldText, const std::string& newText);

// "OLD -> NEW" of a field difference: values joined by ", ", "(none)" for a field not held,
// "(set)" for one held without a value.
std::string ValuesText(bool held, const std::vector<std::string>& values);

}  // namespace varn
