#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entries/EntryTestKit.h"
#include "entries/ForEachValue.h"
#include "structure/Structure.h"
#include "structure/StructureTestKit.h"
#include "support/ScriptedHost.h"
#include "support/TempDir.h"

namespace varn {
namespace {

using test::EntryFixtures;
using test::EntryText;
using test::LoadStructureFile;
using test::ScriptedHost;
using test::TempDir;

// A value as the walker met it: its text, its field path as keys joined by "/", its depth.
struct Met {
  std::string Value;
  std::string Path;
  int Depth;
  bool operator==(const Met&) const = default;
};

void PrintTo(const Met& met, std::ostream* os) {
  *os << met.Value << " at " << met.Path << " depth " << met.Depth;
}

std::vector<Met> Walk(const Entry& entry) {
  std::vector<Met> met;
  ForEachValue(entry, [&](const ValueVisit& visit) {
    std::string path;
    for (const Field* field : visit.Path) path += (path.empty() ? "" : "/") + field->Key;
    EXPECT_EQ(visit.Path.back(), &visit.Field);
    met.push_back({visit.Value->ValueAsString(), path, visit.Depth()});
  });
  return met;
}

class ForEachValueTest : public ::testing::Test {
 protected:
  ForEachValueTest() { host.Values.StructurePath = EntryFixtures(); }

  std::shared_ptr<Entry> Read(const std::string& text) {
    EntryText in(dir, text);
    auto entry = std::make_shared<Entry>();
    entry->SetStructure(structure);
    entry->Name = in.Access.Read();
    EXPECT_FALSE(entry->ReadFromFile(in.Access));
    return entry;
  }

  ScriptedHost host;
  TempDir dir;
  std::shared_ptr<Structure> structure = LoadStructureFile(EntryFixtures(), "branch.str");
};

TEST_F(ForEachValueTest, RepeatedNestedFieldsAreWalkedInEntryOrderWithTheirPaths) {
  const auto root = Read(
      "ROOT { LEAF a BRANCH { LEAF b BRANCH { LEAF c } LEAF c2 } LEAF d BRANCH { LEAF e } "
      "BRANCH { } }");
  const std::vector<Met> expected = {
      {"a", "LEAF", 0},
      {"b", "BRANCH/LEAF", 1},
      {"c", "BRANCH/BRANCH/LEAF", 2},
      // Back out of the innermost entry, the path is one field shorter again.
      {"c2", "BRANCH/LEAF", 1},
      {"d", "LEAF", 0},
      {"e", "BRANCH/LEAF", 1},
  };
  EXPECT_EQ(Walk(*root), expected);
}

TEST_F(ForEachValueTest, StopsAtTheNestingLimitEvenWhenAnEntryHoldsItself) {
  // An entry that holds itself (no file reads so, but values are shared records) would
  // otherwise be walked without end.
  const auto loop = Read("LOOP { LEAF x }");
  const auto link = loop->FieldInstances().Add(structure->Fields().Item("BRANCH").get(), "");
  link->SetValue(loop);
  const std::vector<Met> met = Walk(*loop);
  link->SetValue(FieldValue());  // breaks the cycle, so that the entry is freed

  ASSERT_EQ(met.size(), static_cast<std::size_t>(kMaxNesting) + 1);
  for (int depth = 0; depth <= kMaxNesting; ++depth) {
    EXPECT_EQ(met[static_cast<std::size_t>(depth)].Depth, depth);
    EXPECT_EQ(met[static_cast<std::size_t>(depth)].Value, "x");
  }
  EXPECT_EQ(met.back().Path.size(), std::string("BRANCH/").size() * kMaxNesting + 4);
}

}  // namespace
}  // namespace varn
