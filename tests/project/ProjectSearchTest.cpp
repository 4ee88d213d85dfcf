/*
 * Checks FindInProject and RegexProblem against the demo game, with each test building its own
 * edited copy of it. Lines flattens results into "file: entry: field: value" text, with "(name)"
 * for a hit on an entry's own name, so the whole ordered list can be compared. The tests cover
 * plain and expression search, case matching, and refusal of patterns that need backtracking or
 * exceed size limits. They also cover linear-time matching of patterns that would run away in a
 * backtracking matcher, and the per-expression limit on value length reported through
 * SkippedValues and LongestValue.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/DemoGameKit.h"
#include "project/ProjectSearch.h"
#include "support/ExpectError.h"
#include "textio/FileAccess.h"
#include "textio/VarnError.h"

namespace varn {
namespace {

using test::DemoGame;

// An empty FieldName marks a hit on the entry's name. A value inside a nested entry is printed
// under its outer entry's name.
std::vector<std::string> Lines(const FindResult& result) {
  std::vector<std::string> lines;
  for (const auto& found : result.Found) {
    lines.push_back(found.InFile->DataSource().FileName() + ": " + found.FoundEntry->Name.str() +
                    ": " + (found.FieldName.empty() ? "(name)" : found.FieldName) + ": " +
                    found.Value);
  }
  return lines;
}

TEST(ProjectSearchTest, FindsNamesAndValuesInFileOrder) {
  struct Case {
    FindOptions options;
    std::vector<std::string> expected;
  };
  // FindOptions fills in order: the text, whether it is an expression, and whether case must
  // match. So {"fire", false, true} finds nothing, since every hit is upper case.
  const std::vector<Case> cases = {
      // Letter case ignored: names first, then values, entry by entry, file by file.
      {{"fire"},
       {"DEMO_lore.txt: LORE_FIRE: (name): LORE_FIRE",
        "DEMO_lore.txt: LORE_FIRE: GLICON: ICON_LORE_FIRE",
        "DEMO_lore.txt: LORE_WEAVING: NEEDS: LORE_FIRE",
        "DEMO_lore.txt: LORE_POLING: NEEDS: LORE_FIRE",
        "DEMO_units.txt: UNIT_SCOUT: REQUIRES: LORE_FIRE",
        "DEMO_glicons.txt: ICON_LORE_FIRE: (name): ICON_LORE_FIRE",
        "DEMO_glicons.txt: ICON_LORE_FIRE: LIBRARY: LIB_LORE_FIRE",
        "DEMO_glicons.txt: ICON_LORE_FIRE: PICTURE: LORE_FIRE.png"}},
      {{"fire", false, true}, {}},
      // A value of a nested entry, listed under the outer entry.
      {{"slinger", false, false},
       {"DEMO_units.txt: UNIT_SCOUT: UPGRADE: UNIT_SLINGER",
        "DEMO_units.txt: UNIT_SLINGER: (name): UNIT_SLINGER",
        "DEMO_units.txt: UNIT_SLINGER: GLICON: ICON_UNIT_SLINGER",
        "DEMO_units.txt: UNIT_BARGE: LEADER: UNIT_SLINGER",
        "raiders.txt: RAID_REEDCUTTERS: UNIT: UNIT_SLINGER",
        "DEMO_glicons.txt: ICON_UNIT_SLINGER: (name): ICON_UNIT_SLINGER",
        "DEMO_glicons.txt: ICON_UNIT_SLINGER: LIBRARY: LIB_UNIT_SLINGER",
        "DEMO_glicons.txt: ICON_UNIT_SLINGER: PICTURE: UNIT_SLINGER.png"}},
      // Expressions, anchored to the whole value.
      {{"^UNIT_(P|B)", true, true},
       {"DEMO_units.txt: UNIT_PUNT: (name): UNIT_PUNT",
        "DEMO_units.txt: UNIT_BARGE: (name): UNIT_BARGE",
        "DEMO_units.txt: UNIT_BARGE: UPGRADE: UNIT_PUNT",
        "raiders.txt: RAID_FLOODRIDERS: UNIT: UNIT_PUNT",
        "DEMO_glicons.txt: ICON_UNIT_PUNT: PICTURE: UNIT_PUNT.png",
        "DEMO_glicons.txt: ICON_UNIT_BARGE: PICTURE: UNIT_BARGE.png"}},
      {{"^unit_(p|b)", true, true}, {}},
      {{"^lore_t.*s$", true, false},
       {"DEMO_lore.txt: LORE_TIDES: (name): LORE_TIDES",
        "DEMO_units.txt: UNIT_SCOUT: OBSOLETE: LORE_TIDES",
        "DEMO_units.txt: UNIT_TIDECALLER: REQUIRES: LORE_TIDES"}},
  };
  // Adds a LEADER field to the nested unit-stats structure and a LEADER UNIT_SLINGER line inside
  // UNIT_BARGE's STATS block, which gives the slinger case a nested hit.
  DemoGame game([](DemoGame& g) {
    g.Append("structures/unitstats.str", "LEADER\t0\t0\t0\t1\tunits.str\tUNIT_SCOUT\tLeader\r\n");
    g.Replace("game/DEMO_units.txt", "GLICON ICON_UNIT_BARGE\r\n STATS  {\r\n",
              "GLICON ICON_UNIT_BARGE\r\n STATS  {\r\n  LEADER UNIT_SLINGER\r\n");
  });
  for (const auto& c : cases) {
    const auto result = FindInProject(*game.Project, c.options);
    EXPECT_EQ(Lines(result), c.expected) << c.options.Text;
    // Every demo value is short enough for these patterns, so none is skipped.
    EXPECT_EQ(result.SkippedValues, 0u);
  }
}

TEST(ProjectSearchTest, RefusesPatternsThatAreInvalidOrCanRunAway) {
  struct Case {
    std::string pattern;
    std::string says;  // empty: accepted
  };
  // Each problem is matched by a phrase within RegexProblem's text. 201 characters is one over the
  // limit, a repeat bound too large for any integer still reads as above 1000, and a bound of
  // exactly 1000 is accepted.
  const std::vector<Case> cases = {
      {"(.)\\1", "back reference"},
      {"a(?=b)", "look-ahead"},
      {"(?<!a)b", "look-behind"},
      {"[a-", "is not valid"},
      {"(ab", "is not valid"},
      {std::string(201, 'a'), "longer than 200 characters"},
      {"a{1001}", "repeat count above 1000"},
      {"x{2,99999999999999999999}", "repeat count above 1000"},
      {"a{2,1000}b", ""},
      // Nested repetitions cannot run away without backtracking.
      {"(a+)+$", ""},
      {"(a|aa)*b", ""},
      {"((ab)*c){2,}", ""},
      {"(ab)+", ""},
      {"(a+)?b", ""},
      {"[(|+]+x", ""},
      {"\\(a+\\)+", ""},
      {"^LORE_(F|T)", ""},
  };
  for (const auto& c : cases) {
    const std::string problem = RegexProblem(c.pattern);
    if (c.says.empty()) {
      EXPECT_EQ(problem, "") << c.pattern;
    } else {
      EXPECT_NE(problem.find(c.says), std::string::npos) << c.pattern << ": " << problem;
    }
  }

  DemoGame game;
  // FindInProject refuses the same pattern itself and quotes it in the description. An empty text
  // is refused even without an expression.
  const auto refused = test::ExpectVarnError(ErrorNumber::InvalidChoice, [&] {
    FindInProject(*game.Project, {"(.)\\1", true});
  });
  EXPECT_NE(refused.Description().find("The regular expression (.)\\1 is refused"),
            std::string::npos);
  test::ExpectVarnError(ErrorNumber::InvalidChoice, [&] { FindInProject(*game.Project, {""}); });
}

// Patterns that make a backtracking matcher try every way of splitting a long value: each
// takes time in proportion to the value here, so all of them finish at once.
TEST(ProjectSearchTest, MatchesRunawayPatternsOnLongValuesWithoutBacktracking) {
  // 4999 a's for UNIT_SCOUT, and the same plus a b for UNIT_SLINGER, give a backtracking matcher a
  // vast number of splits to try.
  const std::string as(4999, 'a');
  DemoGame game([&](DemoGame& g) {
    g.Replace("game/DEMO_units.txt", "COST 12", "COST " + as);
    g.Replace("game/DEMO_units.txt", "COST 25", "COST " + as + "b");
    // An 8-bit character is one character, matched without regard to case like the rest.
    g.Replace("game/DEMO_lore.txt", "COST 10", "COST Caf\xC9");
  });
  const std::string scout = "DEMO_units.txt: UNIT_SCOUT: COST: " + as;
  const std::string slinger = "DEMO_units.txt: UNIT_SLINGER: COST: " + as + "b";
  struct Case {
    std::string pattern;
    bool matchCase;
    std::vector<std::string> expected;
  };
  // With case matching on, only the lower-case a's take part. "a*a*b" needs the trailing b, and
  // the patterns ending in $ fit only UNIT_SCOUT's value, which is all a's.
  const std::vector<Case> cases = {
      {"a*a*b", true, {slinger}},
      {"^(a|aa)*$", true, {scout}},
      {"(a+)+$", true, {scout}},
      {"^(a*)*c", true, {}},
      {".*.*.*=", true, {}},
      {"(.*a){20}x", true, {}},
      {"^caf\xe9$", false, {"DEMO_lore.txt: LORE_FIRE: COST: Caf\xC9"}},
  };
  for (const auto& c : cases) {
    const auto result = FindInProject(*game.Project, {c.pattern, true, c.matchCase});
    EXPECT_EQ(Lines(result), c.expected) << c.pattern;
    // These values are within each pattern's length limit, so nothing is skipped.
    EXPECT_EQ(result.SkippedValues, 0u) << c.pattern;
  }
}

TEST(ProjectSearchTest, PassesOverValuesTooLongForAnExpressionAndSaysSo) {
  // The bigger the expression, the shorter the values it may search.
  const std::string big = "^x.*$|^y.*y$|z{1000}";
  DemoGame plain;
  // LongestValue is the longest value an expression may search. The big expression's limit lies
  // between 1000 and 100000, while "^x" allows over a million.
  const std::size_t longest = FindInProject(*plain.Project, {big, true}).LongestValue;
  ASSERT_GT(longest, 1000u);
  ASSERT_LT(longest, 100000u);
  EXPECT_GT(FindInProject(*plain.Project, {"^x", true}).LongestValue, 1000000u);

  // fits matches ^y.*y$ and is found. tooLong would match ^x.*$ but is one character over the
  // limit, so it is skipped and counted.
  const std::string fits(longest, 'y');
  const std::string tooLong(longest + 1, 'x');
  DemoGame game([&](DemoGame& g) {
    g.Replace("game/DEMO_units.txt", "COST 12", "COST " + tooLong);
    g.Replace("game/DEMO_units.txt", "COST 25", "COST " + fits);
  });
  const auto byExpression = FindInProject(*game.Project, {big, true});
  EXPECT_EQ(Lines(byExpression),
            std::vector<std::string>{"DEMO_units.txt: UNIT_SLINGER: COST: " + fits});
  EXPECT_EQ(byExpression.SkippedValues, 1u);
  EXPECT_EQ(byExpression.LongestValue, longest);
  // A short expression searches the same value, and so does a plain text.
  EXPECT_EQ(Lines(FindInProject(*game.Project, {"^xx", true})),
            std::vector<std::string>{"DEMO_units.txt: UNIT_SCOUT: COST: " + tooLong});
  // Plain text has no such limit, so the long value is found and nothing is skipped.
  const auto byText = FindInProject(*game.Project, {"xxx"});
  EXPECT_EQ(Lines(byText),
            std::vector<std::string>{"DEMO_units.txt: UNIT_SCOUT: COST: " + tooLong});
  EXPECT_EQ(byText.SkippedValues, 0u);
}

}  // namespace
}  // namespace varn
