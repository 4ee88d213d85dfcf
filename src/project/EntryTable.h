#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "entries/EntryValues.h"
#include "project/MassModify.h"

namespace varn {

class Entry;
class Field;
class File;
class Files;

// What a column of the table holds and how its cells are typed.
enum class ColumnKind {
  Name,        // the entry's name; not changed in the table
  Word,        // free words
  Number,      // free words whose default is a number: a cell must be a number
  EntryName,   // names of entries of another project file
  Flag,        // a field without a value: yes when the entry holds it
  NestedText,  // nested entries shown as text, not changed in the table
};

// One column of the table of a file's entries.
struct TableColumn {
  std::string Title;    // "COST", or "STATS.ATTACK" for a field of a nested entry
  std::string Comment;  // the field's comment
  ColumnKind Kind = ColumnKind::Word;
  // The field of the file's structure, and the field the cell holds: the same one unless
  // the column shows a field of the nested entry that Top's value holds.
  varn::Field* Top = nullptr;
  varn::Field* Field = nullptr;
  // The field repeats: its values are shown joined by ", ".
  bool Repeating = false;
  // For EntryName: the project file whose entries the values name (null when the project
  // has no such file).
  File* Referred = nullptr;

  bool ReadOnly() const { return Kind == ColumnKind::Name || Kind == ColumnKind::NestedText; }
  bool Numeric() const { return Kind == ColumnKind::Number; }
};

// A text put into one cell: the row is the entry's 0-based position in the file.
struct CellAssignment {
  std::size_t Row = 0;
  std::size_t Column = 0;
  std::string Text;
};

// A cell whose text an edit changes, for a preview. Row is the entry's 0-based position in
// the file, or (for an entry the edit adds) the file's entry count plus its place among
// the new entries.
struct CellChange {
  std::size_t Row = 0;
  std::string EntryName;
  std::size_t Column = 0;
  std::string Old;
  std::string New;
};

// An edit of many cells worked out before anything is changed: the cells that change (for
// a preview), the values each entry gets and the entries to add at the end of the file.
// When Error is set (naming the row, column and cell that does not fit) nothing of the edit
// may be applied.
struct TableEdit {
  std::vector<CellChange> Cells;
  std::vector<EntryValuesChange> Values;
  std::vector<std::shared_ptr<varn::Entry>> NewEntries;
  std::string Error;

  bool Empty() const { return Values.empty() && NewEntries.empty(); }
};

// The table of a data file's entries: one row per entry in file order, the entry's name
// first and then a column per field of the structure (a nested entry's fields as columns of
// their own where each occurs once). It turns an entry's values into the text of its cells
// and the text of a cell back into values by the field's rules. The table and the window
// over it are views: the entries change only through an edit that the caller applies.
class EntryTable {
 public:
  // Files, when given, are the project's files, where the files named by entry-name fields
  // are found.
  EntryTable(File& file, const Files* files);

  File& DataFile() const { return file_; }
  const std::vector<TableColumn>& Columns() const { return columns_; }
  std::size_t RowCount() const;
  const std::shared_ptr<Entry>& RowEntry(std::size_t row) const;

  // The text of a cell, and of every cell of a row.
  std::string CellText(const Entry& entry, std::size_t column) const;
  std::vector<std::string> RowTexts(const Entry& entry) const;

  // Puts Text into Column of the values Values of the entry named EntryName, by the field's
  // rules. Returns why the text does not fit (naming the entry and column), leaving Values
  // as they were, or an empty text.
  std::string SetCell(EntryFieldValues& values, const std::string& entryName, std::size_t column,
                      const std::string& text) const;

  // The names a cell of Column may hold (entry-name columns of an imported file).
  std::vector<std::string> Choices(std::size_t column) const;

  // Works out an edit of many cells of existing rows. A cell that does not fit gives the
  // edit's Error; cells whose text stays are no change.
  TableEdit Edit(const std::vector<CellAssignment>& cells) const;

  // Works out "Add" or "Multiply by" Operand (the mass modify's arithmetic) on the numbers
  // of Cells (each value of a repeating field; other values stay). A cell of a column that
  // cannot be changed gives the edit's Error.
  TableEdit Calculate(const std::vector<std::pair<std::size_t, std::size_t>>& cells,
                      Modification modification, double operand, bool roundOff) const;

  // The column titled Title, or nothing.
  std::ptrdiff_t ColumnByTitle(const std::string& title) const;

  // The position of each field of the structure, for putting a field's values back in
  // structure order.
  std::size_t FieldOrder(const varn::Field* field) const;

 private:
  void AddColumns(varn::Field& field, const Files* files);
  std::string SetValues(EntryFieldValues& values, const TableColumn& column,
                        const std::string& text, const std::string& where) const;

  File& file_;
  std::vector<TableColumn> columns_;
  std::map<const varn::Field*, std::size_t> order_;
};

// Splits a cell's text into the values of a repeating field: at commas, blanks trimmed,
// empty pieces dropped.
std::vector<std::string> SplitCellValues(const std::string& text);

// Puts the changes of Edit into the file's entries (the command line's way; the editor
// makes them one undo step instead). New entries go at the end.
void ApplyTableEdit(File& file, const TableEdit& edit);

}  // namespace varn
