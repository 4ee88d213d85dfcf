#pragma once

#include <QWidget>
#include <map>
#include <vector>

#include "project/Problems.h"

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace varn {

class File;
class VarnProject;
class WindowHost;

// The problems list docked in the main window: what is wrong in the project's files, as
// the command line's check finds it. Refresh imports each file not imported yet (reading
// it changes nothing on disk) and keeps the problems its text had; a file already imported
// keeps its edits and shows the problems its last import here had. The codes that the
// project's ignore file names are left out, as check leaves them out. Double-click opens the
// file's editor at the entry (at its top for a problem outside any entry).
class frmProblems : public QWidget {
  Q_OBJECT

 public:
  explicit frmProblems(WindowHost& host, QWidget* parent = nullptr);

  // Checks the open project again and lists what is wrong ("No project loaded" without one).
  void Refresh();
  // The problems listed, in list order.
  const std::vector<Problem>& Problems() const { return problems_; }

 private:
  void Open(QTreeWidgetItem* item);
  // The project file whose data file is named FileName, or null.
  File* FileNamed(const std::string& fileName) const;

  WindowHost& host_;
  std::vector<Problem> problems_;
  // What the last import made here found in each file.
  std::map<const File*, std::vector<Problem>> importProblems_;
  const VarnProject* checkedProject_ = nullptr;
  bool refreshing_ = false;
  QPushButton* cmdRefresh_ = nullptr;
  QLabel* lblCount_ = nullptr;
  QTreeWidget* lstProblems_ = nullptr;
};

}  // namespace varn
