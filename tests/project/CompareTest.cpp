// Two versions of a data file compared entry by entry and field by field: what a modder
// reads as the change list of a mod.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entries/Entry.h"
#include "project/Compare.h"
#include "project/File.h"
#include "project/FileTestKit.h"
#include "structure/StructureTestKit.h"

namespace varn::test {
namespace {

using Lines = std::vector<std::string>;

// HP holds one value, TAG repeats, FLAG has no value, MOVE holds nested entries of MOVE.str.
const char* const kStructure =
    "0.1~1~0~0~0~0~HP|0|0|0|1|0|10|h~TAG|0|0|1|1|0|t|t~FLAG|0|0|0|0|f~MOVE|0|0|1|1|*move.str|x|m~@";
// kMove is written as move.str, the file named by the MOVE field of kStructure, so each nested
// MOVE entry holds one POINTS value.
const char* const kMove = "0.1~1~0~0~0~0~POINTS|0|0|0|1|0|1|p~@";

// The comparison as lines, the way the command line words them (without the file name).
Lines Described(const EntriesComparison& comparison) {
  Lines lines;
  // One entry gives its added or removed line first, then its moved line, then a line per field,
  // so an entry both moved and changed reads "A: moved" before "A: HP: 1 -> 2".
  for (const EntryDifference& entry : comparison.Entries) {
    if (entry.What == EntryDifference::Kind::Added) lines.push_back(entry.Entry + ": added");
    if (entry.What == EntryDifference::Kind::Removed) lines.push_back(entry.Entry + ": removed");
    if (entry.Moved) lines.push_back(entry.Entry + ": moved");
    // As the cases below expect, ValuesText joins held values with ", ", gives "(none)" for an
    // absent field and "(set)" for a field held without text, such as FLAG or MOVE#2.
    for (const FieldDifference& field : entry.Fields)
      lines.push_back(entry.Entry + ": " + field.Field + ": " +
                      ValuesText(field.OldHeld, field.Old) + " -> " +
                      ValuesText(field.NewHeld, field.New));
  }
  return lines;
}

struct Versions {
  FileKit kit;
  std::shared_ptr<File> before;
  std::shared_ptr<File> after;

  // move.str is written first because both versions share kStructure, whose MOVE field refers to
  // it; only the data text differs between old and new.
  Versions(const std::string& oldText, const std::string& newText) {
    kit.Dir.Write("move.str", Tabbed(kMove));
    before = kit.Add("old.str", Tabbed(kStructure), "old.txt", &oldText);
    after = kit.Add("new.str", Tabbed(kStructure), "new.txt", &newText);
    before->Import(nullptr);
    after->Import(nullptr);
  }
  // Display names stay out of the comparison unless displayNames is true, as the counting test
  // shows.
  EntriesComparison Compare(bool displayNames = false) const {
    return CompareEntries(before->Entries(), after->Entries(), displayNames);
  }
};

TEST(CompareEntriesTest, SaysWhatChangedEntryByEntry) {
  struct Case {
    const char* What;
    const char* Old;
    const char* New;
    Lines Expected;
  };
  // In the move case, old A B C against new B C A: B and C keep their order, so only A is reported
  // moved. MOVE#2 is the second MOVE of the entry, and a field inside it follows a dot.
  const Case cases[] = {
      {"the same", "A { HP 1 } B { }", "A { HP 1 } B { }", {}},
      {"a value", "A { HP 1 }", "A { HP 2 }", {"A: HP: 1 -> 2"}},
      {"only the letter case", "A { TAG x }", "A { TAG X }", {"A: TAG: x -> X"}},
      {"a repeating field", "A { TAG x TAG y }", "A { TAG y }", {"A: TAG: x, y -> y"}},
      {"a field gained", "A { }", "A { HP 3 }", {"A: HP: (none) -> 3"}},
      {"a field without a value", "A { FLAG }", "A { }", {"A: FLAG: (set) -> (none)"}},
      {"a rename is a removal and an addition",
       "A { } B { }",
       "A { } C { }",
       {"B: removed", "C: added"}},
      {"a removal at the start", "A { } B { }", "B { }", {"A: removed"}},
      {"a removal stands where it stood",
       "A { } B { } C { }",
       "X { } A { } C { }",
       {"X: added", "B: removed"}},
      {"a move", "A { } B { } C { }", "B { } C { } A { }", {"A: moved"}},
      {"a move and a change",
       "A { HP 1 } B { } C { }",
       "B { } C { } A { HP 2 }",
       {"A: moved", "A: HP: 1 -> 2"}},
      {"a nested entry, the second of its field",
       "A { MOVE { POINTS 1 } MOVE { POINTS 2 } }",
       "A { MOVE { POINTS 1 } MOVE { POINTS 5 } }",
       {"A: MOVE#2.POINTS: 2 -> 5"}},
      {"a nested entry gone",
       "A { MOVE { POINTS 1 } MOVE { POINTS 2 } }",
       "A { MOVE { POINTS 1 } }",
       {"A: MOVE#2: (set) -> (none)", "A: MOVE#2.POINTS: 2 -> (none)"}},
  };
  for (const Case& c : cases) {
    Versions versions(c.Old, c.New);
    const EntriesComparison comparison = versions.Compare();
    EXPECT_EQ(Described(comparison), c.Expected) << c.What;
  }
}

TEST(CompareEntriesTest, EntriesOfOneNameAreMatchedByRank) {
  // An import gives a name written twice digits; an edit can still make two entries of one
  // name.
  Versions versions("A { HP 1 } B { HP 2 } C { }", "A { HP 1 } B { HP 3 } C { }");
  // After the rename each version holds A twice; the second A of old (HP 2) is compared with the
  // second A of new (HP 3), so one change appears, while the first pair, both HP 1, shows none.
  for (const auto& file : {versions.before, versions.after}) file->Entries().Item("B")->Name = "A";
  EXPECT_EQ(Described(versions.Compare()), (Lines{"A: HP: 2 -> 3"}));
}

TEST(CompareEntriesTest, CountsEachKindOnceAndSpeaksOfDisplayNamesOnlyWhenAsked) {
  // Old A B C D against new E B C A D: E is added, nothing is removed, A alone is moved and A
  // alone changes value, so each count is 1 or 0 though A is both moved and changed.
  Versions versions("A { HP 1 } B { } C { } D { }", "E { } B { } C { } A { HP 2 } D { }");
  versions.after->Entries().Item("D")->GLName = "The Dee";
  // Without display names the display name given to D is no change, so Changed stays 1.
  const EntriesComparison plain = versions.Compare(false);
  EXPECT_EQ(plain.Added, 1u);
  EXPECT_EQ(plain.Removed, 0u);
  EXPECT_EQ(plain.Moved, 1u);
  EXPECT_EQ(plain.Changed, 1u);
  EXPECT_EQ(Described(versions.Compare(true)), (Lines{"E: added", "A: moved", "A: HP: 1 -> 2",
                                                      "D: (display name): (none) -> The Dee"}));
}

TEST(CompareTextTest, CountsLinesAddedAndRemovedWhateverTheLineEnds) {
  struct Case {
    const char* Old;
    const char* New;
    std::size_t Added;
    std::size_t Removed;
  };
  // Order does not count but repeats do: old a, b, b against new a, c gives c added and both b
  // removed. A final line end adds no empty line, yet "x\n\n" holds one.
  const Case cases[] = {
      {"a\r\nb\r\n", "a\nb", 0, 0},  // line ends of another system
      {"a\rb", "a\r\nb\r\n", 0, 0},  // lone CR
      {"a\nb", "b\na", 0, 0},        // a line that only moved
      {"a\nb\n", "a\nb\nc\n", 1, 0}, {"a\nb\nb\n", "a\nc\n", 1, 2}, {"", "", 0, 0},
      {"x\n\n", "x\n", 0, 1},  // an empty line is a line
  };
  for (const Case& c : cases) {
    const TextComparison comparison = CompareText(c.Old, c.New);
    EXPECT_EQ(comparison.LinesAdded, c.Added) << c.Old << " | " << c.New;
    EXPECT_EQ(comparison.LinesRemoved, c.Removed) << c.Old << " | " << c.New;
  }
}

}  // namespace
}  // namespace varn::test
