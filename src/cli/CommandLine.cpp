#include "cli/CommandLine.h"

#include <memory>
#include <optional>

#include "greatlibrary/ExpandTemplate.h"
#include "greatlibrary/GreatLibraryText.h"
#include "project/ExportFailed.h"
#include "project/Settings.h"
#include "project/SettingsHost.h"
#include "project/VarnProject.h"
#include "structure/Structure.h"
#include "textio/FileAccess.h"
#include "textio/FileSystem.h"
#include "textio/Useful.h"
#include "textio/VarnError.h"

namespace varn {

namespace {

constexpr int kClean = 0;
constexpr int kProblems = 1;
constexpr int kCannotRun = 2;

// A command line reason for giving up, printed on standard error.
struct CannotRun {
  std::string Reason;
  bool ShowUsage = false;
};

// Answers the editor's questions as the --yes flag says and prints what the editor would
// show in a message box on standard error.
class CommandLineHost : public SettingsHost {
 public:
  CommandLineHost(std::ostream& err, bool yes) : err_(err), yes_(yes) {}

  MsgAnswer Message(const std::string& text, MsgButtons buttons, MsgIcon) override {
    err_ << OneLine(text);
    if (buttons == MsgButtons::OK) {
      err_ << '\n';
      return MsgAnswer::OK;
    }
    err_ << (yes_ ? " Yes" : " No") << '\n';
    return yes_ ? MsgAnswer::Yes : MsgAnswer::No;
  }

  std::string ChooseFileToOpen(const std::string&, const std::string&,
                               const std::string&) override {
    return {};  // nobody to ask: the settings file must be where it was said to be
  }

  static std::string OneLine(const std::string& text) { return ReplaceAll(text, kCrLf, "; "); }

 private:
  std::ostream& err_;
  bool yes_;
};

struct Options {
  std::string Ini = "VarnEd.ini";
  bool Yes = false;
  std::vector<std::string> Words;  // the command and its arguments
  std::optional<std::string> Template;
  std::optional<std::string> TemplateFile;
};

Options ParseOptions(const std::vector<std::string>& arguments) {
  Options options;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    const auto value = [&]() -> std::string {
      if (i + 1 >= arguments.size()) throw CannotRun{a + " needs a value", true};
      return arguments[++i];
    };
    if (a == "--ini") {
      options.Ini = value();
    } else if (a == "--yes") {
      options.Yes = true;
    } else if (a == "--template") {
      options.Template = value();
    } else if (a == "--template-file") {
      options.TemplateFile = value();
    } else if (a.size() > 1 && a[0] == '-' && a != "-") {
      throw CannotRun{"unknown option " + a, true};
    } else {
      options.Words.push_back(a);
    }
  }
  return options;
}

// The session of one command: settings, host and the loaded project.
class Session {
 public:
  Session(const Options& options, std::ostream& out, std::ostream& err)
      : options_(options), out_(out), err_(err), host_(err, options.Yes) {
    SetHost(&host_);
  }
  ~Session() {
    if (project_) project_->Destroy();
    SetHost(nullptr);
  }

  int Run() {
    const auto& words = options_.Words;
    if (words.empty()) throw CannotRun{"no command given", true};
    const std::string& command = words[0];
    const auto expectArguments = [&](std::size_t count) {
      if (words.size() != count + 1) throw CannotRun{command + ": wrong number of arguments", true};
    };
    if (command != "expand" && (options_.Template || options_.TemplateFile)) {
      throw CannotRun{"--template and --template-file belong to expand", true};
    }
    if (command == "check") {
      expectArguments(1);
      return Check(words[1]);
    }
    if (command == "export") {
      expectArguments(1);
      return Export(words[1]);
    }
    if (command == "expand") {
      expectArguments(3);
      return Expand(words[1], words[2], words[3]);
    }
    if (command == "article") {
      expectArguments(2);
      return Article(words[1], words[2]);
    }
    throw CannotRun{"unknown command " + command, true};
  }

 private:
  void LoadSettings() {
    if (FileSystem::IsFolder(options_.Ini)) {
      throw CannotRun{"--ini names a folder, not a settings file: " + options_.Ini};
    }
    std::string folder;
    std::string name;
    SplitAtLastSeparator(options_.Ini, folder, name);
    if (name.empty()) throw CannotRun{"no settings file named"};
    switch (ReadSettings(host_, host_.Values, folder, name)) {
      case SettingsResult::Loaded:
        return;
      case SettingsResult::NotFound:
        throw CannotRun{"settings file not found: " + options_.Ini};
      case SettingsResult::WrongVersion:
        throw CannotRun{"settings file has the wrong version: " + options_.Ini};
    }
  }

  void LoadProject(const std::string& projectFile) {
    LoadSettings();
    std::string folder;
    std::string name;
    SplitAtLastSeparator(projectFile, folder, name);
    if (folder.empty()) folder = "./";
    if (FileSystem::FileAbsent(folder, name)) {
      throw CannotRun{"project file not found: " + projectFile};
    }
    FileReference reference;
    reference.Setup(folder, name);
    project_ = std::make_unique<VarnProject>();
    if (project_->LoadFromFile(reference, "//", std::string(1, kTab))) {
      throw CannotRun{"project file has the wrong version: " + projectFile};
    }
  }

  // Imports every file that is not a dummy file; each problem is printed to Sink.
  void ImportAll(std::ostream& sink) {
    for (const auto& file : project_->Files()) {
      if (file->DummyFile) continue;
      ImportEventCollector collector([&](const ImportEvent& event) {
        Problem(sink, event.FileName + ":" + std::to_string(event.LineNumber) + ": " +
                          CommandLineHost::OneLine(ImportWarningText(event)));
      });
      file->SetListener(&collector);
      try {
        file->Import(project_.get());
      } catch (const VarnError& error) {
        FileAccess& source = file->DataSource();
        Problem(sink, source.FileName() + ":" + std::to_string(source.LineNumber()) + ": " +
                          CommandLineHost::OneLine(error.Description()));
        source.CloseFile();
      }
      file->SetListener(nullptr);
    }
  }

  void Problem(std::ostream& sink, const std::string& line) {
    sink << line << '\n';
    ++problems_;
  }

  // Every value of a field that names entries of a project file must name one there.
  void CheckReferences(const File& file, const std::string& entryName, Entry& entry, int depth) {
    if (depth > kMaxNesting) return;
    for (const auto& instance : entry.FieldInstances()) {
      const auto& field = instance->Field();
      if (!field) continue;
      if (field->ArgumentTypeType() == 2) {
        if (const auto nested = instance->ValueEntry()) {
          CheckReferences(file, entryName, *nested, depth + 1);
        }
        continue;
      }
      if (field->ArgumentTypeType() != 1 || !instance->HasValue()) continue;
      const std::string prefix =
          file.DataSource().FileName() + ": " + entryName + ": " + field->Name + ": ";
      File* other = nullptr;
      try {
        other = project_->Files().Item(field->ArgumentTypeText()).get();
      } catch (const VarnError&) {
        Problem(out_, prefix + "no project file keyed " + field->ArgumentTypeText());
        continue;
      }
      if (!other->Imported) continue;  // its own problems were reported already
      instance->ValueToObject(project_.get());
      if (!instance->ValueEntry()) {
        Problem(out_, prefix + "no entry named " + instance->ValueAsString() + " in " +
                          other->DataSource().FileName());
      }
    }
  }

  int Check(const std::string& projectFile) {
    LoadProject(projectFile);
    ImportAll(out_);
    for (const auto& file : project_->Files()) {
      if (!file->Imported) continue;
      for (const auto& entry : file->Entries()) CheckReferences(*file, entry->Name, *entry, 0);
    }
    if (problems_ == 0) {
      out_ << "No problems found.\n";
    } else {
      out_ << problems_ << (problems_ == 1 ? " problem" : " problems") << " found.\n";
    }
    return problems_ == 0 ? kClean : kProblems;
  }

  int Export(const std::string& projectFile) {
    LoadProject(projectFile);
    ImportAll(err_);
    try {
      project_->ExportAll();
    } catch (const ExportFailed& failed) {
      // Every other file was written; each one that was not is a problem of its own.
      for (const auto& failure : failed.Failures()) {
        Problem(err_, failure.FileName + ": " + CommandLineHost::OneLine(failure.Reason));
      }
    }
    return problems_ == 0 ? kClean : kProblems;
  }

  int Expand(const std::string& projectFile, const std::string& fileKey,
             const std::string& entryName) {
    if (options_.Template.has_value() == options_.TemplateFile.has_value()) {
      throw CannotRun{"expand needs exactly one of --template and --template-file", true};
    }
    std::string templateText;
    if (options_.Template) {
      templateText = *options_.Template;
    } else {
      try {
        templateText = FileSystem::ReadAll(*options_.TemplateFile);
      } catch (const VarnError&) {
        throw CannotRun{"template file not found: " + *options_.TemplateFile};
      }
    }
    LoadProject(projectFile);
    ImportAll(err_);
    File* file = nullptr;
    try {
      file = project_->Files().Item(fileKey).get();
    } catch (const VarnError&) {
      throw CannotRun{"no project file keyed " + fileKey};
    }
    const auto entry = file->Entries().ItemByName(entryName);
    if (!entry) throw CannotRun{"no entry named " + entryName + " in " + fileKey};
    out_ << ExpandTemplate(templateText, *entry, project_.get());
    return problems_ == 0 ? kClean : kProblems;
  }

  int Article(const std::string& projectFile, const std::string& key) {
    LoadProject(projectFile);
    out_ << GreatLibraryText(*project_).GLEntry(key);
    return kClean;
  }

  const Options& options_;
  std::ostream& out_;
  std::ostream& err_;
  CommandLineHost host_;
  std::unique_ptr<VarnProject> project_;
  int problems_ = 0;
};

}  // namespace

std::string CommandLineUsage() {
  return "varned-cli [--ini FILE] [--yes] COMMAND ARGS\n"
         "  --ini FILE  the settings file (default: VarnEd.ini in the current folder)\n"
         "  --yes       answer Yes to every question the editor would ask (default: No)\n"
         "\n"
         "  check PROJECT        load the project, import every file that is not a dummy file, "
         "and\n"
         "                       print each problem on one line, then a summary line\n"
         "  export PROJECT       load, import every non-dummy file, then do what Yes to\n"
         "                       \"Export all files now?\" does: the game file list, every "
         "imported\n"
         "                       editable file, and the display names; a file that holds data\n"
         "                       past its entry count is written (and that data lost) only\n"
         "                       with --yes. Exit 1 when a file was not written\n"
         "  expand PROJECT FILEKEY ENTRYNAME (--template TEXT | --template-file FILE)\n"
         "                       load, import every non-dummy file, print the expansion of the\n"
         "                       template for the first entry named ENTRYNAME of the file keyed\n"
         "                       FILEKEY, exactly, with no line break added\n"
         "  article PROJECT KEY  print the Great Library article with that key, exactly, with no\n"
         "                       line break added\n";
}

int RunCommandLine(const std::vector<std::string>& arguments, std::ostream& out,
                   std::ostream& err) {
  for (const auto& a : arguments) {
    if (a == "--help" || a == "-h") {
      out << CommandLineUsage();
      return kClean;
    }
  }
  try {
    const Options options = ParseOptions(arguments);
    Session session(options, out, err);
    return session.Run();
  } catch (const CannotRun& reason) {
    err << "varned-cli: " << reason.Reason << '\n';
    if (reason.ShowUsage) err << CommandLineUsage();
  } catch (const VarnError& error) {
    err << "varned-cli: " << CommandLineHost::OneLine(error.Description()) << '\n';
  } catch (const std::exception& error) {
    err << "varned-cli: " << error.what() << '\n';
  }
  return kCannotRun;
}

}  // namespace varn
