#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "textio/FileReference.h"

namespace varn {

class Host;

// The values of the settings file VarnEd.ini. All are empty until the file sets them.
struct Settings {
  std::string Language;
  std::string VarnPath;
  std::string ProjectPath;
  std::string StructurePath;
  std::string TempPath;
  FileReference DefaultProjectRef;
};

// The longest folder a settings value may name once expanded: the system's own limit.
inline constexpr std::size_t kLongestSettingsPath = 4096;

// Expands "%c" (game folder) and then "%p" (project folder) in a settings value, each
// occurrence once, left to right, so a value that holds its own placeholder cannot loop.
// Empty when the result would be longer than kLongestSettingsPath.
std::optional<std::string> ExpandSettingsPath(const std::string& text, const Settings& settings);

enum class SettingsResult { Loaded, WrongVersion, NotFound };

// Reads the settings file Folder + FileName into Settings. While it is absent, asks the
// host to locate it ("Please locate ini file") and says "File not found" after a choice
// that names no file, then asks again. Cancelling the dialog is the way out: NotFound,
// and the program ends. A wrong version word shows the warning and gives WrongVersion,
// after which the program ends too. Unknown keys are reported and skipped. A folder value
// longer than kLongestSettingsPath once expanded raises InvalidReadFormat naming its line.
SettingsResult ReadSettings(Host& host, Settings& settings, const std::string& folder = "",
                            const std::string& fileName = "VarnEd.ini");

// The folder whose settings file a project file is read with, when the editor was not
// started beside one (a project opened from a file manager): the project file's own
// folder or the nearest folder above it holding FileName (letter case ignored), ending
// in "/". The folders a project names are relative to that one. Empty when there is none.
std::string SettingsFolderAbove(const std::string& projectFullName,
                                const std::string& fileName = "VarnEd.ini");

}  // namespace varn
