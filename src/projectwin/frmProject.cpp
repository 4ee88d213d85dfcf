/*
 * Builds the project window from designed twip positions and keeps its list of files in step with
 * the host's current project. Update works out the keys that pass the two hide filters. It
 * rebuilds the rows only when those keys differ from the rows held, then refreshes each row's
 * name, editable flag and state. Import, export and opening act on the selected rows, looking each
 * key up again in the project when the command runs, and go through host_.Guard. Once import or
 * export has started, the host is told about changed file states even when the work throws.
 */
#include "projectwin/frmProject.h"

#include <QCheckBox>
#include <QPushButton>
#include <QResizeEvent>
#include <vector>

#include "project/File.h"
#include "project/ImportEvent.h"
#include "project/VarnProject.h"
#include "textio/FileAccess.h"
#include "textio/Host.h"
#include "textio/Useful.h"
#include "widgets/DesignedControls.h"
#include "document/FileDocument.h"
#include "widgets/ListView.h"
#include "widgets/TextCodec.h"
#include "widgets/Twips.h"
#include "widgets/WindowHost.h"

namespace varn {

// Load runs inside the constructor, so every control exists before any handler, resize or Update
// can reach it.
frmProject::frmProject(WindowHost& host, QWidget* parent) : QWidget(parent), host_(host) { Load(); }

void frmProject::Load() {
  setObjectName(Latin("frmProject"));
  setWindowTitle(Latin("Project"));
  UseDesignFont(this);

  cmdProperties_ =
      Place(new QPushButton(Latin("Prope&rties"), this), "cmdProperties", 120, 120, 975, 375);
  cmdImport_ =
      Place(new QPushButton(Latin("&Import selected"), this), "cmdImport", 1200, 120, 975, 495);
  cmdExport_ =
      Place(new QPushButton(Latin("&Export selected"), this), "cmdExport", 2280, 120, 975, 495);
  cmdSelectAll_ =
      Place(new QPushButton(Latin("&Select all"), this), "cmdSelectAll", 120, 600, 975, 375);
  chkHideDummyFiles_ = Place(new QCheckBox(Latin("Hide &dummy files"), this), "chkHideDummyFiles",
                             120, 1080, 1875, 255);
  chkHideUneditableFiles_ = Place(new QCheckBox(Latin("Hide &uneditable files"), this),
                                  "chkHideUneditableFiles", 2040, 1080, 2115, 255);
  // These two buttons are 495 twips tall, against 375 for the others, which leaves room for a
  // caption on two lines.
  WrapCaption(cmdImport_);
  WrapCaption(cmdExport_);
  // At first dummy files are hidden and uneditable files are shown.
  chkHideDummyFiles_->setChecked(true);
  chkHideUneditableFiles_->setChecked(false);

  lstFiles_ = Place(new ListView(this), "lstFiles", 0, kListTop, kListSize.Width, kListSize.Height);
  // The three columns fit the list's width, so the state shows without scrolling sideways.
  lstFiles_->AddColumn(Latin("FileName"), Latin("File name"), 2000);
  lstFiles_->AddColumn(Latin("Editable"), Latin("Editable"), 900);
  lstFiles_->AddColumn(Latin("State"), Latin("State"), 1200);
  lstFiles_->OnDoubleClick = [this] { lstFiles_DblClick(); };
  // Enter goes through the key-press handler with code 13, so it opens the current item the same
  // way a double click does.
  lstFiles_->OnEnterKey = [this] { lstFiles_KeyPress(13); };

  connect(cmdProperties_, &QPushButton::clicked, this, [this] { cmdProperties_Click(); });
  connect(cmdImport_, &QPushButton::clicked, this, [this] { cmdImport_Click(); });
  connect(cmdExport_, &QPushButton::clicked, this, [this] { cmdExport_Click(); });
  connect(cmdSelectAll_, &QPushButton::clicked, this, [this] { cmdSelectAll_Click(); });
  connect(chkHideDummyFiles_, &QCheckBox::clicked, this, [this] { chkHideDummyFiles_Click(); });
  connect(chkHideUneditableFiles_, &QCheckBox::clicked, this,
          [this] { chkHideUneditableFiles_Click(); });

  // The window takes its designed outer size; the list keeps its designed size inside it,
  // and the margins between the two hold from now on.
  margins_ = ResizeMargins(kWindowSize, kListSize);
  // Qt's resize sets the client area, so the designed outer size is turned into a client size
  // first.
  const TwipSize client = ResizeMargins::ClientFromOuter(kWindowSize);
  resize(TwipsToSize(client.Width, client.Height));

  // Update fills the list from the host's project. Without a project the list stays empty and the
  // selection below is skipped.
  Update();
  // The first file is ready for Enter.
  if (lstFiles_->ItemCount() > 0) {
    lstFiles_->setCurrentItem(lstFiles_->ItemAt(0));
    lstFiles_->ItemAt(0)->setSelected(true);
  }
}

// Gives the same client size Load set, so anything asking for the preferred size gets the designed
// window.
QSize frmProject::sizeHint() const {
  const TwipSize client = ResizeMargins::ClientFromOuter(kWindowSize);
  return TwipsToSize(client.Width, client.Height);
}

// The list follows the window. Because the margins were measured against the outer size, widening
// the outer size by 300 twips widens the list by 300, and its top stays at kListTop.
void frmProject::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A resize event that arrives before Load has created the list has nothing to lay out.
  if (lstFiles_ == nullptr) return;
  // The event carries the client size in pixels; it becomes twips and then an outer size, the
  // terms margins_ was built in.
  const TwipSize outer = ResizeMargins::OuterFromClient(
      {PixelsToTwips(event->size().width()), PixelsToTwips(event->size().height())});
  const TwipSize list = margins_.ControlSize(outer);
  lstFiles_->setGeometry(TwipsToRect(0, kListTop, list.Width, list.Height));
}

// Static, so it reads no control state. Each filter applies on its own: with both on, a file must
// be editable and not a dummy to pass. Keys keep the project's order.
std::vector<std::string> frmProject::VisibleFileKeys(const VarnProject& project, bool hideDummy,
                                                     bool hideUneditable) {
  std::vector<std::string> keys;
  for (const auto& file : project.Files()) {
    if (hideUneditable && !file->Editable) continue;
    if (hideDummy && file->DummyFile) continue;
    keys.push_back(file->Key);
  }
  return keys;
}

// The key is looked up in the project current at call time, so this returns null once there is no
// project or no file with that key. Every caller skips null.
File* frmProject::FileOfKey(const std::string& key) const {
  VarnProject* project = host_.Project();
  return project == nullptr ? nullptr : project->Files().Find(key);
}

void frmProject::Update() {
  VarnProject* project = host_.Project();
  // Without a project the rows go and the window title keeps its last text.
  if (project == nullptr) {
    lstFiles_->ClearItems();
    return;
  }
  setWindowTitle(TextCodec::ToQString(project->Title));

  const std::vector<std::string> keys = VisibleFileKeys(*project, chkHideDummyFiles_->isChecked(),
                                                        chkHideUneditableFiles_->isChecked());
  // The list keeps its items between refreshes. When the files that pass the filters are
  // no longer those it holds (a file became editable or uneditable in the properties
  // dialog, or the project changed), it is rebuilt, keeping the selection.
  bool same = static_cast<int>(keys.size()) == lstFiles_->ItemCount();
  for (std::size_t i = 0; same && i < keys.size(); ++i) {
    same = ListView::KeyOf(lstFiles_->ItemAt(static_cast<int>(i))) == keys[i];
  }
  if (!same) {
    // The selected keys are gathered before ClearItems destroys the rows. Afterwards a key shown
    // again is selected again, and a key no longer shown loses its selection.
    std::vector<std::string> selected;
    for (QTreeWidgetItem* item : lstFiles_->SelectedItemsInOrder()) {
      selected.push_back(ListView::KeyOf(item));
    }
    lstFiles_->ClearItems();
    for (const std::string& key : keys) {
      QTreeWidgetItem* item = lstFiles_->AddItem(key, QString());
      for (const std::string& was : selected) {
        if (was == key) item->setSelected(true);
      }
    }
  }
  // This runs on every Update, rebuilt or not, so names, flags and states of rows that stayed are
  // refreshed too. Update runs on each state change, so the connection is made again each time;
  // Qt::UniqueConnection keeps a single one per document.
  for (const std::string& key : keys) {
    File* file = project->Files().Find(key);
    QTreeWidgetItem* item = lstFiles_->FindItem(key);
    if (file == nullptr || item == nullptr) continue;
    lstFiles_->SetItemText(item, TextCodec::ToQString(file->DataSource().FileName()));
    item->setText(1, TextCodec::ToQString(BoolToYesNo(file->Editable)));
    item->setText(2, Latin(FileStateText(*file)));
    // The state column follows every change of the file.
    connect(&host_.Document(*file), &FileDocument::StateChanged, this, &frmProject::Update,
            Qt::UniqueConnection);
  }
}

// Imported is checked first, so a file not imported reads "Not imported" whatever its Changed flag
// says.
const char* frmProject::FileStateText(const varn::File& file) {
  if (!file.Imported) return "Not imported";
  return file.Changed ? "Changed" : "Imported";
}

// Clearing first means Update always rebuilds and reads an empty selection, so after a filter
// change nothing is selected.
void frmProject::Rebuild() {
  lstFiles_->ClearItems();
  Update();
}

void frmProject::chkHideDummyFiles_Click() {
  host_.Guard([this] { Rebuild(); });
}

void frmProject::chkHideUneditableFiles_Click() {
  host_.Guard([this] { Rebuild(); });
}

// Only the rows shown are selected; files hidden by the filters stay out of later imports and
// exports.
void frmProject::cmdSelectAll_Click() {
  for (QTreeWidgetItem* item : lstFiles_->Items()) item->setSelected(true);
}

// Already imported files and dummy files are skipped. An exception from one file's import leaves
// the loop, so the selected files after it are not imported.
void frmProject::cmdImport_Click() {
  host_.Guard([this] {
    VarnProject* project = host_.Project();
    if (project == nullptr || !SaySoWhenNothingIsSelected("import")) return;
    for (QTreeWidgetItem* item : lstFiles_->SelectedItemsInOrder()) {
      File* file = FileOfKey(ListView::KeyOf(item));
      if (file == nullptr || file->Imported || file->DummyFile) continue;
      ImportTellingProblems(*file, *project);
    }
  });
}

// The collector lives on this stack frame. It is installed only when the file has no listener, and
// it is removed on both paths before the function leaves, so the file never keeps a pointer to it.
// The states are noted even when Reimport throws.
void frmProject::ImportTellingProblems(File& file, VarnProject& project) {
  // The main window tells the problems of the one file it listens to; those of the
  // others are told here, so a file that fails to import always says where.
  std::vector<ImportEvent> problems;
  ImportEventCollector collector(
      [&problems](const ImportEvent& event) { problems.push_back(event); });
  const bool listened = file.Listener() != nullptr;
  if (!listened) file.SetListener(&collector);
  try {
    // Through the document: its undo steps hold entries the import replaces.
    host_.Document(file).Reimport(&project);
  } catch (...) {
    if (!listened) file.SetListener(nullptr);
    host_.NoteFileStates();
    throw;
  }
  if (!listened) file.SetListener(nullptr);
  host_.NoteFileStates();
  // One message box for each collected problem, shown after the host has noted the new states.
  for (const ImportEvent& event : problems) {
    host_.MessageBox(TextCodec::ToQString(ImportWarningText(event)), MsgButtons::OK,
                     MsgIcon::Exclamation);
  }
}

// The verb goes into the sentence: "import" gives "No file is selected. Select the files to import
// first."
bool frmProject::SaySoWhenNothingIsSelected(const char* verb) {
  if (!lstFiles_->SelectedItemsInOrder().empty()) return true;
  host_.MessageBox(
      Latin("No file is selected. Select the files to ") + Latin(verb) + Latin(" first."),
      MsgButtons::OK, MsgIcon::Information);
  return false;
}

// Only imported, editable files are exported, in row order. The review gets the comparison as a
// callback and may cancel before anything is written.
void frmProject::cmdExport_Click() {
  host_.Guard([this] {
    VarnProject* project = host_.Project();
    if (project == nullptr || !SaySoWhenNothingIsSelected("export")) return;
    // A file that fails does not keep the others from being written; the failures are
    // listed together afterwards.
    std::vector<File*> files;
    for (QTreeWidgetItem* item : lstFiles_->SelectedItemsInOrder()) {
      File* file = FileOfKey(ListView::KeyOf(item));
      if (file == nullptr || !file->Imported || !file->Editable) continue;
      files.push_back(file);
    }
    const ReviewAnswer review =
        host_.ReviewChanges(ReviewPurpose::Export, [&files] { return CompareWithDisk(files); });
    if (review == ReviewAnswer::Cancel) return;
    // The destructor notes the file states whether ExportFiles returns or throws. It is set up
    // only after the review, so a cancelled export notes nothing.
    struct NoteStates {
      WindowHost& host;
      ~NoteStates() { host.NoteFileStates(); }
    } note{host_};
    project->ExportFiles(files);
    // Only when the review answered Unchanged does the status line get the count of exported
    // files.
    if (review == ReviewAnswer::Unchanged && HasHost())
      TheHost().Status(UnreviewedExportStatus(files.size()));
  });
}

void frmProject::cmdProperties_Click() {
  host_.Guard([this] { host_.DisplayProjectProperties(); });
}

void frmProject::lstFiles_DblClick() { OpenCurrentItem(); }

void frmProject::lstFiles_KeyPress(int keyAscii) {
  if (keyAscii == 13) OpenCurrentItem();
}

// The current item must also be selected. Its key is copied into the lambda, and the file is
// looked up again inside Guard.
void frmProject::OpenCurrentItem() {
  QTreeWidgetItem* item = lstFiles_->currentItem();
  if (item == nullptr || !item->isSelected()) return;
  const std::string key = ListView::KeyOf(item);
  host_.Guard([this, key] {
    File* file = FileOfKey(key);
    if (file != nullptr) host_.DisplayEditingWindow(file, "");
  });
}

}  // namespace varn
