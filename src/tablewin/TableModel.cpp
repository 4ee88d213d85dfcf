/*
 * Presents an EntryTable as a Qt table model, and sorts and filters its rows through TableProxy.
 * The model keeps a map from each entry to its file row, which Reset rebuilds. A document signal
 * either marks a changed row or starts a model reset. Changed rows are merged into one span that a
 * zero-interval timer announces once. A reset ends when the second timer fires or when a caller
 * needs the rows at once and calls Flush. Model column c is table column c+1, because table column
 * 0 is the name.
 */
#include "tablewin/TableModel.h"

#include <algorithm>

#include "document/FileDocument.h"
#include "entries/Entry.h"
#include "project/File.h"
#include "textio/NumericText.h"
#include "widgets/Latin.h"
#include "widgets/TextCodec.h"

namespace varn {

namespace {

// Turns the entries' byte strings into display text through the program's codec.
QString Q(const std::string& bytes) { return TextCodec::ToQString(bytes); }

}  // namespace

// Trims the text first, so " 12.5 " gives 12.5. An empty or non-numeric text gives nothing.
std::optional<double> NumberIn(const QString& text) {
  bool ok = false;
  const double number = text.trimmed().toDouble(&ok);
  return ok ? std::optional<double>(number) : std::nullopt;
}

TableModel::TableModel(EntryTable& table, FileDocument& document, QObject* parent)
    : QAbstractTableModel(parent), table_(table) {
  Reset();
  changed_.setSingleShot(true);
  changed_.setInterval(0);
  // The span is cleared before the signal is sent, so rows changed while views react start a new
  // span.
  connect(&changed_, &QTimer::timeout, this, [this] {
    if (!firstChanged_) return;
    const auto first = static_cast<int>(*firstChanged_);
    const auto last = static_cast<int>(lastChanged_);
    firstChanged_.reset();
    // The rows may have shrunk since the span was marked. A span that ends past the last row is
    // dropped rather than signalled.
    if (last >= rowCount()) return;
    emit dataChanged(index(first, 0), index(last, columnCount() - 1));
  });
  connect(&document, &FileDocument::FieldValuesChanged, this,
          [this](Entry* entry) { ValuesChanged(entry); });
  // A name change only touches the vertical header, so it is signalled there and at once.
  connect(&document, &FileDocument::NamesChanged, this, [this](Entry* entry) {
    if (const auto row = RowOf(entry)) {
      emit headerDataChanged(Qt::Vertical, static_cast<int>(*row), static_cast<int>(*row));
    }
  });
  reset_.setSingleShot(true);
  reset_.setInterval(0);
  connect(&reset_, &QTimer::timeout, this, &TableModel::Flush);
  // beginResetModel is called as soon as the document changes, and endResetModel only when the
  // timer or Flush rebuilds the rows. resetting_ keeps the many signals of one step to a single
  // begin and end pair.
  const auto reset = [this] {
    if (resetting_) return;
    beginResetModel();
    resetting_ = true;
    reset_.start();
  };
  connect(&document, &FileDocument::EntryAdded, this, reset);
  connect(&document, &FileDocument::EntryRemoved, this, reset);
  connect(&document, &FileDocument::EntryMoved, this, reset);
  connect(&document, &FileDocument::EntriesReordered, this, reset);
  connect(&document, &FileDocument::Reimported, this, reset);
}

// Row numbers follow the core table's file order. A pending changed span is dropped because its
// row numbers no longer apply.
void TableModel::Reset() {
  rows_.clear();
  rows_.reserve(table_.RowCount());
  for (std::size_t row = 0; row < table_.RowCount(); ++row) {
    rows_.emplace(table_.RowEntry(row).get(), row);
  }
  firstChanged_.reset();
}

// Does nothing unless a reset is pending, so it is cheap to call before reading rows. frmTable
// calls it before every selection, sort or paste.
void TableModel::Flush() {
  if (!resetting_) return;
  Reset();
  resetting_ = false;
  endResetModel();
}

// Changes that arrive during a pending reset are ignored, because the reset shows them anyway.
// Example: rows 7, 3 and 9 changed in one step give a single span from 3 to 9.
void TableModel::ValuesChanged(const Entry* entry) {
  if (resetting_) return;
  const auto row = RowOf(entry);
  if (!row) return;
  if (!firstChanged_) {
    firstChanged_ = *row;
    lastChanged_ = *row;
  } else {
    firstChanged_ = std::min(*firstChanged_, *row);
    lastChanged_ = std::max(lastChanged_, *row);
  }
  changed_.start();
}

std::optional<std::size_t> TableModel::RowOf(const Entry* entry) const {
  const auto found = rows_.find(entry);
  if (found == rows_.end()) return std::nullopt;
  return found->second;
}

int TableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(table_.Columns().size()) - 1;
}

QVariant TableModel::data(const QModelIndex& index, int role) const {
  // Checks the index against the core table rather than rows_, so a cell requested past the
  // table's end during a pending reset gives nothing.
  if (!index.isValid() || static_cast<std::size_t>(index.row()) >= table_.RowCount()) return {};
  const std::size_t column = TableColumn(index.column());
  const varn::TableColumn& shown = table_.Columns().at(column);
  const auto text = [&] {
    return table_.CellText(*table_.RowEntry(static_cast<std::size_t>(index.row())), column);
  };
  // A flag column shows a check box instead of text: an empty cell is unchecked and any text is
  // checked.
  const bool flag = shown.Kind == ColumnKind::Flag;
  switch (role) {
    case Qt::DisplayRole:
      if (flag) return {};
      return Q(text());
    // EditRole gives the text even for flags, because sorting, filtering and the editors all read
    // this role.
    case Qt::EditRole:
      return Q(text());
    case Qt::CheckStateRole:
      if (!flag) return {};
      return text().empty() ? Qt::Unchecked : Qt::Checked;
    case Qt::AccessibleTextRole:
      if (flag) return text().empty() ? Latin("no") : Latin("yes");
      return Q(text());
    case Qt::ToolTipRole:
      if (shown.ReadOnly())
        return Q(text()) + Latin("\n(shown only; change it in the entry editor)");
      return {};
    case Qt::TextAlignmentRole:
      if (shown.Kind == ColumnKind::Number) {
        return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
      }
      return {};
    default:
      return {};
  }
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Vertical) {
    if (section < 0 || static_cast<std::size_t>(section) >= table_.RowCount()) return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
      return Q(table_.RowEntry(static_cast<std::size_t>(section))->Name.str());
    }
    return {};
  }
  if (section < 0 || section >= columnCount()) return {};
  const varn::TableColumn& shown = table_.Columns().at(TableColumn(section));
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      return Q(shown.Title);
    case Qt::ToolTipRole:
    case Qt::AccessibleDescriptionRole:
      return Q(shown.Comment);
    default:
      return {};
  }
}

Qt::ItemFlags TableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
  const varn::TableColumn& shown = table_.Columns().at(TableColumn(index.column()));
  // A file that is not editable, or a column the table marks read-only, keeps its cells selectable
  // but neither editable nor checkable.
  if (!editable_ || shown.ReadOnly()) return flags;
  if (shown.Kind == ColumnKind::Flag) return flags | Qt::ItemIsUserCheckable;
  return flags | Qt::ItemIsEditable;
}

bool TableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || !Edit) return false;
  const auto row = static_cast<std::size_t>(index.row());
  const std::size_t column = TableColumn(index.column());
  // A check box becomes the text "yes" or "no", which then takes the same Edit path as typed text.
  if (role == Qt::CheckStateRole) {
    const bool checked = value.value<Qt::CheckState>() == Qt::Checked;
    return Edit(row, column, checked ? Latin("yes") : Latin("no"));
  }
  if (role != Qt::EditRole) return false;
  return Edit(row, column, value.toString());
}

TableProxy::TableProxy(QObject* parent) : QSortFilterProxyModel(parent) {
  // Rows are sorted again only on request, so a row being edited stays in place. Sorting reads
  // EditRole, so flag columns compare by their text.
  setDynamicSortFilter(false);
  setSortRole(Qt::EditRole);
}

void TableProxy::SetFilter(const QString& text, int column, std::optional<double> from,
                           std::optional<double> to) {
  text_ = text;
  column_ = column;
  from_ = from;
  to_ = to;
  invalidateFilter();
}

// Example: "10", "9" and "abc" sort as 9, 10, abc. "Abc" and "abd" are compared ignoring letter
// case.
bool TableProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
  const QString a = left.data(Qt::EditRole).toString();
  const QString b = right.data(Qt::EditRole).toString();
  const auto x = NumberIn(a);
  const auto y = NumberIn(b);
  // Numbers by value, before words; words by their text.
  if (x && y) return *x < *y;
  if (x || y) return x.has_value();
  return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

bool TableProxy::filterAcceptsRow(int row, const QModelIndex& parent) const {
  const QAbstractItemModel* model = sourceModel();
  // The range applies only when a column is chosen, and a row whose cell is not a number fails it.
  // Example: From 5 with To empty keeps cells of 5 and above.
  if (column_ >= 0 && (from_ || to_)) {
    const auto number = NumberIn(model->index(row, column_, parent).data(Qt::EditRole).toString());
    if (!number || (from_ && *number < *from_) || (to_ && *number > *to_)) return false;
  }
  if (text_.isEmpty()) return true;
  // With no column chosen, the entry name is searched as well as every cell.
  if (column_ < 0 && model->headerData(row, Qt::Vertical, Qt::DisplayRole)
                         .toString()
                         .contains(text_, Qt::CaseInsensitive)) {
    return true;
  }
  const int columns = model->columnCount(parent);
  for (int column = 0; column < columns; ++column) {
    if (column_ >= 0 && column != column_) continue;
    if (model->index(row, column, parent)
            .data(Qt::EditRole)
            .toString()
            .contains(text_, Qt::CaseInsensitive)) {
      return true;
    }
  }
  return false;
}

}  // namespace varn
