/*
 * Lists the problems of the open project's files in a docked table and opens a chosen one in its
 * editor. Refresh imports each file not yet imported and keeps what that import found in
 * importProblems_, keyed by the File's address. Later refreshes reuse those problems for as long
 * as the project stays the same. It then appends the entries' problems, puts the ignore file's own
 * problems first and drops the ignored codes. problems_ stays in row order, which Open uses to map
 * a row back to a problem and, by its file name, to the project file.
 */
#include "toolwin/frmProblems.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <utility>

#include "greatlibrary/ProjectProblems.h"
#include "project/File.h"
#include "project/VarnProject.h"
#include "textio/FileAccess.h"
#include "toolwin/FitColumns.h"
#include "widgets/DesignedControls.h"
#include "widgets/TextCodec.h"
#include "widgets/WindowHost.h"

namespace varn {

namespace {

// The count as shown is also what a screen reader says of it.
void SayCount(QLabel* label, const QString& text) {
  label->setText(text);
  label->setAccessibleName(text);
}

}  // namespace

frmProblems::frmProblems(WindowHost& host, QWidget* parent) : QWidget(parent), host_(host) {
  setObjectName(Latin("frmProblems"));
  setWindowTitle(Latin("Problems"));

  cmdRefresh_ = new QPushButton(Latin("&Refresh"), this);
  cmdRefresh_->setObjectName(Latin("cmdRefresh"));
  cmdRefresh_->setAccessibleName(Latin("Refresh"));
  lblCount_ = new QLabel(this);
  lblCount_->setObjectName(Latin("lblCount"));

  lstProblems_ = new QTreeWidget(this);
  lstProblems_->setObjectName(Latin("lstProblems"));
  lstProblems_->setAccessibleName(Latin("Problems"));
  lstProblems_->setRootIsDecorated(false);
  lstProblems_->setUniformRowHeights(true);
  lstProblems_->setHeaderLabels(
      {Latin("File"), Latin("Line"), Latin("Entry"), Latin("Code"), Latin("Message")});
  lstProblems_->header()->setStretchLastSection(true);

  auto* top = new QHBoxLayout;
  top->addWidget(cmdRefresh_);
  top->addWidget(lblCount_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(lstProblems_);

  // Refresh and opening a row both run through host_.Guard.
  connect(cmdRefresh_, &QPushButton::clicked, this, [this] { host_.Guard([this] { Refresh(); }); });
  connect(lstProblems_, &QTreeWidget::itemActivated, this,
          [this](QTreeWidgetItem* item) { host_.Guard([this, item] { Open(item); }); });
}

void frmProblems::Refresh() {
  // Importing here tells the host, whose note of new file states comes back here.
  if (refreshing_) return;
  refreshing_ = true;
  // Done clears the flag on every way out: the early return without a project as well as an
  // exception from any step.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{refreshing_};

  problems_.clear();
  lstProblems_->clear();
  VarnProject* project = host_.Project();
  if (project == nullptr) {
    // Without a project nothing is kept, so the next project starts with an empty map.
    importProblems_.clear();
    checkedProject_ = nullptr;
    SayCount(lblCount_, Latin("No project loaded"));
    return;
  }
  // Files are known by address: what was found in another project's files goes.
  if (project != checkedProject_) importProblems_.clear();
  checkedProject_ = project;
  bool imported = false;
  for (const auto& file : project->Files()) {
    // Dummy files are skipped entirely, neither imported nor listed.
    if (file->DummyFile) continue;
    if (!file->Imported) {
      importProblems_[file.get()] = ImportWithProblems(*file, *project);
      // The import's problems are kept even when the import fails. imported only becomes true if
      // some file ends up imported on this pass.
      imported = imported || file->Imported;
    }
    // A file imported before, outside this window, has no entry here and adds no import problems.
    const auto found = importProblems_.find(file.get());
    if (found != importProblems_.end()) {
      problems_.insert(problems_.end(), found->second.begin(), found->second.end());
    }
  }
  const std::vector<Problem> entryProblems = EntryProblems(*project);
  problems_.insert(problems_.end(), entryProblems.begin(), entryProblems.end());
  // The host is told once, after the loop, and only when something was imported; its call back
  // lands on the flag above.
  if (imported) host_.NoteFileStates();
  // The project's ignore file leaves out what the command line's check leaves out, and
  // its own mistakes come first.
  IgnoreList ignore = ReadIgnoreFile(IgnoreFileOf(*project));
  // The ignore file's mistakes go to the front. WithoutIgnored then filters the whole list, those
  // mistakes included.
  problems_.insert(problems_.begin(), ignore.Problems.begin(), ignore.Problems.end());
  problems_ = WithoutIgnored(std::move(problems_), ignore.Codes);

  for (const Problem& problem : problems_) {
    auto* item = new QTreeWidgetItem(lstProblems_);
    item->setText(0, TextCodec::ToQString(problem.FileName));
    // The line is optional; a problem without one leaves the column empty.
    if (problem.Line) item->setText(1, QString::number(*problem.Line));
    item->setText(2, TextCodec::ToQString(problem.EntryName));
    item->setText(3, Latin(ProblemCodeName(problem.Code)));
    // A field's problem is shown as "Field: message".
    const std::string message =
        problem.FieldName.empty() ? problem.Message : problem.FieldName + ": " + problem.Message;
    item->setText(4, TextCodec::ToQString(message));
  }
  FitColumns(lstProblems_);
  const std::size_t count = problems_.size();
  SayCount(lblCount_, count == 0   ? Latin("No problems found")
                      : count == 1 ? Latin("1 problem found")
                                   : QString::number(count) + Latin(" problems found"));
  // The title carries the count too, e.g. "Problems (3)".
  setWindowTitle(Latin("Problems (%1)").arg(count));
}

File* frmProblems::FileNamed(const std::string& fileName) const {
  VarnProject* project = host_.Project();
  // The name is looked up among the project's files by their data source; with no project there is
  // nothing to find.
  return project == nullptr ? nullptr : project->Files().ItemByDataSource(fileName).get();
}

void frmProblems::Open(QTreeWidgetItem* item) {
  const int row = lstProblems_->indexOfTopLevelItem(item);
  // A row outside problems_ is ignored.
  if (row < 0 || static_cast<std::size_t>(row) >= problems_.size()) return;
  const Problem& problem = problems_[static_cast<std::size_t>(row)];
  File* file = FileNamed(problem.FileName);
  // A problem's file name can name no file of the project. The user is told that instead of an
  // editor opening.
  if (file == nullptr) {
    host_.MessageBox(
        TextCodec::ToQString(problem.FileName) + Latin(" is not a file of the project"),
        MsgButtons::OK, MsgIcon::Exclamation);
    return;
  }
  // The editor is opened at the problem's entry by name.
  host_.DisplayEditingWindow(file, problem.EntryName);
}

}  // namespace varn
