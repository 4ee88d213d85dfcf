#include "widgets/ReadForViews.h"

#include <cstddef>
#include <string>
#include <utility>

#include "project/File.h"
#include "project/VarnProject.h"
#include "textio/BusyPointer.h"
#include "widgets/FileDocument.h"
#include "widgets/TextCodec.h"
#include "widgets/WindowHost.h"

namespace varn {

namespace {

// The problems listed in one message; the rest are counted.
constexpr std::size_t kProblemsTold = 10;

ImportAction ThroughDocument(WindowHost& host, VarnProject& project, std::set<const File*>& tried,
                             bool& imported) {
  return [&host, &project, &tried, &imported](File& file) {
    if (!tried.insert(&file).second) return;
    host.Document(file).Reimport(&project);
    imported = true;
  };
}

// Tells every document that states may be new once the files were read.
struct NoteStates {
  WindowHost& host;
  const bool& imported;
  ~NoteStates() {
    if (imported) host.NoteFileStates();
  }
};

}  // namespace

std::vector<Problem> ImportForReading(WindowHost& host, const std::vector<File*>& files,
                                      std::set<const File*>& tried) {
  VarnProject* project = host.Project();
  std::vector<Problem> problems;
  if (project == nullptr) return problems;
  bool imported = false;
  const NoteStates note{host, imported};
  const ImportAction import = ThroughDocument(host, *project, tried, imported);
  for (File* file : files) {
    if (file == nullptr || file->Imported || file->DummyFile || tried.count(file) != 0) continue;
    const BusyPointer busy;
    for (Problem& problem : ImportWithProblems(*file, *project, import)) {
      problems.push_back(std::move(problem));
    }
  }
  return problems;
}

std::vector<Problem> ImportProjectForReading(WindowHost& host, std::set<const File*>& tried) {
  VarnProject* project = host.Project();
  if (project == nullptr) return {};
  bool imported = false;
  const NoteStates note{host, imported};
  const BusyPointer busy;
  return ImportEveryFile(*project, ThroughDocument(host, *project, tried, imported));
}

void TellReadProblems(WindowHost& host, const std::vector<Problem>& problems, const char* what) {
  if (problems.empty()) return;
  std::string text = std::string("Reading the project's files for ") + what +
                     " met these problems; what those files hold may be missing:";
  for (std::size_t i = 0; i < problems.size() && i < kProblemsTold; ++i) {
    text += "\r\n" + ProblemText(problems[i]);
  }
  if (problems.size() > kProblemsTold) {
    text += "\r\n... and " + std::to_string(problems.size() - kProblemsTold) + " more.";
  }
  host.MessageBox(TextCodec::MultilineToQString(text), MsgButtons::OK, MsgIcon::Exclamation);
}

}  // namespace varn
