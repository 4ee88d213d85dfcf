#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace varn {

class File;
class VarnProject;

// One thing wrong in a project, as the problems list and `varned-cli check` show it: the
// data file (its name, without folder), the line for a problem met while reading the file
// (none for a problem of the entries read), the entry and field it lies in (either may be
// empty), and what is wrong, on one line.
struct Problem {
  std::string FileName;
  std::optional<long> Line;
  std::string EntryName;
  std::string FieldName;
  std::string Message;

  friend bool operator==(const Problem&, const Problem&) = default;
};

// The problem as one line: "FILE:LINE: message" for a problem of a line, otherwise
// "FILE: ENTRY: FIELD: message" with the empty parts left out.
std::string ProblemText(const Problem& problem);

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
