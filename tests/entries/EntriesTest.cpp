#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "entries/Entries.h"
#include "textio/VarnError.h"

namespace varn {
namespace {

// A collection holding entries keyed and named as given.
Entries With(std::initializer_list<const char*> keys) {
  Entries entries;
  for (const char* key : keys) {
    std::string k = key;
    entries.Add(nullptr, k)->Name = key;
  }
  return entries;
}

std::string Order(const Entries& entries) {
  std::string order;
  for (const auto& entry : entries) order += entry->Key + " ";
  return order;
}

TEST(UnusedKey, UpperCasesAndNumbersTakenKeys) {
  struct Case {
    std::initializer_list<const char*> keys;
    const char* sample;
    const char* expected;
  };
  for (const Case& c :
       {Case{{}, "", "X"}, Case{{}, "sword", "SWORD"}, Case{{"SWORD", "SWORD1"}, "sword", "SWORD2"},
        Case{{"X", "X1", "X2"}, "", "X3"}, Case{{"A1"}, "a", "A"}}) {
    EXPECT_EQ(With(c.keys).UnusedKey(c.sample), c.expected) << c.sample;
  }
}

TEST(EntriesAdd, ReplacesTheCallersKey) {
  // A few entries are found by scanning their keys, many through an index: a taken key
  // is numbered either way.
  using Keys = std::initializer_list<const char*>;
  for (const Keys keys : {Keys{"SWORD"}, Keys{"A", "B", "C", "D", "E", "F", "G", "H", "SWORD"}}) {
    Entries entries = With(keys);
    const std::size_t before = entries.Count();
    std::string key = "Sword";
    auto entry = entries.Add(nullptr, key);
    EXPECT_EQ(key, "SWORD1");
    EXPECT_EQ(entry->Key, "SWORD1");
    EXPECT_EQ(entry->Name, "");
    EXPECT_EQ(entries.Item("sword1"), entry);
    EXPECT_EQ(entries.Count(), before + 1);
    EXPECT_EQ(entries.Item(entries.Count()), entry);
  }
}

TEST(EntriesItemByName, MatchesLetterCase) {
  Entries entries = With({"SWORD"});
  EXPECT_EQ(entries.ItemByName("sword"), nullptr);
  EXPECT_EQ(entries.ItemByName("SWORD"), entries.Item(1));
}

// Lookups by name give the first entry in file order with exactly that name, also after
// the collection or a name changed. Each case starts from A "x", B "y", C "x", D "z",
// looks every name up once (so the lookup is current before the change), changes one
// thing and then expects, for each name, the key of the entry found ("" for none), and
// whether two entries now share a name.
struct NameCase {
  const char* name;
  std::function<void(Entries&)> change;
  std::vector<std::pair<const char*, const char*>> found;
  bool repeats;
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class ItemByNameTest : public ::testing::TestWithParam<NameCase> {};

std::shared_ptr<Entry> Named(const char* key, const char* name) {
  auto entry = std::make_shared<Entry>();
  entry->Key = key;
  entry->Name = name;
  return entry;
}

TEST_P(ItemByNameTest, FindsTheFirstInFileOrder) {
  Entries entries = With({"A", "B", "C", "D"});
  for (const auto& [key, name] : {std::pair{"A", "x"}, {"B", "y"}, {"C", "x"}, {"D", "z"}}) {
    entries.Item(key)->Name = name;
  }
  for (const char* name : {"x", "y", "z", "w"}) entries.ItemByName(name);
  GetParam().change(entries);
  for (const auto& [name, key] : GetParam().found) {
    const auto entry = entries.ItemByName(name);
    EXPECT_EQ(entry ? entry->Key : std::string(), key) << "name " << name;
  }
  EXPECT_EQ(entries.HasRepeatedNames(), GetParam().repeats);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ItemByNameTest,
    ::testing::Values(NameCase{"Unchanged",
                               [](Entries&) {},
                               {{"x", "A"}, {"y", "B"}, {"z", "D"}, {"w", ""}},
                               true},
                      NameCase{"RenamingTheFirstUncoversTheNext",
                               [](Entries& e) { e.Item("A")->Name = "w"; },
                               {{"x", "C"}, {"w", "A"}},
                               false},
                      NameCase{"RenamingALaterOneToATakenNameKeepsTheEarlier",
                               [](Entries& e) { e.Item("D")->Name = "y"; },
                               {{"y", "B"}, {"z", ""}},
                               true},
                      NameCase{"RenamingAnEarlierOneTakesOver",
                               [](Entries& e) { e.Item("B")->Name = "z"; },
                               {{"z", "B"}, {"y", ""}},
                               true},
                      NameCase{"InsertingBeforeTakesOver",
                               [](Entries& e) { e.AddItem(Named("E", "x"), "E", 1); },
                               {{"x", "E"}, {"y", "B"}},
                               true},
                      NameCase{"AppendingDoesNotTakeOver",
                               [](Entries& e) {
                                 e.AddItem(Named("E", "y"), "E");
                                 e.AddItem(Named("F", "v"), "F");
                               },
                               {{"y", "B"}, {"v", "F"}, {"x", "A"}},
                               true},
                      NameCase{"RemovingTheFirstUncoversTheNext",
                               [](Entries& e) { e.Remove("A"); },
                               {{"x", "C"}, {"y", "B"}},
                               false},
                      NameCase{"ARemovedEntryIsNoLongerFollowed",
                               [](Entries& e) {
                                 const auto a = e.Item("A");
                                 e.Remove("A");
                                 a->Name = "y";
                               },
                               {{"y", "B"}, {"x", "C"}},
                               false},
                      NameCase{"MovingALaterOneForwardTakesOver",
                               [](Entries& e) { e.MoveToBeforeEntry(e.Item("C"), e.Item("A")); },
                               {{"x", "C"}},
                               true},
                      NameCase{"MovingTheFirstBackUncoversTheNext",
                               [](Entries& e) { e.MoveToBeforeEntry(e.Item("A"), e.Item("D")); },
                               {{"x", "C"}, {"z", "D"}},
                               true},
                      NameCase{"ReplacingGivesTheNewNameThePlace",
                               [](Entries& e) { e.ReplaceEntry(e.Item("A"), Named("E", "y")); },
                               {{"x", "C"}, {"y", "A"}},
                               true},
                      NameCase{"ClearingForgetsEveryName",
                               [](Entries& e) { e.Clear(); },
                               {{"x", ""}, {"y", ""}, {"z", ""}},
                               false}));

// The index grows while entries are appended and is built again after other changes; in
// both ways every name leads to its first entry, and a name that no entry has to none.
TEST(EntriesItemByName, ManyEntriesAppendedOrChangedAreFoundByName) {
  Entries entries;
  std::map<std::string, std::string> first;  // name -> key of its first entry
  for (int i = 0; i < 5000; ++i) {
    // Every tenth entry takes the name of an earlier one.
    const std::string name = "N" + std::to_string(i % 10 == 9 ? i / 3 : i);
    const std::string key = "K" + std::to_string(i);
    auto entry = std::make_shared<Entry>();
    entry->Key = key;
    entry->Name = name;
    entries.AddItem(entry, key);
    first.emplace(name, key);
    if (i % 1000 == 0) entries.ItemByName("N0");  // looked up while it grows
  }
  const auto expectFound = [&] {
    for (const auto& [name, key] : first) {
      const auto entry = entries.ItemByName(name);
      ASSERT_TRUE(entry != nullptr) << name;
      ASSERT_EQ(entry->Key, key) << name;
    }
    for (int i = 5000; i < 10000; ++i) {
      ASSERT_EQ(entries.ItemByName("N" + std::to_string(i)), nullptr) << i;
    }
  };
  expectFound();
  entries.Item("K7")->Name = "N7";  // a rename, so the index is built again
  expectFound();
}

TEST(MoveToBeforeEntry, MovesUnderTheSameKey) {
  Entries entries = With({"A", "B", "C", "D"});
  entries.MoveToBeforeEntry(entries.Item("D"), entries.Item("B"));
  EXPECT_EQ(Order(entries), "A D B C ");
  entries.MoveToBeforeEntry(entries.Item("A"), entries.Item("C"));
  EXPECT_EQ(Order(entries), "D B A C ");
  EXPECT_EQ(entries.Item("a")->Key, "A");
}

TEST(MoveToBeforeEntry, NeverLosesTheEntry) {
  Entries entries = With({"A", "B"});
  // Before itself: nothing moves.
  entries.MoveToBeforeEntry(entries.Item("A"), entries.Item("A"));
  EXPECT_EQ(Order(entries), "A B ");
  // Before an entry of no collection: an error, and the entry stays.
  auto stranger = std::make_shared<Entry>();
  EXPECT_THROW(entries.MoveToBeforeEntry(entries.Item("B"), stranger), VarnError);
  EXPECT_EQ(Order(entries), "A B ");
}

// A new order given at once: keys and names are found at their new places, and an order
// that does not name every entry exactly once is refused with nothing moved.
TEST(EntriesReorder, PutsEveryEntryInItsNewPlaceOrNone) {
  // More entries than a scan covers, so that the indexes of keys and names are used.
  const std::initializer_list<const char*> keys = {"A", "B", "C", "D", "E",
                                                   "F", "G", "H", "I", "J"};
  Entries entries = With(keys);
  entries.Item("J");  // builds the indexes before the order changes
  entries.ItemByName("J");
  entries.Reorder({9, 8, 7, 6, 5, 4, 3, 2, 1, 0});
  EXPECT_EQ(Order(entries), "J I H G F E D C B A ");
  for (const char* key : keys) {
    EXPECT_EQ(entries.Item(key)->Key, key);
    EXPECT_EQ(entries.ItemByName(key)->Key, key);
    EXPECT_EQ(entries.PositionOfKey(key), static_cast<std::size_t>(10 - (key[0] - 'A')));
  }
  for (const std::vector<std::size_t>& bad :
       {std::vector<std::size_t>{0, 1, 2}, std::vector<std::size_t>{0, 0, 2, 3, 4, 5, 6, 7, 8, 9},
        std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 10}}) {
    EXPECT_THROW(entries.Reorder(bad), VarnError);
    EXPECT_EQ(Order(entries), "J I H G F E D C B A ");
  }
}

TEST(ReplaceEntry, KeepsPositionAndKey) {
  for (const char* replaced : {"A", "B", "C"}) {
    Entries entries = With({"A", "B", "C"});
    auto old = entries.Item(replaced);
    old->FieldInstances().Add(nullptr, "V");
    auto replacement = std::make_shared<Entry>();
    replacement->Key = "OTHER";
    replacement->Name = "new";
    entries.ReplaceEntry(old, replacement);
    EXPECT_EQ(entries.Count(), 3u);
    EXPECT_EQ(entries.Item(replaced), replacement);
    EXPECT_EQ(replacement->Key, replaced);
    EXPECT_FALSE(entries.Contains("OTHER"));
    EXPECT_EQ(old->FieldInstances().Count(), 0u) << "the replaced entry is destroyed";
    EXPECT_EQ(Order(entries), "A B C ");
  }
}

TEST(ReplaceEntry, RefusesAnEntryAlreadyInTheCollection) {
  Entries entries = With({"A", "B"});
  EXPECT_THROW(entries.ReplaceEntry(entries.Item("A"), entries.Item("B")), VarnError);
  EXPECT_EQ(Order(entries), "A B ");
}

TEST(EntriesClear, DestroysEachEntry) {
  Entries entries = With({"A"});
  auto entry = entries.Item(1);
  entry->FieldInstances().Add(nullptr, "V");
  entries.Clear();
  EXPECT_EQ(entries.Count(), 0u);
  EXPECT_EQ(entry->FieldInstances().Count(), 0u);
}

}  // namespace
}  // namespace varn
