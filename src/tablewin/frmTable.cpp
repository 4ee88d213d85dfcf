/*
 * Builds the table window of one project file: a filter row, a value row, the entry view and a
 * status line. The view shows TableModel through TableProxy. Typed cells, the value and arithmetic
 * buttons, block paste and CSV import each become a TableEdit computed by the EntryTable. Apply
 * checks that edit, may preview it, and pushes it as one ChangeEntriesBatch on the document stack.
 * Reordering the file to match the sorted view goes through ReorderEntries. Column widths, order,
 * visibility and sort are stored per structure file. Most actions call Flush first, so the view's
 * rows match the file's current entries.
 */
#include "tablewin/frmTable.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <set>
#include <sstream>

#include "document/ChangeEntriesBatch.h"
#include "document/DocumentManager.h"
#include "document/FileDocument.h"
#include "document/ReorderEntries.h"
#include "entries/Entry.h"
#include "project/File.h"
#include "project/TableCsv.h"
#include "project/VarnProject.h"
#include "tablewin/TableModel.h"
#include "textio/BusyPointer.h"
#include "textio/FileAccess.h"
#include "textio/FileSystem.h"
#include "textio/Host.h"
#include "textio/NumericText.h"
#include "textio/VarnError.h"
#include "widgets/DesignedControls.h"
#include "widgets/Latin.h"
#include "widgets/ReadForViews.h"
#include "widgets/TextCodec.h"
#include "widgets/UserInterface.h"
#include "widgets/WindowHost.h"
#include "widgets/WindowSizes.h"

namespace varn {

namespace {

QString Q(const std::string& bytes) { return TextCodec::ToQString(bytes); }

// How many changes a preview lists; the rest are counted.
constexpr int kPreviewRows = 1000;

// The cell editors: a list of the referred file's names for a field naming one entry, a
// text box completing those names for a field naming several, a text box otherwise.
// Ctrl+Enter in an editor sets every selected cell to its text.
class TableDelegate : public QStyledItemDelegate {
 public:
  TableDelegate(EntryTable& table, std::function<void(const QString&)> setSelected, QObject* parent)
      : QStyledItemDelegate(parent), table_(table), setSelected_(std::move(setSelected)) {}

  // An entry-name column offers the names the table gives as its choices. Any other column gets
  // Qt's default editor for its EditRole value.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override {
    const std::size_t column = TableModel::TableColumn(index.column());
    const TableColumn& shown = table_.Columns().at(column);
    QWidget* editor = nullptr;
    if (shown.Kind == ColumnKind::EntryName) {
      QStringList names;
      for (const std::string& name : table_.Choices(column)) names.append(Q(name));
      // A column naming one entry gets an editable combo box whose list never grows from typing. A
      // repeating column gets a plain line box, because its text holds several names.
      if (!shown.Repeating) {
        auto* combo = new QComboBox(parent);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->addItems(names);
        combo->completer()->setCaseSensitivity(Qt::CaseInsensitive);
        // MatchContains lets typing any part of a name find that name, in any letter case.
        combo->completer()->setFilterMode(Qt::MatchContains);
        editor = combo;
      } else {
        auto* box = new QLineEdit(parent);
        auto* completer = new QCompleter(names, box);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        completer->setFilterMode(Qt::MatchContains);
        box->setCompleter(completer);
        editor = box;
      }
    } else {
      editor = QStyledItemDelegate::createEditor(parent, option, index);
    }
    // Screen readers name the editor after its column.
    editor->setAccessibleName(Q(shown.Title));
    editor->setAccessibleDescription(Q(shown.Comment));
    return editor;
  }

  // Combo boxes and line boxes are filled straight from EditRole. setEditText keeps a text even
  // when it is not among the choices.
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    const QString text = index.data(Qt::EditRole).toString();
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
      combo->setEditText(text);
      return;
    }
    if (auto* box = qobject_cast<QLineEdit*>(editor)) {
      box->setText(text);
      return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
  }

  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override {
    QString text;
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
      text = combo->currentText();
    } else if (auto* box = qobject_cast<QLineEdit*>(editor)) {
      text = box->text();
    } else {
      QStyledItemDelegate::setModelData(editor, model, index);
      return;
    }
    // Ctrl+Enter sets toAll_ just before commitData, so this commit goes to every selected cell
    // rather than only this one. The flag is cleared before setSelected_ runs, so it cannot stay
    // set if that call does not return.
    if (toAll_) {
      toAll_ = false;
      setSelected_(text);
      return;
    }
    // This goes to TableModel::setData, which hands the text to the window's Edit callback.
    model->setData(index, text, Qt::EditRole);
  }

 protected:
  // The delegate filters its editors' events. Ctrl+Return or Ctrl+Enter commits the text to all
  // selected cells and closes the editor without moving. The key is swallowed, so the view does
  // not act on it as well.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const auto* key = static_cast<QKeyEvent*>(event);
      const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
      if (enter && (key->modifiers() & Qt::ControlModifier)) {
        auto* editor = qobject_cast<QWidget*>(watched);
        if (editor != nullptr) {
          toAll_ = true;
          emit commitData(editor);
          // The flag is cleared here too, because a commit handled by Qt's own setModelData never
          // reaches the branch that clears it.
          toAll_ = false;
          emit closeEditor(editor, QAbstractItemDelegate::NoHint);
          return true;
        }
      }
    }
    return QStyledItemDelegate::eventFilter(watched, event);
  }

 private:
  EntryTable& table_;
  std::function<void(const QString&)> setSelected_;
  // Mutable because setModelData is const.
  mutable bool toAll_ = false;
};

// The clear button empties the box through textChanged, so a filter box cleared this way
// refilters.
QLineEdit* NamedBox(QWidget* parent, const char* name, const char* accessible,
                    const char* placeholder) {
  auto* box = new QLineEdit(parent);
  box->setObjectName(Latin(name));
  box->setAccessibleName(Latin(accessible));
  box->setPlaceholderText(Latin(placeholder));
  box->setClearButtonEnabled(true);
  return box;
}

FileDialogRequest CsvRequest(const char* title) {
  FileDialogRequest request;
  request.Title = Latin(title);
  // The filter pairs a description with a pattern, separated by pipes.
  request.Filter = Latin("CSV files (*.csv)|*.csv|All files (*.*)|*.*");
  request.DefaultExtension = Latin(".csv");
  return request;
}

}  // namespace

// Document is the file's document from the host, whose change signals the model follows.
frmTable::frmTable(WindowHost& host, varn::File& file, QWidget* parent)
    : QWidget(parent), host_(host), file_(file), document_(host.Document(file)) {
  setObjectName(Latin("frmTable"));
  setWindowTitle(Latin("Table - ") + Q(file_.DataSource().FileName()));

  // The files whose entries the fields name are read first, so their names can be offered
  // and checked; nothing is written.
  {
    // This table is built only to list the files the columns refer to, and it is dropped at the
    // end of the block.
    EntryTable columns(file_, host_.Project() ? &host_.Project()->Files() : nullptr);
    std::vector<varn::File*> referred;
    for (const TableColumn& column : columns.Columns()) {
      // Files already imported are not read again.
      if (column.Referred != nullptr && !column.Referred->Imported) {
        referred.push_back(column.Referred);
      }
    }
    std::set<const varn::File*> tried;
    if (!referred.empty())
      TellReadProblems(host_, ImportForReading(host_, referred, tried), "the table");
  }
  // The window owns this table. The model, the proxy's source and the delegate all read it, which
  // is why the destructor deletes them first.
  table_ =
      std::make_unique<EntryTable>(file_, host_.Project() ? &host_.Project()->Files() : nullptr);

  model_ = new TableModel(*table_, document_, this);
  model_->SetEditable(file_.Editable);
  // A typed cell goes through here. Text the codec refuses is reported and nothing is applied.
  // Otherwise one assignment goes through Apply with no preview, inside the host's Guard, and
  // applied stays false unless Apply returns true.
  model_->Edit = [this](std::size_t row, std::size_t column, const QString& text) {
    std::string bytes;
    if (!Bytes(text, bytes)) return false;
    bool applied = false;
    host_.Guard([&] {
      applied = Apply(table_->Edit({{row, column, bytes}}),
                      Latin("table edit of ") + Q(table_->Columns().at(column).Title), false);
    });
    return applied;
  };
  proxy_ = new TableProxy(this);
  proxy_->setSourceModel(model_);

  tblEntries_ = new QTableView(this);
  tblEntries_->setObjectName(Latin("tblEntries"));
  tblEntries_->setAccessibleName(Latin("Entries of ") + Q(file_.DataSource().FileName()));
  tblEntries_->setAccessibleDescription(
      Latin("One row per entry, headed by its name, one column per field. Type to change a "
            "cell; Ctrl+Enter sets every selected cell."));
  tblEntries_->setModel(proxy_);
  // Ctrl+Enter in an editor calls SetSelected with the editor's text, inside the host's Guard like
  // the buttons.
  tblEntries_->setItemDelegate(new TableDelegate(
      *table_, [this](const QString& text) { host_.Guard([&] { SetSelected(text); }); },
      tblEntries_));
  tblEntries_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // AnyKeyPressed starts editing as soon as the user types. The copy and paste keys are therefore
  // caught by the window's event filter on the view.
  tblEntries_->setEditTriggers(QAbstractItemView::DoubleClicked |
                               QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
  tblEntries_->setWordWrap(false);
  QHeaderView* rows = tblEntries_->verticalHeader();
  // Every row keeps one height, the font's line plus a small margin, and rows cannot be resized by
  // dragging.
  rows->setSectionResizeMode(QHeaderView::Fixed);
  rows->setDefaultSectionSize(fontMetrics().height() + 6);
  rows->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  QHeaderView* columns = tblEntries_->horizontalHeader();
  columns->setSectionsMovable(true);
  columns->setSortIndicatorShown(true);
  // A section of -1 starts with no sort column, so the rows open in the file's order.
  columns->setSortIndicator(-1, Qt::AscendingOrder);
  columns->setDefaultSectionSize(90);
  // A right click on the header opens the menu that hides and shows columns.
  columns->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(columns, &QHeaderView::customContextMenuRequested, this, &frmTable::ColumnMenu);
  // Rows are sorted only here, when the header's sort indicator changes. A pending reset is
  // finished first, so the proxy sorts the current rows, and the chosen sort is stored with the
  // layout.
  connect(columns, &QHeaderView::sortIndicatorChanged, this,
          [this](int section, Qt::SortOrder order) {
            model_->Flush();
            proxy_->sort(section, order);
            RememberLayout();
          });

  // The filter row.
  auto* lblFilter = new QLabel(Latin("Fi&lter:"), this);
  lblFilter->setObjectName(Latin("lblFilter"));
  txtFilter_ = NamedBox(this, "txtFilter", "Filter rows", "Text in the name or a cell");
  lblFilter->setBuddy(txtFilter_);
  cmbFilterColumn_ = new QComboBox(this);
  cmbFilterColumn_->setObjectName(Latin("cmbFilterColumn"));
  cmbFilterColumn_->setAccessibleName(Latin("Filter in column"));
  // Index 0 stands for all columns, so combo index i is model column i-1, as ApplyFilter reads it.
  cmbFilterColumn_->addItem(Latin("All columns"));
  // Table column 0 is the name, which the text filter searches only under All columns.
  for (std::size_t column = 1; column < table_->Columns().size(); ++column) {
    cmbFilterColumn_->addItem(Q(table_->Columns()[column].Title));
  }
  txtFrom_ = NamedBox(this, "txtFrom", "Filter from number", "From");
  txtTo_ = NamedBox(this, "txtTo", "Filter to number", "To");
  txtFrom_->setMaximumWidth(90);
  txtTo_->setMaximumWidth(90);
  connect(txtFilter_, &QLineEdit::textChanged, this,
          [this] { host_.Guard([this] { ApplyFilter(); }); });
  connect(txtFrom_, &QLineEdit::textChanged, this,
          [this] { host_.Guard([this] { ApplyFilter(); }); });
  connect(txtTo_, &QLineEdit::textChanged, this,
          [this] { host_.Guard([this] { ApplyFilter(); }); });
  connect(cmbFilterColumn_, &QComboBox::currentIndexChanged, this,
          [this] { host_.Guard([this] { ApplyFilter(); }); });
  cmdFileOrder_ = NamedButton(this, "cmdFileOrder", "File &order", "Show the file's order");
  cmdApplyOrder_ = NamedButton(this, "cmdApplyOrder", "Appl&y this order to the file",
                               "Apply the order shown to the file");

  // The value row.
  auto* lblValue = new QLabel(Latin("&Value:"), this);
  lblValue->setObjectName(Latin("lblValue"));
  txtValue_ = NamedBox(this, "txtValue", "Value for the selected cells", "Value or number");
  lblValue->setBuddy(txtValue_);
  cmdSet_ = NamedButton(this, "cmdSet", "&Set", "Set the selected cells to the value");
  cmdAdd_ = NamedButton(this, "cmdAdd", "+ n", "Add the number to the selected cells");
  cmdMultiply_ =
      NamedButton(this, "cmdMultiply", "x n", "Multiply the selected cells by the number");
  // The title is replaced by the multiplication sign U+00D7 in place of the x given to
  // NamedButton.
  cmdMultiply_->setText(QString(QChar(0x00D7)) + Latin(" n"));
  chkRoundOff_ = new QCheckBox(Latin("&Round off"), this);
  chkRoundOff_->setObjectName(Latin("chkRoundOff"));
  chkRoundOff_->setAccessibleName(Latin("Round off"));
  chkRoundOff_->setChecked(true);
  cmdExportCsv_ = NamedButton(this, "cmdExportCsv", "&Export CSV...", "Export the table as CSV");
  cmdImportCsv_ =
      NamedButton(this, "cmdImportCsv", "&Import CSV...", "Import a CSV into the table");
  // Buttons that change the file are turned off for a file that is not editable. Export and File
  // order stay on.
  for (QPushButton* button : {cmdSet_, cmdAdd_, cmdMultiply_, cmdApplyOrder_, cmdImportCsv_}) {
    button->setEnabled(file_.Editable);
  }
  // Wraps a command so that each button runs it inside the host's Guard.
  const auto guarded = [this](auto command) { return [this, command] { host_.Guard(command); }; };
  connect(cmdSet_, &QPushButton::clicked, this,
          guarded([this] { SetSelected(txtValue_->text()); }));
  // Pressing Enter in the value box works like Set.
  connect(txtValue_, &QLineEdit::returnPressed, this,
          guarded([this] { SetSelected(txtValue_->text()); }));
  connect(cmdAdd_, &QPushButton::clicked, this,
          guarded([this] { CalculateSelected(Modification::Add); }));
  connect(cmdMultiply_, &QPushButton::clicked, this,
          guarded([this] { CalculateSelected(Modification::MultiplyBy); }));
  connect(cmdFileOrder_, &QPushButton::clicked, this, guarded([this] { ShowFileOrder(); }));
  connect(cmdApplyOrder_, &QPushButton::clicked, this, guarded([this] { ApplyOrder(); }));
  connect(cmdExportCsv_, &QPushButton::clicked, this, guarded([this] { ExportCsv(); }));
  connect(cmdImportCsv_, &QPushButton::clicked, this, guarded([this] { ImportCsv(); }));

  lblStatus_ = new QLabel(this);
  lblStatus_->setObjectName(Latin("lblStatus"));
  lblStatus_->setAccessibleName(Latin("Table status"));
  lblStatus_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* filterRow = new QHBoxLayout;
  filterRow->addWidget(lblFilter);
  filterRow->addWidget(txtFilter_, 1);
  filterRow->addWidget(cmbFilterColumn_);
  filterRow->addWidget(txtFrom_);
  filterRow->addWidget(txtTo_);
  filterRow->addWidget(cmdFileOrder_);
  filterRow->addWidget(cmdApplyOrder_);
  auto* valueRow = new QHBoxLayout;
  valueRow->addWidget(lblValue);
  valueRow->addWidget(txtValue_, 1);
  for (QWidget* control :
       std::initializer_list<QWidget*>{cmdSet_, cmdAdd_, cmdMultiply_, chkRoundOff_}) {
    valueRow->addWidget(control);
  }
  valueRow->addStretch();
  valueRow->addWidget(cmdExportCsv_);
  valueRow->addWidget(cmdImportCsv_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(filterRow);
  layout->addLayout(valueRow);
  layout->addWidget(tblEntries_, 1);
  layout->addWidget(lblStatus_);

  // Copy and paste of blocks; the keys act in the table, not in a cell being edited.
  tblEntries_->installEventFilter(this);

  // The layout is restored before the resize and move signals are connected, so restoring does not
  // write a half-applied layout back.
  RestoreLayout();
  connect(columns, &QHeaderView::sectionResized, this, [this] { RememberLayout(); });
  connect(columns, &QHeaderView::sectionMoved, this, [this] { RememberLayout(); });
  // The column count leaves out the name column.
  Say(QString::number(table_->RowCount()) + Latin(" entries, ") +
      QString::number(table_->Columns().size() - 1) + Latin(" columns") +
      (file_.Editable ? QString() : Latin("; the file is not editable")));
}

// The view, the proxy and the model read the core table, which goes with this window's
// members, before QWidget's destructor would delete them: they go first.
frmTable::~frmTable() {
  delete tblEntries_;
  delete proxy_;
  delete model_;
}

QString frmTable::Status() const { return lblStatus_->text(); }

void frmTable::Say(const QString& text) {
  // Under the table, and in the main window's status bar as every window's news is.
  lblStatus_->setText(text);
  TheHost().Status(TextCodec::FromQString(text));
}

// Converts the text with the program's codec. Text it cannot hold is named in the status line, and
// false tells the caller to write nothing.
bool frmTable::Bytes(const QString& text, std::string& bytes) {
  QString refused;
  if (TextCodec::TryFromQString(text, bytes, refused)) return true;
  Say(TextCodec::RefusalMessage(refused));
  return false;
}

bool frmTable::eventFilter(QObject* watched, QEvent* event) {
  if (watched == tblEntries_ && event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Returning true keeps the view from handling these keys itself.
    if (key->matches(QKeySequence::Copy)) {
      host_.Guard([this] { CopySelection(); });
      return true;
    }
    if (key->matches(QKeySequence::Paste)) {
      host_.Guard([this] { Paste(QApplication::clipboard()->text()); });
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// Flushes first, so the proxy maps to the current rows. Selected indexes arrive in no set order,
// so they are sorted by shown row and then by on-screen column position; moved columns therefore
// keep the order the user sees. Hidden columns are left out. Each result pairs a file row with a
// table column.
std::vector<std::pair<std::size_t, std::size_t>> frmTable::SelectedCells() const {
  model_->Flush();
  QModelIndexList selected = tblEntries_->selectionModel()->selectedIndexes();
  std::vector<std::pair<std::size_t, std::size_t>> cells;
  cells.reserve(static_cast<std::size_t>(selected.size()));
  std::sort(selected.begin(), selected.end(), [this](const QModelIndex& a, const QModelIndex& b) {
    if (a.row() != b.row()) return a.row() < b.row();
    const QHeaderView* header = tblEntries_->horizontalHeader();
    return header->visualIndex(a.column()) < header->visualIndex(b.column());
  });
  for (const QModelIndex& index : selected) {
    if (tblEntries_->isColumnHidden(index.column())) continue;
    const QModelIndex source = proxy_->mapToSource(index);
    cells.emplace_back(static_cast<std::size_t>(source.row()),
                       TableModel::TableColumn(source.column()));
  }
  return cells;
}

// Gives the file rows of the shown rows, from shown row First to the end, in shown order. A paste
// uses them as its target rows, and ApplyOrder calls it from 0 to get the order to apply.
std::vector<std::size_t> frmTable::FileRowsShown(int first) const {
  std::vector<std::size_t> rows;
  for (int row = first; row < proxy_->rowCount(); ++row) {
    rows.push_back(static_cast<std::size_t>(proxy_->mapToSource(proxy_->index(row, 0)).row()));
  }
  return rows;
}

// Every selected cell gets the same bytes in one TableEdit, so the change is a single undo step.
// No preview is shown.
bool frmTable::SetSelected(const QString& text) {
  const auto cells = SelectedCells();
  if (cells.empty()) {
    Say(Latin("Select the cells to set first."));
    return false;
  }
  std::string bytes;
  if (!Bytes(text, bytes)) return false;
  std::vector<CellAssignment> assignments;
  assignments.reserve(cells.size());
  for (const auto& [row, column] : cells) assignments.push_back({row, column, bytes});
  return Apply(table_->Edit(assignments),
               Latin("set ") + QString::number(cells.size()) + Latin(" cells in the table"), false);
}

// The value box must parse as a number through ParseNumber. The Round off box is passed on to the
// table's calculation. All selected cells change in one edit, with no preview.
bool frmTable::CalculateSelected(Modification modification) {
  const auto cells = SelectedCells();
  if (cells.empty()) {
    Say(Latin("Select the cells to calculate with first."));
    return false;
  }
  std::string bytes;
  if (!Bytes(txtValue_->text(), bytes)) return false;
  const auto operand = ParseNumber(bytes);
  if (!operand) {
    Say(Latin("The value \"") + txtValue_->text() + Latin("\" is not a number."));
    return false;
  }
  const bool add = modification == Modification::Add;
  return Apply(
      table_->Calculate(cells, modification, *operand, chkRoundOff_->isChecked()),
      (add ? Latin("add ") : Latin("multiply by ")) + txtValue_->text() + Latin(" in the table"),
      false);
}

// Rows and columns are gathered as the union of the selection, so a ragged selection copies the
// whole block spanning it. Example: cells (2,3), (2,5) and (7,3) copy rows 2 and 7 by columns 3
// and 5. Nothing is copied, and an empty text is returned, when nothing is selected.
QString frmTable::CopySelection() {
  const auto cells = SelectedCells();
  if (cells.empty()) {
    Say(Latin("Select the cells to copy first."));
    return {};
  }
  // The rows and columns of the selection, as shown.
  std::vector<std::size_t> rows;
  std::vector<std::size_t> columns;
  std::set<std::size_t> seenColumns;
  for (const auto& [row, column] : cells) {
    if (rows.empty() || rows.back() != row) rows.push_back(row);
    if (seenColumns.insert(column).second) columns.push_back(column);
  }
  const QString text = Q(CopyBlock(*table_, rows, columns));
  QApplication::clipboard()->setText(text);
  Say(QString::number(rows.size()) + Latin(" rows and ") + QString::number(columns.size()) +
      Latin(" columns copied as tab-separated text."));
  return text;
}

// The block starts at the current cell. It may fill every shown row below that cell and every
// visible column to its right, in on-screen order; PasteBlock decides how much of that area the
// text uses. A paste is always previewed.
bool frmTable::Paste(const QString& text) {
  model_->Flush();
  const QModelIndex current = tblEntries_->currentIndex();
  if (!current.isValid()) {
    Say(Latin("Choose the cell where the block starts first."));
    return false;
  }
  std::string bytes;
  if (!Bytes(text, bytes)) return false;
  const std::vector<std::size_t> rows = FileRowsShown(current.row());
  std::vector<std::size_t> columns;
  const QHeaderView* header = tblEntries_->horizontalHeader();
  // The loop walks visual positions rather than logical columns, so the paste follows the columns
  // as the user has arranged them.
  for (int visual = header->visualIndex(current.column()); visual < header->count(); ++visual) {
    const int logical = header->logicalIndex(visual);
    if (!header->isSectionHidden(logical)) columns.push_back(TableModel::TableColumn(logical));
  }
  return Apply(PasteBlock(*table_, bytes, rows, columns), Latin("paste into the table"), true);
}

// Lists the edit's first kPreviewRows changes as Entry, Column, Now and After, and counts the
// rest. Returns true only when Apply is pressed. The dialog lives on the stack, and its child
// widgets are freed with it.
bool frmTable::Previewed(const TableEdit& edit, const QString& action) {
  QDialog dialog(this);
  dialog.setObjectName(Latin("dlgTablePreview"));
  dialog.setWindowTitle(action);
  auto* summary = new QLabel(&dialog);
  summary->setObjectName(Latin("lblPreviewSummary"));
  summary->setWordWrap(true);
  QString text = QString::number(edit.Cells.size()) + Latin(" cells change in ") +
                 QString::number(edit.Values.size()) + Latin(" entries.");
  if (!edit.NewEntries.empty()) {
    text += Latin(" New entries at the end of the file: ") +
            QString::number(edit.NewEntries.size()) + Latin(".");
  }
  summary->setText(text);
  auto* changes = new QTableWidget(&dialog);
  changes->setObjectName(Latin("tblPreview"));
  changes->setAccessibleName(Latin("Changes"));
  changes->setColumnCount(4);
  changes->setHorizontalHeaderLabels(
      {Latin("Entry"), Latin("Column"), Latin("Now"), Latin("After")});
  // Example: 2500 changed cells show 1000 rows and "... and 1500 more."
  const int shown = std::min<int>(kPreviewRows, static_cast<int>(edit.Cells.size()));
  changes->setRowCount(shown);
  for (int i = 0; i < shown; ++i) {
    const CellChange& cell = edit.Cells[static_cast<std::size_t>(i)];
    const QString cells[] = {Q(cell.EntryName), Q(table_->Columns().at(cell.Column).Title),
                             Q(cell.Old), Q(cell.New)};
    for (int c = 0; c < 4; ++c) changes->setItem(i, c, new QTableWidgetItem(cells[c]));
  }
  changes->setEditTriggers(QAbstractItemView::NoEditTriggers);
  auto* more = new QLabel(&dialog);
  if (static_cast<int>(edit.Cells.size()) > shown) {
    more->setText(Latin("... and ") +
                  QString::number(edit.Cells.size() - static_cast<std::size_t>(shown)) +
                  Latin(" more."));
  }
  auto* buttons = new QDialogButtonBox(&dialog);
  QPushButton* apply = buttons->addButton(Latin("&Apply"), QDialogButtonBox::AcceptRole);
  apply->setObjectName(Latin("cmdApply"));
  apply->setAccessibleName(Latin("Apply the changes"));
  QPushButton* cancel = buttons->addButton(QDialogButtonBox::Cancel);
  cancel->setObjectName(Latin("cmdCancel"));
  cancel->setAccessibleName(Latin("Cancel"));
  connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(summary);
  layout->addWidget(changes, 1);
  layout->addWidget(more);
  layout->addWidget(buttons);
  dialog.resize(640, 420);
  return host_.UI().RunModal(dialog) == QDialog::Accepted;
}

// Checks run in this order: a table error refuses everything, an empty edit reports success with
// nothing pushed, a file that is not editable refuses, and a preview may cancel. Only after that
// is the whole edit pushed as one ChangeEntriesBatch, so one undo takes back all of its cells and
// new entries.
bool frmTable::Apply(TableEdit edit, const QString& text, bool preview) {
  if (!edit.Error.empty()) {
    Say(Q(edit.Error) + Latin(". Nothing was changed."));
    QApplication::beep();
    return false;
  }
  if (edit.Empty()) {
    Say(Latin("Nothing to change: the cells already hold that."));
    // Returns true because nothing was refused, and the cell editor takes that as accepted.
    return true;
  }
  if (!file_.Editable) {
    Say(Q(file_.DataSource().FileName()) + Latin(" is not editable. Nothing was changed."));
    return false;
  }
  if (preview && !Previewed(edit, text)) {
    Say(Latin("Cancelled. Nothing was changed."));
    return false;
  }
  ChangeEntriesBatch::Changes changes;
  changes.Values = std::move(edit.Values);
  const std::size_t count = file_.Entries().Count();
  for (std::size_t i = 0; i < edit.NewEntries.size(); ++i) {
    // New entries go after the existing ones, at places count+1, count+2 and on. Example: a file
    // of 40 entries with two new ones gives places 41 and 42.
    changes.Added.push_back({edit.NewEntries[i], count + i + 1});
  }
  // The counts are taken here because changes is moved into the batch below.
  const std::size_t entries = changes.Values.size();
  const std::size_t added = changes.Added.size();
  {
    const BusyPointer busy;
    host_.Documents().Push(
        std::make_unique<ChangeEntriesBatch>(document_, std::move(changes), text));
  }
  // Any reset the push started is finished now, before the status is shown.
  model_->Flush();
  QString said = QString::number(edit.Cells.size()) + Latin(" cells changed in ") +
                 QString::number(entries) + Latin(" entries");
  if (added > 0) said += Latin(", ") + QString::number(added) + Latin(" entries added");
  Say(said + Latin(" (Edit > Undo takes it back)."));
  return true;
}

// Sort column -1 restores the source order, which is the file's order.
void frmTable::ShowFileOrder() {
  model_->Flush();
  tblEntries_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  proxy_->sort(-1);
  Say(Latin("The rows are in the file's order."));
}

// Example: file rows 0 to 4, with a filter showing rows 1, 3 and 4 sorted as 4, 1, 3. The places
// are 1, 3 and 4, so from[1]=4, from[3]=1 and from[4]=3. Rows 0 and 2 stay where they are, and 3
// entries move.
bool frmTable::ApplyOrder() {
  model_->Flush();
  if (proxy_->sortColumn() < 0) {
    Say(Latin("The rows are in the file's order already: sort by a column first."));
    return false;
  }
  // The rows shown take the places the rows shown hold in the file, in the order shown;
  // rows filtered out stay where they are.
  const std::vector<std::size_t> shown = FileRowsShown(0);
  std::vector<std::size_t> places = shown;
  std::sort(places.begin(), places.end());
  // The entry at each place afterwards: the places of the rows shown take those rows in
  // the order shown; every other entry stays.
  std::vector<std::size_t> from(table_->RowCount());
  for (std::size_t i = 0; i < from.size(); ++i) from[i] = i;
  std::size_t moved = 0;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    from[places[i]] = shown[i];
    // Counts the places whose entry changes, for the status line and for the nothing-to-do check.
    if (shown[i] != places[i]) ++moved;
  }
  if (moved == 0) {
    Say(Latin("The file has this order already."));
    return true;
  }
  host_.Documents().Push(std::make_unique<ReorderEntries>(document_, std::move(from),
                                                          Latin("apply the table's order")));
  // After the reorder the file has the order that was shown, so the sort is dropped.
  ShowFileOrder();
  Say(QString::number(moved) + Latin(" entries moved: the file has the order shown (Edit > Undo "
                                     "takes it back)."));
  return true;
}

// Suggests the data file's name with its extension replaced by .csv: "Units.txt" gives
// "Units.csv", and a name without a dot, such as "Units", also gives "Units.csv". The whole table
// is written through WriteAllSafely, not only the rows shown.
bool frmTable::ExportCsv() {
  FileDialogRequest request = CsvRequest("Export the table as CSV");
  request.FileName = Q(file_.DataSource().FileName());
  request.FileName =
      request.FileName.left(request.FileName.lastIndexOf(QLatin1Char('.'))) + Latin(".csv");
  const QString path = host_.UI().SaveFileDialog(request);
  if (path.isEmpty()) {
    Say(Latin("Export cancelled."));
    return false;
  }
  std::ostringstream out;
  WriteTableCsv(*table_, out);
  try {
    FileSystem::WriteAllSafely(TextCodec::PathFromQString(path), out.str());
  } catch (const VarnError& error) {
    host_.MessageBox(
        Latin("The table could not be written to ") + path + Latin(": ") + Q(error.Description()),
        MsgButtons::OK, MsgIcon::Exclamation);
    Say(Latin("Export failed."));
    return false;
  }
  Say(Latin("Exported ") + QString::number(table_->RowCount()) + Latin(" entries to ") + path +
      Latin(" (UTF-8)."));
  return true;
}

// Reads the chosen file's raw bytes and lets ReadTableCsv match them to the table. Names it cannot
// find become new entries only if the user answers Yes. The result always goes through the
// preview.
bool frmTable::ImportCsv() {
  model_->Flush();
  const QString path = host_.UI().OpenFileDialog(CsvRequest("Import a CSV into the table"));
  if (path.isEmpty()) {
    Say(Latin("Import cancelled."));
    return false;
  }
  QFile source(path);
  if (!source.open(QIODevice::ReadOnly)) {
    host_.MessageBox(
        Latin("The file ") + path + Latin(" could not be read: ") + source.errorString(),
        MsgButtons::OK, MsgIcon::Exclamation);
    Say(Latin("Import failed. Nothing was changed."));
    return false;
  }
  const QByteArray data = source.readAll();
  TableEdit edit =
      ReadTableCsv(*table_, std::string(data.constData(), static_cast<std::size_t>(data.size())));
  if (!edit.Error.empty()) {
    host_.MessageBox(
        Latin("The CSV does not fit the table: ") + Q(edit.Error) + Latin(". Nothing was changed."),
        MsgButtons::OK, MsgIcon::Exclamation);
    Say(Q(edit.Error) + Latin(". Nothing was changed."));
    return false;
  }
  if (!edit.NewEntries.empty()) {
    QString names;
    // Names at most ten of the new entries, then adds an ellipsis.
    for (std::size_t i = 0; i < edit.NewEntries.size() && i < 10; ++i) {
      names += (i > 0 ? Latin(", ") : QString()) + Q(edit.NewEntries[i]->Name.str());
    }
    if (edit.NewEntries.size() > 10) names += Latin(", ...");
    const MsgAnswer answer = host_.MessageBox(
        QString::number(edit.NewEntries.size()) +
            Latin(" names of the CSV are not entries of the file: ") + names +
            Latin(". Add them as new entries at the end of the file? (No leaves them out.)"),
        MsgButtons::YesNoCancel, MsgIcon::Question);
    if (answer == MsgAnswer::Cancel) {
      Say(Latin("Import cancelled. Nothing was changed."));
      return false;
    }
    // No drops the new entries, along with every change to a row at or past the current row count;
    // those are the rows the new entries would have had.
    if (answer == MsgAnswer::No) {
      const std::size_t rows = table_->RowCount();
      edit.NewEntries.clear();
      edit.Cells.erase(std::remove_if(edit.Cells.begin(), edit.Cells.end(),
                                      [rows](const CellChange& cell) { return cell.Row >= rows; }),
                       edit.Cells.end());
    }
  }
  return Apply(std::move(edit), Latin("import CSV into the table"), true);
}

// Combo index 0 gives column -1, which searches all columns and the name and turns the range off.
// A bound that is not a number turns both bounds off and says so, while the text filter still
// applies. Example: From "5" with To "x" filters by text only.
void frmTable::ApplyFilter() {
  model_->Flush();
  const int column = cmbFilterColumn_->currentIndex() - 1;
  std::optional<double> from;
  std::optional<double> to;
  for (auto [box, bound] : {std::pair{txtFrom_, &from}, std::pair{txtTo_, &to}}) {
    if (box->text().trimmed().isEmpty()) continue;
    *bound = NumberIn(box->text());
    if (!*bound) {
      Say(Latin("\"") + box->text() + Latin("\" is not a number: the range is not used."));
      from.reset();
      to.reset();
      break;
    }
  }
  proxy_->SetFilter(txtFilter_->text(), column, from, to);
  Say(QString::number(proxy_->rowCount()) + Latin(" of ") + QString::number(table_->RowCount()) +
      Latin(" entries shown."));
}

// Builds one checkable action per model column, titled from its header and checked while the
// column is shown. Each toggle stores the layout, and Show all columns unhides every column.
void frmTable::ColumnMenu(const QPoint& at) {
  QMenu menu(this);
  menu.setObjectName(Latin("mnuColumns"));
  QHeaderView* header = tblEntries_->horizontalHeader();
  for (int column = 0; column < model_->columnCount(); ++column) {
    QAction* action =
        menu.addAction(model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
    action->setCheckable(true);
    action->setChecked(!header->isSectionHidden(column));
    connect(action, &QAction::toggled, this, [this, column](bool shown) {
      tblEntries_->setColumnHidden(column, !shown);
      RememberLayout();
    });
  }
  menu.addSeparator();
  connect(menu.addAction(Latin("Show &all columns")), &QAction::triggered, this, [this] {
    for (int column = 0; column < model_->columnCount(); ++column) {
      tblEntries_->setColumnHidden(column, false);
    }
    RememberLayout();
  });
  // exec blocks until the menu closes, so the menu on the stack outlives every use of its actions.
  menu.exec(header->mapToGlobal(at));
}

// Layouts are kept per structure file name, so files that share a structure also share column
// widths, order, visibility and sort.
void frmTable::RememberLayout() const {
  WindowSizes::SetTableLayout(Q(file_.StructureSource().FileName()),
                              tblEntries_->horizontalHeader()->saveState());
}

void frmTable::RestoreLayout() {
  const QByteArray state = WindowSizes::TableLayout(Q(file_.StructureSource().FileName()));
  QHeaderView* header = tblEntries_->horizontalHeader();
  // With no stored layout, or one the header refuses, columns are sized to their content and then
  // held between 48 and 240 pixels. Example: a column measured at 300 pixels becomes 240.
  if (state.isEmpty() || !header->restoreState(state)) {
    // Columns as wide as their titles and the first rows' cells, within reason; a few
    // hundred rows are measured, not all of a large file.
    header->setResizeContentsPrecision(200);
    tblEntries_->resizeColumnsToContents();
    for (int column = 0; column < header->count(); ++column) {
      header->resizeSection(column, std::clamp(header->sectionSize(column), 48, 240));
    }
    return;
  }
  // The proxy is sorted by the restored indicator, unless that column no longer exists in this
  // table.
  if (header->sortIndicatorSection() >= 0 &&
      header->sortIndicatorSection() < model_->columnCount()) {
    proxy_->sort(header->sortIndicatorSection(), header->sortIndicatorOrder());
  }
}

// The layout is stored once more on close, so the next window opens with the header's final state.
void frmTable::closeEvent(QCloseEvent* event) {
  RememberLayout();
  QWidget::closeEvent(event);
}

}  // namespace varn
