#pragma once

#include <cstddef>
#include <iterator>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "textio/CodePage.h"
#include "textio/CompactKey.h"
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
    CompactKey Key;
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
    if (index_ && !key.empty()) {
      // One look-up both tests the key and takes it.
      const auto [at, added] = index_->try_emplace(ToUpper(key), item);
      if (!added) return false;
      try {
        Insert(before, std::move(item), key);
      } catch (...) {
        index_->erase(at);
        throw;
      }
      return true;
    }
    if (FindPtr(key) != nullptr) return false;
    Insert(before, std::move(item), key);
    if (!index_ && items_.size() > kScanLimit) BuildIndex();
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

  std::size_t PositionOfKey(const std::string& key) const {
    if (index_) {
      const T* item = Find(key);
      return item == nullptr ? 0 : PositionOf(item);
    }
    return FindPosition(key);
  }

  // The key under which the member at Position was added (empty when it has none).
  std::string KeyAt(std::size_t position) const {
    Item(position);
    return items_[position - 1].Key.str();
  }

  // Takes the member out without destroying it.
  void Remove(std::size_t position) {
    Item(position);
    const std::size_t at = position - 1;
    if (index_ && !items_[at].Key.empty()) index_->erase(ToUpper(items_[at].Key.str()));
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(at));
  }

  void Remove(const std::string& key) {
    const std::size_t position = PositionOfKey(key);
    if (position == 0) Item(key);  // raises the missing-key error
    Remove(position);
  }

  // Destroys each member (when it has a Destroy), first to last, and empties the
  // collection. The members leave the collection before any is destroyed, so a Destroy
  // that looks at the collection finds it already empty.
  void Clear() {
    std::vector<Slot> members;
    members.swap(items_);
    index_.reset();
    if constexpr (requires(T & t) { t.Destroy(); }) {
      for (const Slot& member : members) member.Item->Destroy();
    }
  }

  iterator begin() const { return iterator(items_.data()); }
  iterator end() const { return iterator(items_.data() + items_.size()); }

 private:
  // Up to this many members, a key is found by scanning.
  static constexpr std::size_t kScanLimit = 8;

  void Insert(std::size_t before, Ptr item, const std::string& key) {
    if (before > items_.size()) {
      throw VarnError(ErrorNumber::MissingKey, "VarnEditor.Collection",
                      "No member at position " + std::to_string(before));
    }
    const auto at = before == 0 ? items_.size() : before - 1;
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at),
                  Slot{std::move(item), CompactKey(key)});
  }

  void BuildIndex() {
    index_ = std::make_unique<std::unordered_map<std::string, Ptr>>();
    index_->reserve(items_.size() * 2);
    for (const Slot& slot : items_) {
      if (!slot.Key.empty()) index_->emplace(ToUpper(slot.Key.str()), slot.Item);
    }
  }

  // The 1-based position of the member under Key by scanning the keys, or 0.
  std::size_t FindPosition(const std::string& key) const {
    if (key.empty()) return 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
      if (!items_[i].Key.empty() && EqualsNoCase(items_[i].Key, key)) return i + 1;
    }
    return 0;
  }

  const Ptr* FindPtr(const std::string& key) const {
    if (key.empty()) return nullptr;
    if (index_) {
      const auto it = index_->find(ToUpper(key));
      return it == index_->end() ? nullptr : &it->second;
    }
    const std::size_t position = FindPosition(key);
    return position == 0 ? nullptr : &items_[position - 1].Item;
  }

  std::vector<Slot> items_;
  // Upper-cased keys, once the collection has grown past kScanLimit members.
  std::unique_ptr<std::unordered_map<std::string, Ptr>> index_;
};

}  // namespace varn
