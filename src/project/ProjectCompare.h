#pragma once

#include <memory>
#include <optional>
#include <string>

#include "project/Compare.h"
#include "textio/FileReference.h"

namespace varn {

class File;
class VarnProject;

// A project file compared with another version of its data file.
struct FileComparison {
  std::string Key;
  std::string FileName;  // the project's data file
  std::string Against;   // the other version's full name
  bool PlainText = false;
  EntriesComparison Entries;
  TextComparison Text;

  bool Empty() const { return PlainText ? Text.Empty() : Entries.Empty(); }
};

// The game's file that a project's prefixed copy (Name in Folder) was made from: Name less
// the project's prefix and its "_", in the same folder. None when Name does not begin with
// the prefix (the project uses the game's own file). Whether it is there is not checked.
std::optional<FileReference> GameFileBeside(const VarnProject& project, const std::string& folder,
                                            const std::string& name);

// The full name of the game's version of File: its data file's name without the project's
// prefix and "_", in the same folder (what copying the default version copies), else the
// data file of the same key in Defaults, the default project, when it is given and exists.
// Empty when the name does not begin with the prefix (the file is the game's own) or when
// there is no such file.
std::string GameVersionOf(const VarnProject& project, File& file, VarnProject* defaults = nullptr);

// Reads the data file at FullName with File's structure, apart from the project (its names
// stay text; nothing of the project changes). Raises FileNotFound, or InvalidFormat naming
// the file and line where the data cannot be read.
std::unique_ptr<File> ReadVersion(File& file, const std::string& fullName);

// Compares two versions of File's data (File itself may be one of them), read with the same
// structure; Against names the version the comparison is told against. With DisplayNames
// the entries' display names compare too.
FileComparison CompareFiles(const File& file, const File& oldVersion, const File& newVersion,
                            const std::string& against, bool displayNames);

// Compares File, imported, with the data file at AgainstFullName as the old version.
FileComparison CompareWithVersion(File& file, const std::string& againstFullName);

}  // namespace varn
