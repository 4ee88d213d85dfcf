#pragma once

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QTimer>
#include <cstddef>
#include <functional>
#include <optional>
#include <unordered_map>

#include "project/EntryTable.h"

namespace varn {

class Entry;
class FileDocument;

// The table of a file's entries as a Qt model over the file's document: a row per entry in
// file order (the entry's name is the row's header), a column per column of the core table
// after the name. Cells are read from the entries when shown, so no cell is built before it
// is needed. The model follows the document; a change typed into a cell goes to Edit, which
// makes it one step of the file's undo stack.
class TableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  TableModel(EntryTable& table, FileDocument& document, QObject* parent = nullptr);

  // What a typed cell does: given the row, the table's column and the text; false when
  // the text was refused.
  std::function<bool(std::size_t row, std::size_t column, const QString& text)> Edit;

  EntryTable& Table() const { return table_; }
  // The table's column of a model column, and back.
  static std::size_t TableColumn(int column) { return static_cast<std::size_t>(column) + 1; }
  static int ModelColumn(std::size_t column) { return static_cast<int>(column) - 1; }
  // The row of Entry, or nothing.
  std::optional<std::size_t> RowOf(const Entry* entry) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  // Whether the file may be changed (a file that is not editable is shown read-only).
  void SetEditable(bool editable) { editable_ = editable; }

  // Entries added, taken out or moved make the rows anew once the step is over (a step
  // that reorders the file moves every entry); Flush does it at once.
  void Flush();

 private:
  void Reset();
  void ValuesChanged(const Entry* entry);

  EntryTable& table_;
  bool editable_ = true;
  std::unordered_map<const Entry*, std::size_t> rows_;
  // The rows whose values changed since the model last said so: a step that changes
  // thousands of entries is told to the views once.
  std::optional<std::size_t> firstChanged_;
  std::size_t lastChanged_ = 0;
  QTimer changed_;
  bool resetting_ = false;
  QTimer reset_;
};

// The number a cell or a box holds (surrounding spaces allowed), or nothing: what sorting,
// the range filter and its bounds all read as a number.
std::optional<double> NumberIn(const QString& text);

// The rows shown and their order: sorted by a column for viewing only (numbers by value),
// and filtered by a text found in the name or any cell, and by a column's numeric range.
// Sorting never changes the file's order; rows are sorted again only when asked, so a row
// does not jump away while it is being edited.
class TableProxy : public QSortFilterProxyModel {
  Q_OBJECT

 public:
  explicit TableProxy(QObject* parent = nullptr);

  // Text: rows whose name or cells hold it (any letter case). Range: rows whose number in
  // Column lies within From and To (either may be open).
  void SetFilter(const QString& text, int column, std::optional<double> from,
                 std::optional<double> to);

 protected:
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override;

 private:
  QString text_;
  int column_ = -1;
  std::optional<double> from_;
  std::optional<double> to_;
};

}  // namespace varn
