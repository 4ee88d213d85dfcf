/*
 * Tests the problem reports for the demo project. EntryProblems checks the loaded entries for
 * values naming missing entries or project files, missing Great Library articles, missing or
 * unwritable display names and duplicate names. DemoGame also gathers import problems while
 * loading. Each case passes DemoGame an edit that alters the demo's files before loading, then
 * compares every problem, rendered by ProblemText, with the expected lines. A rendered problem
 * starts with the data file's name, then the entry and field where there is one, then a bracketed
 * kind and a message. Import problems carry the data file's line number after the file name.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "greatlibrary/ProjectProblems.h"
#include "project/DemoGameKit.h"
#include "project/Problems.h"

namespace varn {
namespace {

using test::DemoGame;

// Renders each problem through ProblemText in the order it was reported, so every expected list is
// order-sensitive.
std::vector<std::string> Lines(const std::vector<Problem>& problems) {
  std::vector<std::string> lines;
  for (const auto& problem : problems) lines.push_back(ProblemText(problem));
  return lines;
}

TEST(ProjectProblemsTest, FindsWhatModdersTripOver) {
  // what labels the case in failure output; an empty edit leaves the demo as it is, which must
  // report nothing.
  struct Case {
    const char* what;
    std::function<void(DemoGame&)> edit;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {"the sample as it is", {}, {}},
      {"a value naming no entry",
       [](DemoGame& g) {
         // The patterns passed to Replace carry their CR LF line ends, so each must match the demo
         // file's text exactly.
         g.Replace("game/DEMO_units.txt", "REQUIRES LORE_FIRE", "REQUIRES LORE_ICE");
       },
       {"DEMO_units.txt: UNIT_SCOUT: REQUIRES: [missing-entry] no entry named LORE_ICE in "
        "DEMO_lore.txt"}},
      {"a prerequisite naming no entry, and a field naming no project file",
       [](DemoGame& g) {
         g.Replace("game/DEMO_lore.txt", "NEEDS LORE_SILTING", "NEEDS LORE_SILT");
         // Adds a LEADER field row naming armies.str to the units structure. The next replacement
         // gives UNIT_BARGE a LEADER value, so the check finds no project file keyed armies.str.
         g.Append("structures/unitstats.str", "LEADER\t0\t0\t0\t1\tarmies.str\tX\tLeader\r\n");
         g.Replace("game/DEMO_units.txt", "GLICON ICON_UNIT_BARGE\r\n STATS  {\r\n",
                   "GLICON ICON_UNIT_BARGE\r\n STATS  {\r\n  LEADER HERO\r\n");
       },
       {"DEMO_lore.txt: LORE_TIDES: NEEDS: [missing-entry] no entry named LORE_SILT in "
        "DEMO_lore.txt",
        "DEMO_units.txt: UNIT_BARGE: LEADER: [missing-project-file] no project file keyed "
        "armies.str"}},
      {"a Great Library link to an article that is not there",
       [](DemoGame& g) {
         // The icon's LIBRARY value now names an article the library file lacks. The problem is
         // reported on LORE_POLING, the lore entry using that icon, and names the library file.
         g.Replace("game/DEMO_glicons.txt", "LIBRARY LIB_LORE_POLING", "LIBRARY LIB_LORE_POLES");
       },
       {"DEMO_lore.txt: LORE_POLING: GLICON: [missing-article] no Great Library article "
        "LIB_LORE_POLES in "
        "DEMO_library.txt"}},
      {"a key without \"_\", which has no article by design",
       [](DemoGame& g) {
         // The same link with a key lacking "_" is never looked up, so no problem is reported.
         g.Replace("game/DEMO_glicons.txt", "LIBRARY LIB_LORE_POLING", "LIBRARY POLES");
       },
       {}},
      {"a Great Library text file that cannot be read",
       [](DemoGame& g) { std::filesystem::remove(g.Folder.Path() + "game/DEMO_library.txt"); },
       {"DEMO_library.txt: [unreadable-file] the Great Library text file cannot be read: Path or "
        "file not found:; "
        "./game/DEMO_library.txt"}},
      {"a display name missing from the strings file",
       [](DemoGame& g) {
         // Each removed line leaves its entry with no display name. Both problems are listed, lore
         // before units.
         g.Replace("game/DEMO_gl_str.txt", "UNIT_PUNT\t\"Punt Crew\"\r\n", "");
         g.Replace("game/DEMO_gl_str.txt", "LORE_TIDES\t\"Tide Reading\"\r\n", "");
       },
       {"DEMO_lore.txt: LORE_TIDES: [missing-display-name] no display name in DEMO_gl_str.txt",
        "DEMO_units.txt: UNIT_PUNT: [missing-display-name] no display name in DEMO_gl_str.txt"}},
      {"a line whose value is missing: the next line's name keeps its own",
       [](DemoGame& g) {
         // Only the tab and value go, so the key line stays. Only LORE_TIDES is reported: the line
         // after it is not taken as its value.
         g.Replace("game/DEMO_gl_str.txt", "LORE_TIDES\t\"Tide Reading\"", "LORE_TIDES");
       },
       {"DEMO_lore.txt: LORE_TIDES: [missing-display-name] no display name in DEMO_gl_str.txt"}},
      {"an entry name the strings file cannot hold",
       [](DemoGame& g) {
         // The references in the units file are renamed too, so the rename raises no missing-entry
         // problems and only the "#" in the name is reported.
         g.Replace("game/DEMO_lore.txt", "LORE_TIDES {", "LORE_#TIDES {");
         g.Replace("game/DEMO_units.txt", "OBSOLETE LORE_TIDES", "OBSOLETE LORE_#TIDES");
         g.Replace("game/DEMO_units.txt", "REQUIRES LORE_TIDES", "REQUIRES LORE_#TIDES");
       },
       {"DEMO_lore.txt: LORE_#TIDES: [unwritable-display-name] the name cannot be written to the "
        "strings file "
        "DEMO_gl_str.txt: it holds the comment mark #"}},
      // The strings file's line LORE_FIRE_NOTE would be read as both; and the article line
      // LORE_FIRE_NOTE_NOTE as the article of LORE_FIRE.
      {"an entry named like another entry's article line",
       [](DemoGame& g) {
         // LORE_FIRE_NOTE collides with LORE_FIRE's article line in the strings file. One problem
         // is raised on each of the two entries, from both sides of the clash.
         g.Replace("game/DEMO_lore.txt", "LORE_TIDES {", "LORE_FIRE_NOTE {");
         g.Replace("game/DEMO_units.txt", "OBSOLETE LORE_TIDES", "OBSOLETE LORE_FIRE_NOTE");
         g.Replace("game/DEMO_units.txt", "REQUIRES LORE_TIDES", "REQUIRES LORE_FIRE_NOTE");
       },
       {"DEMO_lore.txt: LORE_FIRE: [unwritable-display-name] the name cannot be written to the "
        "strings file "
        "DEMO_gl_str.txt: its article name LORE_FIRE_NOTE is the name of another entry, which "
        "would take the article as its display name",
        "DEMO_lore.txt: LORE_FIRE_NOTE: [unwritable-display-name] the name cannot be written to "
        "the strings file "
        "DEMO_gl_str.txt: it holds the article suffix _NOTE, so its article would be read back "
        "as another entry's"}},
  };
  // A new DemoGame is built for every case, so no edit leaks into another case.
  for (const auto& c : cases) {
    DemoGame game(c.edit);
    EXPECT_EQ(Lines(EntryProblems(*game.Project)), c.expected) << c.what;
  }
}

TEST(ProjectProblemsTest, AValueLinkedToAnEntryTakenOutOfItsFileNamesNoEntry) {
  DemoGame game;
  ASSERT_TRUE(EntryProblems(*game.Project).empty());  // links every value to its entry
  auto& lore = game.FileKeyed("lore.str");
  // Removing LORE_WEAVING after the first check leaves two values naming it: a lore prerequisite
  // and a unit's REQUIRES. Both are reported.
  lore.Entries().Remove(lore.Entries().PositionOf(game.EntryOf("lore.str", "LORE_WEAVING").get()));
  EXPECT_EQ(
      Lines(EntryProblems(*game.Project)),
      (std::vector<std::string>{
          "DEMO_lore.txt: LORE_SILTING: NEEDS: [missing-entry] no entry named LORE_WEAVING in "
          "DEMO_lore.txt",
          "DEMO_units.txt: UNIT_SLINGER: REQUIRES: [missing-entry] no entry named LORE_WEAVING in "
          "DEMO_lore.txt"}));
}

TEST(ProjectProblemsTest, AnEntryNamedLikeAnEarlierOneIsAProblem) {
  // In the file: the import renames the later one, and says so with its line.
  DemoGame game([](DemoGame& g) {
    // The appended unit is written unit_punt and still clashes with UNIT_PUNT, so the earlier-name
    // check ignores letter case.
    g.Append("game/DEMO_units.txt",
             "unit_punt {\r\n COST 1\r\n REQUIRES LORE_FIRE\r\n GLICON ICON_UNIT_PUNT\r\n"
             " STATS {\r\n  ATTACK 1\r\n  DEFENSE 1\r\n  MOVES 1\r\n }\r\n}\r\n");
  });
  // The import records exactly one problem, with the data file line where the duplicate starts.
  ASSERT_EQ(game.ImportProblems.size(), 1u);
  EXPECT_EQ(ProblemText(game.ImportProblems[0]),
            "DEMO_units.txt:73: [renamed-duplicate] an earlier entry is named unit_punt too; this "
            "one is imported "
            "as UNIT_PUNT1 and exported so");
  EXPECT_EQ(game.ImportProblems[0].EntryName, "UNIT_PUNT1");
  // The renamed entry has no line in the strings file, so its missing display name is the only
  // problem left after import.
  EXPECT_EQ(
      Lines(EntryProblems(*game.Project)),
      std::vector<std::string>{
          "DEMO_units.txt: UNIT_PUNT1: [missing-display-name] no display name in DEMO_gl_str.txt"});

  // In memory, after a rename in the editor.
  game.EntryOf("units.str", "UNIT_PUNT1")->Name = "UNIT_SCOUT";
  // A rename made in memory is not fixed up as the import does. The clash with the earlier
  // UNIT_SCOUT is reported as duplicate-name, and it is the only problem listed.
  EXPECT_EQ(Lines(EntryProblems(*game.Project)),
            std::vector<std::string>{
                "DEMO_units.txt: UNIT_SCOUT: [duplicate-name] an earlier entry has the same "
                "name; values that name it refer to the earlier one"});
}

TEST(ProjectProblemsTest, ANameTakenByARenamedEntryIsAProblemToo) {
  // The second unit_punt becomes UNIT_PUNT1, so the file's own Unit_Punt1 after it becomes
  // UNIT_PUNT11, though no earlier entry is written that way.
  const std::string unit =
      " {\r\n COST 1\r\n REQUIRES LORE_FIRE\r\n GLICON ICON_UNIT_PUNT\r\n"
      " STATS {\r\n  ATTACK 1\r\n  DEFENSE 1\r\n  MOVES 1\r\n }\r\n}\r\n";
  DemoGame game([&](DemoGame& g) {
    // Both appended units share the same body, so only their names differ.
    g.Append("game/DEMO_units.txt", "unit_punt" + unit + "Unit_Punt1" + unit);
  });
  // The second unit clashes with the renamed UNIT_PUNT1, not with a name written in the file, and
  // gets one more 1 appended. Its reported line is 83, ten after 73, because the shared body takes
  // ten lines.
  EXPECT_EQ(Lines(game.ImportProblems),
            (std::vector<std::string>{"DEMO_units.txt:73: [renamed-duplicate] an earlier entry is "
                                      "named unit_punt too; this one is imported "
                                      "as UNIT_PUNT1 and exported so",
                                      "DEMO_units.txt:83: [renamed-duplicate] an earlier entry is "
                                      "named Unit_Punt1 too; this one is imported "
                                      "as UNIT_PUNT11 and exported so"}));
}

TEST(ProjectProblemsTest, ImportProblemsCarryTheFileAndLine) {
  DemoGame game([](DemoGame& g) {
    g.Replace("game/DEMO_units.txt", " COST 12\r\n", " COST 12\r\n SPEED 3\r\n");
    std::filesystem::remove(g.Folder.Path() + "game/DEMO_lore.txt");
  });
  ASSERT_EQ(game.ImportProblems.size(), 2u);
  EXPECT_EQ(ProblemText(game.ImportProblems[0]),
            "DEMO_lore.txt:0: [unreadable-file] Path or file not found:; ./game/DEMO_lore.txt");
  EXPECT_EQ(game.ImportProblems[1].FileName, "DEMO_units.txt");
  EXPECT_EQ(game.ImportProblems[1].Line, 3);
  EXPECT_EQ(ProblemText(game.ImportProblems[1]),
            "DEMO_units.txt:3: [unknown-field] In file DEMO_units.txt on line 3; Unknown field "
            "name: SPEED");
  // Neither file with an import problem counts as imported: not the units file with the unknown
  // field, nor the missing lore file.
  EXPECT_FALSE(game.FileKeyed("units.str").Imported);
  EXPECT_FALSE(game.FileKeyed("lore.str").Imported);
}

}  // namespace
}  // namespace varn
