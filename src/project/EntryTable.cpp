/*
 * Lays out a table over one data file's entries and converts between an entry's field values and
 * the texts of its cells. The constructor puts a Name column first, then lets AddColumns add one
 * column per field, or one per inner field of a single nested entry, numbering each field in
 * order_. CellText and RowTexts read cells from an entry. SetCell and SetValues turn a cell's text
 * back into an EntryFieldValues list, checking it against the column's kind. Edit groups many
 * assignments by row and runs them on copies of each entry's values to build a TableEdit.
 * Calculate builds one through Edit, and ApplyTableEdit writes it into the file.
 */
#include "project/EntryTable.h"

#include <algorithm>
#include <set>

#include "entries/DefaultEntry.h"
#include "entries/Entry.h"
#include "project/File.h"
#include "project/Files.h"
#include "structure/Field.h"
#include "structure/Structure.h"
#include "textio/FileAccess.h"
#include "textio/NumericText.h"
#include "textio/VarnError.h"

namespace varn {

namespace {

// The text of a Flag cell whose entry holds the field at least once.
const char* const kYes = "yes";

std::string Trimmed(const std::string& text) {
  // Only blanks and tabs are stripped, from both ends: "  7\t" gives "7", and an all-blank text
  // gives "".
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// The values of one field, from an entry or from a list of its values.
template <class Visit>
void ForEachOf(const Entry& entry, const Field* field, Visit visit) {
  for (const auto& instance : entry.FieldInstances()) {
    if (instance->Field() == field) visit(instance->Value());
  }
}
template <class Visit>
void ForEachOf(const EntryFieldValues& values, const Field* field, Visit visit) {
  for (const FieldValueRecord& record : values) {
    if (record.Field == field) visit(record.Value);
  }
}

std::shared_ptr<Entry> NestedEntry(const FieldValue& value) {
  const auto* entry = std::get_if<std::shared_ptr<Entry>>(&value);
  // Values that hold no entry, such as an unresolved name, give null.
  return entry != nullptr ? *entry : nullptr;
}

// A nested entry as text: "{ATTACK 1 DEFENSE 1}".
std::string NestedText(const Entry& nested, int depth = 0) {
  std::string text = "{";
  for (const auto& instance : nested.FieldInstances()) {
    const Field* field = instance->Field();
    if (field == nullptr) continue;
    // The text starts as "{", so every field but the first gets a blank before it.
    if (text.size() > 1) text += ' ';
    text += field->Name;
    // A field without a value is written as its name alone.
    if (!instance->HasValue()) continue;
    text += ' ';
    const auto inner = field->Kind() == ValueKind::Nested ? instance->ValueEntry() : nullptr;
    // Nesting below kMaxNesting is written with WrittenValue instead of being expanded again.
    if (inner && depth < kMaxNesting) {
      text += NestedText(*inner, depth + 1);
    } else {
      text += WrittenValue(instance->Value());
    }
  }
  return text + "}";
}

// The text of Column's cell over the values of one entry (or of its nested entry).
template <class Source>
std::string FieldText(const Source& source, const TableColumn& column, const Field* field) {
  std::string text;
  bool any = false;
  ForEachOf(source, field, [&](const FieldValue& value) {
    if (any) text += ", ";
    any = true;
    if (column.Kind == ColumnKind::NestedText) {
      const auto nested = NestedEntry(value);
      text += nested ? NestedText(*nested) : std::string();
    } else {
      text += WrittenValue(value);
    }
  });
  // A Flag cell is "yes" when the field occurs at all and empty otherwise; the joined text is not
  // used.
  if (column.Kind == ColumnKind::Flag) return any ? kYes : std::string();
  return text;
}

template <class Source>
std::string CellTextOf(const Source& source, const TableColumn& column) {
  // For a column of a nested field, only the first value of Top counts. If that value holds no
  // entry, the cell is empty even when a later value does.
  if (column.Top == column.Field) return FieldText(source, column, column.Field);
  std::shared_ptr<Entry> nested;
  bool found = false;
  ForEachOf(source, column.Top, [&](const FieldValue& value) {
    if (!found) nested = NestedEntry(value);
    found = true;
  });
  return nested ? FieldText(*nested, column, column.Field) : std::string();
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

std::vector<std::string> SplitCellValues(const std::string& text) {
  std::vector<std::string> values;
  std::size_t start = 0;
  // Using <= makes the loop handle the piece after the last comma. For "a, ,b," the pieces are
  // "a", "", "b", "" and the result is a, b; an empty text gives no values.
  while (start <= text.size()) {
    auto comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    std::string piece = Trimmed(text.substr(start, comma - start));
    if (!piece.empty()) values.push_back(std::move(piece));
    start = comma + 1;
  }
  return values;
}

EntryTable::EntryTable(File& file, const Files* files) : file_(file) {
  TableColumn name;
  name.Title = "Name";
  name.Comment = "The entry's name";
  name.Kind = ColumnKind::Name;
  // Column 0 is always Name, and a file without a structure gets that column only.
  columns_.push_back(name);
  const auto& structure = file.Structure();
  if (!structure) return;
  for (const auto& field : structure->Fields()) {
    // Fields are numbered 0, 1, 2… as they are met, and AddColumns numbers a nested entry's inner
    // fields right after it, so FieldOrder follows column order.
    order_[field.get()] = order_.size();
    AddColumns(*field, files);
  }
}

void EntryTable::AddColumns(Field& field, const Files* files) {
  // The column a field of this file's structure, or of a nested entry, gets on its own.
  const auto plain = [&](Field& shown, Field& top, const std::string& title) {
    TableColumn column;
    column.Title = title;
    column.Comment = shown.Comment;
    column.Top = &top;
    column.Field = &shown;
    column.Repeating = shown.AllowMultiple;
    // A field that takes no argument can only be present or absent, so its cell is a yes/no flag.
    if (!shown.HasArg) {
      column.Kind = ColumnKind::Flag;
    } else if (shown.Kind() == ValueKind::Nested) {
      column.Kind = ColumnKind::NestedText;
    } else if (shown.Kind() == ValueKind::EntryName) {
      column.Kind = ColumnKind::EntryName;
      // Referred stays null without Files or when no file matches the argument type, and then the
      // column's names are never checked.
      if (files != nullptr) column.Referred = files->Find(shown.ArgumentTypeText());
    } else {
      // A field whose default is numeric, such as "0", gets a Number column, so its cells must be
      // numbers.
      column.Kind = IsNumeric(shown.DefaultValueText()) ? ColumnKind::Number : ColumnKind::Word;
    }
    return column;
  };

  // Only a single, non-repeating nested field is split into columns; a repeating or argument-less
  // field gets one column of its own.
  if (!field.HasArg || field.Kind() != ValueKind::Nested || field.AllowMultiple) {
    columns_.push_back(plain(field, field, field.Name));
    return;
  }
  std::shared_ptr<Structure> nested;
  try {
    nested = field.ArgumentStructure();
  } catch (const VarnError&) {
    // A nested structure that cannot be loaded is treated like a missing one, and the field falls
    // back to one NestedText column.
    nested = nullptr;
  }
  if (!nested || nested->Fields().Count() == 0) {
    columns_.push_back(plain(field, field, field.Name));
    return;
  }
  for (const auto& inner : nested->Fields()) {
    order_[inner.get()] = order_.size();
    // Inner columns are titled "TOP.INNER" and keep Top, so reading and writing go through Top's
    // nested entry.
    columns_.push_back(plain(*inner, field, field.Name + "." + inner->Name));
  }
}

std::size_t EntryTable::RowCount() const { return file_.Entries().Count(); }

const std::shared_ptr<Entry>& EntryTable::RowEntry(std::size_t row) const {
  // Rows count from 0 and the file's entries from 1.
  return file_.Entries().Item(row + 1);
}

std::string EntryTable::CellText(const Entry& entry, std::size_t column) const {
  const TableColumn& shown = columns_.at(column);
  if (shown.Kind == ColumnKind::Name) return entry.Name.str();
  return CellTextOf(entry, shown);
}

std::vector<std::string> EntryTable::RowTexts(const Entry& entry) const {
  std::vector<std::string> texts;
  texts.reserve(columns_.size());
  for (std::size_t column = 0; column < columns_.size(); ++column) {
    texts.push_back(CellText(entry, column));
  }
  return texts;
}

std::ptrdiff_t EntryTable::ColumnByTitle(const std::string& title) const {
  for (std::size_t column = 0; column < columns_.size(); ++column) {
    if (columns_[column].Title == title) return static_cast<std::ptrdiff_t>(column);
  }
  // The first column with that title wins, and -1 means none has it.
  return -1;
}

std::size_t EntryTable::FieldOrder(const Field* field) const {
  const auto found = order_.find(field);
  // Unknown or null fields rank after every known field.
  return found != order_.end() ? found->second : order_.size();
}

std::vector<std::string> EntryTable::Choices(std::size_t column) const {
  std::vector<std::string> names;
  const TableColumn& shown = columns_.at(column);
  // Only an entry-name column of a found, imported file offers names; all other columns give an
  // empty list.
  if (shown.Kind != ColumnKind::EntryName || shown.Referred == nullptr ||
      !shown.Referred->Imported) {
    return names;
  }
  names.reserve(shown.Referred->Entries().Count());
  for (const auto& entry : shown.Referred->Entries()) names.push_back(entry->Name.str());
  return names;
}

std::string EntryTable::SetValues(EntryFieldValues& values, const TableColumn& column,
                                  const std::string& text, const std::string& where) const {
  Field* field = column.Field;
  // A repeating field's values get an empty key, and any other field's values get the field's Key.
  const std::string key = field->AllowMultiple ? std::string() : field->Key;
  std::vector<FieldValueRecord> replacement;
  if (column.Kind == ColumnKind::Flag) {
    const std::string word = Trimmed(text);
    // An empty cell counts as no, so clearing a flag cell removes the field; any word in neither
    // set is an error.
    static const std::set<std::string> kYesWords = {"yes",  "Yes",  "YES",  "y", "Y", "1",
                                                    "true", "TRUE", "True", "x", "X"};
    static const std::set<std::string> kNoWords = {"",  "no", "No",    "NO",    "n",
                                                   "N", "0",  "false", "FALSE", "False"};
    if (kYesWords.count(word) != 0) {
      replacement.push_back({field, key, FieldValue()});
    } else if (kNoWords.count(word) == 0) {
      return where + ": " + Quoted(word) + " is neither yes nor no";
    }
  } else {
    std::vector<std::string> pieces;
    // Only a repeating field is split at commas; otherwise the whole trimmed text, commas
    // included, is one value.
    if (column.Repeating) {
      pieces = SplitCellValues(text);
    } else if (std::string word = Trimmed(text); !word.empty()) {
      pieces.push_back(std::move(word));
    }
    for (const std::string& piece : pieces) {
      // Each piece is checked against the data file's writer before its kind, and the first
      // failing piece ends the call.
      if (const std::string reason = file_.DataSource().UnreadableWordReason(piece);
          !reason.empty()) {
        return where + ": " + Quoted(piece) + " cannot be written to " +
               file_.DataSource().FileName() + ": " + reason;
      }
      if (column.Kind == ColumnKind::Number && !IsNumeric(piece)) {
        return where + ": " + Quoted(piece) + " is not a number";
      }
      FieldValue value = piece;
      // Names are resolved to entries only when the referred file is imported; otherwise the text
      // is stored as it stands.
      if (column.Kind == ColumnKind::EntryName && column.Referred != nullptr &&
          column.Referred->Imported) {
        auto named = column.Referred->Entries().ItemByName(piece);
        if (!named) {
          return where + ": " + Quoted(piece) + " names no entry of " +
                 column.Referred->DataSource().FileName();
        }
        value = std::move(named);
      }
      replacement.push_back({field, key, std::move(value)});
    }
  }
  // Every error return comes before Values is reassigned, so a failed cell leaves the list exactly
  // as it was.
  if (replacement.empty() && field->Compulsory) {
    return where + ": " + field->Name + " must be given in every entry";
  }

  // The new values take the place of the old ones, or go where the structure's order puts
  // them (prerequisites first, as the entry editor writes them).
  auto first = std::find_if(values.begin(), values.end(),
                            [&](const FieldValueRecord& r) { return r.Field == field; });
  std::size_t place = static_cast<std::size_t>(first - values.begin());
  if (first == values.end()) {
    const auto& structure = file_.Structure();
    // New prerequisite values go first. Other new values go after every value whose field order is
    // at most their own: with orders A=0, B=1, C=2 and values A, C, setting B gives A, B, C.
    const bool prerequisite = structure && structure->PreqField().get() == field;
    const std::size_t order = FieldOrder(field);
    place = 0;
    if (!prerequisite) {
      while (place < values.size() && FieldOrder(values[place].Field) <= order) ++place;
    }
  }
  EntryFieldValues result;
  result.reserve(values.size() + replacement.size());
  // The bound is inclusive so that a place equal to the size appends at the end. Old values of the
  // field are dropped wherever they are, so scattered values become one block at the first one's
  // place.
  for (std::size_t i = 0; i <= values.size(); ++i) {
    if (i == place) result.insert(result.end(), replacement.begin(), replacement.end());
    if (i < values.size() && values[i].Field != field) result.push_back(values[i]);
  }
  values = std::move(result);
  return {};
}

std::string EntryTable::SetCell(EntryFieldValues& values, const std::string& entryName,
                                std::size_t column, const std::string& text) const {
  const TableColumn& shown = columns_.at(column);
  const std::string where = "Entry " + entryName + ", column " + shown.Title;
  // A cell whose text would not change is accepted even in a read-only column.
  if ((shown.Kind == ColumnKind::Name ? entryName : CellTextOf(values, shown)) == text) return {};
  if (shown.ReadOnly()) return where + ": this column cannot be changed in the table";
  if (shown.Top == shown.Field) return SetValues(values, shown, text, where);

  // A field of the nested entry: a copy of that entry gets the new value, so the entry
  // as it stands (which an undo step may hold) is not changed.
  auto record = std::find_if(values.begin(), values.end(),
                             [&](const FieldValueRecord& r) { return r.Field == shown.Top; });
  // Only the first value of Top is edited, as only the first is shown.
  std::shared_ptr<Entry> nested = record != values.end() ? NestedEntry(record->Value) : nullptr;
  std::shared_ptr<Entry> copy;
  try {
    if (nested) {
      // A fresh Entry with the nested one's structure and a copy of its values is edited, and
      // DefaultEntry makes one from Top when the entry has none.
      copy = std::make_shared<Entry>();
      copy->SetStructure(nested->Structure());
      ReplaceFieldValues(*copy, CopyOfFieldValues(*nested));
    } else {
      copy = DefaultEntry(*shown.Top);
    }
  } catch (const VarnError& error) {
    return where + ": " + error.what();
  }
  if (!copy) return where + ": the nested entry cannot be made";
  EntryFieldValues inner = FieldValues(*copy);
  // On a failure the copy is dropped and Values is left as it was.
  if (std::string problem = SetValues(inner, shown, text, where); !problem.empty()) {
    return problem;
  }
  ReplaceFieldValues(*copy, inner);
  if (record != values.end()) {
    record->Value = copy;
    return {};
  }
  // The entry had no nested entry: the new one goes where the structure's order puts it.
  EntryFieldValues outer = {{shown.Top, shown.Top->Key, FieldValue(copy)}};
  const std::size_t order = FieldOrder(shown.Top);
  std::size_t place = 0;
  while (place < values.size() && FieldOrder(values[place].Field) <= order) ++place;
  values.insert(values.begin() + static_cast<std::ptrdiff_t>(place), outer.front());
  return {};
}

TableEdit EntryTable::Edit(const std::vector<CellAssignment>& cells) const {
  TableEdit edit;
  // The cells of each row, in the order the rows are first met.
  std::vector<std::size_t> rows;
  // Rows keep the order in which they are first met, and byRow collects each row's cells.
  std::map<std::size_t, std::vector<const CellAssignment*>> byRow;
  for (const CellAssignment& cell : cells) {
    // One cell outside the table fails the whole edit before any row is worked on.
    if (cell.Row >= RowCount() || cell.Column >= columns_.size()) {
      edit.Error = "The cell at row " + std::to_string(cell.Row + 1) + ", column " +
                   std::to_string(cell.Column + 1) + " is outside the table";
      return edit;
    }
    auto& ofRow = byRow[cell.Row];
    if (ofRow.empty()) rows.push_back(cell.Row);
    ofRow.push_back(&cell);
  }
  for (std::size_t row : rows) {
    const auto& entry = RowEntry(row);
    EntryFieldValues values = FieldValues(*entry);
    std::vector<std::pair<std::size_t, std::string>> olds;
    for (const CellAssignment* cell : byRow[row]) {
      const TableColumn& column = columns_[cell->Column];
      std::string old =
          column.Kind == ColumnKind::Name ? entry->Name.str() : CellTextOf(values, column);
      // The comparison is with the row's text as earlier cells of this row left it, so repeating a
      // cell's current text is no change.
      if (old == cell->Text) continue;
      olds.emplace_back(cell->Column, std::move(old));
      if (std::string problem = SetCell(values, entry->Name.str(), cell->Column, cell->Text);
          !problem.empty()) {
        // The first cell that does not fit discards everything worked out so far, including
        // earlier rows.
        return TableEdit{{}, {}, {}, std::move(problem)};
      }
    }
    if (olds.empty()) continue;
    EntryFieldValues before = FieldValues(*entry);
    // A row is dropped when SameWritten judges its new values equal to its current ones.
    if (SameWritten(before, values)) continue;
    for (const auto& [column, old] : olds) {
      // The preview compares with the text after every cell of the row is set, so a cell that ends
      // as it began is left out of Cells.
      std::string now = CellTextOf(values, columns_[column]);
      if (now != old) edit.Cells.push_back({row, entry->Name.str(), column, old, std::move(now)});
    }
    edit.Values.push_back({entry, std::move(before), std::move(values)});
  }
  return edit;
}

TableEdit EntryTable::Calculate(const std::vector<std::pair<std::size_t, std::size_t>>& cells,
                                Modification modification, double operand, bool roundOff) const {
  std::vector<CellAssignment> assignments;
  for (const auto& [row, column] : cells) {
    // Unlike Edit, Calculate skips cells outside the table without an error.
    if (row >= RowCount() || column >= columns_.size()) continue;
    const TableColumn& shown = columns_[column];
    // Name, NestedText and Flag columns hold nothing to calculate with, so one such cell fails the
    // whole edit.
    if (shown.ReadOnly() || shown.Kind == ColumnKind::Flag) {
      TableEdit failed;
      failed.Error = "The column " + shown.Title + " holds no numbers to calculate with";
      return failed;
    }
    const std::string text = CellText(*RowEntry(row), column);
    const std::vector<std::string> pieces =
        shown.Repeating ? SplitCellValues(text) : std::vector<std::string>{text};
    std::string result;
    for (const std::string& piece : pieces) {
      if (!result.empty()) result += ", ";
      const auto number = Calculated(FieldValue(piece), modification, operand, roundOff);
      // A piece that Calculated gives no number for stays as it was written.
      result += number ? NumberToText(*number) : piece;
    }
    assignments.push_back({row, column, result});
  }
  // The results go through Edit, so they are checked like typed cells and cells that do not change
  // drop out.
  return Edit(assignments);
}

void ApplyTableEdit(File& file, const TableEdit& edit) {
  // An edit with an Error changes nothing at all.
  if (!edit.Error.empty()) return;
  for (const EntryValuesChange& change : edit.Values)
    ReplaceFieldValues(*change.Entry, change.After);
  // New entries are added at the end, with their own keys, after the existing entries are changed.
  for (const auto& entry : edit.NewEntries) file.Entries().AddItem(entry, entry->Key);
}

}  // namespace varn
