#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "textio/SmallObjectPool.h"

namespace varn {
namespace {

// An object of a pooled size that can tell whether its memory was shared with another.
struct Marked {
  explicit Marked(std::size_t n) : Number(n), Text("value number " + std::to_string(n)) {}
  std::size_t Number;
  std::string Text;
  char Padding[40] = {};
};

bool Intact(const std::vector<std::shared_ptr<Marked>>& objects) {
  for (std::size_t i = 0; i < objects.size(); ++i) {
    if (objects[i] &&
        (objects[i]->Number != i || objects[i]->Text != "value number " + std::to_string(i))) {
      return false;
    }
  }
  return true;
}

// More objects than one block of the pool holds, then half of them freed and as many made
// again: no two living objects share memory, and none is overwritten by another.
TEST(SmallObjectPool, LivingObjectsNeverShareMemory) {
  constexpr std::size_t kCount = 60000;
  std::vector<std::shared_ptr<Marked>> objects;
  for (std::size_t i = 0; i < kCount; ++i) objects.push_back(MakePooled<Marked>(i));
  ASSERT_TRUE(Intact(objects));

  for (std::size_t i = 0; i < kCount; i += 2) objects[i].reset();
  for (std::size_t i = 0; i < kCount; i += 2) objects[i] = MakePooled<Marked>(i);
  EXPECT_TRUE(Intact(objects));

  std::set<const Marked*> addresses;
  for (const auto& object : objects) addresses.insert(object.get());
  EXPECT_EQ(addresses.size(), kCount);
}

}  // namespace
}  // namespace varn
