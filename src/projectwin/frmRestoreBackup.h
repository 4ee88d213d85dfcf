#pragma once

#include <QDialog>
#include <vector>

#include "project/Backups.h"

class QPushButton;
class QTreeWidget;

namespace varn {

class File;
class WindowHost;

// Project > Restore from backup: the versions of the project's data files kept by
// exports, newest first, and a Restore button that puts the chosen one back after asking.
// A restored file that is imported is read again.
class frmRestoreBackup : public QDialog {
 public:
  explicit frmRestoreBackup(WindowHost& host, QWidget* parent = nullptr);

  // Fills the list again from the backups folder.
  void BuildList();
  // Puts the selected version back, after asking; does nothing without a selection.
  void cmdRestore_Click();

  QTreeWidget* Backups() const { return lvwBackups_; }

 private:
  // The project's file that Backup is a version of, or null.
  varn::File* FileOf(const Backups::Backup& backup) const;

  WindowHost& host_;
  std::string folder_;
  std::vector<Backups::Backup> shown_;
  QTreeWidget* lvwBackups_ = nullptr;
  QPushButton* cmdRestore_ = nullptr;
};

}  // namespace varn
