/*
 * Imports files for views that only read them and reports the problems met. ImportForReading skips
 * files already tried and imports the rest through their documents, and a scope guard refreshes
 * file states afterwards. ImportProjectForReading passes it every project file, and
 * TellReadProblems puts the returned problems in one message box.
 */
#include "widgets/ReadForViews.h"

#include <cstddef>
#include <string>
#include <utility>

#include "project/File.h"
#include "project/VarnProject.h"
#include "textio/BusyPointer.h"
#include "document/FileDocument.h"
#include "widgets/TextCodec.h"
#include "widgets/WindowHost.h"

namespace varn {

namespace {

// The problems listed in one message; the rest are counted.
constexpr std::size_t kProblemsTold = 10;

// Tells every window showing a file's state that states may be new once files were read,
// also when an import ended in an error.
struct NoteStates {
  WindowHost& host;
  // A reference, so the destructor sees the flag that the import callback sets after this guard is
  // built.
  const bool& imported;
  ~NoteStates() {
    if (imported) host.NoteFileStates();
  }
};

}  // namespace

std::vector<Problem> ImportForReading(WindowHost& host, const std::vector<File*>& files,
                                      std::set<const File*>& tried) {
  VarnProject* project = host.Project();
  if (project == nullptr) return {};
  std::vector<File*> untried;
  for (File* file : files) {
    if (file == nullptr || file->Imported || file->DummyFile) continue;
    // A file enters Tried before its import, so one that fails is not retried; skipped files are
    // not added.
    if (tried.insert(file).second) untried.push_back(file);
  }
  bool imported = false;
  const NoteStates note{host, imported};
  // Built after the guard, so destroyed first: file states are noted once the busy pointer is
  // gone, even when ImportFiles throws.
  const BusyPointer busy;
  return ImportFiles(*project, untried, [&host, project, &imported](File& file) {
    host.Document(file).Reimport(project);
    imported = true;
  });
}

std::vector<Problem> ImportProjectForReading(WindowHost& host, std::set<const File*>& tried) {
  VarnProject* project = host.Project();
  if (project == nullptr) return {};
  std::vector<File*> files;
  files.reserve(project->Files().Count());
  for (const auto& file : project->Files()) files.push_back(file.get());
  return ImportForReading(host, files, tried);
}

void TellReadProblems(WindowHost& host, const std::vector<Problem>& problems, const char* what) {
  if (problems.empty()) return;
  std::string text = std::string("Reading the project's files for ") + what +
                     " met these problems; what those files hold may be missing:";
  for (std::size_t i = 0; i < problems.size() && i < kProblemsTold; ++i) {
    text += "\r\n" + ProblemText(problems[i]);
  }
  // With 13 problems, 10 are listed and the last line reads "... and 3 more."
  if (problems.size() > kProblemsTold) {
    text += "\r\n... and " + std::to_string(problems.size() - kProblemsTold) + " more.";
  }
  host.MessageBox(TextCodec::MultilineToQString(text), MsgButtons::OK, MsgIcon::Exclamation);
}

}  // namespace varn
