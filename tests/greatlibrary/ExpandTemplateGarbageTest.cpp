#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "entries/Entry.h"
#include "greatlibrary/ExpandTemplate.h"
#include "greatlibrary/ExpandTemplateTestProject.h"
#include "textio/VarnError.h"

namespace varn::test {
namespace {

// Pseudo-random templates built from the language's own characters and words.
std::string RandomTemplate(std::mt19937& random) {
  // Brackets, bars and blanks appear several times so they are drawn more often. The words include
  // field keys used by the project's entries and a lower-case "cost". CR LF, a byte above 127 and
  // a NUL byte check that every byte is carried through.
  static const std::vector<std::string> kPieces = {"[",      "[",
                                                   "[",      "]",
                                                   "]",      "]",
                                                   ".",      ".",
                                                   "~",      "?",
                                                   "|",      "|",
                                                   "=",      " ",
                                                   " ",      " ",
                                                   "0",      "1",
                                                   "7",      "-",
                                                   "+",      "*",
                                                   "/",      "%",
                                                   "a",      "Z",
                                                   "COST",   "PREREQ",
                                                   "FLAVOR", "FLAG",
                                                   "BONUS",  "AMOUNT",
                                                   "GHOST",  "UNIT",
                                                   "LINK",   "Name",
                                                   "DB",     "Consequences",
                                                   "cost",   "\r\n",
                                                   "\xff",   std::string(1, '\0')};
  // Between 0 and 120 pieces, so an empty template can occur.
  std::uniform_int_distribution<std::size_t> length(0, 120);
  std::uniform_int_distribution<std::size_t> pick(0, kPieces.size() - 1);
  std::string text;
  const std::size_t pieces = length(random);
  for (std::size_t i = 0; i < pieces; ++i) text += kPieces[pick(random)];
  return text;
}

// Pseudo-random templates of well-formed placeholders of every kind, nested up to Depth
// levels, with stray brackets and bars mixed in, so that most of the text is interpreted.
std::string RandomPlaceholders(std::mt19937& random, int depth) {
  static const std::vector<std::string> kWords = {
      "",     "COST", "PREREQ",       "FLAVOR", "FLAG", "BONUS", "AMOUNT", "GHOST", "UNIT", "LINK",
      "Name", "DB",   "Consequences", "cost",   "x",    "120",   "-3.5",   "1e400", "["};
  static const std::vector<std::string> kOperators = {"+", "-", "*", "/", "%", "^", "", " "};
  // At depth 0 only kinds 0 to 3 occur (a word, a blank, a stray bracket or a bar), so the
  // recursion ends after at most Depth levels. Kinds 4 and 5 both make a value path, and 8 and 9
  // fall through to a plain bracketed nest.
  std::uniform_int_distribution<int> kind(0, depth > 0 ? 9 : 3);
  std::uniform_int_distribution<std::size_t> word(0, kWords.size() - 1);
  std::uniform_int_distribution<std::size_t> op(0, kOperators.size() - 1);
  // count gives 0 to 3, so the loop below adds between one and four parts.
  std::uniform_int_distribution<int> count(0, 3);
  std::string text;
  for (int n = count(random); n >= 0; --n) {
    switch (kind(random)) {
      case 0:
        text += kWords[word(random)];
        break;
      case 1:
        text += " ";
        break;
      case 2:
        text += (random() % 2 == 0) ? "[" : "]";
        break;
      case 3:
        text += "|";
        break;
      case 4:
      case 5: {
        // A value path with zero to three segments, then zero to three operator terms. The
        // operators include "^", an empty one and a blank, which are not arithmetic, and the
        // operands include "1e400", beyond the range of a double.
        text += "[.";
        for (int s = count(random); s > 0; --s) text += kWords[word(random)] + ".";
        text += kWords[word(random)];
        for (int s = count(random); s > 0; --s) {
          text += " " + kOperators[op(random)] + " " + kWords[word(random)];
        }
        if (random() % 3 == 0) text += " " + RandomPlaceholders(random, depth - 1);
        text += "]";
        break;
      }
      case 6:
        // A repetition over a random key with a randomly nested body.
        text += "[~" + kWords[word(random)] + " " + RandomPlaceholders(random, depth - 1) + "]";
        break;
      case 7:
        // A condition with an optional "=" between its first two parts, so both the presence test
        // and the comparison are met.
        text += "[?" + RandomPlaceholders(random, depth - 1) + (random() % 2 == 0 ? "=" : "") +
                RandomPlaceholders(random, depth - 1) + "|" +
                RandomPlaceholders(random, depth - 1) + "|" +
                RandomPlaceholders(random, depth - 1) + "]";
        break;
      default:
        text += "[" + RandomPlaceholders(random, depth - 1) + "]";
        break;
    }
  }
  return text;
}

// Expands Template, accepting a text, the TooDeep error or (for a value read from the
// field that names a file outside the project) MissingKey, and nothing else.
bool TryExpand(const std::string& templateText, Entry& entry, const VarnProject& project,
               std::string& result) {
  // Any other VarnError fails the test with its description but still returns false, so the seed
  // loop goes on.
  try {
    result = ExpandTemplate(templateText, entry, &project);
    return true;
  } catch (const VarnError& e) {
    EXPECT_TRUE(e.Number() == ErrorNumber::TooDeep || e.Number() == ErrorNumber::MissingKey)
        << e.Description();
    return false;
  }
}

// Both expansions of a template use the same entry, chosen by seed modulo the six entries.
TEST(ExpandTemplateGarbage, RandomTemplatesReturnAndRepeatThemselves) {
  ExpandTemplateTestProject data;
  Entry standIn;
  standIn.Name = "STANDIN";
  std::vector<Entry*> entries = {&data.Adv("ADV_A"), &data.Adv("ADV_E"), &data.Unit("UNIT_W"),
                                 &data.Loop("X"),    &data.Loop("Z"),    &standIn};
  for (std::uint32_t seed = 1; seed <= 10000; ++seed) {
    std::mt19937 random(seed);
    const std::string text = seed % 2 == 0 ? RandomTemplate(random) : RandomPlaceholders(random, 6);
    Entry& entry = *entries[seed % entries.size()];
    std::string first;
    // A template that raised an accepted error is not checked further.
    if (!TryExpand(text, entry, data.Project, first)) continue;
    // Expanding changes nothing that a second expansion would see differently.
    std::string second;
    // Values resolved during the first expansion must not make the second one fail or differ.
    ASSERT_TRUE(TryExpand(text, entry, data.Project, second)) << "seed " << seed;
    EXPECT_EQ(first, second) << "seed " << seed;
    // With no "[" there is no placeholder, so the text must pass through byte for byte.
    if (text.find('[') == std::string::npos) {
      EXPECT_EQ(first, text) << "seed " << seed;
    }
  }
}

}  // namespace
}  // namespace varn::test
