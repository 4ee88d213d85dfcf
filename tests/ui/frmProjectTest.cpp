// The project window: its filters, import and export of the selection, opening editing
// windows, and the layout that keeps the list's margins.
#include <QCheckBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QUndoStack>
#include <filesystem>
#include <map>

#include "document/ChangeText.h"
#include "document/DocumentManager.h"
#include "document/FileDocument.h"
#include "editor/frmEditingNoStructure.h"
#include "project/File.h"
#include "project/VarnProject.h"
#include "projectwin/frmProject.h"
#include "textio/FileAccess.h"
#include "ui/ProjectWindowsKit.h"
#include "widgets/ChildWindow.h"
#include "widgets/ListView.h"
#include "widgets/Twips.h"

namespace varn::test {
namespace {

// Fixture for the project window tests. Each test opens the project itself, so that a test can
// size and show the main window before the project window exists.
class frmProjectTest : public ProjectWindowsTest {
 protected:
  // Has the main form display its project window and returns it as frmProject. A failed cast is
  // reported and gives null.
  frmProject* ShowWindow() {
    Main->DisplayProjectWindow();
    auto* window = dynamic_cast<frmProject*>(Main->ProjectWindow());
    EXPECT_NE(window, nullptr);
    return window;
  }
  ListView* List(frmProject* window) { return Child<ListView>(window, "lstFiles"); }
  // Replaces the whole selection with exactly the given files. The current item is left alone.
  void Select(frmProject* window, std::initializer_list<const char*> keys) {
    List(window)->clearSelection();
    for (const char* key : keys) ItemOf(*List(window), key)->setSelected(true);
  }
};

// By default the dummy file is hidden and files that cannot be edited are shown, so seven of the
// eight files appear. Column 1 reads Yes or No for editable.
TEST_F(frmProjectTest, NewWindowHidesDummyFilesAndShowsUneditableOnes) {
  Open("projects/demo.vep");
  frmProject* window = ShowWindow();
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Deep Delta"));
  EXPECT_TRUE(Child<QCheckBox>(window, "chkHideDummyFiles")->isChecked());
  EXPECT_FALSE(Child<QCheckBox>(window, "chkHideUneditableFiles")->isChecked());
  // ambience.str is the dummy file; raiders, terrain and chronicle are not edited.
  EXPECT_EQ(
      ItemTexts(*List(window)),
      (std::vector<std::string>{"DEMO_lore.txt", "DEMO_units.txt", "raiders.txt", "terrain.txt",
                                "chronicle.txt", "DEMO_textdb.txt", "DEMO_glicons.txt"}));
  EXPECT_EQ(ItemOf(*List(window), "raiders.str")->text(1), QStringLiteral("No"));
  EXPECT_EQ(ItemOf(*List(window), "units.str")->text(1), QStringLiteral("Yes"));
}

// Each checkbox click rebuilds the list. With files that cannot be edited hidden, four remain.
// With neither filter, all eight show, ambience in its project position.
TEST_F(frmProjectTest, CheckBoxesRebuildTheListUnderTheNewFilter) {
  Open("projects/demo.vep");
  frmProject* window = ShowWindow();
  Child<QCheckBox>(window, "chkHideUneditableFiles")->click();
  EXPECT_EQ(ItemTexts(*List(window)),
            (std::vector<std::string>{"DEMO_lore.txt", "DEMO_units.txt", "DEMO_textdb.txt",
                                      "DEMO_glicons.txt"}));
  Child<QCheckBox>(window, "chkHideUneditableFiles")->click();
  Child<QCheckBox>(window, "chkHideDummyFiles")->click();
  EXPECT_EQ(ItemTexts(*List(window)),
            (std::vector<std::string>{"DEMO_lore.txt", "DEMO_units.txt", "raiders.txt",
                                      "terrain.txt", "chronicle.txt", "DEMO_textdb.txt",
                                      "ambience.txt", "DEMO_glicons.txt"}));
}

// The dummy filter is switched off so that ambience can be selected. Of the three selected files
// only terrain is imported: the dummy file is skipped, and the already imported chronicle keeps
// its changes in memory.
TEST_F(frmProjectTest, ImportSelectedSkipsDummyAndImportedFiles) {
  Open("projects/demo.vep");
  frmProject* window = ShowWindow();
  Child<QCheckBox>(window, "chkHideDummyFiles")->click();
  // chronicle is imported already and changed in memory: importing it again would lose that.
  FileOf("chronicle.str").Import(Main->Project());
  FileOf("chronicle.str").FileAsString = "changed in memory";
  Select(window, {"chronicle.str", "ambience.str", "terrain.str"});
  Child<QPushButton>(window, "cmdImport")->click();
  EXPECT_TRUE(FileOf("terrain.str").Imported);
  EXPECT_FALSE(FileOf("ambience.str").Imported);
  EXPECT_EQ(FileOf("chronicle.str").FileAsString, "changed in memory");
  EXPECT_FALSE(FileOf("lore.str").Imported);  // not selected
}

// Export writes a file only if it is both imported and editable. Chronicle fails the second test
// and lore the first, so neither file on disk changes and no message is shown.
TEST_F(frmProjectTest, ExportSelectedSkipsFilesNotImportedOrNotEditable) {
  Open("projects/demo.vep");
  frmProject* window = ShowWindow();
  FileOf("chronicle.str").Import(Main->Project());  // imported, not editable
  FileOf("chronicle.str").FileAsString = "must not be written";
  const std::string chronicle = Read("game/chronicle.txt");
  const std::string lore = Read("game/DEMO_lore.txt");
  Select(window, {"chronicle.str", "lore.str"});  // lore: editable, never imported
  Child<QPushButton>(window, "cmdExport")->click();
  EXPECT_TRUE(Ui->Messages.empty());
  EXPECT_EQ(Read("game/chronicle.txt"), chronicle);
  EXPECT_EQ(Read("game/DEMO_lore.txt"), lore);
}

// Deleting the two prefixed files shows that export writes them fresh from memory. Chronicle is
// made editable so that export accepts it, and its text is written with its CRLF line breaks as
// they are.
TEST_F(frmProjectTest, ExportSelectedExportsEachSelectedFileOnce) {
  Open("projects/demo.vep");
  frmProject* window = ShowWindow();
  for (const char* key : {"lore.str", "units.str", "chronicle.str"}) {
    FileOf(key).Import(Main->Project());
  }
  FileOf("chronicle.str").Editable = true;
  FileOf("chronicle.str").FileAsString = "line one\r\nline two";
  std::filesystem::remove(PathOf("game/DEMO_lore.txt"));
  std::filesystem::remove(PathOf("game/DEMO_units.txt"));
  Select(window, {"lore.str", "units.str", "chronicle.str"});
  Child<QPushButton>(window, "cmdExport")->click();
  // On failure, every recorded message is printed to explain why.
  EXPECT_TRUE(Ui->Messages.empty()) << Ui->MessageTexts().join(QStringLiteral("\n")).toStdString();
  EXPECT_TRUE(Exists("game/DEMO_lore.txt"));
  EXPECT_TRUE(Exists("game/DEMO_units.txt"));
  EXPECT_EQ(Read("game/chronicle.txt"), "line one\r\nline two");
}

// Column 2 tracks each file's state. It reads Imported after an import, Changed after an edit
// pushed through the document manager, and Imported again once an export writes the edit out. The
// status bar reports each step.
TEST_F(frmProjectTest, ListShowsEachFilesStateAndStartsOnTheFirstFile) {
  Open("projects/demo.vep");
  frmProject* window = ShowWindow();
  ListView* list = List(window);
  // A fresh window has its first file selected, so Enter opens it.
  EXPECT_EQ(list->currentItem(), list->ItemAt(0));
  EXPECT_EQ(list->SelectedItemsInOrder(), (std::vector<QTreeWidgetItem*>{list->ItemAt(0)}));
  const auto state = [&] { return ItemOf(*list, "chronicle.str")->text(2).toStdString(); };
  EXPECT_EQ(state(), "Not imported");

  // Export writes only editable files, so without this the export below would leave chronicle
  // Changed.
  FileOf("chronicle.str").Editable = true;
  Select(window, {"chronicle.str"});
  Child<QPushButton>(window, "cmdImport")->click();
  EXPECT_EQ(state(), "Imported");
  EXPECT_EQ(Child<QLabel>(Main.get(), "stbStatusText")->text(),
            QStringLiteral("Imported chronicle.txt"));

  Main->Documents().Push(std::make_unique<ChangeText>(Main->Document(FileOf("chronicle.str")),
                                                      "typed", QStringLiteral("text change")));
  EXPECT_EQ(state(), "Changed");

  Child<QPushButton>(window, "cmdExport")->click();
  EXPECT_EQ(state(), "Imported");
  EXPECT_EQ(Child<QLabel>(Main.get(), "stbStatusText")->text(), QStringLiteral("Exported 1 file"));
  EXPECT_EQ(Read("game/chronicle.txt"), "typed");
}

// Opening a file from the list imports it: its state says so while its editor is open, and
// follows each change made to it.
TEST_F(frmProjectTest, StateFollowsAFileOpenedFromTheList) {
  // Pressing Return on a selected file opens its editor and imports it, and the state column
  // follows later edits.
  Open("projects/demo.vep");
  frmProject* window = ShowWindow();
  ListView* list = List(window);
  const auto state = [&] { return ItemOf(*list, "chronicle.str")->text(2).toStdString(); };
  ASSERT_EQ(state(), "Not imported");
  // Return opens a file only when an item is selected, as a later test shows, so the item is made
  // both current and selected.
  list->clearSelection();
  list->setCurrentItem(ItemOf(*list, "chronicle.str"));
  ItemOf(*list, "chronicle.str")->setSelected(true);
  PressKey(list, Qt::Key_Return);
  ASSERT_EQ(Main->EditingForms().Count(), 1u);
  EXPECT_EQ(state(), "Imported");

  FileDocument& chronicle = Main->Document(FileOf("chronicle.str"));
  Main->Documents().Push(
      std::make_unique<ChangeText>(chronicle, "typed", QStringLiteral("text change")));
  EXPECT_EQ(state(), "Changed");
  // Undone back to what the import read, it is unchanged again.
  chronicle.UndoStack()->undo();
  EXPECT_EQ(state(), "Imported");
}

// With nothing selected, both buttons show a single message that begins the same way.
TEST_F(frmProjectTest, ImportAndExportWithNothingSelectedSaySo) {
  Open("projects/demo.vep");
  frmProject* window = ShowWindow();
  List(window)->clearSelection();
  for (const char* button : {"cmdImport", "cmdExport"}) {
    Ui->Messages.clear();
    Child<QPushButton>(window, button)->click();
    ASSERT_EQ(Ui->Messages.size(), 1u) << button;
    EXPECT_TRUE(Ui->Messages[0].Text.startsWith(QStringLiteral("No file is selected."))) << button;
  }
}

TEST_F(frmProjectTest, ImportThatMeetsAProblemSaysWhichFileAndLine) {
  Open("projects/demo.vep");
  frmProject* window = ShowWindow();
  Dir.Write("game/DEMO_lore.txt", "LORE_FIRE {\r\n COST 10\r\n FLAVOUR sweet\r\n}\r\n");
  Select(window, {"lore.str"});
  Child<QPushButton>(window, "cmdImport")->click();
  EXPECT_FALSE(FileOf("lore.str").Imported);
  ASSERT_EQ(Ui->Messages.size(), 1u);
  EXPECT_EQ(Ui->Messages[0].Text,
            QStringLiteral("In file DEMO_lore.txt on line 3\r\nUnknown field name: FLAVOUR"));
  EXPECT_EQ(Child<QLabel>(Main.get(), "stbStatusText")->text(),
            QStringLiteral("DEMO_lore.txt was not imported: a problem on line 3"));
  EXPECT_EQ(ItemOf(*List(window), "lore.str")->text(2), QStringLiteral("Not imported"));
}

// A double-click that fails to import shows the same file-and-line message and opens no editor.
TEST_F(frmProjectTest, OpeningAFileThatMeetsAProblemSaysWhichFileAndLineAndOpensNoEditor) {
  Open("projects/demo.vep");
  frmProject* window = ShowWindow();
  Dir.Write("game/DEMO_lore.txt", "LORE_FIRE {\r\n COST 10\r\n FLAVOUR sweet\r\n}\r\n");
  List(window)->setCurrentItem(ItemOf(*List(window), "lore.str"));
  window->lstFiles_DblClick();
  EXPECT_FALSE(FileOf("lore.str").Imported);
  EXPECT_EQ(Main->EditingForms().Count(), 0u);
  ASSERT_FALSE(Ui->Messages.empty());
  EXPECT_EQ(Ui->Messages[0].Text,
            QStringLiteral("In file DEMO_lore.txt on line 3\r\nUnknown field name: FLAVOUR"));
}

// Collects the access key of each visible menu title and each button and checkbox caption. The key
// is the character after the first '&', in lower case. A second caption with the same key fails to
// insert and is reported next to the one already holding it.
TEST_F(frmProjectTest, AccessKeysOfTheWindowAndTheMenuBarDoNotClash) {
  Open("projects/demo.vep");
  frmProject* window = ShowWindow();
  std::map<QChar, QString> taken;
  const auto take = [&](const QString& caption) {
    const int at = caption.indexOf(QLatin1Char('&'));
    // A caption with no '&', or with '&' as its last character, has no access key and is skipped.
    if (at < 0 || at + 1 >= caption.size()) return;
    const QChar key = caption.at(at + 1).toLower();
    EXPECT_TRUE(taken.emplace(key, caption).second)
        << caption.toStdString() << " and " << taken[key].toStdString();
  };
  for (QAction* menu : Main->menuBar()->actions()) {
    if (menu->isVisible()) take(menu->text());
  }
  for (const QPushButton* button : window->findChildren<QPushButton*>()) take(button->text());
  for (const QCheckBox* box : window->findChildren<QCheckBox*>()) take(box->text());
  // Properties uses the r key, since the p key is taken elsewhere.
  EXPECT_EQ(Child<QPushButton>(window, "cmdProperties")->text(), QStringLiteral("Prope&rties"));
}

// Select All selects only the items shown. Under the default filter that is seven, the dummy file
// being hidden.
TEST_F(frmProjectTest, SelectAllSelectsEveryItem) {
  Open("projects/demo.vep");
  frmProject* window = ShowWindow();
  Child<QPushButton>(window, "cmdSelectAll")->click();
  EXPECT_EQ(List(window)->SelectedItemsInOrder().size(), 7u);
}

// Return does nothing while the current item is not selected. Once it is selected, it opens one
// editor for chronicle. A later double-click on the same file reuses that editor instead of adding
// another.
TEST_F(frmProjectTest, EnterAndDoubleClickOpenTheSameWindowOnlyWithASelection) {
  Open("projects/demo.vep");
  frmProject* window = ShowWindow();
  ListView* list = List(window);
  list->setCurrentItem(ItemOf(*list, "chronicle.str"));
  list->clearSelection();
  PressKey(list, Qt::Key_Return);
  EXPECT_EQ(Main->EditingForms().Count(), 0u);

  ItemOf(*list, "chronicle.str")->setSelected(true);
  PressKey(list, Qt::Key_Return);
  ASSERT_EQ(Main->EditingForms().Count(), 1u);
  // The editing forms are numbered from 1: Count is 1 and Item(1) is that one form.
  auto* form = dynamic_cast<frmEditingNoStructure*>(Main->EditingForms().Item(1).get());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->File(), &FileOf("chronicle.str"));
  window->lstFiles_DblClick();
  EXPECT_EQ(Main->EditingForms().Count(), 1u);
}

// Margins are the designed window size minus the designed list size. A 5000 by 8000 window gives
// 5000-120 = 4880 by 8000-1725 = 6275. A 100 by 1000 window would give -20 by -725, so both are
// raised to 1.
TEST_F(frmProjectTest, ListKeepsItsMarginsAndNeverShrinksBelowOneTwip) {
  const ResizeMargins margins(frmProject::kWindowSize, frmProject::kListSize);
  EXPECT_EQ(margins.HeightMargin(), 1725);
  EXPECT_EQ(margins.WidthMargin(), 120);
  EXPECT_EQ(margins.ControlSize({5000, 8000}), (TwipSize{4880, 6275}));
  EXPECT_EQ(margins.ControlSize({100, 1000}), (TwipSize{1, 1}));

  // The main window is sized and shown before the project window opens, so that the child window
  // has room for its designed size.
  Main->resize(1000, 800);
  Main->show();
  Open("projects/demo.vep");
  frmProject* window = ShowWindow();
  EXPECT_EQ(List(window)->geometry(),
            TwipsToRect(0, 1320, frmProject::kListSize.Width, frmProject::kListSize.Height));
  // At its designed size every column, the file's state included, shows without scrolling.
  int columns = 0;
  for (int i = 0; i < List(window)->columnCount(); ++i) columns += List(window)->columnWidth(i);
  EXPECT_LE(columns, List(window)->viewport()->width());
  // The user makes the child window larger: the list fills it below the buttons.
  SubWindowOf(window)->resize(TwipsToSize(6000, 9000));
  const int width = PixelsToTwips(window->width());
  const int height = PixelsToTwips(window->height());
  // Confirms that the child window really grew before its list geometry is checked.
  ASSERT_GT(height, 6000);
  EXPECT_EQ(List(window)->geometry(), TwipsToRect(0, 1320, width, height - 1320));
}

// UpdateAll rebuilds the list while files that cannot be edited are hidden. Lore shows its new
// name, and terrain, now editable, appears with Yes in column 1.
TEST_F(frmProjectTest, UpdateShowsRenamedFilesAndFilesThatBecameEditable) {
  Open("projects/demo.vep");
  frmProject* window = ShowWindow();
  Child<QCheckBox>(window, "chkHideUneditableFiles")->click();
  FileOf("lore.str").DataSource().SetFileByName("DEMO_lore2.txt", "");
  FileOf("terrain.str").Editable = true;
  Main->UpdateAll();
  EXPECT_EQ(ItemTexts(*List(window)),
            (std::vector<std::string>{"DEMO_lore2.txt", "DEMO_units.txt", "terrain.txt",
                                      "DEMO_textdb.txt", "DEMO_glicons.txt"}));
  EXPECT_EQ(ItemOf(*List(window), "terrain.str")->text(1), QStringLiteral("Yes"));
}

}  // namespace
}  // namespace varn::test
