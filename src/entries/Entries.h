#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "entries/Entry.h"
#include "textio/KeyedCollection.h"

namespace varn {

class Structure;

// The entries of one data file, in file order, each under a unique upper-case key.
//
// Lookups by name go through an index of "the first entry in file order with this name".
// Adding an entry at the end keeps the index; any other change (a rename, an insertion,
// a removal, a move or a replacement) marks it out of date, and the next lookup builds it
// again in one pass. Reading a file and then resolving its names is linear that way.
class Entries : public KeyedCollection<Entry> {
 public:
  Entries() = default;
  Entries(const Entries&) = delete;
  Entries& operator=(const Entries&) = delete;
  // The entries move along and tell their new collection of renames.
  Entries(Entries&& other) noexcept;
  Entries& operator=(Entries&&) = delete;
  ~Entries();

  // Replaces sKey with UnusedKey(sKey) and appends a new entry under it.
  std::shared_ptr<Entry> Add(std::shared_ptr<varn::Structure> structure, std::string& sKey);
  // The first entry named exactly Name, or null.
  std::shared_ptr<Entry> ItemByName(const std::string& name) const;
  // The 1-based position of that entry, or 0.
  std::size_t PositionByName(std::string_view name) const;
  // Whether two entries have the same name (the later one is then never found by it).
  bool HasRepeatedNames() const;
  // Whether Entry is one of this collection's (and not one taken out of it since).
  bool Holds(const Entry& entry) const { return entry.Name.owner_ == this; }
  std::string UnusedKey(const std::string& sample) const;
  void MoveToBeforeEntry(const std::shared_ptr<Entry>& moveThis,
                         const std::shared_ptr<Entry>& beforeThis);
  void ReplaceEntry(const std::shared_ptr<Entry>& replaceThis,
                    const std::shared_ptr<Entry>& withThis);

  // The collection's own operations, which also keep the name index.
  void AddItem(Ptr item, const std::string& key = {}, std::size_t before = 0);
  bool TryAddItem(Ptr item, const std::string& key = {}, std::size_t before = 0);
  void Remove(std::size_t position);
  void Remove(const std::string& key);
  void Clear();
  // The entries in a new order at once (see KeyedCollection::Reorder).
  void Reorder(const std::vector<std::size_t>& from);

 private:
  friend class EntryName;
  void NameChanged() { byNameCurrent_ = false; }
  void Release(Entry& entry);

  // One name of the index: part of its hash and the 1-based position of the first entry
  // with it (0 for a free slot). Small, so that more of the table stays in the cache: a
  // strings file looks up every name it holds.
  struct NameSlot {
    std::uint32_t Hash = 0;
    std::uint32_t Position = 0;
  };
  // Builds the index again when a change of names or order left it out of date.
  void UpdateNameIndex() const;
  // Makes the index hold Position's name, unless an earlier entry has it already.
  void IndexName(std::size_t position) const;
  // Whether a name of that hash may be in the index: false for nearly every name that is
  // not, without a look at the table.
  bool MayHoldName(std::uint32_t hash) const;
  std::size_t NameBit(std::uint32_t hash) const;
  // The slot of Name, or of the free slot where it would go.
  NameSlot& NameSlotOf(std::string_view name, std::uint32_t hash) const;
  static std::uint32_t NameHash(std::string_view name);

  // The name index: an open-addressed table (its size a power of two, at most half full)
  // whose names are compared with the entries' own. A table is quicker here than a map of
  // nodes: a strings file looks up every word it holds.
  mutable std::vector<NameSlot> byName_;
  // A bit for each slot of the table times eight, set for the hashes of the names it
  // holds. Small enough to stay in the cache where the table does not: a strings file
  // asks each file with display names for every name it holds, and most are another
  // file's.
  mutable std::vector<std::uint64_t> nameBits_;
  mutable std::size_t namesIndexed_ = 0;
  mutable bool byNameCurrent_ = true;
};

}  // namespace varn
