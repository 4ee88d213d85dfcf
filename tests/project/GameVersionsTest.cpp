// The game's versions of a project's files, as the editor reads them: once, with the
// project file's own structure, with the game's display names, and apart from the project.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "entries/Entry.h"
#include "entries/EntryValues.h"
#include "project/DemoGameKit.h"
#include "project/GameVersions.h"
#include "structure/Field.h"
#include "structure/Structure.h"

namespace varn {
namespace {

// Scans the comparison's entry differences in order and returns the first one keyed by name. A
// nullptr means no difference is listed for that entry, which the tests read as "the entry matches
// the game".
const EntryDifference* DifferenceOf(const FileComparison& comparison, const std::string& name) {
  for (const EntryDifference& entry : comparison.Entries.Entries)
    if (entry.Entry == name) return &entry;
  return nullptr;
}

// Returns the field paths of one entry's differences in their stored order. A null entry gives an
// empty list, so a missing difference compares equal to "no fields differ".
std::vector<std::string> FieldPaths(const EntryDifference* entry) {
  std::vector<std::string> paths;
  if (entry != nullptr)
    for (const FieldDifference& field : entry->Fields) paths.push_back(field.Field);
  return paths;
}

TEST(GameVersionsTest, ReadsEachVersionOnceWithTheFilesOwnStructure) {
  test::DemoGame game;
  GameVersions versions;
  File& lore = game.FileKeyed("lore.str");
  // A null Data means the game's version could not be read, and Problem then gives the reason.
  const GameVersions::Version& first = versions.Of(*game.Project, lore);
  ASSERT_NE(first.Data, nullptr) << first.Problem;
  EXPECT_EQ(first.FullName, "./game/lore.txt");
  EXPECT_EQ(first.Data->Structure(), lore.Structure());
  // A second call returns the same Version object and the same Data pointer, so each file's game
  // version is read at most once per GameVersions.
  EXPECT_EQ(&versions.Of(*game.Project, lore), &first);
  EXPECT_EQ(versions.Of(*game.Project, lore).Data.get(), first.Data.get());
  // A file the project uses as the game has it has no other version.
  EXPECT_TRUE(versions.Of(*game.Project, game.FileKeyed("terrain.str")).FullName.empty());
  // With no game version to compare against, Compare reports HasVersion false rather than a
  // difference list.
  EXPECT_FALSE(versions.Compare(*game.Project, game.FileKeyed("terrain.str")).HasVersion());
}

TEST(GameVersionsTest, DisplayNamesCompareWhenTheGameHasItsOwnStringsFile) {
  struct Case {
    const char* label;
    bool removeGameStrings;
    std::vector<std::string> tidesFields;
  };
  // Both cases change the display name of LORE_TIDES in DEMO_gl_str.txt. Only when the game's own
  // gl_str.txt is still present does "(display name)" head the differences.
  const Case cases[] = {
      {"both strings files", false, {"(display name)", "COST", "NEEDS"}},
      {"no game strings file", true, {"COST", "NEEDS"}},
  };
  for (const Case& c : cases) {
    test::DemoGame game([&](test::DemoGame& g) {
      g.Replace("game/DEMO_gl_str.txt", "\"Tide Reading\"", "\"Moon Reading\"");
      if (c.removeGameStrings)
        std::filesystem::remove(std::filesystem::path(g.Folder.Path()) / "game/gl_str.txt");
    });
    GameVersions versions;
    const GameVersions::Comparison comparison =
        versions.Compare(*game.Project, game.FileKeyed("lore.str"));
    ASSERT_TRUE(comparison.HasVersion()) << c.label;
    EXPECT_EQ(comparison.Problem, "") << c.label;
    EXPECT_EQ(FieldPaths(DifferenceOf(comparison.Result, "LORE_TIDES")), c.tidesFields) << c.label;
    // Entries the strings files name alike do not differ.
    EXPECT_EQ(DifferenceOf(comparison.Result, "LORE_FIRE"), nullptr) << c.label;
  }
}

TEST(GameVersionsTest, AVersionThatCannotBeReadIsNamedWithItsReasonAndAFileNotImportedSaysSo) {
  test::DemoGame game(
      [](test::DemoGame& g) { g.Replace("game/lore.txt", "LORE_FIRE {", "LORE_FIRE"); });
  GameVersions versions;
  const GameVersions::Comparison broken =
      versions.Compare(*game.Project, game.FileKeyed("lore.str"));
  EXPECT_TRUE(broken.HasVersion());
  EXPECT_NE(broken.Problem.find("lore.txt"), std::string::npos) << broken.Problem;
  EXPECT_NE(broken.Problem.find("line 2"), std::string::npos) << broken.Problem;

  File& units = game.FileKeyed("units.str");
  // While the file is not imported, Compare returns exactly this Problem text. Once the flag is
  // restored, Problem is empty again.
  units.Imported = false;
  EXPECT_EQ(versions.Compare(*game.Project, units).Problem, "DEMO_units.txt is not imported");
  units.Imported = true;
  EXPECT_EQ(versions.Compare(*game.Project, units).Problem, "");
}

TEST(GameVersionsTest, TheGameValuesOfANestedFieldGoBackWholeAndTheEntryThenMatches) {
  // Changing MOVES from 3 to 4 in the game's units file makes the nested STATS.MOVES field differ,
  // beside COST.
  test::DemoGame game(
      [](test::DemoGame& g) { g.Replace("game/DEMO_units.txt", "  MOVES 3", "  MOVES 4"); });
  GameVersions versions;
  File& units = game.FileKeyed("units.str");
  const auto before = versions.Compare(*game.Project, units);
  const EntryDifference* scout = DifferenceOf(before.Result, "UNIT_SCOUT");
  ASSERT_NE(scout, nullptr);
  EXPECT_EQ(FieldPaths(scout), (std::vector<std::string>{"COST", "STATS.MOVES"}));

  // OldPosition is the scout's index among the entries of the game's version.
  const Entry& gameScout =
      *versions.Of(*game.Project, units).Data->Entries().Item(scout->OldPosition);
  const std::shared_ptr<Entry> entry = game.EntryOf("units.str", "UNIT_SCOUT");
  Field& stats = *units.Structure()->Fields().Item("STATS");
  // The STATS values are copied from the game's scout into the project's entry. After that only
  // COST still differs.
  ReplaceFieldValues(*entry, WithValuesOf(*entry, gameScout, stats));
  EXPECT_EQ(FieldPaths(DifferenceOf(versions.Compare(*game.Project, units).Result, "UNIT_SCOUT")),
            (std::vector<std::string>{"COST"}));
  // A copy: the game's version keeps its own nested entry.
  EXPECT_NE(entry->FieldInstances().ItemByField(&stats)->ValueEntry(),
            gameScout.FieldInstances().ItemByField(&stats)->ValueEntry());
}

}  // namespace
}  // namespace varn
