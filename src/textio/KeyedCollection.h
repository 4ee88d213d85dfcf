#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "textio/CodePage.h"
#include "textio/VarnError.h"

namespace varn {

// An ordered list of shared members, addressed by 1-based position or by an optional
// text key. Keys are unique and matched without regard to letter case. Every collection
// class of the editor (files, fields, entries, values, windows) is one of these.
template <class T>
class KeyedCollection {
 public:
  using Ptr = std::shared_ptr<T>;
  using iterator = typename std::vector<Ptr>::const_iterator;

  // Appends Item, or inserts it just before the member at position Before (1-based) when
  // Before is not 0. An empty key adds the member without a key.
  void AddItem(Ptr item, const std::string& key = {}, std::size_t before = 0) {
    const std::string folded = ToUpper(key);
    if (!key.empty() && index_.count(folded) != 0) {
      throw VarnError(ErrorNumber::DuplicateKey, "VarnEditor.Collection",
                      "The key \"" + key + "\" is already in use");
    }
    if (before > items_.size()) {
      throw VarnError(ErrorNumber::MissingKey, "VarnEditor.Collection",
                      "No member at position " + std::to_string(before));
    }
    const auto at = before == 0 ? items_.size() : before - 1;
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), item);
    keys_.insert(keys_.begin() + static_cast<std::ptrdiff_t>(at), key);
    if (!key.empty()) index_.emplace(folded, item.get());
  }

  const Ptr& Item(std::size_t position) const {
    if (position < 1 || position > items_.size()) {
      throw VarnError(ErrorNumber::MissingKey, "VarnEditor.Collection",
                      "No member at position " + std::to_string(position));
    }
    return items_[position - 1];
  }

  const Ptr& Item(const std::string& key) const {
    const std::size_t position = PositionOfKey(key);
    if (position == 0) {
      throw VarnError(ErrorNumber::MissingKey, "VarnEditor.Collection",
                      "No member with the key \"" + key + "\"");
    }
    return items_[position - 1];
  }

  // The member under Key, or null; never an error.
  T* Find(const std::string& key) const {
    if (key.empty()) return nullptr;
    const auto it = index_.find(ToUpper(key));
    return it == index_.end() ? nullptr : it->second;
  }

  bool Contains(const std::string& key) const { return Find(key) != nullptr; }

  std::size_t Count() const { return items_.size(); }
  bool Empty() const { return items_.empty(); }

  // The 1-based position of the member, or 0 when it is not in the collection.
  std::size_t PositionOf(const T* item) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
      if (items_[i].get() == item) return i + 1;
    }
    return 0;
  }

  std::size_t PositionOfKey(const std::string& key) const {
    const T* item = Find(key);
    return item == nullptr ? 0 : PositionOf(item);
  }

  // The key under which the member at Position was added (empty when it has none).
  const std::string& KeyAt(std::size_t position) const {
    Item(position);
    return keys_[position - 1];
  }

  // Takes the member out without destroying it.
  void Remove(std::size_t position) {
    Item(position);
    const std::size_t at = position - 1;
    if (!keys_[at].empty()) index_.erase(ToUpper(keys_[at]));
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(at));
    keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(at));
  }

  void Remove(const std::string& key) {
    const std::size_t position = PositionOfKey(key);
    if (position == 0) Item(key);  // raises the missing-key error
    Remove(position);
  }

  // Destroys each member (when it has a Destroy) and removes it, first to last.
  void Clear() {
    while (!items_.empty()) {
      Ptr first = items_.front();
      if constexpr (requires(T & t) { t.Destroy(); }) first->Destroy();
      Remove(1);
    }
  }

  iterator begin() const { return items_.begin(); }
  iterator end() const { return items_.end(); }

 private:
  std::vector<Ptr> items_;
  std::vector<std::string> keys_;
  std::unordered_map<std::string, T*> index_;
};

}  // namespace varn
