#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "project/EntryTable.h"

namespace varn {

class File;

// Rows of cells read from delimited text: comma-separated values, or the tab-separated
// block a spreadsheet program puts on the clipboard. A cell may be quoted ("a, b"; a quote
// inside doubled), and a quoted cell may hold the delimiter and line breaks. Lines end in
// CR LF or LF; a last line end adds no row. On a quote that does not close, Error names the
// line and the rows are empty.
struct DelimitedRows {
  std::vector<std::vector<std::string>> Rows;
  std::vector<std::size_t> Lines;  // the line each row starts on, 1-based
  std::string Error;
};
DelimitedRows ParseDelimited(std::string_view text, char delimiter);

// One cell for delimited text: quoted when it holds the delimiter, a quote or a line break.
std::string DelimitedCell(const std::string& text, char delimiter);

// The table as comma-separated values: the column titles first, then one line per entry,
// lines ending in CR LF. The game's files are Windows-1252, but the CSV is written as
// UTF-8, which spreadsheet programs read without being told the code page.
void WriteTableCsv(const EntryTable& table, std::ostream& out);

// A CSV file's bytes read against the table: the first line names the columns (the entry's
// name first; a column left out is left as it is), and each other line is matched to the
// entry of that name. A name the file does not hold becomes a new entry at the end. The
// bytes are UTF-8, or Windows-1252 when they are not valid UTF-8; a character the game's
// code page cannot hold is an error naming its cell. Nothing is changed: the caller shows
// or applies the edit.
TableEdit ReadTableCsv(const EntryTable& table, const std::string& bytes);

// A block of tab-separated text (in the game's code page) pasted at the first of Rows and
// Columns: the rows of the table, in the order shown, from the start cell down, and the
// columns shown from the start cell to the right. A block wider or longer than those, or
// one reaching a column that cannot be changed, is an error and nothing changes.
TableEdit PasteBlock(const EntryTable& table, const std::string& text,
                     const std::vector<std::size_t>& rows, const std::vector<std::size_t>& columns);

// The cells of Rows and Columns as tab-separated text, one line per row.
std::string CopyBlock(const EntryTable& table, const std::vector<std::size_t>& rows,
                      const std::vector<std::size_t>& columns);

}  // namespace varn
