#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "project/File.h"
#include "project/ProjectSession.h"
#include "project/VarnProject.h"
#include "project/VarnProjectTestKit.h"
#include "support/ExpectError.h"
#include "textio/FileAccess.h"
#include "textio/FileReference.h"
#include "textio/VarnError.h"

namespace varn::test {
namespace {

// The sample game with a session over it that logs its hooks: "closing <title>" while the
// project is still there, "closed" once it has gone.
struct SessionKit {
  GameKit Game;
  ProjectSession Session{Game.Host, Game.Host.Values};
  std::vector<std::string> Log;

  SessionKit() {
    Game.Host.Values.DefaultProjectRef.Setup(Game.Prj(), "base.vep");
    Session.Closing = [this] { Log.push_back("closing " + Session.Project()->Title); };
    Session.Closed = [this] {
      Log.push_back(Session.Project() == nullptr ? "closed" : "closed, still open");
    };
  }

  FileReference Ref(const std::string& name) const {
    FileReference reference;
    reference.Setup(Game.Prj(), name);
    return reference;
  }
};

// Each case opens a project file over base.vep, which is open before; the default
// project is base.vep too.
struct OpenCase {
  const char* Name;
  const char* FileName;
  std::string Text;  // written as FileName unless empty
  OpenOutcome Outcome;
  int Error;               // 0: none raised
  const char* TitleAfter;  // "" when no project is open afterwards
  std::vector<std::string> Log;
};

void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.Name; }

class ProjectSessionOpenTest : public testing::TestWithParam<OpenCase> {};

TEST_P(ProjectSessionOpenTest, GivesUpThePreviousProjectOnlyForAFileThatIsThere) {
  const OpenCase& c = GetParam();
  SessionKit kit;
  ASSERT_EQ(kit.Session.OpenDefault(), OpenOutcome::Opened);
  if (!c.Text.empty()) kit.Game.Dir.Write(std::string("prj/") + c.FileName, c.Text);

  if (c.Error != 0) {
    ExpectVarnError(c.Error, [&] { kit.Session.Open(kit.Ref(c.FileName)); });
  } else {
    EXPECT_EQ(kit.Session.Open(kit.Ref(c.FileName)), c.Outcome);
  }

  const VarnProject* project = kit.Session.Project();
  EXPECT_EQ(project == nullptr ? std::string() : project->Title, c.TitleAfter);
  EXPECT_EQ(kit.Log, c.Log);
  EXPECT_EQ(kit.Game.Host.BusyDepth, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProjectSessionOpenTest,
    testing::Values(
        OpenCase{"another project",
                 "other.vep",
                 GameKit::Header() + GameKit::IconRecord() + "@\r\n",
                 OpenOutcome::Opened,
                 0,
                 "Test Title",
                 {"closing Test Title", "closed"}},
        OpenCase{"absent file", "absent.vep", "", OpenOutcome::NotFound, 0, "Test Title", {}},
        OpenCase{"wrong version",
                 "old.vep",
                 CrLfLines({"0.2", "PRJ_", "Old"}),
                 OpenOutcome::WrongVersion,
                 0,
                 "",
                 {"closing Test Title", "closed", "closing ", "closed"}},
        // Half loaded, the project would be written over its own file by the next save.
        OpenCase{"cut short",
                 "cut.vep",
                 CrLfLines({"0.1", "PRJ_", "Cut"}),
                 OpenOutcome::Opened,
                 ErrorNumber::InvalidFormat,
                 "",
                 {"closing Test Title", "closed", "closing Cut", "closed"}}));

TEST(ProjectSessionTest, AWrongVersionIsToldThroughTheHost) {
  SessionKit kit;
  kit.Game.Dir.Write("prj/old.vep", CrLfLines({"0.2", "PRJ_", "Old"}));
  EXPECT_EQ(kit.Session.Open(kit.Ref("old.vep")), OpenOutcome::WrongVersion);
  ASSERT_EQ(kit.Game.Host.Messages.size(), 1u);
  EXPECT_NE(kit.Game.Host.Messages[0].Text.find("old.vep"), std::string::npos);
}

struct GamefileCase {
  const char* Name;
  std::string List;
  int Error;           // 0: none raised
  const char* Title;   // the open project's title afterwards; "" for none
  const char* Prefix;  // the open project's prefix afterwards
};

void PrintTo(const GamefileCase& c, std::ostream* os) { *os << c.Name; }

class ProjectSessionGamefileTest : public testing::TestWithParam<GamefileCase> {};

TEST_P(ProjectSessionGamefileTest, ReadsTheListIntoTheDefaultProjectOrGivesItUp) {
  const GamefileCase& c = GetParam();
  SessionKit kit;
  kit.Game.Dir.Write("prj/MOD_gamefile.txt", c.List);
  ASSERT_EQ(kit.Session.OpenDefault(), OpenOutcome::Opened);
  if (c.Error != 0) {
    ExpectVarnError(c.Error, [&] { kit.Session.ReadGamefile(kit.Game.Prj(), "MOD_gamefile.txt"); });
  } else {
    kit.Session.ReadGamefile(kit.Game.Prj(), "MOD_gamefile.txt");
  }
  const VarnProject* project = kit.Session.Project();
  EXPECT_EQ(project == nullptr ? std::string() : project->Title, c.Title);
  if (project != nullptr) {
    EXPECT_EQ(project->Prefix, c.Prefix);
    EXPECT_EQ(project->Files().Item(2)->DataSource().FileName(), "MOD_units.txt");
  }
  EXPECT_EQ(kit.Game.Host.BusyDepth, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProjectSessionGamefileTest,
    testing::Values(GamefileCase{"whole list",
                                 CrLfLines({"icons.txt", "MOD_units.txt", "strings.txt",
                                            "readme.txt", "Modded", "newsprite.txt",
                                            "Great_Library.txt"}),
                                 0, "Modded", "MOD_"},
                    // The default project must not stay open under the default file's name.
                    GamefileCase{"short list", CrLfLines({"icons.txt", "MOD_units.txt"}),
                                 ErrorNumber::InvalidFormat, "", ""}));

TEST(ProjectSessionTest, ReadingAGamefileNeedsAnOpenProject) {
  SessionKit kit;
  ExpectVarnError(ErrorNumber::NoProject,
                  [&] { kit.Session.ReadGamefile(kit.Game.Prj(), "gamefile.txt"); });
}

// After the properties, the files shown in windows are imported again where needed.
TEST(ProjectSessionTest, ReimportsOnlyFilesThatAreNotImported) {
  SessionKit kit;
  ASSERT_EQ(kit.Session.OpenDefault(), OpenOutcome::Opened);
  VarnProject& project = *kit.Session.Project();
  File* icons = project.Files().Item(1).get();
  File* units = project.Files().Item(2).get();
  icons->Import(&project);
  ASSERT_TRUE(icons->Imported);

  std::vector<File*> through;
  kit.Session.ReimportFiles({icons, nullptr, units}, [&](File& file) {
    through.push_back(&file);
    file.Import(&project);
  });
  EXPECT_EQ(through, std::vector<File*>{units});
  EXPECT_TRUE(units->Imported);
  EXPECT_EQ(kit.Game.Host.BusyDepth, 0);
}

TEST(ProjectSessionTest, AFileThatStillCannotBeImportedRaises1041) {
  SessionKit kit;
  // Two entries are counted and none follows.
  kit.Game.Dir.Write("prj/units.txt", "2\r\n");
  ASSERT_EQ(kit.Session.OpenDefault(), OpenOutcome::Opened);
  File* units = kit.Session.Project()->Files().Item(2).get();
  ExpectVarnError(ErrorNumber::ImportAfterProperties, [&] { kit.Session.ReimportFiles({units}); });
  EXPECT_FALSE(units->Imported);
  // The project stays open: the user may mend the file and try again.
  EXPECT_NE(kit.Session.Project(), nullptr);
}

TEST(ProjectSessionTest, TheSessionGivesItsProjectUpWithoutCallingTheHooksWhenItGoes) {
  std::vector<std::string> log;
  {
    SessionKit kit;
    ASSERT_EQ(kit.Session.OpenDefault(), OpenOutcome::Opened);
    kit.Session.Closing = [&] { log.push_back("closing"); };
    kit.Session.Closed = [&] { log.push_back("closed"); };
  }
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace varn::test
