#include "projectwin/frmCheckFilesExist.h"

#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QPushButton>

#include "project/File.h"
#include "project/VarnProject.h"
#include "structure/Structure.h"
#include "textio/CodePage.h"
#include "textio/FileAccess.h"
#include "textio/FileSystem.h"
#include "textio/Useful.h"
#include "textio/VarnError.h"
#include "widgets/DesignedControls.h"
#include "widgets/ListView.h"
#include "widgets/TextCodec.h"
#include "widgets/Twips.h"
#include "widgets/UserInterface.h"
#include "widgets/WindowHost.h"

namespace varn {

namespace {

const char* const kSource = "VarnEditor.frmCheckFilesExist";

bool AllDigits(const std::string& text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// A file can only be created in a folder that exists; a project may name a folder of its
// own that has not been made yet.
void EnsureFolder(const std::string& folder) {
  if (folder.empty()) return;
  const QString path = TextCodec::PathToQString(FileSystem::Resolve(folder));
  if (!QDir().mkpath(path)) {
    throw VarnError(ErrorNumber::FileSystem, kSource, "Could not create the folder " + folder);
  }
}

}  // namespace

frmCheckFilesExist::frmCheckFilesExist(WindowHost& host, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      host_(host) {
  setObjectName(Latin("frmCheckFilesExist"));
  setWindowTitle(Latin("Project Files"));
  setModal(true);
  UseDesignFont(this);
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
  if (lstFiles_->ItemCount() == 0) return;
  exec();
}

bool frmCheckFilesExist::Absent(const FileAccess& file) const {
  return host_.FileAbsent(file.Path(), file.FileName());
}

void frmCheckFilesExist::AddMissing(const std::string& text, const std::string& key) {
  lstFiles_->AddItem(key, TextCodec::ToQString(text));
}

void frmCheckFilesExist::BuildList() {
  lstFiles_->ClearItems();
  glStrMissing_ = false;
  if (project_ == nullptr) return;

  if (File* strings = project_->StringsFile()) {
    FileAccess& data = strings->DataSource();
    // Without its data file the strings step cannot run; that file is then listed below.
    const bool present = !Absent(data) || LocateDefaultVersion(data);
    if (present) PrefixGLStrFile(data);
  }

  for (const auto& file : project_->Files()) {
    if (file->Duplicates > 0) {
      // The main data file of a file with numbered copies is not used by the game.
      for (int copy = 0; copy < file->Duplicates; ++copy) {
        const std::shared_ptr<FileAccess> source = file->DataSource(copy);
        if (Absent(*source)) AddMissing(source->FileName(), file->Key + std::to_string(copy));
      }
    } else if (Absent(file->DataSource())) {
      AddMissing(file->DataSource().FileName(), file->Key);
    }
  }
  if (project_->GreatLibrary() != nullptr && Absent(*project_->GreatLibrary())) {
    AddMissing(project_->GreatLibrary()->FileName(), kGreatLibraryKey);
  }
  if (project_->NewSprite() != nullptr && Absent(*project_->NewSprite())) {
    AddMissing(project_->NewSprite()->FileName(), kNewSpriteKey);
  }
  if (glStrMissing_ && project_->GLStrFile() != nullptr && Absent(*project_->GLStrFile())) {
    AddMissing(project_->GLStrFile()->FileName(), kGLStrKey);
  }
  for (QTreeWidgetItem* item : lstFiles_->Items()) item->setSelected(true);
  if (lstFiles_->ItemCount() > 0)
    lstFiles_->setCurrentItem(lstFiles_->ItemAt(0), 0, QItemSelectionModel::NoUpdate);
}

void frmCheckFilesExist::PrefixGLStrFile(FileAccess& into) {
  FileAccess temp;
  temp.SetFileToTemp();
  project_->OriginalGLStr = false;

  FileAccess* glStr = project_->GLStrFile();
  if (glStr == nullptr || glStr->FileName().empty()) return;
  const std::string name = glStr->FileName();
  // The strings file already names the project's own copy.
  if (TextBefore(name, "_") + "_" == project_->Prefix) return;
  const std::string prefixed = project_->Prefix + name;

  into.OpenFileForInput();
  try {
    temp.OpenFileForOutput();
    std::string line;
    bool found = false;
    for (;;) {
      line = into.ReadLine();
      if (line.find(name) != std::string::npos) {
        found = true;
        break;
      }
      if (into.EOfF()) break;
      temp.WriteLine(line);
    }
    if (!found) {
      throw VarnError(ErrorNumber::StringsFileMismatch, kSource,
                      "No line containing " + name + " in " + into.FileName());
    }
    if (line.find(prefixed) == std::string::npos) line = ReplaceAll(line, name, prefixed);
    temp.WriteLine(line);
    while (!into.EOfF()) temp.WriteLine(into.ReadLine());
    into.CloseFile();
    temp.CloseFile();
  } catch (...) {
    // The strings file's data file stays as it was.
    temp.AbortOutput();
    into.CloseFile();
    throw;
  }
  temp.CopyInto(into);

  glStr->SetFileByName(prefixed, "");
  if (Absent(*glStr) && !LocateDefaultVersion(*glStr)) glStrMissing_ = true;
}

bool frmCheckFilesExist::LocateDefaultVersion(FileAccess& into) {
  const std::string intoName = into.FileName();
  std::string folder;
  std::string name;
  bool found = false;
  if (intoName.find('_') != std::string::npos) {
    const std::string unprefixed = TextAfter(intoName, "_");
    if (!unprefixed.empty() && !host_.FileAbsent(into.Path(), unprefixed)) {
      folder = into.Path();
      name = unprefixed;
      found = true;
    }
  }
  while (!found) {
    FileDialogRequest request;
    request.Title = TextCodec::ToQString("Locate default version of " + intoName);
    request.InitialFolder = TextCodec::PathToQString(into.Path());
    request.Filter = Latin("Text (*.txt)|*.txt|Scripts (*.slc)|*.slc|All (*.*)|*.*");
    const QString chosen = host_.UI().OpenFileDialog(request);
    // Cancelling is the way out: the file stays missing and stays listed.
    if (chosen.isEmpty()) return false;
    SplitAtLastSeparator(TextCodec::PathFromQString(chosen), folder, name);
    found = !folder.empty() && !name.empty() && !host_.FileAbsent(folder, name);
    if (!found) host_.MessageBox(Latin("File not found"), MsgButtons::OK, MsgIcon::Exclamation);
  }
  EnsureFolder(into.Path());
  FileAccess source;
  source.SetFileByName(name, folder);
  source.CopyInto(into);
  return true;
}

FileAccess* frmCheckFilesExist::TargetOfItem(const std::string& key,
                                             std::shared_ptr<FileAccess>& holder,
                                             bool& numbered) const {
  numbered = false;
  if (key == kGreatLibraryKey) return project_->GreatLibrary();
  if (key == kNewSpriteKey) return project_->NewSprite();
  if (key == kGLStrKey) return project_->GLStrFile();
  // The key of a numbered copy is the file's key followed by the whole copy number, so a
  // tenth copy finds its file as well as the first.
  for (const auto& file : project_->Files()) {
    if (EqualsNoCase(file->Key, key)) {
      numbered = file->Structure() != nullptr && file->Structure()->Numbered;
      return &file->DataSource();
    }
  }
  for (const auto& file : project_->Files()) {
    if (file->Duplicates <= 0 || key.size() <= file->Key.size()) continue;
    const std::string number = key.substr(file->Key.size());
    if (!EqualsNoCase(key.substr(0, file->Key.size()), file->Key) || !AllDigits(number)) continue;
    const int copy = std::stoi(number);
    if (copy >= file->Duplicates) continue;
    numbered = file->Structure() != nullptr && file->Structure()->Numbered;
    holder = file->DataSource(copy);
    return holder.get();
  }
  throw VarnError(ErrorNumber::MissingKey, kSource, "No project file for the item " + key);
}

void frmCheckFilesExist::cmdCreateBlank_Click() {
  host_.Guard([this] {
    for (QTreeWidgetItem* item : lstFiles_->SelectedItemsInOrder()) {
      std::shared_ptr<FileAccess> holder;
      bool numbered = false;
      FileAccess* target = TargetOfItem(ListView::KeyOf(item), holder, numbered);
      EnsureFolder(target->Path());
      target->OpenFileForOutput();
      try {
        // A numbered file starts with its entry count: no entries.
        if (numbered) target->WriteLine("0");
        target->CloseFile();
      } catch (...) {
        target->AbortOutput();
        throw;
      }
      lstFiles_->RemoveItem(item);
    }
  });
  CloseWhenEmpty();
}

void frmCheckFilesExist::cmdCopyDefault_Click() {
  host_.Guard([this] {
    for (;;) {
      const auto selected = lstFiles_->SelectedItemsInOrder();
      if (selected.empty()) break;
      QTreeWidgetItem* item = selected.front();
      std::shared_ptr<FileAccess> holder;
      bool numbered = false;
      FileAccess* target = TargetOfItem(ListView::KeyOf(item), holder, numbered);
      // A cancelled locate dialog stops here; the item stays listed and selected.
      if (!LocateDefaultVersion(*target)) break;
      lstFiles_->RemoveItem(item);
    }
  });
  CloseWhenEmpty();
}

void frmCheckFilesExist::CloseWhenEmpty() {
  if (lstFiles_->ItemCount() == 0) QDialog::accept();
}

void frmCheckFilesExist::reject() {
  if (lstFiles_->ItemCount() == 0) QDialog::reject();
}

void frmCheckFilesExist::closeEvent(QCloseEvent* event) {
  if (lstFiles_->ItemCount() > 0) {
    event->ignore();
    return;
  }
  QDialog::closeEvent(event);
}

}  // namespace varn
