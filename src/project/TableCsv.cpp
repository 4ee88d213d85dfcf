/*
 * Converts entry tables to and from delimited text: CSV files for export and import, and
 * tab-separated blocks for clipboard copy and paste. ParseDelimited splits text into rows of cells
 * and records the line each row starts on; DelimitedCell quotes a cell on the way out.
 * ReadTableCsv drops a byte order mark, parses the text and, when the whole text is valid UTF-8,
 * turns every cell into the game's code page. It then checks the header against the table's
 * columns and splits the rows into edits of existing entries and new entries built from defaults.
 * The existing entries' cells go through one call to table.Edit, and the new entries and their
 * cells are merged into its result without applying anything.
 */
#include "project/TableCsv.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <ostream>
#include <set>

#include "entries/Entry.h"
#include "project/File.h"
#include "textio/CodePage.h"
#include "textio/FileAccess.h"
#include "textio/VarnError.h"

namespace varn {

namespace {

// Whether Bytes are valid UTF-8; their code points go to Points when given.
bool DecodeUtf8(std::string_view bytes, std::u32string* points) {
  // The lead byte fixes the length and its payload bits. For example, "é" is C3 A9: C3 gives
  // length 2 and payload 0x03, and the loop below makes (0x03 << 6) | 0x29 = 0xE9.
  for (std::size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    int length = 0;
    char32_t point = 0;
    if (lead < 0x80) {
      length = 1;
      point = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      point = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      point = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      point = lead & 0x07;
    } else {
      return false;
    }
    // A sequence cut off by the end of the text is invalid.
    if (i + static_cast<std::size_t>(length) > bytes.size()) return false;
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) return false;
      point = (point << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and points past the last are not UTF-8.
    static const char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    // kLeast is indexed by length, so C0 80, which decodes to 0, is below 0x80 and rejected as
    // overlong.
    if (point < kLeast[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
      return false;
    }
    if (points != nullptr) *points += point;
    i += static_cast<std::size_t>(length);
  }
  return true;
}

std::string PointName(char32_t point) {
  char buffer[16];
  // At least four hex digits: 0xE9 gives "U+00E9" and 0x1F600 gives "U+1F600".
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(point));
  return buffer;
}

// Decoded text in the game's code page, or the first code point it cannot hold.
struct CodePageText {
  std::string Text;
  std::optional<char32_t> Unheld;
};

CodePageText ToCodePage(std::string_view utf8) {
  CodePageText result;
  std::u32string points;
  const bool ascii = std::all_of(utf8.begin(), utf8.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  // Pure ASCII needs no conversion, and text that is not UTF-8 is taken to be in the code page
  // already.
  if (ascii || !DecodeUtf8(utf8, &points)) {
    result.Text = std::string(utf8);
    return result;
  }
  result.Text.reserve(points.size());
  for (char32_t point : points) {
    const auto byte = CodePointToByte(point);
    // Stops at the first point with no byte in the code page. Text then holds only the part before
    // it.
    if (!byte) {
      result.Unheld = point;
      return result;
    }
    result.Text += static_cast<char>(*byte);
  }
  return result;
}

// A blank line parses as one empty cell. A line of commas alone has several cells and does not
// count as empty.
bool EmptyRow(const std::vector<std::string>& row) {
  return row.size() == 1 && row.front().empty();
}

std::string LinePrefix(std::size_t line) { return "Line " + std::to_string(line) + ": "; }

}  // namespace

DelimitedRows ParseDelimited(std::string_view text, char delimiter) {
  DelimitedRows result;
  std::vector<std::string> row;
  std::string cell;
  std::size_t line = 1;
  std::size_t rowLine = 1;
  bool quoted = false;
  std::size_t quoteLine = 0;
  // Tells an empty but present cell, such as "", from no cell, so a last line of "" still ends a
  // row. A quote opens a cell only at its start, so a"b keeps its quote as text.
  bool cellStarted = false;
  const auto endRow = [&] {
    row.push_back(std::move(cell));
    cell.clear();
    result.Rows.push_back(std::move(row));
    result.Lines.push_back(rowLine);
    row.clear();
    cellStarted = false;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      if (c == '"') {
        // A doubled quote inside a quoted cell stands for one quote.
        if (i + 1 < text.size() && text[i + 1] == '"') {
          cell += '"';
          ++i;
        } else {
          // Characters after a closing quote join the same cell unquoted, so "a"b gives ab.
          quoted = false;
        }
      } else {
        // Counts line breaks inside quoted cells, so rowLine and error lines stay true to the
        // text.
        if (c == '\n') ++line;
        cell += c;
      }
      continue;
    }
    if (c == '"' && !cellStarted) {
      quoted = true;
      quoteLine = line;
      cellStarted = true;
    } else if (c == delimiter) {
      row.push_back(std::move(cell));
      cell.clear();
      cellStarted = false;
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      continue;
    } else if (c == '\n') {
      endRow();
      ++line;
      rowLine = line;
    } else {
      cell += c;
      cellStarted = true;
    }
  }
  if (quoted) {
    return {{},
            {},
            "Line " + std::to_string(quoteLine) + ": a quote opens a cell that no quote closes"};
  }
  // A last line end adds no row.
  if (!row.empty() || !cell.empty() || cellStarted) endRow();
  return result;
}

std::string DelimitedCell(const std::string& text, char delimiter) {
  // For example, with ',' as delimiter, a"b becomes "a""b" and a,b becomes "a,b"; plain text comes
  // back unchanged.
  if (text.find_first_of(std::string{delimiter, '"', '\r', '\n'}) == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

void WriteTableCsv(const EntryTable& table, std::ostream& out) {
  std::string line;
  const auto writeRow = [&](const std::vector<std::string>& cells) {
    line.clear();
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (i > 0) line += ',';
      line += DelimitedCell(cells[i], ',');
    }
    line += "\r\n";
    // Cells are in the code page and quoting adds only ASCII, so each line is converted to UTF-8
    // as a whole.
    out << CodePageToUtf8(line);
  };
  std::vector<std::string> titles;
  for (const TableColumn& column : table.Columns()) titles.push_back(column.Title);
  writeRow(titles);
  // One line per entry, in file order, with the cells RowTexts gives.
  for (const auto& entry : table.DataFile().Entries()) writeRow(table.RowTexts(*entry));
}

TableEdit ReadTableCsv(const EntryTable& table, const std::string& bytes) {
  std::string_view text = bytes;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte order mark
  DelimitedRows parsed = ParseDelimited(text, ',');
  TableEdit edit;
  const auto fail = [](std::string error) {
    TableEdit failed;
    failed.Error = std::move(error);
    return failed;
  };
  if (!parsed.Error.empty()) return fail(parsed.Error);
  // Decided on the whole text. One invalid sequence anywhere keeps every cell as its bytes.
  const bool utf8 = DecodeUtf8(text, nullptr);
  const auto& columns = table.Columns();

  // Each cell in the game's code page.
  for (std::size_t r = 0; r < parsed.Rows.size(); ++r) {
    for (std::size_t c = 0; c < parsed.Rows[r].size(); ++c) {
      if (!utf8) continue;
      CodePageText converted = ToCodePage(parsed.Rows[r][c]);
      if (converted.Unheld) {
        std::string column =
            r == 0 || c >= parsed.Rows[0].size() ? std::to_string(c + 1) : parsed.Rows[0][c];
        return fail(LinePrefix(parsed.Lines[r]) + "the cell of column " + column +
                    " holds the character " + PointName(*converted.Unheld) +
                    ", which the game's code page cannot hold");
      }
      parsed.Rows[r][c] = std::move(converted.Text);
    }
  }

  // Blank lines before the header are skipped.
  std::size_t first = 0;
  while (first < parsed.Rows.size() && EmptyRow(parsed.Rows[first])) ++first;
  if (first == parsed.Rows.size()) return fail("The CSV file holds no lines");
  const auto& header = parsed.Rows[first];
  if (header.front() != columns.front().Title) {
    return fail(LinePrefix(parsed.Lines[first]) + "the first column must be " +
                columns.front().Title + ", not \"" + header.front() + "\"");
  }
  // Cell 0 is matched by title above, so columnOf[0] stays 0; only indices above 0 are accepted
  // for the other cells.
  std::vector<std::size_t> columnOf(header.size(), 0);
  std::set<std::size_t> seen;
  for (std::size_t c = 1; c < header.size(); ++c) {
    const std::ptrdiff_t found = table.ColumnByTitle(header[c]);
    if (found <= 0) {
      return fail(LinePrefix(parsed.Lines[first]) + "\"" + header[c] + "\" is no column of " +
                  table.DataFile().DataSource().FileName());
    }
    columnOf[c] = static_cast<std::size_t>(found);
    // A second cell naming the same column is refused, even when the values would agree.
    if (!seen.insert(columnOf[c]).second) {
      return fail(LinePrefix(parsed.Lines[first]) + "the column " + header[c] + " is given twice");
    }
  }

  const File& file = table.DataFile();
  std::vector<CellAssignment> cells;
  std::map<std::size_t, std::size_t> lineOfRow;
  std::set<std::string> names;
  std::set<std::string> newKeys;
  for (std::size_t r = first + 1; r < parsed.Rows.size(); ++r) {
    const auto& row = parsed.Rows[r];
    if (EmptyRow(row)) continue;
    const std::string prefix = LinePrefix(parsed.Lines[r]);
    if (row.size() != header.size()) {
      return fail(prefix + "the line has " + std::to_string(row.size()) +
                  " cells, the first line " + std::to_string(header.size()));
    }
    const std::string& name = row.front();
    if (name.empty()) return fail(prefix + "the entry has no name");
    // Names are compared exactly here, letter case included.
    if (!names.insert(name).second) return fail(prefix + "the entry " + name + " is given twice");
    // PositionByName is 1-based with 0 for none, hence position - 1 as the row. lineOfRow lets a
    // later error name its line.
    if (const std::size_t position = file.Entries().PositionByName(name); position != 0) {
      lineOfRow[position - 1] = parsed.Lines[r];
      for (std::size_t c = 1; c < row.size(); ++c)
        cells.push_back({position - 1, columnOf[c], row[c]});
      continue;
    }
    // A new entry: its defaults, with every cell given put in.
    if (const std::string reason = file.DataSource().UnreadableWordReason(name); !reason.empty()) {
      return fail(prefix + "the name \"" + name + "\" cannot be written to " +
                  file.DataSource().FileName() + ": " + reason);
    }
    std::shared_ptr<Entry> entry;
    try {
      // A failure to build the default becomes an error naming this line.
      entry = file.NewDefault(name);
    } catch (const VarnError& error) {
      return fail(prefix + error.what());
    }
    // Two new names may differ only in letter case, and keys ignore it.
    while (!newKeys.insert(ToUpper(entry->Key)).second || file.Entries().Contains(entry->Key)) {
      entry->Key += "_";
    }
    EntryFieldValues values = FieldValues(*entry);
    // New entries are numbered after the table's rows in CSV order: with 10 rows, the third new
    // entry is row 12.
    const std::size_t newRow = table.RowCount() + edit.NewEntries.size();
    for (std::size_t c = 1; c < row.size(); ++c) {
      const TableColumn& column = columns[columnOf[c]];
      // An empty read-only cell is passed over. A filled one still goes to SetCell, which decides.
      if (column.ReadOnly() && row[c].empty()) continue;
      if (std::string problem = table.SetCell(values, name, columnOf[c], row[c]);
          !problem.empty()) {
        return fail(prefix + problem);
      }
      // Empty cells are still set in values but are not listed as changes.
      if (!row[c].empty()) edit.Cells.push_back({newRow, name, columnOf[c], {}, row[c]});
    }
    // Written back once, after every cell of the row is set.
    ReplaceFieldValues(*entry, values);
    edit.NewEntries.push_back(std::move(entry));
  }

  // All cells of existing entries are checked and collected in one call.
  TableEdit changes = table.Edit(cells);
  if (!changes.Error.empty()) {
    // Name the line as well as the entry: the error names the entry's row.
    for (const auto& [row, line] : lineOfRow) {
      const std::string entryName = table.RowEntry(row)->Name.str();
      // A prefix test: the error begins with "Entry <name>,".
      if (changes.Error.rfind("Entry " + entryName + ",", 0) == 0) {
        return fail(LinePrefix(line) + changes.Error);
      }
    }
    return fail(changes.Error);
  }
  // New entries' cells follow the existing entries' changes.
  changes.Cells.insert(changes.Cells.end(), edit.Cells.begin(), edit.Cells.end());
  changes.NewEntries = std::move(edit.NewEntries);
  return changes;
}

TableEdit PasteBlock(const EntryTable& table, const std::string& text,
                     const std::vector<std::size_t>& rows,
                     const std::vector<std::size_t>& columns) {
  TableEdit failed;
  DelimitedRows block = ParseDelimited(text, '\t');
  if (!block.Error.empty()) {
    failed.Error = "The pasted text: " + block.Error;
    return failed;
  }
  if (block.Rows.empty()) {
    failed.Error = "There is nothing to paste";
    return failed;
  }
  // Rows may differ in length; a shorter row pastes fewer cells.
  std::size_t width = 0;
  for (const auto& row : block.Rows) width = std::max(width, row.size());
  // For example, a 3-row block pasted where 2 rows remain is refused before any cell is read.
  if (block.Rows.size() > rows.size() || width > columns.size()) {
    failed.Error =
        "The pasted block of " + std::to_string(block.Rows.size()) + " rows and " +
        std::to_string(width) + " columns does not fit: from the chosen cell the table has " +
        std::to_string(rows.size()) + " rows and " + std::to_string(columns.size()) + " columns";
    return failed;
  }
  std::vector<CellAssignment> cells;
  for (std::size_t r = 0; r < block.Rows.size(); ++r) {
    for (std::size_t c = 0; c < block.Rows[r].size(); ++c) {
      const TableColumn& column = table.Columns().at(columns[c]);
      const std::size_t row = rows[r];
      // A read-only column passes when the pasted text equals its shown text, so a copied block
      // pastes back unchanged.
      if (column.ReadOnly() &&
          table.CellText(*table.RowEntry(row), columns[c]) != block.Rows[r][c]) {
        failed.Error = "The pasted block reaches the column " + column.Title +
                       ", which cannot be changed in the table (row " + std::to_string(r + 1) +
                       " of the block, entry " + table.RowEntry(row)->Name.str() + ")";
        return failed;
      }
      cells.push_back({row, columns[c], block.Rows[r][c]});
    }
  }
  return table.Edit(cells);
}

// Every line ends in '\n', the last too, and ParseDelimited adds no row for that last line end, so
// the text pastes back as the same block.
std::string CopyBlock(const EntryTable& table, const std::vector<std::size_t>& rows,
                      const std::vector<std::size_t>& columns) {
  std::string text;
  for (std::size_t row : rows) {
    const auto& entry = table.RowEntry(row);
    for (std::size_t c = 0; c < columns.size(); ++c) {
      if (c > 0) text += '\t';
      text += DelimitedCell(table.CellText(*entry, columns[c]), '\t');
    }
    text += '\n';
  }
  return text;
}

}  // namespace varn
