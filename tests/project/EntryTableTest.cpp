/*
 * Exercises a spreadsheet view of the ops game's items file: columns come from the file's
 * structure, cells read back as text, and each change is first computed as a TableEdit by Edit,
 * PasteBlock, Calculate or ReadTableCsv. A TableEdit lists the old and new text of each changed
 * cell and the entries' values before, and the entries change only when ApplyTableEdit takes it.
 * The tests expect an edit with an error to be empty, so applying it leaves the table as read.
 * WriteTableCsv and ReadTableCsv carry the table out and back in as CSV.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "project/EntryTable.h"
#include "project/OpsGameKit.h"
#include "project/TableCsv.h"

namespace varn::test {
namespace {

// The items of the ops game as a table: Name, COST, TAG, FLAG, REQ, PART.SIZE, GLICON.
struct ItemsTable {
  OpsGame Game;
  // Game is declared before Table, so the items file and the project's files exist when the table
  // is built over them.
  EntryTable Table{Game.Items(), &Game.Project->Files()};

  std::string Cell(const std::string& entry, const std::string& column) {
    return Table.CellText(Game.Item(entry), static_cast<std::size_t>(Table.ColumnByTitle(column)));
  }
  // Every cell of the table, one line per entry, "|" between cells.
  std::string All() {
    // Cells of a row are joined with "|" and an empty cell leaves nothing between bars, so the
    // whole table compares as one string against kItemsAsRead or a case's After.
    std::string text;
    for (const auto& entry : Game.Items().Entries()) {
      const auto cells = Table.RowTexts(*entry);
      for (std::size_t i = 0; i < cells.size(); ++i) text += (i > 0 ? "|" : "") + cells[i];
      text += "\n";
    }
    return text;
  }
  std::string Csv() {
    std::ostringstream out;
    WriteTableCsv(Table, out);
    return out.str();
  }
  TableEdit Paste(std::size_t row, std::size_t column, const std::string& text) {
    // The block may fill the rows and columns from the given cell to the table's end: in the
    // five-row table row 3 offers rows 3 and 4, so a three-line block is too long, and PART.SIZE,
    // the sixth of seven columns, offers two columns for a three-cell line.
    std::vector<std::size_t> rows(Table.RowCount() - row);
    std::iota(rows.begin(), rows.end(), row);
    std::vector<std::size_t> columns(Table.Columns().size() - column);
    std::iota(columns.begin(), columns.end(), column);
    return PasteBlock(Table, text, rows, columns);
  }
};

// The table right after import: COST shows its text as written, so 05 and abc stay as they are,
// and an absent value is an empty cell.
const char* const kItemsAsRead =
    "ITEM_A|10|red, blue||||ICON_ITEM_A\n"
    "ITEM_B|2.5||yes|ITEM_A||\n"
    "ITEM_C|05|||ITEM_B||\n"
    "ITEM_D|abc|apple||ITEM_C||\n"
    "ITEM_E|20|M||ITEM_A||\n";

TEST(EntryTableTest, ColumnsFollowTheStructure) {
  ItemsTable t;
  std::vector<std::string> titles;
  for (const auto& column : t.Table.Columns()) titles.push_back(column.Title);
  EXPECT_EQ(titles, (std::vector<std::string>{"Name", "COST", "TAG", "FLAG", "REQ", "PART.SIZE",
                                              "GLICON"}));
  const auto& c = t.Table.Columns();
  EXPECT_EQ(c[1].Kind, ColumnKind::Number);  // its default is a number
  EXPECT_EQ(c[1].Comment, "Price");
  EXPECT_EQ(c[2].Kind, ColumnKind::Word);
  EXPECT_TRUE(c[2].Repeating);
  EXPECT_EQ(c[3].Kind, ColumnKind::Flag);
  EXPECT_EQ(c[4].Kind, ColumnKind::EntryName);
  EXPECT_EQ(c[5].Kind, ColumnKind::Number);
  EXPECT_EQ(c[5].Comment, "Size");
  // For PART.SIZE the column's Top and Field differ, since its value sits in a nested entry.
  EXPECT_NE(c[5].Top, c[5].Field);
  EXPECT_TRUE(c[0].ReadOnly());
  // GLICON offers the entries of the icon list as its choices, here only ICON_ITEM_A.
  EXPECT_EQ(t.Table.Choices(6), std::vector<std::string>{"ICON_ITEM_A"});
  EXPECT_EQ(t.All(), kItemsAsRead);
}

struct PasteCase {
  std::string Name;
  std::size_t Row;
  std::string Column;
  std::string Text;
  std::string Error;  // a part of the error; empty when the block fits
  std::string After;  // the table afterwards, when it fits
};

TEST(EntryTableTest, PasteChecksTheBlockAndEveryCell) {
  // In the first case the block starts at ITEM_B's COST: ITEM_B gets 5 and "green, gold", ITEM_C
  // gets 6 and x, and the rows below keep their values.
  const std::vector<PasteCase> cases = {
      {"a block of two rows and two columns", 1, "COST", "5\tgreen, gold\n6\tx\n", "",
       "ITEM_A|10|red, blue||||ICON_ITEM_A\n"
       "ITEM_B|5|green, gold|yes|ITEM_A||\n"
       "ITEM_C|6|x||ITEM_B||\n"
       "ITEM_D|abc|apple||ITEM_C||\n"
       "ITEM_E|20|M||ITEM_A||\n"},
      {"a spreadsheet's line ends, flags and a name", 3, "FLAG", "yes\tITEM_E\r\nno\tITEM_B\r\n",
       "",
       "ITEM_A|10|red, blue||||ICON_ITEM_A\n"
       "ITEM_B|2.5||yes|ITEM_A||\n"
       "ITEM_C|05|||ITEM_B||\n"
       "ITEM_D|abc|apple|yes|ITEM_E||\n"
       "ITEM_E|20|M||ITEM_B||\n"},
      {"a nested field makes the nested entry", 0, "PART.SIZE", "3", "",
       "ITEM_A|10|red, blue|||3|ICON_ITEM_A\n"
       "ITEM_B|2.5||yes|ITEM_A||\n"
       "ITEM_C|05|||ITEM_B||\n"
       "ITEM_D|abc|apple||ITEM_C||\n"
       "ITEM_E|20|M||ITEM_A||\n"},
      {"an empty cell takes an optional value away", 0, "TAG", "\n\n\tx", "",
       "ITEM_A|10|||||ICON_ITEM_A\n"
       "ITEM_B|2.5||yes|ITEM_A||\n"
       "ITEM_C|05||yes|ITEM_B||\n"
       "ITEM_D|abc|apple||ITEM_C||\n"
       "ITEM_E|20|M||ITEM_A||\n"},
      {"names pasted as they stand, beside a value", 0, "Name", "ITEM_A\t11", "",
       "ITEM_A|11|red, blue||||ICON_ITEM_A\n"
       "ITEM_B|2.5||yes|ITEM_A||\n"
       "ITEM_C|05|||ITEM_B||\n"
       "ITEM_D|abc|apple||ITEM_C||\n"
       "ITEM_E|20|M||ITEM_A||\n"},
      {"too wide", 0, "PART.SIZE", "1\t2\t3", "does not fit", ""},
      {"too long", 3, "COST", "1\n2\n3", "does not fit", ""},
      {"a bad number", 4, "COST", "12a", "Entry ITEM_E, column COST: \"12a\" is not a number", ""},
      {"the bad cell is further down: nothing of the block is taken", 0, "COST", "1\n2\nthree",
       "Entry ITEM_C, column COST", ""},
      {"a name that names no entry", 0, "REQ", "ITEM_Z", "names no entry of items.txt", ""},
      {"a list's choice that is not there", 0, "GLICON", "ICON_NONE", "names no entry of icons.txt",
       ""},
      {"a compulsory field left empty", 0, "COST", "\"\"", "COST must be given", ""},
      {"neither yes nor no", 0, "FLAG", "maybe", "neither yes nor no", ""},
      {"a word with a blank inside cannot be written", 0, "TAG", "two words", "cannot be written",
       ""},
      {"the names are not changed in the table", 0, "Name", "ITEM_X", "cannot be changed", ""},
      {"a quote that does not close", 0, "TAG", "\"open", "no quote closes", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case starts from a fresh table, so an applied paste never carries into the next.
    ItemsTable t;
    const auto column = static_cast<std::size_t>(t.Table.ColumnByTitle(c.Column));
    const TableEdit edit = t.Paste(c.Row, column, c.Text);
    // A failed paste must name the problem and be empty; applying it anyway must leave every cell
    // as read, as in the case whose bad third line rejects the two good lines above it.
    if (!c.Error.empty()) {
      EXPECT_NE(edit.Error.find(c.Error), std::string::npos) << edit.Error;
      EXPECT_TRUE(edit.Empty());
      ApplyTableEdit(t.Game.Items(), edit);
      EXPECT_EQ(t.All(), kItemsAsRead);
      continue;
    }
    ASSERT_EQ(edit.Error, "");
    ApplyTableEdit(t.Game.Items(), edit);
    EXPECT_EQ(t.All(), c.After);
  }
}

TEST(EntryTableTest, AnEditListsTheCellsItChangesAndLeavesTheRestAlone) {
  ItemsTable t;
  // Set 7 in COST of every row but the first, as a multi-set would; ITEM_E's REQ is set to
  // what it holds, which is no change.
  std::vector<CellAssignment> cells;
  // Column 1 is COST and column 4 is REQ, so ITEM_E's REQ is set to the ITEM_A it already names
  // while ITEM_C's REQ changes from ITEM_B to ITEM_E.
  for (std::size_t row = 1; row < 5; ++row) cells.push_back({row, 1, "7"});
  cells.push_back({4, 4, "ITEM_A"});
  cells.push_back({2, 4, "ITEM_E"});
  const TableEdit edit = t.Table.Edit(cells);
  ASSERT_EQ(edit.Error, "");
  // Five cells change: four COSTs and ITEM_C's REQ; ITEM_E's REQ drops out as unchanged.
  ASSERT_EQ(edit.Cells.size(), 5u);
  EXPECT_EQ(edit.Cells[0].EntryName, "ITEM_B");
  EXPECT_EQ(edit.Cells[0].Old, "2.5");
  EXPECT_EQ(edit.Cells[0].New, "7");
  // Cells come in row then column order, not the order given: B COST, C COST, C REQ, D COST, E
  // COST, so the fourth is ITEM_D's abc.
  EXPECT_EQ(edit.Cells[3].Old, "abc");
  // Values holds one item per changed entry, ITEM_B to ITEM_E, with ITEM_C counted once for its
  // two cells.
  EXPECT_EQ(edit.Values.size(), 4u);
  // Nothing changes until the edit is applied; the values before are what the entry holds.
  EXPECT_EQ(t.All(), kItemsAsRead);
  EXPECT_TRUE(SameValues(edit.Values[0].Before, FieldValues(t.Game.Item("ITEM_B"))));
  ApplyTableEdit(t.Game.Items(), edit);
  EXPECT_EQ(t.Cell("ITEM_D", "COST"), "7");
  EXPECT_EQ(t.Cell("ITEM_A", "COST"), "10");
  // A value naming an entry of an imported file is linked to it.
  EXPECT_EQ(t.Game.Item("ITEM_C")
                .FieldInstances()
                .ItemByField(t.Game.ItemField("REQ").get())
                ->ValueEntry()
                .get(),
            &t.Game.Item("ITEM_E"));
}

TEST(EntryTableTest, CalculatingChangesTheNumbersOnly) {
  ItemsTable t;
  const std::vector<std::pair<std::size_t, std::size_t>> costs = {
      {0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}};
  // Column 1 is COST in all five rows; with the last argument true the sums are rounded, so 05
  // plus 2.5 is 7.5 and shows 8.
  const TableEdit added = t.Table.Calculate(costs, Modification::Add, 2.5, true);
  ASSERT_EQ(added.Error, "");
  ApplyTableEdit(t.Game.Items(), added);
  // 12.5 and 22.5 round to the even neighbour; a word stays.
  EXPECT_EQ(t.Cell("ITEM_A", "COST") + " " + t.Cell("ITEM_B", "COST") + " " +
                t.Cell("ITEM_C", "COST") + " " + t.Cell("ITEM_D", "COST") + " " +
                t.Cell("ITEM_E", "COST"),
            "12 5 8 abc 22");
  // Each value of a repeating field; the words among them stay.
  ApplyTableEdit(t.Game.Items(), t.Table.Edit({{0, 2, "3, red, 1.5"}}));
  // With false the products keep their fractions: 3 gives 9 and 1.5 gives 4.5.
  ApplyTableEdit(t.Game.Items(), t.Table.Calculate({{0, 2}}, Modification::MultiplyBy, 3, false));
  EXPECT_EQ(t.Cell("ITEM_A", "TAG"), "9, red, 4.5");
  // Column 3 is FLAG, which holds no number, so the calculation is refused with an error.
  EXPECT_NE(t.Table.Calculate({{0, 3}}, Modification::Add, 1, true).Error, "");
}

TEST(EntryTableTest, CsvQuotesWhatNeedsItAndWritesUtf8) {
  ItemsTable t;
  const std::string csv = t.Csv();
  // The header lists the titles, lines end in CR LF, and a cell holding a comma is quoted.
  EXPECT_EQ(csv.substr(0, csv.find("ITEM_B")),
            "Name,COST,TAG,FLAG,REQ,PART.SIZE,GLICON\r\n"
            "ITEM_A,10,\"red, blue\",,,,ICON_ITEM_A\r\n");
  // é, ü and € of the code page come out as UTF-8, and a quote is doubled.
  const TableEdit edit = t.Table.Edit({{0, 2, "caf\xE9, \xFC, \x80, say\"so\""}});
  ASSERT_EQ(edit.Error, "");
  ApplyTableEdit(t.Game.Items(), edit);
  EXPECT_NE(t.Csv().find("ITEM_A,10,\"caf\xC3\xA9, \xC3\xBC, \xE2\x82\xAC, say\"\"so\"\"\",,,,"),
            std::string::npos);
}

TEST(EntryTableTest, ExportThenImportIsNoChange) {
  ItemsTable t;
  // Some values a round trip could spoil: a comma-joined list, a nested entry, accents.
  ApplyTableEdit(t.Game.Items(), t.Table.Edit({{0, 5, "4"}, {1, 2, "\xE9t\xE9, x"}}));
  const std::string before = t.All();
  // Reading back the CSV just written must yield an edit that is empty and lists no cell.
  const TableEdit edit = ReadTableCsv(t.Table, t.Csv());
  EXPECT_EQ(edit.Error, "");
  EXPECT_TRUE(edit.Empty());
  EXPECT_TRUE(edit.Cells.empty());
  EXPECT_EQ(t.All(), before);
}

struct CsvCase {
  std::string Name;
  std::string Csv;
  std::string Error;    // a part of the error; empty when it fits
  std::string Changes;  // "ENTRY COLUMN old>new" for each cell, "; " between
  std::string Added;    // the names of the new entries, " " between
};

TEST(EntryTableTest, CsvImportMatchesNamesAndChecksEveryCell) {
  // The first case gives its rows in another order than the table and repeats ITEM_A's unchanged
  // 10: rows are matched by name and only ITEM_B's cost is listed. A new entry's cells have an
  // empty old text, as in ">7".
  const std::vector<CsvCase> cases = {
      {"only the columns given are read", "Name,COST\r\nITEM_B,3\r\nITEM_A,10\r\n", "",
       "ITEM_B COST 2.5>3", ""},
      {"quoted commas, quotes and line end LF", "Name,TAG\nITEM_D,\"apple, \"\"pear\"\"\"\n", "",
       "ITEM_D TAG apple>apple, \"pear\"", ""},
      {"the code page's letters from UTF-8",
       "\xEF\xBB\xBFName,TAG\nITEM_E,\xC3\xA9\xC3\xBC\xE2\x82\xAC\n", "",
       "ITEM_E TAG M>\xE9\xFC\x80", ""},
      {"Windows-1252 bytes when the file is not UTF-8", "Name,TAG\nITEM_E,\xE9\xFC\x80\n", "",
       "ITEM_E TAG M>\xE9\xFC\x80", ""},
      {"a new name becomes a new entry", "Name,COST,REQ\nITEM_F,7,ITEM_A\n", "",
       "ITEM_F COST >7; ITEM_F REQ >ITEM_A", "ITEM_F"},
      {"a character the code page cannot hold", "Name,TAG\nITEM_E,\xCE\xA9\n",
       "Line 2: the cell of column TAG holds the character U+03A9", "", ""},
      {"a bad number names line, entry and column", "Name,COST\nITEM_A,1\nITEM_C,x\n",
       "Line 3: Entry ITEM_C, column COST: \"x\" is not a number", "", ""},
      {"a bad number in a new entry", "Name,COST\nITEM_Q,x\n", "Line 2: Entry ITEM_Q, column COST",
       "", ""},
      {"a list's bad choice", "Name,GLICON\nITEM_B,ICON_ZZ\n", "names no entry of icons.txt", "",
       ""},
      {"a name that names no entry", "Name,REQ\nITEM_B,NOPE\n", "names no entry of items.txt", "",
       ""},
      {"a column the file does not have", "Name,PRICE\nITEM_B,1\n", "\"PRICE\" is no column", "",
       ""},
      {"the name column first", "COST,Name\n1,ITEM_A\n", "the first column must be Name", "", ""},
      {"a line with too few cells", "Name,COST,TAG\nITEM_A,1\n", "Line 2: the line has 2 cells", "",
       ""},
      {"a name twice", "Name,COST\nITEM_A,1\nITEM_A,2\n", "ITEM_A is given twice", "", ""},
      {"a quote that does not close", "Name,TAG\nITEM_A,\"red\n", "no quote closes", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ItemsTable t;
    // ReadTableCsv only builds the edit; these cases never apply it, so the table stays as read.
    const TableEdit edit = ReadTableCsv(t.Table, c.Csv);
    if (!c.Error.empty()) {
      EXPECT_NE(edit.Error.find(c.Error), std::string::npos) << edit.Error;
      EXPECT_TRUE(edit.Empty());
      continue;
    }
    ASSERT_EQ(edit.Error, "");
    std::string changes;
    for (const auto& cell : edit.Cells) {
      if (!changes.empty()) changes += "; ";
      changes += cell.EntryName + " " + t.Table.Columns()[cell.Column].Title + " " + cell.Old +
                 ">" + cell.New;
    }
    EXPECT_EQ(changes, c.Changes);
    std::string added;
    // NewEntries holds the entries the CSV adds, named by its Name column.
    for (const auto& entry : edit.NewEntries)
      added += (added.empty() ? "" : " ") + entry->Name.str();
    EXPECT_EQ(added, c.Added);
  }
}

}  // namespace
}  // namespace varn::test
