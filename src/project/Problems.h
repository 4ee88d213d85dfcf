#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace varn {

class File;
class VarnProject;

// The kind of a problem, named by a code that stays the same from version to version, so
// that a script, a CI run or an ignore file can pick problems out by it.
enum class ProblemCode {
  UnknownField,           // the file names a field its structure does not have
  UnexpectedText,         // the file holds something else where the structure wants a part
  FileEndsEarly,          // the file ends before its last entry does
  DataPastCount,          // data past the entry count the file gives, left unread
  RenamedDuplicate,       // an entry named like an earlier one, imported under a new name
  UnreadableFile,         // a file that cannot be read (missing, unopenable, malformed)
  MissingEntry,           // a value or prerequisite names no entry of its file
  MissingProjectFile,     // a field names entries of a file the project does not have
  DuplicateName,          // entries of one file share a name
  MissingArticle,         // a Great Library link to an article the text file lacks
  UnwritableDisplayName,  // an entry name the strings file cannot hold
  MissingDisplayName,     // an entry without a display name in the strings file
  UnknownCode,            // an ignore file names no problem code
};

struct ProblemCodeInfo {
  ProblemCode Code;
  const char* Name;     // as shown and as given to --ignore: "missing-entry"
  const char* Meaning;  // one line for the help and the documentation
};

// Every problem code, in the order above.
const std::vector<ProblemCodeInfo>& ProblemCodes();
const char* ProblemCodeName(ProblemCode code);
// The code named Name exactly; none for a name that is not one.
std::optional<ProblemCode> ProblemCodeNamed(const std::string& name);

// One thing wrong in a project, as the problems list and `varned-cli check` show it: its
// code, the data file (its name, without folder), the line for a problem met while reading
// the file (none for a problem of the entries read), the entry and field it lies in (either
// may be empty), and what is wrong, on one line.
struct Problem {
  ProblemCode Code = ProblemCode::UnreadableFile;
  std::string FileName;
  std::optional<long> Line;
  std::string EntryName;
  std::string FieldName;
  std::string Message;

  friend bool operator==(const Problem&, const Problem&) = default;
};

// The problem as one line: "FILE:LINE: [code] message" for a problem of a line, otherwise
// "FILE: ENTRY: FIELD: [code] message" with the empty parts left out.
std::string ProblemText(const Problem& problem);

// The codes a project leaves out of its problems.
using IgnoredCodes = std::set<ProblemCode>;

// The ignore file of Project: beside its project file, that file's name with ".ignore"
// added ("demo.vep.ignore"). Empty for a project that has no file yet.
std::string IgnoreFileOf(const VarnProject& project);

// What an ignore file says: the codes it names, and a problem for each line that names no
// code (with the file's name and the line) or for a file that cannot be read. One code a
// line; blanks around it, empty lines and what follows "#" are passed over; lines may end
// in LF or CR LF. A file that is not there names no codes and has no problems.
struct IgnoreList {
  IgnoredCodes Codes;
  std::vector<Problem> Problems;
};
IgnoreList ReadIgnoreFile(const std::string& fullName);

// Problems without those whose code is ignored, in the same order.
std::vector<Problem> WithoutIgnored(std::vector<Problem> problems, const IgnoredCodes& ignored);

// A message made one line: its CR LF line breaks become "; ".
std::string OneLineMessage(const std::string& text);

// How a file is imported: File::Import unless a view gives its own way (through the file's
// document, so that every window showing it hears of the import).
using ImportAction = std::function<void(File& file)>;

// Imports File as the project window does and returns each problem its text has, in the
// order they were met. A problem that stops the import is the last one; File is then not
// imported. Other errors (a file that cannot be opened) are problems too.
std::vector<Problem> ImportWithProblems(File& file, VarnProject& project,
                                        const ImportAction& import = nullptr);

// Imports each of Files that is neither imported nor a dummy file, in the order given, and
// returns the problems met, file by file. Nothing is marked changed and nothing is written.
std::vector<Problem> ImportFiles(VarnProject& project, const std::vector<File*>& files,
                                 const ImportAction& import = nullptr);

// The same for every file of Project, in project order. What reads the whole project (the
// command line, the Great Library templates, find in project) reads it so. Nothing is
// marked changed and nothing is written.
std::vector<Problem> ImportEveryFile(VarnProject& project, const ImportAction& import = nullptr);

}  // namespace varn
