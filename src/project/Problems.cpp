#include "project/Problems.h"

#include <unordered_set>
#include <utility>

#include "project/File.h"
#include "project/ImportEvent.h"
#include "project/VarnProject.h"
#include "structure/Structure.h"
#include "textio/CodePage.h"
#include "textio/FileAccess.h"
#include "textio/Useful.h"
#include "textio/VarnError.h"

namespace varn {

std::string ProblemText(const Problem& problem) {
  if (problem.Line) {
    return problem.FileName + ":" + std::to_string(*problem.Line) + ": " + problem.Message;
  }
  std::string text = problem.FileName + ": ";
  if (!problem.EntryName.empty()) text += problem.EntryName + ": ";
  if (!problem.FieldName.empty()) text += problem.FieldName + ": ";
  return text + problem.Message;
}

std::string OneLineMessage(const std::string& text) { return ReplaceAll(text, kCrLf, "; "); }

namespace {

// The names of the entries of a format-1 data file as the file spells them, with the
// line of each: the words outside every pair of braces (after the count of a numbered
// file). The import keys entries by their names in capitals and renames a later entry
// whose name is taken, so only the file shows which names were given twice.
std::vector<std::pair<std::string, long>> NamesAsWritten(const File& file) {
  const FileAccess& data = file.DataSource();
  FileAccess scan;
  scan.Setup(data.CommentChar(), data.DelimiterChar(), 0);
  scan.SetFileByReference(*data.Reference());
  scan.OpenFileForInput();
  std::vector<std::pair<std::string, long>> names;
  if (file.Structure()->Numbered) scan.Read();
  long depth = 0;
  for (std::string word = scan.Read(); !scan.IsEnd(word); word = scan.Read()) {
    if (word == "{") {
      ++depth;
    } else if (word == "}") {
      depth = depth > 0 ? depth - 1 : 0;
    } else if (depth == 0) {
      names.emplace_back(std::move(word), scan.LineNumber());
    }
  }
  scan.CloseFile();
  return names;
}

// A problem for each entry of an imported format-1 file that the file names like an
// earlier one (in any letter case), which the import renamed.
void AddNamesGivenTwice(const File& file, std::vector<Problem>& problems) {
  const auto names = NamesAsWritten(file);
  if (names.size() < file.Entries().Count()) return;  // not the file that was imported
  std::unordered_set<std::string> earlier;
  std::size_t i = 0;
  for (const auto& entry : file.Entries()) {
    const auto& [name, line] = names[i++];
    if (!earlier.insert(ToUpper(name)).second) {
      problems.push_back({file.DataSource().FileName(),
                          line,
                          entry->Name,
                          {},
                          "an earlier entry is named " + name + " too; this one is imported as " +
                              entry->Name.str() + " and exported so"});
    }
  }
}

}  // namespace

std::vector<Problem> ImportWithProblems(File& file, VarnProject& project) {
  std::vector<Problem> problems;
  ImportEventCollector collector([&](const ImportEvent& event) {
    problems.push_back(
        {event.FileName, event.LineNumber, {}, {}, OneLineMessage(ImportWarningText(event))});
  });
  FileListener* before = file.Listener();
  file.SetListener(&collector);
  try {
    file.Import(&project);
    if (file.Imported && file.Structure()->Format() == 1) AddNamesGivenTwice(file, problems);
  } catch (const VarnError& error) {
    FileAccess& source = file.DataSource();
    problems.push_back(
        {source.FileName(), source.LineNumber(), {}, {}, OneLineMessage(error.Description())});
    source.CloseFile();
  }
  file.SetListener(before);
  return problems;
}

}  // namespace varn
