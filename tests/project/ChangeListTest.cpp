// The change list shared by the command line, the compare window and the review before a
// write: its text and markdown forms, and the comparisons of a file with its data file on
// disk and with a file about to replace it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/ChangeList.h"
#include "project/File.h"
#include "project/FileTestKit.h"
#include "structure/StructureTestKit.h"

namespace varn::test {
namespace {

// Each side counts as present only when it has values, so an empty list stands for a field missing
// on that side and is written "(none)".
FieldDifference Field(const char* name, std::vector<std::string> old,
                      std::vector<std::string> now) {
  return {name, !old.empty(), std::move(old), !now.empty(), std::move(now)};
}

// An empty displayName leaves nothing in brackets beside the entry in the markdown.
EntryDifference Entry(const char* name, EntryDifference::Kind what, bool moved,
                      const char* displayName, std::vector<FieldDifference> fields = {}) {
  EntryDifference entry;
  entry.Entry = name;
  entry.What = what;
  entry.Moved = moved;
  entry.DisplayName = displayName;
  entry.Fields = std::move(fields);
  return entry;
}

// Fills in the tallies the way the outputs expect. A Changed entry counts as changed only when it
// has field differences, and Moved is tallied apart, so an entry both moved and changed adds to
// both counts.
FileComparison Entries(const char* fileName, std::vector<EntryDifference> entries) {
  FileComparison file;
  file.Key = fileName;
  file.FileName = fileName;
  for (const EntryDifference& entry : entries) {
    if (entry.What == EntryDifference::Kind::Added) ++file.Entries.Added;
    if (entry.What == EntryDifference::Kind::Removed) ++file.Entries.Removed;
    if (entry.What == EntryDifference::Kind::Changed && !entry.Fields.empty())
      ++file.Entries.Changed;
    if (entry.Moved) ++file.Entries.Moved;
  }
  file.Entries.Entries = std::move(entries);
  return file;
}

// A plain-text comparison holds only counts of lines added and removed, and no Key.
FileComparison Text(const char* fileName, std::size_t added, std::size_t removed) {
  FileComparison file;
  file.FileName = fileName;
  file.PlainText = true;
  file.Text = {added, removed};
  return file;
}

using Kind = EntryDifference::Kind;

TEST(ChangeListTest, TextMarkdownAndGainsOfEachKindOfChange) {
  struct Case {
    const char* What;
    std::vector<FileComparison> Files;
    const char* Text;
    const char* Markdown;
    std::vector<std::string> Gains;  // of each file
  };
  // A file without differences is left out of both forms and of the file count, yet GainsLine
  // still gives a line for it. Counts of one take the singular, as in "1 file" and "1 line".
  const Case cases[] = {
      {"nothing differs",
       {Entries("MOD_units.txt", {}), Text("MOD_lore.txt", 0, 0)},
       "0 added, 0 removed, 0 moved, 0 changed in 0 files\n",
       "# Changes\n\n0 added, 0 removed, 0 moved, 0 changed in 0 files.\n",
       {"gains 0, loses 0, changes 0", "gains 0 lines, loses 0 lines"}},
      {"a changed field, the display name beside the entry",
       {Entries("MOD_units.txt", {Entry("UNIT_A", Kind::Changed, false, "Archer",
                                        {Field("COST", {"10"}, {"12"})})})},
       "MOD_units.txt: UNIT_A: COST: 10 -> 12\n0 added, 0 removed, 0 moved, 1 changed in 1 file\n",
       "# Changes\n\n## MOD_units.txt\n\n- Changed: **UNIT_A** (Archer)\n  - COST: 10 -> 12\n"
       "\n0 added, 0 removed, 0 moved, 1 changed in 1 file.\n",
       {"gains 0, loses 0, changes 1"}},
      {"added, removed, moved, and moved and changed",
       {Entries("MOD_units.txt",
                {Entry("UNIT_N", Kind::Added, false, ""), Entry("UNIT_R", Kind::Removed, false, ""),
                 Entry("UNIT_M", Kind::Changed, true, ""),
                 Entry("UNIT_C", Kind::Changed, true, "", {Field("TAG", {}, {"x", "y"})})})},
       "MOD_units.txt: UNIT_N: added\nMOD_units.txt: UNIT_R: removed\n"
       "MOD_units.txt: UNIT_M: moved\nMOD_units.txt: UNIT_C: moved\n"
       "MOD_units.txt: UNIT_C: TAG: (none) -> x, y\n"
       "1 added, 1 removed, 2 moved, 1 changed in 1 file\n",
       "# Changes\n\n## MOD_units.txt\n\n- Added: **UNIT_N**\n- Removed: **UNIT_R**\n"
       "- Moved: **UNIT_M**\n- Moved and changed: **UNIT_C**\n  - TAG: (none) -> x, y\n"
       "\n1 added, 1 removed, 2 moved, 1 changed in 1 file.\n",
       {"gains 1, loses 1, changes 1, moves 2"}},
      {"a plain-text file beside an entries file; the file without a change is left out",
       {Text("MOD_intro.txt", 3, 1), Entries("MOD_same.txt", {}),
        Entries("MOD_units.txt", {Entry("UNIT_N", Kind::Added, false, "Newt")})},
       "MOD_intro.txt: 3 lines added, 1 removed\nMOD_units.txt: UNIT_N: added\n"
       "1 added, 0 removed, 0 moved, 0 changed in 2 files\n",
       "# Changes\n\n## MOD_intro.txt\n\n- 3 lines added, 1 removed\n"
       "\n## MOD_units.txt\n\n- Added: **UNIT_N** (Newt)\n"
       "\n1 added, 0 removed, 0 moved, 0 changed in 2 files.\n",
       {"gains 3 lines, loses 1 line", "gains 0, loses 0, changes 0",
        "gains 1, loses 0, changes 0"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChangeListText(c.Files), c.Text) << c.What;
    EXPECT_EQ(ChangeListMarkdown(c.Files), c.Markdown) << c.What;
    std::vector<std::string> gains;
    for (const FileComparison& file : c.Files) gains.push_back(GainsLine(file));
    EXPECT_EQ(gains, c.Gains) << c.What;
  }
}

// HP holds one value; a units file with three entries.
const char* const kStructure = "0.1~1~0~0~0~0~HP|0|0|0|1|0|10|h~@";
// Entries A, B and C with HP 1, 2 and 3, in that order; every comparison below is read against
// these values.
const char* const kUnits = "A { HP 1 } B { HP 2 } C { HP 3 }";

// The difference as "ENTRY: what" lines, the way the text form words them.
std::vector<std::string> Lines(const ComparedFile& compared) {
  std::vector<std::string> lines;
  for (const EntryDifference& entry : compared.Result.Entries.Entries) {
    // Changed entries give only their field lines; added and removed ones get a KindWord line
    // first.
    if (entry.What != Kind::Changed) lines.push_back(entry.Entry + ": " + KindWord(entry));
    for (const FieldDifference& field : entry.Fields)
      lines.push_back(entry.Entry + ": " + field.Field + ": " + FieldChangeText(field));
  }
  return lines;
}

// A project kit with one units.str file whose data file units.txt starts with the given text;
// nothing is in the editor until a test calls Import.
struct UnitsKit {
  FileKit kit;
  std::shared_ptr<File> units;
  explicit UnitsKit(const char* text = kUnits) {
    const std::string data = text;
    units = kit.Add("units.str", Tabbed(kStructure), "units.txt", &data);
  }
};

TEST(ChangeListTest, AnExportIsComparedWithTheDataFileOnDisk) {
  // What an export writes over: the disk is the old version, the editor's the new one.
  UnitsKit kit;
  // Import puts A, B and C into the editor; the disk is then rewritten so the two differ.
  kit.units->Import(nullptr);
  kit.kit.Dir.Write("units.txt", "A { HP 1 } B { HP 5 } D { HP 4 }");
  const ComparedFile compared = CompareWithDisk(*kit.units);
  EXPECT_EQ(compared.Problem, "");
  EXPECT_EQ(compared.Result.Key, "units.str");
  EXPECT_EQ(compared.Result.FileName, "units.txt");
  // B's HP goes from the disk's 5 to the editor's 2, D exists only on disk, and C only in the
  // editor.
  EXPECT_EQ(Lines(compared), (std::vector<std::string>{"B: HP: 5 -> 2", "D: removed", "C: added"}));
}

TEST(ChangeListTest, AFileNotYetOnDiskHasEveryEntryAdded) {
  UnitsKit kit;
  kit.units->Import(nullptr);
  // With no data file the old side is empty, so every editor entry is added.
  std::filesystem::remove(kit.kit.Dir.Path() + "units.txt");
  const ComparedFile compared = CompareWithDisk(*kit.units);
  EXPECT_EQ(compared.Problem, "");
  EXPECT_EQ(Lines(compared), (std::vector<std::string>{"A: added", "B: added", "C: added"}));
}

TEST(ChangeListTest, ADataFileThatCannotBeReadIsAProblemNamingIt) {
  UnitsKit kit;
  kit.units->Import(nullptr);
  // An unclosed brace makes the data file unreadable. The comparison still counts as differing,
  // and Problem names the file.
  kit.kit.Dir.Write("units.txt", "A { HP 1 ");
  const ComparedFile compared = CompareWithDisk(*kit.units);
  EXPECT_TRUE(compared.Differs());
  EXPECT_NE(compared.Problem.find("units.txt"), std::string::npos) << compared.Problem;
  EXPECT_EQ(compared.Result.FileName, "units.txt");
}

TEST(ChangeListTest, AReplacementIsComparedWithTheFileAsItStands) {
  // The file as it stands is the old version: the editor's entries once imported, else its
  // data file on disk.
  struct Case {
    const char* What;
    bool Imported;
    const char* Replacement;
    std::vector<std::string> Expected;
  };
  // Each replacement drops C and changes B to 9. The "not imported" case takes its old side from
  // units.txt on disk, which still holds kUnits.
  const Case cases[] = {
      {"imported", true, "A { HP 1 } B { HP 9 }", {"B: HP: 2 -> 9", "C: removed"}},
      {"not imported", false, "A { HP 1 } B { HP 9 }", {"B: HP: 2 -> 9", "C: removed"}},
      {"the same", false, kUnits, {}},
  };
  for (const Case& c : cases) {
    UnitsKit kit;
    if (c.Imported) {
      kit.units->Import(nullptr);
      // The disk no longer matters once the entries are in the editor.
      kit.kit.Dir.Write("units.txt", "Z { }");
    }
    const std::string backup = kit.kit.Dir.Write("units.backup.txt", c.Replacement);
    const ComparedFile compared = CompareWithReplacement(*kit.units, backup);
    EXPECT_EQ(compared.Problem, "") << c.What;
    EXPECT_EQ(compared.Result.FileName, "units.txt") << c.What;
    // Against holds the path of the replacement that was compared.
    EXPECT_EQ(compared.Result.Against, backup) << c.What;
    EXPECT_EQ(Lines(compared), c.Expected) << c.What;
    EXPECT_EQ(compared.Differs(), !c.Expected.empty()) << c.What;
  }
}

TEST(ChangeListTest, AReplacementThatIsGoneIsAProblem) {
  UnitsKit kit;
  kit.units->Import(nullptr);
  // A replacement path that does not exist yields a Problem naming it; no error is thrown.
  const ComparedFile compared =
      CompareWithReplacement(*kit.units, kit.kit.Dir.Path() + "units.gone.txt");
  EXPECT_NE(compared.Problem.find("units.gone.txt"), std::string::npos) << compared.Problem;
}

}  // namespace
}  // namespace varn::test
