/*
 * Carries out the session's load and close steps over the one VarnProject it owns. Open checks
 * that the file exists, closes the old project and loads the new one under a busy pointer.
 * ReadGamefile gives the open project a game file access and loads from it. In both, an exception
 * during loading closes the project before it is rethrown. Close runs the Closing hook, destroys
 * and drops the project, then runs Closed, so the hooks run only when a project was open.
 */
#include "project/ProjectSession.h"

#include "project/File.h"
#include "project/Settings.h"
#include "project/VarnProject.h"
#include "textio/BusyPointer.h"
#include "textio/FileAccess.h"
#include "textio/FileReference.h"
#include "textio/FileSystem.h"
#include "textio/Useful.h"
#include "textio/VarnError.h"

namespace varn {

namespace {
const char* const kSource = "VarnEditor.ProjectSession";
}  // namespace

ProjectSession::ProjectSession(Host& host, const Settings& settings)
    : host_(host), settings_(settings) {}

ProjectSession::~ProjectSession() {
  // The callers' hooks may refer to what is already gone; the project alone is given up.
  if (project_) project_->Destroy();
}

OpenOutcome ProjectSession::Open(const FileReference& file) {
  if (FileSystem::FileAbsent(file.Path(), file.FileName())) return OpenOutcome::NotFound;
  // The old project is closed only after the existence check, so a NotFound outcome leaves it open
  // and untouched.
  Close();
  project_ = std::make_unique<VarnProject>();
  bool wrongVersion = false;
  try {
    BusyPointer busy(host_);
    // LoadFromFile gives true for a file of the wrong version; the project is then closed below
    // and WrongVersion returned rather than an error raised.
    wrongVersion = project_->LoadFromFile(file, "//", std::string(1, kTab));
  } catch (...) {
    Close();
    throw;
  }
  if (wrongVersion) {
    Close();
    return OpenOutcome::WrongVersion;
  }
  return OpenOutcome::Opened;
}

OpenOutcome ProjectSession::OpenDefault() { return Open(settings_.DefaultProjectRef); }

void ProjectSession::ReadGamefile(const std::string& folder, const std::string& name) {
  if (!project_) throw VarnError(ErrorNumber::NoProject, kSource, "No project loaded");
  try {
    auto gamefile = std::make_unique<FileAccess>();
    gamefile->Setup("", "", 0);
    gamefile->SetFileByName(name, folder);
    project_->SetGamefile(std::move(gamefile));
    BusyPointer busy(host_);
    project_->LoadFromGamefile();
  } catch (...) {
    Close();
    throw;
  }
}

void ProjectSession::Close() {
  if (!project_) return;
  if (Closing) Closing();
  project_->Destroy();
  project_.reset();
  if (Closed) Closed();
}

void ProjectSession::ReimportFiles(const std::vector<File*>& files,
                                   const std::function<void(File&)>& reimport) {
  for (File* file : files) {
    // Null pointers and files already imported are passed over, so only the files whose import
    // failed are tried again.
    if (file == nullptr || file->Imported) continue;
    {
      BusyPointer busy(host_);
      if (reimport) {
        reimport(*file);
      } else {
        file->Import(project_.get());
      }
    }
    // The busy pointer is released at the closing brace before this check. A reimport that returns
    // without throwing but leaves Imported false still counts as fatal, and the files after it are
    // not visited.
    if (!file->Imported) {
      throw VarnError(ErrorNumber::ImportAfterProperties, kSource,
                      "Error while importing was fatal.");
    }
  }
}

}  // namespace varn
