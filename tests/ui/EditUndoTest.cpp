// Edit > Undo and Redo as a modder uses them in the entry editor: each change made there is
// one step of its file, undone and redone from the menu or with the keys, and shown in the
// undo history.
#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QUndoGroup>
#include <QUndoStack>
#include <QUndoView>

#include "document/FileDocument.h"
#include "entries/Entry.h"
#include "project/File.h"
#include "project/VarnProject.h"
#include "structure/Field.h"
#include "structure/Structure.h"
#include "ui/EditorTestKit.h"
#include "widgets/ListView.h"

namespace varn::test {
namespace {

using Texts = std::vector<std::string>;

// Turns a Latin-1 literal into a QString for comparison with action, widget and message texts.
QString Q(const char* text) { return QString::fromLatin1(text); }

// Each test starts with the demo project open and the main window shown. The helpers reach the
// Edit menu actions, the COST box of an editor and the undo stack of a file's document.
class EditUndoTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    // The key-press test relies on focus and an active window, which a hidden window cannot have.
    Main->show();
    Open("projects/demo.vep");
  }

  QAction* Undo() { return Main->MenuItem(Q("mnuEditUndo")); }
  QAction* Redo() { return Main->MenuItem(Q("mnuEditRedo")); }
  // The field is always looked up in lore.str's structure, so this suits only lore editors. The
  // cast gives null if the control is not a line edit.
  QLineEdit* Cost(frmEditingEntriesAndFields* editor) {
    return qobject_cast<QLineEdit*>(
        editor->ArgControlOf(FileOf("lore.str").Structure()->Fields().Item("COST").get()));
  }
  // The pointer from UndoStack() is dereferenced without a check.
  QUndoStack& StackOf(const char* fileKey) { return *Main->Document(FileOf(fileKey)).UndoStack(); }
  // Every data file of the project as the game reads it, after exporting them all.
  std::map<std::string, std::string> Exported() {
    // Exporting every file first means the map holds the current bytes. Equal maps therefore mean
    // byte-identical exports of the two files these tests change.
    Main->Project()->ExportAll();
    Main->NoteFileStates();
    std::map<std::string, std::string> files;
    for (const char* name : {"game/DEMO_lore.txt", "game/DEMO_units.txt"}) files[name] = Read(name);
    return files;
  }
};

// Every entry is left once, and each leave saves that entry. The test expects no undo step, no
// change flag and unchanged exported bytes.
TEST_F(EditUndoTest, LookingThroughTheEntriesChangesNothingAndMakesNoStep) {
  // Saving an entry on leaving it once put its prerequisites first: a change of the file
  // the user never made, and a step that took the place of what redo brings back.
  const std::string original = Read("game/DEMO_lore.txt");
  auto* editor = OpenEditor("lore.str");
  for (const char* name :
       {"LORE_FIRE", "LORE_WEAVING", "LORE_POLING", "LORE_SILTING", "LORE_TIDES", "LORE_FIRE"})
    ClickEntry(editor, name);
  EXPECT_EQ(StackOf("lore.str").count(), 0);
  EXPECT_FALSE(FileOf("lore.str").Changed);
  Main->Project()->ExportAll();
  EXPECT_EQ(Read("game/DEMO_lore.txt"), original);
}

// The action text is "&Undo " followed by the step's name, and it falls back to plain "&Undo" when
// the stack is empty.
TEST_F(EditUndoTest, AFieldSavedIntoTheEntryIsUndoneFromTheMenuAndShowsItsOldValue) {
  auto* editor = OpenEditor("lore.str");
  EXPECT_FALSE(Undo()->isEnabled());
  EXPECT_EQ(Undo()->text(), Q("&Undo"));
  ClickEntry(editor, "LORE_WEAVING");
  TypeInto(Cost(editor), Q("99"));
  ClickEntry(editor, "LORE_POLING");  // leaving the entry saves it
  ASSERT_EQ(ValueOf(*EntryNamed("lore.str", "LORE_WEAVING"), "COST"), "99");
  EXPECT_TRUE(Undo()->isEnabled());
  EXPECT_EQ(Undo()->text(), Q("&Undo edit of LORE_WEAVING"));

  // Undoing the only step returns the file to its imported state, so its Changed flag clears as
  // well.
  Undo()->trigger();
  EXPECT_EQ(ValueOf(*EntryNamed("lore.str", "LORE_WEAVING"), "COST"), "20");
  EXPECT_FALSE(FileOf("lore.str").Changed) << "back to the file as imported";
  EXPECT_EQ(Redo()->text(), Q("&Redo edit of LORE_WEAVING"));
  // The entry is shown again so the box reads the undone value from the entry.
  ClickEntry(editor, "LORE_WEAVING");
  EXPECT_EQ(Cost(editor)->text(), Q("20"));

  Redo()->trigger();
  EXPECT_EQ(Cost(editor)->text(), Q("99")) << "the entry shown follows at once";
  EXPECT_TRUE(FileOf("lore.str").Changed);
}

// The unsaved typing in LORE_FIRE is undone before the saved edit of LORE_WEAVING. The first undo
// puts the box back to 10, and the second puts WEAVING back to 20. Two redos then bring back both
// 21 and 55.
TEST_F(EditUndoTest, TypingNotYetSavedIsTheFirstThingUndone) {
  auto* editor = OpenEditor("lore.str");
  ClickEntry(editor, "LORE_WEAVING");
  TypeInto(Cost(editor), Q("21"));
  ClickEntry(editor, "LORE_FIRE");
  Cost(editor)->setText(Q("55"));
  Undo()->trigger();
  EXPECT_EQ(Cost(editor)->text(), Q("10"));
  EXPECT_EQ(ValueOf(*EntryNamed("lore.str", "LORE_FIRE"), "COST"), "10");
  EXPECT_EQ(ValueOf(*EntryNamed("lore.str", "LORE_WEAVING"), "COST"), "21");
  Undo()->trigger();
  EXPECT_EQ(ValueOf(*EntryNamed("lore.str", "LORE_WEAVING"), "COST"), "20");
  Redo()->trigger();
  Redo()->trigger();
  EXPECT_EQ(ValueOf(*EntryNamed("lore.str", "LORE_FIRE"), "COST"), "55");
  EXPECT_EQ(Cost(editor)->text(), Q("55"));
}

TEST_F(EditUndoTest, CtrlZUndoesTheEntryFromTheListAndTheTypingInsideABox) {
  auto* editor = OpenEditor("lore.str");
  ClickEntry(editor, "LORE_FIRE");
  TypeInto(Cost(editor), Q("11"));
  ClickEntry(editor, "LORE_WEAVING");
  // Ctrl+Z reaches the widgets only when the main window is the active one.
  QApplication::setActiveWindow(Main.get());
  // One step so far: the saving of LORE_FIRE when the editor moved to LORE_WEAVING.
  ASSERT_EQ(StackOf("lore.str").count(), 1);

  // In a box being typed into, Ctrl+Z is the box's own: the entry's step stays.
  QLineEdit* cost = Cost(editor);
  cost->setFocus();
  cost->selectAll();
  QTest::keyClicks(cost, Q("77"));
  // The box's own undo only reverts what was typed, back to WEAVING's 20, and the stack index
  // stays at 1.
  QTest::keyClick(cost, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(cost->text(), Q("20"));
  EXPECT_EQ(StackOf("lore.str").index(), 1);

  // From the entry list, Ctrl+Z undoes the last step of the file, Ctrl+Shift+Z redoes it.
  auto* list = Child<ListView>(editor, "lstEntries");
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(StackOf("lore.str").index(), 0);
  EXPECT_EQ(ValueOf(*EntryNamed("lore.str", "LORE_FIRE"), "COST"), "10");
  QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(ValueOf(*EntryNamed("lore.str", "LORE_FIRE"), "COST"), "11");
}

TEST_F(EditUndoTest, CutDeleteAndPasteAreUndoneToTheSameBytes) {
  auto* editor = OpenEditor("lore.str");
  const auto before = Exported();
  // The list starts as FIRE, WEAVING, POLING, SILTING, TIDES. Cutting POLING and deleting TIDES
  // leave FIRE, WEAVING, SILTING. Pasting with FIRE selected gives the list asserted below, in
  // three steps.
  ClickEntry(editor, "LORE_POLING");
  ClickButton(editor, "cmdCut");
  ClickEntry(editor, "LORE_TIDES");
  ClickButton(editor, "cmdDelete");
  ClickEntry(editor, "LORE_FIRE");
  ClickButton(editor, "cmdPaste");
  ASSERT_EQ(ListTexts(editor), (Texts{"LORE_POLING", "LORE_WEAVING", "LORE_SILTING"}));
  const auto after = Exported();

  // Each undo exposes the name of the step before it, until the stack reaches its start.
  Undo()->trigger();
  EXPECT_EQ(Undo()->text(), Q("&Undo deletion of LORE_TIDES"));
  Undo()->trigger();
  EXPECT_EQ(Undo()->text(), Q("&Undo cut of LORE_POLING"));
  Undo()->trigger();
  EXPECT_FALSE(Undo()->isEnabled());
  EXPECT_EQ(ListTexts(editor),
            (Texts{"LORE_FIRE", "LORE_WEAVING", "LORE_POLING", "LORE_SILTING", "LORE_TIDES"}));
  // After the three undos the export matches the bytes taken before the cut, not just the list.
  EXPECT_EQ(Exported(), before);
  ClickEntry(editor, "LORE_TIDES");
  EXPECT_EQ(Cost(editor)->text(), Q("80")) << "the deleted entry comes back with its values";

  // Redoing all three steps reproduces the exact bytes exported after the paste.
  for (int step = 0; step < 3; ++step) Redo()->trigger();
  EXPECT_EQ(ListTexts(editor), (Texts{"LORE_POLING", "LORE_WEAVING", "LORE_SILTING"}));
  EXPECT_EQ(Exported(), after);
}

TEST_F(EditUndoTest, ARenameIsUndoneInTheFilesThatFollowTheEntrysName) {
  // The troops read after the lore link their references to it: they follow its name.
  auto* editor = OpenEditor("lore.str");
  // Opening the troops' editor after the lore makes the troops link their references to the lore.
  // Reopening the lore makes it the active editor again.
  OpenEditor("units.str");
  editor = OpenEditor("lore.str");
  const auto before = Exported();
  ClickEntry(editor, "LORE_FIRE");
  TypeInto(Child<QLineEdit>(editor, "txtName"), Q("LORE_EMBER"));
  const auto after = Exported();
  // The rename also rewrote the troops file; undo must restore both files.
  ASSERT_NE(after.at("game/DEMO_units.txt"), before.at("game/DEMO_units.txt"));
  EXPECT_EQ(Undo()->text(), Q("&Undo rename of LORE_FIRE"));

  Undo()->trigger();
  EXPECT_EQ(Exported(), before);
  EXPECT_EQ(Child<QLineEdit>(editor, "txtName")->text(), Q("LORE_FIRE"));
  Redo()->trigger();
  EXPECT_EQ(Exported(), after);
}

// Each file keeps its own stack, and the Edit menu follows the file of the active editor.
TEST_F(EditUndoTest, UndoActsOnTheActiveEditorsFile) {
  auto* lore = OpenEditor("lore.str");
  ClickEntry(lore, "LORE_FIRE");
  TypeInto(Cost(lore), Q("11"));
  ClickEntry(lore, "LORE_WEAVING");
  auto* units = OpenEditor("units.str");
  // The troops' stack is still empty even though the lore has a step.
  EXPECT_FALSE(Undo()->isEnabled()) << "nothing changed in the troops";
  ClickButton(units, "cmdAppend");
  EXPECT_EQ(Undo()->text(), Q("&Undo new entry"));
  OpenEditor("lore.str");
  EXPECT_EQ(Undo()->text(), Q("&Undo edit of LORE_FIRE"));
}

TEST_F(EditUndoTest, TheHistoryViewListsTheStepsOfTheActiveFile) {
  auto* editor = OpenEditor("lore.str");
  ClickEntry(editor, "LORE_FIRE");
  TypeInto(Cost(editor), Q("11"));
  ClickButton(editor, "cmdAppend");
  Main->MenuItem(Q("mnuViewUndoHistory"))->trigger();
  QDockWidget* dock = Main->UndoHistoryDock();
  ASSERT_NE(dock, nullptr);
  EXPECT_TRUE(dock->isVisible());
  auto* view = qobject_cast<QUndoView*>(dock->widget());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->accessibleName(), Q("Undo history"));
  // The view shows the active file's stack itself, so selecting a row moves that stack.
  EXPECT_EQ(view->stack(), &StackOf("lore.str"));
  EXPECT_EQ(view->model()->rowCount(), 3) << "the file as imported, then two steps";
  // Row 0 stands for the imported file, and rows 1 and 2 are the edit and the appended entry.
  EXPECT_EQ(view->model()->index(1, 0).data().toString(), Q("edit of LORE_FIRE"));
  // Clicking a row goes back to that point.
  view->setCurrentIndex(view->model()->index(0, 0));
  // Going back to row 0 drops the appended entry and the cost edit together.
  EXPECT_EQ(FileOf("lore.str").Entries().Count(), 5u);
  EXPECT_EQ(ValueOf(*EntryNamed("lore.str", "LORE_FIRE"), "COST"), "10");
}

TEST_F(EditUndoTest, ImportingTheFileAgainOrClosingTheProjectForgetsItsSteps) {
  auto* editor = OpenEditor("lore.str");
  ClickButton(editor, "cmdAppend");
  ASSERT_TRUE(Undo()->isEnabled());
  // Importing again empties the file's stack while the editor still lists the five imported
  // entries.
  Main->Document(FileOf("lore.str")).Reimport(Main->Project());
  EXPECT_FALSE(Undo()->isEnabled());
  EXPECT_EQ(ListTexts(editor).size(), 5u);

  ClickButton(editor, "cmdAppend");
  ASSERT_TRUE(Undo()->isEnabled());
  Ui->Answers.push_back(MsgAnswer::No);  // export all files now? no
  // Closing the project also empties the stack, so Undo is disabled again.
  ASSERT_TRUE(Main->CloseProject());
  EXPECT_FALSE(Undo()->isEnabled());
}

}  // namespace
}  // namespace varn::test
