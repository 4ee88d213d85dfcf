// Project > Restore from backup, and Project > Recent with the user's configuration.
#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <ctime>
#include <filesystem>

#include "entries/Entries.h"
#include "project/Backups.h"
#include "project/File.h"
#include "project/VarnProject.h"
#include "shell/RecentProjects.h"
#include "textio/FileAccess.h"
#include "ui/ProjectWindowsKit.h"
#include "widgets/TextCodec.h"
#include "widgets/WindowSizes.h"

namespace varn::test {
namespace {

// Builds the local time of a fixed day at the given hour. Setting tm_isdst to -1 lets mktime
// decide daylight saving, so the hour shown back in local time is the hour given.
std::time_t At(int hour) {
  std::tm local{};
  local.tm_year = 2026 - 1900;
  local.tm_mon = 11;
  local.tm_mday = 13;
  local.tm_hour = hour;
  local.tm_isdst = -1;
  return std::mktime(&local);
}

// The rows of the backups list as "FILE TIME".
std::vector<std::string> Rows(QTreeWidget* list) {
  // Each row is column 0 and column 1 joined by one space.
  std::vector<std::string> rows;
  for (int i = 0; i < list->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* item = list->topLevelItem(i);
    rows.push_back(TextCodec::FromQString(item->text(0) + QStringLiteral(" ") + item->text(1)));
  }
  return rows;
}

// Fixture for the backup tests: two backups of the units file, kept at 9:00 (ranger version) and
// 10:00 (original). The original is left on disk.
class frmRestoreBackupTest : public ProjectWindowsTest {
 protected:
  void SetUp() override {
    ProjectWindowsTest::SetUp();
    // The user's configuration of this test run starts with no recent projects.
    RecentProjects::Save({});
    Open("projects/demo.vep");
    // Two kept versions of the units file: one with a scout, then one with a ranger.
    Original = Read("game/DEMO_units.txt");
    Ranger = Original;
    // Replaces the whole of "UNIT_SCOUT", which is 10 characters long.
    Ranger.replace(Ranger.find("UNIT_SCOUT"), 10, "UNIT_RANGER");
    Dir.Write("game/DEMO_units.txt", Ranger);
    Backups::Keep(Folder(), PathOf("game/DEMO_units.txt"), At(9));
    Dir.Write("game/DEMO_units.txt", Original);
    Backups::Keep(Folder(), PathOf("game/DEMO_units.txt"), At(10));
    // A backup of a file the project does not name is not offered.
    Backups::Keep(Folder(), Dir.Write("elsewhere.txt", "x"), At(11));
  }
  std::string Folder() const { return PathOf("projects/backups/"); }
  // Runs Project > Restore from backup with the user's actions in the dialog.
  void RunDialog(const std::function<void(QDialog&)>& act) {
    // The handler is queued before the menu item is triggered because the dialog is modal and runs
    // inside the trigger.
    Ui->Modals.push_back({QStringLiteral("frmRestoreBackup"), act});
    Main->MenuItem(QStringLiteral("mnuProjectRestore"))->trigger();
  }

  std::string Original;
  std::string Ranger;
};

// The file is imported first so that its entries can be seen to change. The list shows the newest
// backup first, so row 1 is the 9:00 ranger version. After Yes, the file holds that version and
// its entries are read again.
TEST_F(frmRestoreBackupTest, RestorePutsTheChosenVersionBackAndReadsItAgain) {
  varn::File& units = FileOf("units.str");
  units.Import(Main->Project());
  ASSERT_NE(units.Entries().ItemByName("UNIT_SCOUT"), nullptr);

  Ui->Answers.push_back(MsgAnswer::Yes);
  RunDialog([&](QDialog& dialog) {
    auto* list = Child<QTreeWidget>(&dialog, "lvwBackups");
    EXPECT_EQ(Rows(list), (std::vector<std::string>{"DEMO_units.txt 2026-12-13 10:00:00",
                                                    "DEMO_units.txt 2026-12-13 09:00:00"}));
    list->setCurrentItem(list->topLevelItem(1));
    Child<QPushButton>(&dialog, "cmdRestore")->click();
    // The file as it was before the restore is the 10:00 version already: no third copy.
    EXPECT_EQ(list->topLevelItemCount(), 2);
    Child<QPushButton>(&dialog, "cmdClose")->click();
  });

  EXPECT_EQ(Read("game/DEMO_units.txt"), Ranger);
  EXPECT_NE(units.Entries().ItemByName("UNIT_RANGER"), nullptr);
  EXPECT_EQ(units.Entries().ItemByName("UNIT_SCOUT"), nullptr);
  EXPECT_TRUE(
      Ui->Showed(QStringLiteral("Put DEMO_units.txt back as it was at 2026-12-13 09:00:00?")));
  EXPECT_TRUE(Ui->Showed(QStringLiteral("DEMO_units.txt was restored")));
}

// Answering No to the confirmation leaves the original text on disk, and the backup list keeps its
// two rows.
TEST_F(frmRestoreBackupTest, NoLeavesTheFileAsItIs) {
  Ui->Answers.push_back(MsgAnswer::No);
  RunDialog([&](QDialog& dialog) {
    auto* list = Child<QTreeWidget>(&dialog, "lvwBackups");
    list->setCurrentItem(list->topLevelItem(1));
    Child<QPushButton>(&dialog, "cmdRestore")->click();
    EXPECT_EQ(list->topLevelItemCount(), 2);
    Child<QPushButton>(&dialog, "cmdClose")->click();
  });
  EXPECT_EQ(Read("game/DEMO_units.txt"), Original);
}

// The loop runs twice. Both modal handlers are queued before each trigger because the review
// dialog opens from inside the restore dialog. Cancel leaves the scout; Go On swaps it for the
// ranger, which is one gained and one lost.
TEST_F(frmRestoreBackupTest, WithTheReviewOnTheChangesAreTheQuestion) {
  // The ranger's version replaces the scout: the review shows it instead of the Yes/No
  // question, and Cancel leaves the file and its entries as they are.
  WindowSizes::SetReviewBeforeWriting(true);
  varn::File& units = FileOf("units.str");
  units.Import(Main->Project());
  for (const char* button : {"cmdCancel", "cmdGoOn"}) {
    const bool restored = std::string(button) == "cmdGoOn";
    Ui->Modals.push_back({QStringLiteral("frmRestoreBackup"), [&](QDialog& dialog) {
                            auto* list = Child<QTreeWidget>(&dialog, "lvwBackups");
                            list->setCurrentItem(list->topLevelItem(1));
                            Child<QPushButton>(&dialog, "cmdRestore")->click();
                            Child<QPushButton>(&dialog, "cmdClose")->click();
                          }});
    Ui->Modals.push_back({QStringLiteral("frmReviewChanges"), [&](QDialog& review) {
                            auto* tree = Child<QTreeWidget>(&review, "tvwChanges");
                            EXPECT_EQ(tree->headerItem()->text(1), QStringLiteral("Now"));
                            EXPECT_EQ(tree->headerItem()->text(2), QStringLiteral("After"));
                            EXPECT_TRUE(Child<QLabel>(&review, "lblFiles")
                                            ->text()
                                            .startsWith(QStringLiteral(
                                                "DEMO_units.txt: gains 1, loses 1, changes 0")));
                            Child<QPushButton>(&review, button)->click();
                          }});
    Main->MenuItem(QStringLiteral("mnuProjectRestore"))->trigger();
    EXPECT_FALSE(Ui->Showed(QStringLiteral("Put DEMO_units.txt back"))) << button;
    EXPECT_EQ(Read("game/DEMO_units.txt"), restored ? Ranger : Original) << button;
    EXPECT_EQ(units.Entries().ItemByName("UNIT_RANGER") != nullptr, restored) << button;
    EXPECT_EQ(units.Entries().ItemByName("UNIT_SCOUT") == nullptr, restored) << button;
  }
}

// The opened project goes first and appears only once, and the list is capped at eight. A ninth
// therefore comes first, followed by the first seven of the old eight.
TEST(RecentProjectsTest, NewestFirstOnceAndAtMostEight) {
  struct Case {
    const char* what;
    QStringList before;
    QString opened;
    QStringList after;
  };
  QStringList eight;
  for (int i = 1; i <= 8; ++i) eight << QStringLiteral("/p/%1.vep").arg(i);
  const Case cases[] = {
      {"first", {}, QStringLiteral("/p/a.vep"), {QStringLiteral("/p/a.vep")}},
      {"again moves to the top",
       {QStringLiteral("/p/a.vep"), QStringLiteral("/p/b.vep")},
       QStringLiteral("/p/b.vep"),
       {QStringLiteral("/p/b.vep"), QStringLiteral("/p/a.vep")}},
      {"a ninth drops the oldest", eight, QStringLiteral("/p/9.vep"),
       QStringList{QStringLiteral("/p/9.vep")} + eight.mid(0, 7)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RecentProjects::WithOpened(c.before, c.opened), c.after);
  }
}

// Each item starts "&N ". The title comes next with the path in parentheses, or the path alone
// when there is no title. A '&' in the title or path is doubled so it shows as itself instead of
// marking an access key.
TEST(RecentProjectsTest, MenuItemsShowTitleAndPathAsTyped) {
  struct Case {
    int number;
    QString project;
    QString title;
    QString shown;
  };
  const Case cases[] = {
      {1, QStringLiteral("/p/delta.vep"), QStringLiteral("Deep Delta"),
       QStringLiteral("&1 Deep Delta (/p/delta.vep)")},
      {2, QStringLiteral("/p/old.vep"), QString(), QStringLiteral("&2 /p/old.vep")},
      {3, QStringLiteral("/p/salt&reed.vep"), QStringLiteral("Salt & Reed"),
       QStringLiteral("&3 Salt && Reed (/p/salt&&reed.vep)")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RecentProjects::MenuText(c.number, c.project, c.title), c.shown)
        << c.project.toStdString();
  }
}

// The menu is rebuilt on aboutToShow, so both helpers emit it before reading the actions. Choosing
// row 1 opens default.vep and moves it to the top. Choosing row 1 again, after demo.vep is
// deleted, reports the missing file and drops it from the list.
TEST_F(frmRestoreBackupTest, RecentListsOpenedProjectsAndDropsAMissingOne) {
  const QString demo = QPathOf("projects/demo.vep");
  const QString other = QPathOf("projects/default.vep");
  EXPECT_EQ(RecentProjects::Load(), QStringList{demo});
  RecentProjects::Save({demo, other});

  QMenu* recent = Main->findChild<QMenu*>(QStringLiteral("mnuProjectRecent"));
  ASSERT_NE(recent, nullptr);
  const auto choose = [&](int row) {
    emit recent->aboutToShow();
    ASSERT_GT(recent->actions().size(), row);
    recent->actions()[row]->trigger();
  };
  const auto shown = [&] {
    emit recent->aboutToShow();
    QStringList texts;
    for (const QAction* action : recent->actions()) texts << action->text();
    return texts;
  };
  // Each by its title and path; a project not opened since titles were kept, by its path.
  EXPECT_EQ(shown(), (QStringList{QStringLiteral("&1 Deep Delta (") + demo + u')',
                                  QStringLiteral("&2 ") + other}));
  // Opening another project asks this question first, and No answers it.
  Ui->Answers.push_back(MsgAnswer::No);  // "Export all files now?"
  choose(1);
  EXPECT_EQ(Main->Project()->ProjectFile()->FileName(), "default.vep");
  EXPECT_EQ(RecentProjects::Load(), (QStringList{other, demo}));
  EXPECT_EQ(shown(), (QStringList{QStringLiteral("&1 Reedhollow (") + other + u')',
                                  QStringLiteral("&2 Deep Delta (") + demo + u')'}));

  std::filesystem::remove(PathOf("projects/demo.vep"));
  choose(1);
  EXPECT_TRUE(Ui->Showed(QStringLiteral("is no longer there")));
  EXPECT_EQ(RecentProjects::Load(), QStringList{other});
}

}  // namespace
}  // namespace varn::test
