#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "textio/CodePage.h"
#include "textio/CompactText.h"
#include "textio/SmallObjectPool.h"
#include "textio/VarnError.h"

namespace varn {

// An ordered list of shared members, addressed by 1-based position or by an optional
// text key. Keys are unique and matched without regard to letter case. Every collection
// class of the editor (files, fields, entries, values, windows) is one of these.
//
// Most collections are small (the values of one entry), and for them a scan of the keys
// is quicker and lighter than a hash table; a collection that grows past a few members
// gets an index of its keys, so that a file of many entries is looked up in constant time.
template <class T>
class KeyedCollection {
 public:
  using Ptr = std::shared_ptr<T>;

 private:
  // A member and the key it was added under (empty when it has none).
  struct Slot {
    Ptr Item;
    CompactText Key;
  };

 public:
  // Iterates over the members in order.
  class iterator {
   public:
    using value_type = Ptr;
    using difference_type = std::ptrdiff_t;
    using reference = const Ptr&;
    using pointer = const Ptr*;
    using iterator_category = std::forward_iterator_tag;
    iterator() = default;
    explicit iterator(const Slot* at) : at_(at) {}
    const Ptr& operator*() const { return at_->Item; }
    const Ptr* operator->() const { return &at_->Item; }
    iterator& operator++() {
      ++at_;
      return *this;
    }
    iterator operator++(int) {
      iterator before = *this;
      ++at_;
      return before;
    }
    bool operator==(const iterator& other) const { return at_ == other.at_; }

   private:
    const Slot* at_ = nullptr;
  };

  // Appends Item, or inserts it just before the member at position Before (1-based) when
  // Before is not 0. An empty key adds the member without a key.
  void AddItem(Ptr item, const std::string& key = {}, std::size_t before = 0) {
    if (!TryAddItem(item, key, before)) {
      throw VarnError(ErrorNumber::DuplicateKey, "VarnEditor.Collection",
                      "The key \"" + key + "\" is already in use");
    }
  }

  // AddItem, except that a key already in use adds nothing and gives false.
  bool TryAddItem(Ptr item, const std::string& key = {}, std::size_t before = 0) {
    if (FindPosition(key) != 0) return false;
    Insert(before, std::move(item), key);
    if (before == 0 && IndexCurrent()) {
      if (!key.empty()) Enter(items_.size());
    } else {
      Outdate();
    }
    return true;
  }

  // Makes room for Count members in all, so that adding them allocates once.
  void Reserve(std::size_t count) { items_.reserve(count); }
  // Gives back the room reserved beyond the members there are.
  void ShrinkToFit() {
    if (items_.capacity() > items_.size()) items_.shrink_to_fit();
  }

  const Ptr& Item(std::size_t position) const {
    if (position < 1 || position > items_.size()) {
      throw VarnError(ErrorNumber::MissingKey, "VarnEditor.Collection",
                      "No member at position " + std::to_string(position));
    }
    return items_[position - 1].Item;
  }

  const Ptr& Item(const std::string& key) const {
    if (const Ptr* found = FindPtr(key)) return *found;
    throw VarnError(ErrorNumber::MissingKey, "VarnEditor.Collection",
                    "No member with the key \"" + key + "\"");
  }

  // The member under Key, or null; never an error.
  T* Find(const std::string& key) const {
    const Ptr* found = FindPtr(key);
    return found == nullptr ? nullptr : found->get();
  }

  bool Contains(const std::string& key) const { return Find(key) != nullptr; }

  std::size_t Count() const { return items_.size(); }
  bool Empty() const { return items_.empty(); }

  // The 1-based position of the member, or 0 when it is not in the collection.
  std::size_t PositionOf(const T* item) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
      if (items_[i].Item.get() == item) return i + 1;
    }
    return 0;
  }

  std::size_t PositionOfKey(const std::string& key) const { return FindPosition(key); }

  // The key under which the member at Position was added (empty when it has none).
  std::string KeyAt(std::size_t position) const {
    Item(position);
    return items_[position - 1].Key.str();
  }

  // Takes the member out without destroying it.
  void Remove(std::size_t position) {
    Item(position);
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(position - 1));
    Outdate();
  }

  void Remove(const std::string& key) {
    const std::size_t position = PositionOfKey(key);
    if (position == 0) Item(key);  // raises the missing-key error
    Remove(position);
  }

  // Puts the members in a new order at once: the member at (0-based) index i afterwards is
  // the one that stood at index From[i]. From must name every index exactly once.
  void Reorder(const std::vector<std::size_t>& from) {
    if (from.size() != items_.size()) {
      throw VarnError(ErrorNumber::MissingKey, "VarnEditor.Collection",
                      "A new order names " + std::to_string(from.size()) + " members of " +
                          std::to_string(items_.size()));
    }
    std::vector<bool> named(items_.size(), false);
    for (const std::size_t index : from) {
      if (index >= items_.size() || named[index]) {
        throw VarnError(
            ErrorNumber::MissingKey, "VarnEditor.Collection",
            "A new order names member " + std::to_string(index + 1) + " twice or not at all");
      }
      named[index] = true;
    }
    decltype(items_) ordered;
    ordered.reserve(items_.size());
    for (const std::size_t index : from) ordered.push_back(std::move(items_[index]));
    items_.swap(ordered);
    Outdate();
  }

  // Destroys each member (when it has a Destroy), first to last, and empties the
  // collection. The members leave the collection before any is destroyed, so a Destroy
  // that looks at the collection finds it already empty.
  void Clear() {
    decltype(items_) members;
    members.swap(items_);
    index_.reset();
    if constexpr (requires(T & t) { t.Destroy(); }) {
      for (const Slot& member : members) member.Item->Destroy();
    }
  }

  iterator begin() const { return iterator(items_.data()); }
  iterator end() const { return iterator(items_.data() + items_.size()); }

 private:
  // Up to kScanLimit members a key is found by scanning, and so it is past kMaxIndexed,
  // which a position in the index cannot hold.
  static constexpr std::size_t kScanLimit = 8;
  static constexpr std::size_t kMaxIndexed = 0x7FFFFFFF;

  void Insert(std::size_t before, Ptr item, const std::string& key) {
    if (before > items_.size()) {
      throw VarnError(ErrorNumber::MissingKey, "VarnEditor.Collection",
                      "No member at position " + std::to_string(before));
    }
    const auto at = before == 0 ? items_.size() : before - 1;
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at),
                  Slot{std::move(item), CompactText(key)});
  }

  // The 1-based position of the member under Key, or 0.
  std::size_t FindPosition(std::string_view key) const {
    if (key.empty()) return 0;
    if (items_.size() <= kScanLimit || items_.size() > kMaxIndexed) {
      for (std::size_t i = 0; i < items_.size(); ++i) {
        if (EqualsNoCase(items_[i].Key, key)) return i + 1;
      }
      return 0;
    }
    if (!IndexCurrent()) BuildIndex();
    const std::uint32_t hash = KeyHash(key);
    const std::vector<IndexSlot>& table = index_->Slots;
    const std::size_t mask = table.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
      const IndexSlot& slot = table[at];
      if (slot.Position == 0) return 0;
      if (slot.Hash == hash && EqualsNoCase(items_[slot.Position - 1].Key, key)) {
        return slot.Position;
      }
    }
  }

  // Hashes the key as its upper-case form, so that letter case does not count.
  static std::uint32_t KeyHash(std::string_view key) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : key) {
      hash ^= static_cast<unsigned char>(ToUpperChar(c));
      hash *= 1099511628211ull;
    }
    hash ^= hash >> 29;
    hash *= 0xbf58476d1ce4e5b9ull;
    hash ^= hash >> 32;
    return static_cast<std::uint32_t>(hash);
  }

  // Builds the index of every keyed member, with room to grow.
  void BuildIndex() const {
    if (!index_) index_ = std::make_unique<Index>();
    index_->Slots.assign(std::max<std::size_t>(16, std::bit_ceil(2 * items_.size() + 2)),
                         IndexSlot{});
    index_->Entered = 0;
    index_->Current = true;
    for (std::size_t position = 1; position <= items_.size(); ++position) {
      if (!items_[position - 1].Key.empty()) Place(position);
    }
  }

  // Enters the member just appended at Position; a full table is built again, larger.
  void Enter(std::size_t position) {
    if (2 * (index_->Entered + 1) > index_->Slots.size()) {
      BuildIndex();
    } else {
      Place(position);
    }
  }

  void Place(std::size_t position) const {
    std::vector<IndexSlot>& table = index_->Slots;
    const std::size_t mask = table.size() - 1;
    const std::uint32_t hash = KeyHash(items_[position - 1].Key);
    std::size_t at = hash & mask;
    while (table[at].Position != 0) at = (at + 1) & mask;
    table[at] = {hash, static_cast<std::uint32_t>(position)};
    ++index_->Entered;
  }

  const Ptr* FindPtr(const std::string& key) const {
    const std::size_t position = FindPosition(key);
    return position == 0 ? nullptr : &items_[position - 1].Item;
  }

  // The values of one entry are a short array each, and a project has very many: they
  // come from the pool.
  std::vector<Slot, SmallObjectAllocator<Slot>> items_;
  // The index of the keys, once the collection has grown past kScanLimit members: an
  // open-addressed table (its size a power of two, at most half full) of the keyed
  // members' positions. A member added at the end is entered at once; an insertion before
  // the end or a removal shifts the positions, so the table is built again at the next
  // look-up. A table is lighter and quicker than a map of nodes: a file may hold 100,000
  // entries.
  struct IndexSlot {
    std::uint32_t Hash = 0;
    std::uint32_t Position = 0;  // 1-based; 0 for a free slot
  };
  // Kept apart, so that the many small collections (each entry's values) stay small.
  struct Index {
    std::vector<IndexSlot> Slots;
    std::size_t Entered = 0;
    bool Current = false;
  };
  mutable std::unique_ptr<Index> index_;

  bool IndexCurrent() const { return index_ && index_->Current; }
  void Outdate() {
    if (index_) index_->Current = false;
  }
};

}  // namespace varn
