#include "project/Settings.h"

#include "textio/FileAccess.h"
#include "textio/FileSystem.h"
#include "textio/Host.h"
#include "textio/Useful.h"
#include "textio/VarnError.h"

namespace varn {

namespace {

constexpr const char* kSource = "VarnEditor.Settings";

// The length of Text once each occurrence of Find, left to right, is replaced.
std::size_t ReplacedLength(const std::string& text, const std::string& find,
                           const std::string& replacement) {
  std::size_t length = text.size();
  for (auto at = text.find(find); at != std::string::npos; at = text.find(find, at + find.size()))
    length = length - find.size() + replacement.size();
  return length;
}

// The folder value of Key, just read, with its placeholders filled in.
std::string ReadFolder(FileAccess& file, const std::string& key, const Settings& settings) {
  const std::string value = file.Read();
  if (auto expanded = ExpandSettingsPath(value, settings)) return std::move(*expanded);
  throw VarnError(ErrorNumber::InvalidReadFormat, kSource,
                  file.FileName() + ", line " + std::to_string(file.LineNumber()) + ": the " + key +
                      " is longer than " + std::to_string(kLongestSettingsPath) +
                      " characters once %c and %p are put in");
}

}  // namespace

std::optional<std::string> ExpandSettingsPath(const std::string& text, const Settings& settings) {
  // Each occurrence is replaced once, left to right, and the inserted value is not searched
  // again, so a folder that holds its own placeholder cannot make this loop. The lengths are
  // known before anything is built: lines that each put the folder before them in several
  // times would otherwise double it line after line.
  if (ReplacedLength(text, "%c", settings.VarnPath) > kLongestSettingsPath) return std::nullopt;
  std::string withGame = ReplaceAll(text, "%c", settings.VarnPath);
  if (ReplacedLength(withGame, "%p", settings.ProjectPath) > kLongestSettingsPath)
    return std::nullopt;
  return ReplaceAll(withGame, "%p", settings.ProjectPath);
}

SettingsResult ReadSettings(Host& host, Settings& settings, const std::string& folder,
                            const std::string& fileName) {
  settings.DefaultProjectRef = FileReference();
  FileAccess file;
  file.Setup("//", std::string(1, kTab), 0);
  file.SetFileByName(fileName, folder);
  // The warnings name the file as it was given or chosen, so that a file named on the
  // command line or found elsewhere is the one the user is told about.
  std::string shownName = folder + fileName;

  while (FileSystem::FileAbsent(file.Path(), file.FileName())) {
    const std::string chosen =
        host.ChooseFileToOpen("Please locate ini file", "VarnEd.ini|VarnEd.ini|All files (*.*)|*.*",
                              settings.ProjectPath);
    if (chosen.empty()) return SettingsResult::NotFound;
    std::string chosenFolder;
    std::string chosenName;
    SplitAtLastSeparator(chosen, chosenFolder, chosenName);
    if (!chosenFolder.empty() && !chosenName.empty() &&
        !FileSystem::FileAbsent(chosenFolder, chosenName)) {
      file.SetFileByName(chosenName, chosenFolder);
      shownName = chosen;
      break;
    }
    host.Message("File not found", MsgButtons::OK, MsgIcon::Exclamation);
  }

  file.OpenFileForInput();
  if (CheckVersion(file.Read(), "0.1", shownName, "ini file")) {
    return SettingsResult::WrongVersion;
  }
  for (std::string key = file.Read(); !file.IsEnd(key); key = file.Read()) {
    if (key == "Language") {
      settings.Language = file.Read();
    } else if (key == "VarnPath") {
      settings.VarnPath = file.Read();
    } else if (key == "ProjectPath") {
      settings.ProjectPath = ReadFolder(file, key, settings);
    } else if (key == "StructurePath") {
      settings.StructurePath = ReadFolder(file, key, settings);
    } else if (key == "TempPath") {
      settings.TempPath = ReadFolder(file, key, settings);
    } else if (key == "DefaultProject") {
      settings.DefaultProjectRef.Setup(settings.ProjectPath, file.Read());
      settings.ProjectPath = settings.DefaultProjectRef.Path();
    } else {
      host.Message(std::string("Unexpected entry in ini file:") + kCrLf + Excerpt(key),
                   MsgButtons::OK, MsgIcon::None);
    }
  }
  file.CloseFile();
  return SettingsResult::Loaded;
}

std::string SettingsFolderAbove(const std::string& projectFullName, const std::string& fileName) {
  std::string folder = projectFullName;
  for (auto slash = folder.find_last_of('/'); slash != std::string::npos;
       slash = folder.find_last_of('/', slash - 1)) {
    folder.resize(slash + 1);
    if (!FileSystem::FileAbsent(folder, fileName)) return folder;
    if (slash == 0) break;
  }
  return {};
}

}  // namespace varn
