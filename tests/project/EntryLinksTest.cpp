#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "entries/Entry.h"
#include "project/DemoGameKit.h"
#include "project/EntryLinks.h"
#include "structure/Field.h"
#include "structure/Structure.h"
#include "textio/FileAccess.h"

namespace varn {
namespace {

using test::DemoGame;

// A value as the link commands leave it: a linked entry is "@" and its name, a name kept
// as text is the name alone, a nested entry is "{}".
std::string Shown(const FieldValueRecord& record) {
  if (record.Field->Kind() == ValueKind::Nested) return "{}";
  if (const auto* entry = std::get_if<std::shared_ptr<Entry>>(&record.Value)) {
    return "@" + (*entry)->Name.str();
  }
  if (const auto* text = std::get_if<CompactText>(&record.Value)) return text->str();
  return {};
}

std::string Shown(const EntryFieldValues& values) {
  std::string text;
  for (const FieldValueRecord& record : values) {
    text += (text.empty() ? "" : ", ") + record.Field->Key;
    if (record.Field->HasArg) text += " " + Shown(record);
  }
  return text;
}

// "file: entry: values in order", a line a changed entry.
std::vector<std::string> Shown(const EntryChanges& changes) {
  std::vector<std::string> lines;
  for (const EntryChange& change : changes) {
    lines.push_back(change.InFile->DataSource().FileName() + ": " + change.Changed->Name.str() +
                    ": " + Shown(change.After));
  }
  return lines;
}

// Every entry of the lore and the troops with its values, to see that a command changes
// nothing.
std::vector<std::string> Everything(DemoGame& game) {
  std::vector<std::string> lines;
  for (const char* key : {"lore.str", "units.str"}) {
    for (const auto& entry : game.FileKeyed(key).Entries()) {
      lines.push_back(entry->Name.str() + ": " + Shown(FieldValues(*entry)));
    }
  }
  return lines;
}

// A new lore entry, not yet in the file, as the editor makes one to insert.
std::shared_ptr<Entry> NewLore(DemoGame& game) {
  auto entry = std::make_shared<Entry>();
  entry->SetStructure(game.FileKeyed("lore.str").Structure());
  entry->Name = "LORE_NEW";
  return entry;
}

// Links the first value of Field in Entry to the entry it names, as the editor does once
// it shows the entry.
void Link(DemoGame& game, const std::string& fileKey, const std::string& name,
          const std::string& fieldKey) {
  const auto entry = game.EntryOf(fileKey, name);
  const Field* field = entry->Structure()->Fields().Item(fieldKey).get();
  entry->FieldInstances().ItemByField(field)->ValueToObject(game.Project.get());
}

struct LinkCase {
  const char* Name;
  std::function<EntryChanges(DemoGame&)> Command;
  std::vector<std::string> Expected;
  // What the game holds before the command, when it is not as read.
  std::function<void(DemoGame&)> Setup = {};
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.Name; }

class EntryLinksTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(EntryLinksTest, ComputesTheChangedEntriesAndChangesNothing) {
  DemoGame game;
  if (GetParam().Setup) GetParam().Setup(game);
  const std::vector<std::string> before = Everything(game);
  const EntryChanges changes = GetParam().Command(game);
  EXPECT_EQ(Shown(changes), GetParam().Expected);
  EXPECT_EQ(Everything(game), before);
}

File& Lore(DemoGame& game) { return game.FileKeyed("lore.str"); }
File& Units(DemoGame& game) { return game.FileKeyed("units.str"); }
std::shared_ptr<Entry> LoreEntry(DemoGame& game, const char* name) {
  return game.EntryOf("lore.str", name);
}
std::shared_ptr<Entry> Unit(DemoGame& game, const char* name) {
  return game.EntryOf("units.str", name);
}
const Field& UnitField(DemoGame& game, const char* key) {
  return *Units(game).Structure()->Fields().Item(key);
}
const Field& Needs(DemoGame& game) { return *Lore(game).Structure()->PreqField(); }

INSTANTIATE_TEST_SUITE_P(
    Tree, EntryLinksTest,
    ::testing::Values(
        // The prerequisites come first, after those the entry has; the other fields follow
        // in the structure's order.
        LinkCase{"ConnectPrerequisiteByName",
                 [](DemoGame& g) {
                   return ConnectPrerequisite(g.Project.get(), Lore(g),
                                              LoreEntry(g, "LORE_WEAVING"), "LORE_POLING");
                 },
                 {"DEMO_lore.txt: LORE_WEAVING: NEEDS LORE_FIRE, NEEDS @LORE_POLING, COST 20, "
                  "ERA 1, GLICON ICON_LORE_WEAVING"}},
        LinkCase{"ConnectPrerequisiteToANameTheFileLacksKeepsTheName",
                 [](DemoGame& g) {
                   return ConnectPrerequisite(g.Project.get(), Lore(g), LoreEntry(g, "LORE_FIRE"),
                                              "LORE_NOWHERE");
                 },
                 {"DEMO_lore.txt: LORE_FIRE: NEEDS LORE_NOWHERE, COST 10, ERA 1, "
                  "GLICON ICON_LORE_FIRE"}},
        // A consequence of LORE_POLING is an entry that needs it.
        LinkCase{"ConnectConsequence",
                 [](DemoGame& g) {
                   return AddPrerequisite(Lore(g), LoreEntry(g, "LORE_SILTING"),
                                          LoreEntry(g, "LORE_POLING"));
                 },
                 {"DEMO_lore.txt: LORE_SILTING: NEEDS LORE_WEAVING, NEEDS @LORE_POLING, "
                  "COST 30, ERA 2, GLICON ICON_LORE_SILTING"}},
        LinkCase{"AnEntryOfAFileThatIsNoTreeGetsNoPrerequisite",
                 [](DemoGame& g) {
                   return AddPrerequisite(Units(g), Unit(g, "UNIT_PUNT"),
                                          LoreEntry(g, "LORE_FIRE"));
                 },
                 {}},
        // LORE_TIDES needs LORE_SILTING by name (as read), then LORE_POLING.
        LinkCase{"InsertBetweenALinkByName",
                 [](DemoGame& g) {
                   return InsertBetween(Lore(g), NewLore(g), LoreEntry(g, "LORE_SILTING"), Lore(g),
                                        LoreEntry(g, "LORE_TIDES"), Needs(g));
                 },
                 {"DEMO_lore.txt: LORE_NEW: NEEDS @LORE_SILTING",
                  "DEMO_lore.txt: LORE_TIDES: NEEDS @LORE_NEW, NEEDS LORE_POLING, COST 80, "
                  "ERA 3, SECRET, GLICON ICON_LORE_TIDES"}},
        // Only the first of the lower entry's links to the upper one moves.
        LinkCase{"InsertBetweenTheSecondLinkLeavesTheFirst",
                 [](DemoGame& g) {
                   return InsertBetween(Lore(g), NewLore(g), LoreEntry(g, "LORE_POLING"), Lore(g),
                                        LoreEntry(g, "LORE_TIDES"), Needs(g));
                 },
                 {"DEMO_lore.txt: LORE_NEW: NEEDS @LORE_POLING",
                  "DEMO_lore.txt: LORE_TIDES: NEEDS LORE_SILTING, NEEDS @LORE_NEW, COST 80, "
                  "ERA 3, SECRET, GLICON ICON_LORE_TIDES"}},
        // A troop trained by LORE_POLING, its link already to the entry: the troop is in
        // another file and its fields stay in the structure's order.
        LinkCase{"InsertBetweenALinkByEntryInAnotherFile",
                 [](DemoGame& g) {
                   return InsertBetween(Lore(g), NewLore(g), LoreEntry(g, "LORE_POLING"), Units(g),
                                        Unit(g, "UNIT_PUNT"), UnitField(g, "REQUIRES"));
                 },
                 {"DEMO_lore.txt: LORE_NEW: NEEDS @LORE_POLING",
                  "DEMO_units.txt: UNIT_PUNT: COST 30, REQUIRES @LORE_NEW, BOAT, "
                  "GLICON ICON_UNIT_PUNT, STATS {}"},
                 [](DemoGame& g) { Link(g, "units.str", "UNIT_PUNT", "REQUIRES"); }},
        LinkCase{"InsertBetweenEntriesThatAreNotLinkedOnlyLinksTheNewOne",
                 [](DemoGame& g) {
                   return InsertBetween(Lore(g), NewLore(g), LoreEntry(g, "LORE_FIRE"), Lore(g),
                                        LoreEntry(g, "LORE_TIDES"), Needs(g));
                 },
                 {"DEMO_lore.txt: LORE_NEW: NEEDS @LORE_FIRE"}},
        LinkCase{"RemovePrerequisite",
                 [](DemoGame& g) {
                   return RemovePrerequisite(Lore(g), LoreEntry(g, "LORE_TIDES"), "LORE_SILTING");
                 },
                 {"DEMO_lore.txt: LORE_TIDES: NEEDS LORE_POLING, COST 80, ERA 3, SECRET, "
                  "GLICON ICON_LORE_TIDES"}},
        LinkCase{"RemoveAPrerequisiteTheEntryLacksChangesNothing",
                 [](DemoGame& g) {
                   return RemovePrerequisite(Lore(g), LoreEntry(g, "LORE_TIDES"), "LORE_FIRE");
                 },
                 {}},
        LinkCase{"RemoveConsequenceInTheSameFile",
                 [](DemoGame& g) {
                   return RemoveConsequence(g.Project.get(), Lore(g), LoreEntry(g, "LORE_FIRE"),
                                            "LORE_POLING");
                 },
                 {"DEMO_lore.txt: LORE_POLING: COST 25, ERA 1, GLICON ICON_LORE_POLING"}},
        // UNIT_SCOUT is retired by LORE_TIDES (a later cross reference than training).
        LinkCase{"RemoveConsequenceInAnotherFile",
                 [](DemoGame& g) {
                   return RemoveConsequence(g.Project.get(), Lore(g), LoreEntry(g, "LORE_TIDES"),
                                            "UNIT_SCOUT");
                 },
                 {"DEMO_units.txt: UNIT_SCOUT: COST 12, REQUIRES LORE_FIRE, UPGRADE "
                  "UNIT_SLINGER, GLICON ICON_UNIT_SCOUT, STATS {}"}},
        LinkCase{"RemoveAConsequenceThatDoesNotNeedTheEntryChangesNothing",
                 [](DemoGame& g) {
                   return RemoveConsequence(g.Project.get(), Lore(g), LoreEntry(g, "LORE_FIRE"),
                                            "LORE_TIDES");
                 },
                 {}}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return info.param.Name; });

}  // namespace
}  // namespace varn
