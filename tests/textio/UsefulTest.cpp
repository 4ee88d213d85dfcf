/*
 * Checks the text and number helpers by calling each one on literal inputs and comparing the
 * result, so the expectations double as a record of their edge cases. These include separators
 * that are missing or empty, ties in Min and Max, out-of-range bracket positions, oversized or
 * binary text, and locale-free number formats. CheckVersion runs against a ScriptedHost, which
 * records the messages it would have shown. Calls that must fail go through test::ExpectVarnError,
 * which checks the error number and hands back the error so its source and description can be
 * checked.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/ExpectError.h"
#include "support/ScriptedHost.h"
#include "textio/NumericText.h"
#include "textio/Useful.h"
#include "textio/VarnError.h"

namespace varn {
namespace {

// When the separator is absent, both sides give back the whole text. An empty separator is found
// at the very start, so nothing lies before it and everything lies after it. Only the first
// occurrence cuts: "a=b=c" gives "a" and "b=c".
TEST(UsefulTest, CuttingAtASeparator) {
  EXPECT_EQ(TextBefore("abc", "x"), "abc");
  EXPECT_EQ(TextAfter("abc", "x"), "abc");
  EXPECT_EQ(TextBefore("a=b=c", "="), "a");
  EXPECT_EQ(TextAfter("a=b=c", "="), "b=c");
  EXPECT_EQ(TextAfter("abc", ""), "abc");
  EXPECT_EQ(TextBefore("abc", ""), "");
  EXPECT_EQ(TextAfter("a//b//", "//"), "b//");
}

TEST(UsefulTest, TrimmingAndWhitespace) {
  // Only the ends are trimmed, so the inner space of "a b" stays.
  EXPECT_EQ(TrimWhitespace("\t a b\r\n"), "a b");
  EXPECT_EQ(TrimWhitespace(""), "");
  EXPECT_EQ(TrimWhitespace(" \t "), "");
  // By these cases IsWhitespace is true for a single newline and false for both empty text and two
  // spaces.
  EXPECT_TRUE(IsWhitespace("\n"));
  EXPECT_FALSE(IsWhitespace(""));
  EXPECT_FALSE(IsWhitespace("  "));
  EXPECT_EQ(TrimmedText(-42), "-42");
}

TEST(UsefulTest, CountingAndReplacing) {
  // Matches do not overlap: "aaaa" holds "aa" twice, not three times.
  EXPECT_EQ(CountOccurrences("aaaa", "aa"), 2u);
  EXPECT_EQ(CountOccurrences("X_A_B", "_"), 2u);
  EXPECT_EQ(ReplaceAll("%n and %n", "%n", "X"), "X and X");
  EXPECT_EQ(ReplaceAll("abc", "%n", "X"), "abc");
  EXPECT_EQ(ReplaceAll("%c", "%c", "a%cb"), "a%cb") << "the replacement is not searched again";
}

TEST(UsefulTest, PrefixesAndSuffixes) {
  // A prefix longer than the text never matches, an empty prefix always does, and case counts.
  EXPECT_FALSE(StartsWith("ab", "abc"));
  EXPECT_TRUE(StartsWith("abc", ""));
  EXPECT_FALSE(StartsWith("Abc", "a"));
  EXPECT_TRUE(EndsWith("unit_DESC", "_DESC"));
  EXPECT_FALSE(EndsWith("C", "ABC"));
  // The prefix is swapped only where the text starts with it; otherwise the text is returned
  // unchanged.
  EXPECT_EQ(SwapPrefix("OLD_units.txt", "OLD_", "NEW_"), "NEW_units.txt");
  EXPECT_EQ(SwapPrefix("units.txt", "OLD_", "NEW_"), "units.txt");
}

TEST(UsefulTest, ZeroPadTable) {
  // These results fit a width equal to the digit count of the second argument: 100 and 255 give
  // three digits, 10 gives two, and 0 gives one. The sign goes before the zeros, and a longer
  // number is never cut.
  EXPECT_EQ(ZeroPad(7, 100), "007");
  EXPECT_EQ(ZeroPad(-7, 100), "-007");
  EXPECT_EQ(ZeroPad(1234, 10), "1234");
  EXPECT_EQ(ZeroPad(0, 0), "0");
  EXPECT_EQ(ZeroPad(9, 255), "009");
}

// Values equal by rank but told apart by a tag, so that a tie shows which one came back.
struct Ranked {
  // Only Rank takes part in the comparisons, so two values with equal Rank are neither less nor
  // greater than each other.
  int Rank;
  char Tag;
  bool operator<(const Ranked& other) const { return Rank < other.Rank; }
  bool operator>(const Ranked& other) const { return Rank > other.Rank; }
};

TEST(UsefulTest, MinMaxGiveTheSecondOnATie) {
  EXPECT_EQ(Max(0, 1), 1);
  EXPECT_EQ(Max(-5, 1), 1);
  EXPECT_EQ(Min(3, 3), 3);
  EXPECT_EQ(Max(1, 9, 4), 9);
  EXPECT_EQ(Min(4, 2, 7), 2);
  // On a tie the later argument comes back: 'b' of two, and 'c' of three. For Max(1a, 3b, 3c), 3b
  // and 3c tie at the top, so 'c' wins.
  EXPECT_EQ(Min(Ranked{3, 'a'}, Ranked{3, 'b'}).Tag, 'b');
  EXPECT_EQ(Max(Ranked{3, 'a'}, Ranked{3, 'b'}).Tag, 'b');
  EXPECT_EQ(Min(Ranked{3, 'a'}, Ranked{3, 'b'}, Ranked{3, 'c'}).Tag, 'c');
  EXPECT_EQ(Max(Ranked{1, 'a'}, Ranked{3, 'b'}, Ranked{3, 'c'}).Tag, 'c');
  EXPECT_EQ(BoolToYesNo(true), "Yes");
  EXPECT_EQ(BoolToYesNo(false), "No");
}

TEST(UsefulTest, MatchBracket) {
  // Positions are one-based, and the result is the position of the matching closer. In "(a(b)c)d"
  // the outer "(" is at 1 and its ")" is at 7, past the inner pair. An unclosed bracket gives
  // nullopt.
  EXPECT_EQ(MatchBracket("(a(b)c)d", 1, "(", ")"), 7u);
  EXPECT_EQ(MatchBracket("(()", 1, "(", ")"), std::nullopt);
  EXPECT_EQ(MatchBracket("x[y[z]]", 2, "[", "]"), 7u);
  EXPECT_EQ(MatchBracket("[]", 1, "[x", "]y"), 2u) << "only the first character counts";
  // Position 1 holds 'x', 0 lies before the text and 9 lies past its end; each raises the same
  // error.
  for (const std::size_t start : {std::size_t{1}, std::size_t{0}, std::size_t{9}}) {
    SCOPED_TRACE(start);
    const VarnError e =
        test::ExpectVarnError(65534, [&] { MatchBracket("x(a)", start, "(", ")"); });
    EXPECT_EQ(e.Source(), "Useful");
    EXPECT_EQ(e.Description(), "Tried to match a non-bracket");
  }
}

TEST(UsefulTest, CheckVersionWarnsOnlyOnAMismatch) {
  test::ScriptedHost host;
  // Equal version words return false and show nothing. A mismatch returns true and shows one
  // exclamation message whose lines end in "\r\n".
  EXPECT_FALSE(CheckVersion("0.1", "0.1", "a.txt", "structure file"));
  EXPECT_TRUE(host.Messages.empty());
  EXPECT_TRUE(CheckVersion("0.2", "0.1", "a.txt", "structure file"));
  ASSERT_EQ(host.Messages.size(), 1u);
  EXPECT_EQ(host.Messages[0].Text,
            "a.txt does not appear to be a valid structure file,\r\n"
            "or it is of the wrong version.\r\nFound: 0.2\r\nExpected: 0.1");
  EXPECT_EQ(host.Messages[0].Icon, MsgIcon::Exclamation);
}

TEST(UsefulTest, ExcerptIsShortAndPrintable) {
  const std::string forty(40, 'a');
  struct Case {
    std::string Text;
    std::string Excerpt;
  };
  // Up to 40 characters are kept whole, and longer text is cut to 40 with its full length
  // appended. Control bytes, 0x7f and 0x81 become '?', while 0xe9 and 0x80 stay. The
  // hundred-million case checks that the count is written without separators.
  const std::vector<Case> cases = {
      {"", ""},
      {"0.1", "0.1"},
      {"Caf\xe9 \x80", "Caf\xe9 \x80"},  // letters of the code page stay
      {std::string("a\0b\tc\r\nd\x7f\x81", 10), "a?b?c??d??"},
      {forty, forty},
      {forty + "b", forty + "... (41 characters)"},
      {std::string(100'000'000, '\x01'), std::string(40, '?') + "... (100000000 characters)"},
  };
  for (const auto& c : cases) EXPECT_EQ(Excerpt(c.Text), c.Excerpt) << c.Excerpt;

  // A version word of a file of garbage is quoted as an excerpt.
  EXPECT_EQ(VersionWarningText(std::string(5000, '\x02'), "0.1", "a.vep", "project file"),
            "a.vep does not appear to be a valid project file,\r\nor it is of the wrong "
            "version.\r\nFound: " +
                std::string(40, '?') + "... (5000 characters)\r\nExpected: 0.1");
}

TEST(UsefulTest, SplitAtLastSeparatorAcceptsBothSeparators) {
  std::string folder, name;
  // The cut falls after whichever of '/' or '\\' comes last, and the folder keeps that separator.
  // With no separator the folder is empty.
  SplitAtLastSeparator("C:\\Game\\data/units.txt", folder, name);
  EXPECT_EQ(folder, "C:\\Game\\data/");
  EXPECT_EQ(name, "units.txt");
  SplitAtLastSeparator("plain", folder, name);
  EXPECT_EQ(folder, "");
  EXPECT_EQ(name, "plain");
}

TEST(NumericTextTest, WhatIsNumeric) {
  // Spaces or tabs around the number, a sign, a bare leading or trailing point and an exponent are
  // accepted. Among the rejected words are a comma decimal, hex, inner spaces, "inf", "nan" and an
  // exponent with no digits.
  for (const char* yes : {"0", "-3", "+2.5", " 12 ", "1e5", "1.5E-3", ".5", "5.", "\t7"}) {
    EXPECT_TRUE(IsNumeric(yes)) << yes;
  }
  for (const char* no :
       {"", " ", "-", ".", "1e", "1,5", "abc", "12a", "0x10", "1 2", "e5", "inf", "nan"}) {
    EXPECT_FALSE(IsNumeric(no)) << no;
  }
}

TEST(NumericTextTest, NumberToText) {
  // At most 15 significant digits are written: 120/7 gives "17.1428571428571". That limit also
  // turns 0.1 + 0.2 into "0.3". Negative zero prints as "0", and large values use "E+".
  EXPECT_EQ(NumberToText(20), "20");
  EXPECT_EQ(NumberToText(12.5), "12.5");
  EXPECT_EQ(NumberToText(120.0 / 7), "17.1428571428571");
  EXPECT_EQ(NumberToText(-0.0), "0");
  EXPECT_EQ(NumberToText(1e20), "1E+20");
  EXPECT_EQ(NumberToText(0.1 + 0.2), "0.3");
}

TEST(NumericTextTest, RoundingGoesHalfToEven) {
  // Exact halves go to the even neighbour (2.5 to 2, 3.5 to 4, -2.5 to -2), and anything else goes
  // to the nearest whole number.
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  EXPECT_EQ(RoundHalfEven(3.5), 4);
  EXPECT_EQ(RoundHalfEven(-2.5), -2);
  EXPECT_EQ(RoundHalfEven(0.5), 0);
  EXPECT_EQ(RoundHalfEven(2.6), 3);
  EXPECT_EQ(RoundHalfEven(-2.6), -3);
}

TEST(NumericTextTest, WholeNumberNamesItsContextOnBadWords) {
  // Surrounding spaces are trimmed and a fraction is rounded: "2.5" gives 2, as half-to-even
  // would. Words that are not numbers, empty text and "1e300" all raise NotANumber, and the error
  // description quotes the context argument.
  EXPECT_EQ(WholeNumber(" 3 ", "x"), 3);
  EXPECT_EQ(WholeNumber("2.5", "x"), 2);
  for (const char* bad : {"three", "", "1e300"}) {
    SCOPED_TRACE(bad);
    const VarnError e = test::ExpectVarnError(ErrorNumber::NotANumber,
                                              [&] { WholeNumber(bad, "units.txt line 4"); });
    EXPECT_NE(e.Description().find("units.txt line 4"), std::string::npos);
  }
}

}  // namespace
}  // namespace varn
