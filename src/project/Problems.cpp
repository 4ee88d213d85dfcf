#include "project/Problems.h"

#include "project/File.h"
#include "project/ImportEvent.h"
#include "project/VarnProject.h"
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
