/*
 * A window that lists how the project's files differ from the game's own versions of them, entry
 * by entry, with a summary of totals and a change list to copy or save as Markdown. Refresh
 * rebuilds everything: it passes the files that have a game version to ImportForReading, compares
 * each through the document manager and keeps the results in compared_. It then shows them in the
 * tree and subscribes to edits of the imported files. Any such edit restarts a single-shot timer
 * whose timeout calls Refresh again. ChangeList, copy and save all read compared_, so they reflect
 * the last refresh.
 */
#include "toolwin/frmCompareWithGame.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "document/FileDocument.h"
#include "project/File.h"
#include "project/VarnProject.h"
#include "textio/FileAccess.h"
#include "textio/FileSystem.h"
#include "textio/Host.h"
#include "textio/Useful.h"
#include "widgets/ComparisonTree.h"
#include "widgets/DesignedControls.h"
#include "widgets/Latin.h"
#include "widgets/ReadForViews.h"
#include "widgets/TextCodec.h"
#include "widgets/UserInterface.h"
#include "widgets/WindowHost.h"

namespace varn {

frmCompareWithGame::frmCompareWithGame(WindowHost& host, QWidget* parent)
    : QWidget(parent), host_(host) {
  setObjectName(Latin("frmCompareWithGame"));
  setWindowTitle(Latin("Compare with game"));

  lblSummary_ = new QLabel(this);
  lblSummary_->setObjectName(Latin("lblSummary"));
  lblSummary_->setWordWrap(true);
  tvwChanges_ = new ComparisonTree(Latin("Game"), Latin("Mod"), this);
  auto* filterLabel = new QLabel(Latin("&Filter:"), this);
  QLineEdit* filter = tvwChanges_->MakeFilterBox(this);
  filterLabel->setBuddy(filter);
  cmdRefresh_ = NamedButton(this, "cmdRefresh", "&Refresh", "Refresh");
  cmdCopy_ = NamedButton(this, "cmdCopy", "&Copy as change list", "Copy as change list");
  cmdSave_ = NamedButton(this, "cmdSave", "&Save...", "Save change list");
  lblStatus_ = new QLabel(this);
  lblStatus_->setObjectName(Latin("lblStatus"));
  lblStatus_->setWordWrap(true);

  auto* layout = new QGridLayout(this);
  layout->addWidget(lblSummary_, 0, 0, 1, 5);
  layout->addWidget(filterLabel, 1, 0);
  layout->addWidget(filter, 1, 1, 1, 4);
  layout->addWidget(tvwChanges_, 2, 0, 1, 5);
  layout->addWidget(cmdRefresh_, 3, 0, 1, 2, Qt::AlignLeft);
  layout->addWidget(cmdCopy_, 3, 3);
  layout->addWidget(cmdSave_, 3, 4);
  layout->addWidget(lblStatus_, 4, 0, 1, 5);
  layout->setColumnStretch(2, 1);
  layout->setRowStretch(2, 1);
  setMinimumSize(520, 360);
  resize(760, 520);

  // The timer is single-shot with a delay, and each edit in a burst restarts it, so a single
  // refresh follows once the edits pause for kFollowDelay.
  followTimer_.setSingleShot(true);
  followTimer_.setInterval(kFollowDelay);
  connect(&followTimer_, &QTimer::timeout, this, [this] { host_.Guard([this] { Refresh(); }); });
  connect(cmdRefresh_, &QPushButton::clicked, this, [this] { host_.Guard([this] { Refresh(); }); });
  connect(cmdCopy_, &QPushButton::clicked, this,
          [this] { host_.Guard([this] { CopyChangeList(); }); });
  connect(cmdSave_, &QPushButton::clicked, this,
          [this] { host_.Guard([this] { SaveChangeList(); }); });
  connect(tvwChanges_, &QTreeWidget::itemActivated, this,
          [this](QTreeWidgetItem* item) { host_.Guard([this, item] { Open(item); }); });

  Refresh();
}

void frmCompareWithGame::Say(const QString& text) {
  lblStatus_->setText(text);
  lblStatus_->setAccessibleName(text);
  // The text also goes to the host's own status line, when a host has been set.
  if (HasHost()) TheHost().Status(TextCodec::FromQString(text));
}

void frmCompareWithGame::Follow(File& file) {
  // The connection is kept so that Refresh can drop it; the document's ContentChanged starts the
  // timer instead of refreshing at once.
  following_.push_back(connect(&host_.Document(file), &FileDocument::ContentChanged, &followTimer_,
                               qOverload<>(&QTimer::start)));
}

void frmCompareWithGame::Refresh() {
  followTimer_.stop();
  // The old subscriptions are dropped first; otherwise connections would pile up, one more for
  // each file on every refresh.
  for (const QMetaObject::Connection& connection : following_) disconnect(connection);
  following_.clear();
  compared_.clear();
  VarnProject* project = host_.Project();
  if (project == nullptr) {
    tvwChanges_->Show(compared_);
    lblSummary_->setText(Latin("No project loaded"));
    lblSummary_->setAccessibleName(lblSummary_->text());
    cmdCopy_->setEnabled(false);
    cmdSave_->setEnabled(false);
    return;
  }
  DocumentManager& documents = host_.Documents();
  std::vector<File*> files;
  for (const auto& file : project->Files()) {
    // Dummy files, and files for which the game has no version, are left out of the comparison
    // entirely rather than counted as unreadable.
    if (!file->DummyFile && !documents.GameVersionOf(*project, *file).FullName.empty())
      files.push_back(file.get());
  }
  // Those not imported are read the way the project window reads them; nothing is written.
  TellReadProblems(host_, ImportForReading(host_, files, tried_), "the comparison");
  for (File* file : files) {
    const GameVersions::Comparison& game = documents.CompareWithGame(*project, *file);
    compared_.push_back({game.Result, game.Problem});
    // Only files whose Imported flag is set get a subscription; the others are compared but not
    // followed.
    if (file->Imported) Follow(*file);
  }
  tvwChanges_->Show(compared_);

  std::vector<FileComparison> results;
  std::size_t unreadable = 0;
  for (const ComparedFile& file : compared_) {
    // A file with a problem is counted here but left out of the totals and the change list.
    if (file.Problem.empty()) {
      results.push_back(file.Result);
    } else {
      ++unreadable;
    }
  }
  QString summary = files.empty()
                        ? Latin("No file of the project has a game's version to compare with")
                        : TextCodec::ToQString(TotalsLine(TotalsOf(results)));
  if (unreadable != 0) summary += Latin("; %1 could not be compared").arg(unreadable);
  lblSummary_->setText(summary);
  lblSummary_->setAccessibleName(summary);
  // Copy and save need at least one readable comparison, so they stay disabled when every file
  // failed.
  cmdCopy_->setEnabled(!results.empty());
  cmdSave_->setEnabled(!results.empty());
}

std::string frmCompareWithGame::ChangeList() const {
  std::vector<FileComparison> results;
  for (const ComparedFile& file : compared_)
    if (file.Problem.empty()) results.push_back(file.Result);
  return ChangeListMarkdown(results);
}

void frmCompareWithGame::CopyChangeList() {
  QApplication::clipboard()->setText(TextCodec::ToQString(ChangeList()));
  Say(Latin("Change list copied"));
}

void frmCompareWithGame::SaveChangeList() {
  const VarnProject* project = host_.Project();
  FileDialogRequest request;
  request.Title = Latin("Save change list");
  if (project != nullptr && project->ProjectFile() != nullptr)
    request.InitialFolder = TextCodec::PathToQString(project->ProjectFile()->Path());
  request.FileName = Latin("CHANGES.md");
  request.Filter = Latin("Markdown files (*.md);;Text files (*.txt);;All files (*)");
  request.DefaultExtension = Latin(".md");
  const QString chosen = host_.UI().SaveFileDialog(request);
  // An empty name from the dialog means nothing is written, and the status line says so.
  if (chosen.isEmpty()) {
    Say(Latin("The change list was not saved"));
    return;
  }
  // A readme is read outside the game, in any editor or on a web page: UTF-8, with the
  // CR LF line ends of every file written beside the game's.
  const QByteArray text = TextCodec::ToQString(ChangeList()).toUtf8();
  // Every LF becomes CR LF; for example, "a\nb" is written as "a\r\nb".
  const std::string content = ReplaceAll(std::string(text.constData(), text.size()), "\n", kCrLf);
  FileSystem::WriteAllSafely(TextCodec::PathFromQString(chosen), content);
  Say(Latin("Change list saved as ") + chosen);
}

void frmCompareWithGame::Open(QTreeWidgetItem* item) {
  if (item == nullptr) return;
  // A file's own row opens the file; an entry's or a field's opens it at the entry.
  const std::string entry =
      TextCodec::FromQString(item->data(0, ComparisonTree::kEntryRole).toString());
  // A row for an entry that exists only in the game's version has nothing to open in the mod, so
  // the status line explains this.
  if (item->data(0, ComparisonTree::kRemovedRole).toBool()) {
    Say(TextCodec::ToQString(entry) +
        Latin(" is only in the game's version: the mod has removed it"));
    return;
  }
  VarnProject* project = host_.Project();
  const std::string key =
      TextCodec::FromQString(item->data(0, ComparisonTree::kFileKeyRole).toString());
  // A row whose file key is no longer in the project does nothing.
  if (project == nullptr || !project->Files().Contains(key)) return;
  host_.DisplayEditingWindow(project->Files().Item(key).get(), entry);
}

}  // namespace varn
