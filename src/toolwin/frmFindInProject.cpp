/*
 * Searches every file of the open project for a text or a regular expression and lists each match
 * as file, entry, field and value. Find reads the boxes and refuses an empty text or a pattern
 * that RegexProblem objects to. It then imports what is not imported yet and hands the search to
 * FindInProject. found_ keeps the matches in the same order as the list's rows, so Open can map an
 * activated row back to its file and entry. Both commands run through host_.Guard.
 */
#include "toolwin/frmFindInProject.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <set>

#include "entries/Entry.h"
#include "project/File.h"
#include "project/VarnProject.h"
#include "textio/FileAccess.h"
#include "toolwin/FitColumns.h"
#include "widgets/DesignedControls.h"
#include "widgets/ReadForViews.h"
#include "widgets/TextCodec.h"
#include "widgets/WindowHost.h"

namespace varn {

frmFindInProject::frmFindInProject(WindowHost& host, QWidget* parent)
    : QWidget(parent), host_(host) {
  setObjectName(Latin("frmFindInProject"));
  setWindowTitle(Latin("Find in project"));

  auto* label = new QLabel(Latin("Fi&nd:"), this);
  txtFind_ = new QLineEdit(this);
  txtFind_->setObjectName(Latin("txtFind"));
  txtFind_->setAccessibleName(Latin("Find"));
  label->setBuddy(txtFind_);
  chkRegex_ = new QCheckBox(Latin("Regular e&xpression"), this);
  chkRegex_->setObjectName(Latin("chkRegex"));
  chkRegex_->setAccessibleName(Latin("Regular expression"));
  chkMatchCase_ = new QCheckBox(Latin("Match &case"), this);
  chkMatchCase_->setObjectName(Latin("chkMatchCase"));
  chkMatchCase_->setAccessibleName(Latin("Match case"));
  cmdFind_ = new QPushButton(Latin("&Find"), this);
  cmdFind_->setObjectName(Latin("cmdFind"));
  cmdFind_->setAccessibleName(Latin("Find"));
  cmdFind_->setDefault(true);
  lblStatus_ = new QLabel(this);
  lblStatus_->setObjectName(Latin("lblStatus"));
  lblStatus_->setWordWrap(true);

  lstFound_ = new QTreeWidget(this);
  lstFound_->setObjectName(Latin("lstFound"));
  lstFound_->setAccessibleName(Latin("Found"));
  lstFound_->setRootIsDecorated(false);
  lstFound_->setUniformRowHeights(true);
  lstFound_->setHeaderLabels({Latin("File"), Latin("Entry"), Latin("Field"), Latin("Value")});
  lstFound_->header()->setStretchLastSection(true);

  auto* layout = new QGridLayout(this);
  layout->addWidget(label, 0, 0);
  layout->addWidget(txtFind_, 0, 1);
  layout->addWidget(cmdFind_, 0, 2);
  layout->addWidget(chkRegex_, 1, 1);
  layout->addWidget(chkMatchCase_, 2, 1);
  layout->addWidget(lblStatus_, 3, 0, 1, 3);
  layout->addWidget(lstFound_, 4, 0, 1, 3);
  setMinimumSize(480, 320);

  // The button and Enter in the box run the same guarded search; activating a row in the list
  // opens its entry.
  const auto find = [this] { host_.Guard([this] { Find(); }); };
  connect(cmdFind_, &QPushButton::clicked, this, find);
  connect(txtFind_, &QLineEdit::returnPressed, this, find);
  connect(lstFound_, &QTreeWidget::itemActivated, this,
          [this](QTreeWidgetItem* item) { host_.Guard([this, item] { Open(item); }); });
}

void frmFindInProject::Say(const QString& text) {
  lblStatus_->setText(text);
  // A screen reader reads the result as it stands.
  lblStatus_->setAccessibleName(text);
}

void frmFindInProject::Find() {
  // The old results go first, so a refused search leaves an empty list and found_ never disagrees
  // with the rows.
  found_.clear();
  lstFound_->clear();
  VarnProject* project = host_.Project();
  if (project == nullptr) {
    Say(Latin("No project loaded"));
    return;
  }
  FindOptions options{TextCodec::FromQString(txtFind_->text()), chkRegex_->isChecked(),
                      chkMatchCase_->isChecked()};
  // An empty text is refused before any file is imported.
  if (options.Text.empty()) {
    Say(Latin("Type the text to look for"));
    return;
  }
  if (options.Regex) {
    // The pattern is checked before any import, so a bad one costs no reading. The message is the
    // pattern as typed, then the problem's text.
    if (const std::string problem = RegexProblem(options.Text); !problem.empty()) {
      Say(Latin("The regular expression ") + txtFind_->text() + Latin(" ") +
          TextCodec::ToQString(problem));
      return;
    }
  }
  // Every file of the project is searched: those not imported yet are imported first,
  // nothing written. A file that cannot be read is said, and tried again at the next find.
  std::set<const File*> tried;
  // tried is local, so every find starts with an empty set. Problems met while reading are told,
  // naming the search as what needed the files.
  TellReadProblems(host_, ImportProjectForReading(host_, tried), "the search");
  FindResult result = FindInProject(*project, options);
  // From here on, row i of lstFound_ shows found_[i]; Open depends on that.
  found_ = std::move(result.Found);
  for (const FoundValue& value : found_) {
    auto* item = new QTreeWidgetItem(lstFound_);
    item->setText(0, TextCodec::ToQString(value.InFile->DataSource().FileName()));
    item->setText(1, TextCodec::ToQString(value.FoundEntry->Name.str()));
    // A match in the entry's name has no field name and is shown as (name).
    item->setText(
        2, value.FieldName.empty() ? Latin("(name)") : TextCodec::ToQString(value.FieldName));
    item->setText(3, TextCodec::ToQString(value.Value));
  }
  FitColumns(lstFound_);
  // One match gets the singular, e.g. "1 match found", and 7 give "7 matches found".
  QString text = found_.empty()       ? Latin("Nothing found")
                 : found_.size() == 1 ? Latin("1 match found")
                                      : QString::number(found_.size()) + Latin(" matches found");
  // Long values are left out of the search. For example, 3 skipped with a limit of 10000 adds "; 3
  // values longer than 10000 characters were not searched".
  if (result.SkippedValues != 0) {
    text += Latin("; %1 values longer than %2 characters were not searched")
                .arg(result.SkippedValues)
                .arg(result.LongestValue);
  }
  Say(text);
}

void frmFindInProject::Open(QTreeWidgetItem* item) {
  // indexOfTopLevelItem gives -1 for an item not in the list; the bound check keeps any row
  // outside found_ from being read.
  const int row = lstFound_->indexOfTopLevelItem(item);
  if (row < 0 || static_cast<std::size_t>(row) >= found_.size()) return;
  const FoundValue& value = found_[static_cast<std::size_t>(row)];
  // The entry is opened by name in the editor of the file that holds it.
  host_.DisplayEditingWindow(value.InFile, value.FoundEntry->Name.str());
}

}  // namespace varn
