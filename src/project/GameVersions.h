#pragma once

#include <map>
#include <memory>
#include <string>

#include "project/ProjectCompare.h"
#include "textio/FileReference.h"

namespace varn {

class File;
class Structure;
class VarnProject;

// The game's versions of the files of the open project, each read once, when first asked
// for, with its project file's own structure: what "changed from the game" is measured
// against. Nothing on disk is written and no entry of the project is touched.
class GameVersions {
 public:
  // DefaultProject: the settings' default project, read once when a file has no game's
  // version beside it (may name nothing).
  explicit GameVersions(FileReference defaultProject = {});
  ~GameVersions();
  GameVersions(const GameVersions&) = delete;
  GameVersions& operator=(const GameVersions&) = delete;

  struct Version {
    // The game's data file; empty when File has none (the project uses the game's own).
    std::string FullName;
    // Its entries or text; null when it could not be read, and Problem says why.
    std::unique_ptr<File> Data;
    std::string Problem;
    // Whether the display names were read from the game's Great Library strings file.
    bool DisplayNames = false;
    // The structure it was read with; read again when the file's structure is another
    // (a file of the same address added anew, say).
    std::weak_ptr<const Structure> ReadWith;
    bool Read = false;
  };

  // The game's version of File, an imported file of Project.
  const Version& Of(const VarnProject& project, File& file);
  // File as it stands, compared with its game's version. Against is empty when the file
  // has no game's version; Problem is set when that version cannot be read.
  struct Comparison {
    FileComparison Result;
    std::string Problem;
    bool HasVersion() const { return !Result.Against.empty(); }
  };
  Comparison Compare(const VarnProject& project, File& file);

  // The project changed: everything is read again when next asked.
  void Forget();

 private:
  VarnProject* Defaults();

  FileReference defaultProject_;
  bool defaultsTried_ = false;
  std::unique_ptr<VarnProject> defaults_;
  std::map<const File*, Version> versions_;
};

// The settings' default project read on its own (its files are not imported), or null when
// Reference names none or it cannot be read.
std::unique_ptr<VarnProject> LoadDefaultProject(const FileReference& reference);

}  // namespace varn
