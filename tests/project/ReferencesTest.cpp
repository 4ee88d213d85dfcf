#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/DemoGameKit.h"
#include "project/References.h"
#include "structure/Field.h"
#include "support/ExpectError.h"
#include "textio/FileAccess.h"
#include "textio/VarnError.h"

namespace varn {
namespace {

using test::DemoGame;

// The sample with a troop leader inside UNIT_BARGE's nested STATS entry (a value of a
// nested entry that names a troop) and a last lore entry that needs LORE_FIRE; once
// loaded, Namesake names it LORE_FIRE too, as the editor can.
void Leader(DemoGame& game) {
  game.Append("structures/unitstats.str", "LEADER\t0\t0\t0\t1\tunits.str\tUNIT_SCOUT\tLeader\r\n");
  game.Replace("game/DEMO_units.txt", "GLICON ICON_UNIT_BARGE\r\n STATS  {\r\n",
               "GLICON ICON_UNIT_BARGE\r\n STATS  {\r\n  LEADER UNIT_SLINGER\r\n");
  game.Append(
      "game/DEMO_lore.txt",
      "LORE_ASH {\r\n COST 5\r\n NEEDS LORE_FIRE\r\n ERA 1\r\n GLICON ICON_LORE_FIRE\r\n}\r\n");
}

std::shared_ptr<Entry> Namesake(DemoGame& game) {
  const auto ash = game.EntryOf("lore.str", "LORE_ASH");
  ash->Name = "LORE_FIRE";
  return ash;
}

std::vector<std::string> Lines(const std::vector<EntryReference>& references) {
  std::vector<std::string> lines;
  for (const auto& reference : references) {
    lines.push_back(reference.ReferringFile->DataSource().FileName() + ": " +
                    reference.ReferringEntry->Name.str() + ": " + reference.FieldName());
  }
  return lines;
}

// The Occurrence-th entry (1 = the first) named Name in the file keyed Key.
std::shared_ptr<Entry> Nth(DemoGame& game, const std::string& key, const std::string& name,
                           int occurrence) {
  for (const auto& entry : game.FileKeyed(key).Entries()) {
    if (entry->Name == name && --occurrence == 0) return entry;
  }
  return nullptr;
}

std::size_t Occurrences(const std::string& text, const std::string& find) {
  std::size_t count = 0;
  for (auto at = text.find(find); at != std::string::npos; at = text.find(find, at + 1)) ++count;
  return count;
}

TEST(ReferencesTest, ListsEveryValueThatRefersToTheEntry) {
  struct Case {
    std::string fileKey;
    std::string name;
    int occurrence;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      // Prerequisites in its own file, then a field of another file.
      {"lore.str",
       "LORE_FIRE",
       1,
       {"DEMO_lore.txt: LORE_WEAVING: NEEDS", "DEMO_lore.txt: LORE_POLING: NEEDS",
        "DEMO_lore.txt: LORE_FIRE: NEEDS", "DEMO_units.txt: UNIT_SCOUT: REQUIRES"}},
      // A later namesake is never found by name.
      {"lore.str", "LORE_FIRE", 2, {}},
      {"lore.str",
       "LORE_TIDES",
       1,
       {"DEMO_units.txt: UNIT_SCOUT: OBSOLETE", "DEMO_units.txt: UNIT_TIDECALLER: REQUIRES"}},
      // A value of a nested entry is listed under the outer entry.
      {"units.str",
       "UNIT_SLINGER",
       1,
       {"DEMO_units.txt: UNIT_SCOUT: UPGRADE", "DEMO_units.txt: UNIT_BARGE: LEADER",
        "raiders.txt: RAID_REEDCUTTERS: UNIT"}},
      // Through the Great Library field, from another file.
      {"glicons.str",
       "ICON_LORE_FIRE",
       1,
       {"DEMO_lore.txt: LORE_FIRE: GLICON", "DEMO_lore.txt: LORE_FIRE: GLICON"}},
      {"units.str", "UNIT_TIDECALLER", 1, {"raiders.txt: RAID_DROWNERS: UNIT"}},
      {"units.str", "UNIT_BARGE", 1, {}},
  };
  DemoGame game(Leader);
  Namesake(game);
  for (const auto& c : cases) {
    const auto target = Nth(game, c.fileKey, c.name, c.occurrence);
    ASSERT_TRUE(target) << c.name;
    EXPECT_EQ(Lines(ReferencesTo(*game.Project, game.FileKeyed(c.fileKey), *target)), c.expected)
        << c.name << " #" << c.occurrence;
  }
}

TEST(ReferencesTest, FindsLinkedValuesAndNotNamesakesInOtherFiles) {
  DemoGame game(Leader);
  Namesake(game);
  auto& lore = game.FileKeyed("lore.str");
  const auto fire = game.EntryOf("lore.str", "LORE_FIRE");
  const auto before = Lines(ReferencesTo(*game.Project, lore, *fire));
  // Link every value that names an entry, as showing the entries would.
  for (const auto& file : game.Project->Files()) {
    for (const auto& entry : file->Entries()) {
      for (const auto& value : entry->FieldInstances()) value->ValueToObject(game.Project.get());
    }
  }
  EXPECT_EQ(Lines(ReferencesTo(*game.Project, lore, *fire)), before);

  // A troop named like the lore is not the lore: only values of fields naming lore count.
  const auto scout = game.EntryOf("units.str", "UNIT_SCOUT");
  scout->FieldInstances().Item(1)->SetValue(std::string("LORE_FIRE"));  // COST, a free word
  EXPECT_EQ(Lines(ReferencesTo(*game.Project, lore, *fire)), before);
}

TEST(RenameEverywhereTest, RenamesTheEntryAndEveryReferenceAndUndoesExactly) {
  DemoGame game(Leader);
  const auto untouched = game.Exported();
  auto& lore = game.FileKeyed("lore.str");
  const auto fire = game.EntryOf("lore.str", "LORE_FIRE");

  RenameEverywhere rename(*game.Project, lore, fire, "LORE_EMBER");
  EXPECT_EQ(fire->Name.str(), "LORE_FIRE") << "nothing changes before Redo";
  EXPECT_EQ(rename.ReferencesChanged(), 4u);
  EXPECT_EQ(rename.FilesChanged(), 2u);
  EXPECT_EQ(rename.Summary(), "4 references in 2 files changed");
  EXPECT_EQ(rename.Changes()[0].Before, FieldValue(std::string("LORE_FIRE")));
  EXPECT_EQ(rename.Changes()[0].After, FieldValue(fire));

  rename.Redo();
  EXPECT_TRUE(lore.Changed);
  EXPECT_TRUE(game.FileKeyed("units.str").Changed);
  EXPECT_EQ(game.EntryOf("lore.str", "LORE_EMBER"), fire);
  const auto renamed = game.Exported();
  const std::string loreText = renamed.at("game/DEMO_lore.txt");
  EXPECT_NE(loreText.find("LORE_EMBER {\r\n"), std::string::npos);
  EXPECT_EQ(Occurrences(loreText, "NEEDS LORE_EMBER\r\n"), 3u);
  EXPECT_NE(renamed.at("game/DEMO_units.txt").find("REQUIRES LORE_EMBER\r\n"), std::string::npos);
  EXPECT_NE(renamed.at("game/DEMO_gl_str.txt").find("LORE_EMBER\t\"Fire Keeping\""),
            std::string::npos);

  rename.Undo();
  EXPECT_EQ(game.Exported(), untouched);
  rename.Redo();
  EXPECT_EQ(game.Exported(), renamed);
}

TEST(RenameEverywhereTest, RefusesNamesThatCannotStandAndChangesNothing) {
  struct Case {
    std::string newName;
    int number;
    std::string says;
  };
  const std::vector<Case> cases = {
      {"", ErrorNumber::InvalidWriteFormat, "it is empty"},
      {"LORE ASH", ErrorNumber::InvalidWriteFormat, "separates words"},
      {"LORE;ASH", ErrorNumber::InvalidWriteFormat, "comment mark ;"},
      {"LORE_ASH\r\nX", ErrorNumber::InvalidWriteFormat, "line break"},
      {"LORE_WEAVING", ErrorNumber::InvalidChoice,
       "An entry named LORE_WEAVING is in DEMO_lore.txt"},
      {"LORE_FIRE", ErrorNumber::InvalidChoice, "named LORE_FIRE already"},
  };
  DemoGame game;
  auto& lore = game.FileKeyed("lore.str");
  const auto fire = game.EntryOf("lore.str", "LORE_FIRE");
  for (const auto& c : cases) {
    const auto error = test::ExpectVarnError(
        c.number, [&] { RenameEverywhere(*game.Project, lore, fire, c.newName); });
    EXPECT_NE(error.Description().find(c.says), std::string::npos) << error.Description();
    EXPECT_EQ(fire->Name.str(), "LORE_FIRE");
  }
  EXPECT_FALSE(lore.Changed);
  // An entry of another file is not the file's to rename.
  EXPECT_THROW(
      RenameEverywhere(*game.Project, lore, game.EntryOf("units.str", "UNIT_PUNT"), "UNIT_RAFT"),
      VarnError);
}

}  // namespace
}  // namespace varn
