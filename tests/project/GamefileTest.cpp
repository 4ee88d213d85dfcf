/*
 * Tests how a project writes and reads its game file list. ExportAll writes the four data file
 * names, the title, the new sprite name and the Great Library name as CR LF lines, and
 * LoadFromGamefile reads them back through the FileAccess handed over by SetGamefile. Each test
 * sets that reader before calling LoadFromGamefile. Other tests cover which files ExportAll
 * writes, how export failures are gathered into one ExportFailed while later files are still
 * written, how the prefix and editable flags follow from names, and how a damaged list is refused
 * before anything changes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "entries/Entry.h"
#include "project/ExportFailed.h"
#include "project/File.h"
#include "project/VarnProject.h"
#include "project/VarnProjectTestKit.h"
#include "support/ExpectError.h"
#include "textio/FileAccess.h"
#include "textio/VarnError.h"

namespace varn::test {
namespace {

// A game file list reader as the main window makes it: no comment string, no delimiters.
std::unique_ptr<FileAccess> ListAccess(const std::string& folder, const std::string& name) {
  auto list = std::make_unique<FileAccess>();
  list->Setup("", "", 0);
  // kit.Prj() ends with a separator, so the reader's full name is the folder followed directly by
  // name.
  list->SetFileByName(name, folder);
  return list;
}

// Returns the bare file names of the project's data sources in project order. The tests use it to
// see whether a list was applied.
std::vector<std::string> DataNames(const VarnProject& project) {
  std::vector<std::string> names;
  for (const auto& file : project.Files()) names.push_back(file->DataSource().FileName());
  return names;
}

// Writes the list into the project folder, loads the default project, sets the list reader and
// only then reads the list.
std::unique_ptr<VarnProject> ReadList(GameKit& kit, const std::string& name,
                                      const std::string& text) {
  kit.Dir.Write("prj/" + name, text);
  auto project = kit.Load();
  project->SetGamefile(ListAccess(kit.Prj(), name));
  project->LoadFromGamefile();
  return project;
}

TEST(GamefileTest, ExportAllWritesTheListThatLoadFromGamefileReadsBack) {
  GameKit kit;
  auto project = kit.Load();
  project->SetGamefile(ListAccess(kit.Prj(), "PRJ_gamefile.txt"));
  // An empty folder is given here. After reloading, the file still sits in the default project's
  // folder, kit.Prj().
  project->Files().Item(2)->DataSource().SetFileByName("PRJ_units.txt", "");
  project->Title = "Round Trip";
  project->NewSprite()->SetFileByName("PRJ_newsprite.txt", "");
  project->GreatLibrary()->SetFileByName("PRJ_Great_Library.txt", "");
  // The list is written in this order: four data file names, the title, the new sprite name and
  // the Great Library name, each line ending in CR LF.
  project->ExportAll();

  EXPECT_EQ(kit.Dir.Read("prj/PRJ_gamefile.txt"),
            CrLfLines({"icons.txt", "PRJ_units.txt", "strings.txt", "readme.txt", "Round Trip",
                       "PRJ_newsprite.txt", "PRJ_Great_Library.txt"}));
  // Nothing was imported, so no data file was written.
  EXPECT_EQ(kit.Dir.Read("prj/units.txt"), "0\r\n");
  // units.txt was not imported, so no file under its new name is created.
  EXPECT_FALSE(kit.Dir.Exists("prj/PRJ_units.txt"));

  auto fresh = kit.Load();
  fresh->SetGamefile(ListAccess(kit.Prj(), "PRJ_gamefile.txt"));
  fresh->LoadFromGamefile();
  EXPECT_EQ(DataNames(*fresh), DataNames(*project));
  EXPECT_EQ(fresh->Title, "Round Trip");
  // The prefix comes from the list name PRJ_gamefile.txt.
  EXPECT_EQ(fresh->Prefix, "PRJ_");
  EXPECT_EQ(fresh->NewSprite()->FullName(), kit.Prj() + "PRJ_newsprite.txt");
  // The new sprite file resolves in the project folder, while the Great Library file resolves in
  // the game folder.
  EXPECT_EQ(fresh->GreatLibrary()->FullName(), kit.Dir.Path() + "game/PRJ_Great_Library.txt");
  // Folders stay those of the default project.
  EXPECT_EQ(fresh->Files().Item(2)->DataSource().FullName(), kit.Prj() + "PRJ_units.txt");
  // Files are counted from 1, and the GL file here is the first one.
  EXPECT_EQ(fresh->GLFile(), fresh->Files().Item(1).get());
}

TEST(GamefileTest, ExportAllExportsImportedEditableFilesTheStringsFileToo) {
  GameKit kit;
  auto project = kit.Load();
  const auto& strings = project->Files().Item("strings.str");
  const auto& readme = project->Files().Item("readme.txt");
  strings->Editable = true;
  // A file is written only once it is both editable and imported. The status line counts exactly
  // these two files.
  strings->Import(project.get());
  strings->FileAsString = "changed";
  readme->Editable = true;
  readme->Import(project.get());
  readme->FileAsString = "New text";
  project->ExportAll();
  EXPECT_EQ(kit.Dir.Read("prj/readme.txt"), "New text");
  EXPECT_EQ(kit.Dir.Read("prj/strings.txt"), "changed");
  // Files not imported are not written.
  EXPECT_EQ(kit.Dir.Read("prj/units.txt"), "0\r\n");
  EXPECT_EQ(kit.Host.StatusTexts.back(), "Exported 2 files");
}

TEST(GamefileTest, ExportAllWritesTheStringsFileBeforeDisplayNamesAreMergedIntoIt) {
  // Here the strings file is itself the file that holds the display names: typed text and
  // changed names must both reach it.
  GameKit kit;
  kit.Dir.Write("prj/units.txt", CrLfLines({"1", "ADV_A\t{", "}"}));
  // This project's strings record ties strings.str to gl_str.txt, which the next assertion
  // confirms is the project's GLStrFile.
  kit.Dir.Write("prj/names.vep",
                GameKit::Header() + GameKit::IconRecord() + GameKit::UnitsRecord("True", "0") +
                    CrLfLines({"%s\tstrings.str\t%cdata/%l/\tgl_str.txt\tTrue\t0"}) + "@\r\n");
  auto project = kit.Load("names.vep");
  const auto& units = project->Files().Item("units.str");
  const auto& strings = project->Files().Item("strings.str");
  ASSERT_EQ(strings->DataSource().FullName(), project->GLStrFile()->FullName());
  units->Import(project.get());
  strings->Import(project.get());
  ASSERT_TRUE(units->Imported);
  units->Entries().Item(1)->GLName = "Renamed";
  strings->FileAsString += "TYPED\t\"by hand\"";
  // It is the game's own strings file, named by no copy: the names are written after a Yes.
  kit.Host.Answers.push_back(MsgAnswer::Yes);
  project->ExportAll();
  // The result holds both the renamed display name with its empty article line and the typed line.
  // Neither write overwrites the other.
  EXPECT_EQ(kit.Dir.Read("game/data/english/gl_str.txt"),
            CrLfLines({"ADV_A\t\"Renamed\"", "", "ADV_A_ART\t\"\"", "TYPED\t\"by hand\""}));
}

TEST(GamefileTest, ExportGoesOnPastAFileThatFailsAndListsEveryFailure) {
  GameKit kit;
  auto project = kit.Load();
  const auto& strings = project->Files().Item("strings.str");
  const auto& readme = project->Files().Item("readme.txt");
  const auto& units = project->Files().Item("units.str");
  for (const auto& file : {strings, readme}) {
    file->Editable = true;
    file->Import(project.get());
    file->FileAsString = "New text";
  }
  units->Import(project.get());
  // The first file cannot be written; the one after it still is.
  std::filesystem::permissions(kit.Prj() + "strings.txt", std::filesystem::perms::owner_read |
                                                              std::filesystem::perms::group_read |
                                                              std::filesystem::perms::others_read);
  // ...and neither can a file holding a name that holds the comment mark.
  std::string key = "Bad//Name";
  // The name contains the comment mark "//", so units.txt cannot hold it.
  units->Entries().Add(units->Structure(), key)->Name = "Bad//Name";
  try {
    // All three files are attempted. The failures reach ExportFailed in file order, and readme.txt
    // is still written.
    project->ExportFiles({strings.get(), units.get(), readme.get()});
    ADD_FAILURE() << "no error";
  } catch (const ExportFailed& failed) {
    ASSERT_EQ(failed.Failures().size(), 2u);
    EXPECT_EQ(failed.Failures()[0].FileName, "strings.txt");
    EXPECT_EQ(failed.Failures()[1].FileName, "units.txt");
    const std::string& text = failed.Description();
    EXPECT_EQ(text.find("2 files were not exported:\r\n"), 0u) << text;
    EXPECT_NE(text.find("strings.txt is read-only"), std::string::npos) << text;
    EXPECT_NE(text.find("\"Bad//Name\" cannot be written to units.txt"), std::string::npos) << text;
    // The description speaks of files and names only, with no "sub Export" text in it.
    EXPECT_EQ(text.find("sub Export"), std::string::npos) << text;
  }
  EXPECT_EQ(kit.Dir.Read("prj/readme.txt"), "New text");
  // The failed files keep their previous contents.
  EXPECT_EQ(kit.Dir.Read("prj/strings.txt"), CrLfLines({"\"gl_str.txt\"", "\"other_str.txt\""}));
  EXPECT_EQ(kit.Dir.Read("prj/units.txt"), "0\r\n");
  EXPECT_EQ(kit.Host.StatusTexts.back(), "Exported 1 file; 2 not exported");
  using Step = std::pair<std::size_t, std::size_t>;
  // There is one progress step per file, counted from 0 out of 3, and a final (0, 0) step.
  EXPECT_EQ(kit.Host.ProgressSteps, (std::vector<Step>{{0, 3}, {1, 3}, {2, 3}, {0, 0}}));
}

// The prefix runs up to and including the first underscore of the list name. A name without an
// underscore becomes its whole self plus "_", as in "gamefile.txt_".
TEST(GamefileTest, PrefixComesFromTheListName) {
  const std::string list = CrLfLines(
      {"icons.txt", "units.txt", "strings.txt", "readme.txt", "Title", "newsprite.txt", "gl.txt"});
  {
    GameKit kit;
    EXPECT_EQ(ReadList(kit, "PRJ_gamefile.txt", list)->Prefix, "PRJ_");
  }
  {
    GameKit kit;
    EXPECT_EQ(ReadList(kit, "gamefile.txt", list)->Prefix, "gamefile.txt_");
  }
  {
    GameKit kit;
    EXPECT_EQ(ReadList(kit, "A_B_gamefile.txt", list)->Prefix, "A_");
  }
}

TEST(GamefileTest, NamesWithUnderscoreMakeFilesEditable) {
  GameKit kit;
  // This strings file names PRJ_gl_str.txt, so after the load the project's strings file is that
  // copy and no longer the game's original.
  kit.Dir.Write("prj/PRJ_strings.txt", CrLfLines({"\"PRJ_gl_str.txt\""}));
  auto project =
      ReadList(kit, "PRJ_gamefile.txt",
               CrLfLines({"PRJ_icons.txt", "units.txt", "PRJ_strings.txt", " readme.txt", "Title",
                          "newsprite.txt", "gl.txt", "extra line", "and another"}));
  // The name PRJ_icons.txt carries an underscore, so its file becomes editable. PRJ_strings.txt,
  // file 3, follows the same rule.
  EXPECT_TRUE(project->Files().Item(1)->Editable);
  // units.txt keeps the default project's flag (True), readme.txt its False.
  EXPECT_TRUE(project->Files().Item(2)->Editable);
  EXPECT_TRUE(project->Files().Item(3)->Editable);
  EXPECT_FALSE(project->Files().Item(4)->Editable);
  // Lines are taken as they stand.
  EXPECT_EQ(project->Files().Item(4)->DataSource().FileName(), " readme.txt");
  EXPECT_EQ(project->Title, "Title");
  // The strings file is linked again under its new name.
  EXPECT_EQ(project->GLStrFile()->FileName(), "PRJ_gl_str.txt");
  EXPECT_FALSE(project->OriginalGLStr);
}

// A list saved by a Linux editor: every lone LF ends a line, as CR LF does.
TEST(GamefileTest, ListWithLineFeedsOnlyIsRead) {
  GameKit kit;
  auto project = ReadList(kit, "PRJ_gamefile.txt",
                          "icons.txt\nunits.txt\nstrings.txt\nreadme.txt\nLinux Title\nnews.txt\n"
                          "lib.txt\n");
  EXPECT_EQ(DataNames(*project),
            (std::vector<std::string>{"icons.txt", "units.txt", "strings.txt", "readme.txt"}));
  EXPECT_EQ(project->Title, "Linux Title");
  EXPECT_EQ(project->NewSprite()->FileName(), "news.txt");
  EXPECT_EQ(project->GreatLibrary()->FileName(), "lib.txt");
}

TEST(GamefileTest, NumberedCopiesFollowTheNewName) {
  GameKit kit;
  auto project = ReadList(kit, "PRJ_gamefile.txt",
                          CrLfLines({"icons.txt", "PRJ_units.txt", "strings.txt", "readme.txt",
                                     "Title", "newsprite.txt", "gl.txt"}));
  // The numbered copy puts its number before the extension of the new name: PRJ_units.txt becomes
  // PRJ_units0.txt.
  EXPECT_EQ(project->Files().Item(2)->DataSource(0)->FullName(), kit.Prj() + "PRJ_units0.txt");
}

TEST(GamefileTest, DamagedListIsRefusedBeforeAnythingChanges) {
  struct Case {
    std::string Name;
    std::string Text;
    std::string Mention;
  };
  const std::vector<Case> cases = {
      {"empty list", "", "line 1: the name of data file 1 of 4 is missing"},
      {"fewer names than files", CrLfLines({"PRJ_icons.txt", "PRJ_units.txt"}),
       "line 3: the name of data file 3 of 4 is missing"},
      {"no title", CrLfLines({"a.txt", "b.txt", "strings.txt", "d.txt"}),
       "line 5: the project title is missing"},
      {"no Great Library name", CrLfLines({"a.txt", "b.txt", "strings.txt", "d.txt", "T", "n.txt"}),
       "line 7: the Great Library file's name is missing"},
      {"empty name", CrLfLines({"a.txt", "", "strings.txt", "d.txt", "T", "n.txt", "g.txt"}),
       "line 2: the file name \"\" is empty"},
      {"empty title", CrLfLines({"a.txt", "b.txt", "strings.txt", "d.txt", "", "n.txt", "g.txt"}),
       "line 5: the project title is empty"},
      {"folder in name",
       CrLfLines({"a.txt", "../../b.txt", "strings.txt", "d.txt", "T", "n.txt", "g.txt"}),
       "line 2: the file name \"../../b.txt\" contains a folder separator"},
  };
  for (const auto& c : cases) {
    GameKit kit;
    kit.Dir.Write("prj/MOD_gamefile.txt", c.Text);
    auto project = kit.Load();
    project->SetGamefile(ListAccess(kit.Prj(), "MOD_gamefile.txt"));
    SCOPED_TRACE(c.Name);
    // The error is InvalidFormat, and its description holds the list name followed by the case's
    // mention.
    const VarnError error =
        ExpectVarnError(ErrorNumber::InvalidFormat, [&] { project->LoadFromGamefile(); });
    EXPECT_NE(error.Description().find("MOD_gamefile.txt, " + c.Mention), std::string::npos)
        << c.Name << ": " << error.Description();
    // After a refusal the default project's prefix, title, data names and new sprite name are all
    // unchanged, so the list is checked before any of it is applied.
    EXPECT_EQ(project->Prefix, "PRJ_") << c.Name;
    EXPECT_EQ(project->Title, "Test Title") << c.Name;
    EXPECT_EQ(DataNames(*project),
              (std::vector<std::string>{"icons.txt", "units.txt", "strings.txt", "readme.txt"}))
        << c.Name;
    EXPECT_EQ(project->NewSprite()->FileName(), "newsprite.txt") << c.Name;
  }
}

}  // namespace
}  // namespace varn::test
