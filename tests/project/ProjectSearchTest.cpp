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
  DemoGame game([](DemoGame& g) {
    g.Append("structures/unitstats.str", "LEADER\t0\t0\t0\t1\tunits.str\tUNIT_SCOUT\tLeader\r\n");
    g.Replace("game/DEMO_units.txt", "GLICON ICON_UNIT_BARGE\r\n STATS  {\r\n",
              "GLICON ICON_UNIT_BARGE\r\n STATS  {\r\n  LEADER UNIT_SLINGER\r\n");
  });
  for (const auto& c : cases) {
    const auto result = FindInProject(*game.Project, c.options);
    EXPECT_EQ(Lines(result), c.expected) << c.options.Text;
    EXPECT_EQ(result.SkippedValues, 0u);
  }
}

TEST(ProjectSearchTest, RefusesPatternsThatAreInvalidOrCanRunAway) {
  struct Case {
    std::string pattern;
    std::string says;  // empty: accepted
  };
  const std::vector<Case> cases = {
      {"(a+)+$", "repeated group"},
      {"(a|aa)*b", "repeated group"},
      {"((ab)*c){2,}", "repeated group"},
      {"(x+y)*", "repeated group"},
      {"(.)\\1", "back reference"},
      {"[a-", "is not valid"},
      {"(ab", "is not valid"},
      {std::string(201, 'a'), "longer than 200 characters"},
      {"a{1001}", "repeat count above 1000"},
      {"x{2,99999999999999999999}", "repeat count above 1000"},
      {"a{2,1000}b", ""},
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
  const auto refused = test::ExpectVarnError(ErrorNumber::InvalidChoice, [&] {
    FindInProject(*game.Project, {"(a+)+$", true});
  });
  EXPECT_NE(refused.Description().find("The regular expression (a+)+$ is refused"),
            std::string::npos);
  test::ExpectVarnError(ErrorNumber::InvalidChoice, [&] { FindInProject(*game.Project, {""}); });
}

TEST(ProjectSearchTest, PassesOverValuesTooLongForAnExpression) {
  const std::string longest(kLongestRegexValue, 'y');
  const std::string tooLong(kLongestRegexValue + 1, 'x');
  DemoGame game([&](DemoGame& g) {
    g.Replace("game/DEMO_units.txt", "COST 12", "COST " + tooLong);
    g.Replace("game/DEMO_units.txt", "COST 25", "COST " + longest);
  });
  const auto byExpression = FindInProject(*game.Project, {"^x.*$|^y.*y$", true});
  EXPECT_EQ(Lines(byExpression),
            std::vector<std::string>{"DEMO_units.txt: UNIT_SLINGER: COST: " + longest});
  EXPECT_EQ(byExpression.SkippedValues, 1u);
  const auto byText = FindInProject(*game.Project, {"xxx"});
  EXPECT_EQ(Lines(byText),
            std::vector<std::string>{"DEMO_units.txt: UNIT_SCOUT: COST: " + tooLong});
}

}  // namespace
}  // namespace varn
