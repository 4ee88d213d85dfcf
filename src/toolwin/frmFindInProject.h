#pragma once

#include <QWidget>
#include <vector>

#include "project/ProjectSearch.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace varn {

class WindowHost;

// Edit > Find in project: the entries of every file of the project (those not imported yet
// are imported first) whose name or a value holds a text or matches a regular expression,
// listed as file, entry, field and value in file order. Double-click opens the entry in its
// editor.
class frmFindInProject : public QWidget {
  Q_OBJECT

 public:
  explicit frmFindInProject(WindowHost& host, QWidget* parent = nullptr);

  // Looks for what the boxes say and lists it; a pattern refused is said with its reason.
  void Find();
  const std::vector<FoundValue>& Found() const { return found_; }

 private:
  void Open(QTreeWidgetItem* item);
  void Say(const QString& text);

  WindowHost& host_;
  std::vector<FoundValue> found_;
  QLineEdit* txtFind_ = nullptr;
  QCheckBox* chkRegex_ = nullptr;
  QCheckBox* chkMatchCase_ = nullptr;
  QPushButton* cmdFind_ = nullptr;
  QLabel* lblStatus_ = nullptr;
  QTreeWidget* lstFound_ = nullptr;
};

}  // namespace varn
