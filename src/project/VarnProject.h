#pragma once

#include <memory>
#include <string>
#include <vector>

#include "entries/EntryResolver.h"
#include "project/ExportFailed.h"
#include "project/Files.h"
#include "structure/CrossRefResolver.h"

namespace varn {

class Entries;
class FileAccess;
class FileReference;

// The one open project: its data files, the three special files every project names
// (game file list, newsprite file, Great Library text file), the strings files, and the
// project file it was loaded from. It finds entries and cross-referenced fields of its
// files for the values and cross references that name them.
class VarnProject : public CrossRefResolver, public EntryResolver {
 public:
  VarnProject();
  ~VarnProject() override;
  VarnProject(const VarnProject&) = delete;
  VarnProject& operator=(const VarnProject&) = delete;

  bool OriginalGLStr = false;
  // Whether an export first keeps the file it replaces in the backups folder beside the
  // project file. Only a caller that exports the same files over and over for its own
  // checks (the fuzz targets) turns it off.
  bool KeepBackups = true;
  std::string Prefix;
  std::string Title;

  FileAccess* ProjectFile() const { return projectFile_.get(); }
  FileAccess* Gamefile() const { return gamefile_.get(); }
  void SetGamefile(std::unique_ptr<FileAccess> gamefile);
  FileAccess* NewSprite() const { return newSprite_.get(); }
  FileAccess* GreatLibrary() const { return greatLibrary_.get(); }
  varn::Files& Files() { return files_; }
  const varn::Files& Files() const { return files_; }
  File* StringsFile() const { return stringsFile_; }
  File* GLFile() const { return glFile_; }
  FileAccess* GLStrFile() const { return glStrFile_.get(); }

  // Loads the project file. True when its version word is wrong (the warning has been
  // shown and nothing else was read). Raises 1028 on a project loaded before, and a
  // VarnError naming the file and line for a file cut short or a count that is no number.
  bool LoadFromFile(const FileReference& fromFile, const std::string& commentChar,
                    const std::string& delimiterChar);
  // Writes the game file list, then exports every imported, editable file, the strings
  // file (format 2) first, so the display names merged into the files afterwards stay.
  // Goes on past a file that fails and then raises ExportFailed naming each one.
  void ExportAll();
  // The files ExportAll writes: the imported ones that may be edited.
  std::vector<File*> FilesToExportAll() const;
  // Exports each of Files, the strings file first, going on past a file that fails; then
  // says in the status bar what it did and raises ExportFailed naming each failure.
  void ExportFiles(const std::vector<File*>& files);
  // Reads the game file list now set as Gamefile into this (default) project. A list
  // with too few lines, or a name with a folder part, is refused before anything changes.
  void LoadFromGamefile();
  // Writes the project file. A value the file cannot hold (empty, TAB, "//", a line break,
  // blanks at either end) or a project without files is refused before anything is written.
  void SaveBasic();
  void Destroy();

  // Replaces %c, %p, %s and %l, in this order, each occurrence once from left to right.
  std::string ExpandPathPlaceholders(const std::string& text) const;
  // "%" + three digits (up to 255) becomes that character, in one pass; any other "%"
  // stays as it is.
  static std::string DecodeCharCodes(const std::string& text);
  static std::string EncodeCharCodes(const std::string& text);
  // Whether a line of the strings file belongs to the group of Prefix and LevelCondition.
  // The level counts the "_" of the line's key only (the text before the first of
  // Delimiters), so a display name holding "_" does not change it.
  static bool LineMatchesGLPrefix(const std::string& line, const std::string& prefix,
                                  const std::string& levelCondition, const std::string& delimiters);
  void LinkSpecialFiles();

  varn::File* CrossRefFile(const std::string& fileKey) const override;
  varn::Field* CrossRefField(varn::File& file, const std::string& fieldKey) const override;
  std::shared_ptr<Entry> EntryOfFile(const std::string& fileKey,
                                     const std::string& name) const override;

 private:
  void WriteGamefile();
  // Exports Files in turn (see ExportFiles) and adds those that fail to Failures; returns
  // how many were written.
  std::size_t ExportEach(std::vector<File*> files, std::vector<ExportFailure>& failures);
  // Points GLStrFile at the Great Library strings file that the strings file names.
  void LinkGLStrFile(File& stringsFile);

  std::unique_ptr<FileAccess> projectFile_;
  std::unique_ptr<FileAccess> gamefile_;
  std::unique_ptr<FileAccess> newSprite_;
  std::unique_ptr<FileAccess> greatLibrary_;
  varn::Files files_;
  File* stringsFile_ = nullptr;
  File* glFile_ = nullptr;
  std::unique_ptr<FileAccess> glStrFile_;
};

}  // namespace varn
