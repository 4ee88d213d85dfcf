// The keyed collection finds small collections' keys by scanning and large ones' through
// an index; every rule must hold the same on both sides of that line.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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

}  // namespace
}  // namespace varn
