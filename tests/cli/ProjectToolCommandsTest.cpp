/*
 * Runs the find, references and check commands against a fresh sample folder and compares the exit
 * status and both printed streams in full. A case may edit one sample file before its run, so that
 * an import problem or a check finding comes from a known change. The cases show status 0 when
 * matches print without problems, 1 when nothing is found or problems are reported, and 2 when an
 * argument, a regular expression or a named entry or file is refused. A second test checks that
 * references refuses an option that belongs to find.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "support/SampleFolder.h"

namespace varn {
namespace {

TEST(ProjectToolCommandsTest, FindReferencesAndCheckPrintWhatTheyFind) {
  // One run: the arguments given to RunCommandLine, an optional edit of the sample folder made
  // before it, and the exact status, standard output and standard error expected.
  struct Case {
    std::vector<std::string> arguments;
    std::function<void(const test::SampleFolder&)> edit;
    int status;
    std::string out;
    std::string err;
  };
  // Each find line reads file: entry: field: value, with (name) for a match on the entry's own
  // name; without --match-case the text "weav" finds LORE_WEAVING, so plain text matches
  // regardless of case.
  const std::vector<Case> cases = {
      {{"find", "projects/demo.vep", "weav"},
       {},
       0,
       "DEMO_lore.txt: LORE_WEAVING: (name): LORE_WEAVING\n"
       "DEMO_lore.txt: LORE_WEAVING: GLICON: ICON_LORE_WEAVING\n"
       "DEMO_lore.txt: LORE_SILTING: NEEDS: LORE_WEAVING\n"
       "DEMO_units.txt: UNIT_SLINGER: REQUIRES: LORE_WEAVING\n"
       "DEMO_glicons.txt: ICON_LORE_WEAVING: (name): ICON_LORE_WEAVING\n"
       "DEMO_glicons.txt: ICON_LORE_WEAVING: LIBRARY: LIB_LORE_WEAVING\n"
       "DEMO_glicons.txt: ICON_LORE_WEAVING: PICTURE: LORE_WEAVING.png\n",
       ""},
      {{"find", "projects/demo.vep", "--regex", "--match-case", "^LORE_[PS].*G$"},
       {},
       0,
       "DEMO_lore.txt: LORE_POLING: (name): LORE_POLING\n"
       "DEMO_lore.txt: LORE_SILTING: (name): LORE_SILTING\n"
       "DEMO_lore.txt: LORE_TIDES: NEEDS: LORE_SILTING\n"
       "DEMO_lore.txt: LORE_TIDES: NEEDS: LORE_POLING\n"
       "DEMO_units.txt: UNIT_PUNT: REQUIRES: LORE_POLING\n"
       "DEMO_units.txt: UNIT_BARGE: REQUIRES: LORE_SILTING\n",
       ""},
      {{"find", "projects/demo.vep", "dragon"}, {}, 1, "", "varned-cli: nothing found\n"},
      // After "--" a text that starts with "-" is looked for, not taken as an option.
      {{"find", "projects/demo.vep", "--", "-5"}, {}, 1, "", "varned-cli: nothing found\n"},
      {{"find", "projects/demo.vep", "(.)\\1", "--regex"},
       {},
       2,
       "",
       "varned-cli: the regular expression (.)\\1 is refused: a back reference (like \\1) is "
       "not offered\n"},
      // A nested repetition over a long value is matched without backtracking.
      {{"find", "projects/demo.vep", "^(LORE_|[A-Z]+)+_?(T[A-Z]*)+$", "--regex", "--match-case"},
       {},
       0,
       "DEMO_lore.txt: LORE_SILTING: (name): LORE_SILTING\n"
       "DEMO_lore.txt: LORE_TIDES: (name): LORE_TIDES\n"
       "DEMO_lore.txt: LORE_TIDES: NEEDS: LORE_SILTING\n"
       "DEMO_units.txt: UNIT_SCOUT: OBSOLETE: LORE_TIDES\n"
       "DEMO_units.txt: UNIT_BARGE: REQUIRES: LORE_SILTING\n"
       "DEMO_units.txt: UNIT_TIDECALLER: (name): UNIT_TIDECALLER\n"
       "DEMO_units.txt: UNIT_TIDECALLER: REQUIRES: LORE_TIDES\n"
       "raiders.txt: RAID_DROWNERS: UNIT: UNIT_TIDECALLER\n"
       "terrain.txt: SILTBANK: (name): SILTBANK\n",
       ""},
      // Import problems go to standard error, and make the exit status 1.
      {{"find", "projects/demo.vep", "UNIT_SCOUT"},
       [](const test::SampleFolder& s) {
         ASSERT_TRUE(s.ReplaceFirst("game/DEMO_lore.txt", " ERA 1\r\n", " ERA 1\r\n AGE 3\r\n"));
       },
       1,
       "DEMO_units.txt: UNIT_SCOUT: (name): UNIT_SCOUT\n"
       "DEMO_units.txt: UNIT_SCOUT: GLICON: ICON_UNIT_SCOUT\n"
       "raiders.txt: RAID_SKULKERS: UNIT: UNIT_SCOUT\n"
       "DEMO_glicons.txt: ICON_UNIT_SCOUT: (name): ICON_UNIT_SCOUT\n"
       "DEMO_glicons.txt: ICON_UNIT_SCOUT: LIBRARY: LIB_UNIT_SCOUT\n"
       "DEMO_glicons.txt: ICON_UNIT_SCOUT: PICTURE: UNIT_SCOUT.png\n",
       "DEMO_lore.txt:4: [unknown-field] In file DEMO_lore.txt on line 4; Unknown field name: "
       "AGE\n"},
      {{"references", "projects/demo.vep", "lore.str", "LORE_TIDES"},
       {},
       0,
       "DEMO_units.txt: UNIT_SCOUT: OBSOLETE\nDEMO_units.txt: UNIT_TIDECALLER: REQUIRES\n",
       ""},
      {{"references", "projects/demo.vep", "units.str", "UNIT_BARGE"},
       {},
       1,
       "",
       "varned-cli: no entry refers to UNIT_BARGE\n"},
      {{"references", "projects/demo.vep", "units.str", "UNIT_KRAKEN"},
       {},
       2,
       "",
       "varned-cli: no entry named UNIT_KRAKEN in DEMO_units.txt\n"},
      {{"references", "projects/demo.vep", "armies.str", "UNIT_SCOUT"},
       {},
       2,
       "",
       "varned-cli: no project file keyed armies.str\n"},
      // What check adds to its old findings, in the same form and the same count.
      {{"check", "projects/demo.vep"},
       [](const test::SampleFolder& s) {
         // Removing UNIT_BARGE's display name, pointing the scout's icon at an absent article and
         // pointing an upgrade at an absent unit each give one of the three findings expected
         // below.
         ASSERT_TRUE(s.ReplaceFirst("game/DEMO_gl_str.txt", "UNIT_BARGE\t\"Grain Barge\"\r\n", ""));
         ASSERT_TRUE(s.ReplaceFirst("game/DEMO_glicons.txt", "LIBRARY LIB_UNIT_SCOUT",
                                    "LIBRARY LIB_UNIT_SPY"));
         ASSERT_TRUE(
             s.ReplaceFirst("game/DEMO_units.txt", "UPGRADE UNIT_PUNT", "UPGRADE UNIT_RAFT"));
       },
       1,
       "DEMO_units.txt: UNIT_SCOUT: GLICON: [missing-article] no Great Library article "
       "LIB_UNIT_SPY in "
       "DEMO_library.txt\n"
       "DEMO_units.txt: UNIT_BARGE: UPGRADE: [missing-entry] no entry named UNIT_RAFT in "
       "DEMO_units.txt\n"
       "DEMO_units.txt: UNIT_BARGE: [missing-display-name] no display name in DEMO_gl_str.txt\n"
       "3 problems found.\n",
       ""},
  };
  for (const auto& c : cases) {
    // A new SampleFolder is made for every case, and the case's edit, if any, runs before the
    // command.
    test::SampleFolder sample;
    if (c.edit) c.edit(sample);
    // Both streams are caught in string streams, so each can be compared whole with what the case
    // expects.
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunCommandLine(c.arguments, out, err);
    // The command word and the last argument label a failed expectation; the first case, for
    // example, shows as "find weav".
    const std::string command = c.arguments[0] + " " + c.arguments.back();
    EXPECT_EQ(status, c.status) << command;
    EXPECT_EQ(out.str(), c.out) << command;
    EXPECT_EQ(err.str(), c.err) << command;
  }
}

TEST(ProjectToolCommandsTest, OptionsOfFindBelongToFindAlone) {
  test::SampleFolder sample;
  std::ostringstream out;
  std::ostringstream err;
  // --regex is an option of find only, so references refuses it with status 2 before it reads the
  // project.
  EXPECT_EQ(RunCommandLine({"references", "projects/demo.vep", "lore.str", "LORE_FIRE", "--regex"},
                           out, err),
            2);
  // rfind from position 0 checks only that standard error starts with this line; anything printed
  // after it is not compared.
  EXPECT_EQ(err.str().rfind("varned-cli: references does not take --regex\n", 0), 0u) << err.str();
  EXPECT_EQ(out.str(), "");
}

}  // namespace
}  // namespace varn
