/*
 * Checks the project's text rules, each of which takes a text and returns a description of its
 * problem, empty when the text is accepted. One table runs every rule through a single
 * parameterized test, named after each row. A second test shows that the same control character is
 * described differently for a name read from a game file and one the user typed.
 */
#include <gtest/gtest.h>

#include <string>

#include "project/ProjectTexts.h"

namespace varn::test {
namespace {

using Check = std::string (*)(const std::string&);

// One row of the table: Name becomes the test's suffix through the name generator below, so each
// row needs its own Name made of letters, digits and underscores, as gtest requires.
struct TextCase {
  const char* Name;
  Check Rule;
  std::string Text;
  bool Accepted;
};

class ProjectTextRules : public testing::TestWithParam<TextCase> {};

TEST_P(ProjectTextRules, AcceptOnlyWhatTheProjectFileAndFolderCanHold) {
  const TextCase& c = GetParam();
  // Acceptance is judged only by whether the returned problem is empty; the text is printed in
  // quotes so a trailing space shows up on failure.
  EXPECT_EQ(c.Rule(c.Text).empty(), c.Accepted) << '"' << c.Text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    All, ProjectTextRules,
    testing::Values(TextCase{"TypedName", EditableFileNameProblem, "units.txt", true},
                    TextCase{"TypedEmpty", EditableFileNameProblem, "", false},
                    TextCase{"TypedParent", EditableFileNameProblem, "..", false},
                    TextCase{"TypedBackslash", EditableFileNameProblem, "a\\b.txt", false},
                    TextCase{"TypedTab", EditableFileNameProblem, "a\tb.txt", false},
                    TextCase{"TypedTrailingSpace", EditableFileNameProblem, "units.txt ", false},
                    // A name read from a game file is taken as it stands; only a typed name
                    // is refused its outer spaces.
                    TextCase{"ReadTrailingSpace", FileNameProblem, "units.txt ", true},
                    TextCase{"ReadSlash", FileNameProblem, "../b.txt", false},
                    TextCase{"Title", TitleProblem, "Deep Delta", true},
                    TextCase{"TitleComment", TitleProblem, "Deep // Delta", false},
                    TextCase{"PrefixEmpty", PrefixProblem, "", true},
                    TextCase{"PrefixBackslash", PrefixProblem, "A\\B", false},
                    TextCase{"StoredLineBreak", StorableProblem, "a\nb", false},
                    TextCase{"StoredEmpty", StorableProblem, "", false}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.Name); });

// The typed rule's message names the TAB, while the read rule's message speaks only of a control
// character.
TEST(ProjectTextMessages, TypedControlCharactersAreNamedForWhatTheUserTyped) {
  EXPECT_EQ(FileNameProblem("a\tb.txt"), "contains a control character");
  EXPECT_EQ(EditableFileNameProblem("a\tb.txt"), "contains a TAB or another control character");
}

}  // namespace
}  // namespace varn::test
