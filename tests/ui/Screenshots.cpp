// The guide's pictures: the sample project's windows, opened as a user opens them and
// grabbed off screen into the folder named by VARN_SCREENSHOTS. Each case is one picture;
// a window that no longer opens, or opens without what the picture shows, fails its case.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>

#include "greatlibrarywin/frmGreatLibrary.h"
#include "massmodify/frmMassModify.h"
#include "project/File.h"
#include "projectwin/frmProject.h"
#include "structure/Structure.h"
#include "tablewin/frmTable.h"
#include "toolwin/frmCompareWithGame.h"
#include "toolwin/frmFindInProject.h"
#include "toolwin/frmProblems.h"
#include "treegraph/frmTreeGraph.h"
#include "ui/EditorTestKit.h"
#include "widgets/ChildWindow.h"
#include "widgets/ListView.h"
#include "widgets/WindowSizes.h"

namespace varn::test {
namespace {

QString Q(const char* text) { return QString::fromLatin1(text); }

class Screenshots : public EditorTest {
 protected:
  // The folder is checked before the base SetUp, so a run without it fails before any window is
  // built. The fixed 1200 by 720 size keeps every picture the same size from run to run.
  void SetUp() override {
    const QString folder = qEnvironmentVariable("VARN_SCREENSHOTS");
    ASSERT_FALSE(folder.isEmpty()) << "VARN_SCREENSHOTS names the folder of the pictures";
    Folder = folder;
    EditorTest::SetUp();
    Main->resize(1200, 720);
    Main->show();
  }

  // Lets the windows lay themselves out, then saves the widget's picture as Name.png.
  void Save(QWidget* widget, const char* name) {
    ASSERT_NE(widget, nullptr) << name;
    // Five rounds of event processing let queued layout and paint events run before the grab.
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    const QPixmap picture = widget->grab();
    ASSERT_FALSE(picture.isNull()) << name;
    // The picture goes to Folder/Name.png; a failed write fails the case.
    ASSERT_TRUE(picture.save(Folder + QLatin1Char('/') + Q(name) + Q(".png"))) << name;
  }

  // The sample's project with the entry editor of the file open, maximised, at the entry.
  frmEditingEntriesAndFields* EditorAt(const char* fileKey, const char* entry) {
    Open("projects/demo.vep");
    // EXPECT rather than ASSERT, since gtest's ASSERT macros need a function that returns void;
    // callers get nullptr instead.
    frmEditingEntriesAndFields* editor = OpenEditor(fileKey);
    EXPECT_NE(editor, nullptr) << fileKey;
    if (editor == nullptr) return nullptr;
    // Maximised before the entry is clicked, so the editor is laid out at full size when it shows
    // the entry.
    SubWindowOf(editor)->showMaximized();
    ClickEntry(editor, entry);
    return editor;
  }

  void Trigger(const char* item) { Main->MenuItem(Q(item))->trigger(); }

  QString Folder;
};

TEST_F(Screenshots, StartPage) { Save(Main.get(), "start-page"); }

TEST_F(Screenshots, ProjectWindow) {
  Open("projects/demo.vep");
  // The project window is displayed inside the main window, so the picture is of the whole main
  // window.
  Main->DisplayProjectWindow();
  Save(Main.get(), "project-window");
}

TEST_F(Screenshots, EntryEditor) {
  EditorAt("units.str", "UNIT_BARGE");
  Save(Main.get(), "entry-editor");
}

TEST_F(Screenshots, ChangedFromTheGame) {
  EditorAt("lore.str", "LORE_TIDES");
  Save(Main.get(), "changed-from-game");
}

TEST_F(Screenshots, TreeGraph) {
  EditorAt("lore.str", "LORE_TIDES");
  Trigger("mnuViewTreeGraph");
  auto* graph = Main->findChild<frmTreeGraph*>();
  ASSERT_NE(graph, nullptr);
  SubWindowOf(graph)->showMaximized();
  Save(Main.get(), "tree-graph");
}

TEST_F(Screenshots, Table) {
  EditorAt("units.str", "UNIT_BARGE");
  Trigger("mnuViewTable");
  auto* table = Main->findChild<frmTable*>();
  ASSERT_NE(table, nullptr);
  SubWindowOf(table)->showMaximized();
  // The table is sorted descending on its first column before the grab.
  table->View()->sortByColumn(0, Qt::DescendingOrder);  // by COST
  Save(Main.get(), "table");
}

TEST_F(Screenshots, MassModify) {
  EditorAt("units.str", "UNIT_BARGE");
  Trigger("mnuToolsMassModify");
  auto* window = Main->findChild<frmMassModify*>();
  ASSERT_NE(window, nullptr);
  // Only the mass-modify window is grabbed, not the main window around it.
  Save(window, "mass-modify");
}

TEST_F(Screenshots, GreatLibrary) {
  Open("projects/demo.vep");
  // Built on the stack with the main window as its parent, so it goes when the case ends.
  frmGreatLibrary window(*Main, Main.get());
  window.Setup(nullptr, nullptr);
  window.show();
  auto* file = Child<QComboBox>(&window, "cmbFile");
  ASSERT_NE(file, nullptr);
  // findText gives -1 when the combo lacks the file, which the next check turns into a failure.
  const int lore = file->findText(Q("DEMO_lore.txt"));
  ASSERT_GE(lore, 0);
  file->setCurrentIndex(lore);
  // Import is clicked only when the file isn't imported yet, so the case works either way.
  if (!FileOf("lore.str").Imported) Child<QPushButton>(&window, "cmdImport")->click();
  // Queued before the click because Load Template asks for the template through the scripted file
  // dialog; a choice never used fails the test.
  Ui->FileChoices.push_back(QPathOf("templates/lore.glt"));
  Child<QPushButton>(&window, "cmdLoadTemplate")->click();
  auto* entries = Child<ListView>(&window, "lstEntries");
  QTreeWidgetItem* tides = ItemOf(*entries, "LORE_TIDES");
  ASSERT_NE(tides, nullptr);
  // The item is made both current and selected, so it shows highlighted.
  entries->setCurrentItem(tides);
  tides->setSelected(true);
  Save(&window, "great-library");
}

TEST_F(Screenshots, Problems) {
  // Two slips in the troops file give the list something to show: a prerequisite that
  // names no lore, and an upgrade that names no troop.
  std::string units = Read("game/DEMO_units.txt");
  // The lengths, 21 and 20, are those of the phrases searched for, so each whole phrase is
  // replaced by one lacking a letter. A phrase not found gives npos, and replace then throws
  // std::out_of_range, which fails the case.
  units.replace(units.find("REQUIRES LORE_WEAVING"), 21, "REQUIRES LORE_WEAVNG");
  units.replace(units.find("UPGRADE UNIT_SLINGER"), 20, "UPGRADE UNIT_SLINGR");
  // The copy is rewritten before the project opens, so the project reads the changed file.
  Dir.Write("game/DEMO_units.txt", units);
  // The list is docked under the editors.
  EditorAt("lore.str", "LORE_TIDES");
  Trigger("mnuViewProblems");
  ASSERT_NE(Main->findChild<frmProblems*>(), nullptr);
  Save(Main.get(), "problems");
}

TEST_F(Screenshots, FindInProject) {
  Open("projects/demo.vep");
  Trigger("mnuEditFindInProject");
  auto* find = Main->findChild<frmFindInProject*>();
  ASSERT_NE(find, nullptr);
  SubWindowOf(find)->showMaximized();
  Child<QLineEdit>(find, "txtFind")->setText(Q("TIDES"));
  // The search text must be in the box before Find is clicked.
  Child<QPushButton>(find, "cmdFind")->click();
  Save(Main.get(), "find-in-project");
}

TEST_F(Screenshots, CompareWithGame) {
  Open("projects/demo.vep");
  Trigger("mnuViewCompareWithGame");
  auto* compare = Main->findChild<frmCompareWithGame*>();
  ASSERT_NE(compare, nullptr);
  SubWindowOf(compare)->showMaximized();
  auto* tree = Child<QTreeWidget>(compare, "tvwChanges");
  // Child already fails the case on a missing tree; the check only skips expanding it.
  if (tree != nullptr) tree->expandAll();
  Save(Main.get(), "compare-with-game");
}

TEST_F(Screenshots, ReviewBeforeWriting) {
  // The review is turned on for this case, so the export below brings up the review dialog.
  WindowSizes::SetReviewBeforeWriting(true);
  frmEditingEntriesAndFields* editor = EditorAt("lore.str", "LORE_FIRE");
  ASSERT_NE(editor, nullptr);
  Field* cost = FileOf("lore.str").Structure()->Fields().Item("COST").get();
  TypeInto(qobject_cast<QLineEdit*>(editor->ArgControlOf(cost)), Q("45"));
  // Moving to another entry after typing leaves the edited one, as a user does before exporting.
  ClickEntry(editor, "LORE_TIDES");
  bool shown = false;
  // The script must be queued before the export runs the dialog. It sizes the dialog, grabs it and
  // closes it with Cancel, since RunModal fails a dialog left open.
  Ui->Modals.push_back({Q("frmReviewChanges"), [&](QDialog& dialog) {
                          shown = true;
                          dialog.resize(760, 420);
                          Save(&dialog, "review-changes");
                          Child<QPushButton>(&dialog, "cmdCancel")->click();
                        }});
  Main->DisplayProjectWindow();
  auto* window = dynamic_cast<frmProject*>(Main->ProjectWindow());
  ASSERT_NE(window, nullptr);
  auto* list = Child<ListView>(window, "lstFiles");
  // The selection is cleared first, so the export covers lore.str alone.
  list->clearSelection();
  ItemOf(*list, "lore.str")->setSelected(true);
  Child<QPushButton>(window, "cmdExport")->click();
  // Fails when the review dialog never came, in which case no picture was saved.
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace varn::test
