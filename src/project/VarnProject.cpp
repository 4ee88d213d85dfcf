/*
 * Loads, saves and exports one project. LoadFromFile reads the project file word by word: the
 * version, prefix and title, then the data comment and delimiter codes, then three special files,
 * then file records up to the end mark. After that, LinkSpecialFiles finds the GL icon file and
 * the strings file, and the strings file's structure and data point glStrFile_ at the Great
 * Library strings file. SaveBasic writes the same layout back, building and checking every line
 * before the file is opened. ExportAll and ExportFiles write data files through ExportEach, which
 * collects failures instead of stopping. LoadFromGamefile refills names and the title from a game
 * file list holding one line per file plus three more.
 */
#include "project/VarnProject.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <vector>

#include "entries/Entry.h"
#include "project/File.h"
#include "project/ProjectTexts.h"
#include "structure/Structure.h"
#include "textio/FileAccess.h"
#include "textio/FileReference.h"
#include "textio/Host.h"
#include "textio/NumericText.h"
#include "textio/Useful.h"
#include "textio/VarnError.h"

namespace varn {

namespace {

// Source name given to every VarnError raised in this file.
constexpr const char* kSource = "VarnEditor.VarnProject";
// Written first by SaveBasic and compared by CheckVersion when a project file is loaded.
constexpr const char* kVersion = "0.1";
// Word that ends the file records; SaveBasic writes it last.
constexpr const char* kEndMark = "@";

// Numbered copies are counted in a 16-bit number in stored projects.
constexpr long long kMaxDuplicates = 32767;

std::string LineText(long line) { return std::to_string(line); }

// Reads one word of the project file that must be there; the end of the file in its place
// means the file was cut short, and every later item would be misread.
std::string ReadItem(FileAccess& file, const std::string& what) {
  std::string word = file.Read();
  if (file.IsEnd(word)) {
    throw VarnError(ErrorNumber::InvalidFormat, kSource,
                    "The project file " + file.FileName() + " ends at line " +
                        LineText(file.LineNumber()) + " where " + what + " was expected");
  }
  return word;
}

// Reads a file name of the project file. Project files travel with mods, so a name is a
// plain name inside the folder stored beside it: a folder part or ".." would let a project
// make an export or the generator write some other file.
std::string ReadFileName(FileAccess& file, const std::string& what) {
  std::string name = ReadItem(file, what);
  // An empty result means the name is accepted; otherwise the text is a phrase that is appended to
  // the message.
  const std::string problem = FileNameProblem(name);
  if (!problem.empty()) {
    throw VarnError(ErrorNumber::InvalidFormat, kSource,
                    "Project file " + file.FileName() + ", line " + LineText(file.LineNumber()) +
                        ": " + what + " \"" + Excerpt(name) + "\" " + problem +
                        "; a file name in a project file names a file inside its folder");
  }
  return name;
}

// The flag rule of the word reader: false when the word begins with "0", "f" or "F".
bool FlagValue(const std::string& word) {
  // An empty word is read as a blank, so it counts as true. For example, "True" and "yes" give
  // true, while "False", "false" and "0" give false.
  const char first = word.empty() ? ' ' : word[0];
  return !(first == '0' || first == 'f' || first == 'F');
}

// Refuses a value the project file cannot hold, before anything is written.
void CheckStorable(const std::string& value, const std::string& what) {
  // An empty result means the value can be stored; otherwise the phrase is quoted in the error.
  const std::string problem = StorableProblem(value);
  if (!problem.empty()) {
    throw VarnError(ErrorNumber::InvalidWriteFormat, kSource,
                    "The project cannot be saved: " + what + " \"" + Excerpt(value) + "\" " +
                        problem + ", which the project file cannot hold");
  }
}

// Says in the status bar what an export did, and raises the failures, if any.
void ReportExport(std::size_t written, std::vector<ExportFailure> failures) {
  // The status line needs a host, but the failures are raised either way, so a caller without a
  // host still learns of them.
  if (HasHost()) {
    // For example, 3 written and 2 failed gives "Exported 3 files; 2 not exported", and 1 written
    // gives "Exported 1 file".
    std::string text = "Exported " + std::to_string(written) + (written == 1 ? " file" : " files");
    if (!failures.empty()) text += "; " + std::to_string(failures.size()) + " not exported";
    TheHost().Status(text);
  }
  if (!failures.empty()) throw ExportFailed(std::move(failures));
}

}  // namespace

VarnProject::VarnProject() = default;

VarnProject::~VarnProject() {
  // Entries may refer to one another; clearing the files breaks those cycles.
  files_.Clear();
}

void VarnProject::SetGamefile(std::unique_ptr<FileAccess> gamefile) {
  gamefile_ = std::move(gamefile);
}

bool VarnProject::LoadFromFile(const FileReference& fromFile, const std::string& commentChar,
                               const std::string& delimiterChar) {
  // A project object loads only once; a second call is refused before any member changes.
  if (projectFile_) {
    throw VarnError(ErrorNumber::ProjectLoadedTwice, kSource,
                    "Attempted to load into non-new project");
  }
  projectFile_ = std::make_unique<FileAccess>();
  // Left empty here; LinkGLStrFile sets it up once the strings file is known.
  glStrFile_ = std::make_unique<FileAccess>();
  FileAccess& file = *projectFile_;
  // The project file uses the caller's comment and delimiter; data files use the ones read from it
  // below.
  file.Setup(commentChar, delimiterChar, 0);
  file.SetFileByReference(fromFile);
  file.OpenFileForInput();

  try {
    const std::string version = file.Read();
    // A true result means the version word did not match. Loading stops with only the file handles
    // created, and the caller gets true.
    if (CheckVersion(version, kVersion, file.FileName(), "project file")) {
      file.CloseFile();
      return true;
    }

    Prefix = ReadItem(file, "the prefix");
    Title = ReadItem(file, "the title");
    // Stored as character codes, so "%059" becomes the single character with code 59.
    const std::string dataComment = DecodeCharCodes(ReadItem(file, "the data comment string"));
    const std::string dataDelimiter =
        DecodeCharCodes(ReadItem(file, "the data delimiter characters"));

    // Each special file is a name, then its folder.
    const auto readSpecialFile = [&](const std::string& comment, const std::string& delimiter,
                                     const std::string& what) {
      auto special = std::make_unique<FileAccess>();
      special->Setup(comment, delimiter, 0);
      const std::string name = ReadFileName(file, what + "'s name");
      // Only the folder goes through placeholder expansion; the name must already be a plain file
      // name.
      const std::string folder = ExpandPathPlaceholders(ReadItem(file, what + "'s folder"));
      special->SetFileByName(name, folder);
      return special;
    };
    // The game file list has no comment or delimiter set, because LoadFromGamefile reads it line
    // by line.
    gamefile_ = readSpecialFile("", "", "the game file list");
    newSprite_ = readSpecialFile(dataComment, dataDelimiter, "the newsprite file");
    greatLibrary_ = readSpecialFile(dataComment, dataDelimiter, "the Great Library file");

    // Each record is six words: structure folder, structure file name, data folder, data file
    // name, editable flag and duplicate count.
    for (;;) {
      const std::string first = file.Read();
      // Either the end mark or the end of the file ends the records, so a file that lacks the mark
      // still loads.
      if (first == kEndMark || file.IsEnd(first)) break;
      // Taken right after the record's first word, so later messages point at the line where the
      // record began.
      const long recordLine = file.LineNumber();
      const std::string record = " of the file record that begins on line " + LineText(recordLine);

      FileReference structureRef;
      // The folder is passed first, then the name.
      structureRef.Setup(ExpandPathPlaceholders(first),
                         ReadFileName(file, "the structure file name" + record));
      FileReference dataRef;
      {
        const std::string folder =
            ExpandPathPlaceholders(ReadItem(file, "the data folder" + record));
        dataRef.Setup(folder, ReadFileName(file, "the data file name" + record));
      }
      const bool editable = FlagValue(ReadItem(file, "the editable flag" + record));
      const std::string count = ReadItem(file, "the number of duplicates" + record);
      // WholeNumber raises its own error, with this context text, when the count is not a number.
      const long long duplicates =
          WholeNumber(count, "Project file " + file.FileName() + ", line " +
                                 LineText(file.LineNumber()) + ", number of duplicates");
      // Only 0 through 32767 pass, so "40000" and "-1" are refused, and the cast to int below
      // keeps the value.
      if (duplicates < 0 || duplicates > kMaxDuplicates) {
        throw VarnError(ErrorNumber::NotANumber, kSource,
                        "Project file " + file.FileName() + ", line " +
                            LineText(file.LineNumber()) + ": the number of duplicates \"" +
                            Excerpt(count) + "\" is out of range");
      }

      std::shared_ptr<File> added;
      try {
        // Files are keyed by structure file name, so two records naming the same structure file
        // raise DuplicateKey.
        added = files_.Add(dataRef, dataDelimiter, dataComment, structureRef, editable,
                           static_cast<int>(duplicates), structureRef.FileName());
      } catch (const VarnError& error) {
        // Errors other than a duplicate key pass through unchanged.
        if (error.Number() != ErrorNumber::DuplicateKey) throw;
        throw VarnError(error.Number(), kSource,
                        "Project file " + file.FileName() + ", line " + LineText(recordLine) +
                            ": the structure file " + structureRef.FileName() +
                            " is named by more than one file");
      }
      // Dummy files get no structure loaded.
      if (!added->DummyFile) added->LoadStructure();
    }
  } catch (...) {
    // The file is closed before rethrowing. The prefix, title and any files already added stay
    // set.
    file.CloseFile();
    throw;
  }
  file.CloseFile();
  // Runs only after a complete read, with the project file already closed. It raises when no
  // loaded structure is the GL icon file.
  LinkSpecialFiles();
  // False means the project was loaded.
  return false;
}

void VarnProject::ExportAll() {
  std::vector<ExportFailure> failures;
  try {
    WriteGamefile();
  } catch (...) {
    // A failed game file list is recorded under its name, or under a fallback when none is set,
    // and the data files are still exported.
    failures.push_back(CurrentExportFailure(gamefile_ ? gamefile_->FileName() : "game file list"));
  }
  const std::size_t written = ExportEach(FilesToExportAll(), failures);
  ReportExport(written, std::move(failures));
}

std::vector<File*> VarnProject::FilesToExportAll() const {
  std::vector<File*> files;
  for (const auto& file : files_) {
    // Files that are not imported, or not editable, are left out.
    if (file->Imported && file->Editable) files.push_back(file.get());
  }
  return files;
}

void VarnProject::ExportFiles(const std::vector<File*>& files) {
  std::vector<ExportFailure> failures;
  const std::size_t written = ExportEach(files, failures);
  ReportExport(written, std::move(failures));
}

std::size_t VarnProject::ExportEach(std::vector<File*> files,
                                    std::vector<ExportFailure>& failures) {
  // The strings file goes first: when it is itself the file that display names are merged
  // into, writing its text afterwards would undo them.
  std::stable_partition(files.begin(), files.end(), [](const File* file) {
    return file->Structure() && file->Structure()->Format() == 2;
  });
  // The host is looked up once; without one, the export runs with no progress or status.
  Host* host = HasHost() ? &TheHost() : nullptr;
  std::size_t written = 0;
  for (std::size_t i = 0; i < files.size(); ++i) {
    File& file = *files[i];
    const std::string name = file.DataSource().FileName();
    if (host != nullptr) {
      // Shows progress as i of n before each file.
      host->Progress(i, files.size());
      host->Status("Exporting " + name);
    }
    try {
      // The project itself is handed to each export. A file that throws is recorded under its data
      // file name, and the loop goes on with the next.
      file.Export(this);
      ++written;
    } catch (...) {
      failures.push_back(CurrentExportFailure(name));
    }
  }
  // Clears the progress display after the last file.
  if (host != nullptr) host->Progress(0, 0);
  return written;
}

void VarnProject::WriteGamefile() {
  if (!gamefile_) {
    throw VarnError(ErrorNumber::NoProject, kSource, "The project names no game file list");
  }
  // The layout is one data file name per line in files_ order, then the title, then the newsprite
  // and Great Library names. LoadFromGamefile reads this layout back.
  gamefile_->OpenFileForOutput();
  try {
    for (const auto& file : files_) gamefile_->WriteLine(file->DataSource().FileName());
    gamefile_->WriteLine(Title);
    gamefile_->WriteLine(newSprite_ ? newSprite_->FileName() : std::string());
    gamefile_->WriteLine(greatLibrary_ ? greatLibrary_->FileName() : std::string());
  } catch (...) {
    // A failed line aborts the output instead of closing it, then rethrows.
    gamefile_->AbortOutput();
    throw;
  }
  gamefile_->CloseFile();
}

void VarnProject::LoadFromGamefile() {
  // Needs the special files that only a loaded project has.
  if (!gamefile_ || !newSprite_ || !greatLibrary_) {
    throw VarnError(ErrorNumber::NoProject, kSource,
                    "A game file list can only be read into a loaded project");
  }
  FileAccess& list = *gamefile_;
  const std::size_t fileCount = files_.Count();
  // For example, 5 files need 8 lines: 5 names, the title, the newsprite name and the Great
  // Library name.
  const std::size_t needed = fileCount + 3;

  // Every line is read and checked before anything changes, so a short or damaged list
  // leaves the project as it was.
  std::vector<std::string> lines;
  list.OpenFileForInput();
  try {
    while (lines.size() < needed && !list.EOfF()) lines.push_back(list.ReadLine());
  } catch (...) {
    list.CloseFile();
    throw;
  }
  list.CloseFile();

  // Always throws. The line index is 0-based and shown 1-based.
  auto fail = [&](std::size_t lineIndex, const std::string& what) {
    throw VarnError(ErrorNumber::InvalidFormat, kSource,
                    "The game file list " + list.FileName() + ", line " +
                        std::to_string(lineIndex + 1) + ": " + what);
  };
  if (lines.size() < needed) {
    const std::size_t missing = lines.size();
    std::string what;
    if (missing < fileCount) {
      what = "the name of data file " + std::to_string(missing + 1) + " of " +
             std::to_string(fileCount) + " is missing";
    } else if (missing == fileCount) {
      what = "the project title is missing";
    } else if (missing == fileCount + 1) {
      what = "the newsprite file's name is missing";
    } else {
      what = "the Great Library file's name is missing";
    }
    fail(missing, what);
  }
  for (std::size_t i = 0; i < needed; ++i) {
    // The title may be any text that is not empty; every other line must be a plain file name.
    if (i == fileCount) {
      if (lines[i].empty()) fail(i, "the project title is empty");
      continue;
    }
    const std::string problem = FileNameProblem(lines[i]);
    if (!problem.empty()) fail(i, "the file name \"" + Excerpt(lines[i]) + "\" " + problem);
  }

  std::string listName = list.FileName();
  // The prefix is taken from the list's own name, so "ABC_list.txt" gives "ABC_".
  Prefix = TextBefore(listName, "_") + "_";
  std::size_t i = 0;
  for (const auto& file : files_) {
    const std::string& name = lines[i++];
    // An empty folder is passed with each name.
    file->DataSource().SetFileByName(name, "");
    // A name holding "_" marks the file editable; a file that is already editable is never made
    // read-only here.
    if (name.find('_') != std::string::npos) file->Editable = true;
  }
  Title = lines[fileCount];
  newSprite_->SetFileByName(lines[fileCount + 1], "");
  greatLibrary_->SetFileByName(lines[fileCount + 2], "");
  // Relinks with the new names already in place, and raises if no GL icon file is found.
  LinkSpecialFiles();
}

void VarnProject::SaveBasic() {
  if (!projectFile_) {
    throw VarnError(ErrorNumber::NoProject, kSource,
                    "The project cannot be saved: it has no project file");
  }
  // The first file's data comment and delimiters are the ones saved for every file.
  if (files_.Empty()) {
    throw VarnError(ErrorNumber::InvalidWriteFormat, kSource,
                    "The project cannot be saved: it has no files, and the project file takes "
                    "its data comment string and delimiters from the first file");
  }
  if (!gamefile_ || !newSprite_ || !greatLibrary_) {
    throw VarnError(ErrorNumber::NoProject, kSource,
                    "The project cannot be saved: it was never loaded");
  }

  // Everything is put together and checked first; a refused value leaves the old project
  // file as it was.
  const FileAccess& firstData = files_.Item(1)->DataSource();
  std::vector<std::string> lines;
  auto add = [&lines](const std::string& value, const std::string& what) {
    CheckStorable(value, what);
    lines.push_back(value);
  };
  // The version, flags and counts are produced here, so they skip the storable check.
  lines.push_back(kVersion);
  add(Prefix, "the prefix");
  add(Title, "the title");
  // Each character becomes "%" followed by its zero-padded code, the form DecodeCharCodes reads
  // back.
  add(EncodeCharCodes(firstData.CommentChar()), "the data comment string");
  add(EncodeCharCodes(firstData.DelimiterChar()), "the data delimiter set");
  add(gamefile_->FileName(), "the game file list's name");
  add(gamefile_->Path(), "the game file list's folder");
  add(newSprite_->FileName(), "the newsprite file's name");
  add(newSprite_->Path(), "the newsprite file's folder");
  add(greatLibrary_->FileName(), "the Great Library file's name");
  add(greatLibrary_->Path(), "the Great Library file's folder");
  // Writes the six words of each record in the order the loader reads them.
  for (const auto& file : files_) {
    FileAccess& structure = file->StructureSource();
    const FileAccess& data = file->DataSource();
    const std::string owner = " of the file " + file->Key;
    add(structure.Path(), "the structure folder" + owner);
    add(structure.FileName(), "the structure file name" + owner);
    add(data.Path(), "the data folder" + owner);
    add(data.FileName(), "the data file name" + owner);
    // Read back by FlagValue, since "False" starts with "F".
    lines.push_back(file->Editable ? "True" : "False");
    lines.push_back(std::to_string(file->Duplicates));
  }
  lines.push_back(kEndMark);

  FileAccess& out = *projectFile_;
  // The old project file is opened for output only after every value has passed its check.
  out.OpenFileForOutput();
  try {
    for (const auto& line : lines) out.WriteLine(line);
  } catch (...) {
    out.AbortOutput();
    throw;
  }
  out.CloseFile();
}

varn::File* VarnProject::CrossRefFile(const std::string& fileKey) const {
  return files_.Item(fileKey).get();
}

varn::Field* VarnProject::CrossRefField(varn::File& file, const std::string& fieldKey) const {
  return file.Structure()->Fields().Item(fieldKey).get();
}

std::shared_ptr<Entry> VarnProject::EntryOfFile(const std::string& fileKey,
                                                const std::string& name) const {
  return files_.Item(fileKey)->Entries().ItemByName(name);
}

void VarnProject::Destroy() {
  const bool host = HasHost();
  if (host) TheHost().SetBusy(true);
  // The pointers into files_ are dropped before the files they point at.
  stringsFile_ = nullptr;
  glFile_ = nullptr;
  files_.Clear();
  if (host) TheHost().SetBusy(false);
}

std::string VarnProject::ExpandPathPlaceholders(const std::string& text) const {
  // Each occurrence is replaced once, left to right, so a value that holds its own
  // placeholder (a game folder containing "%c") cannot make the expansion run forever.
  const bool host = HasHost();
  std::string result = text;
  // Each search runs first, so the host is asked for a value only when its placeholder appears.
  if (result.find("%c") != std::string::npos) {
    // Without a host, "%c" becomes empty text.
    result = ReplaceAll(result, "%c", host ? TheHost().VarnPath() : std::string());
  }
  if (result.find("%p") != std::string::npos) {
    // "%p" is the project file's folder, and is empty before any project file exists.
    result = ReplaceAll(result, "%p", projectFile_ ? projectFile_->Path() : std::string());
  }
  if (result.find("%s") != std::string::npos) {
    result = ReplaceAll(result, "%s", host ? TheHost().StructurePath() : std::string());
  }
  if (result.find("%l") != std::string::npos) {
    result = ReplaceAll(result, "%l", host ? TheHost().Language() : std::string());
  }
  return result;
}

std::string VarnProject::DecodeCharCodes(const std::string& text) {
  // One pass from left to right: a produced "%" is never decoded again, and a "%" that is
  // not followed by a code of three digits up to 255 is kept as it stands.
  std::string result;
  result.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    // Requires all three digits to be present, so a trailing "%05" is copied as it stands.
    if (text[i] == '%' && i + 3 < text.size()) {
      const unsigned char a = static_cast<unsigned char>(text[i + 1]);
      const unsigned char b = static_cast<unsigned char>(text[i + 2]);
      const unsigned char c = static_cast<unsigned char>(text[i + 3]);
      if (std::isdigit(a) && std::isdigit(b) && std::isdigit(c)) {
        // For example, "%300" gives 300, which is above 255, so the "%" and "300" are kept as
        // text.
        const int code = (a - '0') * 100 + (b - '0') * 10 + (c - '0');
        if (code <= 255) {
          result.push_back(static_cast<char>(static_cast<unsigned char>(code)));
          i += 4;
          continue;
        }
      }
    }
    result.push_back(text[i]);
    ++i;
  }
  return result;
}

std::string VarnProject::EncodeCharCodes(const std::string& text) {
  std::string result;
  for (const char c : text) {
    result += "%" + ZeroPad(static_cast<unsigned char>(c), 255);
  }
  return result;
}

bool VarnProject::LineMatchesGLPrefix(const std::string& line, const std::string& prefix,
                                      const std::string& levelCondition,
                                      const std::string& delimiters) {
  // A line without the prefix never matches.
  if (!StartsWith(line, prefix)) return false;
  // An empty condition matches every line that has the prefix.
  if (levelCondition.empty()) return true;
  std::string rest = line.substr(prefix.size());
  // The key is the text up to the first delimiter, or the whole rest when no delimiter occurs.
  if (!delimiters.empty()) rest = rest.substr(0, rest.find_first_of(delimiters));
  // One more than the number of underscores. With prefix "GL_", line "GL_A_B;x" and delimiter ";",
  // the key is "A_B", so the level is 2.
  const long long level = static_cast<long long>(CountOccurrences(rest, "_")) + 1;
  const char kind = levelCondition[0];
  if (kind != '>' && kind != '<') return false;
  // A bound that is not a number matches nothing, so the line is kept rather than
  // replaced.
  const auto bound = ParseNumber(levelCondition.substr(1));
  if (!bound) return false;
  // ">" means at least and "<" means at most, so ">2" matches levels 2 and up.
  return kind == '>' ? static_cast<double>(level) >= *bound : static_cast<double>(level) <= *bound;
}

void VarnProject::LinkSpecialFiles() {
  // Reset before the scan, so a relink forgets the previous choices.
  glFile_ = nullptr;
  stringsFile_ = nullptr;
  OriginalGLStr = false;
  for (const auto& file : files_) {
    const auto& structure = file->Structure();
    if (!structure) continue;
    // When several structures are GL files or format 2, the last one in files_ order is kept; each
    // format 2 file is linked in turn.
    if (structure->IsGL) glFile_ = file.get();
    if (structure->Format() != 2) continue;
    stringsFile_ = file.get();
    OriginalGLStr = false;
    LinkGLStrFile(*file);
  }
  // Raised after the whole scan, so stringsFile_ and glStrFile_ may already be set.
  if (glFile_ == nullptr) {
    throw VarnError(ErrorNumber::NoGLIconFileProvided, kSource, "No GL Icon file provided");
  }
}

void VarnProject::LinkGLStrFile(File& stringsFile) {
  if (!glStrFile_) glStrFile_ = std::make_unique<FileAccess>();

  // The strings file's structure file names the Great Library strings file and its format.
  FileAccess& structure = stringsFile.StructureSource();
  structure.OpenFileForInput();
  std::string name;
  std::string folder;
  std::string comment;
  std::string delimiter;
  try {
    auto word = [&structure](const std::string& what) {
      std::string w = structure.Read();
      if (structure.IsEnd(w)) {
        throw VarnError(ErrorNumber::InvalidFormat, kSource,
                        "The strings file structure " + structure.FileName() + " ends at line " +
                            std::to_string(structure.LineNumber()) + " where " + what +
                            " was expected");
      }
      return w;
    };
    // The first two words are read only to skip them.
    word("the version");
    word("the format");
    name = word("the Great Library strings file name");
    folder = ExpandPathPlaceholders(word("the Great Library strings folder"));
    comment = DecodeCharCodes(word("the Great Library strings comment string"));
    delimiter = DecodeCharCodes(word("the Great Library strings delimiters"));
  } catch (...) {
    structure.CloseFile();
    throw;
  }
  structure.CloseFile();
  // Set up after the structure file is closed, from the four words just read.
  glStrFile_->Setup(comment, delimiter, 0);
  glStrFile_->SetFileByName(name, folder);

  // The strings file lists the game's string files; when it names the Great Library strings
  // file under another name (the project's copy, PRJ_gl_str.txt), that copy is the one used.
  FileAccess& data = stringsFile.DataSource();
  data.OpenFileForInput();
  try {
    for (;;) {
      const std::string word = data.Read();
      if (data.IsEnd(word)) break;
      const std::string current = glStrFile_->FileName();
      // A word containing the current name has its first and last characters dropped; a word of 12
      // characters yields the 10 between them.
      if (word.find(current) != std::string::npos && word.size() >= 2) {
        const std::string named = word.substr(1, word.size() - 2);
        if (named != current) {
          const std::string problem = FileNameProblem(named);
          if (!problem.empty()) {
            throw VarnError(ErrorNumber::InvalidFormat, kSource,
                            "The strings file " + data.FileName() + ", line " +
                                std::to_string(data.LineNumber()) +
                                ": the Great Library strings file name \"" + Excerpt(named) +
                                "\" " + problem);
          }
          // Later words are compared against this new name.
          glStrFile_->SetFileByName(named, "");
        }
      }
      // Only the first word of the last line is looked at.
      if (data.EOfF()) break;
    }
  } catch (...) {
    data.CloseFile();
    throw;
  }
  data.CloseFile();
  // Unless the list names a copy of its own, the project writes display names into the
  // game's own file, whether the list names that file or none at all.
  OriginalGLStr = glStrFile_->FileName() == name;
}

}  // namespace varn
