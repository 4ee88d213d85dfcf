/*
 * Compares two versions of a file's entries, and two plain texts. CompareEntries keys each entry
 * by its name and rank among entries of that name, and pairs entries across versions by equal
 * keys. Matched entries outside one longest rising run of old positions, taken in new order, count
 * as moved. A removed entry is reported after the last old entry before it that kept its place.
 * Flatten and Flat lay each entry's fields out as path-keyed slots, and FieldDifferences compares
 * those slots. CompareText counts the lines each version lacks, ignoring order, and ValuesText
 * renders a slot's values.
 */
#include "project/Compare.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "entries/Entries.h"
#include "entries/Entry.h"
#include "structure/Field.h"

namespace varn {

namespace {


// Each entry's name with its rank among the entries of that name, which is what matches
// entries between two versions.
std::vector<std::string> MatchKeys(const Entries& entries) {
  std::vector<std::string> keys;
  keys.reserve(entries.Count());
  std::unordered_map<std::string, std::size_t> seen;
  for (const auto& entry : entries) {
    const std::string& name = entry->Name;
    // Two entries named A give keys "A\n0" and "A\n1", so the second A of one version pairs with
    // the second A of the other.
    keys.push_back(name + '\n' + std::to_string(seen[name]++));
  }
  return keys;
}

// The values of an entry laid flat: one slot per field path, in the order the entry holds
// them.
struct Slot {
  bool Held = false;
  std::vector<std::string> Values;
};
struct FlatFields {
  std::vector<std::string> Order;
  std::unordered_map<std::string, Slot> Slots;

  // Looking up a path that is absent creates an empty slot and appends the path to Order. Lookups
  // therefore change Order.
  Slot& At(const std::string& path) {
    auto [slot, added] = Slots.try_emplace(path);
    if (added) Order.push_back(path);
    return slot->second;
  }
};

void Flatten(const Entry& entry, const std::string& prefix, int depth, FlatFields& flat) {
  std::unordered_map<const Field*, int> nestedSeen;
  for (const auto& instance : entry.FieldInstances()) {
    const Field* field = instance->Field();
    if (field == nullptr) continue;
    const std::shared_ptr<Entry> nested =
        field->Kind() == ValueKind::Nested ? instance->ValueEntry() : nullptr;
    if (nested) {
      // The first nested entry under a field keeps the bare path and the second gets "#2", as in
      // "MOVE#2.POINTS". Past kMaxNesting only the nested slot itself is recorded, not its fields.
      const int rank = ++nestedSeen[field];
      const std::string path = prefix + field->Name + (rank > 1 ? "#" + std::to_string(rank) : "");
      flat.At(path).Held = true;
      if (depth < kMaxNesting) Flatten(*nested, path + ".", depth + 1, flat);
      continue;
    }
    Slot& slot = flat.At(prefix + field->Name);
    slot.Held = true;
    // A field repeated at the same path appends to one slot in order. A field without an argument
    // is held with no values, which ValuesText shows as "(set)".
    if (field->HasArg) slot.Values.push_back(instance->ValueAsString());
  }
}

FlatFields Flat(const Entry& entry, bool displayNames) {
  FlatFields flat;
  // The display name takes the first slot, and only when it is asked for and not empty.
  if (displayNames && !entry.GLName.empty()) {
    Slot& slot = flat.At(kDisplayNameField);
    slot.Held = true;
    slot.Values.push_back(entry.GLName.str());
  }
  Flatten(entry, std::string(), 0, flat);
  return flat;
}

std::vector<FieldDifference> FieldDifferences(const Entry& oldEntry, const Entry& newEntry,
                                              bool displayNames) {
  FlatFields before = Flat(oldEntry, displayNames);
  FlatFields after = Flat(newEntry, displayNames);
  std::vector<FieldDifference> differences;
  const auto compare = [&](const std::string& path) {
    const Slot& was = before.At(path);
    const Slot& is = after.At(path);
    // A path only one version holds compares as Held false on the other side, which reads
    // "(none)".
    if (was.Held == is.Held && was.Values == is.Values) return;
    differences.push_back({path, was.Held, was.Values, is.Held, is.Values});
  };
  // The new version's order, then what only the old one holds; At may add to the orders.
  const std::vector<std::string> newOrder = after.Order;
  const std::vector<std::string> oldOrder = before.Order;
  const std::unordered_set<std::string> inNew(newOrder.begin(), newOrder.end());
  for (const std::string& path : newOrder) compare(path);
  for (const std::string& path : oldOrder)
    if (inNew.count(path) == 0) compare(path);
  return differences;
}

// Marks the positions of Sequence that belong to one longest strictly rising subsequence.
std::vector<bool> LongestRising(const std::vector<std::size_t>& sequence) {
  // tails[k] indexes the smallest last value of any rising run of length k+1. lower_bound replaces
  // the first tail not below the value, which keeps the run strictly rising.
  std::vector<std::size_t> tails;  // index into sequence of the last of each length
  std::vector<std::size_t> previous(sequence.size(), SIZE_MAX);
  for (std::size_t i = 0; i < sequence.size(); ++i) {
    const auto at = std::lower_bound(
        tails.begin(), tails.end(), sequence[i],
        [&](std::size_t tail, std::size_t value) { return sequence[tail] < value; });
    if (at != tails.begin()) previous[i] = *std::prev(at);
    if (at == tails.end()) {
      tails.push_back(i);
    } else {
      *at = i;
    }
  }
  std::vector<bool> kept(sequence.size(), false);
  // Trace for [0,2,1,3]: tails ends as positions 0, 2 and 3, so the walk back marks 3, 2 and 0.
  // Position 1 (value 2) stays unmarked and its entry is moved. An empty input marks nothing.
  for (std::size_t i = tails.empty() ? SIZE_MAX : tails.back(); i != SIZE_MAX; i = previous[i])
    kept[i] = true;
  return kept;
}

std::string DisplayNameOf(const Entry& entry) { return entry.GLName.str(); }

}  // namespace

EntriesComparison CompareEntries(const Entries& oldEntries, const Entries& newEntries,
                                 bool displayNames) {
  const std::vector<std::string> oldKeys = MatchKeys(oldEntries);
  const std::vector<std::string> newKeys = MatchKeys(newEntries);
  std::unordered_map<std::string_view, std::size_t> oldIndex;
  oldIndex.reserve(oldKeys.size());
  // The string_view keys point into oldKeys, which outlives the map. Ranks make each key unique,
  // so emplace never drops one.
  for (std::size_t i = 0; i < oldKeys.size(); ++i) oldIndex.emplace(oldKeys[i], i);

  // For each new entry, its old partner (SIZE_MAX: added); for each old one, whether matched.
  std::vector<std::size_t> partner(newKeys.size(), SIZE_MAX);
  std::vector<bool> matched(oldKeys.size(), false);
  std::vector<std::size_t> partners;   // old indices of the matched new entries, in new order
  std::vector<std::size_t> partnerOf;  // the new index of each of those
  for (std::size_t j = 0; j < newKeys.size(); ++j) {
    const auto found = oldIndex.find(newKeys[j]);
    if (found == oldIndex.end()) continue;
    partner[j] = found->second;
    matched[found->second] = true;
    partners.push_back(found->second);
    partnerOf.push_back(j);
  }
  const std::vector<bool> inOrder = LongestRising(partners);
  std::vector<bool> moved(newKeys.size(), false);
  for (std::size_t k = 0; k < partners.size(); ++k) moved[partnerOf[k]] = !inOrder[k];

  // A removed entry is told after the new place of the last old entry before it that kept
  // its place (slot 0: before every new entry).
  std::vector<std::size_t> newPlaceOfOld(oldKeys.size(), SIZE_MAX);
  for (std::size_t k = 0; k < partners.size(); ++k)
    if (inOrder[k]) newPlaceOfOld[partners[k]] = partnerOf[k];
  std::vector<std::vector<std::size_t>> removedAfter(newKeys.size() + 1);
  // Trace for old [A,X,B] and new [A,B]: A sets anchor 1, X is filed under slot 1, and B sets
  // anchor 2. X is therefore reported between A and B.
  std::size_t anchor = 0;
  for (std::size_t i = 0; i < oldKeys.size(); ++i) {
    if (newPlaceOfOld[i] != SIZE_MAX) anchor = newPlaceOfOld[i] + 1;
    if (!matched[i]) removedAfter[anchor].push_back(i);
  }

  EntriesComparison comparison;
  const auto removed = [&](std::size_t slot) {
    for (std::size_t i : removedAfter[slot]) {
      // Item counts from 1, hence i + 1.
      const Entry& entry = *oldEntries.Item(i + 1);
      comparison.Entries.push_back(
          {entry.Name, EntryDifference::Kind::Removed, false, DisplayNameOf(entry), {}, i + 1, 0});
      ++comparison.Removed;
    }
  };
  removed(0);
  for (std::size_t j = 0; j < newKeys.size(); ++j) {
    const Entry& entry = *newEntries.Item(j + 1);
    if (partner[j] == SIZE_MAX) {
      comparison.Entries.push_back(
          {entry.Name, EntryDifference::Kind::Added, false, DisplayNameOf(entry), {}, 0, j + 1});
      ++comparison.Added;
    } else {
      std::vector<FieldDifference> fields =
          FieldDifferences(*oldEntries.Item(partner[j] + 1), entry, displayNames);
      // A matched entry with no field differences that did not move is left out entirely. A move
      // alone counts in Moved but not in Changed.
      if (!fields.empty() || moved[j]) {
        comparison.Entries.push_back({entry.Name, EntryDifference::Kind::Changed, moved[j],
                                      DisplayNameOf(entry), std::move(fields), partner[j] + 1,
                                      j + 1});
        if (moved[j]) ++comparison.Moved;
        if (!comparison.Entries.back().Fields.empty()) ++comparison.Changed;
      }
    }
    removed(j + 1);
  }
  return comparison;
}

namespace {
std::vector<std::string_view> Lines(const std::string& text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.emplace_back(text.data() + start, i - start);
    // CR LF ends one line, not two. A final terminator adds no empty last line, while "a\n\nb"
    // gives "a", "" and "b". The views point into text and are valid only while it lives.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.emplace_back(text.data() + start, text.size() - start);
  return lines;
}
}  // namespace

TextComparison CompareText(const std::string& oldText, const std::string& newText) {
  std::unordered_map<std::string_view, long long> balance;
  // Old lines a, a, b and new lines a, c leave a at +1, b at +1 and c at -1. That gives
  // LinesRemoved 2 and LinesAdded 1.
  for (std::string_view line : Lines(oldText)) ++balance[line];
  for (std::string_view line : Lines(newText)) --balance[line];
  TextComparison comparison;
  for (const auto& [line, count] : balance) {
    if (count > 0) comparison.LinesRemoved += static_cast<std::size_t>(count);
    if (count < 0) comparison.LinesAdded += static_cast<std::size_t>(-count);
  }
  return comparison;
}

std::string ValuesText(bool held, const std::vector<std::string>& values) {
  if (!held) return "(none)";
  if (values.empty()) return "(set)";
  std::string text;
  // Values "1" and "2" give "1, 2".
  for (const std::string& value : values) text += (text.empty() ? "" : ", ") + value;
  return text;
}

}  // namespace varn
