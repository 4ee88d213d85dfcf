/*
 * Tests ExpandTemplate on the entries of ExpandTemplateTestProject. Parameterized tables give
 * template and expected text for entry ADV_A, grouped as value paths, arithmetic, conditions,
 * repetitions and plain text. Single tests check that bytes outside placeholders are kept, the
 * error raised for a value naming a file outside the project, resolution of values, expansion
 * without a project, consequences, and entries without structure. The bounds tests check the
 * limits on nesting, repeated work and text size, which each stop inputs that would otherwise
 * overflow the stack or never end.
 */
#include <gtest/gtest.h>

#include <string>

#include "entries/Entry.h"
#include "entries/FieldInstance.h"
#include "entries/FieldInstances.h"
#include "greatlibrary/ExpandTemplate.h"
#include "greatlibrary/ExpandTemplateTestProject.h"
#include "support/ExpectError.h"
#include "textio/VarnError.h"

namespace varn::test {
namespace {

// Template is the text expanded for ADV_A; Expected is the whole result.
struct TemplateCase {
  const char* Template;
  const char* Expected;
};

// Prints the template in quotes so a failing parameter can be read in the test output.
std::ostream& operator<<(std::ostream& os, const TemplateCase& c) {
  return os << '"' << c.Template << '"';
}

// Each parameter gets a fresh project, so values resolved by one case cannot affect another.
class ExpandTemplateForAdvA : public ::testing::TestWithParam<TemplateCase> {
 protected:
  ExpandTemplateTestProject Data;
};

TEST_P(ExpandTemplateForAdvA, GivesExpectedText) {
  const TemplateCase& c = GetParam();
  EXPECT_EQ(ExpandTemplate(c.Template, Data.Adv("ADV_A"), &Data.Project), c.Expected);
}

// "[.]" gives the entry's key, and each further segment walks through a value that names an entry.
// An empty segment ends the walk at the entry reached, so "[.PREREQ..Name]" gives ADV_B. Field
// keys match case, and a field without value gives empty text. FLAVOR has three values and gives
// its first, "red". Consequences gives the first entry that refers to ADV_A.
INSTANTIATE_TEST_SUITE_P(
    Values, ExpandTemplateForAdvA,
    ::testing::Values(
        TemplateCase{"[.]", "ADV_A"}, TemplateCase{"[.Name]", "Alpha"},
        TemplateCase{"[.DB]", "ADVANCE"}, TemplateCase{"[.COST]", "120"},
        TemplateCase{"Cost: [.COST] gold.", "Cost: 120 gold."}, TemplateCase{"[.PREREQ]", "ADV_B"},
        TemplateCase{"[.PREREQ.Name]", "Beta"}, TemplateCase{"[.PREREQ.DB]", "ADVANCE"},
        TemplateCase{"[.UNIT.DB]", "UNIT"}, TemplateCase{"[.UNIT.Name]", "Warrior"},
        // A field segment reads the template's entry, not the entry the walk has reached.
        TemplateCase{"[.PREREQ.COST]", "120"}, TemplateCase{"[.UNIT.PREREQ.Name]", "Beta"},
        TemplateCase{"[.PREREQ.]", "ADV_B"}, TemplateCase{"[.PREREQ..Name]", "ADV_B"},
        // A segment that ends the walk: what follows is ignored.
        TemplateCase{"[.COST.Name]", "120"}, TemplateCase{".[.Name.DB]", ".Alpha"},
        TemplateCase{"[.FLAVOR]", "red"}, TemplateCase{"[.NOSUCHFIELD]", ""},
        TemplateCase{"[.cost]", ""}, TemplateCase{"[.FLAG]", ""}, TemplateCase{"[.BONUS]", ""},
        TemplateCase{"[.BONUS.DB]", ""}, TemplateCase{"[.Consequences]", "ADV_C"},
        TemplateCase{"[.Consequences.Name]", "Gamma"},
        TemplateCase{"[.Consequences.Consequences]", ""},
        TemplateCase{"[.PREREQ.Consequences]", "ADV_A"}, TemplateCase{"[.UNIT.Consequences]", ""},
        // The inside is expanded before it is read as a path.
        TemplateCase{"[.[?COST|COST|PREREQ]]", "120"},
        TemplateCase{"[.[?NOPE|COST|PREREQ].Name]", "Beta"}));

// Terms are applied left to right without precedence: "[.COST + 1 * 2]" is (120 + 1) * 2 = 242.
// "%" divides and rounds to the nearest whole number, halves to even: 120 % 48 is 2.5 and gives 2,
// and 120 % 16 is 7.5 and gives 8. "/ 7" shows 15 significant digits. A bad term such as "^" ends
// the run but keeps what was reached: "+ 1 ^ 2 + 5" gives 121. An overflowing product keeps the
// value before it, 120.
INSTANTIATE_TEST_SUITE_P(
    Arithmetic, ExpandTemplateForAdvA,
    ::testing::Values(
        TemplateCase{"[.COST + 30]", "150"}, TemplateCase{"[.COST - 200]", "-80"},
        TemplateCase{"[.COST * 2 + 1]", "241"}, TemplateCase{"[.COST + 1 * 2]", "242"},
        TemplateCase{"[.COST / 7]", "17.1428571428571"}, TemplateCase{"[.COST * 0.5]", "60"},
        TemplateCase{"[.COST / 8]", "15"}, TemplateCase{"[.COST / 16]", "7.5"},
        TemplateCase{"[.COST % 7]", "17"}, TemplateCase{"[.COST % 240]", "0"},
        TemplateCase{"[.COST % 80]", "2"}, TemplateCase{"[.COST % 48]", "2"},
        TemplateCase{"[.COST % 16]", "8"}, TemplateCase{"[.COST % -16]", "-8"},
        TemplateCase{"[.COST   + 30  ]", "150"}, TemplateCase{"[.COST + 1e1]", "130"},
        // No blank after the operator, or two: nothing is done.
        TemplateCase{"[.COST +30]", "120"}, TemplateCase{"[.COST +  30]", "120"},
        TemplateCase{"[.COST + x + 1]", "120"}, TemplateCase{"[.COST ^ 2]", "120"},
        TemplateCase{"[.COST + 1 ^ 2 + 5]", "121"}, TemplateCase{"[.COST ]", "120"},
        TemplateCase{"[.COST +]", "120"},
        // Only a numeric result takes arithmetic; a name is left alone.
        TemplateCase{"[.PREREQ + 1]", "ADV_B"}, TemplateCase{"[.NOSUCHFIELD + 1]", ""},
        // Operands may come from placeholders.
        TemplateCase{"[.COST + [.PREREQ.COST]]", "240"},
        // What the language leaves open: a step that cannot be done stops the arithmetic.
        TemplateCase{"[.COST / 0]", "120"}, TemplateCase{"[.COST - 20 / 0 + 1]", "100"},
        TemplateCase{"[.COST % 0]", "120"}, TemplateCase{"[.COST * 1000 % 1]", "120000"},
        TemplateCase{"[.COST * -1000 % 1]", "-120000"}, TemplateCase{"[.COST % 0.001]", "120"},
        TemplateCase{"[.COST * 1e308 + 1]", "120"}, TemplateCase{"[.COST * 0]", "0"},
        TemplateCase{"[.COST * -0]", "0"}));

// "[?X|a|b]" picks a when ADV_A has field X and b otherwise. With "=" the two sides are compared
// as exact text, so 120 and 120.0 differ, letter case counts, and two empty sides are equal. A
// second "=" makes the sides unequal. Everything after the second bar is the else part, so
// "[?x|a|b|c]" gives "b|c". With no bar the condition text itself is given.
INSTANTIATE_TEST_SUITE_P(
    Conditions, ExpandTemplateForAdvA,
    ::testing::Values(TemplateCase{"[?COST|has cost|no cost]", "has cost"},
                      TemplateCase{"[?NOSUCHFIELD|has cost|no cost]", "no cost"},
                      TemplateCase{"[?COST|yes]", "yes"}, TemplateCase{"[?NOSUCHFIELD|yes]", "yes"},
                      TemplateCase{"[?COST]", "COST"}, TemplateCase{"[?cost|y|n]", "n"},
                      // A field without value counts when present.
                      TemplateCase{"[?FLAG|f|nf]", "f"}, TemplateCase{"[?[.COST]=120|a|b]", "a"},
                      TemplateCase{"[?[.COST]=120.0|a|b]", "b"},
                      TemplateCase{"[?[.Name]=alpha|a|b]", "b"}, TemplateCase{"[?a=b=c|t|f]", "f"},
                      TemplateCase{"[?=|t|f]", "t"}, TemplateCase{"[?x|a|b|c]", "b|c"},
                      TemplateCase{"[?Consequences|c|nc]", "c"},
                      TemplateCase{"[?[.Name]=Alpha|[.COST]|none]", "120"},
                      TemplateCase{"<[?NOPE|a|]>", "<>"}));

INSTANTIATE_TEST_SUITE_P(
    Repetitions, ExpandTemplateForAdvA,
    ::testing::Values(
        TemplateCase{"[~PREREQ [.Name], ]", "Beta, "},
        TemplateCase{"[~FLAVOR <[.]>]", "<red><green><blue>"},
        // The key of a repetition ignores letter case.
        TemplateCase{"[~flavor [.]]", "redgreenblue"},
        TemplateCase{"[~Consequences [.]]", "ADV_CADV_CADV_DUNIT_W"},
        TemplateCase{"[~Consequences [.Name];]", "Gamma;Gamma;;Warrior;"},
        TemplateCase{"[~PREREQ [~Consequences [.];]]", "ADV_A;ADV_C;UNIT_X;"},
        TemplateCase{"[~BONUS [.AMOUNT];]", "5;7;"}, TemplateCase{"[~NOSUCHFIELD [.]]", ""},
        TemplateCase{"[~PREREQ]", ""}, TemplateCase{"[~FLAG x]", "x"},
        TemplateCase{"a[~FLAVOR ]b", "ab"},
        // The stand-in entry of a plain value has no fields, display name or consequences.
        TemplateCase{"[~FLAVOR [.Name]|]", "|||"}, TemplateCase{"[~FLAVOR [.COST]]", ""},
        TemplateCase{"[~FLAVOR [?COST|y|n]]", "nnn"},
        TemplateCase{"[~FLAVOR [?Consequences|y|n]]", "nnn"},
        TemplateCase{"[~FLAVOR [?[.]=green|G|-]]", "-G-"},
        TemplateCase{"[~FLAVOR [~FLAVOR x]]", ""}, TemplateCase{"[~FLAVOR [~Consequences x]]", ""},
        TemplateCase{"[~FLAVOR [.DB]]", ""}));

// Brackets that do not form a placeholder are copied as they are, while any placeholders inside
// them are still expanded: "[[.]]" gives "[ADV_A]". "%n" shows that the text is not used as a
// format string.
INSTANTIATE_TEST_SUITE_P(
    PlainText, ExpandTemplateForAdvA,
    ::testing::Values(TemplateCase{"", ""}, TemplateCase{"no placeholders", "no placeholders"},
                      TemplateCase{"[END]", "[END]"}, TemplateCase{"[[.]]", "[ADV_A]"},
                      TemplateCase{"[]", "[]"}, TemplateCase{"a[b", "a[b"},
                      TemplateCase{"[ [.] ", "[ ADV_A "},
                      TemplateCase{"[.COST [.]", "[.COST ADV_A"}, TemplateCase{"]", "]"},
                      TemplateCase{"a]b[.]", "a]bADV_A"}, TemplateCase{"[[[", "[[["},
                      TemplateCase{"%n", "%n"},
                      TemplateCase{"Line 1\r\n[.Name]\r\n", "Line 1\r\nAlpha\r\n"}));

// The sizes 8 and 10 are given because the literals hold NUL bytes, which would otherwise end the
// string early.
TEST(ExpandTemplate, KeepsEveryByteOutsidePlaceholders) {
  ExpandTemplateTestProject data;
  const std::string text("\xff\x00\x80[.]\x00\x9d", 8);
  EXPECT_EQ(ExpandTemplate(text, data.Adv("ADV_A"), &data.Project), std::string("\xff\x00\x80"
                                                                                "ADV_A\x00\x9d",
                                                                                10));
}

// GHOST holds ADV_B, but its field refers to ghost.str, which is not a project file. Every way of
// reading it raises MissingKey, with a description naming the file, the entry, the field and the
// value, and the value stays unresolved.
TEST(ExpandTemplate, StopsAtAValueOfAFileOutsideTheProject) {
  ExpandTemplateTestProject data;
  Entry& a = data.Adv("ADV_A");
  // Read as a path, repeated over, and reached from a nested expansion.
  for (const char* text : {"[.GHOST]", "[.GHOST.Name]", "[~GHOST [.]]", "[?[.GHOST]=x|y|n]",
                           "[~Consequences [~PREREQ [.GHOST]]]"}) {
    SCOPED_TRACE(text);
    const VarnError error =
        ExpectVarnError(ErrorNumber::MissingKey, [&] { ExpandTemplate(text, a, &data.Project); });
    EXPECT_NE(error.Description().find("adv.str.txt: ADV_A: GHOST: the value \"ADV_B\" names an "
                                       "entry of ghost.str, which is not a file of this project"),
              std::string::npos)
        << error.Description();
  }
  EXPECT_EQ(a.FieldInstances().Item("GHOST")->ValueEntry(), nullptr);
  // A template that does not read the value is not stopped by it.
  EXPECT_EQ(ExpandTemplate("[.COST]", a, &data.Project), "120");
}

// Reading a value links it to its entry in place: UNIT holds only text before the expansion and
// the UNIT_W entry after it.
TEST(ExpandTemplate, ResolvesTheValuesItReads) {
  ExpandTemplateTestProject data;
  Entry& a = data.Adv("ADV_A");
  const auto unit = a.FieldInstances().Item("UNIT");
  ASSERT_EQ(unit->ValueEntry(), nullptr);
  EXPECT_EQ(ExpandTemplate("[.UNIT]", a, &data.Project), "UNIT_W");
  EXPECT_EQ(unit->ValueEntry().get(), &data.Unit("UNIT_W"));
}

TEST(ExpandTemplate, ReadsValuesAsTextWhenNoProjectIsOpen) {
  ExpandTemplateTestProject data;
  EXPECT_EQ(ExpandTemplate("[.PREREQ.Name] [~PREREQ <[.]>]", data.Adv("ADV_A"), nullptr),
            "ADV_B <ADV_B>");
}

// ADV_B is referred to by ADV_A, ADV_C and UNIT_X, so each appears once; nothing refers to ADV_E,
// so the condition takes its else part.
TEST(ExpandTemplate, FindsReferringEntriesOnceForEveryReferringValue) {
  ExpandTemplateTestProject data;
  EXPECT_EQ(ExpandTemplate("[~Consequences [.],]", data.Adv("ADV_B"), &data.Project),
            "ADV_A,ADV_C,UNIT_X,");
  EXPECT_EQ(ExpandTemplate("[?Consequences|c|nc]", data.Adv("ADV_E"), &data.Project), "nc");
  // A structure without cross references has no consequences.
  EXPECT_EQ(ExpandTemplate("[~Consequences x][.Consequences][?Consequences|c|nc]",
                           data.Unit("UNIT_W"), &data.Project),
            "nc");
}

// The broken entry's own values expand, but any use of Consequences reaches the missing file and
// raises MissingKey.
TEST(ExpandTemplate, PassesOnTheErrorOfACrossReferenceToAMissingFile) {
  ExpandTemplateTestProject data;
  Entry& broken = data.Broken();
  EXPECT_EQ(ExpandTemplate("[.] [.NOTE]", broken, &data.Project), "BROKEN n");
  for (const char* text : {"[~Consequences x]", "[.Consequences]", "[?Consequences|y|n]"}) {
    SCOPED_TRACE(text);
    ExpectVarnError(ErrorNumber::MissingKey, [&] { ExpandTemplate(text, broken, &data.Project); });
  }
}

// Only "[.]" still gives the name; paths, repetitions and consequences give empty text, and
// conditions take their else part.
TEST(ExpandTemplate, GivesEmptyTextForAnEntryWithoutStructure) {
  ExpandTemplateTestProject data;
  Entry bare;
  bare.Name = "BARE";
  EXPECT_EQ(ExpandTemplate("[.]|[.DB]|[.COST]|[.Consequences]|[~COST x]|[~Consequences x]|"
                           "[?COST|y|n]|[?Consequences|y|n]",
                           bare, &data.Project),
            "BARE||||||n|n");
}

// Each test below would overflow the stack or run for ever without a bound.

TEST(ExpandTemplateBounds, CopiesTextNestedBeyondTheDepthLimitUnexpanded) {
  // 100000 brackets, closed or left open, are copied back unchanged rather than recursed into.
  ExpandTemplateTestProject data;
  Entry& a = data.Adv("ADV_A");
  // Plain brackets at every level: the result is the template itself.
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  EXPECT_EQ(ExpandTemplate(deep, a, &data.Project), deep);
  const std::string open = std::string(100000, '[');
  EXPECT_EQ(ExpandTemplate(open, a, &data.Project), open);

  // kMaxTemplateDepth levels are expanded; the innermost text is then copied as it is.
  std::string nested = "[.]";
  for (int i = 0; i < kMaxTemplateDepth; ++i) nested = "[" + nested + "]";
  const std::string brackets(kMaxTemplateDepth, '[');
  const std::string closing(kMaxTemplateDepth, ']');
  EXPECT_EQ(ExpandTemplate(nested, a, &data.Project), brackets + "[.]" + closing);
  std::string shallower = "[.]";
  for (int i = 0; i < kMaxTemplateDepth - 1; ++i) shallower = "[" + shallower + "]";
  EXPECT_EQ(ExpandTemplate(shallower, a, &data.Project),
            brackets.substr(1) + "ADV_A" + closing.substr(1));
}

// 50000 nested value paths may give either empty text or ADV_A; the test only requires a result
// without a crash.
TEST(ExpandTemplateBounds, SurvivesDeeplyNestedValuesAndConditions) {
  ExpandTemplateTestProject data;
  Entry& a = data.Adv("ADV_A");
  std::string values;
  for (int i = 0; i < 50000; ++i) values += "[.";
  values += std::string(50000, ']');
  const std::string result = ExpandTemplate(values, a, &data.Project);
  EXPECT_TRUE(result.empty() || result == "ADV_A") << result.substr(0, 40);

  std::string conditions;
  for (int i = 0; i < 50000; ++i) conditions += "[?COST|";
  conditions += std::string(50000, ']');
  EXPECT_NO_THROW(ExpandTemplate(conditions, a, &data.Project));

  // Never closed, so none of it forms a placeholder and the text comes back unchanged.
  std::string unclosed;
  for (int i = 0; i < 50000; ++i) unclosed += "[~FLAVOR [.";
  EXPECT_EQ(ExpandTemplate(unclosed, a, &data.Project), unclosed);
}

// Z and W alternate, so 3 repetitions reach W and 4 reach Z. At 200 levels only the outer
// kMaxTemplateDepth repetitions run, and the rest comes back unexpanded as nest(200 -
// kMaxTemplateDepth).
TEST(ExpandTemplateBounds, StopsACircleOfConsequencesAtTheDepthLimit) {
  ExpandTemplateTestProject data;
  // Z and W are each other's only consequence.
  const int levels = 200;
  auto nest = [](int n) {
    std::string text = "[.]";
    for (int i = 0; i < n; ++i) text = "[~Consequences " + text + "]";
    return text;
  };
  EXPECT_EQ(ExpandTemplate(nest(levels), data.Loop("Z"), &data.Project),
            nest(levels - kMaxTemplateDepth));
  EXPECT_EQ(ExpandTemplate(nest(3), data.Loop("Z"), &data.Project), "W");
  EXPECT_EQ(ExpandTemplate(nest(4), data.Loop("Z"), &data.Project), "Z");
}

// 60 levels would mean 2^60 expansions of the body, so the work limit raises TooDeep long before
// then. Nested consequences need only raise some VarnError.
TEST(ExpandTemplateBounds, RaisesTooDeepWhenRepetitionsMultiply) {
  ExpandTemplateTestProject data;
  // X and Y name each other twice: every level doubles the work.
  std::string doubling = "[.]";
  for (int i = 0; i < 60; ++i) doubling = "[~LINK " + doubling + "]";
  ExpectVarnError(ErrorNumber::TooDeep,
                  [&] { ExpandTemplate(doubling, data.Loop("X"), &data.Project); });

  std::string consequences = "x";
  for (int i = 0; i < 60; ++i) consequences = "[~Consequences " + consequences + "]";
  EXPECT_THROW(ExpandTemplate(consequences, data.Loop("X"), &data.Project), VarnError);
}

// 15 levels give 2^15 copies of 1 KB, 32 MB, and TooDeep is raised. 12 levels give 4096 copies,
// exactly 4096 * 1024 bytes, and pass, so the size limit lies between the two.
TEST(ExpandTemplateBounds, RaisesTooDeepWhenTheTextGrowsTooLong) {
  ExpandTemplateTestProject data;
  // 2^15 rounds stay within the work limit, but each copies a kilobyte.
  std::string growing = std::string(1024, 'x');
  for (int i = 0; i < 15; ++i) growing = "[~LINK " + growing + "]";
  ExpectVarnError(ErrorNumber::TooDeep,
                  [&] { ExpandTemplate(growing, data.Loop("X"), &data.Project); });
  // Twelve levels (4 MB) are allowed.
  std::string allowed = std::string(1024, 'x');
  for (int i = 0; i < 12; ++i) allowed = "[~LINK " + allowed + "]";
  EXPECT_EQ(ExpandTemplate(allowed, data.Loop("X"), &data.Project).size(),
            std::size_t{4096} * 1024);
}

// 100000 placeholders in one template each expand in turn. A tail of 100000 "+ 1" terms adds up to
// 120 + 100000 = 100120.
TEST(ExpandTemplateBounds, HandlesLongTemplatesAndTails) {
  ExpandTemplateTestProject data;
  Entry& a = data.Adv("ADV_A");
  std::string many;
  std::string expected;
  for (int i = 0; i < 100000; ++i) {
    many += "[.COST] ";
    expected += "120 ";
  }
  EXPECT_EQ(ExpandTemplate(many, a, &data.Project), expected);

  std::string tail = "[.COST";
  for (int i = 0; i < 100000; ++i) tail += " + 1";
  tail += "]";
  EXPECT_EQ(ExpandTemplate(tail, a, &data.Project), "100120");
}

}  // namespace
}  // namespace varn::test
