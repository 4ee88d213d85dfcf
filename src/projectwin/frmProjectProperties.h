#pragma once

#include <QDialog>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidgetItem;

namespace varn {

class ListView;
class VarnProject;
class WindowHost;

// The modal project properties dialog: the project's prefix, title and special file names,
// which data files the project edits (its own prefixed copies), and the data file names.
// Editable flags, data file names and the prefix change in the project at once; the title
// and the special file names when the dialog closes, which also runs the missing-files
// dialog and writes the project file.
class frmProjectProperties : public QDialog {
 public:
  // Client area in twips: the list above, the boxes and the Close button below it.
  static constexpr int kClientWidth = 4575;
  static constexpr int kClientHeight = 6045;

  explicit frmProjectProperties(WindowHost& host, QWidget* parent = nullptr);
  ~frmProjectProperties() override;

  // The event handlers, one per control event.
  void lstFiles_ItemCheck(QTreeWidgetItem* item);
  // False cancels the edit: the item keeps its old text.
  bool lstFiles_AfterLabelEdit(QTreeWidgetItem* item, const QString& newString);
  void txtPrefix_LostFocus();
  void cmdClose_Click();

  // Closing: asks the closing questions and applies; false when the dialog stays open.
  bool QueryUnload();

  void done(int result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Load();
  void FillFromProject();
  void ApplyProperties();
  bool ConfirmDefault(const std::string& fileKey);
  bool CheckClosingTexts();
  std::string BoxText(const QLineEdit* box) const;
  QString ShownPrefix() const;

  WindowHost& host_;
  VarnProject* project_ = nullptr;
  bool closing_ = false;
  bool inPrefixCheck_ = false;

  ListView* lstFiles_ = nullptr;
  QLineEdit* txtPrefix_ = nullptr;
  QLineEdit* txtGamefile_ = nullptr;
  QLineEdit* txtTitle_ = nullptr;
  QLineEdit* txtNewsprite_ = nullptr;
  QLineEdit* txtGreatLibrary_ = nullptr;
  QPushButton* cmdClose_ = nullptr;
};

}  // namespace varn
