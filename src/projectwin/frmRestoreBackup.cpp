/*
 * Lists the backups in the project's backup folder whose file name matches a non-dummy data file,
 * in the order Backups::List gives them, and restores the chosen one. shown_ holds those backups
 * in row order, so a row index picks its backup. Restoring asks for a review or a confirmation,
 * writes the backup over the data file, imports it again if it was imported, and rebuilds the
 * list.
 */
#include "projectwin/frmRestoreBackup.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <ctime>

#include "project/File.h"
#include "project/VarnProject.h"
#include "textio/FileAccess.h"
#include "textio/Useful.h"
#include "document/FileDocument.h"
#include "widgets/Latin.h"
#include "widgets/TextCodec.h"
#include "widgets/WindowHost.h"

namespace varn {

frmRestoreBackup::frmRestoreBackup(WindowHost& host, QWidget* parent)
    : QDialog(parent), host_(host) {
  setObjectName(Latin("frmRestoreBackup"));
  setWindowTitle(Latin("Restore from backup"));
  auto* layout = new QVBoxLayout(this);
  auto* caption = new QLabel(Latin("&Backups of the project's files, newest first:"), this);
  lvwBackups_ = new QTreeWidget(this);
  lvwBackups_->setObjectName(Latin("lvwBackups"));
  lvwBackups_->setAccessibleName(Latin("Backups"));
  lvwBackups_->setHeaderLabels({Latin("File"), Latin("Time")});
  lvwBackups_->setRootIsDecorated(false);
  lvwBackups_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  caption->setBuddy(lvwBackups_);
  layout->addWidget(caption);
  layout->addWidget(lvwBackups_);

  auto* buttons = new QDialogButtonBox(this);
  cmdRestore_ = buttons->addButton(Latin("&Restore"), QDialogButtonBox::ActionRole);
  cmdRestore_->setObjectName(Latin("cmdRestore"));
  QPushButton* cmdClose = buttons->addButton(QDialogButtonBox::Close);
  cmdClose->setObjectName(Latin("cmdClose"));
  layout->addWidget(buttons);
  // Restore and a double click both go through Guard, so an exception from a restore is handled
  // like any command.
  connect(cmdRestore_, &QPushButton::clicked, this,
          [this] { host_.Guard([this] { cmdRestore_Click(); }); });
  connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
  connect(lvwBackups_, &QTreeWidget::currentItemChanged, this,
          [this] { cmdRestore_->setEnabled(lvwBackups_->currentItem() != nullptr); });
  connect(lvwBackups_, &QTreeWidget::itemDoubleClicked, this,
          [this] { host_.Guard([this] { cmdRestore_Click(); }); });
  resize(480, 360);
  BuildList();
}

// Matches by data file name, not by key, and returns the first match. Dummy files never match, so
// their backups are not listed.
varn::File* frmRestoreBackup::FileOf(const Backups::Backup& backup) const {
  VarnProject* project = host_.Project();
  if (project == nullptr) return nullptr;
  for (const auto& file : project->Files()) {
    if (!file->DummyFile && file->DataSource().FileName() == backup.fileName) return file.get();
  }
  return nullptr;
}

void frmRestoreBackup::BuildList() {
  lvwBackups_->clear();
  shown_.clear();
  const VarnProject* project = host_.Project();
  // Without a project or a project file the list is left empty, and folder_ keeps its earlier
  // value.
  if (project != nullptr && project->ProjectFile() != nullptr) {
    folder_ = Backups::FolderFor(project->ProjectFile()->Path());
    for (const auto& backup : Backups::List(folder_)) {
      if (FileOf(backup) == nullptr) continue;
      shown_.push_back(backup);
      auto* item = new QTreeWidgetItem(lvwBackups_);
      item->setText(0, TextCodec::ToQString(backup.fileName));
      item->setText(1, TextCodec::ToQString(backup.TimeText()));
    }
  }
  if (shown_.empty()) {
    auto* item = new QTreeWidgetItem(lvwBackups_);
    item->setText(0, Latin("(no backups yet: an export keeps the files it replaces)"));
    // The placeholder row has no flags, so the user cannot select it.
    item->setFlags(Qt::NoItemFlags);
  } else {
    lvwBackups_->setCurrentItem(lvwBackups_->topLevelItem(0));
  }
  cmdRestore_->setEnabled(!shown_.empty());
}

void frmRestoreBackup::cmdRestore_Click() {
  const int row = lvwBackups_->indexOfTopLevelItem(lvwBackups_->currentItem());
  // The placeholder is row 0 while shown_ is empty, so it never reaches a restore.
  if (row < 0 || static_cast<std::size_t>(row) >= shown_.size()) return;
  // A copy, because BuildList below clears shown_.
  const Backups::Backup backup = shown_[static_cast<std::size_t>(row)];
  varn::File* file = FileOf(backup);
  if (file == nullptr) return;
  // With the review on, the changes the backup brings are the question; else it is asked.
  const std::string backupFullName = folder_ + backup.backupName;
  const ReviewAnswer review = host_.ReviewChanges(ReviewPurpose::Restore, [&] {
    return std::vector<ComparedFile>{CompareWithReplacement(*file, backupFullName)};
  });
  if (review == ReviewAnswer::Cancel) return;
  // Only NotReviewed asks the question; any other answer except Cancel restores at once.
  if (review == ReviewAnswer::NotReviewed) {
    std::string question = "Put " + backup.fileName + " back as it was at " + backup.TimeText() +
                           "?\r\nThe file as it is now is kept as a backup.";
    if (file->Imported && file->Changed) {
      question += "\r\nThe edits to it not yet exported are dropped.";
    }
    if (host_.MessageBox(TextCodec::ToQString(question), MsgButtons::YesNo, MsgIcon::Question) !=
        MsgAnswer::Yes) {
      return;
    }
  }
  Backups::Restore(folder_, backup, file->DataSource().FullName(), std::time(nullptr));
  // Only an imported file is imported again, so its document shows the restored content.
  if (file->Imported) host_.Document(*file).Reimport(host_.Project());
  host_.NoteFileStates();
  // Rebuilt because the restore keeps the replaced file as a new backup.
  BuildList();
  host_.MessageBox(
      TextCodec::ToQString(backup.fileName + " was restored from " + backup.TimeText() + "."),
      MsgButtons::OK, MsgIcon::Information);
}

}  // namespace varn
