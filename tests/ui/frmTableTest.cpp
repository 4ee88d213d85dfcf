// The table of the sample mod's troops (DEMO_units.txt), driven as a modder drives it. The
// troops in file order, with their COST: UNIT_SCOUT 12, UNIT_SLINGER 25, UNIT_PUNT 30,
// UNIT_BARGE 35, UNIT_TIDECALLER 70.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QUndoStack>

#include "entries/Entry.h"
#include "project/File.h"
#include "project/VarnProject.h"
#include "tablewin/TableModel.h"
#include "tablewin/frmTable.h"
#include "ui/EditorTestKit.h"
#include "widgets/TextCodec.h"

namespace varn::test {
namespace {

QString L(const char* text) { return QString::fromLatin1(text); }

class frmTableTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    Open("projects/demo.vep");
    Editor = OpenEditor("units.str");
    ASSERT_NE(Editor, nullptr);
    ClickButton(Editor, "cmdTable");
    Table = Main->findChild<frmTable*>();
    ASSERT_NE(Table, nullptr);
    View = Table->View();
  }

  File& Units() { return FileOf("units.str"); }
  QUndoStack& Stack() { return *Main->Document(Units()).UndoStack(); }

  // The model column of a column title.
  int Column(const char* title) const {
    for (int c = 0; c < Table->Model()->columnCount(); ++c) {
      if (Table->Model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == L(title)) {
        return c;
      }
    }
    ADD_FAILURE() << title;
    return 0;
  }
  // The index shown at the row of the entry named Name.
  QModelIndex Cell(const char* name, const char* column) const {
    for (int row = 0; row < Table->Proxy()->rowCount(); ++row) {
      const QModelIndex index = Table->Proxy()->index(row, Column(column));
      if (Table->Proxy()->headerData(row, Qt::Vertical, Qt::DisplayRole).toString() == L(name)) {
        return index;
      }
    }
    ADD_FAILURE() << name;
    return {};
  }
  std::string Value(const char* name, const char* field) {
    return ValueOf(*EntryNamed("units.str", name), field);
  }
  // Every entry's COST, in file order.
  std::string Costs() {
    std::string text;
    for (const auto& entry : Units().Entries()) {
      text += (text.empty() ? "" : " ") + entry->Name.str() + "=" + ValueOf(*entry, "COST");
    }
    return text;
  }
  // The rows as shown: their names, in the order shown.
  QStringList ShownNames() const {
    QStringList names;
    for (int row = 0; row < Table->Proxy()->rowCount(); ++row) {
      names << Table->Proxy()->headerData(row, Qt::Vertical, Qt::DisplayRole).toString();
    }
    return names;
  }
  void Select(const std::vector<QModelIndex>& cells) {
    View->clearSelection();
    View->setCurrentIndex(cells.front());
    for (const QModelIndex& cell : cells) {
      View->selectionModel()->select(cell, QItemSelectionModel::Select);
    }
  }
  // Types Text into the current cell's editor and ends with Enter (Ctrl+Enter when ToAll).
  void TypeInCell(const QString& text, bool toAll) {
    View->setFocus();
    View->edit(View->currentIndex());
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return, toAll ? Qt::ControlModifier : Qt::NoModifier);
    QApplication::processEvents();
  }
  void AcceptPreview() {
    Ui->Modals.push_back({L("dlgTablePreview"), [](QDialog& dialog) { dialog.accept(); }});
  }

  frmEditingEntriesAndFields* Editor = nullptr;
  frmTable* Table = nullptr;
  QTableView* View = nullptr;
};

const char* const kCostsAsRead =
    "UNIT_SCOUT=12 UNIT_SLINGER=25 UNIT_PUNT=30 UNIT_BARGE=35 UNIT_TIDECALLER=70";

TEST_F(frmTableTest, ShowsAnEntryPerRowAndAFieldPerColumn) {
  EXPECT_EQ(ShownNames(), (QStringList{L("UNIT_SCOUT"), L("UNIT_SLINGER"), L("UNIT_PUNT"),
                                       L("UNIT_BARGE"), L("UNIT_TIDECALLER")}));
  QStringList titles;
  for (int c = 0; c < Table->Model()->columnCount(); ++c) {
    titles << Table->Model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
  }
  EXPECT_EQ(titles, (QStringList{L("COST"), L("REQUIRES"), L("OBSOLETE"), L("UPGRADE"), L("BOAT"),
                                 L("GLICON"), L("STATS.ATTACK"), L("STATS.DEFENSE"),
                                 L("STATS.MOVES"), L("STATS.RANGE")}));
  EXPECT_EQ(Table->Model()->headerData(Column("COST"), Qt::Horizontal, Qt::ToolTipRole).toString(),
            L("Shells paid to train the troop"));
  EXPECT_EQ(Cell("UNIT_SLINGER", "STATS.RANGE").data().toString(), L("2"));
  EXPECT_EQ(Cell("UNIT_PUNT", "BOAT").data(Qt::CheckStateRole).toInt(), Qt::Checked);
  EXPECT_EQ(Cell("UNIT_PUNT", "BOAT").data(Qt::AccessibleTextRole).toString(), L("yes"));
  // View > Table with the editor in front shows the same window.
  Main->DisplayEditingWindow(&Units(), "");
  Main->MenuItem(L("mnuViewTable"))->trigger();
  EXPECT_EQ(Main->findChildren<frmTable*>().size(), 1);

  // What a screen reader is given: the header names and each cell's value.
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(View);
  ASSERT_NE(table, nullptr);
  ASSERT_NE(table->tableInterface(), nullptr);
  QAccessibleInterface* cell = table->tableInterface()->cellAt(2, Column("COST"));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->text(QAccessible::Name), L("30"));
  ASSERT_NE(cell->tableCellInterface(), nullptr);
  // Header cells may be made for the asker: the accessibility cache takes them over.
  const auto headers = cell->tableCellInterface()->columnHeaderCells();
  const auto rowHeaders = cell->tableCellInterface()->rowHeaderCells();
  for (QAccessibleInterface* header : headers + rowHeaders) QAccessible::uniqueId(header);
  ASSERT_EQ(headers.size(), 1);
  EXPECT_EQ(headers.front()->text(QAccessible::Name), L("COST"));
  ASSERT_EQ(rowHeaders.size(), 1);
  EXPECT_EQ(rowHeaders.front()->text(QAccessible::Name), L("UNIT_PUNT"));
  for (QWidget* control : Table->findChildren<QWidget*>()) {
    if (qobject_cast<QLineEdit*>(control) || qobject_cast<QPushButton*>(control)) {
      EXPECT_FALSE(control->accessibleName().isEmpty()) << control->objectName().toStdString();
    }
  }
}

TEST_F(frmTableTest, ATypedCellIsOneStepThatTheEditorFollows) {
  ClickEntry(Editor, "UNIT_PUNT");
  Select({Cell("UNIT_PUNT", "COST")});
  TypeInCell(L("33"), false);
  EXPECT_EQ(Value("UNIT_PUNT", "COST"), "33");
  EXPECT_EQ(Stack().count(), 1);
  // The entry editor shows the entry's new value.
  EXPECT_EQ(Child<QLineEdit>(Editor, "txtArgOptions1")->text(), L("33"));

  // A number field refuses a word, says why and changes nothing.
  TypeInCell(L("lots"), false);
  EXPECT_EQ(Value("UNIT_PUNT", "COST"), "33");
  EXPECT_EQ(Stack().count(), 1);
  EXPECT_TRUE(Table->Status().contains(L("\"lots\" is not a number")))
      << Table->Status().toStdString();
  EXPECT_EQ(Child<QLabel>(Main.get(), "stbStatusText")->text(), Table->Status());

  // A field naming entries refuses a name the referred file lacks.
  Select({Cell("UNIT_PUNT", "REQUIRES")});
  Table->Model()->setData(Table->Proxy()->mapToSource(Cell("UNIT_PUNT", "REQUIRES")),
                          L("LORE_NONE"), Qt::EditRole);
  EXPECT_TRUE(Table->Status().contains(L("names no entry"))) << Table->Status().toStdString();
  EXPECT_EQ(Stack().count(), 1);

  Stack().undo();
  EXPECT_EQ(Value("UNIT_PUNT", "COST"), "30");
  EXPECT_EQ(Cell("UNIT_PUNT", "COST").data().toString(), L("30"));
}

TEST_F(frmTableTest, ManyCellsAreSetAndCalculatedInOneStep) {
  Select({Cell("UNIT_SCOUT", "COST"), Cell("UNIT_PUNT", "COST"), Cell("UNIT_BARGE", "COST")});
  TypeInCell(L("40"), true);
  EXPECT_EQ(Costs(), "UNIT_SCOUT=40 UNIT_SLINGER=25 UNIT_PUNT=40 UNIT_BARGE=40 UNIT_TIDECALLER=70");
  EXPECT_EQ(Stack().count(), 1);

  // + n and x n with the value box: the mass modify's arithmetic, rounded half to even.
  Select({Cell("UNIT_SLINGER", "COST"), Cell("UNIT_TIDECALLER", "COST")});
  Child<QLineEdit>(Table, "txtValue")->setText(L("1.5"));
  Child<QPushButton>(Table, "cmdMultiply")->click();
  EXPECT_EQ(Costs(),
            "UNIT_SCOUT=40 UNIT_SLINGER=38 UNIT_PUNT=40 UNIT_BARGE=40 UNIT_TIDECALLER=105");
  EXPECT_EQ(Stack().count(), 2);

  Stack().undo();
  Stack().undo();
  EXPECT_EQ(Costs(), kCostsAsRead);
}

TEST_F(frmTableTest, APasteIsCheckedPreviewedAndOneStep) {
  // Copy a block and paste it two rows down.
  Select({Cell("UNIT_SCOUT", "STATS.ATTACK"), Cell("UNIT_SCOUT", "STATS.DEFENSE"),
          Cell("UNIT_SLINGER", "STATS.ATTACK"), Cell("UNIT_SLINGER", "STATS.DEFENSE")});
  EXPECT_EQ(Table->CopySelection(), L("1\t1\n2\t1\n"));
  EXPECT_EQ(QApplication::clipboard()->text(), L("1\t1\n2\t1\n"));

  Select({Cell("UNIT_PUNT", "STATS.ATTACK")});
  AcceptPreview();
  EXPECT_TRUE(Table->Paste(L("7\t8\n9\t10\n")));
  EXPECT_EQ(Ui->ModalsShown, QStringList{L("dlgTablePreview")});
  EXPECT_EQ(Cell("UNIT_PUNT", "STATS.ATTACK").data().toString(), L("7"));
  EXPECT_EQ(Cell("UNIT_BARGE", "STATS.DEFENSE").data().toString(), L("10"));
  EXPECT_EQ(Stack().count(), 1);

  // A block that does not fit, or holds a bad number, changes nothing and says where.
  Select({Cell("UNIT_TIDECALLER", "STATS.ATTACK")});
  EXPECT_FALSE(Table->Paste(L("1\n2\n")));
  EXPECT_TRUE(Table->Status().contains(L("does not fit"))) << Table->Status().toStdString();
  Select({Cell("UNIT_SCOUT", "COST")});
  EXPECT_FALSE(Table->Paste(L("5\n5x\n")));
  EXPECT_TRUE(Table->Status().contains(L("UNIT_SLINGER, column COST")));
  EXPECT_EQ(Stack().count(), 1);
  EXPECT_EQ(Costs(), kCostsAsRead);

  // A cancelled preview changes nothing.
  Ui->Modals.push_back({L("dlgTablePreview"), [](QDialog& dialog) { dialog.reject(); }});
  EXPECT_FALSE(Table->Paste(L("5")));
  EXPECT_EQ(Costs(), kCostsAsRead);
  EXPECT_EQ(Stack().count(), 1);
}

TEST_F(frmTableTest, SortingShowsAnOrderThatOnlyApplyingWrites) {
  View->sortByColumn(Column("COST"), Qt::DescendingOrder);
  EXPECT_EQ(ShownNames(), (QStringList{L("UNIT_TIDECALLER"), L("UNIT_BARGE"), L("UNIT_PUNT"),
                                       L("UNIT_SLINGER"), L("UNIT_SCOUT")}));
  EXPECT_EQ(Costs(), kCostsAsRead);
  EXPECT_EQ(Stack().count(), 0);
  EXPECT_FALSE(Units().Changed);

  // An edit in the sorted view changes the entry shown there.
  Select({Cell("UNIT_BARGE", "COST")});
  TypeInCell(L("36"), false);
  EXPECT_EQ(Value("UNIT_BARGE", "COST"), "36");

  Child<QPushButton>(Table, "cmdApplyOrder")->click();
  EXPECT_EQ(Costs(), "UNIT_TIDECALLER=70 UNIT_BARGE=36 UNIT_PUNT=30 UNIT_SLINGER=25 UNIT_SCOUT=12");
  EXPECT_EQ(Stack().count(), 2);

  // The file written has that order.
  Units().Export(Main->Project());
  const std::string written = Read("game/DEMO_units.txt");
  EXPECT_LT(written.find("UNIT_TIDECALLER {"), written.find("UNIT_BARGE {"));
  EXPECT_LT(written.find("UNIT_BARGE {\r\n COST 36\r\n"), written.find("UNIT_SCOUT {"));

  Stack().undo();
  Table->Model()->Flush();
  EXPECT_EQ(Costs(), "UNIT_SCOUT=12 UNIT_SLINGER=25 UNIT_PUNT=30 UNIT_BARGE=36 UNIT_TIDECALLER=70");
  EXPECT_EQ(ShownNames().front(), L("UNIT_SCOUT"));
}

TEST_F(frmTableTest, FiltersAndHiddenColumnsAreRemembered) {
  Child<QLineEdit>(Table, "txtFrom")->setText(L("26"));
  Child<QLineEdit>(Table, "txtTo")->setText(L("40"));
  // A range needs a column.
  auto* column = Table->findChild<QComboBox*>(L("cmbFilterColumn"));
  ASSERT_NE(column, nullptr);
  column->setCurrentIndex(Column("COST") + 1);
  EXPECT_EQ(ShownNames(), (QStringList{L("UNIT_PUNT"), L("UNIT_BARGE")}));
  Child<QLineEdit>(Table, "txtFrom")->clear();
  Child<QLineEdit>(Table, "txtTo")->clear();
  column->setCurrentIndex(0);
  // The text is looked for in the names and in the cells: the scout upgrades to the slinger.
  Child<QLineEdit>(Table, "txtFilter")->setText(L("sling"));
  EXPECT_EQ(ShownNames(), (QStringList{L("UNIT_SCOUT"), L("UNIT_SLINGER")}));

  View->setColumnHidden(Column("GLICON"), true);
  View->horizontalHeader()->resizeSection(Column("COST"), 141);
  Table->close();
  Table->parentWidget()->close();
  QApplication::processEvents();
  ClickButton(Editor, "cmdTable");
  auto* reopened = Main->findChild<frmTable*>();
  ASSERT_NE(reopened, nullptr);
  EXPECT_TRUE(reopened->View()->isColumnHidden(Column("GLICON")));
  EXPECT_EQ(reopened->View()->horizontalHeader()->sectionSize(Column("COST")), 141);
}

TEST_F(frmTableTest, AWindowShownOnItsOwnIsClosedAndDeletedSafely) {
  // Its view asks the model for headers while it closes, after the window's own members
  // would be gone.
  auto table = std::make_unique<frmTable>(*Main, Units());
  table->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(table.get()));
  table.reset();
  // And with the project closing under an open table.
  Main->CloseAllWindows();
  QApplication::processEvents();
  EXPECT_EQ(Main->findChild<frmTable*>(), nullptr);
}

TEST_F(frmTableTest, CsvExportAndImportWithNewNames) {
  Ui->FileChoices.push_back(QPathOf("units.csv"));
  Child<QPushButton>(Table, "cmdExportCsv")->click();
  std::string csv = Read("units.csv");
  EXPECT_EQ(csv.substr(0, csv.find("\r\n")),
            "Name,COST,REQUIRES,OBSOLETE,UPGRADE,BOAT,GLICON,STATS.ATTACK,STATS.DEFENSE,"
            "STATS.MOVES,STATS.RANGE");

  // Read back as it is: nothing to change, no step.
  Ui->FileChoices.push_back(QPathOf("units.csv"));
  Child<QPushButton>(Table, "cmdImportCsv")->click();
  EXPECT_EQ(Stack().count(), 0);

  Dir.Write("changed.csv",
            "Name,COST,REQUIRES,STATS.ATTACK,STATS.DEFENSE,STATS.MOVES\r\n"
            "UNIT_SCOUT,14,LORE_FIRE,1,1,3\r\n"
            "UNIT_EEL,50,LORE_FIRE,4,2,5\r\n");
  Ui->FileChoices.push_back(QPathOf("changed.csv"));
  Ui->Answers.push_back(MsgAnswer::Yes);  // add UNIT_EEL
  AcceptPreview();
  Child<QPushButton>(Table, "cmdImportCsv")->click();
  EXPECT_TRUE(Ui->MessageTexts().last().contains(L("UNIT_EEL")));
  EXPECT_EQ(Value("UNIT_SCOUT", "COST"), "14");
  ASSERT_NE(EntryNamed("units.str", "UNIT_EEL"), nullptr);
  EXPECT_EQ(Units().Entries().Item(Units().Entries().Count())->Name.str(), "UNIT_EEL");
  EXPECT_EQ(Stack().count(), 1);
  EXPECT_EQ(ShownNames().last(), L("UNIT_EEL"));

  // A CSV with a cell that does not fit changes nothing and names the cell.
  Dir.Write("bad.csv", "Name,COST\r\nUNIT_PUNT,31\r\nUNIT_BARGE,cheap\r\n");
  Ui->FileChoices.push_back(QPathOf("bad.csv"));
  Child<QPushButton>(Table, "cmdImportCsv")->click();
  EXPECT_TRUE(Ui->MessageTexts().last().contains(L("Line 3: Entry UNIT_BARGE, column COST")));
  EXPECT_EQ(Value("UNIT_PUNT", "COST"), "30");
  EXPECT_EQ(Stack().count(), 1);

  Stack().undo();
  EXPECT_EQ(Units().Entries().ItemByName("UNIT_EEL"), nullptr);
  EXPECT_EQ(Costs(), kCostsAsRead);
}

}  // namespace
}  // namespace varn::test
