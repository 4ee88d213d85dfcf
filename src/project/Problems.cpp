#include "project/Problems.h"

#include <iterator>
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

// Every problem of an import, including the renamed entries that the windows let pass.
class ProblemCollector : public ImportEventCollector {
 public:
  explicit ProblemCollector(std::vector<Problem>& problems)
      : ImportEventCollector([&problems](const ImportEvent& event) {
          problems.push_back(
              {event.FileName, event.LineNumber, {}, {}, OneLineMessage(ImportWarningText(event))});
        }),
        problems_(problems) {}

  void NameTaken(FileAccess& file, const std::string& asWritten,
                 const std::string& importedAs) override {
    problems_.push_back({file.FileName(),
                         file.LineNumber(),
                         importedAs,
                         {},
                         "an earlier entry is named " + asWritten +
                             " too; this one is imported as " + importedAs + " and exported so"});
  }

 private:
  std::vector<Problem>& problems_;
};

}  // namespace

std::vector<Problem> ImportWithProblems(File& file, VarnProject& project,
                                        const ImportAction& import) {
  std::vector<Problem> problems;
  ProblemCollector collector(problems);
  FileListener* before = file.Listener();
  file.SetListener(&collector);
  try {
    if (import) {
      import(file);
    } else {
      file.Import(&project);
    }
  } catch (const VarnError& error) {
    FileAccess& source = file.DataSource();
    problems.push_back(
        {source.FileName(), source.LineNumber(), {}, {}, OneLineMessage(error.Description())});
    source.CloseFile();
  }
  file.SetListener(before);
  return problems;
}

std::vector<Problem> ImportFiles(VarnProject& project, const std::vector<File*>& files,
                                 const ImportAction& import) {
  std::vector<Problem> problems;
  for (File* file : files) {
    if (file == nullptr || file->DummyFile || file->Imported) continue;
    std::vector<Problem> found = ImportWithProblems(*file, project, import);
    problems.insert(problems.end(), std::make_move_iterator(found.begin()),
                    std::make_move_iterator(found.end()));
  }
  return problems;
}

std::vector<Problem> ImportEveryFile(VarnProject& project, const ImportAction& import) {
  std::vector<File*> files;
  files.reserve(project.Files().Count());
  for (const auto& file : project.Files()) files.push_back(file.get());
  return ImportFiles(project, files, import);
}

}  // namespace varn
