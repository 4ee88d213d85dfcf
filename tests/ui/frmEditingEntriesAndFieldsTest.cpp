/*
 * Tests of the entry editor window, frmEditingEntriesAndFields. It is tested against the bundled
 * demo project (where lore entries need each other and units refer to lore), against a small
 * hand-written panel structure with optional, repeating, referring and nested fields, and against
 * a structure with many fields. Each test acts through clicks, typed keys, menu actions and
 * document commands. It then checks the listed names, the panel's controls, the values stored in
 * the entries, exported bytes and the undo stack. Answers, inputs and file choices that a command
 * will ask for are queued on Ui before that command runs, and messages shown are read back from
 * Ui.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTest>
#include <QUndoStack>

#include "document/ChangeFieldValues.h"
#include "document/DocumentManager.h"
#include "document/FileDocument.h"
#include "document/InsertEntries.h"
#include "document/RemoveEntries.h"
#include "editor/EditorLayout.h"
#include "entries/Entry.h"
#include "project/File.h"
#include "project/VarnProject.h"
#include "structure/Field.h"
#include "structure/Structure.h"
#include "ui/EditorTestKit.h"
#include "widgets/ChildWindow.h"
#include "widgets/ListView.h"
#include "widgets/TextCodec.h"
#include "widgets/Twips.h"

namespace varn::test {
namespace {

using Texts = std::vector<std::string>;

// Converts with Latin-1, so each byte of a test string becomes one QChar, including bytes above
// 127.
QString Q(const char* text) { return QString::fromLatin1(text); }

// --- The bundled sample: lore is a tree, units refers to it -----------------------------

class SampleEditorTest : public EditorTest {
 protected:
  void SetUp() override {
    // The base set-up runs before Main is shown. Main is shown before the project opens, since
    // later tests check focus and whether panels are visible.
    EditorTest::SetUp();
    Main->show();
    Open("projects/demo.vep");
  }

  Field* FieldOf(const std::string& fileKey, const std::string& fieldKey) {
    // The field is looked up by key in the file's structure and returned as a plain pointer. The
    // structure keeps ownership.
    return FileOf(fileKey).Structure()->Fields().Item(fieldKey).get();
  }
  template <class T>
  T* ArgOf(frmEditingEntriesAndFields* editor, const std::string& fileKey,
           const std::string& fieldKey) {
    // A control that is missing or of another type fails the expectation and gives nullptr, so
    // callers can ASSERT on it.
    auto* control = qobject_cast<T*>(editor->ArgControlOf(FieldOf(fileKey, fieldKey)));
    EXPECT_NE(control, nullptr) << fieldKey;
    return control;
  }
  // Opens the "Tree" menu on a link list with the item at Row selected (-1: none).
  void TreeMenuOn(frmEditingEntriesAndFields* editor, const char* listName, int row) {
    auto* list = Child<QListWidget>(editor, listName);
    list->setCurrentRow(row);
    // For row -1 the selection is also cleared, so that ShowTreeMenu sees no selected item. The
    // menu test below shows that this hides Jump To, Insert and Remove.
    if (row < 0) list->clearSelection();
    editor->ShowTreeMenu(list);
  }
  static void DoubleClick(QListWidget* list, int row) {
    const QPoint at = list->visualItemRect(list->item(row)).center();
    // A single click comes before the double-click so that the item is already current. Both land
    // at the item's centre.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  }
  // The action is triggered directly, without opening any menu.
  void Pick(const char* menuItem) { Main->MenuItem(Q(menuItem))->trigger(); }
  // What counts as "offered" is visibility, not isEnabled.
  bool Offered(const char* menuItem) { return Main->MenuItem(Q(menuItem))->isVisible(); }
};

TEST_F(SampleEditorTest, ShowsTheFileInOrderAndTheClickedEntryWithItsLinks) {
  auto* editor = OpenEditor("lore.str");
  ASSERT_NE(editor, nullptr);
  // The title uses the file's name on disk, which carries the project prefix DEMO_.
  EXPECT_EQ(editor->windowTitle(), Q("Editing DEMO_lore.txt"));
  EXPECT_EQ(ListTexts(editor),
            (Texts{"LORE_FIRE", "LORE_WEAVING", "LORE_POLING", "LORE_SILTING", "LORE_TIDES"}));
  auto* panel = Child<QFrame>(editor, "framCurrentEntry");
  // The entry panel stays hidden until an entry is clicked.
  EXPECT_FALSE(panel->isVisibleTo(editor));

  ClickEntry(editor, "LORE_SILTING");
  EXPECT_TRUE(panel->isVisibleTo(editor));
  EXPECT_EQ(editor->CurrentEntry()->Name, "LORE_SILTING");
  EXPECT_EQ(Child<QLineEdit>(editor, "txtName")->text(), Q("LORE_SILTING"));
  EXPECT_EQ(LinkTexts(Child<QListWidget>(editor, "lstPreq")), (Texts{"LORE_WEAVING"}));
  // Consequences include entries of other files, each followed by its relation: here a lore that
  // needs this one, and a unit that it trains.
  EXPECT_EQ(LinkTexts(Child<QListWidget>(editor, "lstSubs")),
            (Texts{"LORE_TIDES needed by", "UNIT_BARGE trains"}));
  EXPECT_EQ(ArgOf<QLineEdit>(editor, "lore.str", "COST")->text(), Q("30"));
  EXPECT_EQ(ArgOf<QLineEdit>(editor, "lore.str", "ERA")->text(), Q("2"));
  // The prerequisite field is shown in the link list only.
  EXPECT_EQ(editor->NameControlOf(FieldOf("lore.str", "NEEDS")), nullptr);
  // A field without a value is shown as a check box. Screen readers get the field's name as the
  // box's accessible name.
  auto* secret = qobject_cast<QCheckBox*>(editor->NameControlOf(FieldOf("lore.str", "SECRET")));
  ASSERT_NE(secret, nullptr);
  EXPECT_FALSE(secret->isChecked());
  EXPECT_EQ(secret->accessibleName(), Q("SECRET"));

  ClickEntry(editor, "LORE_TIDES");
  // Clicking another entry reuses the same check box, which now reflects LORE_TIDES.
  EXPECT_TRUE(secret->isChecked());
  EXPECT_EQ(LinkTexts(Child<QListWidget>(editor, "lstPreq")),
            (Texts{"LORE_SILTING", "LORE_POLING"}));
}

TEST_F(SampleEditorTest, AFileNotEditableCanOnlyBeViewedAndCopied) {
  auto* editor = OpenEditor("raiders.str");
  // A file that is not editable is titled "Viewing" and uses its unprefixed name.
  EXPECT_EQ(editor->windowTitle(), Q("Viewing raiders.txt"));
  for (const char* name : {"cmdCut", "cmdDelete", "cmdAppend", "cmdInsert", "cmdPaste"})
    EXPECT_FALSE(Child<QPushButton>(editor, name)->isEnabled()) << name;
  EXPECT_TRUE(Child<QPushButton>(editor, "cmdCopy")->isEnabled());
  EXPECT_EQ(Child<ListView>(editor, "lstEntries")->editTriggers(),
            QAbstractItemView::NoEditTriggers);
  ClickEntry(editor, "RAID_SKULKERS");
  EXPECT_FALSE(Child<QLineEdit>(editor, "txtName")->isEnabled());
  ASSERT_FALSE(editor->FieldControls().empty());
  for (QWidget* control : editor->FieldControls())
    EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
  // Mass Modify follows whether the active editor's file can be edited.
  EXPECT_FALSE(Main->MenuItem(Q("mnuToolsMassModify"))->isEnabled());
}

TEST_F(SampleEditorTest, AppendingTwiceJumpsToTheFirstNewEntry) {
  auto* editor = OpenEditor("lore.str");
  ClickEntry(editor, "LORE_FIRE");
  ClickButton(editor, "cmdAppend");
  ClickButton(editor, "cmdAppend");
  const auto& entries = FileOf("lore.str").Entries();
  // Entries().Item counts from 1: with seven entries, the two appended are items 6 and 7.
  ASSERT_EQ(entries.Count(), 7u);
  EXPECT_EQ(entries.Item(6)->Name, "NewEntry");
  EXPECT_EQ(entries.Item(7)->Name, "NewEntry");
  // Both new entries have the name NewEntry, but their keys differ.
  EXPECT_NE(entries.Item(6)->Key, entries.Item(7)->Key);
  // The first of the two new entries is made current, not the last one appended.
  EXPECT_EQ(editor->CurrentEntry(), entries.Item(6));
  // The name is selected, ready to be typed over; new entries get the defaults.
  auto* name = Child<QLineEdit>(editor, "txtName");
  EXPECT_EQ(name->selectedText(), Q("NewEntry"));
  // A new entry gets the structure's default values, and COST's default is 10.
  EXPECT_EQ(ValueOf(*entries.Item(7), "COST"), "10");
}

TEST_F(SampleEditorTest, InsertPutsTheNewEntryBeforeTheCurrentOne) {
  auto* editor = OpenEditor("lore.str");
  ClickEntry(editor, "LORE_POLING");
  ClickButton(editor, "cmdInsert");
  EXPECT_EQ(ListTexts(editor), (Texts{"LORE_FIRE", "LORE_WEAVING", "NewEntry", "LORE_POLING",
                                      "LORE_SILTING", "LORE_TIDES"}));
  // LORE_POLING was item 3, so the inserted entry takes position 3 and LORE_POLING moves to 4.
  EXPECT_EQ(editor->CurrentEntry(), FileOf("lore.str").Entries().Item(3));
  EXPECT_EQ(editor->CurrentEntry()->Name, "NewEntry");
}

TEST_F(SampleEditorTest, DeletingTheLastSelectsTheNewLastUntilNothingIsLeft) {
  auto* editor = OpenEditor("lore.str");
  ClickEntry(editor, "LORE_TIDES");
  ClickButton(editor, "cmdDelete");
  EXPECT_EQ(ListTexts(editor).size(), 4u);
  ASSERT_TRUE(editor->CurrentEntry());
  // Deleting the last entry selects the entry before it, which is now the last.
  EXPECT_EQ(editor->CurrentEntry()->Name, "LORE_SILTING");
  // Four more deletes empty the file, since each one takes the new last entry.
  for (int left = 4; left > 0; --left) ClickButton(editor, "cmdDelete");
  EXPECT_TRUE(ListTexts(editor).empty());
  EXPECT_EQ(FileOf("lore.str").Entries().Count(), 0u);
  EXPECT_FALSE(editor->CurrentEntry());
  EXPECT_FALSE(Child<QFrame>(editor, "framCurrentEntry")->isVisibleTo(editor));
  // With no entry the commands that need one do nothing.
  ClickButton(editor, "cmdDelete");
  // With no entry shown, Delete and Paste do nothing and show no message.
  ClickButton(editor, "cmdPaste");
  EXPECT_TRUE(Ui->Messages.empty());
}

TEST_F(SampleEditorTest, PasteIsOfferedOnlyOnceSomethingWasCopied) {
  auto* editor = OpenEditor("lore.str");
  auto* paste = Child<QPushButton>(editor, "cmdPaste");
  ClickEntry(editor, "LORE_WEAVING");
  EXPECT_FALSE(paste->isEnabled());
  EXPECT_EQ(editor->ClipboardEntry(), nullptr);
  // Even when asked directly, nothing copied leaves the entry shown as it was.
  editor->cmdPaste_Click();
  const auto weaving = FileOf("lore.str").Entries().Item(2);
  EXPECT_EQ(weaving->Name, "LORE_WEAVING");
  EXPECT_EQ(ValueOf(*weaving, "COST"), "20");
  EXPECT_EQ(ListTexts(editor)[1], "LORE_WEAVING");
  EXPECT_FALSE(FileOf("lore.str").Changed);

  ClickButton(editor, "cmdCopy");
  EXPECT_TRUE(paste->isEnabled());
  // A window opened again starts with nothing copied.
  Main->CloseAllWindows();
  // Whatever was copied belongs to the window, so a reopened editor starts with nothing to paste.
  EXPECT_FALSE(Child<QPushButton>(OpenEditor("lore.str"), "cmdPaste")->isEnabled());
}

TEST_F(SampleEditorTest, CopyThenPasteOverAnotherEntryEmptiesTheTakenName) {
  auto* editor = OpenEditor("lore.str");
  ClickEntry(editor, "LORE_POLING");
  ClickButton(editor, "cmdCopy");
  ClickEntry(editor, "LORE_SILTING");
  ClickButton(editor, "cmdPaste");
  const auto pasted = FileOf("lore.str").Entries().Item(4);
  // The pasted entry takes LORE_SILTING's place and key but carries LORE_POLING's values.
  EXPECT_EQ(pasted->Key, "LORE_SILTING");
  EXPECT_EQ(ValueOf(*pasted, "COST"), "25");
  EXPECT_EQ(ValueOf(*pasted, "NEEDS"), "LORE_FIRE");
  // The name box is left empty because the copied name, LORE_POLING, is still taken.
  EXPECT_TRUE(Child<QLineEdit>(editor, "txtName")->text().isEmpty());
  // A second paste puts a fresh copy in, not the same entry twice.
  ClickEntry(editor, "LORE_TIDES");
  ClickButton(editor, "cmdPaste");
  // A second paste inserts a new object, so the same entry never appears in the file twice.
  EXPECT_NE(FileOf("lore.str").Entries().Item(5), pasted);
}

TEST_F(SampleEditorTest, CutThenPasteKeepsTheFreedName) {
  auto* editor = OpenEditor("lore.str");
  ClickEntry(editor, "LORE_POLING");
  ClickButton(editor, "cmdCut");
  // Cut removes the entry and shows the one that followed it.
  EXPECT_EQ(ListTexts(editor), (Texts{"LORE_FIRE", "LORE_WEAVING", "LORE_SILTING", "LORE_TIDES"}));
  EXPECT_EQ(editor->CurrentEntry()->Name, "LORE_SILTING");
  ClickEntry(editor, "LORE_TIDES");
  ClickButton(editor, "cmdPaste");
  // After a cut the name is free, so the paste keeps LORE_POLING as its name and it goes in at the
  // end.
  EXPECT_EQ(Child<QLineEdit>(editor, "txtName")->text(), Q("LORE_POLING"));
  EXPECT_EQ(ListTexts(editor).back(), "LORE_POLING");
}

TEST_F(SampleEditorTest, TheNameBoxRenamesUnlessAnotherEntryHasTheName) {
  auto* editor = OpenEditor("lore.str");
  ClickEntry(editor, "LORE_FIRE");
  auto* name = Child<QLineEdit>(editor, "txtName");
  TypeInto(name, Q("LORE_POLING"));
  ASSERT_EQ(Ui->Messages.size(), 1u);
  EXPECT_EQ(Ui->Messages[0].Text, Q("There is already an item with that name"));
  // A refused rename puts the old name back in the box and leaves the entry as it was.
  EXPECT_EQ(name->text(), Q("LORE_FIRE"));
  EXPECT_EQ(editor->CurrentEntry()->Name, "LORE_FIRE");

  // Names compare with their letter case: the same name in small letters is a new name.
  TypeInto(name, Q("lore_fire"));
  // The name check is case-sensitive, so "lore_fire" is accepted as a new name without any
  // message.
  EXPECT_EQ(editor->CurrentEntry()->Name, "lore_fire");
  EXPECT_EQ(ListTexts(editor)[0], "lore_fire");
  EXPECT_EQ(Ui->Messages.size(), 1u);
}

TEST_F(SampleEditorTest, RenamingInTheListIsRefusedForATakenName) {
  auto* editor = OpenEditor("lore.str");
  auto* list = Child<ListView>(editor, "lstEntries");
  list->FinishLabelEdit(list->ItemAt(0), Q("LORE_TIDES"));
  // Editing the label in the list follows the same rule: a taken name reverts the item's text and
  // the entry.
  EXPECT_EQ(list->ItemAt(0)->text(0), Q("LORE_FIRE"));
  EXPECT_EQ(FileOf("lore.str").Entries().Item(1)->Name, "LORE_FIRE");
  Ui->Answers.push_back(MsgAnswer::Yes);  // "Update the 3 references to LORE_FIRE in 2 files?"
  list->FinishLabelEdit(list->ItemAt(0), Q("LORE_EMBERS"));
  EXPECT_EQ(list->ItemAt(0)->text(0), Q("LORE_EMBERS"));
  // A free name is accepted once the queued Yes answers the question about updating references.
  EXPECT_EQ(FileOf("lore.str").Entries().Item(1)->Name, "LORE_EMBERS");
}

TEST_F(SampleEditorTest, RenamingKeepsWhatWasTypedIntoTheFields) {
  auto* editor = OpenEditor("lore.str");
  ClickEntry(editor, "LORE_FIRE");
  TypeInto(ArgOf<QLineEdit>(editor, "lore.str", "COST"), Q("77"));
  TypeInto(Child<QLineEdit>(editor, "txtName"), Q("LORE_EMBER"));
  // The rename saves the field edits made before it, so the entry found under its new name holds
  // COST 77.
  EXPECT_EQ(ValueOf(*EntryNamed("lore.str", "LORE_EMBER"), "COST"), "77");
  EXPECT_EQ(ArgOf<QLineEdit>(editor, "lore.str", "COST")->text(), Q("77"));
}

TEST_F(SampleEditorTest, JumpingToAMissingNameOffersToCreateIt) {
  auto* editor = OpenEditor("lore.str");
  Ui->Answers.push_back(MsgAnswer::No);
  editor->JumpTo("LORE_ASH");
  // When the answer is No, no entry is made and nothing becomes current.
  EXPECT_EQ(FileOf("lore.str").Entries().Count(), 5u);
  EXPECT_FALSE(editor->CurrentEntry());

  Ui->Answers.push_back(MsgAnswer::Yes);
  editor->JumpTo("LORE_ASH");
  ASSERT_EQ(Ui->Messages.size(), 2u);
  EXPECT_EQ(Ui->Messages[1].Text, Q("No entry of that name.\r\nWould you like to create one?"));
  EXPECT_EQ(ListTexts(editor).back(), "LORE_ASH");
  EXPECT_EQ(editor->CurrentEntry()->Name, "LORE_ASH");
  // When the answer is Yes, the new entry is appended as item 6 and becomes the current entry.
  EXPECT_EQ(FileOf("lore.str").Entries().Item(6), editor->CurrentEntry());
}

TEST_F(SampleEditorTest, LeavingAnEntryByKeyboardSavesItAndShowsTheNext) {
  auto* editor = OpenEditor("lore.str");
  ClickEntry(editor, "LORE_FIRE");
  auto* cost = ArgOf<QLineEdit>(editor, "lore.str", "COST");
  cost->selectAll();
  QTest::keyClicks(cost, Q("11"));
  auto* list = Child<ListView>(editor, "lstEntries");
  list->setFocus();
  // Moving through the list by keyboard saves the panel into the entry being left, here COST 11
  // into LORE_FIRE.
  QTest::keyClick(list, Qt::Key_Down);
  EXPECT_EQ(editor->CurrentEntry()->Name, "LORE_WEAVING");
  EXPECT_EQ(ValueOf(*EntryNamed("lore.str", "LORE_FIRE"), "COST"), "11");
  // Tab goes from the list to the name box.
  QTest::keyClick(list, Qt::Key_Tab);
  // Tab leads from the list to the name box.
  EXPECT_EQ(QApplication::focusWidget(), Child<QLineEdit>(editor, "txtName"));
}

TEST_F(SampleEditorTest, LeavingTheWindowSavesThePanelAndSetsMassModify) {
  auto* editor = OpenEditor("lore.str");
  EXPECT_TRUE(Main->MenuItem(Q("mnuToolsMassModify"))->isEnabled());
  ClickEntry(editor, "LORE_FIRE");
  auto* cost = ArgOf<QLineEdit>(editor, "lore.str", "COST");
  cost->selectAll();
  QTest::keyClicks(cost, Q("55"));
  // Activating another editor saves the panel of the one left behind. Mass Modify then follows the
  // new active file, raiders, which cannot be edited.
  OpenEditor("raiders.str");
  EXPECT_EQ(ValueOf(*EntryNamed("lore.str", "LORE_FIRE"), "COST"), "55");
  EXPECT_FALSE(Main->MenuItem(Q("mnuToolsMassModify"))->isEnabled());
}

TEST_F(SampleEditorTest, NestedFieldsFollowTheirFieldIndentedAndSaveIntoANewEntry) {
  auto* editor = OpenEditor("units.str");
  ClickEntry(editor, "UNIT_PUNT");
  Field* stats = FieldOf("units.str", "STATS");
  const auto& controls = editor->FieldControls();
  const auto at = std::find(controls.begin(), controls.end(), editor->NameControlOf(stats));
  ASSERT_NE(at, controls.end());
  // STATS' label, then ATTACK's label and box, indented one step and one step narrower.
  auto* attackLabel = qobject_cast<QLabel*>(*(at + 1));
  auto* attack = qobject_cast<QLineEdit*>(*(at + 2));
  ASSERT_NE(attackLabel, nullptr);
  ASSERT_NE(attack, nullptr);
  EXPECT_EQ(attackLabel->text(), Q("ATTACK"));
  EXPECT_EQ(attack->text(), Q("0"));
  // A nested box is one 120-twip step narrower than a top-level box: 2000 - 120 = 1880 twips.
  EXPECT_EQ(attack->width(), TwipsToPixels(2000 - 120));
  // It is also moved 120 twips to the right of its parent's name control.
  EXPECT_EQ(attack->x() - editor->NameControlOf(stats)->x(), TwipsToPixels(120));

  const auto before = EntryNamed("units.str", "UNIT_PUNT")->FieldInstances().ItemByField(stats);
  const auto nestedBefore = before->ValueEntry();
  TypeInto(attack, Q("3"));
  ClickEntry(editor, "UNIT_SCOUT");
  const auto after = EntryNamed("units.str", "UNIT_PUNT")->FieldInstances().ItemByField(stats);
  ASSERT_TRUE(after && after->ValueEntry());
  // Saving a nested value replaces the nested entry with a new object rather than changing the old
  // one.
  EXPECT_NE(after->ValueEntry(), nestedBefore);
  EXPECT_EQ(ValueOf(*after->ValueEntry(), "ATTACK"), "3");
  // Nested values that were not edited are carried over, so MOVES keeps 4.
  EXPECT_EQ(ValueOf(*after->ValueEntry(), "MOVES"), "4");
}

TEST_F(SampleEditorTest, AReferenceToAFileNotImportedOffersDataNotImported) {
  auto* editor = OpenEditor("raiders.str");
  // The file is made editable here so that its reference combo is filled.
  FileOf("raiders.str").Editable = true;
  ClickEntry(editor, "RAID_SKULKERS");
  auto* unit = ArgOf<QComboBox>(editor, "raiders.str", "UNIT");
  ASSERT_FALSE(FileOf("units.str").Imported);
  ASSERT_EQ(unit->count(), 1);
  // When the file referred to is not imported, the combo offers only the item "DataNotImported".
  EXPECT_EQ(unit->itemText(0), Q("DataNotImported"));
  // The value the entry already holds is still shown as the combo's text.
  EXPECT_EQ(unit->currentText(), Q("UNIT_SCOUT"));
}

TEST_F(SampleEditorTest, AReferenceIsSavedAsTheEntryItNamesOrElseAsText) {
  OpenEditor("lore.str");
  auto* editor = OpenEditor("units.str");
  ClickEntry(editor, "UNIT_SLINGER");
  auto* needs = ArgOf<QComboBox>(editor, "units.str", "REQUIRES");
  // With lore's editor open, the combo lists lore's five entries in file order.
  EXPECT_EQ(needs->count(), 5);
  EXPECT_EQ(needs->itemText(0), Q("LORE_FIRE"));
  needs->setEditText(Q("LORE_TIDES"));
  ClickEntry(editor, "UNIT_SCOUT");
  const auto slinger = EntryNamed("units.str", "UNIT_SLINGER");
  const auto value =
      slinger->FieldInstances().ItemByField(FieldOf("units.str", "REQUIRES"))->ValueEntry();
  // A typed name that matches an entry is stored as a link to that entry object.
  EXPECT_EQ(value, EntryNamed("lore.str", "LORE_TIDES"));

  ClickEntry(editor, "UNIT_SLINGER");
  needs->setEditText(Q("LORE_NONE"));
  ClickEntry(editor, "UNIT_SCOUT");
  const auto instance = slinger->FieldInstances().ItemByField(FieldOf("units.str", "REQUIRES"));
  // A name that matches no entry is kept as plain text, and no entry is linked.
  EXPECT_FALSE(instance->ValueEntry());
  EXPECT_EQ(instance->ValueAsString(), "LORE_NONE");
}

TEST_F(SampleEditorTest, TheNameBoxesFollowTheGreatLibraryWordsOfTheStructure) {
  struct Case {
    const char* FileKey;
    bool GLName;
    bool Article;
  };
  // At the opening size the name row is the window less the list and the 465 twips margin.
  const int row = EditorOpening::kOuterWidth - EditorOpening::kListWidth - 465;
  for (const Case& c : {Case{"lore.str", true, true}, Case{"units.str", true, false},
                        Case{"raiders.str", false, false}}) {
    auto* editor = OpenEditor(c.FileKey);
    auto* name = Child<QLineEdit>(editor, "txtName");
    EXPECT_EQ(!Child<QLineEdit>(editor, "txtGLName")->isHidden(), c.GLName) << c.FileKey;
    EXPECT_EQ(!Child<QLineEdit>(editor, "txtArticle")->isHidden(), c.Article) << c.FileKey;
    // When the GL name box is shown, the name box takes half the row. Otherwise it takes the whole
    // row.
    EXPECT_EQ(name->width(), TwipsToPixels(c.GLName ? row / 2 : row)) << c.FileKey;
  }
}

TEST_F(SampleEditorTest, HoveringAFieldNameShowsItsComment) {
  auto* editor = OpenEditor("lore.str");
  ClickEntry(editor, "LORE_FIRE");
  QEvent enter(QEvent::Enter);
  QApplication::sendEvent(editor->NameControlOf(FieldOf("lore.str", "ERA")), &enter);
  // Entering a field's name control puts that field's comment from the structure on the status
  // bar.
  EXPECT_EQ(Main->statusBar()->currentMessage(), Q("Age the lore belongs to, 1 to 3"));
}

TEST_F(SampleEditorTest, AWordThatCannotBeWrittenIsMarkedWhereTypedAndKeptOutOfTheEntry) {
  auto* lore = OpenEditor("lore.str");
  const std::string original = Read("game/DEMO_lore.txt");
  QStatusBar* status = Main->statusBar();
  auto* name = Child<QLineEdit>(lore, "txtName");
  // The text part of a field's argument control, or the name box.
  const auto boxOf = [&](const char* box) -> std::pair<QLineEdit*, QWidget*> {
    if (std::string(box) == "txtName") return {name, name};
    QWidget* control = lore->ArgControlOf(FieldOf("lore.str", box));
    if (auto* combo = qobject_cast<QComboBox*>(control)) return {combo->lineEdit(), combo};
    return {qobject_cast<QLineEdit*>(control), control};
  };
  const struct {
    const char* Box;
    const char* Typed;
    const char* Reason;
  } cases[] = {
      {"COST", "3 0", "holds a delimiter"},
      {"COST", "30;", "holds the comment mark ;"},
      {"GLICON", "ICON LORE", "holds a delimiter"},
      {"txtName", "LORE SILT", "holds a delimiter"},
      {"txtName", "LORE;SILT", "holds the comment mark ;"},
      {"txtName", "", "is empty"},
  };
  for (const auto& c : cases) {
    const std::string label = std::string(c.Box) + " <- " + c.Typed;
    ClickEntry(lore, "LORE_SILTING");
    const auto [box, control] = boxOf(c.Box);
    ASSERT_NE(box, nullptr) << label;
    // The precondition is that the box is not marked before any typing.
    EXPECT_FALSE(box->property("problem").toBool()) << label;
    box->setFocus();
    box->selectAll();
    // The old text is deleted first, so the typed text is checked key by key.
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, Q(c.Typed));
    // Said at once, while the box is still being typed in.
    EXPECT_TRUE(box->property("problem").toBool()) << label;
    EXPECT_TRUE(control->toolTip().contains(Q(c.Reason))) << label;
    EXPECT_EQ(control->accessibleDescription(), control->toolTip()) << label;
    EXPECT_TRUE(status->currentMessage().contains(Q(c.Reason)))
        << label << ": " << status->currentMessage().toStdString();
    LeaveFocus(box);
    // The rejected text stays in the box after focus leaves, so it can still be corrected.
    EXPECT_EQ(box->text(), Q(c.Typed)) << label << ": kept for mending";
    ClickEntry(lore, "LORE_FIRE");
    const auto silting = FileOf("lore.str").Entries().Item(4);
    EXPECT_EQ(silting->Name, "LORE_SILTING") << label;
    // After moving to another entry, LORE_SILTING still holds its stored values. No rejected word
    // reaches the entry.
    EXPECT_EQ(ValueOf(*silting, "COST"), "30") << label;
    EXPECT_EQ(ValueOf(*silting, "GLICON"), "ICON_LORE_SILTING") << label;
  }
  EXPECT_TRUE(Ui->Messages.empty());
  EXPECT_FALSE(FileOf("lore.str").Changed);
  // Exporting gives the same bytes as before, which confirms that nothing rejected was written.
  Main->Project()->ExportFiles({&FileOf("lore.str")});
  EXPECT_EQ(Read("game/DEMO_lore.txt"), original);

  // Mended, the mark goes and the value is taken.
  ClickEntry(lore, "LORE_SILTING");
  auto* cost = ArgOf<QLineEdit>(lore, "lore.str", "COST");
  cost->setFocus();
  cost->selectAll();
  QTest::keyClicks(cost, Q("3 5"));
  ASSERT_TRUE(cost->property("problem").toBool());
  QTest::keyClick(cost, Qt::Key_Left);
  // The cursor goes from the end of "3 5" back before the 5, and Backspace removes the space,
  // leaving "35".
  QTest::keyClick(cost, Qt::Key_Backspace);
  EXPECT_EQ(cost->text(), Q("35"));
  // Once the text can be written again, the mark and tooltip go away as soon as the text changes.
  EXPECT_FALSE(cost->property("problem").toBool());
  EXPECT_TRUE(cost->toolTip().isEmpty());
  ClickEntry(lore, "LORE_FIRE");
  EXPECT_EQ(ValueOf(*EntryNamed("lore.str", "LORE_SILTING"), "COST"), "35");
}

TEST_F(SampleEditorTest, DraggingTheDividerMovesListButtonsAndPanelTogether) {
  auto* editor = OpenEditor("lore.str");
  auto* divider = Child<QFrame>(editor, "picDrag");
  // The list opens wider than designed, as if dragged that far.
  const int opened = EditorOpening::kListWidth - EditorDesign::kListWidth;
  QTest::mousePress(divider, Qt::LeftButton, Qt::NoModifier, QPoint(3, 10));
  QTest::mouseRelease(divider, Qt::LeftButton, Qt::NoModifier, QPoint(33, 10));
  // A 30-pixel drag, from x 3 to x 33, is expected to add 450 twips to the list width.
  EXPECT_EQ(editor->ListWidth(), 1935 + opened + 450);
  EXPECT_EQ(Child<ListView>(editor, "lstEntries")->width(), TwipsToPixels(1935 + opened + 450));
  // The buttons, the panel and the divider all move right by the same 450 twips.
  EXPECT_EQ(Child<QPushButton>(editor, "cmdCut")->x(), TwipsToPixels(2160 + opened + 450));
  EXPECT_EQ(Child<QFrame>(editor, "framCurrentEntry")->x(), TwipsToPixels(2040 + opened + 450));
  EXPECT_EQ(divider->x(), TwipsToPixels(1935 + opened + 450));
  // A drag to the left by the list's whole width is ignored.
  QTest::mousePress(divider, Qt::LeftButton, Qt::NoModifier, QPoint(0, 10));
  QTest::mouseRelease(divider, Qt::LeftButton, Qt::NoModifier,
                      QPoint(-TwipsToPixels(1935 + opened + 450), 10));
  // A drag to the left by the list's whole width is refused, and the width is unchanged.
  EXPECT_EQ(editor->ListWidth(), 1935 + opened + 450);
}

TEST_F(SampleEditorTest, AWindowIsNeverSmallerThanDesigned) {
  auto* editor = OpenEditor("lore.str");
  // These are the twip margins that the layout keeps between the window and its list, frame and
  // name row.
  EXPECT_EQ(editor->Margins().ListHeight, 405);
  EXPECT_EQ(editor->Margins().FrameHeight, 885);
  EXPECT_EQ(editor->Margins().FrameWidth, 225);
  EXPECT_EQ(editor->Margins().NameWidth, 465);
  // Made as small as it goes, the panel keeps its designed size (the layout's arithmetic
  // below that is EditorLayoutTest's).
  SubWindowOf(editor)->resize(1, 1);
  // Resizing to 1 by 1 is clamped to the window's minimum size.
  EXPECT_EQ(editor->size(), editor->minimumSize());
  EXPECT_EQ(Child<QFrame>(editor, "framCurrentEntry")->height(),
            TwipsToPixels(EditorDesign::kFrameHeight));
  EXPECT_EQ(Child<QFrame>(editor, "framCurrentEntry")->width(),
            TwipsToPixels(EditorDesign::kFrameWidth));
}

TEST_F(SampleEditorTest, TheListFollowsEntriesAddedOrTakenAwayElsewhere) {
  auto* editor = OpenEditor("lore.str");
  ClickEntry(editor, "LORE_POLING");
  varn::File& lore = FileOf("lore.str");
  // The entries are changed directly on the file, without the editor being told, until Update.
  lore.AddDefault("LORE_ASH", lore.Entries().Item(1));
  lore.Entries().Remove("LORE_TIDES");
  editor->Update();
  EXPECT_EQ(ListTexts(editor),
            (Texts{"LORE_ASH", "LORE_FIRE", "LORE_WEAVING", "LORE_POLING", "LORE_SILTING"}));
  // Update rebuilds the list but keeps showing the same entry.
  EXPECT_EQ(editor->CurrentEntry()->Name, "LORE_POLING");
}

TEST_F(SampleEditorTest, TheFilterNeverHidesTheEntryThePanelShows) {
  auto* lore = OpenEditor("lore.str");
  auto* list = Child<ListView>(lore, "lstEntries");
  auto* filter = Child<QLineEdit>(lore, "txtFilter");
  auto* name = Child<QLineEdit>(lore, "txtName");
  const auto listed = [list] {
    Texts names;
    for (int i = 0; i < list->ItemCount(); ++i)
      if (!list->ItemAt(i)->isHidden())
        names.push_back(TextCodec::FromQString(list->ItemAt(i)->text(0)));
    return names;
  };
  const auto selected = [list] {
    Texts names;
    for (QTreeWidgetItem* item : list->selectedItems())
      names.push_back(TextCodec::FromQString(item->text(0)));
    return names;
  };
  ClickEntry(lore, "LORE_FIRE");
  ArgOf<QLineEdit>(lore, "lore.str", "COST")->setText(Q("11"));
  QTest::keyClicks(filter, Q("ti"));
  // The filter ignores letter case: "ti" keeps LORE_SILTING and LORE_TIDES.
  EXPECT_EQ(listed(), (Texts{"LORE_SILTING", "LORE_TIDES"}));
  // What was typed went into LORE_FIRE, and the first entry left is shown.
  EXPECT_EQ(ValueOf(*EntryNamed("lore.str", "LORE_FIRE"), "COST"), "11");
  ASSERT_TRUE(lore->CurrentEntry());
  EXPECT_EQ(lore->CurrentEntry()->Name, "LORE_SILTING");
  // The first entry still listed becomes the shown entry, and it is also the only one selected.
  EXPECT_EQ(name->text(), Q("LORE_SILTING"));
  EXPECT_EQ(ArgOf<QLineEdit>(lore, "lore.str", "COST")->text(), Q("30"));
  EXPECT_EQ(selected(), Texts{"LORE_SILTING"});

  // A filter that leaves nothing shows nothing.
  filter->setText(Q("nowhere"));
  EXPECT_TRUE(listed().empty());
  // A filter that matches nothing hides the panel and leaves no current entry.
  EXPECT_FALSE(lore->CurrentEntry());
  EXPECT_FALSE(Child<QFrame>(lore, "framCurrentEntry")->isVisibleTo(lore));

  // An entry made while the filter is on is shown, and so listed.
  filter->setText(Q("ti"));
  ClickEntry(lore, "LORE_TIDES");
  ClickButton(lore, "cmdInsert");
  EXPECT_EQ(lore->CurrentEntry()->Name, "NewEntry");
  // An entry inserted while the filter is on is listed, even though its name does not match "ti".
  EXPECT_EQ(listed(), (Texts{"LORE_SILTING", "NewEntry", "LORE_TIDES"}));
  EXPECT_EQ(selected(), Texts{"NewEntry"});
}

TEST_F(SampleEditorTest, ChangesMadeThroughTheFilesDocumentShowAtOnce) {
  auto* editor = OpenEditor("lore.str");
  ClickEntry(editor, "LORE_POLING");
  FileDocument& document = Main->Document(FileOf("lore.str"));
  DocumentManager& documents = Main->Documents();
  documents.Push(std::make_unique<InsertEntries>(
      document, std::vector<PlacedEntry>{{FileOf("lore.str").NewDefault("LORE_ASH"), 1}},
      QStringLiteral("new entry")));
  EXPECT_EQ(ListTexts(editor), (Texts{"LORE_ASH", "LORE_FIRE", "LORE_WEAVING", "LORE_POLING",
                                      "LORE_SILTING", "LORE_TIDES"}));
  EXPECT_EQ(editor->CurrentEntry()->Name, "LORE_POLING");
  // New values of the entry shown replace what the panel shows.
  const auto poling = EntryNamed("lore.str", "LORE_POLING");
  // The values are copied from the shown entry, COST is changed to 64, and the whole set is pushed
  // as one command.
  EntryFieldValues values = FieldValues(*poling);
  for (FieldValueRecord& record : values)
    if (record.Field->Key == "COST") record.Value = std::string("64");
  documents.Push(std::make_unique<ChangeFieldValues>(document, poling, values,
                                                     QStringLiteral("edit of LORE_POLING")));
  // txtArgOptions1 is COST's box. It shows the new value as soon as the command is pushed.
  EXPECT_EQ(Child<QLineEdit>(editor, "txtArgOptions1")->text(), Q("64"));
  // The entry shown taken away: the panel goes.
  documents.Push(std::make_unique<RemoveEntries>(document, std::vector<std::size_t>{4},
                                                 QStringLiteral("removal")));
  EXPECT_EQ(ListTexts(editor).size(), 5u);
  EXPECT_FALSE(editor->CurrentEntry());
  EXPECT_FALSE(Child<QFrame>(editor, "framCurrentEntry")->isVisibleTo(editor));
}

TEST_F(SampleEditorTest, ConsequencesFollowEditsInTheOtherFilesEditor) {
  auto* lore = OpenEditor("lore.str");
  auto* units = OpenEditor("units.str");
  lore->SetFocus();
  ClickEntry(lore, "LORE_FIRE");
  auto* subs = Child<QListWidget>(lore, "lstSubs");
  // LORE_FIRE already trains UNIT_SCOUT. The edit below adds UNIT_SLINGER.
  ASSERT_EQ(LinkTexts(subs).back(), "UNIT_SCOUT trains");
  units->SetFocus();
  ClickEntry(units, "UNIT_SLINGER");
  auto* needs = qobject_cast<QComboBox*>(
      units->ArgControlOf(FileOf("units.str").Structure()->Fields().Item("REQUIRES").get()));
  needs->setEditText(Q("LORE_FIRE"));
  // Moving to another entry in units saves REQUIRES. lstSubs in the lore window then lists
  // UNIT_SLINGER without being clicked.
  ClickEntry(units, "UNIT_PUNT");
  EXPECT_EQ(LinkTexts(subs), (Texts{"LORE_WEAVING needed by", "LORE_POLING needed by",
                                    "UNIT_SCOUT trains", "UNIT_SLINGER trains"}));
}

TEST_F(SampleEditorTest, ReopeningAfterCloseAllGivesTheNewWindowItsOwnControls) {
  auto* first = OpenEditor("lore.str");
  ClickEntry(first, "LORE_FIRE");
  ASSERT_FALSE(first->FieldControls().empty());
  Main->CloseAllWindows();
  auto* second = OpenEditor("lore.str");
  ClickEntry(second, "LORE_WEAVING");
  ASSERT_FALSE(second->FieldControls().empty());
  // The reopened window has its own controls. Its COST box shows LORE_WEAVING's 20 and no message
  // appears.
  EXPECT_EQ(second->findChild<QLineEdit*>(Q("txtArgOptions1"))->text(), Q("20"));
  EXPECT_TRUE(Ui->Messages.empty());
}

// --- Links --------------------------------------------------------------------------

TEST_F(SampleEditorTest, ConsequencesInAnotherFileOpenItsEditorAtTheEntry) {
  // units.str is imported first so that its entries appear among lore's consequences.
  FileOf("units.str").Import(Main->Project());
  auto* lore = OpenEditor("lore.str");
  ClickEntry(lore, "LORE_FIRE");
  auto* subs = Child<QListWidget>(lore, "lstSubs");
  EXPECT_EQ(LinkTexts(subs),
            (Texts{"LORE_WEAVING needed by", "LORE_POLING needed by", "UNIT_SCOUT trains"}));
  // Row 2 is "UNIT_SCOUT trains". A double-click opens the units editor, makes it active and shows
  // that entry.
  DoubleClick(subs, 2);
  auto* units = dynamic_cast<frmEditingEntriesAndFields*>(Main->ActiveChild());
  ASSERT_NE(units, nullptr);
  EXPECT_EQ(units->Key(), "units.str");
  EXPECT_EQ(units->CurrentEntry()->Name, "UNIT_SCOUT");
}

TEST_F(SampleEditorTest, PrerequisiteDoubleClickJumpsInThisWindow) {
  auto* lore = OpenEditor("lore.str");
  ClickEntry(lore, "LORE_SILTING");
  auto* preq = Child<QListWidget>(lore, "lstPreq");
  DoubleClick(preq, 0);
  // Prerequisite rows are lore entries, so a double-click moves within this window.
  EXPECT_EQ(lore->CurrentEntry()->Name, "LORE_WEAVING");
}

TEST_F(SampleEditorTest, TheTreeMenuOffersWhatTheListAndFileAllow) {
  struct Case {
    bool Editable;
    int Row;
    bool JumpTo, Connect, AddNew, Insert, Remove;
  };
  // The cases: editable with a row selected offers every item. Editable with no row offers only
  // Connect and Add New. Not editable offers only Jump To.
  for (const Case& c : {Case{true, 0, true, true, true, true, true},
                        Case{true, -1, false, true, true, false, false},
                        Case{false, 0, true, false, false, false, false}}) {
    FileOf("lore.str").Editable = c.Editable;
    auto* lore = OpenEditor("lore.str");
    ClickEntry(lore, "LORE_SILTING");
    TreeMenuOn(lore, "lstPreq", c.Row);
    const std::string label = std::to_string(c.Editable) + "/" + std::to_string(c.Row);
    EXPECT_EQ(Offered("mnuTreeJumpTo"), c.JumpTo) << label;
    EXPECT_EQ(Offered("mnuTreeConnect"), c.Connect) << label;
    EXPECT_EQ(Offered("mnuTreeAddNew"), c.AddNew) << label;
    EXPECT_EQ(Offered("mnuTreeInsert"), c.Insert) << label;
    EXPECT_EQ(Offered("mnuTreeRemove"), c.Remove) << label;
    Main->TreeMenu()->hide();
    Main->CloseAllWindows();
  }
}

TEST_F(SampleEditorTest, ConnectTakesTheNameInCapitals) {
  auto* lore = OpenEditor("lore.str");
  ClickEntry(lore, "LORE_SILTING");
  TreeMenuOn(lore, "lstPreq", -1);
  // The name is typed in small letters and taken in capitals, so "lore_poling" links LORE_POLING.
  Ui->Inputs.push_back(Q("lore_poling"));
  Pick("mnuTreeConnect");
  EXPECT_EQ(Ui->Prompts, QStringList{Q("Enter name of entry to connect to")});
  EXPECT_EQ(LinkTexts(Child<QListWidget>(lore, "lstPreq")), (Texts{"LORE_WEAVING", "LORE_POLING"}));
  const auto silting = EntryNamed("lore.str", "LORE_SILTING");
  // Connect adds a second NEEDS instance rather than replacing the first.
  EXPECT_EQ(CountOf(*silting, "NEEDS"), 2);

  TreeMenuOn(lore, "lstSubs", -1);
  Ui->Inputs.push_back(Q("lore_fire"));
  Pick("mnuTreeConnect");
  // Connecting from the consequence list writes the link into the named entry: LORE_FIRE now needs
  // LORE_SILTING.
  EXPECT_EQ(ValueOf(*EntryNamed("lore.str", "LORE_FIRE"), "NEEDS"), "LORE_SILTING");
}

TEST_F(SampleEditorTest, ConnectOffersTheNamesOfTheFileAndRefusesOthers) {
  auto* lore = OpenEditor("lore.str");
  ClickEntry(lore, "LORE_SILTING");
  const QStringList names{Q("LORE_FIRE"), Q("LORE_WEAVING"), Q("LORE_POLING"), Q("LORE_SILTING"),
                          Q("LORE_TIDES")};
  for (const char* list : {"lstPreq", "lstSubs"}) {
    Ui->ClearRecord();
    TreeMenuOn(lore, list, -1);
    Ui->Inputs.push_back(Q("lore_nowhere"));
    Pick("mnuTreeConnect");
    ASSERT_EQ(Ui->Completions.size(), 1u) << list;
    // The input dialog is given every name in the file as completions, in file order.
    EXPECT_EQ(Ui->Completions[0], names) << list;
    ASSERT_EQ(Ui->Messages.size(), 1u) << list;
    EXPECT_EQ(Ui->Messages[0].Text,
              Q("There is no entry LORE_NOWHERE in DEMO_lore.txt to connect to."))
        << list;
    EXPECT_EQ(Ui->Messages[0].Icon, MsgIcon::Exclamation) << list;
  }
  // Nothing was linked, and no step was made.
  EXPECT_EQ(LinkTexts(Child<QListWidget>(lore, "lstPreq")), Texts{"LORE_WEAVING"});
  EXPECT_EQ(CountOf(*EntryNamed("lore.str", "LORE_SILTING"), "NEEDS"), 1);
  for (const auto& entry : FileOf("lore.str").Entries())
    EXPECT_NE(ValueOf(*entry, "NEEDS"), "LORE_NOWHERE") << entry->Name.str();
  // A refused Connect pushes nothing onto the document's undo stack.
  EXPECT_FALSE(Main->Document(FileOf("lore.str")).UndoStack()->canUndo());
}

TEST_F(SampleEditorTest, AddNewMakesANewConsequenceOrPrerequisite) {
  auto* lore = OpenEditor("lore.str");
  ClickEntry(lore, "LORE_TIDES");
  TreeMenuOn(lore, "lstSubs", -1);
  Pick("mnuTreeAddNew");
  const auto added = lore->CurrentEntry();
  EXPECT_EQ(added->Name, "NewEntry");
  // Add New from the consequence list makes a new entry that needs the shown one.
  EXPECT_EQ(ValueOf(*added, "NEEDS"), "LORE_TIDES");
  EXPECT_EQ(Child<QLineEdit>(lore, "txtName")->selectedText(), Q("NewEntry"));

  ClickEntry(lore, "LORE_FIRE");
  TreeMenuOn(lore, "lstPreq", -1);
  Pick("mnuTreeAddNew");
  // An older NewEntry is found first by name, and becomes the prerequisite.
  EXPECT_EQ(lore->CurrentEntry(), added);
  EXPECT_EQ(ValueOf(*EntryNamed("lore.str", "LORE_FIRE"), "NEEDS"), "NewEntry");
}

TEST_F(SampleEditorTest, InsertBetweenPutsANewEntryIntoALink) {
  auto* lore = OpenEditor("lore.str");
  ClickEntry(lore, "LORE_SILTING");
  TreeMenuOn(lore, "lstPreq", 0);
  Pick("mnuTreeInsert");
  const auto added = lore->CurrentEntry();
  EXPECT_EQ(added->Name, "NewEntry");
  // Insert takes over the selected link: the new entry needs the old prerequisite, and the shown
  // entry now needs the new one.
  EXPECT_EQ(ValueOf(*added, "NEEDS"), "LORE_WEAVING");
  const auto silting = EntryNamed("lore.str", "LORE_SILTING");
  EXPECT_EQ(silting->FieldInstances().ItemByField(FieldOf("lore.str", "NEEDS"))->ValueEntry(),
            added);

  // From the consequence side: LORE_TIDES needs SILTING; put another entry between.
  TypeInto(Child<QLineEdit>(lore, "txtName"), Q("LORE_MUD"));
  ClickEntry(lore, "LORE_SILTING");
  TreeMenuOn(lore, "lstSubs", 0);
  Pick("mnuTreeInsert");
  const auto tides = EntryNamed("lore.str", "LORE_TIDES");
  // On the consequence side the chain becomes LORE_TIDES, then the new entry, then LORE_SILTING.
  EXPECT_EQ(ValueOf(*tides, "NEEDS"), "NewEntry");
  EXPECT_EQ(ValueOf(*lore->CurrentEntry(), "NEEDS"), "LORE_SILTING");
}

TEST_F(SampleEditorTest, InsertBetweenOnAPrerequisiteThatNamesNoEntryAborts) {
  auto* lore = OpenEditor("lore.str");
  // The file read names a prerequisite that no entry has.
  auto silting = EntryNamed("lore.str", "LORE_SILTING");
  // An extra NEEDS naming no entry is added directly, so that row 1 of lstPreq refers to nothing.
  silting->FieldInstances()
      .Add(FieldOf("lore.str", "NEEDS"), "")
      ->SetValue(FieldValue(std::string("LORE_NOWHERE")));
  ClickEntry(lore, "LORE_SILTING");
  ASSERT_EQ(LinkTexts(Child<QListWidget>(lore, "lstPreq")),
            (Texts{"LORE_WEAVING", "LORE_NOWHERE"}));
  TreeMenuOn(lore, "lstPreq", 1);
  Pick("mnuTreeInsert");
  ASSERT_EQ(Ui->Messages.size(), 1u);
  EXPECT_EQ(Ui->Messages[0].Text, Q("Something went wrong, aborting."));
  // The failed Insert shows one message and leaves the five entries as they were.
  EXPECT_EQ(FileOf("lore.str").Entries().Count(), 5u);
}

TEST_F(SampleEditorTest, RemoveDropsTheLinkWithoutSavingThePanel) {
  auto* lore = OpenEditor("lore.str");
  ClickEntry(lore, "LORE_TIDES");
  auto* cost = ArgOf<QLineEdit>(lore, "lore.str", "COST");
  cost->setText(Q("999"));
  TreeMenuOn(lore, "lstPreq", 0);
  Pick("mnuTreeRemove");
  const auto tides = EntryNamed("lore.str", "LORE_TIDES");
  EXPECT_EQ(CountOf(*tides, "NEEDS"), 1);
  EXPECT_EQ(ValueOf(*tides, "NEEDS"), "LORE_POLING");
  // Remove reloads the panel from the stored entry, so the typed 999 is dropped and COST shows 80.
  EXPECT_EQ(cost->text(), Q("80"));

  ClickEntry(lore, "LORE_FIRE");
  TreeMenuOn(lore, "lstSubs", 1);
  Pick("mnuTreeRemove");
  // Row 1 of LORE_FIRE's consequences is LORE_POLING. Its only NEEDS, the one naming LORE_FIRE, is
  // removed.
  EXPECT_EQ(CountOf(*EntryNamed("lore.str", "LORE_POLING"), "NEEDS"), 0);
  EXPECT_EQ(LinkTexts(Child<QListWidget>(lore, "lstSubs")),
            (Texts{"LORE_WEAVING needed by", "UNIT_SCOUT trains"}));
}

// The fields of an entry in the order it holds, and so writes, them, one space apart.
std::string FieldOrder(const Entry& entry) {
  // Each entry's instances are walked in stored order, which is also the order the entry is
  // written in.
  std::string names;
  for (const auto& instance : entry.FieldInstances())
    names += (names.empty() ? "" : " ") + instance->Field()->Name;
  return names;
}

TEST_F(SampleEditorTest, AnEntryALinkCommandChangedIsWrittenWithItsPrerequisitesFirst) {
  // The sample writes COST before NEEDS; a changed entry is written as the panel saves one.
  struct Case {
    const char* Shown;
    const char* List;
    int Row;
    const char* Command;
    const char* Typed;
    const char* Changed;
    const char* Order;
  };
  // In every case the entry changed by the command starts with its NEEDS instances. When Connect
  // adds a second link, both come first.
  const Case cases[] = {
      {"LORE_SILTING", "lstPreq", -1, "mnuTreeConnect", "lore_poling", "LORE_SILTING",
       "NEEDS NEEDS COST ERA GLICON"},
      {"LORE_SILTING", "lstSubs", -1, "mnuTreeConnect", "lore_poling", "LORE_POLING",
       "NEEDS NEEDS COST ERA GLICON"},
      {"LORE_TIDES", "lstPreq", 0, "mnuTreeRemove", nullptr, "LORE_TIDES",
       "NEEDS COST ERA SECRET GLICON"},
      {"LORE_SILTING", "lstSubs", 0, "mnuTreeRemove", nullptr, "LORE_TIDES",
       "NEEDS COST ERA SECRET GLICON"},
      {"LORE_SILTING", "lstPreq", 0, "mnuTreeInsert", nullptr, "LORE_SILTING",
       "NEEDS COST ERA GLICON"},
  };
  for (const Case& c : cases) {
    const std::string label = std::string(c.Command) + " on " + c.List + " of " + c.Shown;
    auto* lore = OpenEditor("lore.str");
    ClickEntry(lore, c.Shown);
    TreeMenuOn(lore, c.List, c.Row);
    if (c.Typed != nullptr) Ui->Inputs.push_back(Q(c.Typed));
    Pick(c.Command);
    EXPECT_EQ(FieldOrder(*EntryNamed("lore.str", c.Changed)), c.Order) << label;
    // An entry the command left alone keeps the order it was read in.
    EXPECT_EQ(FieldOrder(*EntryNamed("lore.str", "LORE_WEAVING")), "COST NEEDS ERA GLICON")
        << label;
    EXPECT_TRUE(Ui->Messages.empty()) << label;
    Main->TreeMenu()->hide();
    Main->CloseAllWindows();
    // Reimporting brings lore back from disk, so each case starts from the sample as it was read.
    Main->Document(FileOf("lore.str")).Reimport(Main->Project());
  }
}

TEST_F(SampleEditorTest, ConnectingAPrerequisiteExportsItBeforeTheOtherFields) {
  auto* lore = OpenEditor("lore.str");
  ClickEntry(lore, "LORE_SILTING");
  TreeMenuOn(lore, "lstPreq", -1);
  Ui->Inputs.push_back(Q("LORE_POLING"));
  Pick("mnuTreeConnect");
  // The panel is saved and the file exported, so the field order can be checked in the written
  // text.
  lore->Save();
  Main->Project()->ExportFiles({&FileOf("lore.str")});
  const std::string text = Read("game/DEMO_lore.txt");
  EXPECT_NE(text.find("LORE_SILTING {\r\n NEEDS LORE_WEAVING\r\n NEEDS LORE_POLING\r\n COST 30\r\n "
                      "ERA 2\r\n GLICON ICON_LORE_SILTING\r\n}"),
            std::string::npos)
      << text;
  // The entries around it are written as they were read.
  EXPECT_NE(text.find("LORE_WEAVING {\r\n COST 20\r\n NEEDS LORE_FIRE\r\n"), std::string::npos)
      << text;
}

TEST_F(SampleEditorTest, AConsequenceWhoseNameHoldsASpaceCannotBeFollowed) {
  auto* lore = OpenEditor("lore.str");
  // The name is changed directly, so that the link row contains a space.
  EntryNamed("lore.str", "LORE_TIDES")->Name = "LORE OF TIDES";
  ClickEntry(lore, "LORE_SILTING");
  auto* subs = Child<QListWidget>(lore, "lstSubs");
  ASSERT_EQ(LinkTexts(subs), (Texts{"LORE OF TIDES needed by", "UNIT_BARGE trains"}));
  TreeMenuOn(lore, "lstSubs", 0);
  Pick("mnuTreeJumpTo");
  ASSERT_EQ(Ui->Messages.size(), 1u);
  EXPECT_EQ(Ui->Messages[0].Text, Q("Invalid CrossRef tag"));
  // The jump is refused with "Invalid CrossRef tag", and no second editor window opens.
  EXPECT_EQ(Main->EditingForms().Count(), 1u);
}

TEST_F(SampleEditorTest, AMarkedEntryBecomesAPrerequisiteOrAConsequence) {
  auto* lore = OpenEditor("lore.str");
  QStatusBar* status = Main->statusBar();
  ClickEntry(lore, "LORE_TIDES");
  Pick("mnuEntryPrerequisite");
  EXPECT_TRUE(status->currentMessage().startsWith(Q("No entry is marked")))
      << status->currentMessage().toStdString();
  // With nothing marked, Prerequisite only reports this on the status bar. LORE_TIDES keeps its
  // two links.
  EXPECT_EQ(CountOf(*EntryNamed("lore.str", "LORE_TIDES"), "NEEDS"), 2);

  auto* list = Child<ListView>(lore, "lstEntries");
  lore->ShowEntryMenu(list->ItemAt(0));
  auto* menu = lore->findChild<QMenu*>(Q("mnuEntryList"));
  ASSERT_NE(menu, nullptr);
  // The mark is set through the entry list's menu on item 0, LORE_FIRE, and the status bar names
  // it.
  lore->findChild<QAction*>(Q("mnuEntryMark"))->trigger();
  menu->close();
  EXPECT_EQ(lore->MarkedEntry()->Name, "LORE_FIRE");
  EXPECT_TRUE(status->currentMessage().contains(Q("LORE_FIRE")));

  Pick("mnuEntryPrerequisite");
  EXPECT_EQ(LinkTexts(Child<QListWidget>(lore, "lstPreq")),
            (Texts{"LORE_SILTING", "LORE_POLING", "LORE_FIRE"}));
  Pick("mnuEntryConsequence");
  EXPECT_EQ(CountOf(*EntryNamed("lore.str", "LORE_FIRE"), "NEEDS"), 1);
  // Consequence makes the marked entry need the shown one. LORE_FIRE had no NEEDS before, so it
  // now has one.
  EXPECT_EQ(ValueOf(*EntryNamed("lore.str", "LORE_FIRE"), "NEEDS"), "LORE_TIDES");
}

TEST_F(SampleEditorTest, FieldMenuJumpsToTheReferredEntryInItsFile) {
  auto* units = OpenEditor("units.str");
  ClickEntry(units, "UNIT_BARGE");
  // UNIT_BARGE's REQUIRES names LORE_SILTING, so Jump To activates the lore editor at that entry.
  units->ShowFieldMenu(FileOf("units.str").Structure()->Fields().Item("REQUIRES"));
  EXPECT_TRUE(Offered("mnuFieldJumpTo"));
  EXPECT_TRUE(Offered("mnuFieldMassModify"));
  Pick("mnuFieldJumpTo");
  Main->FieldMenu()->hide();
  auto* lore = dynamic_cast<frmEditingEntriesAndFields*>(Main->ActiveChild());
  ASSERT_NE(lore, nullptr);
  EXPECT_EQ(lore->Key(), "lore.str");
  EXPECT_EQ(lore->CurrentEntry()->Name, "LORE_SILTING");
}

// --- Small projects written for the case ----------------------------------------------

const char* const kPanelStructure =
    "0.1\r\n1\r\n0\t0\t0\t0\r\n"
    "PRICE\t1\t1\t0\t1\t0\t5\tPrice in shells\r\n"
    "TAGS\t0\t0\t1\t1\t0\tnone\tFree tags\r\n"
    "FLAG\t0\t0\t0\t0\tA flag without a value\r\n"
    "LEVEL\t0\t0\t0\t1\t0\t3\tLevel when present\r\n"
    "PARTNER\t0\t0\t0\t1\tpanel.str\tNONE\tAnother entry of this file\r\n"
    "INNER\t1\t1\t0\t1\t*inner.str\t0\tNested values\r\n"
    "REF\t0\t0\t0\t1\tother.str\tX\tAn entry of a file not imported\r\n"
    "MORE\t0\t0\t1\t1\t*inner.str\t0\tSeveral nested values\r\n"
    "@\r\n";
// This structure has two fields, A and B. It serves both as the nested *inner.str and as
// other.str's structure.
const char* const kInnerStructure =
    "0.1\r\n1\r\n0\t0\t0\t0\r\n"
    "A\t1\t1\t0\t1\t0\t1\tFirst inner value\r\n"
    "B\t0\t0\t0\t1\t0\t2\tSecond inner value\r\n"
    "@\r\n";
// ALPHA has two TAGS and two nested MORE values. BETA has no TAGS. GAMMA lacks PRICE and its INNER
// holds A only.
const char* const kPanelData =
    "ALPHA {\r\n PRICE 7\r\n TAGS red\r\n TAGS blue\r\n INNER {\r\n  A 4\r\n }\r\n"
    " MORE {\r\n  A 5\r\n }\r\n MORE {\r\n  A 6\r\n }\r\n}\r\n\r\n"
    "BETA {\r\n PRICE 9\r\n INNER {\r\n  A 1\r\n }\r\n}\r\n\r\n"
    "GAMMA {\r\n INNER {\r\n  A 2\r\n }\r\n}\r\n";

class PanelEditorTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    Main->show();
    // This is written before the case is opened because the panel structure's INNER and MORE name
    // *inner.str.
    Dir.Write("structures/inner.str", kInnerStructure);
    OpenCase({{"panel.str", kPanelStructure}, {"other.str", kInnerStructure}},
             {{"panel.txt", kPanelData}, {"other.txt", "O {\r\n A 1\r\n}\r\n"}});
    Editor = OpenEditor("panel.str");
    ASSERT_NE(Editor, nullptr);
  }
  Field* FieldNamed(const std::string& key) {
    return FileOf("panel.str").Structure()->Fields().Item(key).get();
  }
  template <class T>
  T* NameOf(const std::string& key) {
    auto* control = qobject_cast<T*>(Editor->NameControlOf(FieldNamed(key)));
    EXPECT_NE(control, nullptr) << key;
    return control;
  }
  template <class T>
  T* ArgOf(const std::string& key) {
    auto* control = qobject_cast<T*>(Editor->ArgControlOf(FieldNamed(key)));
    EXPECT_NE(control, nullptr) << key;
    return control;
  }
  std::shared_ptr<Entry> Named(const std::string& name) { return EntryNamed("panel.str", name); }
  // Gives every stored value of the field, in stored order, including empty values.
  std::vector<std::string> Values(const std::string& entry, const std::string& key) {
    std::vector<std::string> values;
    for (const auto& instance : Named(entry)->FieldInstances())
      if (instance->Field()->Key == key) values.push_back(instance->ValueAsString());
    return values;
  }
  // Gives the combo's items in order, including "(New Instance)".
  static Texts ComboTexts(const QComboBox* combo) {
    Texts texts;
    for (int i = 0; i < combo->count(); ++i)
      texts.push_back(TextCodec::FromQString(combo->itemText(i)));
    return texts;
  }

  frmEditingEntriesAndFields* Editor = nullptr;
};

TEST_F(PanelEditorTest, ControlsAreGeneratedOnceInStructureOrder) {
  ClickEntry(Editor, "ALPHA");
  const std::vector<QWidget*> first = Editor->FieldControls();
  Texts names;
  for (QWidget* control : first) names.push_back(control->objectName().toStdString());
  // Controls follow structure order, with nested fields inside their parent. Each object name is
  // numbered by kind of control, counting from 1.
  EXPECT_EQ(names,
            (Texts{"lblFieldName1",     "txtArgOptions1", "cmbFieldMultiple1", "txtArgOptions2",
                   "chkFieldName1",     "chkFieldName2",  "txtArgOptions3",    "chkFieldName3",
                   "cmbArgOptions1",    "lblFieldName2",  "lblFieldName3",     "txtArgOptions4",
                   "chkFieldName4",     "txtArgOptions5", "chkFieldName5",     "cmbArgOptions2",
                   "cmbFieldMultiple2", "lblFieldName4",  "txtArgOptions6",    "chkFieldName6",
                   "txtArgOptions7"}));
  ClickEntry(Editor, "BETA");
  // Moving to another entry reuses the same widgets. They are generated once, not rebuilt for each
  // entry.
  EXPECT_EQ(Editor->FieldControls(), first);
}

TEST_F(PanelEditorTest, EveryControlCarriesItsFieldsNameForScreenReaders) {
  ClickEntry(Editor, "ALPHA");
  Texts names;
  for (QWidget* control : Editor->FieldControls())
    names.push_back(TextCodec::FromQString(control->accessibleName()));
  // Name and argument control alike, the nested entries' fields too.
  EXPECT_EQ(names, (Texts{"PRICE",   "PRICE",   "TAGS",  "TAGS", "FLAG", "LEVEL", "LEVEL",
                          "PARTNER", "PARTNER", "INNER", "A",    "A",    "B",     "B",
                          "REF",     "REF",     "MORE",  "A",    "A",    "B",     "B"}));
}

TEST_F(PanelEditorTest, ACompulsoryFieldTheEntryLacksIsAddedEmptyByTheNextSave) {
  ClickEntry(Editor, "GAMMA");
  auto* price = ArgOf<QLineEdit>("PRICE");
  EXPECT_EQ(NameOf<QLabel>("PRICE")->text(), Q("PRICE"));
  // A required field that the entry lacks shows a disabled, empty box.
  EXPECT_FALSE(price->isEnabled());
  EXPECT_TRUE(price->text().isEmpty());
  ClickEntry(Editor, "ALPHA");
  ClickEntry(Editor, "GAMMA");
  // Leaving GAMMA saves it, and saving adds PRICE with an empty value. Coming back, the box is
  // enabled.
  EXPECT_EQ(Values("GAMMA", "PRICE"), (Texts{""}));
  EXPECT_TRUE(price->isEnabled());
}

TEST_F(PanelEditorTest, CheckingAnOptionalFieldGivesItsDefaultAndClearingDropsIt) {
  ClickEntry(Editor, "BETA");
  auto* level = NameOf<QCheckBox>("LEVEL");
  auto* value = ArgOf<QLineEdit>("LEVEL");
  EXPECT_FALSE(value->isEnabled());
  QTest::mouseClick(level, Qt::LeftButton, Qt::NoModifier, QPoint(5, level->height() / 2));
  // Checking LEVEL stores its default, 3, and enables the box.
  EXPECT_EQ(Values("BETA", "LEVEL"), (Texts{"3"}));
  EXPECT_TRUE(value->isEnabled());
  EXPECT_EQ(value->text(), Q("3"));
  QTest::mouseClick(level, Qt::LeftButton, Qt::NoModifier, QPoint(5, level->height() / 2));
  // Unchecking removes the instance and disables the box again.
  EXPECT_TRUE(Values("BETA", "LEVEL").empty());
  EXPECT_FALSE(value->isEnabled());
}

TEST_F(PanelEditorTest, SeveralInstancesAreEditedOneAtATimeThroughTheCombo) {
  ClickEntry(Editor, "ALPHA");
  auto* tags = NameOf<QComboBox>("TAGS");
  auto* value = ArgOf<QLineEdit>("TAGS");
  // The instance being edited is listed under the field's name, and the others are listed by their
  // values: red is shown, so the items are (New Instance), TAGS and blue.
  EXPECT_EQ(ComboTexts(tags), (Texts{"(New Instance)", "TAGS", "blue"}));
  EXPECT_EQ(value->text(), Q("red"));

  // "(New Instance)" adds an empty instance and shows it.
  tags->setCurrentIndex(0);
  emit tags->activated(0);
  // "(New Instance)" adds an empty instance at the end, focuses the box, and relists red by its
  // value.
  EXPECT_EQ(ComboTexts(tags), (Texts{"(New Instance)", "red", "blue", "TAGS"}));
  EXPECT_TRUE(value->text().isEmpty());
  EXPECT_EQ(QApplication::focusWidget(), value);
  QTest::keyClicks(value, Q("green"));
  ClickEntry(Editor, "BETA");
  // The typed "green" is saved as a third instance.
  EXPECT_EQ(Values("ALPHA", "TAGS"), (Texts{"red", "blue", "green"}));

  // Picking another instance shows it in the box.
  ClickEntry(Editor, "ALPHA");
  tags->setCurrentIndex(1);
  emit tags->activated(1);
  EXPECT_EQ(value->text(), Q("red"));
  // Picking item 1 shows red in the box, and red is relisted as TAGS.
  EXPECT_EQ(ComboTexts(tags), (Texts{"(New Instance)", "TAGS", "blue", "green"}));
}

TEST_F(PanelEditorTest, ARepeatingValueThatCannotBeWrittenLeavesTheStoredOneInPlace) {
  ClickEntry(Editor, "ALPHA");
  auto* tags = NameOf<QComboBox>("TAGS");
  auto* value = ArgOf<QLineEdit>("TAGS");
  value->setFocus();
  value->selectAll();
  QTest::keyClicks(value, Q("re d"));
  // The space marks the value as one that cannot be written.
  EXPECT_TRUE(value->property("problem").toBool());
  // A new value that cannot be written is not added either.
  tags->setCurrentIndex(0);
  emit tags->activated(0);
  QTest::keyClicks(value, Q("gr;een"));
  EXPECT_TRUE(value->property("problem").toBool());
  ClickEntry(Editor, "BETA");
  // Neither text that could not be written is stored: red stays, and no new instance is added.
  EXPECT_EQ(Values("ALPHA", "TAGS"), (Texts{"red", "blue"}));
}

TEST_F(PanelEditorTest, AnEntryWithoutARepeatingFieldShowsOneEmptyInstanceDroppedAgain) {
  ClickEntry(Editor, "BETA");
  EXPECT_EQ(ComboTexts(NameOf<QComboBox>("TAGS")), (Texts{"(New Instance)", "TAGS"}));
  // With no TAGS instance, one empty instance is offered and its box is enabled.
  EXPECT_TRUE(ArgOf<QLineEdit>("TAGS")->isEnabled());
  ClickEntry(Editor, "ALPHA");
  // That instance is still empty when BETA is left, so it is not stored.
  EXPECT_TRUE(Values("BETA", "TAGS").empty());
}

TEST_F(PanelEditorTest, AnInstanceWhoseValueIsTheFieldNameIsSavedFromTheLastSuchItem) {
  ClickEntry(Editor, "ALPHA");
  auto* value = ArgOf<QLineEdit>("TAGS");
  // The value is set to the field's own name, the same text as the combo item that stands for the
  // edited instance.
  value->setText(Q("TAGS"));
  ClickEntry(Editor, "BETA");
  // Saving then gives TAGS followed by blue.
  EXPECT_EQ(Values("ALPHA", "TAGS"), (Texts{"TAGS", "blue"}));
}

TEST_F(PanelEditorTest, KindOneFieldsListTheReferredFileOrDataNotImported) {
  ClickEntry(Editor, "ALPHA");
  // REF and PARTNER are optional. They are checked first so that their combos are enabled.
  QTest::mouseClick(NameOf<QCheckBox>("REF"), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  QTest::mouseClick(NameOf<QCheckBox>("PARTNER"), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  auto* ref = ArgOf<QComboBox>("REF");
  auto* partner = ArgOf<QComboBox>("PARTNER");
  EXPECT_EQ(ComboTexts(ref), (Texts{"DataNotImported"}));
  EXPECT_EQ(ComboTexts(partner), (Texts{"ALPHA", "BETA", "GAMMA"}));
  ref->setEditText(Q("O"));
  partner->setEditText(Q("BETA"));
  ClickEntry(Editor, "BETA");
  const auto alpha = Named("ALPHA");
  const auto refValue = alpha->FieldInstances().ItemByField(FieldNamed("REF"));
  const auto partnerValue = alpha->FieldInstances().ItemByField(FieldNamed("PARTNER"));
  EXPECT_FALSE(refValue->ValueEntry());
  // other.str is not imported, so "O" is kept as text.
  EXPECT_EQ(refValue->ValueAsString(), "O");
  // PARTNER refers to this file, so BETA is stored as a link to that entry.
  EXPECT_EQ(partnerValue->ValueEntry(), Named("BETA"));
}

TEST_F(PanelEditorTest, NestedControlsOfAnEntryWithoutTheNestedValueAreDisabled) {
  // GAMMA's INNER holds A only; B's box and value are off.
  ClickEntry(Editor, "GAMMA");
  const auto& controls = Editor->FieldControls();
  // As the list at 1405 shows, index 12 is chkFieldName4 and index 13 is txtArgOptions5, the
  // controls of INNER's B.
  auto* b = qobject_cast<QCheckBox*>(controls[12]);
  auto* bValue = qobject_cast<QLineEdit*>(controls[13]);
  ASSERT_NE(b, nullptr);
  ASSERT_NE(bValue, nullptr);
  EXPECT_FALSE(b->isChecked());
  EXPECT_FALSE(bValue->isEnabled());
  // B sits 120 + 120 twips from the panel's left edge, one indent step deeper than a top-level
  // field.
  EXPECT_EQ(b->x(), TwipsToPixels(120 + 120));
  // A nested check box does not bring a default: it is saved with what its box holds.
  QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  const auto inner = Named("GAMMA")->FieldInstances().ItemByField(FieldNamed("INNER"));
  ASSERT_TRUE(inner->ValueEntry());
  // Checking the nested box adds B to the nested entry without giving it a default value.
  EXPECT_EQ(CountOf(*inner->ValueEntry(), "B"), 1);
}

TEST_F(PanelEditorTest, SeveralNestedValuesUnderOneFieldAreShownAndKeptAsTheyAre) {
  ClickEntry(Editor, "ALPHA");
  const auto before = Named("ALPHA")->FieldInstances().ItemByField(FieldNamed("MORE"));
  // Both MORE values are listed. The first is listed as the field name and the second as an empty
  // item.
  EXPECT_EQ(ComboTexts(NameOf<QComboBox>("MORE")), (Texts{"(New Instance)", "MORE", ""}));
  // The first nested value is shown, not offered for editing.
  auto* a = qobject_cast<QLineEdit*>(Editor->FieldControls()[18]);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->text(), Q("5"));
  EXPECT_FALSE(a->isEnabled());
  ClickEntry(Editor, "BETA");
  std::vector<std::shared_ptr<Entry>> nested;
  for (const auto& instance : Named("ALPHA")->FieldInstances())
    if (instance->Field()->Key == "MORE") nested.push_back(instance->ValueEntry());
  ASSERT_EQ(nested.size(), 2u);
  // Leaving ALPHA keeps both nested entries: the first stays the same object and both values are
  // unchanged.
  EXPECT_EQ(nested[0], before->ValueEntry());
  EXPECT_EQ(ValueOf(*nested[0], "A"), "5");
  EXPECT_EQ(ValueOf(*nested[1], "A"), "6");
  EXPECT_TRUE(Ui->Messages.empty());
}

// A file of many single-value fields: the controls spill over into columns off the panel.
std::string ManyFields(int count) {
  // Field Fi has i as its default. Each field gives one label and one box.
  std::string structure = "0.1\r\n1\r\n0\t0\t0\t0\r\n";
  for (int i = 1; i <= count; ++i)
    structure += "F" + std::to_string(i) + "\t1\t1\t0\t1\t0\t" + std::to_string(i) + "\tField " +
                 std::to_string(i) + "\r\n";
  return structure + "@\r\n";
}

TEST_F(EditorTest, ManyFieldsScrollSidewaysAWholeColumnAtATime) {
  Main->show();
  OpenCase({{"many.str", ManyFields(60)}}, {{"many.txt", "ONE {\r\n F1 1\r\n}\r\n"}});
  auto* editor = OpenEditor("many.str");
  ClickEntry(editor, "ONE");
  // At its smallest the window's panel has its designed size.
  SubWindowOf(editor)->resize(1, 1);
  auto* scroll = Child<QScrollBar>(editor, "scrlFields");
  // 120 controls in a panel 4455 twips high: 13 rows once the scroll bar takes its room.
  EXPECT_TRUE(scroll->isVisibleTo(editor));
  EXPECT_EQ(editor->RowsPerColumn(), 13);
  EXPECT_EQ(scroll->maximum(), 8);
  EXPECT_EQ(scroll->pageStep(), 5);
  // With 13 rows per column, controls 0 to 12 fill the first column and control 13 starts the
  // second.
  QWidget* topOfSecondColumn = editor->FieldControls()[13];
  // The second column starts one 2000-twip column past the 120-twip margin.
  EXPECT_EQ(topOfSecondColumn->x(), TwipsToPixels(2000 + 120));
  EXPECT_EQ(topOfSecondColumn->y(), TwipsToPixels(285));
  scroll->setValue(1);
  // Scrolling by 1 moves a whole column: the second column moves to the margin and the first goes
  // off the left edge.
  EXPECT_EQ(topOfSecondColumn->x(), TwipsToPixels(120));
  EXPECT_LT(editor->FieldControls()[0]->x(), 0);
}

// Each link command, whatever files it changes, is one step: Edit > Undo puts back the bytes
// of every file as they were, and Redo those the command made.
TEST_F(SampleEditorTest, EachLinkCommandIsOneStepThatUndoTakesBackInEveryFile) {
  struct Case {
    const char* Shown;
    const char* List;
    int Row;
    const char* Command;
    const char* Typed;
  };
  const Case cases[] = {
      {"LORE_SILTING", "lstPreq", -1, "mnuTreeConnect", "LORE_POLING"},
      {"LORE_SILTING", "lstSubs", -1, "mnuTreeConnect", "LORE_POLING"},
      {"LORE_SILTING", "lstPreq", -1, "mnuTreeAddNew", nullptr},
      {"LORE_SILTING", "lstPreq", 0, "mnuTreeInsert", nullptr},
      {"LORE_TIDES", "lstPreq", 0, "mnuTreeRemove", nullptr},
      // The troop that the lore trains loses its link: a change of the troop file.
      {"LORE_FIRE", "lstSubs", 2, "mnuTreeRemove", nullptr},
  };
  // Exports every file and notes their states, then gives the bytes of the lore and units files
  // together.
  const auto exported = [this] {
    Main->Project()->ExportAll();
    Main->NoteFileStates();
    return std::make_pair(Read("game/DEMO_lore.txt"), Read("game/DEMO_units.txt"));
  };
  for (const Case& c : cases) {
    const std::string label = std::string(c.Command) + " on " + c.List + " of " + c.Shown;
    auto* lore = OpenEditor("lore.str");
    ClickEntry(lore, c.Shown);
    const auto before = exported();
    TreeMenuOn(lore, c.List, c.Row);
    if (c.Typed != nullptr) Ui->Inputs.push_back(Q(c.Typed));
    Pick(c.Command);
    // The panel is saved before exporting, so that only the command's own change is measured.
    lore->Save();
    const auto after = exported();
    EXPECT_NE(after, before) << label;
    Pick("mnuEditUndo");
    // One Undo restores both files' bytes, even when the command changed the units file.
    EXPECT_EQ(exported(), before) << label;
    Pick("mnuEditRedo");
    EXPECT_EQ(exported(), after) << label;
    EXPECT_TRUE(Ui->Messages.empty()) << label;
    Main->TreeMenu()->hide();
    Main->CloseAllWindows();
    for (const char* key : {"lore.str", "units.str"})
      if (FileOf(key).Imported) Main->Document(FileOf(key)).Reimport(Main->Project());
  }
}

}  // namespace
}  // namespace varn::test
