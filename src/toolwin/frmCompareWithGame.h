#pragma once

#include <QMetaObject>
#include <QTimer>
#include <QWidget>
#include <set>
#include <string>
#include <vector>

#include "project/ChangeList.h"

class QLabel;
class QPushButton;
class QTreeWidgetItem;

namespace varn {

class ComparisonTree;
class File;
class WindowHost;

// View > Compare with game: every file of the open project that has a game's version (the
// data file without the project's prefix, or the default project's), compared as it stands
// with that version: what the mod changes. Those not imported are imported first, nothing
// written. The list follows the files' changes; it can be filtered, copied as a markdown
// change list or saved as one. Double-click opens an entry in its editor.
class frmCompareWithGame : public QWidget {
  Q_OBJECT

 public:
  explicit frmCompareWithGame(WindowHost& host, QWidget* parent = nullptr);
  QSize sizeHint() const override { return {760, 520}; }

  // Compares the files again and shows them.
  void Refresh();
  // The comparisons shown, and the change list of those that could be read.
  const std::vector<ComparedFile>& Compared() const { return compared_; }
  std::string ChangeList() const;

  // How long the window waits after a file changed before it compares again, so that a
  // burst of changes is compared once (milliseconds).
  static constexpr int kFollowDelay = 300;

 private:
  void CopyChangeList();
  void SaveChangeList();
  void Open(QTreeWidgetItem* item);
  void Say(const QString& text);
  void Follow(File& file);

  WindowHost& host_;
  std::vector<ComparedFile> compared_;
  // The files tried for reading once: one that cannot be read is said once.
  std::set<const File*> tried_;
  std::vector<QMetaObject::Connection> following_;
  QTimer followTimer_;
  ComparisonTree* tvwChanges_ = nullptr;
  QLabel* lblSummary_ = nullptr;
  QLabel* lblStatus_ = nullptr;
  QPushButton* cmdRefresh_ = nullptr;
  QPushButton* cmdCopy_ = nullptr;
  QPushButton* cmdSave_ = nullptr;
};

}  // namespace varn
