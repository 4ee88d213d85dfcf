#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace varn {

class File;
class FileReference;
class Host;
class VarnProject;
struct Settings;

enum class OpenOutcome {
  Opened,
  NotFound,      // the project file does not exist; nothing was changed
  WrongVersion,  // the project file's version is not this program's (the host was told)
};

// The one project a program has open, and the steps that load it and give it up: opening a
// project file, starting from the default project, reading the game file list into it, and
// importing again after the project's properties changed. The main window and the command
// line both work through it; what they say to the user about an outcome stays theirs.
class ProjectSession {
 public:
  // Host shows the busy pointer and the questions of loading; Settings names the default
  // project. Both must outlive the session.
  ProjectSession(Host& host, const Settings& settings);
  ~ProjectSession();
  ProjectSession(const ProjectSession&) = delete;
  ProjectSession& operator=(const ProjectSession&) = delete;

  // Run before the open project is given up, while it is still there, so that whatever
  // refers to it (windows, documents) goes first; and after it has gone.
  std::function<void()> Closing;
  std::function<void()> Closed;

  // The open project, or null.
  VarnProject* Project() const { return project_.get(); }

  // Loads File as the open project, giving up the one open before. A file that does not
  // exist changes nothing. A project that fails half-way through loading is given up
  // before the error goes on, so that nothing can later write it over its own file.
  OpenOutcome Open(const FileReference& file);
  // Open on the settings' default project, the start of every new project.
  OpenOutcome OpenDefault();
  // Reads the game file list Folder + Name into the open project (the default one, just
  // opened). A list that cannot be read gives the project up, as it would otherwise stay
  // the default project under the default project's file name, and the error goes on.
  void ReadGamefile(const std::string& folder, const std::string& name);
  // Gives the open project up, if there is one.
  void Close();

  // Imports again each of Files that is not imported (the properties may have named other
  // data files), through Reimport when it is given so that the caller's views hear of it.
  // Raises 1041 when a file is still not imported afterwards.
  void ReimportFiles(const std::vector<File*>& files,
                     const std::function<void(File&)>& reimport = nullptr);

 private:
  Host& host_;
  const Settings& settings_;
  std::unique_ptr<VarnProject> project_;
};

}  // namespace varn
