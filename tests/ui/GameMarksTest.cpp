// The entry editor against the game's version of its file: the sample's lore adds
// LORE_SILTING and changes LORE_TIDES (COST 60 -> 80, NEEDS LORE_WEAVING -> LORE_SILTING).
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QUndoStack>
#include <map>
#include <string>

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

// Latin-1 shorthand for building the Qt strings the checks compare against.
QString Q(const char* text) { return QString::fromLatin1(text); }

// Each test opens the sample project with the main window shown and the lore editor open, whose
// entries are compared with the game's version of the lore file.
class GameMarksTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    Main->show();
    Open("projects/demo.vep");
    Lore = OpenEditor("lore.str");
    ASSERT_NE(Lore, nullptr);
  }

  Field* LoreField(const char* key) {
    return FileOf("lore.str").Structure()->Fields().Item(key).get();
  }
  // Looks an entry up by its listed text; a missing name is recorded as a test failure and yields
  // null.
  QTreeWidgetItem* ItemNamed(const char* name) {
    auto* list = Child<ListView>(Lore, "lstEntries");
    for (int i = 0; i < list->ItemCount(); ++i)
      if (list->ItemAt(i)->text(0) == Q(name)) return list->ItemAt(i);
    ADD_FAILURE() << name << " is not listed";
    return nullptr;
  }
  // The mark is kept in the item's accessible text: the name followed by what differs, or empty
  // when the entry matches the game.
  QString AccessibleText(const char* name) {
    return ItemNamed(name)->data(0, Qt::AccessibleTextRole).toString();
  }
  // Filters hide items rather than removing them, so only items not hidden are collected, in list
  // order.
  std::vector<std::string> Shown() {
    std::vector<std::string> names;
    auto* list = Child<ListView>(Lore, "lstEntries");
    for (int i = 0; i < list->ItemCount(); ++i)
      if (!list->ItemAt(i)->isHidden()) names.push_back(list->ItemAt(i)->text(0).toStdString());
    return names;
  }
  // Showing the field menu for the field sets up its items; the menu is hidden at once, and the
  // revert item's visibility then tells whether reverting is offered.
  bool RevertOffered(const char* fieldKey) {
    Lore->ShowFieldMenu(FileOf("lore.str").Structure()->Fields().Item(fieldKey));
    Main->FieldMenu()->hide();
    return Main->MenuItem(Q("mnuFieldRevertToGame"))->isVisible();
  }
  void Revert(const char* fieldKey) {
    ASSERT_TRUE(RevertOffered(fieldKey)) << fieldKey;
    Main->MenuItem(Q("mnuFieldRevertToGame"))->trigger();
  }
  // Every edit of the lore file, reverts included, lands on this stack.
  QUndoStack& LoreStack() { return *Main->Document(FileOf("lore.str")).UndoStack(); }

  frmEditingEntriesAndFields* Lore = nullptr;
};

TEST_F(GameMarksTest, TheListMarksWhatDiffersFromTheGameInItsTextAndTheFilterKeepsOnlyThat) {
  EXPECT_EQ(AccessibleText("LORE_SILTING"), Q("LORE_SILTING, added in this mod"));
  EXPECT_EQ(AccessibleText("LORE_TIDES"), Q("LORE_TIDES, changed from the game"));
  EXPECT_TRUE(AccessibleText("LORE_FIRE").isEmpty());
  EXPECT_EQ(ItemNamed("LORE_TIDES")->toolTip(0), Q("LORE_TIDES: changed from the game"));
  EXPECT_TRUE(ItemNamed("LORE_FIRE")->toolTip(0).isEmpty());
  EXPECT_TRUE(Child<QLabel>(Lore, "lblGameLegend")->isVisibleTo(Lore));

  auto* changedOnly = Lore->findChild<QAction*>(Q("actChangedFromGame"));
  ASSERT_NE(changedOnly, nullptr);
  ASSERT_TRUE(changedOnly->isVisible());
  // Checking the action filters the list at once, keeping only the entries marked added or
  // changed.
  changedOnly->setChecked(true);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"LORE_SILTING", "LORE_TIDES"}));
  // With the name filter too, both must hold.
  Child<QLineEdit>(Lore, "txtFilter")->setText(Q("TIDES"));
  EXPECT_EQ(Shown(), (std::vector<std::string>{"LORE_TIDES"}));
  Child<QLineEdit>(Lore, "txtFilter")->clear();
  changedOnly->setChecked(false);
  // Clearing both filters shows every entry again.
  EXPECT_EQ(Shown().size(), FileOf("lore.str").Entries().Count());
  // Looking changes nothing.
  EXPECT_EQ(LoreStack().count(), 0);
  EXPECT_FALSE(FileOf("lore.str").Changed);
}

TEST_F(GameMarksTest, AnEditMarksTheEntryAndItsUndoTakesTheMarkAway) {
  ClickEntry(Lore, "LORE_FIRE");
  TypeInto(qobject_cast<QLineEdit*>(Lore->ArgControlOf(LoreField("COST"))), Q("7"));
  // The typed cost is written only when the entry is left, so the mark can appear only after that;
  // QTRY_COMPARE polls until the list catches up.
  ClickEntry(Lore, "LORE_POLING");  // leaving the entry saves it
  QTRY_COMPARE(AccessibleText("LORE_FIRE"), Q("LORE_FIRE, changed from the game"));
  LoreStack().undo();
  // Undoing the edit brings the entry back in line with the game, so its mark goes.
  QTRY_VERIFY(AccessibleText("LORE_FIRE").isEmpty());
}

TEST_F(GameMarksTest, RevertPutsBackTheGameValueOfOneFieldAsOneStepThatUndoes) {
  const std::string original = Read("game/DEMO_lore.txt");
  ClickEntry(Lore, "LORE_TIDES");
  // COST here is 80; its caption's tooltip names the game's 60.
  EXPECT_TRUE(Lore->NameControlOf(LoreField("COST"))->toolTip().contains(Q("The game has: 60")));
  EXPECT_FALSE(RevertOffered("ERA")) << "a field that is as in the game has nothing to revert";

  // Revert writes the game's value of that one field as a single named step.
  Revert("COST");
  EXPECT_EQ(ValueOf(*EntryNamed("lore.str", "LORE_TIDES"), "COST"), "60");
  ASSERT_EQ(LoreStack().count(), 1);
  EXPECT_EQ(LoreStack().undoText(), Q("revert of COST of LORE_TIDES"));
  EXPECT_FALSE(Lore->NameControlOf(LoreField("COST"))->toolTip().contains(Q("The game has")));
  // NEEDS still differs.
  EXPECT_EQ(AccessibleText("LORE_TIDES"), Q("LORE_TIDES, changed from the game"));

  // A tree's prerequisites are marked on their caption, which opens their field's menu.
  auto* preqCaption = Child<QLabel>(Lore, "lblPreq");
  // The caption's tooltip lists the game's prerequisites in order, joined by commas.
  EXPECT_TRUE(preqCaption->toolTip().contains(Q("The game has: LORE_WEAVING, LORE_POLING")));
  // Right-clicking the caption opens the NEEDS field's menu, where revert is offered.
  QTest::mouseClick(preqCaption, Qt::RightButton);
  Main->FieldMenu()->hide();
  ASSERT_TRUE(Main->MenuItem(Q("mnuFieldRevertToGame"))->isVisible());
  Main->MenuItem(Q("mnuFieldRevertToGame"))->trigger();
  EXPECT_EQ(ValueOf(*EntryNamed("lore.str", "LORE_TIDES"), "NEEDS"), "LORE_WEAVING");
  // Revert puts back both of the game's NEEDS values, the first being LORE_WEAVING.
  EXPECT_EQ(CountOf(*EntryNamed("lore.str", "LORE_TIDES"), "NEEDS"), 2);
  // With COST and NEEDS both reverted the entry matches the game and loses its mark.
  EXPECT_TRUE(AccessibleText("LORE_TIDES").isEmpty());
  EXPECT_EQ(LoreStack().count(), 2);
  EXPECT_FALSE(RevertOffered("NEEDS"));

  LoreStack().undo();
  LoreStack().undo();
  // The two undos take back both reverts, so COST is 80 again.
  EXPECT_EQ(ValueOf(*EntryNamed("lore.str", "LORE_TIDES"), "COST"), "80");
  Main->Project()->ExportAll();
  // Exporting after the undos writes the file exactly as it was read.
  EXPECT_EQ(Read("game/DEMO_lore.txt"), original);
}

// Cases whose files are changed before the project opens.
class GameVersionCasesTest : public EditorTest {
 protected:
  // Shows the window but opens no project, so each test can change the sample's files first.
  void SetUp() override {
    EditorTest::SetUp();
    Main->show();
  }
};

TEST_F(GameVersionCasesTest, EntriesOutOfTheGamesOrderAreMarkedMoved) {
  // LORE_TIDES (changed too) first, LORE_FIRE last: both stand out of the game's order.
  std::string text = Read("game/DEMO_lore.txt");
  // Cuts an entry's text out, from its name through the closing brace and blank line that end it:
  // find gives the start, and the 5 added covers "}\r\n\r\n".
  const auto block = [&text](const char* name) {
    const auto start = text.find(name);
    const auto end = text.find("}\r\n\r\n", start) + 5;
    std::string taken = text.substr(start, end - start);
    text.erase(start, end - start);
    return taken;
  };
  const std::string fire = block("LORE_FIRE {");
  const std::string tides = block("LORE_TIDES {");
  // LORE_TIDES now comes first and LORE_FIRE last, each out of the game's order.
  Dir.Write("game/DEMO_lore.txt", tides + text + fire);
  Open("projects/demo.vep");
  auto* lore = OpenEditor("lore.str");
  std::map<std::string, std::string> marks;
  auto* list = Child<ListView>(lore, "lstEntries");
  for (int i = 0; i < list->ItemCount(); ++i)
    marks[list->ItemAt(i)->text(0).toStdString()] =
        list->ItemAt(i)->data(0, Qt::AccessibleTextRole).toString().toStdString();
  // Changed and moved marks combine on one entry; LORE_FIRE, whose values match, is marked moved
  // only, and entries still in order with matching values have an empty mark.
  EXPECT_EQ(marks, (std::map<std::string, std::string>{
                       {"LORE_TIDES", "LORE_TIDES, changed from the game and moved"},
                       {"LORE_WEAVING", ""},
                       {"LORE_POLING", ""},
                       {"LORE_SILTING", "LORE_SILTING, added in this mod"},
                       {"LORE_FIRE", "LORE_FIRE, moved from the game's order"}}));
}

TEST_F(GameVersionCasesTest, AGameVersionThatCannotBeReadIsSaidWithItsReason) {
  // Dropping the opening brace makes the game's lore file unreadable.
  ASSERT_TRUE(Dir.ReplaceFirst("game/lore.txt", "LORE_FIRE {", "LORE_FIRE"));
  Open("projects/demo.vep");
  auto* lore = OpenEditor("lore.str");
  auto* legend = Child<QLabel>(lore, "lblGameLegend");
  EXPECT_TRUE(legend->isVisibleTo(lore));
  EXPECT_EQ(legend->text(), Q("The game's version cannot be read"));
  // The tooltip gives the reason, including the line where reading failed.
  EXPECT_TRUE(legend->toolTip().contains(Q("line 2"))) << legend->toolTip().toStdString();
  // Without a readable game version there is nothing to filter by, so the changed-only action is
  // hidden.
  EXPECT_FALSE(lore->findChild<QAction*>(Q("actChangedFromGame"))->isVisible());
}

TEST_F(GameVersionCasesTest, ADisplayNameGivenAnewShowsTheGamesOnItsBox) {
  ASSERT_TRUE(Dir.ReplaceFirst("game/DEMO_gl_str.txt", "\"Tide Reading\"", "\"Moon Reading\""));
  Open("projects/demo.vep");
  auto* lore = OpenEditor("lore.str");
  auto* displayName = Child<QLineEdit>(lore, "txtGLName");
  ClickEntry(lore, "LORE_TIDES");
  // The display name box shows the game's name only for the entry whose name was given anew;
  // LORE_FIRE's tooltip stays empty.
  EXPECT_EQ(displayName->toolTip(), Q("The game has: Tide Reading"));
  ClickEntry(lore, "LORE_FIRE");
  EXPECT_TRUE(displayName->toolTip().isEmpty());
}

TEST_F(GameMarksTest, AFileWithoutAGameVersionShowsNoMarksNorLegend) {
  // A project with one plain file that has no game version.
  OpenCase({{"plain.str", "0.1\r\n1\r\n0\t0\t0\t0\r\nCOST\t1\t1\t0\t1\t0\t5\tCost\r\n"}},
           {{"plain.txt", "ONE {\r\n COST 1\r\n}\r\n"}});
  auto* plain = OpenEditor("plain.str");
  ASSERT_NE(plain, nullptr);
  EXPECT_FALSE(Child<QLabel>(plain, "lblGameLegend")->isVisibleTo(plain));
  // Neither legend nor changed-only filter is offered for such a file.
  EXPECT_FALSE(plain->findChild<QAction*>(Q("actChangedFromGame"))->isVisible());
}

}  // namespace
}  // namespace varn::test
