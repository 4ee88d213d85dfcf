#pragma once

#include <QString>
#include <QWidget>
#include <cstddef>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "project/EntryTable.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace varn {

class File;
class FileDocument;
class TableModel;
class TableProxy;
class WindowHost;

// A data file's entries as a table (View > Table, or the entry editor's Table button): a
// row per entry in file order with the entry's name as the frozen row header, a column per
// field. Cells are typed into by the field's rules; many selected cells are set at once
// (Ctrl+Enter in a cell, or the value box with Set, + n and x n); blocks are copied and
// pasted as tab-separated text; the table exports and imports CSV. Every change is one
// step on the file's undo stack, so the entry editor and the other windows follow. Sorting
// and filtering only change what is shown, unless the user applies the order to the file.
class frmTable : public QWidget {
  Q_OBJECT

 public:
  frmTable(WindowHost& host, varn::File& file, QWidget* parent = nullptr);
  ~frmTable() override;

  varn::File& File() const { return file_; }
  QTableView* View() const { return tblEntries_; }
  TableModel* Model() const { return model_; }
  TableProxy* Proxy() const { return proxy_; }
  QString Status() const;
  QSize sizeHint() const override { return {1000, 620}; }

  // The text typed into every selected cell, as Ctrl+Enter does; one step.
  bool SetSelected(const QString& text);
  // "+ n" and "x n" on the selected cells with the value box's number; one step.
  bool CalculateSelected(Modification modification);
  // The selected block as tab-separated text (also put on the clipboard).
  QString CopySelection();
  // Text pasted at the current cell: checked, previewed, one step.
  bool Paste(const QString& text);
  // Puts the file's entries in the order shown; one step.
  bool ApplyOrder();
  bool ExportCsv();
  bool ImportCsv();
  // Shows the file's order again.
  void ShowFileOrder();
  // Filters the rows shown by the filter controls.
  void ApplyFilter();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Edit applied as one step called Text; a preview first when Preview is set. False (and
  // the reason said) when it does not fit or the user cancelled.
  bool Apply(TableEdit edit, const QString& text, bool preview);
  bool Previewed(const TableEdit& edit, const QString& action);
  // The selected cells as (row, column) of the core table, in the order shown.
  std::vector<std::pair<std::size_t, std::size_t>> SelectedCells() const;
  // The file rows of the rows shown from row First on, in the order shown.
  std::vector<std::size_t> FileRowsShown(int first) const;
  bool Bytes(const QString& text, std::string& bytes);
  void Say(const QString& text);
  void RememberLayout() const;
  void RestoreLayout();
  void ColumnMenu(const QPoint& at);

  WindowHost& host_;
  varn::File& file_;
  FileDocument& document_;
  std::unique_ptr<EntryTable> table_;
  TableModel* model_ = nullptr;
  TableProxy* proxy_ = nullptr;
  QTableView* tblEntries_ = nullptr;
  QLineEdit* txtFilter_ = nullptr;
  QComboBox* cmbFilterColumn_ = nullptr;
  QLineEdit* txtFrom_ = nullptr;
  QLineEdit* txtTo_ = nullptr;
  QLineEdit* txtValue_ = nullptr;
  QPushButton* cmdSet_ = nullptr;
  QPushButton* cmdAdd_ = nullptr;
  QPushButton* cmdMultiply_ = nullptr;
  QCheckBox* chkRoundOff_ = nullptr;
  QPushButton* cmdFileOrder_ = nullptr;
  QPushButton* cmdApplyOrder_ = nullptr;
  QPushButton* cmdExportCsv_ = nullptr;
  QPushButton* cmdImportCsv_ = nullptr;
  QLabel* lblStatus_ = nullptr;
};

}  // namespace varn
