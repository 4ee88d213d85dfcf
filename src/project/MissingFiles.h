#pragma once

#include <memory>
#include <string>
#include <vector>

namespace varn {

class FileAccess;
class VarnProject;

// The files a project names that do not exist, and the making of them: a blank file or a
// copy of the game's default version. Before listing, the project gets its own prefixed
// copy of the Great Library strings file. The missing-files dialog shows this; questions
// (locating a default version) go through the host.
class MissingFiles {
 public:
  // Keys of the special files; any other key is a project file's key, followed by the
  // copy number for a numbered copy.
  static constexpr const char* kGreatLibraryKey = "***GL";
  static constexpr const char* kNewSpriteKey = "***NS";
  // The project's copy of the Great Library strings file, when no default was found.
  static constexpr const char* kGLStrKey = "***GS";

  struct Item {
    std::string FileName;
    std::string Key;
  };

  explicit MissingFiles(VarnProject& project) : project_(project) {}

  // Prefixes the strings file (asking for its default version when it is missing), then
  // gives the missing files in the project's order: data files (each numbered copy of a
  // file that has copies), Great Library text file, newsprite file, strings copy.
  std::vector<Item> Find();

  // Rewrites Into (the strings file's data file) so that it names the project's copy of
  // the Great Library strings file, and points GLStrFile at that copy, creating it from
  // its default when it does not exist. Raises 1057 when no line names the strings file.
  void PrefixGLStrFile(FileAccess& into);
  // Copies the default version of Into's file over it: the name after the first "_" in
  // the same folder, else a file the user locates. False when the user cancelled the
  // locate dialog (nothing was copied).
  bool LocateDefaultVersion(FileAccess& into);

  // Creates the file of Key blank (a numbered file holds its entry count, 0).
  void CreateBlank(const std::string& key);
  // Copies the default version over the file of Key; false when the user cancelled.
  bool CopyDefault(const std::string& key);

 private:
  // The file a key stands for; Holder keeps a numbered copy's reader alive.
  FileAccess& Target(const std::string& key, std::shared_ptr<FileAccess>& holder,
                     bool& numbered) const;

  VarnProject& project_;
  bool glStrMissing_ = false;
};

}  // namespace varn
