/*
 * Builds and runs the dialog that shows what an export, a backup restore or a reload would change
 * before anything is written. Review is the entry point. It returns at once when the review
 * setting is off and computes the comparisons under a busy pointer. When no file differs, it
 * reports that on the status bar instead of showing the dialog. Otherwise it runs the dialog
 * modally and turns the result into go on or cancel. The constructor takes its texts from the
 * Wording for the purpose, lists the differing files on a label and ties the check box to the
 * saved setting.
 */
#include "projectwin/frmReviewChanges.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>

#include "textio/BusyPointer.h"
#include "textio/Host.h"
#include "widgets/ComparisonTree.h"
#include "widgets/Latin.h"
#include "widgets/TextCodec.h"
#include "widgets/UserInterface.h"
#include "widgets/WindowSizes.h"

namespace varn {

namespace {

// How each purpose is worded: the title, the line above the changes, the captions of the
// two versions, the button that goes on, and what the status bar says when nothing differs.
struct Wording {
  const char* Title;
  const char* Intro;
  const char* Old;
  const char* New;
  const char* GoOn;
  const char* GoOnName;
  const char* NothingToReview;
};

// Each purpose has a static Wording built on first use. The switch returns the restore or reload
// wording; Export, and any value outside the three cases, falls through to the export wording.
const Wording& WordingOf(ReviewPurpose purpose) {
  static const Wording kExport{
      "Review changes before export",
      "Exporting writes these changes over the data files on disk:",
      "On disk",
      "In the editor",
      "&Export",
      "Export",
      "The files to export hold the same as on disk; exported without review"};
  static const Wording kRestore{"Review changes before restoring",
                                "Restoring the backup changes the file so:",
                                "Now",
                                "After",
                                "&Restore",
                                "Restore",
                                "The backup holds the same as the file; restored without review"};
  static const Wording kReload{
      "Review changes before reading the file again",
      "Reading the file from disk again changes what the editor holds so:",
      "Now",
      "After",
      "Re&load",
      "Reload",
      "The file on disk holds the same as the editor; read again without review"};
  switch (purpose) {
    case ReviewPurpose::Export:
      break;
    case ReviewPurpose::Restore:
      return kRestore;
    case ReviewPurpose::Reload:
      return kReload;
  }
  return kExport;
}

}  // namespace

frmReviewChanges::frmReviewChanges(ReviewPurpose purpose, const std::vector<ComparedFile>& files,
                                   QWidget* parent)
    : QDialog(parent) {
  const Wording& wording = WordingOf(purpose);
  setObjectName(Latin("frmReviewChanges"));
  setWindowTitle(Latin(wording.Title));

  auto* intro = new QLabel(Latin(wording.Intro), this);
  intro->setObjectName(Latin("lblIntro"));
  intro->setWordWrap(true);

  // One line a file that differs: what it gains, loses and changes.
  QStringList lines;
  for (const ComparedFile& file : files) {
    if (!file.Differs()) continue;
    // A file whose comparison reported a Problem gets no GainsLine summary, only a note that it
    // cannot be compared.
    const std::string what = file.Problem.empty() ? GainsLine(file.Result) : "cannot be compared";
    lines << TextCodec::ToQString(file.Result.FileName + ": " + what);
  }
  lblFiles_ = new QLabel(lines.join(QChar(u'\n')), this);
  lblFiles_->setObjectName(Latin("lblFiles"));
  // The accessible name repeats the same lines joined with "; " instead of line breaks.
  lblFiles_->setAccessibleName(Latin("Files: ") + lines.join(Latin("; ")));
  lblFiles_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  tvwChanges_ = new ComparisonTree(Latin(wording.Old), Latin(wording.New), this);
  // The tree is given the whole list, while the label above lists only the files that differ.
  tvwChanges_->Show(files);
  auto* filterLabel = new QLabel(Latin("&Filter:"), this);
  QLineEdit* filter = tvwChanges_->MakeFilterBox(this);
  filterLabel->setBuddy(filter);
  intro->setBuddy(tvwChanges_);

  chkReview_ = new QCheckBox(Latin("Re&view changes before writing files"), this);
  chkReview_->setObjectName(Latin("chkReview"));
  chkReview_->setAccessibleName(Latin("Review changes before writing files"));
  chkReview_->setChecked(WindowSizes::ReviewBeforeWriting());
  // Toggling writes the setting at once, even if the dialog is then cancelled, so turning it off
  // here makes the next Review return NotReviewed.
  connect(chkReview_, &QCheckBox::toggled, this, &WindowSizes::SetReviewBeforeWriting);

  auto* buttons = new QDialogButtonBox(this);
  cmdGoOn_ = buttons->addButton(Latin(wording.GoOn), QDialogButtonBox::AcceptRole);
  cmdGoOn_->setObjectName(Latin("cmdGoOn"));
  cmdGoOn_->setAccessibleName(Latin(wording.GoOnName));
  cmdCancel_ = buttons->addButton(QDialogButtonBox::Cancel);
  cmdCancel_->setObjectName(Latin("cmdCancel"));
  cmdCancel_->setAccessibleName(Latin("Cancel"));
  // Enter does not write: going on is a choice made with the button.
  cmdCancel_->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* filterRow = new QHBoxLayout;
  filterRow->addWidget(filterLabel);
  filterRow->addWidget(filter);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(intro);
  layout->addWidget(lblFiles_);
  layout->addLayout(filterRow);
  layout->addWidget(tvwChanges_, 1);
  layout->addWidget(chkReview_);
  layout->addWidget(buttons);
  resize(720, 480);
  tvwChanges_->setFocus();
}

ReviewAnswer frmReviewChanges::Review(WindowHost& host, ReviewPurpose purpose,
                                      const ComparisonMaker& compare) {
  // With the setting off nothing is compared, and the caller gets NotReviewed and asks in its own
  // way.
  if (!WindowSizes::ReviewBeforeWriting()) return ReviewAnswer::NotReviewed;
  std::vector<ComparedFile> files;
  {
    // The busy pointer lasts only for the comparison inside this block, and is made only when a
    // host exists.
    std::optional<BusyPointer> busy;
    if (HasHost()) busy.emplace();
    files = compare();
  }
  // When no file differs, which includes an empty list, Unchanged is returned and the dialog is
  // never shown.
  if (std::none_of(files.begin(), files.end(),
                   [](const ComparedFile& file) { return file.Differs(); })) {
    if (HasHost()) TheHost().Status(WordingOf(purpose).NothingToReview);
    return ReviewAnswer::Unchanged;
  }
  // The host is the parent only if it is a widget; otherwise dynamic_cast gives null. Accepted
  // maps to GoOn, and any other result, closing the window included, maps to Cancel.
  frmReviewChanges dialog(purpose, files, dynamic_cast<QWidget*>(&host));
  return host.UI().RunModal(dialog) == QDialog::Accepted ? ReviewAnswer::GoOn
                                                         : ReviewAnswer::Cancel;
}

}  // namespace varn
