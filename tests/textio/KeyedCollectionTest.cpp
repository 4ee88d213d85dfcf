// The keyed collection finds small collections' keys by scanning and large ones' through
// an index; every rule must hold the same on both sides of that line.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "textio/CodePage.h"
#include "textio/CompactText.h"
#include "textio/KeyedCollection.h"
#include "textio/VarnError.h"

namespace varn {
namespace {

struct Member {
  std::string Name;
  std::vector<std::string>* Destroyed = nullptr;
  void Destroy() { Destroyed->push_back(Name); }
};

class KeyedCollectionTest : public ::testing::TestWithParam<int> {
 protected:
  // Members m0, m1, ...; every third one has no key, the others are keyed "Key<i>".
  void Fill(int count) {
    for (int i = 0; i < count; ++i) {
      auto member = std::make_shared<Member>(Member{"m" + std::to_string(i), &destroyed});
      collection.AddItem(member, i % 3 == 2 ? std::string() : "Key" + std::to_string(i));
    }
  }
  std::string Names() const {
    std::string names;
    for (const auto& member : collection) names += member->Name + " ";
    return names;
  }
  KeyedCollection<Member> collection;
  std::vector<std::string> destroyed;
};

TEST_P(KeyedCollectionTest, KeysMatchWithoutRegardToCaseAndStayUnique) {
  const int count = GetParam();
  Fill(count);
  const int last = count - 1 - (count - 1) % 3 / 2;  // the last keyed member
  const std::string key = "Key" + std::to_string(last);
  EXPECT_EQ(collection.Item("kEy" + std::to_string(last))->Name, "m" + std::to_string(last));
  EXPECT_EQ(collection.PositionOfKey(key), static_cast<std::size_t>(last + 1));
  EXPECT_FALSE(collection.Contains("Key2")) << "member 2 has no key";
  EXPECT_THROW(collection.Item("absent"), VarnError);
  EXPECT_THROW(collection.AddItem(std::make_shared<Member>(), "KEY0"), VarnError);
  EXPECT_EQ(collection.Count(), static_cast<std::size_t>(count));
}

TEST_P(KeyedCollectionTest, RemovingAndInsertingKeepKeysAndOrder) {
  const int count = GetParam();
  Fill(count);
  collection.Remove("key0");
  EXPECT_FALSE(collection.Contains("Key0"));
  EXPECT_EQ(collection.Item(1)->Name, "m1");
  EXPECT_EQ(collection.KeyAt(1), "Key1");
  collection.AddItem(std::make_shared<Member>(Member{"first", &destroyed}), "Key0", 1);
  EXPECT_EQ(collection.Item("KEY0")->Name, "first");
  EXPECT_EQ(collection.Item(2)->Name, "m1");
  collection.Remove(2);
  EXPECT_FALSE(collection.Contains("Key1"));
  EXPECT_EQ(collection.Count(), static_cast<std::size_t>(count - 1));
}

TEST_P(KeyedCollectionTest, ClearDestroysEachMemberOnceInOrder) {
  const int count = GetParam();
  Fill(count);
  collection.Clear();
  std::vector<std::string> expected;
  for (int i = 0; i < count; ++i) expected.push_back("m" + std::to_string(i));
  EXPECT_EQ(destroyed, expected);
  EXPECT_EQ(collection.Count(), 0u);
  EXPECT_FALSE(collection.Contains("Key0"));
  // The keys are free again.
  collection.AddItem(std::make_shared<Member>(Member{"again", &destroyed}), "key0");
  EXPECT_EQ(Names(), "again ");
}

// Below, at and well past the size where the index takes over from scanning.
INSTANTIATE_TEST_SUITE_P(Sizes, KeyedCollectionTest, ::testing::Values(3, 9, 10, 200));

// Appends, inserts before the end, removals and look-ups in any order, against a plain list
// of the keys: the index must never answer from positions that an insertion or a removal
// has shifted. Keys are short and long (past what is kept in place) and looked up in
// another letter case.
TEST(KeyedCollectionIndexTest, StaysRightThroughEveryChange) {
  std::mt19937 random(7);
  KeyedCollection<Member> collection;
  std::vector<std::string> model;  // the keys in order; "" for a member without one
  const auto keyOf = [](unsigned n) {
    return n % 4 == 0 ? "a rather long key number " + std::to_string(n) : "k" + std::to_string(n);
  };
  for (int step = 0; step < 4000; ++step) {
    const unsigned n = random() % 600;
    const std::string key = n % 7 == 0 ? std::string() : keyOf(n);
    const bool taken = !key.empty() && std::find(model.begin(), model.end(), key) != model.end();
    switch (random() % 4) {
      case 0: {  // append
        EXPECT_EQ(collection.TryAddItem(std::make_shared<Member>(), key), !taken);
        if (!taken) model.push_back(key);
        break;
      }
      case 1: {  // insert before a member
        if (model.empty()) break;
        const std::size_t before = 1 + random() % model.size();
        EXPECT_EQ(collection.TryAddItem(std::make_shared<Member>(), key, before), !taken);
        if (!taken) model.insert(model.begin() + static_cast<long>(before - 1), key);
        break;
      }
      case 2: {  // remove
        if (model.empty()) break;
        const std::size_t position = 1 + random() % model.size();
        collection.Remove(position);
        model.erase(model.begin() + static_cast<long>(position - 1));
        break;
      }
      default: {  // look up, in upper case
        const std::string sought = ToUpper(keyOf(random() % 600));
        const auto found = std::find_if(model.begin(), model.end(), [&](const std::string& k) {
          return EqualsNoCase(k, sought);
        });
        const std::size_t expected =
            found == model.end() ? 0 : static_cast<std::size_t>(found - model.begin()) + 1;
        ASSERT_EQ(collection.PositionOfKey(sought), expected) << sought << " at step " << step;
        EXPECT_EQ(collection.Contains(sought), expected != 0);
        break;
      }
    }
    ASSERT_EQ(collection.Count(), model.size());
  }
  for (std::size_t i = 1; i <= model.size(); ++i) EXPECT_EQ(collection.KeyAt(i), model[i - 1]);
}

TEST(CompactTextTest, KeepsShortAndLongTextsThroughCopiesAndMoves) {
  for (const std::string& text : {std::string(), std::string("KEY"), std::string(15, 'x'),
                                 std::string(16, 'y'), std::string(1000, 'z')}) {
    CompactText key(text);
    EXPECT_EQ(key.view(), text);
    CompactText copy(key);
    CompactText moved(std::move(key));
    EXPECT_EQ(copy.str(), text);
    EXPECT_EQ(moved.str(), text);
    copy = CompactText("other");
    EXPECT_EQ(copy.view(), "other");
    const CompactText& same = moved;
    moved = same;  // a self-assignment keeps the text
    EXPECT_EQ(moved.str(), text);
    copy = moved;
    EXPECT_EQ(copy.str(), text);
  }
}

}  // namespace
}  // namespace varn
