// varned-cli diff: what a mod changes in the game's files, in the three forms a modder and a
// script read. Nothing is written.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "support/SampleFolder.h"

namespace varn {
namespace {

// Each case runs on a fresh sample with an optional edit. It checks the status, the exact stdout,
// how stderr begins, and that no file changed. The expected statuses are 0 for no differences, 1
// for differences found, and 2 for a failure; output printed before a failure still counts.
TEST(DiffCommandTest, PrintsEachDifferenceAndTheTotals) {
  struct Case {
    std::vector<std::string> arguments;
    std::function<void(const test::SampleFolder&)> edit;
    int status;
    std::string out;
    std::string err;  // how it begins (the usage or a reason may follow)
  };
  // In the first case, "4 added" counts LORE_SILTING, UNIT_BARGE and the two icons. "2 changed"
  // counts LORE_TIDES once, despite its two changed fields, and UNIT_SCOUT. The "4 files" are
  // lore, units, textdb and glicons.
  const std::vector<Case> cases = {
      {{"diff", "projects/demo.vep"},
       {},
       1,
       "DEMO_lore.txt: LORE_SILTING: added\n"
       "DEMO_lore.txt: LORE_TIDES: COST: 60 -> 80\n"
       "DEMO_lore.txt: LORE_TIDES: NEEDS: LORE_WEAVING, LORE_POLING -> LORE_SILTING, "
       "LORE_POLING\n"
       "DEMO_units.txt: UNIT_SCOUT: COST: 15 -> 12\n"
       "DEMO_units.txt: UNIT_BARGE: added\n"
       "DEMO_textdb.txt: 1 lines added, 1 removed\n"
       "DEMO_glicons.txt: ICON_LORE_SILTING: added\n"
       "DEMO_glicons.txt: ICON_UNIT_BARGE: added\n"
       "4 added, 0 removed, 0 moved, 2 changed in 4 files\n",
       ""},
      // A move, a removal and a field taken away, against the game's file.
      {{"diff", "projects/demo.vep", "lore.str"},
       [](const test::SampleFolder& s) {
         std::string text = s.Read("game/DEMO_lore.txt");
         const auto fire = text.find("LORE_FIRE");
         const auto weaving = text.find("LORE_WEAVING {");
         const std::string fireEntry = text.substr(fire, weaving - fire);
         // The span from LORE_FIRE to the opening of LORE_WEAVING is cut out and appended at the
         // end, so LORE_FIRE keeps its content but changes position and is reported as moved. This
         // relies on LORE_FIRE coming before LORE_WEAVING.
         text.erase(fire, weaving - fire);
         text += fireEntry;
         s.Write("game/DEMO_lore.txt", text);
         // A renamed header shows as one removal and one addition, not a change. Totals: 2 added
         // (PUNTING, SILTING), 1 removed, 1 moved, 1 changed (TIDES).
         ASSERT_TRUE(s.ReplaceFirst("game/DEMO_lore.txt", "LORE_POLING {", "LORE_PUNTING {"));
       },
       1,
       "DEMO_lore.txt: LORE_POLING: removed\n"
       "DEMO_lore.txt: LORE_PUNTING: added\n"
       "DEMO_lore.txt: LORE_SILTING: added\n"
       "DEMO_lore.txt: LORE_TIDES: COST: 60 -> 80\n"
       "DEMO_lore.txt: LORE_TIDES: NEEDS: LORE_WEAVING, LORE_POLING -> LORE_SILTING, "
       "LORE_POLING\n"
       "DEMO_lore.txt: LORE_FIRE: moved\n"
       "2 added, 1 removed, 1 moved, 1 changed in 1 file\n",
       ""},
      // The mod's copy in a folder of its own: the game's version is the default project's.
      {{"diff", "projects/demo.vep", "lore.str"},
       [](const test::SampleFolder& s) {
         s.Write("mod/DEMO_lore.txt", s.Read("game/DEMO_lore.txt"));
         // With the lore file repointed to mod/, the base for comparison becomes the default
         // project's game copy, and only lore differences remain.
         ASSERT_TRUE(s.ReplaceFirst("projects/demo.vep", "./game/\r\nDEMO_lore.txt",
                                    "./mod/\r\nDEMO_lore.txt"));
       },
       1,
       "DEMO_lore.txt: LORE_SILTING: added\n"
       "DEMO_lore.txt: LORE_TIDES: COST: 60 -> 80\n"
       "DEMO_lore.txt: LORE_TIDES: NEEDS: LORE_WEAVING, LORE_POLING -> LORE_SILTING, "
       "LORE_POLING\n"
       "1 added, 0 removed, 0 moved, 1 changed in 1 file\n",
       ""},
      // A display name given anew in the project's Great Library strings file.
      {{"diff", "projects/demo.vep", "lore.str"},
       [](const test::SampleFolder& s) {
         ASSERT_TRUE(
             s.ReplaceFirst("game/DEMO_gl_str.txt", "\"Tide Reading\"", "\"Moon Reading\""));
       },
       1,
       "DEMO_lore.txt: LORE_SILTING: added\n"
       "DEMO_lore.txt: LORE_TIDES: (display name): Tide Reading -> Moon Reading\n"
       "DEMO_lore.txt: LORE_TIDES: COST: 60 -> 80\n"
       "DEMO_lore.txt: LORE_TIDES: NEEDS: LORE_WEAVING, LORE_POLING -> LORE_SILTING, "
       "LORE_POLING\n"
       "1 added, 0 removed, 0 moved, 1 changed in 1 file\n",
       ""},
      {{"diff", "projects/demo.vep", "lore.str", "--against", "game/DEMO_lore.txt"},
       {},
       0,
       "0 added, 0 removed, 0 moved, 0 changed in 0 files\n",
       ""},
      {{"diff", "projects/demo.vep", "terrain.str"},
       {},
       2,
       "",
       "varned-cli: terrain.txt has no game's version to compare with\n"},
      {{"diff", "projects/demo.vep", "lore.str", "--against", "game/nowhere.txt"},
       {},
       2,
       "0 added, 0 removed, 0 moved, 0 changed in 0 files\n",
       "varned-cli: File not found: game/nowhere.txt\n"},
      // A game's version that cannot be read is named; the other files are compared.
      {{"diff", "projects/demo.vep"},
       [](const test::SampleFolder& s) {
         // Without its brace the game's lore.txt no longer parses. The file is named on stderr and
         // the status becomes 2, but the other three files are still compared and totalled.
         ASSERT_TRUE(s.ReplaceFirst("game/lore.txt", "LORE_FIRE {", "LORE_FIRE"));
       },
       2,
       "DEMO_units.txt: UNIT_SCOUT: COST: 15 -> 12\n"
       "DEMO_units.txt: UNIT_BARGE: added\n"
       "DEMO_textdb.txt: 1 lines added, 1 removed\n"
       "DEMO_glicons.txt: ICON_LORE_SILTING: added\n"
       "DEMO_glicons.txt: ICON_UNIT_BARGE: added\n"
       "3 added, 0 removed, 0 moved, 1 changed in 3 files\n",
       "varned-cli: ./game/lore.txt: In file lore.txt on line 2; Found: COST; Expected: {\n"},
      {{"diff", "projects/demo.vep", "--against", "game/lore.txt"},
       {},
       2,
       "",
       "varned-cli: --against needs a FILEKEY\n"},
      {{"diff", "projects/demo.vep", "--format", "html"},
       {},
       2,
       "",
       "varned-cli: --format takes text, json or markdown, not html\n"},
      {{"diff", "projects/demo.vep", "units.str", "--format", "markdown"},
       {},
       1,
       "# Changes\n"
       "\n"
       "## DEMO_units.txt\n"
       "\n"
       "- Changed: **UNIT_SCOUT** (Scout)\n"
       "  - COST: 15 -> 12\n"
       "- Added: **UNIT_BARGE** (Grain Barge)\n"
       "\n"
       "1 added, 0 removed, 0 moved, 1 changed in 1 file.\n",
       ""},
  };
  for (const auto& c : cases) {
    test::SampleFolder sample;
    if (c.edit) c.edit(sample);
    const auto before = sample.Snapshot();
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunCommandLine(c.arguments, out, err);
    std::string command;
    // Built only to label failure messages.
    for (const auto& word : c.arguments) command += word + " ";
    EXPECT_EQ(status, c.status) << command;
    EXPECT_EQ(out.str(), c.out) << command;
    // Only the prefix is compared, since a usage text or reason may follow it.
    EXPECT_EQ(err.str().substr(0, c.err.size()), c.err) << command;
    if (c.err.empty()) {
      // An empty expected prefix means stderr must be completely empty.
      EXPECT_EQ(err.str(), "") << command;
    }
    // diff must only read, whatever the outcome.
    EXPECT_EQ(sample.Snapshot(), before) << command << ": nothing is written";
  }
}

}  // namespace
}  // namespace varn
