#include "entries/Entries.h"

#include <algorithm>
#include <bit>
#include <functional>

#include "textio/CodePage.h"
#include "textio/SmallObjectPool.h"
#include "textio/VarnError.h"

namespace varn {

namespace {
constexpr const char* kSource = "VarnEditor.Entries";
}

std::shared_ptr<Entry> Entries::Add(std::shared_ptr<varn::Structure> structure, std::string& sKey) {
  auto entry = MakePooled<Entry>();
  entry->SetStructure(std::move(structure));
  // Names in a file are nearly always unique: the name itself is tried first, so that
  // reading a file looks each key up once.
  std::string key = sKey.empty() ? std::string("X") : ToUpper(sKey);
  entry->Key = key;
  if (!TryAddItem(entry, key)) {
    key = UnusedKey(key);
    entry->Key = key;
    AddItem(entry, key);
  }
  sKey = std::move(key);
  return entry;
}

EntryName& EntryName::operator=(std::string text) {
  if (owner_ != nullptr) owner_->NameChanged();
  text_ = std::move(text);
  return *this;
}

Entries::Entries(Entries&& other) noexcept
    : KeyedCollection<Entry>(std::move(other)),
      byName_(std::move(other.byName_)),
      nameBits_(std::move(other.nameBits_)),
      namesIndexed_(other.namesIndexed_),
      byNameCurrent_(other.byNameCurrent_) {
  for (const auto& entry : *this) entry->Name.owner_ = this;
  other.byName_.clear();
  other.nameBits_.clear();
  other.namesIndexed_ = 0;
  other.byNameCurrent_ = true;
}

Entries::~Entries() {
  for (const auto& entry : *this) Release(*entry);
}

void Entries::Release(Entry& entry) {
  if (entry.Name.owner_ == this) entry.Name.owner_ = nullptr;
}

void Entries::AddItem(Ptr item, const std::string& key, std::size_t before) {
  if (!TryAddItem(item, key, before)) {
    KeyedCollection<Entry>::AddItem(std::move(item), key, before);  // raises the error
  }
}

bool Entries::TryAddItem(Ptr item, const std::string& key, std::size_t before) {
  Entry& entry = *item;
  if (!KeyedCollection<Entry>::TryAddItem(std::move(item), key, before)) return false;
  entry.Name.owner_ = this;
  if (before != 0) {
    byNameCurrent_ = false;
  } else if (byNameCurrent_) {
    // An entry at the end is found by its name only when no earlier entry has it.
    IndexName(Count());
  }
  return true;
}

void Entries::Remove(std::size_t position) {
  // Held here: the collection may have held the last reference to the entry.
  const Ptr entry = Item(position);
  KeyedCollection<Entry>::Remove(position);
  Release(*entry);
  byNameCurrent_ = false;
}

void Entries::Remove(const std::string& key) {
  const std::size_t position = PositionOfKey(key);
  if (position == 0) Item(key);  // raises the missing-key error
  Remove(position);
}

void Entries::Reorder(const std::vector<std::size_t>& from) {
  KeyedCollection<Entry>::Reorder(from);
  byNameCurrent_ = false;
}

void Entries::Clear() {
  for (const auto& entry : *this) Release(*entry);
  byName_.clear();
  nameBits_.clear();
  namesIndexed_ = 0;
  byNameCurrent_ = true;
  KeyedCollection<Entry>::Clear();
}

std::uint32_t Entries::NameHash(std::string_view name) {
  const std::size_t hash = std::hash<std::string_view>()(name);
  return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

Entries::NameSlot& Entries::NameSlotOf(std::string_view name, std::uint32_t hash) const {
  const std::size_t mask = byName_.size() - 1;
  for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
    NameSlot& slot = byName_[at];
    if (slot.Position == 0) return slot;
    if (slot.Hash == hash && Item(slot.Position)->Name.str() == name) return slot;
  }
}

std::size_t Entries::NameBit(std::uint32_t hash) const {
  // Other bits of the hash than the table's own slot, so that the two sort names apart.
  const std::uint32_t mixed = hash * 0x9E3779B1U;
  const std::size_t bits = 64 * nameBits_.size();
  return static_cast<std::size_t>((std::uint64_t{mixed} * bits) >> 32);
}

bool Entries::MayHoldName(std::uint32_t hash) const {
  const std::size_t bit = NameBit(hash);
  return (nameBits_[bit / 64] >> (bit % 64) & 1U) != 0;
}

void Entries::IndexName(std::size_t position) const {
  if (2 * (namesIndexed_ + 1) > byName_.size()) {
    // Grown to twice the size; the names move by their hashes.
    std::vector<NameSlot> old(std::max<std::size_t>(16, 2 * byName_.size()));
    old.swap(byName_);
    nameBits_.assign(byName_.size() / 8, 0);
    const std::size_t mask = byName_.size() - 1;
    for (const NameSlot& slot : old) {
      if (slot.Position == 0) continue;
      std::size_t at = slot.Hash & mask;
      while (byName_[at].Position != 0) at = (at + 1) & mask;
      byName_[at] = slot;
      const std::size_t bit = NameBit(slot.Hash);
      nameBits_[bit / 64] |= std::uint64_t{1} << (bit % 64);
    }
  }
  const std::string& name = Item(position)->Name.str();
  const std::uint32_t hash = NameHash(name);
  NameSlot& slot = NameSlotOf(name, hash);
  if (slot.Position != 0) return;
  slot = {hash, static_cast<std::uint32_t>(position)};
  const std::size_t bit = NameBit(hash);
  nameBits_[bit / 64] |= std::uint64_t{1} << (bit % 64);
  ++namesIndexed_;
}

std::shared_ptr<Entry> Entries::ItemByName(const std::string& name) const {
  const std::size_t position = PositionByName(name);
  return position == 0 ? nullptr : Item(position);
}

void Entries::UpdateNameIndex() const {
  if (byNameCurrent_) return;
  byName_.assign(std::max<std::size_t>(16, std::bit_ceil(2 * Count() + 1)), NameSlot{});
  nameBits_.assign(byName_.size() / 8, 0);
  namesIndexed_ = 0;
  for (std::size_t position = 1; position <= Count(); ++position) IndexName(position);
  byNameCurrent_ = true;
}

bool Entries::HasRepeatedNames() const {
  UpdateNameIndex();
  // The index holds each name once.
  return namesIndexed_ != Count();
}

std::size_t Entries::PositionByName(std::string_view name) const {
  UpdateNameIndex();
  if (byName_.empty()) return 0;
  const std::uint32_t hash = NameHash(name);
  if (!MayHoldName(hash)) return 0;
  return NameSlotOf(name, hash).Position;
}

std::string Entries::UnusedKey(const std::string& sample) const {
  const std::string candidate = sample.empty() ? std::string("X") : ToUpper(sample);
  // The collection matches keys without regard to case, so that is the test for "taken".
  if (!Contains(candidate)) return candidate;
  for (unsigned long long n = 1;; ++n) {
    std::string numbered = candidate + std::to_string(n);
    if (!Contains(numbered)) return numbered;
  }
}

void Entries::MoveToBeforeEntry(const std::shared_ptr<Entry>& moveArgument,
                                const std::shared_ptr<Entry>& beforeArgument) {
  // The arguments may be references into this collection (Item returns one), which the
  // removal below shifts; hold the entries themselves.
  const std::shared_ptr<Entry> moveThis = moveArgument;
  const std::shared_ptr<Entry> beforeThis = beforeArgument;
  const std::size_t from = PositionOf(moveThis.get());
  if (from == 0) {
    throw VarnError(
        ErrorNumber::MissingKey, kSource,
        "The entry " + (moveThis ? moveThis->Name : std::string()) + " is not in the file");
  }
  // Moving an entry before itself leaves it where it is; checking the target before taking
  // the entry out means a failed move never loses it.
  if (moveThis == beforeThis) return;
  if (PositionOf(beforeThis.get()) == 0) {
    throw VarnError(
        ErrorNumber::MissingKey, kSource,
        "The entry " + (beforeThis ? beforeThis->Name : std::string()) + " is not in the file");
  }
  const std::string key = KeyAt(from);
  Remove(from);
  AddItem(moveThis, key, PositionOf(beforeThis.get()));
}

void Entries::ReplaceEntry(const std::shared_ptr<Entry>& replaceArgument,
                           const std::shared_ptr<Entry>& withArgument) {
  const std::shared_ptr<Entry> replaceThis = replaceArgument;
  const std::shared_ptr<Entry> withThis = withArgument;
  const std::size_t at = PositionOf(replaceThis.get());
  if (at == 0) {
    throw VarnError(
        ErrorNumber::MissingKey, kSource,
        "The entry " + (replaceThis ? replaceThis->Name : std::string()) + " is not in the file");
  }
  if (!withThis || PositionOf(withThis.get()) != 0) {
    throw VarnError(ErrorNumber::DuplicateKey, kSource,
                    "The replacing entry is already in the file");
  }
  const std::string key = KeyAt(at);
  Remove(at);
  withThis->Key = replaceThis->Key;
  replaceThis->Destroy();
  AddItem(withThis, key, at <= Count() ? at : 0);
}

}  // namespace varn
