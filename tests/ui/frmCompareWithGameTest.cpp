// View > Compare with game over a small mod: a goods file that changes, adds and removes
// goods, a plain-text intro, a file whose game's version cannot be read, and a file the
// mod has not copied (no prefix), which is not compared.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "entries/Entry.h"
#include "project/File.h"
#include "structure/Field.h"
#include "structure/Structure.h"
#include "toolwin/frmCompareWithGame.h"
#include "ui/EditorTestKit.h"
#include "widgets/TextCodec.h"

namespace varn::test {
namespace {

const char* const kGoodsStructure =
    "0.1\r\n1\r\n0\t0\t0\t0\r\n"
    "COST\t1\t1\t0\t1\t0\t10\tPrice\r\n"
    "NOTE\t0\t0\t0\t1\t0\tx\tA note\r\n"
    "@\r\n";
const char* const kTextStructure = "0.1\r\n0\r\n";
const char* const kGameGoods =
    "GOOD_A {\r\n COST 10\r\n}\r\n\r\nGOOD_B {\r\n COST 2\r\n}\r\n\r\nGOOD_C {\r\n COST 7\r\n}\r\n";
// GOOD_A costs more and has a note (a letter of the code page); GOOD_B is gone; GOOD_D is new.
const char* const kModGoods =
    "GOOD_A {\r\n COST 12\r\n NOTE caf\xe9\r\n}\r\n\r\nGOOD_C {\r\n COST 7\r\n}\r\n\r\n"
    "GOOD_D {\r\n COST 5\r\n}\r\n";
const char* const kGameIntro = "one\r\ntwo\r\n";
const char* const kModIntro = "one\r\nthree\r\nfour\r\n";

// What the compare window's change list holds for the mod.
const char* const kChangeList =
    "# Changes\n\n## CASE_goods.txt\n\n"
    "- Changed: **GOOD_A**\n  - COST: 10 -> 12\n  - NOTE: (none) -> caf\xe9\n"
    "- Removed: **GOOD_B**\n- Added: **GOOD_D**\n"
    "\n## CASE_intro.txt\n\n- 2 lines added, 1 removed\n"
    "\n1 added, 1 removed, 0 moved, 1 changed in 2 files.\n";

// Text of the game's files (the code page) and the program's own texts (UTF-8 here).
QString Q(const char* text) { return TextCodec::ToQString(text); }
QString U(const char* text) { return QString::fromUtf8(text); }

class frmCompareWithGameTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    Dir.Write("game/goods.txt", kGameGoods);
    Dir.Write("game/intro.txt", kGameIntro);
    Dir.Write("game/broken.txt", "GOOD_A {\r\n COST");
    OpenCase({{"goods.str", kGoodsStructure},
              {"intro.str", kTextStructure},
              {"broken.str", kGoodsStructure},
              {"own.str", kGoodsStructure}},
             {{"CASE_goods.txt", kModGoods},
              {"CASE_intro.txt", kModIntro},
              {"CASE_broken.txt", "GOOD_A {\r\n COST 1\r\n}\r\n"},
              {"own.txt", "GOOD_Z {\r\n COST 1\r\n}\r\n"}});
    Main->MenuItem(QStringLiteral("mnuViewCompareWithGame"))->trigger();
    Window = Main->findChild<frmCompareWithGame*>();
    ASSERT_NE(Window, nullptr);
    Tree = Child<QTreeWidget>(Window, "tvwChanges");
  }

  // The rows shown, each as its cells joined by " | ", indented two spaces a level.
  QStringList Shown() const {
    QStringList rows;
    const std::function<void(QTreeWidgetItem*, QString)> add = [&](QTreeWidgetItem* item,
                                                                   const QString& indent) {
      if (item->isHidden()) return;
      QStringList cells;
      for (int column = 0; column < Tree->columnCount(); ++column) cells << item->text(column);
      rows << indent + cells.join(QStringLiteral(" | "));
      for (int i = 0; i < item->childCount(); ++i)
        add(item->child(i), indent + QStringLiteral("  "));
    };
    for (int i = 0; i < Tree->topLevelItemCount(); ++i) add(Tree->topLevelItem(i), QString());
    return rows;
  }

  QTreeWidgetItem* RowOf(const char* entry) const {
    const auto found = Tree->findItems(Q(entry), Qt::MatchContains | Qt::MatchRecursive);
    EXPECT_EQ(found.size(), 1) << entry;
    return found.isEmpty() ? nullptr : found.front();
  }

  void DoubleClick(QTreeWidgetItem* item) {
    ASSERT_NE(item, nullptr);
    Tree->scrollToItem(item);
    const QPoint at = Tree->visualItemRect(item).center();
    QTest::mouseClick(Tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(Tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  }

  QString StatusText() const { return Child<QLabel>(Main.get(), "stbStatusText")->text(); }

  frmCompareWithGame* Window = nullptr;
  QTreeWidget* Tree = nullptr;
};

// The mod's goods and intro as the tree shows them.
const QStringList kRows = {
    U("CASE_goods.txt: gains 1, loses 1, changes 1 |  | "),
    U("  ~ GOOD_A |  | "),
    U("    COST | 10 | 12"),
    U("    NOTE | (none) | caf\u00e9"),
    U("  \u2212 GOOD_B | at 2 | (none)"),
    U("  + GOOD_D | (none) | at 3"),
    U("CASE_intro.txt: 2 lines added, 1 removed |  | "),
};

TEST_F(frmCompareWithGameTest, ShowsWhatTheModChangesFileByFileWithoutWritingAnything) {
  QStringList rows = Shown();
  ASSERT_EQ(rows.size(), 8) << rows.join(QChar(u'\n')).toStdString();
  // The file whose game's version cannot be read says why, naming it.
  const QString broken = rows.takeLast();
  EXPECT_TRUE(broken.startsWith(U("CASE_broken.txt: cannot be compared: ")))
      << broken.toStdString();
  EXPECT_TRUE(broken.contains(U("broken.txt"))) << broken.toStdString();
  EXPECT_EQ(rows, kRows);
  EXPECT_EQ(Child<QLabel>(Window, "lblSummary")->text(),
            U("1 added, 1 removed, 0 moved, 1 changed in 2 files; 1 could not be compared"));
  // A removed entry is marked for a screen reader too.
  EXPECT_EQ(RowOf("GOOD_B")->data(0, Qt::AccessibleTextRole).toString(), U("GOOD_B, removed"));
  // The files were read for the comparison as the project window reads them; none of the
  // project's or the game's files changed.
  EXPECT_TRUE(FileOf("goods.str").Imported);
  EXPECT_FALSE(FileOf("goods.str").Changed);
  EXPECT_EQ(Read("game/CASE_goods.txt"), kModGoods);
  EXPECT_EQ(Read("game/goods.txt"), kGameGoods);
  EXPECT_TRUE(Ui->Messages.empty()) << Ui->MessageTexts().join(QChar(u'\n')).toStdString();
}

TEST_F(frmCompareWithGameTest, TheFilterKeepsMatchingRowsWithTheirParents) {
  struct Case {
    const char* Typed;
    QStringList Shown;
  };
  const Case cases[] = {
      // A field keeps its entry and file; the other entries go.
      {"cost", {kRows[0], kRows[1], kRows[2]}},
      // A value matches as well as a name.
      {"CAF\xc9", {kRows[0], kRows[1], kRows[3]}},
      // A file's name keeps all of its rows.
      {"intro", {kRows[6]}},
      {"goods.txt", kRows.mid(0, 6)},
      {"GOOD_D", {kRows[0], kRows[5]}},
      {"nowhere", {}},
  };
  auto* filter = Child<QLineEdit>(Window, "txtFilter");
  EXPECT_FALSE(filter->accessibleName().isEmpty());
  for (const Case& c : cases) {
    filter->clear();
    QTest::keyClicks(filter, Q(c.Typed));
    EXPECT_EQ(Shown(), c.Shown) << c.Typed;
  }
  filter->clear();
  EXPECT_EQ(Shown().size(), 8);
}

TEST_F(frmCompareWithGameTest, CopyAndSaveGiveTheChangeListOfTheFilesThatCouldBeRead) {
  Child<QPushButton>(Window, "cmdCopy")->click();
  EXPECT_EQ(QApplication::clipboard()->text(), Q(kChangeList));
  EXPECT_EQ(StatusText(), U("Change list copied"));

  // Saved as a readme: UTF-8, CR LF.
  Ui->FileChoices.push_back(QPathOf("CHANGES.md"));
  Child<QPushButton>(Window, "cmdSave")->click();
  ASSERT_EQ(Ui->Dialogs.size(), 1u);
  EXPECT_TRUE(Ui->Dialogs[0].Save);
  std::string expected = Q(kChangeList).toStdString();
  for (std::size_t at = expected.find('\n'); at != std::string::npos;
       at = expected.find('\n', at + 2))
    expected.replace(at, 1, "\r\n");
  EXPECT_EQ(Read("CHANGES.md"), expected);
  EXPECT_NE(Read("CHANGES.md").find("caf\xc3\xa9"), std::string::npos);

  // A cancelled dialog writes nothing.
  Ui->FileChoices.push_back(QString());
  Child<QPushButton>(Window, "cmdSave")->click();
  EXPECT_FALSE(Exists("CHANGES (2).md"));
  EXPECT_EQ(StatusText(), U("The change list was not saved"));
}

TEST_F(frmCompareWithGameTest, DoubleClickOpensTheEntryInItsEditor) {
  // A field's row opens its entry too.
  for (const char* row : {"GOOD_D", "NOTE"}) {
    DoubleClick(RowOf(row));
    auto* editor =
        dynamic_cast<frmEditingEntriesAndFields*>(Main->EditingFormByFile(&FileOf("goods.str")));
    ASSERT_NE(editor, nullptr) << row;
    ASSERT_NE(editor->CurrentEntry(), nullptr) << row;
    EXPECT_EQ(editor->CurrentEntry()->Name.str(), row == std::string("NOTE") ? "GOOD_A" : row);
  }
}

TEST_F(frmCompareWithGameTest, ARemovedEntryIsOnlyInTheGamesVersion) {
  DoubleClick(RowOf("GOOD_B"));
  EXPECT_EQ(Main->EditingFormByFile(&FileOf("goods.str")), nullptr);
  EXPECT_EQ(StatusText(), U("GOOD_B is only in the game's version: the mod has removed it"));
}

TEST_F(frmCompareWithGameTest, FollowsTheEditsMadeInTheEditor) {
  frmEditingEntriesAndFields* editor = OpenEditor("goods.str");
  ASSERT_NE(editor, nullptr);
  ClickEntry(editor, "GOOD_C");
  Field* cost = FileOf("goods.str").Structure()->Fields().Item("COST").get();
  TypeInto(qobject_cast<QLineEdit*>(editor->ArgControlOf(cost)), U("8"));
  // What was typed is kept as the user moves on to another entry.
  ClickEntry(editor, "GOOD_A");
  ASSERT_EQ(ValueOf(*EntryNamed("goods.str", "GOOD_C"), "COST"), "8");
  // The window compares again once the edits have settled.
  const QString changed = U("  ~ GOOD_C |  | ");
  for (int tries = 0; tries < 200 && !Shown().contains(changed); ++tries) QTest::qWait(20);
  EXPECT_TRUE(Shown().contains(changed)) << Shown().join(QChar(u'\n')).toStdString();
  EXPECT_TRUE(Shown().contains(U("    COST | 7 | 8")));
  EXPECT_EQ(Child<QLabel>(Window, "lblSummary")->text(),
            U("1 added, 1 removed, 0 moved, 2 changed in 2 files; 1 could not be compared"));
}

TEST_F(frmCompareWithGameTest, WithoutAProjectItSaysSo) {
  Main->CloseAllWindows();
  Ui->Answers.push_back(MsgAnswer::No);  // Export all files now?
  ASSERT_TRUE(Main->CloseProject());
  frmCompareWithGame window(*Main);
  EXPECT_EQ(Child<QLabel>(&window, "lblSummary")->text(), U("No project loaded"));
  EXPECT_EQ(Child<QTreeWidget>(&window, "tvwChanges")->topLevelItemCount(), 0);
  EXPECT_FALSE(Child<QPushButton>(&window, "cmdCopy")->isEnabled());
}

}  // namespace
}  // namespace varn::test
