/*
 * Dialog that lists the project files MissingFiles finds absent and lets the user create blank
 * ones or copy defaults for the selected entries. Initialize must set the project before
 * ShowModal, which builds the list and shows the dialog only when something is missing. While any
 * item remains, Escape and the close button are refused, and the dialog accepts itself once the
 * last item is handled.
 */
#include "projectwin/frmCheckFilesExist.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

#include "project/MissingFiles.h"
#include "project/VarnProject.h"
#include "widgets/DesignedControls.h"
#include "widgets/ListView.h"
#include "widgets/TextCodec.h"
#include "widgets/Twips.h"
#include "widgets/UserInterface.h"
#include "widgets/WindowHost.h"

namespace varn {

frmCheckFilesExist::frmCheckFilesExist(WindowHost& host, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      host_(host) {
  setObjectName(Latin("frmCheckFilesExist"));
  setWindowTitle(Latin("Project Files"));
  setModal(true);
  UseDesignFont(this);
  // The fixed size comes from the design size in twips.
  setFixedSize(TwipsToSize(kClientWidth, kClientHeight));

  auto* label = Place(new QLabel(Latin("The following files do not exist.  You must choose either "
                                       "to create blank versions or copy the default versions."),
                                 this),
                      "Label1", 0, 0, 2625, 900);
  label->setWordWrap(true);
  label->setMargin(2);  // text at the very edge of the window reads as cut off
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);

  lstFiles_ = Place(new ListView(this), "lstFiles", 0, 900, 2625, 3555);
  lstFiles_->AddColumn(Latin("Name"), Latin("Name"), 2325);

  cmdCreateBlank_ =
      Place(new QPushButton(Latin("Create &Blank"), this), "cmdCreateBlank", 120, 4560, 1155, 375);
  cmdCopyDefault_ =
      Place(new QPushButton(Latin("Copy &Default"), this), "cmdCopyDefault", 1350, 4560, 1155, 375);
  // Neither button is the default, so Enter presses neither.
  for (QPushButton* button : {cmdCreateBlank_, cmdCopyDefault_}) {
    button->setAutoDefault(false);
    button->setDefault(false);
  }
  connect(cmdCreateBlank_, &QPushButton::clicked, this, [this] { cmdCreateBlank_Click(); });
  connect(cmdCopyDefault_, &QPushButton::clicked, this, [this] { cmdCopyDefault_Click(); });
}

void frmCheckFilesExist::Initialize(VarnProject* newProject) { project_ = newProject; }

void frmCheckFilesExist::ShowModal() {
  BuildList();
  // Nothing is missing, so the dialog is never shown.
  if (lstFiles_->ItemCount() == 0) return;
  host_.UI().RunModal(*this);
}

void frmCheckFilesExist::BuildList() {
  lstFiles_->ClearItems();
  if (project_ == nullptr) return;
  for (const MissingFiles::Item& missing : MissingFiles(*project_).Find()) {
    lstFiles_->AddItem(missing.Key, TextCodec::ToQString(missing.FileName));
  }
  // Every item starts selected, so one press handles them all.
  for (QTreeWidgetItem* item : lstFiles_->Items()) item->setSelected(true);
  if (lstFiles_->ItemCount() > 0)
    lstFiles_->setCurrentItem(lstFiles_->ItemAt(0), 0, QItemSelectionModel::NoUpdate);
}

void frmCheckFilesExist::cmdCreateBlank_Click() {
  host_.Guard([this] {
    MissingFiles files(*project_);
    // Items are removed one by one. If CreateBlank throws, the items already handled are gone from
    // the list and the rest stay.
    for (QTreeWidgetItem* item : lstFiles_->SelectedItemsInOrder()) {
      files.CreateBlank(ListView::KeyOf(item));
      lstFiles_->RemoveItem(item);
    }
  });
  CloseWhenEmpty();
}

void frmCheckFilesExist::cmdCopyDefault_Click() {
  host_.Guard([this] {
    MissingFiles files(*project_);
    for (;;) {
      // The selection is read again on each pass because removing an item changes it; the first
      // selected item is handled each time.
      const auto selected = lstFiles_->SelectedItemsInOrder();
      if (selected.empty()) break;
      QTreeWidgetItem* item = selected.front();
      // A cancelled locate dialog stops here; the item stays listed and selected.
      if (!files.CopyDefault(ListView::KeyOf(item))) break;
      lstFiles_->RemoveItem(item);
    }
  });
  CloseWhenEmpty();
}

void frmCheckFilesExist::CloseWhenEmpty() {
  // Accepts only once no file is left.
  if (lstFiles_->ItemCount() == 0) QDialog::accept();
}

void frmCheckFilesExist::reject() {
  // Escape does nothing while missing files remain.
  if (lstFiles_->ItemCount() == 0) QDialog::reject();
}

void frmCheckFilesExist::closeEvent(QCloseEvent* event) {
  if (lstFiles_->ItemCount() > 0) {
    // The close button is refused while items remain.
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

}  // namespace varn
