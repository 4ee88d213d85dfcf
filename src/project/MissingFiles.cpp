#include "project/MissingFiles.h"

#include <filesystem>
#include <system_error>

#include "project/File.h"
#include "project/VarnProject.h"
#include "structure/Structure.h"
#include "textio/CodePage.h"
#include "textio/FileAccess.h"
#include "textio/FileSystem.h"
#include "textio/Host.h"
#include "textio/Useful.h"
#include "textio/VarnError.h"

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

bool Absent(const FileAccess& file) { return FileSystem::FileAbsent(file.Path(), file.FileName()); }

// A file can only be created in a folder that exists; a project may name a folder of its
// own that has not been made yet.
void EnsureFolder(const std::string& folder) {
  if (folder.empty()) return;
  std::error_code error;
  std::filesystem::create_directories(FileSystem::Resolve(folder), error);
  if (error) {
    throw VarnError(ErrorNumber::FileSystem, kSource, "Could not create the folder " + folder);
  }
}

}  // namespace

std::vector<MissingFiles::Item> MissingFiles::Find() {
  std::vector<Item> missing;
  glStrMissing_ = false;
  if (File* strings = project_.StringsFile()) {
    FileAccess& data = strings->DataSource();
    // Without its data file the strings step cannot run; that file is then listed below.
    const bool present = !Absent(data) || LocateDefaultVersion(data);
    if (present) PrefixGLStrFile(data);
  }
  for (const auto& file : project_.Files()) {
    if (file->Duplicates > 0) {
      // The main data file of a file with numbered copies is not used by the game.
      for (int copy = 0; copy < file->Duplicates; ++copy) {
        const std::shared_ptr<FileAccess> source = file->DataSource(copy);
        if (Absent(*source))
          missing.push_back({source->FileName(), file->Key + std::to_string(copy)});
      }
    } else if (Absent(file->DataSource())) {
      missing.push_back({file->DataSource().FileName(), file->Key});
    }
  }
  if (project_.GreatLibrary() != nullptr && Absent(*project_.GreatLibrary())) {
    missing.push_back({project_.GreatLibrary()->FileName(), kGreatLibraryKey});
  }
  if (project_.NewSprite() != nullptr && Absent(*project_.NewSprite())) {
    missing.push_back({project_.NewSprite()->FileName(), kNewSpriteKey});
  }
  if (glStrMissing_ && project_.GLStrFile() != nullptr && Absent(*project_.GLStrFile())) {
    missing.push_back({project_.GLStrFile()->FileName(), kGLStrKey});
  }
  return missing;
}

void MissingFiles::PrefixGLStrFile(FileAccess& into) {
  project_.OriginalGLStr = false;

  FileAccess* glStr = project_.GLStrFile();
  if (glStr == nullptr || glStr->FileName().empty()) return;
  const std::string name = glStr->FileName();
  // The strings file already names the project's own copy.
  if (TextBefore(name, "_") + "_" == project_.Prefix) return;
  const std::string prefixed = project_.Prefix + name;

  into.OpenFileForInput();
  // The changed copy replaces the file only once it is complete.
  FileAccess temp;
  try {
    temp.SetFileByReference(*into.Reference());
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

  glStr->SetFileByName(prefixed, "");
  if (Absent(*glStr) && !LocateDefaultVersion(*glStr)) glStrMissing_ = true;
}

bool MissingFiles::LocateDefaultVersion(FileAccess& into) {
  const std::string intoName = into.FileName();
  std::string folder;
  std::string name;
  bool found = false;
  if (intoName.find('_') != std::string::npos) {
    const std::string unprefixed = TextAfter(intoName, "_");
    if (!unprefixed.empty() && !FileSystem::FileAbsent(into.Path(), unprefixed)) {
      folder = into.Path();
      name = unprefixed;
      found = true;
    }
  }
  while (!found) {
    const std::string chosen = TheHost().ChooseFileToOpen(
        "Locate default version of " + intoName,
        "Text (*.txt)|*.txt|Scripts (*.slc)|*.slc|All (*.*)|*.*", into.Path());
    // Cancelling is the way out: the file stays missing and stays listed.
    if (chosen.empty()) return false;
    SplitAtLastSeparator(chosen, folder, name);
    found = !folder.empty() && !name.empty() && !FileSystem::FileAbsent(folder, name);
    if (!found) TheHost().Message("File not found", MsgButtons::OK, MsgIcon::Exclamation);
  }
  EnsureFolder(into.Path());
  FileAccess source;
  source.SetFileByName(name, folder);
  source.CopyInto(into);
  return true;
}

FileAccess& MissingFiles::Target(const std::string& key, std::shared_ptr<FileAccess>& holder,
                                 bool& numbered) const {
  numbered = false;
  FileAccess* special = nullptr;
  if (key == kGreatLibraryKey) special = project_.GreatLibrary();
  if (key == kNewSpriteKey) special = project_.NewSprite();
  if (key == kGLStrKey) special = project_.GLStrFile();
  if (special != nullptr) return *special;
  // The key of a numbered copy is the file's key followed by the whole copy number, so a
  // tenth copy finds its file as well as the first.
  for (const auto& file : project_.Files()) {
    if (EqualsNoCase(file->Key, key)) {
      numbered = file->Structure() != nullptr && file->Structure()->Numbered;
      return file->DataSource();
    }
  }
  for (const auto& file : project_.Files()) {
    if (file->Duplicates <= 0 || key.size() <= file->Key.size()) continue;
    const std::string number = key.substr(file->Key.size());
    if (!EqualsNoCase(key.substr(0, file->Key.size()), file->Key) || !AllDigits(number)) continue;
    const int copy = std::stoi(number);
    if (copy >= file->Duplicates) continue;
    numbered = file->Structure() != nullptr && file->Structure()->Numbered;
    holder = file->DataSource(copy);
    return *holder;
  }
  throw VarnError(ErrorNumber::MissingKey, kSource, "No project file for the item " + key);
}

void MissingFiles::CreateBlank(const std::string& key) {
  std::shared_ptr<FileAccess> holder;
  bool numbered = false;
  FileAccess& target = Target(key, holder, numbered);
  EnsureFolder(target.Path());
  target.OpenFileForOutput();
  try {
    // A numbered file starts with its entry count: no entries.
    if (numbered) target.WriteLine("0");
    target.CloseFile();
  } catch (...) {
    target.AbortOutput();
    throw;
  }
}

bool MissingFiles::CopyDefault(const std::string& key) {
  std::shared_ptr<FileAccess> holder;
  bool numbered = false;
  return LocateDefaultVersion(Target(key, holder, numbered));
}

}  // namespace varn
