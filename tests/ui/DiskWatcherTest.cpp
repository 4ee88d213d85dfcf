// Data files changed on disk by another program while they are imported.
#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>

#include "document/FileDocument.h"
#include "entries/Entry.h"
#include "project/File.h"
#include "project/VarnProject.h"
#include "shell/DiskWatcher.h"
#include "structure/Structure.h"
#include "ui/EditorTestKit.h"
#include "widgets/WindowSizes.h"

namespace varn::test {
namespace {

constexpr const char* kLore = "game/DEMO_lore.txt";

QString Q(const char* text) { return QString::fromLatin1(text); }

class DiskWatcherTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    Open("projects/demo.vep");
    Editor = OpenEditor("lore.str");
    ASSERT_NE(Editor, nullptr);
    Watcher = Main->findChild<DiskWatcher*>();
    ASSERT_NE(Watcher, nullptr);
    Spy = std::make_unique<QSignalSpy>(Watcher, &DiskWatcher::Checked);
    Original = Read(kLore);
  }

  // The lore file as another program leaves it: the first cost changed to Cost.
  std::string WithFirstCost(const char* cost) const {
    std::string text = Original;
    text.replace(text.find("COST 10"), 7, std::string("COST ") + cost);
    return text;
  }
  // Another program changes the first cost to Cost, and the user answers Yes to the
  // question; returns once the watcher has looked at the file Checks times in all.
  void ChangeAndAnswerYes(const char* cost, int checks) {
    Dir.Write(kLore, WithFirstCost(cost));
    Ui->Answers.push_back(MsgAnswer::Yes);
    WaitForChecks(checks);
  }
  // Waits until the watcher has looked at the lore file Times times in all.
  void WaitForChecks(int times = 1) { QTRY_VERIFY_WITH_TIMEOUT(Spy->count() >= times, 10000); }
  QLineEdit* CostBox() {
    auto* box = qobject_cast<QLineEdit*>(
        Editor->ArgControlOf(FileOf("lore.str").Structure()->Fields().Item("COST").get()));
    EXPECT_NE(box, nullptr);
    return box;
  }
  std::string FirstCost() { return ValueOf(*EntryNamed("lore.str", "LORE_FIRE"), "COST"); }

  frmEditingEntriesAndFields* Editor = nullptr;
  DiskWatcher* Watcher = nullptr;
  std::unique_ptr<QSignalSpy> Spy;
  std::string Original;
};

TEST_F(DiskWatcherTest, WatchesTheImportedDataFilesOnlyUntilTheProjectCloses) {
  const auto watched = [this] {
    QStringList files = Watcher->WatchedFiles();
    files.sort();
    return files;
  };
  const auto path = [this](const char* file) {
    return QFileInfo(QPathOf(file)).absoluteFilePath();
  };
  // The lore's editor, and the troops its link lists read.
  EXPECT_EQ(watched(), (QStringList{path(kLore), path("game/DEMO_units.txt")}));
  // The troops' editor, and the raiders that name troops.
  OpenEditor("units.str");
  EXPECT_EQ(watched(),
            (QStringList{path(kLore), path("game/DEMO_units.txt"), path("game/raiders.txt")}));

  // A change that comes as the project is given up asks nothing.
  Dir.Write(kLore, WithFirstCost("15"));
  Ui->Answers.push_back(MsgAnswer::No);  // "Export all files now?"
  ASSERT_TRUE(Main->CloseProject());
  EXPECT_TRUE(Watcher->WatchedFiles().isEmpty());
  QTest::qWait(3 * DiskWatcher::kSettleTime);
  EXPECT_EQ(Ui->Messages.size(), 1u);
}

// How other programs save a file: in place, by renaming a new file over it, or by deleting
// it and writing it anew. Each is noticed, and Yes imports the file again into the editor.
class SavedByAnotherProgram : public DiskWatcherTest,
                              public testing::WithParamInterface<const char*> {};

TEST_P(SavedByAnotherProgram, YesImportsTheFileAgainAndTheEditorShowsIt) {
  const std::string style = GetParam();
  const std::string changed = WithFirstCost("15");
  if (style == "in place") {
    Dir.Write(kLore, changed);
  } else if (style == "renamed over") {
    Dir.Write("game/DEMO_lore.txt.new", changed);
    std::filesystem::rename(PathOf("game/DEMO_lore.txt.new"), PathOf(kLore));
  } else {
    std::filesystem::remove(PathOf(kLore));
    QTest::qWait(20);
    Dir.Write(kLore, changed);
  }
  Ui->Answers.push_back(MsgAnswer::Yes);
  WaitForChecks();

  ASSERT_EQ(Ui->Messages.size(), 1u) << Ui->MessageTexts().join(Q(" | ")).toStdString();
  EXPECT_EQ(Ui->Messages[0].Text,
            Q("DEMO_lore.txt has been changed on disk by another program.\r\nImport it again?"));
  EXPECT_EQ(Ui->Messages[0].Icon, MsgIcon::Question);
  EXPECT_EQ(FirstCost(), "15");
  ClickEntry(Editor, "LORE_FIRE");
  EXPECT_EQ(CostBox()->text(), Q("15"));
  EXPECT_FALSE(FileOf("lore.str").Changed);
}

INSTANTIATE_TEST_SUITE_P(Styles, SavedByAnotherProgram,
                         testing::Values("in place", "renamed over", "deleted and written anew"));

TEST_F(DiskWatcherTest, NoKeepsEditsNotYetExportedAndOnlyAFurtherChangeAsksAgain) {
  ClickEntry(Editor, "LORE_FIRE");
  // Typed, not yet left: the window's edit counts among the file's edits.
  CostBox()->setText(Q("77"));
  Dir.Write(kLore, WithFirstCost("15"));
  Ui->Answers.push_back(MsgAnswer::No);
  WaitForChecks();

  ASSERT_EQ(Ui->Messages.size(), 1u);
  EXPECT_EQ(Ui->Messages[0].Text,
            Q("DEMO_lore.txt has been changed on disk by another program, and it holds edits "
              "made here that are not yet exported.\r\nImport it again and drop those edits?\r\n"
              "No keeps the edits; exporting them later writes over the file on disk."));
  EXPECT_EQ(FirstCost(), "77");
  EXPECT_TRUE(FileOf("lore.str").Changed);
  EXPECT_EQ(Read(kLore), WithFirstCost("15")) << "the file on disk is left alone";

  // The same bytes again (a touch) ask nothing; different ones ask again.
  Dir.Write(kLore, WithFirstCost("15"));
  WaitForChecks(2);
  EXPECT_EQ(Ui->Messages.size(), 1u);
  ChangeAndAnswerYes("16", 3);
  EXPECT_EQ(Ui->Messages.size(), 2u);
  EXPECT_EQ(FirstCost(), "16");
  EXPECT_EQ(CostBox()->text(), Q("16")) << "the entry shown follows the file read again";
}

TEST_F(DiskWatcherTest, TheEditorsOwnExportAsksNothingAndTheFileStaysWatched) {
  varn::File& lore = FileOf("lore.str");
  ClickEntry(Editor, "LORE_FIRE");
  CostBox()->setText(Q("33"));
  Editor->Save();
  Main->Project()->ExportFiles({&lore});
  Main->NoteFileStates();
  ASSERT_NE(Read(kLore), Original);
  WaitForChecks();
  EXPECT_TRUE(Ui->Messages.empty()) << Ui->MessageTexts().join(Q(" | ")).toStdString();

  // The export replaced the file by renaming; a later change is still noticed.
  ChangeAndAnswerYes("15", 2);
  EXPECT_EQ(Ui->Messages.size(), 1u);
  EXPECT_EQ(FirstCost(), "15");
}

TEST_F(DiskWatcherTest, ADeletedFileIsToldOnceAndItsEntriesAreKept) {
  std::filesystem::remove(PathOf(kLore));
  WaitForChecks();
  ASSERT_EQ(Ui->Messages.size(), 1u);
  EXPECT_EQ(Ui->Messages[0].Text,
            Q("DEMO_lore.txt was deleted or moved away on disk.\r\nIts entries stay here as "
              "they were imported; exporting the file writes it again."));
  EXPECT_EQ(Ui->Messages[0].Buttons, MsgButtons::OK);
  EXPECT_EQ(FileOf("lore.str").Entries().Count(), 5u);
  EXPECT_TRUE(FileOf("lore.str").Imported);

  // Written anew later, it is offered again.
  ChangeAndAnswerYes("15", 2);
  EXPECT_EQ(Ui->Messages.size(), 2u);
  EXPECT_EQ(FirstCost(), "15");
}

TEST_F(DiskWatcherTest, ManyQuickWritesAskOnce) {
  for (const char* cost : {"11", "12", "13", "14"}) {
    std::ofstream(PathOf(kLore), std::ios::binary | std::ios::trunc) << WithFirstCost(cost);
  }
  Ui->Answers.push_back(MsgAnswer::Yes);
  WaitForChecks();
  QTest::qWait(2 * DiskWatcher::kSettleTime);
  EXPECT_EQ(Ui->Messages.size(), 1u);
  EXPECT_EQ(Spy->count(), 1);
  EXPECT_EQ(FirstCost(), "14");
}

TEST_F(DiskWatcherTest, TheQuestionWaitsForAnOpenModalDialog) {
  QDialog dialog(Main.get());
  dialog.setModal(true);
  dialog.show();
  ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
  Dir.Write(kLore, WithFirstCost("15"));
  QTest::qWait(3 * DiskWatcher::kSettleTime);
  EXPECT_TRUE(Ui->Messages.empty());
  EXPECT_EQ(Spy->count(), 0);

  dialog.hide();
  Ui->Answers.push_back(MsgAnswer::Yes);
  WaitForChecks();
  EXPECT_EQ(Ui->Messages.size(), 1u);
  EXPECT_EQ(FirstCost(), "15");
}

TEST_F(DiskWatcherTest, WithTheReviewOnWhatReadingAgainChangesIsTheQuestion) {
  WindowSizes::SetReviewBeforeWriting(true);
  ClickEntry(Editor, "LORE_FIRE");
  CostBox()->setText(Q("77"));
  // Cancel keeps the edits, Reload reads the file again; no Yes/No question comes.
  struct Case {
    const char* OnDisk;
    const char* Button;
    const char* Kept;
  };
  const Case cases[] = {{"15", "cmdCancel", "77"}, {"16", "cmdGoOn", "16"}};
  int checks = 0;
  for (const Case& c : cases) {
    // The edit still stands in the editor both times.
    const QString change = Q("COST | 77 | ") + Q(c.OnDisk);
    Ui->Modals.push_back({QStringLiteral("frmReviewChanges"), [&](QDialog& review) {
                            auto* tree = Child<QTreeWidget>(&review, "tvwChanges");
                            EXPECT_EQ(tree->headerItem()->text(1), Q("Now"));
                            EXPECT_EQ(tree->headerItem()->text(2), Q("After"));
                            QStringList rows;
                            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                              rows << (*it)->text(0) + Q(" | ") + (*it)->text(1) + Q(" | ") +
                                          (*it)->text(2);
                            EXPECT_TRUE(rows.contains(change)) << rows.join(Q("\n")).toStdString();
                            Child<QPushButton>(&review, c.Button)->click();
                          }});
    Dir.Write(kLore, WithFirstCost(c.OnDisk));
    WaitForChecks(++checks);
    EXPECT_TRUE(Ui->Messages.empty()) << c.Button;
    EXPECT_EQ(FirstCost(), c.Kept) << c.Button;
    EXPECT_EQ(Read(kLore), WithFirstCost(c.OnDisk)) << "the file on disk is left alone";
  }
}

}  // namespace
}  // namespace varn::test
