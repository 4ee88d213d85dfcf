/*
 * A modal dialog for a project file with Great Library names: it previews, saves and generates
 * icon-file field values and Great Library articles for that file's entries. Load builds and
 * places every control once, and routes each user command through Run to the host's guard. Setup
 * makes the generator, fills the two combo boxes and picks the first file, and cmbFile_Click then
 * sets currentFile_ for UpdateFileView to list its entries. Every preview comes from the
 * generator, built from Choices and the selected entry. Saving and generating go through Change,
 * which runs the edit as one document operation and queues any rewritten article text as its own
 * undoable step. The loading_ counter keeps the list's selection handler quiet while code refills
 * the list.
 */
#include "greatlibrarywin/frmGreatLibrary.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QTextDocument>
#include <algorithm>
#include <initializer_list>
#include <optional>
#include <set>
#include <utility>

#include "document/DocumentManager.h"
#include "document/FileDocument.h"
#include "document/RewriteTextFile.h"
#include "entries/Entry.h"
#include "project/Backups.h"
#include "project/File.h"
#include "project/VarnProject.h"
#include "structure/Structure.h"
#include "textio/BusyPointer.h"
#include "textio/FileAccess.h"
#include "textio/FileSystem.h"
#include "textio/Useful.h"
#include "textio/VarnError.h"
#include "widgets/CodePageGuard.h"
#include "widgets/DesignedControls.h"
#include "widgets/EditingForm.h"
#include "widgets/ListView.h"
#include "widgets/ReadForViews.h"
#include "widgets/TextCodec.h"
#include "widgets/WindowHost.h"

namespace varn {

namespace {

// Short form used for every std::string shown in a control, so all of them pass through the
// project's text codec.
QString Q(const std::string& text) { return TextCodec::ToQString(text); }

// A label that names Control for screen readers as well.
QLabel* LabelFor(QWidget* control, QLabel* label) {
  // The mnemonic and trailing colon are dropped from the accessible name, so "&Icon file field:"
  // is read as "Icon file field".
  label->setBuddy(control);
  control->setAccessibleName(label->text().remove(QLatin1Char('&')).remove(QLatin1Char(':')));
  return label;
}

// The designed widths were measured for a narrower font than the platform's. Control grows
// to its caption when it must; Next, the control after it on the same line (or null), then
// starts after it and keeps its right edge.
void FitCaption(QWidget* control, QWidget* next) {
  // Worked case: a label at x 120 and width 100 needs 150, and the next control spans 200 to 399.
  // The label grows to 150, the next control starts at max(200, 274) = 274 with width 126, and the
  // label stays min(150, 150) = 150 wide.
  constexpr int kGap = 4;
  const int needed = control->sizeHint().width();
  if (needed > control->width()) control->resize(needed, control->height());
  if (next == nullptr) return;
  const int right = next->geometry().right();
  const int left = std::max(next->x(), control->x() + needed + kGap);
  next->setGeometry(left, next->y(), right - left + 1, next->height());
  // This also trims a label that is wider than the room left before Next. A 200-wide label needing
  // 50 next to a control at 200 keeps its neighbour in place and shrinks to 200 - 4 - 120 = 76.
  control->resize(std::min(control->width(), left - kGap - control->x()), control->height());
}

// A word-wrapped label as tall as its text needs at its designed width.
void FitWrapped(QLabel* label) {
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Only grows: a label whose text needs fewer lines than designed keeps its designed height.
  label->resize(label->width(), std::max(label->height(), label->heightForWidth(label->width())));
}

// The folder and the name of the file a dialog gave; false when it was cancelled.
bool SplitChosen(const QString& chosen, std::string& folder, std::string& name) {
  // A chosen path that splits into an empty folder or an empty name, as a cancelled dialog gives,
  // makes this report false.
  SplitAtLastSeparator(TextCodec::PathFromQString(chosen), folder, name);
  return !folder.empty() && !name.empty();
}

}  // namespace

// The constructor only builds the controls; nothing project-related happens until Setup.
frmGreatLibrary::frmGreatLibrary(WindowHost& host, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMaximizeButtonHint),
      host_(host) {
  Load();
}

// The filter is taken off before QObject deletes the children, so a focus-out from the dying
// template box cannot reach this half-destroyed dialog.
frmGreatLibrary::~frmGreatLibrary() { txtGLTemplate_->removeEventFilter(this); }

void frmGreatLibrary::Load() {
  setObjectName(Latin("frmGreatLibrary"));
  setWindowTitle(Latin("Great Library"));
  setModal(true);
  UseDesignFont(this);
  // The designed client size becomes the minimum; resizeEvent arranges controls by how far the
  // window exceeds it.
  resize(TwipsToSize(kClientWidth, kClientHeight));
  setMinimumSize(size());
  setSizeGripEnabled(true);

  // The four numbers are the designed left, top, width and height, in the same units TwipsToSize
  // converts.
  cmbFile_ = Place(new QComboBox(this), "cmbFile", 2040, 120, 2175, 315);
  QLabel* label1 = LabelFor(cmbFile_, Place(new QLabel(Latin("Great Library entries for:"), this),
                                            "Label1", 120, 120, 1815, 255));
  // The progress bar, Import button and "not editable" label share one spot and all start hidden.
  // UpdateFileView shows Import together with lblMustImport_ beside it, or the "not editable"
  // label, and only generation shows the bar.
  prgBar_ = Place(new QProgressBar(this), "prgBar", 4320, 120, 4575, 255);
  prgBar_->setAccessibleName(Latin("Progress"));
  prgBar_->setTextVisible(false);
  prgBar_->hide();
  cmdImport_ = Place(new QPushButton(Latin("&Import"), this), "cmdImport", 4320, 120, 975, 375);
  cmdImport_->hide();
  lblNotEditable_ = Place(
      new QLabel(Latin("This file is not editable.  Certain changes may not take effect."), this),
      "lblNotEditable", 4320, 120, 4575, 255);
  lblNotEditable_->hide();
  lblMustImport_ =
      Place(new QLabel(Latin("You must import this file before you can edit it."), this),
            "lblMustImport", 5400, 120, 3255, 255);
  lblMustImport_->hide();

  // Holds every control that works on one file; UpdateFileView shows it only for an imported file
  // whose structure has Great Library names.
  framFile_ = Place(new QFrame(this), "framFile", 0, 480, 8895, 5295);
  framFile_->setFrameShape(QFrame::NoFrame);
  framFile_->hide();
  QFrame* frame = framFile_;
  cmbGLField_ = Place(new QComboBox(frame), "cmbGLField", 1080, 240, 3255, 315);
  QLabel* label2 = LabelFor(cmbGLField_, Place(new QLabel(Latin("Icon file field:"), frame),
                                               "Label2", 120, 240, 975, 255));
  txtIconTemplate_ = Place(new QLineEdit(frame), "txtIconTemplate", 120, 840, 4215, 285);
  LabelFor(txtIconTemplate_,
           Place(new QLabel(Latin("Field value template:"), frame), "Label7", 120, 600, 2295, 255));
  txtGLTemplate_ = Place(new QPlainTextEdit(frame), "txtGLTemplate", 120, 1560, 4215, 2655);
  txtGLTemplate_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Stays disabled until "Change the GL" is ticked; chkEditGL_Click couples the two.
  txtGLTemplate_->setEnabled(false);
  QLabel* label3 = LabelFor(txtGLTemplate_, Place(new QLabel(Latin("GL entry template:"), frame),
                                                  "Label3", 120, 1200, 1335, 255));
  chkEditGL_ =
      Place(new QCheckBox(Latin("Change the GL"), frame), "chkEditGL", 1680, 1200, 2655, 255);
  cmdLoadTemplate_ = Place(new QPushButton(Latin("&Load Template"), frame), "cmdLoadTemplate", 120,
                           4320, 1335, 255);
  cmdSaveTemplate_ = Place(new QPushButton(Latin("&Save Template"), frame), "cmdSaveTemplate", 1560,
                           4320, 1335, 255);
  cmdGenerateField_ = Place(new QPushButton(Latin("&Generate Field by Template"), frame),
                            "cmdGenerateField", 120, 4680, 1335, 495);
  WrapCaption(cmdGenerateField_);
  optGenerateOn_[0] = Place(new QRadioButton(Latin("On all entries"), frame), "optGenerateOn0",
                            1560, 4680, 1935, 255);
  optGenerateOn_[1] = Place(new QRadioButton(Latin("On selected entries"), frame), "optGenerateOn1",
                            1560, 4920, 1935, 255);
  // Checked before the signals are connected, so no toggled handler runs for this initial choice.
  optGenerateOn_[0]->setChecked(true);
  cmdClose_ = Place(new QPushButton(Latin("&Close"), frame), "cmdClose", 3360, 4800, 975, 375);
  lstEntries_ = Place(new ListView(frame), "lstEntries", 4440, 480, 1695, 4695);
  lstEntries_->AddColumn(Latin("Name"), Latin("Name"), 1695 - 90);
  lstEntries_->setHeaderHidden(true);
  LabelFor(lstEntries_, Place(new QLabel(Latin("Entries in this file:"), frame), "Label6", 4440,
                              240, 1695, 255));
  cmdSaveChanges_ =
      Place(new QPushButton(Latin("Sa&ve"), frame), "cmdSaveChanges", 8040, 240, 735, 255);
  txtCurrentIconEntry_ = Place(new QLineEdit(frame), "txtCurrentIconEntry", 6240, 480, 2535, 285);
  QLabel* label5 = LabelFor(
      txtCurrentIconEntry_,
      Place(new QLabel(Latin("Current icon/GL entry:"), frame), "Label5", 6240, 240, 2415, 255));
  txtCurrentGLEntry_ = Place(new QPlainTextEdit(frame), "txtCurrentGLEntry", 6240, 840, 2535, 1815);
  txtCurrentGLEntry_->setAccessibleName(Latin("Current GL entry"));
  // Read-only until "Change the GL" is ticked, so the article can only be edited when it will be
  // written.
  txtCurrentGLEntry_->setReadOnly(true);
  txtPreviewIconEntry_ = Place(new QLineEdit(frame), "txtPreviewIconEntry", 6240, 3000, 2535, 285);
  txtPreviewIconEntry_->setReadOnly(true);
  QLabel* label4 = LabelFor(
      txtPreviewIconEntry_,
      Place(new QLabel(Latin("Preview of new entry:"), frame), "Label4", 6240, 2760, 1695, 255));
  txtPreviewGLEntry_ =
      Place(new QPlainTextEdit(frame), "txtPreviewGLEntry", 6240, 3360, 2535, 1815);
  txtPreviewGLEntry_->setAccessibleName(Latin("Preview of new GL entry"));
  txtPreviewGLEntry_->setReadOnly(true);
  for (QPlainTextEdit* box : {txtGLTemplate_, txtCurrentGLEntry_, txtPreviewGLEntry_}) {
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  }
  // A template keeps its lines as written; an article is prose and wraps at the box's edge.
  txtGLTemplate_->setLineWrapMode(QPlainTextEdit::NoWrap);
  txtCurrentGLEntry_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  txtPreviewGLEntry_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // Each label is fitted against the control to its right on the same line; Label4 has none.
  FitCaption(label1, cmbFile_);
  FitCaption(label2, cmbGLField_);
  FitCaption(label3, chkEditGL_);
  FitCaption(label4, nullptr);
  FitCaption(label5, cmdSaveChanges_);
  // The second radio button is fitted against the Close button that shares its line.
  FitCaption(optGenerateOn_[1], cmdClose_);
  FitWrapped(lblNotEditable_);
  FitWrapped(lblMustImport_);
  // Runs after the captions are fitted, so the shares are applied to the fitted geometry, and it
  // also restores the remembered window size.
  FollowTheWindowsSize();
  // Enter in a box finishes nothing here; only a click closes the window.
  for (QPushButton* button : {cmdImport_, cmdLoadTemplate_, cmdSaveTemplate_, cmdGenerateField_,
                              cmdClose_, cmdSaveChanges_}) {
    button->setAutoDefault(false);
    button->setDefault(false);
  }

  // Only the boxes a user can type in are watched; the preview boxes are filled solely by code.
  CodePageGuard::Watch(txtIconTemplate_, host_.UI());
  CodePageGuard::Watch(txtCurrentIconEntry_, host_.UI());
  CodePageGuard::Watch(txtGLTemplate_, host_.UI());
  CodePageGuard::Watch(txtCurrentGLEntry_, host_.UI());
  // Lets eventFilter see the template box lose focus, which refreshes the preview.
  txtGLTemplate_->installEventFilter(this);

  // Every command but Close runs through Run, so the host's guard wraps it.
  connect(cmbFile_, &QComboBox::activated, this, [this] { Run([this] { cmbFile_Click(); }); });
  connect(cmdImport_, &QPushButton::clicked, this, [this] { Run([this] { cmdImport_Click(); }); });
  connect(cmbGLField_, &QComboBox::activated, this,
          [this] { Run([this] { cmbGLField_Click(); }); });
  connect(chkEditGL_, &QCheckBox::toggled, this, [this] { Run([this] { chkEditGL_Click(); }); });
  // loading_ is above zero while UpdateFileView refills the list, so the code's own selections do
  // not start a preview for each item added.
  connect(lstEntries_, &QTreeWidget::itemSelectionChanged, this, [this] {
    if (loading_ == 0) Run([this] { lstEntries_ItemClick(SelectedItem()); });
  });
  for (int index = 0; index < 2; ++index) {
    // Switching buttons toggles both, one off and one on; only the button turned on records the
    // choice.
    connect(optGenerateOn_[index], &QRadioButton::toggled, this, [this, index](bool on) {
      if (on) Run([this, index] { optGenerateOn_Click(index); });
    });
  }
  connect(cmdSaveChanges_, &QPushButton::clicked, this,
          [this] { Run([this] { cmdSaveChanges_Click(); }); });
  connect(cmdGenerateField_, &QPushButton::clicked, this,
          [this] { Run([this] { cmdGenerateField_Click(); }); });
  connect(cmdLoadTemplate_, &QPushButton::clicked, this,
          [this] { Run([this] { cmdLoadTemplate_Click(); }); });
  connect(cmdSaveTemplate_, &QPushButton::clicked, this,
          [this] { Run([this] { cmdSaveTemplate_Click(); }); });
  connect(cmdClose_, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
}

// The single entry point through which commands reach the host's guard.
void frmGreatLibrary::Run(const std::function<void()>& command) { host_.Guard(command); }

// --- Size -------------------------------------------------------------------------------

void frmGreatLibrary::FollowTheWindowsSize() {
  // What the window has beyond its designed size: the left column (templates) takes 0.3 of
  // the width, the entry list 0.15, the right column (articles) 0.55; the template box and
  // the list take all of the height, the two article boxes half each.
  using Share = SizeFollower::Share;
  // Worked case: with 1000 pixels more width than the minimum, the template column widens by 300,
  // the list moves right 300 and widens 150, and the article column moves right 450 and widens
  // 550. The shares read as {move right, move down, widen, heighten}.
  constexpr double kLeft = 0.3;
  constexpr double kList = 0.15;
  constexpr double kRight = 1 - kLeft - kList;
  follower_.Follow(cmbFile_, {0, 0, kLeft, 0});
  for (QWidget* control :
       std::initializer_list<QWidget*>{prgBar_, cmdImport_, lblNotEditable_, lblMustImport_}) {
    follower_.Follow(control, {kLeft, 0, 0, 0});
  }
  follower_.Follow(framFile_, {0, 0, 1, 1});
  follower_.Follow(cmbGLField_, {0, 0, kLeft, 0});
  follower_.Follow(txtIconTemplate_, {0, 0, kLeft, 0});
  follower_.Follow(chkEditGL_, {0, 0, kLeft, 0});
  follower_.Follow(txtGLTemplate_, {0, 0, kLeft, 1});
  for (QWidget* control :
       std::initializer_list<QWidget*>{cmdLoadTemplate_, cmdSaveTemplate_, cmdGenerateField_,
                                       optGenerateOn_[0], optGenerateOn_[1]}) {
    // The buttons and radio buttons under the template box move down by the whole extra height,
    // because the box above them takes all of it.
    follower_.Follow(control, {0, 1, 0, 0});
  }
  // Close follows both the left column's width and the full height, staying at the bottom-right of
  // the template column.
  follower_.Follow(cmdClose_, {kLeft, 1, 0, 0});
  // Labels whose pointers are not kept are found by object name; a name that is not found is
  // simply not followed.
  const auto followLabel = [this](const char* name, Share share) {
    if (auto* label = framFile_->findChild<QLabel*>(Latin(name))) follower_.Follow(label, share);
  };
  follower_.Follow(lstEntries_, {kLeft, 0, kList, 1});
  followLabel("Label6", {kLeft, 0, kList, 0});
  const Share column{kLeft + kList, 0, kRight, 0};
  // Save moves by the whole extra width, staying at the window's right edge.
  follower_.Follow(cmdSaveChanges_, {1, 0, 0, 0});
  followLabel("Label5", column);
  follower_.Follow(txtCurrentIconEntry_, column);
  // The current article box takes half the extra height, and the preview label and boxes move down
  // by that half.
  follower_.Follow(txtCurrentGLEntry_, {kLeft + kList, 0, kRight, 0.5});
  followLabel("Label4", {kLeft + kList, 0.5, kRight, 0});
  follower_.Follow(txtPreviewIconEntry_, {kLeft + kList, 0.5, kRight, 0});
  follower_.Follow(txtPreviewGLEntry_, {kLeft + kList, 0.5, kRight, 0.5});

  const QSize remembered = WindowSizes::Remembered(objectName());
  // A remembered size is never smaller than the minimum; without one the window opens at its
  // opening size.
  resize(remembered.isValid() ? remembered.expandedTo(minimumSize())
                              : TwipsToSize(kOpeningWidth, kOpeningHeight));
}

void frmGreatLibrary::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // Zero extra gives exactly the designed layout, since the minimum is the designed size.
  follower_.Arrange(size() - minimumSize());
}

void frmGreatLibrary::hideEvent(QHideEvent* event) {
  // Only a normal-state size is remembered, so a maximized window does not become the next opening
  // size.
  if (!isMaximized() && !isMinimized()) WindowSizes::Remember(objectName(), size());
  QDialog::hideEvent(event);
}

// --- Setup and the views ----------------------------------------------------------------

void frmGreatLibrary::Setup(EditingForm* form, File* file) {
  VarnProject* project = host_.Project();
  if (project == nullptr) {
    // Setup needs a loaded project; without one it throws before touching any control.
    throw VarnError(ErrorNumber::NoProject, "VarnEditor.frmGreatLibrary", "No project loaded");
  }
  ++loading_;
  cmbFile_->clear();
  cmbGLField_->clear();
  --loading_;
  // Every per-setup state is cleared, so Setup can run again on a fresh state; the old generator
  // is destroyed before the new one is made.
  currentFile_ = nullptr;
  listedFile_ = nullptr;
  readTried_.clear();
  generator_.reset();
  // Raises 1053 without an icon file; imports the icon file when it is not imported yet.
  generator_ = std::make_unique<GreatLibraryGenerator>(*project);
  host_.NoteFileStates();
  for (const std::string& name : generator_->FileNames()) cmbFile_->addItem(Q(name));
  for (const std::string& key : generator_->IconFieldKeys()) cmbGLField_->addItem(Q(key));
  cmbGLField_->setCurrentIndex(0);
  // Called directly because setCurrentIndex does not emit activated, the signal that reaches
  // cmbGLField_Click.
  cmbGLField_Click();

  File* chosen = generator_->FirstFile(form == nullptr ? nullptr : form->File(), file);
  const auto indexOf = [this](const File* candidate) {
    if (candidate == nullptr) return -1;
    // Files are matched by their exact file name, case included, as they appear in the combo box.
    return cmbFile_->findText(Q(candidate->DataSource().FileName()),
                              Qt::MatchExactly | Qt::MatchCaseSensitive);
  };
  int index = indexOf(chosen);
  if (index < 0) {
    // The editor's file has no Great Library names: the first file that has them instead.
    index = indexOf(generator_->FirstFile(nullptr, nullptr));
  }
  // Neither the editor's file nor any other file is listed, so the dialog stops and leaves the
  // file frame hidden.
  if (index < 0) {
    host_.MessageBox(Latin("No file of this project has Great Library names."), MsgButtons::OK,
                     MsgIcon::Information);
    return;
  }
  cmbFile_->setCurrentIndex(index);
  // Called directly for the same reason as cmbGLField_Click above.
  cmbFile_Click();
}

void frmGreatLibrary::ReadWhatTemplatesNeed() {
  // readTried_ is cleared by Setup and handed to every read, so its state lasts for one setup of
  // the window.
  TellReadProblems(host_, ImportProjectForReading(host_, readTried_), "the Great Library");
}

void frmGreatLibrary::UpdateFileView() {
  if (currentFile_ == nullptr) return;
  EditingForm* editor = host_.EditingFormByFile(currentFile_);
  // A dummy file is never offered for import, and lblNotEditable_ is hidden while the import offer
  // shows.
  const bool mustImport = !currentFile_->Imported && !currentFile_->DummyFile;
  cmdImport_->setVisible(mustImport);
  lblMustImport_->setVisible(mustImport);
  const bool showFile =
      currentFile_->Imported && currentFile_->Structure() && currentFile_->Structure()->HasGL;
  framFile_->setVisible(showFile);
  lblNotEditable_->setVisible(!currentFile_->Editable && !mustImport);
  // Without a shown frame nothing is read and the list keeps its old items; listedFile_ is left
  // unchanged as well.
  if (!showFile) return;
  ReadWhatTemplatesNeed();

  // Refilling the list of the same file keeps what the user selected in it: the editor
  // cannot change its selection while this window is open, and the window is activated
  // again after every message box.
  std::set<std::string> selected;
  std::string current;
  const ListView* source = nullptr;
  // Refilling the same file keeps this list's own selection; a newly listed file takes the
  // selection from the list of its open editor, when one is open.
  if (listedFile_ == currentFile_) {
    source = lstEntries_;
  } else if (editor != nullptr && editor->Widget() != nullptr) {
    source = editor->Widget()->findChild<ListView*>(Latin("lstEntries"));
  }
  if (source != nullptr) {
    for (QTreeWidgetItem* item : source->SelectedItemsInOrder()) {
      // Selection is carried by entry key, not name, since names can repeat within a file.
      selected.insert(ListView::KeyOf(item));
    }
    if (source->currentItem() != nullptr) current = ListView::KeyOf(source->currentItem());
  }

  ++loading_;
  lstEntries_->ClearItems();
  for (const auto& entry : currentFile_->Entries()) {
    QTreeWidgetItem* item = lstEntries_->AddItem(entry->Key, Q(entry->Name));
    if (selected.count(entry->Key) != 0) item->setSelected(true);
    if (entry->Key == current) {
      // NoUpdate makes the item current without changing which items are selected.
      lstEntries_->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    }
  }
  listedFile_ = currentFile_;
  --loading_;
  // With loading_ back to zero, one preview is shown for the restored selection.
  ShowEntryPreview(SelectedItem());
}

// The current item counts only when it is selected; otherwise the first selected item in list
// order is used, or null when nothing is selected.
QTreeWidgetItem* frmGreatLibrary::SelectedItem() const {
  QTreeWidgetItem* current = lstEntries_->currentItem();
  if (current != nullptr && current->isSelected()) return current;
  const auto selected = lstEntries_->SelectedItemsInOrder();
  return selected.empty() ? nullptr : selected.front();
}

Entry* frmGreatLibrary::EntryOf(const QTreeWidgetItem* item) const {
  if (currentFile_ == nullptr || item == nullptr) return nullptr;
  // Null when the keyed entry is no longer in the file.
  return currentFile_->Entries().Find(ListView::KeyOf(item));
}

void frmGreatLibrary::ShowEntryPreview(QTreeWidgetItem* item) {
  QTreeWidgetItem* selected = SelectedItem();
  // With several items selected, only the one SelectedItem picks previews; calls for other items
  // do nothing.
  if (selected != nullptr && item != selected) return;
  Entry* entry = EntryOf(item);
  if (entry == nullptr || !generator_) return;
  const EntryPreview preview = generator_->ShowEntryPreview(*entry, Choices());
  txtPreviewIconEntry_->setText(Q(preview.PreviewIcon));
  txtPreviewGLEntry_->setPlainText(TextCodec::MultilineToQString(preview.PreviewGL));
  // When the generator sets no ShowCurrent, the current icon and article boxes keep whatever they
  // hold.
  if (!preview.ShowCurrent) return;
  txtCurrentIconEntry_->setText(Q(preview.CurrentIcon));
  txtCurrentGLEntry_->setPlainText(TextCodec::MultilineToQString(preview.CurrentGL));
}

std::string frmGreatLibrary::TemplateText() const {
  std::string text;
  QString refused;
  // The box's guard has taken out whatever the code page cannot hold.
  TextCodec::TryMultilineFromQString(TextCodec::DocumentText(*txtGLTemplate_->document()), text,
                                     refused);
  return text;
}

GreatLibraryChoices frmGreatLibrary::Choices() const {
  GreatLibraryChoices choices;
  // iconField_ is set only by cmbGLField_Click.
  choices.IconField = iconField_;
  choices.IconTemplate = TextCodec::FromQString(txtIconTemplate_->text());
  choices.EditGL = chkEditGL_->isChecked();
  choices.GLTemplate = TemplateText();
  choices.GenerateOnSelected = generateOnSelected_;
  // Every selected entry is passed by key, whether or not generation is limited to the selection.
  for (QTreeWidgetItem* item : lstEntries_->SelectedItemsInOrder()) {
    choices.SelectedKeys.insert(ListView::KeyOf(item));
  }
  return choices;
}

// --- Events -----------------------------------------------------------------------------

bool frmGreatLibrary::event(QEvent* event) {
  // Each activation, for instance after a message box closes, refreshes the file view. During
  // generation this is skipped, because processEvents could deliver an activation mid-run.
  if (event->type() == QEvent::WindowActivate && !generating_) {
    Run([this] { UpdateFileView(); });
  }
  return QDialog::event(event);
}

bool frmGreatLibrary::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txtGLTemplate_ && event->type() == QEvent::FocusOut) {
    Run([this] { txtGLTemplate_LostFocus(); });
  }
  return QDialog::eventFilter(watched, event);
}

void frmGreatLibrary::cmbFile_Click() {
  if (!generator_) return;
  // An unknown name leaves currentFile_ null, and UpdateFileView then returns at once.
  currentFile_ = generator_->FileByName(TextCodec::FromQString(cmbFile_->currentText()));
  UpdateFileView();
}

void frmGreatLibrary::cmdImport_Click() {
  if (currentFile_ == nullptr) return;
  {
    // The busy pointer is scoped to the reimport, so it is restored before the view is refilled.
    BusyPointer busy;
    host_.Document(*currentFile_).Reimport(host_.Project());
  }
  UpdateFileView();
}

void frmGreatLibrary::cmbGLField_Click() {
  if (!generator_) return;
  const auto& fields = generator_->IconFile().Structure()->Fields();
  const int index = cmbGLField_->currentIndex();
  // An empty combo box (index -1) or an index past the icon file's fields changes nothing.
  if (index < 0 || static_cast<std::size_t>(index) >= fields.Count()) return;
  GreatLibraryChoices chosen;
  // Field items are 1-based: combo index 0 picks the icon file's first field.
  GreatLibraryGenerator::ChooseIconField(chosen, fields.Item(static_cast<std::size_t>(index) + 1));
  iconField_ = chosen.IconField;
  txtIconTemplate_->setText(Q(chosen.IconTemplate));
  // Setting the box emits toggled, which runs chkEditGL_Click and sets the two boxes' states to
  // match.
  chkEditGL_->setChecked(chosen.EditGL);
  ShowEntryPreview(SelectedItem());
}

void frmGreatLibrary::chkEditGL_Click() {
  const bool ticked = chkEditGL_->isChecked();
  txtGLTemplate_->setEnabled(ticked);
  txtCurrentGLEntry_->setReadOnly(!ticked);
}

void frmGreatLibrary::txtGLTemplate_LostFocus() { ShowEntryPreview(SelectedItem()); }

void frmGreatLibrary::lstEntries_ItemClick(QTreeWidgetItem* item) { ShowEntryPreview(item); }

// Index 1 is "On selected entries"; every other index means all entries.
void frmGreatLibrary::optGenerateOn_Click(int index) { generateOnSelected_ = index == 1; }

void frmGreatLibrary::Change(const QString& text, bool writesArticles,
                            const std::function<void()>& operation) {
  VarnProject& project = *host_.Project();
  DocumentManager& documents = host_.Documents();
  FileDocument& home = host_.Document(*currentFile_);
  RewriteTextFile::Target library;
  std::string before;
  // The article file is only prepared when the choice writes articles and the project has a Great
  // Library file. An absent file leaves before empty.
  if (writesArticles && project.GreatLibrary() != nullptr) {
    library.FullName = project.GreatLibrary()->FullName();
    if (project.KeepBackups && project.ProjectFile() != nullptr)
      library.BackupsFolder = Backups::FolderFor(project.ProjectFile()->Path());
    // A file that is missing is reported by the generator as it reads it.
    if (!FileSystem::FileAbsent(project.GreatLibrary()->Path(),
                                project.GreatLibrary()->FileName())) {
      // Kept and checked before anything changes, so that a refusal changes nothing.
      RewriteTextFile::Prepare(library);
      before = FileSystem::ReadAll(library.FullName);
    }
  }
  std::optional<std::string> after;
  // The generator hands its rewritten article text here instead of writing the file; only the last
  // text it hands over is kept.
  generator_->ArticlesWriter = [&after](const std::string& articles) { after = articles; };
  // The step lives until Change returns, so the article rewrite below is pushed while it is still
  // open.
  DocumentManager::Step step(documents, home, text);
  // Clears the hook in every case and, when the generator produced text, pushes one undoable
  // rewrite from before to after onto the home document.
  const auto writeArticles = [&] {
    generator_->ArticlesWriter = nullptr;
    if (!after) return;
    documents.Push(std::make_unique<RewriteTextFile>(library, before, std::move(*after), text,
                                                     documents.ReportError),
                   home);
  };
  try {
    // The operation is told it may change both the chosen file and the icon file.
    documents.RunOperation(home, text, {currentFile_, &generator_->IconFile()}, operation);
  } catch (...) {
    // Articles produced before a failure are still queued for writing, and the error is then
    // rethrown.
    writeArticles();
    throw;
  }
  writeArticles();
}

void frmGreatLibrary::cmdSaveChanges_Click() {
  QTreeWidgetItem* item = SelectedItem();
  Entry* entry = EntryOf(item);
  // Saving needs a selected entry; without one only the message is shown.
  if (entry == nullptr) {
    host_.MessageBox(Latin("Select the entry to save in \"Entries in this file:\" first."),
                     MsgButtons::OK, MsgIcon::Exclamation);
    return;
  }
  const std::string icon = TextCodec::FromQString(txtCurrentIconEntry_->text());
  std::string article;
  QString refused;
  // Characters the codec refuses are dropped from the saved article.
  TextCodec::TryMultilineFromQString(TextCodec::DocumentText(*txtCurrentGLEntry_->document()),
                                     article, refused);
  const GreatLibraryChoices choices = Choices();
  // The article is written only when "Change the GL" is ticked; otherwise only the icon value is
  // saved.
  Change(Latin("Great Library entry of ") + Q(entry->Name), choices.EditGL,
         [&] { generator_->Save(*currentFile_, *entry, choices, icon, article); });
  ShowEntryPreview(SelectedItem());
  lstEntries_->setFocus();
}

void frmGreatLibrary::cmdGenerateField_Click() {
  if (currentFile_ == nullptr || !generator_) return;
  // The window is disabled once the questions are answered and the work starts, and
  // enabled again however the work ends.
  struct Restore {
    frmGreatLibrary& window;
    ~Restore() {
      window.generating_ = false;
      window.prgBar_->hide();
      window.setEnabled(true);
    }
  } restore{*this};
  const auto progress = [this](std::size_t done, std::size_t total) {
    // The first progress call marks the start of the work, so any questions the generator asks
    // before it are answered in an enabled window.
    if (!generating_) {
      generating_ = true;
      setEnabled(false);
      // Total is narrowed to the bar's int range.
      prgBar_->setMaximum(static_cast<int>(total));
      prgBar_->show();
    }
    prgBar_->setValue(static_cast<int>(done));
    // Keeps the window painting; no input reaches it while it is disabled.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  };
  // Runs before Choices, so the template preview and generation see what the read brings in.
  ReadWhatTemplatesNeed();
  const GreatLibraryChoices choices = Choices();
  Change(Latin("Great Library generation for ") + Q(currentFile_->DataSource().FileName()),
         choices.EditGL, [&] { generator_->Generate(*currentFile_, choices, progress); });
  // Refilled explicitly, because activation refreshes are skipped until restore clears generating_
  // on return.
  UpdateFileView();
}

// --- Templates --------------------------------------------------------------------------

FileDialogRequest frmGreatLibrary::TemplateDialog(const char* title) const {
  FileDialogRequest request;
  request.Title = Latin(title);
  // The templates folder beside the settings, when there is one.
  const QDir templates(QDir::current().absoluteFilePath(Latin("templates")));
  request.InitialFolder = (templates.exists() ? templates : QDir::current()).absolutePath();
  request.Filter = Latin("Great Library templates (*.glt)|*.glt|All files (*.*)|*.*");
  request.DefaultExtension = Latin(".glt");
  return request;
}

void frmGreatLibrary::cmdLoadTemplate_Click() {
  std::string folder;
  std::string name;
  // A cancelled dialog ends the command quietly.
  if (!SplitChosen(host_.UI().OpenFileDialog(TemplateDialog("Load Template")), folder, name)) {
    return;
  }
  if (host_.FileAbsent(folder, name)) {
    host_.MessageBox(Latin("File not found"), MsgButtons::OK, MsgIcon::Exclamation);
    return;
  }
  // The loaded template replaces the box's text, and the preview follows it at once.
  txtGLTemplate_->setPlainText(TextCodec::MultilineToQString(LoadTemplate(folder + name)));
  ShowEntryPreview(SelectedItem());
}

void frmGreatLibrary::cmdSaveTemplate_Click() {
  std::string folder;
  std::string name;
  if (!SplitChosen(host_.UI().SaveFileDialog(TemplateDialog("Save Template")), folder, name)) {
    return;
  }
  // The template is saved as the box holds it after the codec conversion.
  SaveTemplate(folder + name, TemplateText());
}

// Closing hides the window, and hideEvent remembers its size.
void frmGreatLibrary::cmdClose_Click() { close(); }

}  // namespace varn
