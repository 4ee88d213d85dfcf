/*
 * Edits the project that the host holds when the dialog loads: its prefix, title, special file
 * names, and which data files it edits. Ticks, renames and prefix changes write into the project
 * at once. The title and special names wait for closing, when done calls QueryUnload. QueryUnload
 * first settles a prefix still being typed, then asks about default files and checks the boxes.
 * Only after that does ApplyProperties store them, run the missing-files dialog and save. closing_
 * and inPrefixCheck_ keep done and the prefix check from running inside themselves.
 */
#include "projectwin/frmProjectProperties.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "project/File.h"
#include "project/ProjectTexts.h"
#include "project/VarnProject.h"
#include "projectwin/frmCheckFilesExist.h"
#include "textio/FileAccess.h"
#include "textio/Useful.h"
#include "widgets/CodePageGuard.h"
#include "widgets/DesignedControls.h"
#include "widgets/ListView.h"
#include "widgets/TextCodec.h"
#include "widgets/Twips.h"
#include "widgets/WindowHost.h"

namespace varn {

// Title bar and close button only, and a fixed-size frame on Windows, since the layout is in fixed
// twips.
frmProjectProperties::frmProjectProperties(WindowHost& host, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      host_(host) {
  Load();
}

frmProjectProperties::~frmProjectProperties() {
  // Whatever focus change the closing brings is no longer a change of the prefix.
  txtPrefix_->removeEventFilter(this);
}

void frmProjectProperties::Load() {
  setObjectName(Latin("frmProjectProperties"));
  setWindowTitle(Latin("Project Properties"));
  setModal(true);
  UseDesignFont(this);
  // The dialog cannot be resized, so the twip positions below always hold.
  setFixedSize(TwipsToSize(kClientWidth, kClientHeight));

  lstFiles_ = Place(new ListView(this), "lstFiles", 0, 0, 4575, 4095);
  // A tick marks a file as editable, and editing a row's label renames its data file.
  lstFiles_->SetCheckBoxes(true);
  lstFiles_->SetLabelEdit(true);
  lstFiles_->AddColumn(Latin("Data"), Latin("Data"), 2500);
  lstFiles_->AddColumn(Latin("Structure"), Latin("Structure"), 1440);
  lstFiles_->OnItemCheck = [this](QTreeWidgetItem* item) { lstFiles_ItemCheck(item); };
  lstFiles_->OnAfterLabelEdit = [this](QTreeWidgetItem* item, const QString& text) {
    return lstFiles_AfterLabelEdit(item, text);
  };

  Place(new QLabel(Latin("Project prefix:"), this), "Label1", 120, 4200, 1215, 255);
  // These initial texts are what the boxes keep when FillFromProject finds no project.
  txtPrefix_ = Place(new QLineEdit(Latin("PRJ_"), this), "txtPrefix", 1440, 4200, 1935, 285);
  Place(new QLabel(Latin("gamefile.txt:"), this), "Label2", 120, 4560, 1215, 255);
  txtGamefile_ =
      Place(new QLineEdit(Latin("gamefile.txt"), this), "txtGamefile", 1440, 4560, 1935, 285);
  Place(new QLabel(Latin("Title:"), this), "Label3", 120, 4920, 1215, 255);
  txtTitle_ = Place(new QLineEdit(Latin("Project Title"), this), "txtTitle", 1440, 4920, 1935, 285);
  Place(new QLabel(Latin("newsprite.txt:"), this), "Label5", 120, 5280, 1215, 255);
  txtNewsprite_ =
      Place(new QLineEdit(Latin("newsprite.txt"), this), "txtNewsprite", 1440, 5280, 1935, 285);
  // This caption is longer than its column: it wraps after the hyphen onto a second line,
  // which the space below the last row leaves room for.
  auto* label4 =
      Place(new QLabel(Latin("Great-Linrary.txt:"), this), "Label4", 120, 5640, 1215, 405);
  label4->setWordWrap(true);
  label4->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  txtGreatLibrary_ = Place(new QLineEdit(Latin("Great_Library.txt"), this), "txtGreatLibrary", 1440,
                           5640, 1935, 285);
  cmdClose_ = Place(new QPushButton(Latin("&Close"), this), "cmdClose", 3480, 5520, 975, 375);
  // Enter in a text box finishes that box; it does not close the dialog.
  cmdClose_->setAutoDefault(false);
  cmdClose_->setDefault(false);

  for (QLineEdit* box : {txtPrefix_, txtGamefile_, txtTitle_, txtNewsprite_, txtGreatLibrary_}) {
    CodePageGuard::Watch(box, host_.UI());
  }
  // The filter catches the prefix box losing the focus. Together with Enter, this is when a new
  // prefix is checked and applied.
  txtPrefix_->installEventFilter(this);
  connect(txtPrefix_, &QLineEdit::returnPressed, this, [this] { txtPrefix_LostFocus(); });
  connect(cmdClose_, &QPushButton::clicked, this, [this] { cmdClose_Click(); });

  // The project is taken once. Every handler later works on this pointer, not on whatever the host
  // holds then.
  project_ = host_.Project();
  FillFromProject();
}

// With the prefix "PRJ_" the box shows "PRJ". A prefix without a final "_" is shown unchanged.
QString frmProjectProperties::ShownPrefix() const {
  // The box holds the prefix without its final "_".
  std::string prefix = project_->Prefix;
  if (EndsWith(prefix, "_")) prefix.pop_back();
  return TextCodec::ToQString(prefix);
}

std::string frmProjectProperties::BoxText(const QLineEdit* box) const {
  return TextCodec::FromQString(box->text());
}

void frmProjectProperties::FillFromProject() {
  if (project_ == nullptr) return;
  txtPrefix_->setText(ShownPrefix());
  txtTitle_->setText(TextCodec::ToQString(project_->Title));
  // A special file the project lacks leaves its box with the default text.
  if (project_->Gamefile() != nullptr) {
    txtGamefile_->setText(TextCodec::ToQString(project_->Gamefile()->FileName()));
  }
  if (project_->NewSprite() != nullptr) {
    txtNewsprite_->setText(TextCodec::ToQString(project_->NewSprite()->FileName()));
  }
  if (project_->GreatLibrary() != nullptr) {
    txtGreatLibrary_->setText(TextCodec::ToQString(project_->GreatLibrary()->FileName()));
  }
  lstFiles_->ClearItems();
  // One row per project file, in project order. The row's key is the file key, its label the data
  // file name, its tick the Editable flag, and its second column the structure file name.
  for (const auto& file : project_->Files()) {
    QTreeWidgetItem* item =
        lstFiles_->AddItem(file->Key, TextCodec::ToQString(file->DataSource().FileName()));
    lstFiles_->SetChecked(item, file->Editable);
    item->setText(1, TextCodec::ToQString(file->StructureSource().FileName()));
  }
}

// Editable and Imported change before any early return, so they follow the tick even when the name
// stays. With prefix "PRJ_", ticking "units.txt" renames it "PRJ_units.txt", and unticking
// "PRJ_units.txt" gives "units.txt". A name that equals the prefix keeps it, since an empty name
// is refused.
void frmProjectProperties::lstFiles_ItemCheck(QTreeWidgetItem* item) {
  host_.Guard([this, item] {
    File* file = project_->Files().Find(ListView::KeyOf(item));
    if (file == nullptr) return;
    const bool ticked = ListView::IsChecked(item);
    file->Editable = ticked;
    // The file now stands for another data file; an open editing window reads it again.
    file->Imported = false;

    const std::string text = TextCodec::FromQString(item->text(0));
    std::string newText;
    if (ticked) {
      // A name with "_" anywhere is taken as prefixed already.
      if (text.find('_') != std::string::npos) return;
      newText = project_->Prefix + text;
    } else {
      if (!StartsWith(text, project_->Prefix)) return;
      newText = text.substr(project_->Prefix.size());
      if (newText.empty()) return;
    }
    lstFiles_->SetItemText(item, TextCodec::ToQString(newText));
    file->DataSource().SetFileByName(newText, "");
  });
}

// Starts false, so a refused name, a missing file or an exception inside Guard all cancel the
// edit.
bool frmProjectProperties::lstFiles_AfterLabelEdit(QTreeWidgetItem* item,
                                                   const QString& newString) {
  bool accepted = false;
  host_.Guard([&] {
    std::string name;
    QString refused;
    // Fails when the text has characters the codec cannot convert; refused then carries them into
    // the message.
    if (!TextCodec::TryFromQString(newString, name, refused)) {
      host_.MessageBox(TextCodec::RefusalMessage(refused), MsgButtons::OK, MsgIcon::Exclamation);
      return;
    }
    const std::string problem = EditableFileNameProblem(name);
    if (!problem.empty()) {
      host_.MessageBox(TextCodec::ToQString("The data file name \"" + name + "\" " + problem +
                                            ". The old name is kept."),
                       MsgButtons::OK, MsgIcon::Exclamation);
      return;
    }
    File* file = project_->Files().Find(ListView::KeyOf(item));
    if (file == nullptr) return;
    // Only the data file's name changes here; unlike a tick, a rename leaves Imported as it was.
    file->DataSource().SetFileByName(name, "");
    accepted = true;
  });
  return accepted;
}

bool frmProjectProperties::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txtPrefix_ && event->type() == QEvent::FocusOut) {
    // Only the focus moving to another control of the dialog counts, as a control losing
    // the focus; a message box or another application taking it does not.
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
      txtPrefix_LostFocus();
    }
  }
  // The event always goes on to QDialog, so the box still handles its own focus loss.
  return QDialog::eventFilter(watched, event);
}

void frmProjectProperties::txtPrefix_LostFocus() {
  // inPrefixCheck_ stops a second check from starting while one is running, for example when a
  // message box moves the focus.
  if (inPrefixCheck_ || project_ == nullptr) return;
  inPrefixCheck_ = true;
  host_.Guard([this] {
    const std::string oldPrefix = project_->Prefix;
    std::string typed;
    QString refused;
    std::string problem;
    // The checks run in order: "_", then encoding, then PrefixProblem. After a refusal, typed
    // becomes the current prefix stem. With prefix "PRJ_", refusing "A_B" gives typed "PRJ" and
    // newPrefix "PRJ_", which equals the old prefix, so nothing is renamed.
    if (txtPrefix_->text().contains(QLatin1Char('_'))) {
      problem = "You may not put a '_' in your prefix";
    } else if (!TextCodec::TryFromQString(txtPrefix_->text(), typed, refused)) {
      problem = TextCodec::FromQString(TextCodec::RefusalMessage(refused));
    } else if (const std::string why = PrefixProblem(typed); !why.empty()) {
      problem = "The prefix \"" + typed + "\" " + why + ".";
    }
    if (!problem.empty()) {
      // The box gets the prefix back before the message, so that nothing the message
      // does to the focus can see the refused text again.
      txtPrefix_->setText(ShownPrefix());
      host_.MessageBox(TextCodec::ToQString(problem), MsgButtons::OK, MsgIcon::None);
      typed = TextCodec::FromQString(ShownPrefix());
    }
    // The stored prefix ends with "_" from here on: typing "ABC" gives "ABC_".
    const std::string newPrefix = typed + "_";
    if (newPrefix == oldPrefix) return;

    // Every row is renamed, ticked or not, and each file's data source takes the new name.
    for (QTreeWidgetItem* item : lstFiles_->Items()) {
      const std::string text =
          SwapPrefix(TextCodec::FromQString(item->text(0)), oldPrefix, newPrefix);
      lstFiles_->SetItemText(item, TextCodec::ToQString(text));
      if (File* file = project_->Files().Find(ListView::KeyOf(item))) {
        file->DataSource().SetFileByName(text, "");
      }
    }
    // Text that cannot be converted is left as it is. These boxes reach the project only when the
    // dialog closes.
    for (QLineEdit* box : {txtGamefile_, txtNewsprite_, txtGreatLibrary_}) {
      std::string name;
      QString ignored;
      if (TextCodec::TryFromQString(box->text(), name, ignored)) {
        box->setText(TextCodec::ToQString(SwapPrefix(name, oldPrefix, newPrefix)));
      }
    }
    // The prefix is stored last, so every SwapPrefix call above used the old one.
    project_->Prefix = newPrefix;
  });
  inPrefixCheck_ = false;
}

void frmProjectProperties::cmdClose_Click() { accept(); }

// No question when the file has no row or its row is ticked. Otherwise the message names the data
// file, or the key when no file has it, and only Yes goes on.
bool frmProjectProperties::ConfirmDefault(const std::string& fileKey) {
  QTreeWidgetItem* item = lstFiles_->FindItem(fileKey);
  if (item == nullptr || ListView::IsChecked(item)) return true;
  File* file = project_->Files().Find(fileKey);
  const std::string name = file == nullptr ? fileKey : file->DataSource().FileName();
  const MsgAnswer answer =
      host_.MessageBox(TextCodec::ToQString("You have selected to use the default " + name +
                                            "\r\nThis is inadvisable.  Proceed?"),
                       MsgButtons::YesNo, MsgIcon::None);
  return answer == MsgAnswer::Yes;
}

// Checks the title, game file, newsprite and Great Library boxes in that order and stops at the
// first problem. It focuses that box and returns false, so the dialog stays open with nothing
// applied.
bool frmProjectProperties::CheckClosingTexts() {
  struct Box {
    QLineEdit* Edit;
    const char* What;
    bool IsTitle;
  };
  const Box boxes[] = {{txtTitle_, "The title", true},
                       {txtGamefile_, "The game file list's name", false},
                       {txtNewsprite_, "The newsprite file's name", false},
                       {txtGreatLibrary_, "The Great Library file's name", false}};
  for (const Box& box : boxes) {
    std::string text;
    QString refused;
    std::string problem;
    if (!TextCodec::TryFromQString(box.Edit->text(), text, refused)) {
      problem = TextCodec::FromQString(TextCodec::RefusalMessage(refused));
    } else if (const std::string why =
                   box.IsTitle ? TitleProblem(text) : EditableFileNameProblem(text);
               !why.empty()) {
      problem = std::string(box.What) + " \"" + text + "\" " + why +
                ", which the project file cannot hold. Please correct it before closing.";
    }
    if (!problem.empty()) {
      host_.MessageBox(TextCodec::ToQString(problem), MsgButtons::OK, MsgIcon::Exclamation);
      box.Edit->setFocus();
      return false;
    }
  }
  return true;
}

bool frmProjectProperties::QueryUnload() {
  if (project_ == nullptr) return true;
  // A prefix still being typed is taken as if the box had lost the focus, so the data
  // file names follow it and a refused prefix never reaches the project.
  if (txtPrefix_->text() != ShownPrefix()) txtPrefix_LostFocus();
  // A project without a strings file has nothing to warn about.
  if (project_->StringsFile() != nullptr && !ConfirmDefault(project_->StringsFile()->Key)) {
    return false;
  }
  // The Great Library file gets the same question as the strings file.
  if (project_->GLFile() != nullptr && !ConfirmDefault(project_->GLFile()->Key)) return false;
  if (!CheckClosingTexts()) return false;
  ApplyProperties();
  return true;
}

// The prefix is read from the box again. This runs only after QueryUnload has settled any pending
// prefix.
void frmProjectProperties::ApplyProperties() {
  project_->Prefix = BoxText(txtPrefix_) + "_";
  project_->Title = BoxText(txtTitle_);
  project_->Gamefile()->SetFileByName(BoxText(txtGamefile_), "");
  project_->NewSprite()->SetFileByName(BoxText(txtNewsprite_), "");
  project_->GreatLibrary()->SetFileByName(BoxText(txtGreatLibrary_), "");

  // The missing-files dialog runs after the new names are set, so it checks them, and before
  // SaveBasic, so the project file is written after it closes.
  frmCheckFilesExist check(host_, this);
  check.Initialize(project_);
  check.ShowModal();

  project_->SaveBasic();
}

// A done arriving while QueryUnload runs, for example from a nested dialog or message box, is
// ignored.
void frmProjectProperties::done(int result) {
  if (closing_) return;
  closing_ = true;
  bool close = false;
  // An error while applying ends the closing like any command: it has been shown, and the
  // dialog goes so that the user is never held in it.
  if (!host_.Guard([&] { close = QueryUnload(); })) close = true;
  closing_ = false;
  if (close) QDialog::done(result);
}

}  // namespace varn
