// The problems list and the find in project window, driven as a modder drives them, over a
// small project of goods whose REQ field names entries of a lore file.
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>

#include "editor/frmEditingEntriesAndFields.h"
#include "entries/Entries.h"
#include "entries/Entry.h"
#include "project/File.h"
#include "toolwin/frmFindInProject.h"
#include "toolwin/frmProblems.h"
#include "ui/EditorTestKit.h"
#include "widgets/TextCodec.h"

namespace varn::test {
namespace {

using Rows = std::vector<std::vector<std::string>>;

const char* const kGoodsStructure =
    "0.1\r\n1\r\n0\t0\t0\t0\r\n"
    "COST\t1\t1\t0\t1\t0\t10\tPrice\r\n"
    "REQ\t0\t0\t0\t1\tlore.str\tLORE_A\tLore needed first\r\n"
    "@\r\n";
const char* const kLoreStructure =
    "0.1\r\n1\r\n0\t0\t0\t0\r\nLEVEL\t0\t0\t0\t1\t0\t1\tLevel\r\n@\r\n";
// GOOD_B needs a lore that is not there; GOOD_A is named twice.
const char* const kGoods =
    "GOOD_A {\r\n COST 10\r\n REQ LORE_A\r\n}\r\n\r\n"
    "GOOD_B {\r\n COST 2\r\n REQ LORE_GONE\r\n}\r\n\r\n"
    "GOOD_C {\r\n COST 7\r\n REQ LORE_B\r\n}\r\n\r\n"
    "GOOD_A {\r\n COST 3\r\n}\r\n";
const char* const kLore = "LORE_A {\r\n LEVEL 2\r\n}\r\n\r\nLORE_B {\r\n LEVEL 7\r\n}\r\n";

class ToolWindowsTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    OpenCase({{"goods.str", kGoodsStructure}, {"lore.str", kLoreStructure}},
             {{"goods.txt", kGoods}, {"lore.txt", kLore}});
  }

  static Rows RowsOf(QTreeWidget* list) {
    Rows rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
      std::vector<std::string> row;
      for (int column = 0; column < list->columnCount(); ++column) {
        row.push_back(TextCodec::FromQString(list->topLevelItem(i)->text(column)));
      }
      rows.push_back(row);
    }
    return rows;
  }

  static std::string Joined(const Rows& rows) {
    std::string text;
    for (const auto& row : rows) {
      for (const auto& cell : row) text += cell + " | ";
      text += "\n";
    }
    return text;
  }

  static void DoubleClick(QTreeWidget* list, int row) {
    QTreeWidgetItem* item = list->topLevelItem(row);
    ASSERT_NE(item, nullptr);
    list->scrollToItem(item);
    const QPoint at = list->visualItemRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  }

  QDockWidget* ShowProblems() {
    Main->MenuItem(QStringLiteral("mnuViewProblems"))->trigger();
    QDockWidget* dock = Main->ProblemsDock();
    EXPECT_NE(dock, nullptr);
    return dock;
  }

  // Imports every file and opens the find window.
  frmFindInProject* ShowFind() {
    for (const char* key : {"goods.str", "lore.str"}) FileOf(key).Import(Main->Project());
    Main->MenuItem(QStringLiteral("mnuEditFindInProject"))->trigger();
    return Main->findChild<frmFindInProject*>();
  }

  // Runs a search as typed, with the check boxes set so.
  static void Search(frmFindInProject* find, const char* text, bool regex, bool matchCase) {
    find->findChild<QCheckBox*>(QStringLiteral("chkRegex"))->setChecked(regex);
    find->findChild<QCheckBox*>(QStringLiteral("chkMatchCase"))->setChecked(matchCase);
    auto* box = find->findChild<QLineEdit*>(QStringLiteral("txtFind"));
    box->clear();
    QTest::keyClicks(box, QString::fromLatin1(text));
    QTest::keyClick(box, Qt::Key_Return);
  }

  static QString StatusOf(frmFindInProject* find) {
    return find->findChild<QLabel*>(QStringLiteral("lblStatus"))->text();
  }

  // The editor the last double-click brought forward, and the entry it shows.
  std::string ActiveEditorEntry(const std::string& fileKey) {
    auto* editor =
        dynamic_cast<frmEditingEntriesAndFields*>(Main->EditingFormByFile(&FileOf(fileKey)));
    if (editor == nullptr || !editor->CurrentEntry()) return "";
    return editor->CurrentEntry()->Name.str();
  }
};

TEST_F(ToolWindowsTest, ProblemsListsTheChecksOfEveryFileAndCountsThem) {
  QDockWidget* dock = ShowProblems();
  const Rows rows = RowsOf(dock->findChild<QTreeWidget*>(QStringLiteral("lstProblems")));
  // File, line, entry, code and message, in file order: the repeated name met while
  // reading, then the lore that is not there.
  ASSERT_EQ(rows.size(), 2u) << Joined(rows);
  EXPECT_EQ((std::vector<std::string>{rows[0][0], rows[0][1], rows[0][2], rows[0][3]}),
            (std::vector<std::string>{"goods.txt", "16", "GOOD_A1", "renamed-duplicate"}));
  EXPECT_EQ(rows[1], (std::vector<std::string>{"goods.txt", "", "GOOD_B", "missing-entry",
                                               "REQ: no entry named LORE_GONE in lore.txt"}));
  EXPECT_EQ(dock->windowTitle(), QStringLiteral("Problems (2)"));
  EXPECT_EQ(dock->findChild<QLabel*>(QStringLiteral("lblCount"))->text(),
            QStringLiteral("2 problems found"));
  // Every file was imported on the way, and the files on disk are untouched.
  EXPECT_TRUE(FileOf("lore.str").Imported);
  EXPECT_EQ(Read("game/goods.txt"), kGoods);
}

TEST_F(ToolWindowsTest, ProblemsLeaveOutWhatTheProjectsIgnoreFileNames) {
  // The same file the command line's check reads; a line that names no code is listed.
  Dir.Write("projects/case.vep.ignore",
            "# renamed on import, as the game does\nmissing-entry\n"
            "renamed-duplicate  # trailing words\r\nmissing-entires\n");
  QDockWidget* dock = ShowProblems();
  const Rows rows = RowsOf(dock->findChild<QTreeWidget*>(QStringLiteral("lstProblems")));
  ASSERT_EQ(rows.size(), 1u) << Joined(rows);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"case.vep.ignore", "4", "", "unknown-code",
                                               "no problem code is named missing-entires"}));
}

TEST_F(ToolWindowsTest, ProblemsFollowTheFilesStateAndRefreshOnDemand) {
  Dir.Write("game/lore.txt", "LORE_A {\r\n LEVEL 2\r\n\r\nLORE_B {\r\n}\r\n");
  QDockWidget* dock = ShowProblems();
  auto* list = dock->findChild<QTreeWidget*>(QStringLiteral("lstProblems"));
  const auto loreLines = [this, list] {
    int count = 0;
    for (const auto& row : RowsOf(list)) count += row[0] == "lore.txt" && !row[1].empty();
    return count;
  };
  EXPECT_EQ(loreLines(), 1) << Joined(RowsOf(list));
  EXPECT_FALSE(FileOf("lore.str").Imported);

  // What an import or export tells the host refreshes the list: GOOD_B is gone.
  FileOf("goods.str").Entries().Remove(std::size_t{1});
  Main->NoteFileStates();
  for (const auto& row : RowsOf(list)) EXPECT_NE(row[2], "GOOD_B");

  // A file mended on disk is read again on Refresh.
  Dir.Write("game/lore.txt", kLore);
  EXPECT_EQ(loreLines(), 1) << "nothing asked for a refresh yet";
  QTest::mouseClick(dock->findChild<QPushButton*>(QStringLiteral("cmdRefresh")), Qt::LeftButton);
  EXPECT_EQ(loreLines(), 0) << Joined(RowsOf(list));
  EXPECT_TRUE(FileOf("lore.str").Imported);
}

TEST_F(ToolWindowsTest, ProblemDoubleClickOpensTheEditorAtTheEntry) {
  QDockWidget* dock = ShowProblems();
  auto* list = dock->findChild<QTreeWidget*>(QStringLiteral("lstProblems"));
  // A problem of an entry, and one met on a line of an entry.
  DoubleClick(list, 1);
  EXPECT_EQ(ActiveEditorEntry("goods.str"), "GOOD_B");
  DoubleClick(list, 0);
  EXPECT_EQ(ActiveEditorEntry("goods.str"), "GOOD_A1");
}

TEST_F(ToolWindowsTest, FindListsMatchesInFileOrder) {
  frmFindInProject* find = ShowFind();
  ASSERT_NE(find, nullptr);
  auto* list = find->findChild<QTreeWidget*>(QStringLiteral("lstFound"));
  struct Case {
    const char* text;
    bool regex;
    bool matchCase;
    Rows expected;
  };
  const Case cases[] = {
      {"lore_b",
       false,
       false,
       {{"goods.txt", "GOOD_C", "REQ", "LORE_B"}, {"lore.txt", "LORE_B", "(name)", "LORE_B"}}},
      {"lore_b", false, true, {}},
      {"^GOOD_[AB]$",
       true,
       true,
       {{"goods.txt", "GOOD_A", "(name)", "GOOD_A"}, {"goods.txt", "GOOD_B", "(name)", "GOOD_B"}}},
      {"nowhere", false, false, {}},
  };
  for (const Case& c : cases) {
    Search(find, c.text, c.regex, c.matchCase);
    EXPECT_EQ(RowsOf(list), c.expected) << c.text;
  }
  EXPECT_EQ(StatusOf(find), QStringLiteral("Nothing found"));
}

// What a screen reader says of a control.
QString SpokenName(QWidget* control) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
  return accessible == nullptr ? QString() : accessible->text(QAccessible::Name);
}

TEST_F(ToolWindowsTest, FindSearchesEveryFileImportingWhatIsNotImported) {
  // Nothing imported: the search reads both files, writes nothing and leaves them unchanged.
  ASSERT_FALSE(FileOf("goods.str").Imported);
  ASSERT_FALSE(FileOf("lore.str").Imported);
  Main->MenuItem(QStringLiteral("mnuEditFindInProject"))->trigger();
  auto* find = Main->findChild<frmFindInProject*>();
  ASSERT_NE(find, nullptr);
  Search(find, "LORE_B", false, true);
  EXPECT_EQ(
      RowsOf(find->findChild<QTreeWidget*>(QStringLiteral("lstFound"))),
      (Rows{{"goods.txt", "GOOD_C", "REQ", "LORE_B"}, {"lore.txt", "LORE_B", "(name)", "LORE_B"}}));
  for (const char* key : {"goods.str", "lore.str"}) {
    EXPECT_TRUE(FileOf(key).Imported) << key;
    EXPECT_FALSE(FileOf(key).Changed) << key;
  }
  EXPECT_EQ(Read("game/goods.txt"), kGoods);
  EXPECT_EQ(Read("game/lore.txt"), kLore);
  // The goods file's repeated name is a problem of its reading, told once per search.
  ASSERT_EQ(Ui->Messages.size(), 1u);
  EXPECT_TRUE(Ui->Messages[0].Text.contains(QStringLiteral("goods.txt:16")))
      << Ui->Messages[0].Text.toStdString();
}

TEST_F(ToolWindowsTest, ResultLinesSayWhatTheyShow) {
  frmFindInProject* find = ShowFind();
  ASSERT_NE(find, nullptr);
  auto* status = find->findChild<QLabel*>(QStringLiteral("lblStatus"));
  for (const char* text : {"GOOD", "nowhere"}) {
    Search(find, text, false, false);
    EXPECT_FALSE(status->text().isEmpty()) << text;
    EXPECT_EQ(SpokenName(status), status->text()) << text;
  }
  auto* count = ShowProblems()->findChild<QLabel*>(QStringLiteral("lblCount"));
  EXPECT_TRUE(count->text().endsWith(QStringLiteral("found"))) << count->text().toStdString();
  EXPECT_EQ(SpokenName(count), count->text());
}

TEST_F(ToolWindowsTest, FindSaysWhyAPatternIsRefused) {
  frmFindInProject* find = ShowFind();
  ASSERT_NE(find, nullptr);
  Search(find, "GOOD", false, false);
  ASSERT_GT(find->findChild<QTreeWidget*>(QStringLiteral("lstFound"))->topLevelItemCount(), 0);
  for (const char* pattern : {"(a)\\1", "[unclosed"}) {
    Search(find, pattern, true, false);
    const std::string reason = RegexProblem(pattern);
    ASSERT_FALSE(reason.empty()) << pattern;
    EXPECT_TRUE(StatusOf(find).contains(TextCodec::ToQString(reason))) << pattern;
    EXPECT_EQ(find->findChild<QTreeWidget*>(QStringLiteral("lstFound"))->topLevelItemCount(), 0);
  }
}

TEST_F(ToolWindowsTest, FindDoubleClickJumpsToTheEntry) {
  frmFindInProject* find = ShowFind();
  ASSERT_NE(find, nullptr);
  Search(find, "LORE_GONE", false, false);
  auto* list = find->findChild<QTreeWidget*>(QStringLiteral("lstFound"));
  ASSERT_EQ(list->topLevelItemCount(), 1);
  DoubleClick(list, 0);
  EXPECT_EQ(ActiveEditorEntry("goods.str"), "GOOD_B");
}

TEST_F(ToolWindowsTest, ResultListsShowNamesWhole) {
  // A name far wider than a column's first width, in a problem and in a find result.
  Dir.Write("game/goods.txt", std::string(kGoods) +
                                  "\r\nGOOD_WHOSE_NAME_IS_MUCH_LONGER_THAN_A_COLUMN {\r\n"
                                  " COST 1\r\n REQ LORE_GONE\r\n}\r\n");
  auto* problems = ShowProblems()->findChild<QTreeWidget*>(QStringLiteral("lstProblems"));
  frmFindInProject* find = ShowFind();
  ASSERT_NE(find, nullptr);
  Search(find, "MUCH_LONGER", false, false);
  auto* found = find->findChild<QTreeWidget*>(QStringLiteral("lstFound"));
  for (QTreeWidget* list : {problems, found}) {
    ASSERT_GT(list->topLevelItemCount(), 0) << list->objectName().toStdString();
    // Every column but the last, which stretches, is as wide as its widest text.
    for (int column = 0; column + 1 < list->columnCount(); ++column) {
      for (int row = 0; row < list->topLevelItemCount(); ++row) {
        const QString text = list->topLevelItem(row)->text(column);
        EXPECT_GE(list->columnWidth(column), list->fontMetrics().horizontalAdvance(text))
            << list->objectName().toStdString() << ": " << text.toStdString();
      }
    }
  }
}

}  // namespace
}  // namespace varn::test
