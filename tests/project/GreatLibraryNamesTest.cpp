#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "entries/Entries.h"
#include "entries/Entry.h"
#include "project/Backups.h"
#include "project/DemoGameKit.h"
#include "project/File.h"
#include "project/GreatLibraryNames.h"
#include "project/VarnProject.h"
#include "project/VarnProjectTestKit.h"
#include "structure/Structure.h"
#include "support/ExpectError.h"
#include "textio/FileAccess.h"
#include "textio/VarnError.h"

namespace varn::test {
namespace {

const char* kStrings = "game/data/english/gl_str.txt";
// The project's own copy, which the tests of the block's place write without a question.
const char* kCopy = "game/data/english/PRJ_gl_str.txt";

// A structure with Great Library names and the given prefix, loaded from its own file.
std::shared_ptr<Structure> NamesStructure(GameKit& kit, const std::string& glPrefix,
                                          bool articles) {
  const std::string name = "names" + std::to_string(articles) + ".str";
  std::string text =
      CrLfLines({"0.1", "1", "0", "0", "1", articles ? "1" : "0", "0",
                 "GL\t0\t0\t0\t1\ticon.str\tNONE\tIcon entry", "@", "GL", glPrefix, "UNITS"});
  if (articles) text += CrLfLines({"_ART"});
  kit.Dir.Write("structures/" + name, text);
  FileAccess file;
  file.Setup("//", "\t", 0);
  file.SetFileByName(name, kit.Dir.Path() + "structures/");
  auto structure = std::make_shared<Structure>();
  structure->LoadFromFile(file);
  return structure;
}

struct Named {
  std::string Name;
  std::string GLName;
  std::string Article;
};

void AddEntries(Entries& entries, const std::shared_ptr<Structure>& structure,
                const std::vector<Named>& named) {
  for (const auto& n : named) {
    std::string key = n.Name;
    const auto entry = entries.Add(structure, key);
    entry->Name = n.Name;
    entry->GLName = n.GLName;
    entry->Article = n.Article;
  }
}

TEST(GreatLibraryNamesImportTest, DisplayNamesAndArticlesComeFromTheStringsFile) {
  GameKit kit;
  kit.Dir.Write(kStrings,
                CrLfLines({"// the game's strings", "ADV_A\t\"Alpha\"", "NOT_AN_ENTRY\t\"Ignored\"",
                           "ADV_C\t\"Gamma Ray\"", "adv_b\t\"lower case\"", "",
                           "ADV_A_ART\t\"About alpha\"", "ADV_C_ART\t\"\""}));
  auto project = kit.Load();
  const auto structure = NamesStructure(kit, "ADV_", true);
  Entries entries;
  AddEntries(entries, structure, {{"ADV_A", "", ""}, {"ADV_B", "", ""}, {"ADV_C", "", ""}});
  GreatLibraryNames(*project).ImportGLNames(entries);

  EXPECT_EQ(entries.Item("ADV_A")->GLName, "Alpha");
  EXPECT_EQ(entries.Item("ADV_A")->Article, "About alpha");
  // No line, or a line in another letter case: the name stands in.
  EXPECT_EQ(entries.Item("ADV_B")->GLName, "ADV_B");
  EXPECT_EQ(entries.Item("ADV_B")->Article, "");
  // The line after a name that is no entry's is still found; inner spaces stay.
  EXPECT_EQ(entries.Item("ADV_C")->GLName, "Gamma Ray");
  EXPECT_EQ(entries.Item("ADV_C")->Article, "");
  EXPECT_FALSE(project->GLStrFile()->IsOpen());
}

// A strings file saved with lone LF line ends: each line still pairs a name with its
// value, so no entry takes the next line's name as its display name.
TEST(GreatLibraryNamesImportTest, LineFeedsOnlyAreLineEnds) {
  GameKit kit;
  kit.Dir.Write(kStrings, "// names\nADV_A\t\"Alpha\"\nADV_B\t\"Beta\"\n\nADV_A_ART\t\"About\"\n");
  auto project = kit.Load();
  const auto structure = NamesStructure(kit, "ADV_", true);
  Entries entries;
  AddEntries(entries, structure, {{"ADV_A", "", ""}, {"ADV_B", "", ""}});
  GreatLibraryNames(*project).ImportGLNames(entries);
  EXPECT_EQ(entries.Item("ADV_A")->GLName, "Alpha");
  EXPECT_EQ(entries.Item("ADV_A")->Article, "About");
  EXPECT_EQ(entries.Item("ADV_B")->GLName, "Beta");
  EXPECT_EQ(entries.Item("ADV_B")->Article, "");
}

TEST(GreatLibraryNamesImportTest, DamagedValuesDoNotStopTheImport) {
  const std::vector<std::string> files = {
      "ADV_A",                              // name at the very end, no value
      "ADV_A\tX",                           // value too short for its quotes
      CrLfLines({"ADV_A\t\"\"", "ADV_A"}),  // empty value, then a name alone
      "\"\"\"\t\"\t\"",                     // quotes only
  };
  for (const auto& text : files) {
    GameKit kit;
    kit.Dir.Write(kStrings, text);
    auto project = kit.Load();
    const auto structure = NamesStructure(kit, "ADV_", false);
    Entries entries;
    AddEntries(entries, structure, {{"ADV_A", "", ""}});
    GreatLibraryNames(*project).ImportGLNames(entries);
    EXPECT_EQ(entries.Item(1)->GLName, "ADV_A") << text;
  }
}

// A name whose value is missing (a damaged line, or a line outside any file's block that
// happens to end with an entry's name) takes nothing from the next line, whose name keeps
// its own value: a value is a word in quotes.
TEST(GreatLibraryNamesImportTest, NameWithoutValueLeavesTheNextLineItsOwn) {
  struct Case {
    std::string text;
    std::string a, b;
  };
  for (const Case& c : {
           Case{"HEADER\tADV_A\r\nADV_B\t\"Beta\"\r\n", "ADV_A", "Beta"},
           Case{"ADV_A\r\nADV_B\t\"Beta\"\r\n", "ADV_A", "Beta"},
           Case{"ADV_A\tADV_B\t\"Beta\"\r\n", "ADV_A", "Beta"},
           Case{"ADV_A\t\"Alpha\r\nADV_B\t\"Beta\"\r\n", "ADV_A", "Beta"},
           // A value on the line after its name still counts: the file is a stream of words.
           Case{"ADV_A\r\n\"Alpha\"\r\nADV_B\t\"Beta\"\r\n", "Alpha", "Beta"},
           Case{"ADV_A\t\"Alpha\"\tADV_B\t\"Beta\"\r\n", "Alpha", "Beta"},
       }) {
    GameKit kit;
    kit.Dir.Write(kStrings, c.text);
    auto project = kit.Load();
    const auto structure = NamesStructure(kit, "ADV_", false);
    Entries entries;
    AddEntries(entries, structure, {{"ADV_A", "", ""}, {"ADV_B", "", ""}});
    GreatLibraryNames(*project).ImportGLNames(entries);
    SCOPED_TRACE(c.text);
    EXPECT_EQ(entries.Item("ADV_A")->GLName, c.a);
    EXPECT_EQ(entries.Item("ADV_B")->GLName, c.b);
  }
}

TEST(GreatLibraryNamesImportTest, MissingStringsFileRaises1069) {
  GameKit kit;
  auto project = kit.Load();
  std::filesystem::remove(kit.Dir.Path() + kStrings);
  const auto structure = NamesStructure(kit, "ADV_", false);
  Entries entries;
  AddEntries(entries, structure, {{"ADV_A", "", ""}});
  ExpectVarnError(ErrorNumber::FileNotFound,
                  [&] { GreatLibraryNames(*project).ImportGLNames(entries); });
  // Nothing to do for no entries: the missing file is not even looked for.
  Entries none;
  GreatLibraryNames(*project).ImportGLNames(none);
}

TEST(GreatLibraryNamesExportTest, BlockReplacesTheGroup) {
  struct Case {
    std::string Name;
    std::string GLPrefix;
    bool Articles;
    std::string File;
    std::string Expected;
  };
  const std::vector<Case> cases = {
      {"group in the middle", "ADV_", false,
       CrLfLines({"HEADER\t\"h\"", "ADV_OLD1\t\"1\"", "ADV_OLD2\t\"2\"", "X_KEEP\t\"k\"",
                  "ADV_OLD3\t\"3\"", "FOOTER\t\"f\""}),
       CrLfLines({"HEADER\t\"h\"", "ADV_A\t\"Alpha\"", "ADV_B\t\"Beta\"", "X_KEEP\t\"k\"",
                  "FOOTER\t\"f\""})},
      {"no group", "ADV_", false, CrLfLines({"HEADER\t\"h\"", "FOOTER\t\"f\""}),
       CrLfLines({"HEADER\t\"h\"", "FOOTER\t\"f\"", "ADV_A\t\"Alpha\"", "ADV_B\t\"Beta\""})},
      {"no group, no final line break", "ADV_", false, "LAST\t\"l\"",
       CrLfLines({"LAST\t\"l\"", "ADV_A\t\"Alpha\"", "ADV_B\t\"Beta\""})},
      {"empty file", "ADV_", false, "", CrLfLines({"ADV_A\t\"Alpha\"", "ADV_B\t\"Beta\""})},
      // The empty line between the old names and articles goes with the group; other
      // empty lines stay.
      {"articles", "ADV_", true,
       CrLfLines({"H", "", "ADV_A\t\"old\"", "", "", "ADV_A_ART\t\"old art\"", "", "F", ""}),
       CrLfLines({"H", "", "ADV_A\t\"Alpha\"", "ADV_B\t\"Beta\"", "", "ADV_A_ART\t\"Art A\"",
                  "ADV_B_ART\t\"\"", "", "F", ""})},
      {"empty lines at the end of the group", "ADV_", false, CrLfLines({"ADV_OLD\t\"o\"", "", ""}),
       CrLfLines({"ADV_A\t\"Alpha\"", "ADV_B\t\"Beta\"", "", ""})},
      // Saved with lone LF line ends: the group is found line by line and replaced,
      // not kept with a second block appended after it.
      {"line feeds only", "ADV_", true, "H\nADV_A\t\"old\"\n\nADV_A_ART\t\"old art\"\nF\n",
       CrLfLines({"H", "ADV_A\t\"Alpha\"", "ADV_B\t\"Beta\"", "", "ADV_A_ART\t\"Art A\"",
                  "ADV_B_ART\t\"\"", "F"})},
      // ADV_B lies outside the group ADV_A: its line is written with the block and its
      // old line goes, so that exports do not pile up copies of it.
      {"entry outside the group", "ADV_A", false,
       CrLfLines({"H", "ADV_A\t\"old\"", "ADV_B\t\"old b\"", "F"}),
       CrLfLines({"H", "ADV_A\t\"Alpha\"", "ADV_B\t\"Beta\"", "F"})},
      // The import reads past blanks before a name, so an indented line is the group's
      // too; kept, a lone name there would take the block's first name as its value.
      {"indented group lines", "ADV_", false, CrLfLines({"H", " ADV_OLD\t\"o\"", "\tADV_A", "F"}),
       CrLfLines({"H", "ADV_A\t\"Alpha\"", "ADV_B\t\"Beta\"", "F"})},
      // Level 1 only: deeper lines stay where they are.
      {"level condition", "ADV_*<1", false,
       CrLfLines({"ADV_OLD\t\"o\"", "ADV_DEEP_LINE\t\"d\"", "ADV_OTHER\t\"x\""}),
       CrLfLines({"ADV_A\t\"Alpha\"", "ADV_B\t\"Beta\"", "ADV_DEEP_LINE\t\"d\""})},
      // Underscores of a display name do not make its line deeper.
      {"level condition, display name with underscores", "ADV_*<1", false,
       CrLfLines({"ADV_A\t\"Sling_er\"", "X_KEEP\t\"k_k\""}),
       CrLfLines({"ADV_A\t\"Alpha\"", "ADV_B\t\"Beta\"", "X_KEEP\t\"k_k\""})},
      // The import keeps the last value a name is given, wherever it stands: a line kept
      // after the block that names an entry would give it back its old name, so the block
      // goes after it.
      {"a later line of another group names an entry", "ADV_", false,
       CrLfLines({"H", "ADV_OLD\t\"o\"", "X_KEEP\t\"k\"\tADV_A\t\"stale\"", "F"}),
       CrLfLines(
           {"H", "X_KEEP\t\"k\"\tADV_A\t\"stale\"", "F", "ADV_A\t\"Alpha\"", "ADV_B\t\"Beta\""})},
      {"a later line names an article", "ADV_", true,
       CrLfLines({"ADV_A\t\"o\"", "X_KEEP\tADV_A_ART\t\"stale\"", ""}),
       CrLfLines({"X_KEEP\tADV_A_ART\t\"stale\"", "", "ADV_A\t\"Alpha\"", "ADV_B\t\"Beta\"", "",
                  "ADV_A_ART\t\"Art A\"", "ADV_B_ART\t\"\""})},
      // The same name again changes nothing, and the block keeps its place.
      {"a later line gives an entry its own name", "ADV_", false,
       CrLfLines({"ADV_OLD\t\"o\"", "X_KEEP\tADV_A\t\"Alpha\""}),
       CrLfLines({"ADV_A\t\"Alpha\"", "ADV_B\t\"Beta\"", "X_KEEP\tADV_A\t\"Alpha\""})},
  };
  for (const auto& c : cases) {
    GameKit kit;
    kit.Dir.Write("prj/strings.txt", CrLfLines({"\"PRJ_gl_str.txt\""}));
    kit.Dir.Write(kCopy, c.File);
    auto project = kit.Load();
    ASSERT_FALSE(project->OriginalGLStr);
    const auto structure = NamesStructure(kit, c.GLPrefix, c.Articles);
    Entries entries;
    AddEntries(entries, structure, {{"ADV_A", "Alpha", "Art A"}, {"ADV_B", "Beta", ""}});
    GreatLibraryNames(*project).ExportGLNames(entries);
    EXPECT_EQ(kit.Dir.Read(kCopy), c.Expected) << c.Name;
    // A second export of the same entries changes nothing more.
    GreatLibraryNames(*project).ExportGLNames(entries);
    EXPECT_EQ(kit.Dir.Read(kCopy), c.Expected) << c.Name << " (again)";
    EXPECT_TRUE(kit.Host.Messages.empty()) << c.Name;
    // And the file reads back as the entries were.
    Entries read;
    AddEntries(read, structure, {{"ADV_A", "", ""}, {"ADV_B", "", ""}});
    GreatLibraryNames(*project).ImportGLNames(read);
    for (std::size_t i = 1; i <= 2; ++i) {
      EXPECT_EQ(read.Item(i)->GLName, entries.Item(i)->GLName) << c.Name;
      if (c.Articles) {
        EXPECT_EQ(read.Item(i)->Article, entries.Item(i)->Article) << c.Name;
      }
    }
  }
}

// A display name holding "_" makes its whole line count one level deeper, outside a
// level-1 group; the line is still replaced on the next export, not kept beside a new copy.
TEST(GreatLibraryNamesExportTest, LineOutsideTheGroupIsNotWrittenTwice) {
  GameKit kit;
  kit.Dir.Write("prj/strings.txt", CrLfLines({"\"PRJ_gl_str.txt\""}));
  kit.Dir.Write(kCopy, CrLfLines({"H", "F"}));
  auto project = kit.Load();
  const auto structure = NamesStructure(kit, "ADV_*<1", false);
  Entries entries;
  AddEntries(entries, structure, {{"ADV_A", "Sling_er", ""}});
  GreatLibraryNames names(*project);
  names.ExportGLNames(entries);
  const std::string once = CrLfLines({"H", "F", "ADV_A\t\"Sling_er\""});
  EXPECT_EQ(kit.Dir.Read(kCopy), once);
  names.ExportGLNames(entries);
  EXPECT_EQ(kit.Dir.Read(kCopy), once);
}

TEST(GreatLibraryNamesExportTest, ExportedNamesImportBack) {
  GameKit kit;
  kit.Dir.Write("prj/strings.txt", CrLfLines({"\"PRJ_gl_str.txt\""}));
  kit.Dir.Write(kCopy, CrLfLines({"HEADER\t\"h\""}));
  auto project = kit.Load();
  const auto structure = NamesStructure(kit, "ADV_", true);
  Entries written;
  AddEntries(written, structure, {{"ADV_A", "Alpha One", "Text of A"}, {"ADV_B", "Beta", "B"}});
  GreatLibraryNames(*project).ExportGLNames(written);
  Entries read;
  AddEntries(read, structure, {{"ADV_A", "", ""}, {"ADV_B", "", ""}});
  GreatLibraryNames(*project).ImportGLNames(read);
  for (std::size_t i = 1; i <= 2; ++i) {
    EXPECT_EQ(read.Item(i)->GLName, written.Item(i)->GLName);
    EXPECT_EQ(read.Item(i)->Article, written.Item(i)->Article);
  }
}

TEST(GreatLibraryNamesExportTest, OriginalStringsFileIsChangedOnlyAfterYes) {
  GameKit kit;
  const std::string original = CrLfLines({"ADV_OLD\t\"old\"", "OTHER\t\"o\""});
  kit.Dir.Write(kStrings, original);
  auto project = kit.Load();
  ASSERT_TRUE(project->OriginalGLStr);
  const auto structure = NamesStructure(kit, "ADV_", false);
  Entries entries;
  AddEntries(entries, structure, {{"ADV_A", "Alpha", ""}});

  // No writes nothing and says which file was kept as it was.
  kit.Host.Answers.push_back(MsgAnswer::No);
  const VarnError refused = ExpectVarnError(
      ErrorNumber::NotExported, [&] { GreatLibraryNames(*project).ExportGLNames(entries); });
  EXPECT_NE(refused.Description().find("The game's own strings file " + kit.Dir.Path() + kStrings +
                                       " was left as it was"),
            std::string::npos)
      << refused.Description();
  EXPECT_EQ(kit.Dir.Read(kStrings), original);
  EXPECT_TRUE(project->OriginalGLStr);
  EXPECT_FALSE(std::filesystem::exists(kit.Prj() + "backups"));
  ASSERT_EQ(kit.Host.Messages.size(), 1u);
  EXPECT_EQ(
      kit.Host.Messages[0].Text,
      "You are about to modify the original gl_str.txt.\r\nAre you sure you wish to do this?");
  EXPECT_EQ(kit.Host.Messages[0].Buttons, MsgButtons::YesNo);
  EXPECT_EQ(kit.Host.Messages[0].Icon, MsgIcon::Question);

  // Asked again on the next export; Yes writes and is not asked a third time.
  kit.Host.Answers.push_back(MsgAnswer::Yes);
  GreatLibraryNames(*project).ExportGLNames(entries);
  EXPECT_EQ(kit.Host.Messages.size(), 2u);
  EXPECT_FALSE(project->OriginalGLStr);
  EXPECT_EQ(kit.Dir.Read(kStrings), CrLfLines({"ADV_A\t\"Alpha\"", "OTHER\t\"o\""}));
  // The game's file as it was is kept beside the project.
  const auto kept = Backups::List(kit.Prj() + "backups/");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0].fileName, "gl_str.txt");
  EXPECT_EQ(kit.Dir.Read("prj/backups/" + kept[0].backupName), original);
  GreatLibraryNames(*project).ExportGLNames(entries);
  EXPECT_EQ(kit.Host.Messages.size(), 2u);
}

// A lore entry named like a troop (UNIT_POLING, where the troops own the lines UNIT_ of one
// level) keeps its line when the troops' names are written, even while the lore file is not
// imported; a troop's old line that no file names any more still goes.
TEST(GreatLibraryNamesExportTest, LinesOfAnotherFilesEntriesInTheGroupStay) {
  DemoGame game([](DemoGame& g) {
    g.Append("game/DEMO_lore.txt",
             "UNIT_POLING {\r\n COST 5\r\n ERA 1\r\n GLICON ICON_LORE_FIRE\r\n}\r\n");
    g.Replace("game/DEMO_gl_str.txt", "UNIT_SCOUT\t\"Scout\"\r\n",
              "UNIT_SCOUT\t\"Scout\"\r\nUNIT_POLING\t\"Punting\"\r\n");
  });
  ASSERT_TRUE(game.ImportProblems.empty());
  ASSERT_EQ(game.EntryOf("lore.str", "UNIT_POLING")->GLName, "Punting");
  File& units = game.FileKeyed("units.str");
  for (const bool loreImported : {true, false}) {
    SCOPED_TRACE(loreImported);
    game.FileKeyed("lore.str").Imported = loreImported;
    game.Replace("game/DEMO_gl_str.txt", "UNIT_SLINGER\t", "UNIT_GONE\t\"Gone\"\r\nUNIT_SLINGER\t");
    game.Project->ExportFiles({&units});
    const std::string names = game.Folder.Read("game/DEMO_gl_str.txt");
    EXPECT_NE(names.find("UNIT_POLING\t\"Punting\"\r\n"), std::string::npos) << names;
    EXPECT_EQ(names.find("UNIT_GONE"), std::string::npos) << names;
  }
  File& lore = game.FileKeyed("lore.str");
  lore.Import(game.Project.get());
  EXPECT_EQ(game.EntryOf("lore.str", "UNIT_POLING")->GLName, "Punting");
}

TEST(GreatLibraryNamesExportTest, RewriteNeedsNoTemporaryFolder) {
  // The new strings file is put together beside the old one, never in the shared
  // temporary folder, which two projects (or two exports) may use at once.
  GameKit kit;
  kit.Dir.Write("prj/strings.txt", CrLfLines({"\"PRJ_gl_str.txt\""}));
  kit.Dir.Write(kCopy, CrLfLines({"ADV_OLD\t\"old\""}));
  kit.Host.Values.TempPath = kit.Dir.Path() + "no such folder/";
  auto project = kit.Load();
  const auto structure = NamesStructure(kit, "ADV_", false);
  Entries entries;
  AddEntries(entries, structure, {{"ADV_A", "Alpha", ""}});
  GreatLibraryNames(*project).ExportGLNames(entries);
  EXPECT_EQ(kit.Dir.Read(kCopy), CrLfLines({"ADV_A\t\"Alpha\""}));
  EXPECT_FALSE(kit.Dir.Exists("tmp/temp.tmp"));
  // The game's file and the project's copy, and nothing else.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(kit.Dir.Path() + "game/data/english"),
                          std::filesystem::directory_iterator()),
            2)
      << "no temporary file is left beside the strings file";
}

TEST(GreatLibraryNamesExportTest, NoEntriesLeaveTheFileUntouched) {
  GameKit kit;
  const std::string text = CrLfLines({"ADV_OLD\t\"old\""});
  kit.Dir.Write(kStrings, text);
  auto project = kit.Load();
  Entries none;
  GreatLibraryNames(*project).ExportGLNames(none);
  EXPECT_EQ(kit.Dir.Read(kStrings), text);
  EXPECT_TRUE(kit.Host.Messages.empty());
}

TEST(GreatLibraryNamesExportTest, PrefixThatWouldTakeEveryLineIsRefused) {
  GameKit kit;
  kit.Dir.Write("prj/strings.txt", CrLfLines({"\"PRJ_gl_str.txt\""}));
  const std::string text = CrLfLines({"ADV_OLD\t\"old\"", "OTHER\t\"o\""});
  kit.Dir.Write(kCopy, text);
  auto project = kit.Load();
  const auto structure = NamesStructure(kit, "*>1", false);
  Entries entries;
  AddEntries(entries, structure, {{"ADV_A", "Alpha", ""}});
  ExpectVarnError(ErrorNumber::InvalidWriteFormat,
                  [&] { GreatLibraryNames(*project).ExportGLNames(entries); });
  EXPECT_EQ(kit.Dir.Read(kCopy), text);
}

// Written as it is, such a name would read back as another word (or as a value), and every
// name after it would pair with the wrong value on the next import.
TEST(GreatLibraryNamesExportTest, NameTheStringsFileCannotHoldIsRefused) {
  GameKit kit;
  kit.Dir.Write("prj/strings.txt", CrLfLines({"\"PRJ_gl_str.txt\""}));
  const std::string text = CrLfLines({"ADV_OLD\t\"old\"", "OTHER\t\"o\""});
  kit.Dir.Write(kCopy, text);
  auto project = kit.Load();
  const std::string comment = project->GLStrFile()->CommentChar();
  ASSERT_FALSE(comment.empty());
  const auto structure = NamesStructure(kit, "ADV_", true);
  struct Case {
    std::string name, reason;
  };
  // The last two would write article lines that read back as another entry's: ADV_A's
  // article line ADV_A_ART would give the entry ADV_A_ART its display name, and the
  // article line ADV_B_ART_X_ART would be taken for the article of ADV_B.
  for (const Case& c : {Case{"ADV_" + comment + "B", "comment mark"}, Case{"ADV_\tB", "delimiter"},
                        Case{"\"ADV_B\"", "double quote"},
                        Case{"ADV_A_ART",
                             "\"ADV_A\" cannot be written to the strings file "
                             "PRJ_gl_str.txt: its article name ADV_A_ART is the name "
                             "of another entry"},
                        Case{"ADV_B_ART_X", "holds the article suffix _ART"}}) {
    Entries entries;
    AddEntries(entries, structure, {{"ADV_A", "Alpha", ""}, {c.name, "Beta", ""}});
    const VarnError error = ExpectVarnError(ErrorNumber::InvalidWriteFormat, [&] {
      GreatLibraryNames(*project).ExportGLNames(entries);
    });
    EXPECT_NE(error.Description().find(c.reason), std::string::npos) << error.Description();
    EXPECT_EQ(kit.Dir.Read(kCopy), text);
  }
}

TEST(GreatLibraryNamesExportTest, MissingStringsFileIsNotCreated) {
  GameKit kit;
  kit.Dir.Write("prj/strings.txt", CrLfLines({"\"PRJ_gl_str.txt\""}));
  auto project = kit.Load();
  std::filesystem::remove(kit.Dir.Path() + kCopy);
  const auto structure = NamesStructure(kit, "ADV_", false);
  Entries entries;
  AddEntries(entries, structure, {{"ADV_A", "Alpha", ""}});
  ExpectVarnError(ErrorNumber::FileNotFound,
                  [&] { GreatLibraryNames(*project).ExportGLNames(entries); });
  EXPECT_FALSE(kit.Dir.Exists(kCopy));
}

}  // namespace
}  // namespace varn::test
