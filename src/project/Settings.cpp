#include "project/Settings.h"

#include "textio/FileAccess.h"
#include "textio/FileSystem.h"
#include "textio/Host.h"
#include "textio/Useful.h"

namespace varn {

std::string ExpandSettingsPath(const std::string& text, const Settings& settings) {
  // Each occurrence is replaced once, left to right, and the inserted value is not searched
  // again, so a folder that holds its own placeholder cannot make this loop.
  return ReplaceAll(ReplaceAll(text, "%c", settings.VarnPath), "%p", settings.ProjectPath);
}

SettingsResult ReadSettings(Host& host, Settings& settings, const std::string& folder,
                            const std::string& fileName) {
  settings.DefaultProjectRef = FileReference();
  FileAccess file;
  file.Setup("//", std::string(1, kTab), 0);
  file.SetFileByName(fileName, folder);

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
      break;
    }
    host.Message("File not found", MsgButtons::OK, MsgIcon::Exclamation);
  }

  file.OpenFileForInput();
  if (CheckVersion(file.Read(), "0.1", "VarnEd.ini", "ini file")) {
    return SettingsResult::WrongVersion;
  }
  for (std::string key = file.Read(); !file.IsEnd(key); key = file.Read()) {
    if (key == "Language") {
      settings.Language = file.Read();
    } else if (key == "VarnPath") {
      settings.VarnPath = file.Read();
    } else if (key == "ProjectPath") {
      settings.ProjectPath = ExpandSettingsPath(file.Read(), settings);
    } else if (key == "StructurePath") {
      settings.StructurePath = ExpandSettingsPath(file.Read(), settings);
    } else if (key == "TempPath") {
      settings.TempPath = ExpandSettingsPath(file.Read(), settings);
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

}  // namespace varn
