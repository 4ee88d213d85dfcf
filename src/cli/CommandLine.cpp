/*
 * Runs the command-line tool. RunCommandLine has CLI11 parse the arguments against
 * DeclareCommandLine's declarations, and ReadParsed turns what was parsed into Options. A Session
 * then loads the settings and the project, picks the command by its name, writes results to out
 * and notes and problems to err, and counts the problems it prints. Failures travel as exceptions
 * up to RunCommandLine: CannotRun for bad usage or unreadable input (exit 2), Refusal for an
 * operation that found a problem before writing (exit 1), and VarnError or any std::exception
 * (exit 2). Commands that change a file import every file, change it in memory, write every entry
 * to a scratch output, and only then export the whole project.
 */
#include "cli/CommandLine.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "cli/Declarations.h"
#include "cli/Json.h"
#include "greatlibrary/ExpandTemplate.h"
#include "greatlibrary/GreatLibraryGenerator.h"
#include "greatlibrary/GreatLibraryText.h"
#include "greatlibrary/ProjectProblems.h"
#include "project/ChangeList.h"
#include "project/ExportFailed.h"
#include "project/GameVersions.h"
#include "project/MassModify.h"
#include "project/Problems.h"
#include "project/ProjectCompare.h"
#include "project/ProjectSearch.h"
#include "project/ProjectSession.h"
#include "project/References.h"
#include "project/Settings.h"
#include "project/SettingsHost.h"
#include "project/TableCsv.h"
#include "project/VarnProject.h"
#include "structure/Structure.h"
#include "textio/CodePage.h"
#include "textio/FileAccess.h"
#include "textio/FileSystem.h"
#include "textio/Useful.h"
#include "textio/VarnError.h"

namespace varn {

namespace {

// The exit codes: 0 for a clean run, 1 for problems found or an operation refused, 2 for a run
// that could not go on.
constexpr int kClean = 0;
constexpr int kProblems = 1;
constexpr int kCannotRun = 2;

// A command line reason for giving up, printed on standard error.
struct CannotRun {
  std::string Reason;
};

// An operation that found a problem and changed nothing on disk.
struct Refusal {
  std::string Reason;
};

// Flattens the error to one line and adds a full stop when the text is empty or lacks one. For
// example, "Bad value" becomes "Bad value. Nothing was written." and an empty description becomes
// ". Nothing was written."
std::string NothingWritten(const VarnError& error) {
  std::string reason = OneLineMessage(error.Description());
  if (reason.empty() || reason.back() != '.') reason += '.';
  return reason + " Nothing was written.";
}

// Answers the editor's questions as the --yes flag says and prints what the editor would
// show in a message box on standard error.
class CommandLineHost : public SettingsHost {
 public:
  CommandLineHost(std::ostream& err, bool yes) : err_(err), yes_(yes) {}

  // The text is printed on one line. A box with only OK is answered OK. Any other set of buttons
  // gets Yes with --yes and No without it, and that answer is echoed after the text, so Cancel is
  // never returned.
  MsgAnswer Message(const std::string& text, MsgButtons buttons, MsgIcon) override {
    err_ << OneLineMessage(text);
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

 private:
  std::ostream& err_;
  bool yes_;
};

// The defaults are a settings file named VarnEd.ini in the working folder, and questions answered
// No.
struct Options {
  std::string Ini = "VarnEd.ini";
  bool Yes = false;
  std::vector<std::string> Words;  // the command and its arguments
  // The options of the command, each with its value ("" for one that takes none; the
  // values of a list joined by commas).
  std::map<std::string, std::string> Given;

  bool Has(const std::string& name) const { return Given.count(name) != 0; }
  // A flag given without a value yields an empty string, not nullopt; Has tells whether it was
  // given at all.
  std::optional<std::string> Value(const std::string& name) const {
    const auto at = Given.find(name);
    if (at == Given.end()) return std::nullopt;
    return at->second;
  }
  // Bad usage when more than one of Names is given.
  void AtMostOne(const std::vector<std::string>& names) const {
    // Only the first two names given are reported, in the order of Names. With --set, --plus and
    // --times all given, the message is "--set and --plus exclude each other".
    std::vector<std::string> given;
    for (const auto& name : names) {
      if (Has(name)) given.push_back(name);
    }
    if (given.size() > 1) throw CannotRun{given[0] + " and " + given[1] + " exclude each other"};
  }
};

std::string Joined(const std::vector<std::string>& values) {
  // No comma goes before the first value; an empty list gives an empty text.
  std::string text;
  for (const auto& value : values) text += (text.empty() ? "" : ",") + value;
  return text;
}

// What App parsed from Arguments: the command, its arguments and options, and the global
// options. A word that the app left over is bad usage named in one line.
Options ReadParsed(const CLI::App& app, const std::vector<std::string>& arguments) {
  // Only the first subcommand is taken. It is null when no word named a command.
  const CLI::App* command = app.get_subcommands().empty() ? nullptr : app.get_subcommands()[0];
  // After "--" a word that starts with "-" is no option, just one too many.
  const auto optionsEnd = std::find(arguments.begin(), arguments.end(), "--");
  // These are the words CLI11 left unused, including those left by the subcommand.
  for (const std::string& extra : app.remaining(true)) {
    if (extra == "--") continue;  // where the options ended
    // A leftover that looks like an option and stands before "--" is reported as one. The name is
    // cut at "=", so "--set=5" is named as "--set". If some declared command takes that option,
    // the current command is said not to take it; otherwise it is an unknown option.
    if (extra.size() > 1 && extra[0] == '-' &&
        std::find(arguments.begin(), optionsEnd, extra) != optionsEnd) {
      const std::string name = extra.substr(0, extra.find('='));
      // An empty filter lists every declared subcommand, not only the ones that were parsed.
      for (const CLI::App* other : app.get_subcommands({})) {
        if (command != nullptr && other->get_option_no_throw(name) != nullptr)
          throw CannotRun{command->get_name() + " does not take " + name};
      }
      throw CannotRun{"unknown option " + name + "; try --help"};
    }
    // Any other leftover is a spare positional word. With no command it is taken as an unknown
    // command; after a command it means too many arguments.
    if (command == nullptr) throw CannotRun{"unknown command " + extra + "; try --help"};
    throw CannotRun{command->get_name() + ": wrong number of arguments"};
  }
  if (command == nullptr) throw CannotRun{"no command given; try --help"};

  Options options;
  // When --ini is given more than once, the last value wins.
  if (const CLI::Option* ini = app.get_option("--ini"); ini->count() != 0) {
    options.Ini = ini->results().back();
  }
  options.Yes = app.get_option("--yes")->count() != 0;
  options.Words.push_back(command->get_name());
  // Positional arguments go into Words in the order they were declared, each as its first result;
  // every other option goes into Given.
  for (const CLI::Option* option : command->get_options()) {
    if (option->count() == 0) continue;
    if (!option->nonpositional()) {
      options.Words.push_back(option->results().front());
      continue;
    }
    const std::string name = option->get_name();
    // For a list option, every use is kept and joined by commas. Any other option given twice is
    // refused, and a flag that takes no value is stored as "".
    if (option->get_multi_option_policy() == CLI::MultiOptionPolicy::TakeAll) {
      options.Given[name] = Joined(option->results());
    } else if (option->count() > 1) {
      throw CannotRun{name + " is given twice"};
    } else {
      options.Given[name] = option->get_expected_max() == 0 ? "" : option->results().front();
    }
  }
  return options;
}

// The names of a comma-separated list, in order.
std::vector<std::string> SplitNames(const std::string& list) {
  // The result always holds at least one name. An empty list gives one empty name, and "a,,b"
  // gives "a", "" and "b"; an empty name then matches nothing wherever it is looked up.
  std::vector<std::string> names;
  std::size_t start = 0;
  for (;;) {
    const auto comma = list.find(',', start);
    names.push_back(
        list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return names;
    start = comma + 1;
  }
}

// The session of one command: settings, host and the loaded project.
class Session {
 public:
  Session(const Options& options, std::ostream& out, std::ostream& err)
      : options_(options),
        out_(out),
        err_(err),
        host_(err, options.Yes),
        session_(host_, host_.Values) {
    // Registers the host so that editor code reporting messages reaches this host; the destructor
    // unregisters it last.
    SetHost(&host_);
  }
  ~Session() {
    // The game's versions share the structures of the project's files.
    game_.reset();
    // The session is closed while the host is still registered, so anything it reports during the
    // close still reaches err.
    session_.Close();
    SetHost(nullptr);
  }

  // Words[0] is always the command's name. For diff, a missing FILEKEY is passed on as an empty
  // text, which means every file.
  int Run() {
    const auto& words = options_.Words;
    const std::string& command = words[0];
    // The declarations ask for the arguments each command needs; only diff has one to spare.
    if (command == "check") return Check(words[1]);
    if (command == "export") return Export(words[1]);
    if (command == "expand") return Expand(words[1], words[2], words[3]);
    if (command == "article") return Article(words[1], words[2]);
    if (command == "modify") return Modify(words[1], words[2], words[3]);
    if (command == "generate") return Generate(words[1], words[2]);
    if (command == "find") return Find(words[1], words[2]);
    if (command == "references") return References(words[1], words[2], words[3]);
    if (command == "table") return Table(words[1], words[2]);
    if (command == "diff") return Diff(words[1], words.size() == 3 ? words[2] : std::string());
    throw CannotRun{"unknown command " + command + "; try --help"};
  }

 private:
  void LoadSettings() {
    // The path is tested as a folder first, because splitting a folder path could yield a name
    // that reads as a file.
    if (FileSystem::IsFolder(options_.Ini)) {
      throw CannotRun{"--ini names a folder, not a settings file: " + options_.Ini};
    }
    std::string folder;
    std::string name;
    SplitAtLastSeparator(options_.Ini, folder, name);
    // The name is empty when --ini ends with a separator.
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
    // The settings are read before every project load, so each command that opens a project also
    // needs a readable settings file.
    LoadSettings();
    std::string folder;
    std::string name;
    SplitAtLastSeparator(projectFile, folder, name);
    // A bare file name is looked for in the working folder.
    if (folder.empty()) folder = "./";
    FileReference reference;
    reference.Setup(folder, name);
    switch (session_.Open(reference)) {
      case OpenOutcome::Opened:
        break;
      case OpenOutcome::NotFound:
        throw CannotRun{"project file not found: " + projectFile};
      case OpenOutcome::WrongVersion:
        throw CannotRun{"project file has the wrong version: " + projectFile};
    }
    // The project is owned by session_ and stays valid until the destructor closes the session.
    project_ = session_.Project();
  }

  // Imports every file that is not a dummy file; each problem is printed to Sink.
  void ImportAll(std::ostream& sink) {
    // Each problem printed adds to problems_. Most commands go on after this but then end with
    // exit 1.
    for (const auto& problem : ImportEveryFile(*project_)) PrintProblem(sink, problem);
  }

  void PrintProblem(std::ostream& sink, const varn::Problem& problem) {
    PrintProblem(sink, ProblemText(problem));
  }

  void PrintProblem(std::ostream& sink, const std::string& line) {
    sink << line << '\n';
    ++problems_;
  }

  // True for --format json, false for text (the default).
  bool JsonFormat() const {
    // Diff checks --format itself, because it also allows markdown.
    const std::string format = options_.Value("--format").value_or("text");
    if (format != "text" && format != "json")
      throw CannotRun{"--format takes text or json, not " + format};
    return format == "json";
  }

  // The codes that --ignore names; an unknown one is bad usage.
  IgnoredCodes IgnoredByOption() const {
    // Each comma-separated name must be a known problem code. This is checked before the project
    // loads, so bad usage costs no loading.
    IgnoredCodes ignored;
    const auto list = options_.Value("--ignore");
    if (!list) return ignored;
    for (const auto& name : SplitNames(*list)) {
      const auto code = ProblemCodeNamed(name);
      if (!code)
        throw CannotRun{"--ignore: no problem code is named " + name + "; try check --help"};
      ignored.insert(*code);
    }
    return ignored;
  }

  int Check(const std::string& projectFile) {
    // The usage options are checked before anything is loaded.
    const bool json = JsonFormat();
    IgnoredCodes ignored = IgnoredByOption();
    LoadProject(projectFile);
    IgnoreList ignoreFile = ReadIgnoreFile(IgnoreFileOf(*project_));
    ignored.insert(ignoreFile.Codes.begin(), ignoreFile.Codes.end());
    // The list starts with the ignore file's own problems, followed by those of the import and
    // then those of the entries. The codes ignored, from --ignore and from the ignore file, are
    // removed from the whole list.
    std::vector<Problem> problems = std::move(ignoreFile.Problems);
    // A braced list is evaluated from left to right, so every file is imported before the entry
    // problems are gathered.
    for (std::vector<Problem> more : {ImportEveryFile(*project_), EntryProblems(*project_)}) {
      problems.insert(problems.end(), std::make_move_iterator(more.begin()),
                      std::make_move_iterator(more.end()));
    }
    problems = WithoutIgnored(std::move(problems), ignored);
    if (json) {
      out_ << "{\"problems\":[";
      for (const Problem& problem : problems) {
        // A comma goes before every element except the first, which is found by comparing its
        // address with the start of the vector.
        out_ << (&problem == problems.data() ? "" : ",")
             << "{\"code\":" << JsonString(ProblemCodeName(problem.Code))
             << ",\"file\":" << JsonString(problem.FileName)
             << ",\"line\":" << (problem.Line ? std::to_string(*problem.Line) : "null")
             << ",\"entry\":" << JsonOrNull(problem.EntryName)
             << ",\"field\":" << JsonOrNull(problem.FieldName)
             << ",\"message\":" << JsonString(problem.Message) << "}";
      }
      out_ << "],\"count\":" << problems.size() << "}\n";
    } else {
      for (const Problem& problem : problems) out_ << ProblemText(problem) << '\n';
      if (problems.empty()) {
        out_ << "No problems found.\n";
      } else {
        out_ << problems.size() << (problems.size() == 1 ? " problem" : " problems") << " found.\n";
      }
    }
    // Check prints its problems directly and does not go through PrintProblem, so only this list
    // decides the exit code.
    return problems.empty() ? kClean : kProblems;
  }

  // An empty text is null in JSON: no entry, no field.
  static std::string JsonOrNull(const std::string& text) {
    return text.empty() ? "null" : JsonString(text);
  }

  int Export(const std::string& projectFile) {
    LoadProject(projectFile);
    ImportAll(err_);
    try {
      // Import problems were already counted. ExportFailed names each file that was not written,
      // and each of these adds one more problem.
      project_->ExportAll();
    } catch (const ExportFailed& failed) {
      // Every other file was written; each one that was not is a problem of its own.
      for (const auto& failure : failed.Failures()) {
        PrintProblem(err_, failure.FileName + ": " + OneLineMessage(failure.Reason));
      }
    }
    return problems_ == 0 ? kClean : kProblems;
  }

  int Expand(const std::string& projectFile, const std::string& fileKey,
             const std::string& entryName) {
    const auto templateFile = options_.Value("--template-file");
    // Has equals has_value when both options are given or neither is; either case is bad usage.
    if (options_.Has("--template") == templateFile.has_value()) {
      throw CannotRun{"expand needs exactly one of --template and --template-file"};
    }
    std::string templateText;
    if (templateFile) {
      try {
        // The template is read before the project loads, so a missing template file stops the
        // command early.
        templateText = FileSystem::ReadAll(*templateFile);
      } catch (const VarnError&) {
        throw CannotRun{"template file not found: " + *templateFile};
      }
    } else {
      templateText = *options_.Value("--template");
    }
    LoadProject(projectFile);
    ImportAll(err_);
    File* file = ProjectFileKeyed(fileKey);
    const auto entry = file->Entries().ItemByName(entryName);
    if (!entry) throw CannotRun{"no entry named " + entryName + " in " + fileKey};
    std::string article;
    try {
      article = ExpandTemplate(templateText, *entry, project_);
    } catch (const VarnError& error) {
      // A template that cannot be expanded ends the command with exit 1 and nothing printed to
      // out.
      throw Refusal{NothingWritten(error)};
    }
    out_ << article;
    // The article is printed even when the import had problems; those problems make the exit code
    // 1.
    return problems_ == 0 ? kClean : kProblems;
  }

  int Article(const std::string& projectFile, const std::string& key) {
    LoadProject(projectFile);
    // No file is imported here; the text for Key is printed as GreatLibraryText gives it, and the
    // exit code is always 0.
    out_ << GreatLibraryText(*project_).GLEntry(key);
    return kClean;
  }

  File* ProjectFileKeyed(const std::string& fileKey) const {
    // Contains is checked first, so Item is never asked for a key the project lacks.
    if (!project_->Files().Contains(fileKey)) throw CannotRun{"no project file keyed " + fileKey};
    return project_->Files().Item(fileKey).get();
  }

  // The file an operation works on: imported, made of entries, and (to be written back)
  // editable.
  File& OperationFile(const std::string& fileKey, const std::string& command) const {
    // The checks run in order: the file must be readable, then its format must be 1 or 3, then it
    // must be editable. Editability is required only by modify and table --import; generate passes
    // its own name and is not held to it.
    File& file = *ProjectFileKeyed(fileKey);
    const std::string name = file.DataSource().FileName();
    if (file.DummyFile || !file.Imported) throw CannotRun{name + " could not be read"};
    const int format = file.Structure()->Format();
    if (format != 1 && format != 3) throw CannotRun{name + " is not made of entries"};
    if ((command == "modify" || command == "table --import") && !file.Editable) {
      throw CannotRun{name + " is not editable"};
    }
    return file;
  }

  // The keys of the entries of File named by --entries; null when it is not given.
  std::optional<std::set<std::string>> SelectedKeys(const File& file) const {
    const auto list = options_.Value("--entries");
    if (!list) return std::nullopt;
    std::set<std::string> keys;
    // Every entry that carries a given name is selected, so several entries sharing one name are
    // all selected. A name that matches no entry is bad usage.
    for (const auto& name : SplitNames(*list)) {
      bool found = false;
      for (const auto& entry : file.Entries()) {
        if (entry->Name != name) continue;
        keys.insert(entry->Key);
        found = true;
      }
      if (!found) {
        throw CannotRun{"no entry named " + name + " in " + file.DataSource().FileName()};
      }
    }
    return keys;
  }

  // Every entry of File written to nowhere, so a value that cannot be written stops the
  // command before any file is changed.
  static void CheckWritable(File& file) {
    // Files that were not imported or are not editable are skipped.
    if (!file.Imported || !file.Editable) return;
    FileAccess& source = file.DataSource();
    FileAccess scratch;
    scratch.Setup(source.CommentChar(), source.DelimiterChar(), 0);
    // The scratch output is opened on the file's own reference. It is aborted on both paths, so
    // the file on disk is not replaced.
    scratch.SetFileByReference(*source.Reference());
    scratch.OpenFileForOutput();
    try {
      for (const auto& entry : file.Entries()) entry->WriteToFile(scratch, "");
    } catch (const VarnError& error) {
      scratch.AbortOutput();
      throw Refusal{NothingWritten(error)};
    }
    scratch.AbortOutput();
  }

  void ChooseModification(MassModify& modify, MassModifyChoices& choices, File& file,
                          const std::string& fieldName) const {
    const std::string fileName = file.DataSource().FileName();
    // The field is looked up by name through MassModify; an unknown name stops the command before
    // anything changes.
    choices.TargetField = modify.FieldByName(fieldName);
    if (!choices.TargetField) throw CannotRun{"no field named " + fieldName + " in " + fileName};
    // Modify has already made sure that at most one of these two flags is given, and at most one
    // of the four modifications below.
    if (options_.Has("--add-field")) choices.WhetherToAdd = WhetherToAdd::AddLacking;
    if (options_.Has("--remove-field")) choices.WhetherToAdd = WhetherToAdd::RemoveAll;
    const std::vector<std::pair<std::string, Modification>> modifications = {
        {"--set", Modification::SetTo},
        {"--append", Modification::Append},
        {"--plus", Modification::Add},
        {"--times", Modification::MultiplyBy}};
    for (const auto& [option, modification] : modifications) {
      if (const auto operand = options_.Value(option)) {
        choices.Modify = true;
        choices.Modification = modification;
        choices.Operand = *operand;
      }
    }
    // Rounding stays on unless --no-round is given.
    choices.RoundOff = !options_.Has("--no-round");
    if (const auto keys = SelectedKeys(file)) {
      choices.SelectedOnly = true;
      choices.SelectedKeys = *keys;
    }
  }

  void ChooseRestriction(MassModify& modify, MassModifyChoices& choices, File& file) const {
    const auto restrictionField = options_.Value("--restrict");
    if (!restrictionField) return;
    choices.Restrict = true;
    choices.RestrictionField = modify.FieldByName(*restrictionField);
    if (!choices.RestrictionField) {
      throw CannotRun{"no field named " + *restrictionField + " in " +
                      file.DataSource().FileName()};
    }
    if (options_.Has("--numerical")) choices.SortingMethod = SortingMethod::Numerical;
    // Without --order, the bounds are taken exactly as given; Modify has made sure that both
    // --from and --to are there.
    if (!options_.Has("--order")) {
      choices.From = *options_.Value("--from");
      choices.To = *options_.Value("--to");
      return;
    }
    choices.SortingMethod = SortingMethod::OrderInReferencedFile;
    // The problem of a field without entries to order is named before its list is read.
    if (const std::string problem = modify.Problem(choices); !problem.empty()) {
      throw CannotRun{problem};
    }
    // These are the names of the entries in the file the restriction field refers to.
    const auto names = modify.ReferencedEntryNames(*choices.RestrictionField);
    const std::string referenced = choices.RestrictionField->ArgumentTypeText();
    // The window starts both lists at the first entry of the referenced file.
    const auto bound = [&](const std::string& option) {
      const auto name = options_.Value(option);
      // A missing bound is the first referenced name, or "" when there are none. For example, with
      // names A, B and C and only --to C given, the range runs from A to C.
      if (!name) return names.empty() ? std::string() : names.front();
      if (std::find(names.begin(), names.end(), *name) == names.end()) {
        throw CannotRun{"no entry named " + *name + " in the file keyed " + referenced};
      }
      return *name;
    };
    choices.From = bound("--from");
    choices.To = bound("--to");
  }

  int Modify(const std::string& projectFile, const std::string& fileKey,
             const std::string& fieldName) {
    // All usage is checked before the project loads.
    options_.AtMostOne({"--add-field", "--remove-field"});
    options_.AtMostOne({"--set", "--append", "--plus", "--times"});
    options_.AtMostOne({"--alphabetical", "--numerical", "--order"});
    if (!options_.Has("--restrict")) {
      for (const char* option : {"--from", "--to", "--alphabetical", "--numerical", "--order"}) {
        if (options_.Has(option)) throw CannotRun{std::string(option) + " needs --restrict"};
      }
    } else if (!options_.Has("--order") && (!options_.Has("--from") || !options_.Has("--to"))) {
      throw CannotRun{"--restrict needs --from and --to"};
    }
    LoadProject(projectFile);
    ImportAll(err_);
    File& file = OperationFile(fileKey, "modify");
    MassModify modify(*project_, file);
    MassModifyChoices choices = modify.DefaultChoices(nullptr);
    ChooseModification(modify, choices, file, fieldName);
    ChooseRestriction(modify, choices, file);
    // The whole set of choices is checked once more after both have been filled in.
    if (const std::string problem = modify.Problem(choices); !problem.empty()) {
      throw CannotRun{problem};
    }
    // Go changes only the entries in memory. Any outcome other than Done ends with exit 1, and
    // nothing is written.
    const MassModifyResult result = modify.Go(choices);
    if (result.Outcome != MassModifyOutcome::Done) return kProblems;
    // A value that cannot be written raises Refusal here, before ExportAll has touched any file.
    CheckWritable(file);
    project_->ExportAll();
    out_ << result.EntriesChanged << " entries changed\n";
    return problems_ == 0 ? kClean : kProblems;
  }

  // The file's table as CSV, or a CSV read back into its entries and exported. A cell that
  // does not fit is named and nothing is written.
  int Table(const std::string& projectFile, const std::string& fileKey) {
    const auto csvFile = options_.Value("--import");
    // Exactly one of --csv and --import must be given; Has equals has_value when both or neither
    // are given.
    if (options_.Has("--csv") == csvFile.has_value()) {
      throw CannotRun{"table needs exactly one of --csv and --import"};
    }
    std::string csv;
    if (csvFile) {
      // The CSV file is read before the project loads, so a path that is a folder or cannot be
      // read stops the command early.
      if (FileSystem::IsFolder(*csvFile)) throw CannotRun{*csvFile + " is a folder"};
      try {
        csv = FileSystem::ReadAll(*csvFile);
      } catch (const VarnError&) {
        throw CannotRun{"cannot read " + *csvFile};
      }
    }
    LoadProject(projectFile);
    ImportAll(err_);
    File& file = OperationFile(fileKey, csvFile ? "table --import" : "table");
    // The table is built over the file together with the project's files.
    const EntryTable table(file, &project_->Files());
    if (!csvFile) {
      WriteTableCsv(table, out_);
      return problems_ == 0 ? kClean : kProblems;
    }
    const TableEdit edit = ReadTableCsv(table, csv);
    // A CSV with an error changes nothing and ends with exit 1, the file's name put before the
    // error.
    if (!edit.Error.empty()) throw Refusal{*csvFile + ": " + edit.Error};
    if (!edit.NewEntries.empty()) {
      // With one new entry the question reads "The CSV names 1 entry that X does not have. Add it
      // at its end?". The host prints it to err, so only --yes lets the new entries in; without it
      // the command is refused.
      const std::size_t added = edit.NewEntries.size();
      const std::string question = "The CSV names " + std::to_string(added) +
                                   (added == 1 ? " entry that " : " entries that ") +
                                   file.DataSource().FileName() + " does not have. Add " +
                                   (added == 1 ? "it" : "them") + " at its end?";
      if (host_.Message(question, MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes) {
        throw Refusal{"nothing written"};
      }
    }
    // A CSV that changes nothing is refused only after the question about new entries, so the
    // question can still be printed.
    if (edit.Empty()) throw Refusal{"the CSV changes nothing; nothing written"};
    ApplyTableEdit(file, edit);
    file.Changed = true;
    CheckWritable(file);
    project_->ExportAll();
    out_ << edit.Values.size() << " entries changed, " << edit.NewEntries.size()
         << " entries added\n";
    return problems_ == 0 ? kClean : kProblems;
  }

  int Generate(const std::string& projectFile, const std::string& fileKey) {
    // These pairs are checked before any template file is read.
    options_.AtMostOne({"--template", "--template-file"});
    options_.AtMostOne({"--articles", "--no-articles"});
    // The template text is empty when neither option is given.
    std::string templateText = options_.Value("--template").value_or("");
    if (const auto templateFile = options_.Value("--template-file")) {
      try {
        templateText = LoadTemplate(*templateFile);
      } catch (const VarnError&) {
        throw CannotRun{"template file not found: " + *templateFile};
      }
    }
    LoadProject(projectFile);
    ImportAll(err_);
    File& file = OperationFile(fileKey, "generate");
    // Generating needs both the structure's Great Library flag and its Great Library field.
    if (!file.Structure()->HasGL || !file.Structure()->GLField()) {
      throw CannotRun{file.DataSource().FileName() + " has no Great Library link"};
    }
    GreatLibraryGenerator generator(*project_);
    GreatLibraryChoices choices = generator.DefaultChoices();
    if (const auto key = options_.Value("--icon-field")) {
      // The icon field is looked up by key in the generator's icon file, not in the file being
      // generated.
      auto field = generator.IconFieldByKey(*key);
      if (!field) {
        throw CannotRun{"no field keyed " + *key + " in " +
                        generator.IconFile().DataSource().FileName()};
      }
      GreatLibraryGenerator::ChooseIconField(choices, std::move(field));
    }
    if (const auto iconTemplate = options_.Value("--icon-template")) {
      choices.IconTemplate = *iconTemplate;
    }
    if (options_.Has("--articles")) choices.EditGL = true;
    if (options_.Has("--no-articles")) choices.EditGL = false;
    choices.GLTemplate = templateText;
    if (const auto keys = SelectedKeys(file)) {
      choices.GenerateOnSelected = true;
      choices.SelectedKeys = *keys;
    }
    // Articles are held back until WriteArticles. Both files are then checked for writability
    // before any article or file is written.
    generator.HoldArticles = true;
    GenerateResult result;
    try {
      result = generator.Generate(file, choices);
    } catch (const VarnError& error) {
      throw Refusal{NothingWritten(error)};
    }
    // A generation that does not end as Done gives exit 1 and writes nothing.
    if (result.Outcome != GenerateOutcome::Done) return kProblems;
    CheckWritable(file);
    CheckWritable(generator.IconFile());
    generator.WriteArticles();
    project_->ExportAll();
    out_ << result.EntriesProcessed << " entries processed\n";
    return problems_ == 0 ? kClean : kProblems;
  }

  // Found lines go to the output; nothing found is said on standard error and is exit 1,
  // as are problems of the import.
  int Listed(std::size_t count, const std::string& nothing) {
    // An empty result gives exit 1 even without import problems.
    if (count == 0) err_ << "varned-cli: " << nothing << '\n';
    return count == 0 || problems_ != 0 ? kProblems : kClean;
  }

  int Find(const std::string& projectFile, const std::string& text) {
    FindOptions find{text, options_.Has("--regex"), options_.Has("--match-case")};
    // An empty text to find is refused before the format is checked or the project loads.
    if (find.Text.empty()) throw CannotRun{"find needs a text to look for"};
    const bool json = JsonFormat();
    if (find.Regex) {
      // A bad regular expression is named before loading.
      if (const std::string problem = RegexProblem(text); !problem.empty()) {
        throw CannotRun{"the regular expression " + text + " " + problem};
      }
    }
    LoadProject(projectFile);
    ImportAll(err_);
    const FindResult result = FindInProject(*project_, find);
    if (json) {
      out_ << "{\"matches\":[";
      for (const auto& found : result.Found) {
        out_ << (&found == result.Found.data() ? "" : ",")
             << "{\"file\":" << JsonString(found.InFile->DataSource().FileName())
             << ",\"entry\":" << JsonString(found.FoundEntry->Name.str())
             << ",\"field\":" << JsonOrNull(found.FieldName)
             << ",\"value\":" << JsonString(found.Value) << "}";
      }
      out_ << "],\"count\":" << result.Found.size() << ",\"skipped\":" << result.SkippedValues
           << "}\n";
    } else {
      for (const auto& found : result.Found) {
        out_ << found.InFile->DataSource().FileName() << ": " << found.FoundEntry->Name.str()
             << ": " << (found.FieldName.empty() ? "(name)" : found.FieldName) << ": "
             << found.Value << '\n';
      }
    }
    // The note about values skipped because of their length does not change the exit code.
    if (result.SkippedValues != 0) {
      err_ << "varned-cli: " << result.SkippedValues << " values longer than "
           << result.LongestValue << " characters were not searched\n";
    }
    return Listed(result.Found.size(), "nothing found");
  }

  int Diff(const std::string& projectFile, const std::string& fileKey) {
    const std::string format = options_.Value("--format").value_or("text");
    if (format != "text" && format != "json" && format != "markdown")
      throw CannotRun{"--format takes text, json or markdown, not " + format};
    const auto against = options_.Value("--against");
    // --against compares with one given version, so it needs one file.
    if (against && fileKey.empty()) throw CannotRun{"--against needs a FILEKEY"};
    LoadProject(projectFile);
    std::vector<File*> files;
    // With a key only that file is compared; without one, every file that is not a dummy file.
    if (!fileKey.empty()) {
      files.push_back(ProjectFileKeyed(fileKey));
    } else {
      for (const auto& file : project_->Files())
        if (!file->DummyFile) files.push_back(file.get());
    }
    // Only the files compared are read; nothing is written.
    std::vector<FileComparison> comparisons;
    std::size_t unreadable = 0;
    // The game's versions are read only when --against is not given. They are built from the
    // default project named in the settings.
    if (!against) game_ = std::make_unique<GameVersions>(host_.Values.DefaultProjectRef);
    for (File* file : files) {
      const std::string version = against ? *against : game_->Of(*project_, *file).FullName;
      // A file with no version is bad usage when its key was given. When every file is compared,
      // it is left out without a word.
      if (version.empty()) {
        if (!fileKey.empty())
          throw CannotRun{file->DataSource().FileName() + " has no game's version to compare with"};
        continue;
      }
      // LoadProject imports nothing, so only the files being compared are imported here.
      if (!file->Imported) {
        for (const auto& problem : ImportFiles(*project_, {file})) PrintProblem(err_, problem);
      }
      // A file or version that cannot be read is named with its reason; the rest goes on.
      if (!file->Imported) {
        // A file still not imported after its import is named and counted as unreadable, and the
        // comparison goes on with the next file.
        err_ << "varned-cli: " << file->DataSource().FileName() << " could not be read\n";
        ++unreadable;
        continue;
      }
      std::string problem;
      if (against) {
        try {
          comparisons.push_back(CompareWithVersion(*file, version));
        } catch (const VarnError& error) {
          problem = error.Description();
        }
      } else {
        GameVersions::Comparison game = game_->Compare(*project_, *file);
        problem = game.Problem;
        if (problem.empty()) comparisons.push_back(std::move(game.Result));
      }
      if (!problem.empty()) {
        err_ << "varned-cli: " << OneLineMessage(problem) << '\n';
        ++unreadable;
      }
    }
    // The totals and the chosen report cover only the comparisons that succeeded.
    const ChangeTotals totals = TotalsOf(comparisons);
    if (format == "json") {
      PrintDiffJson(comparisons, totals);
    } else if (format == "markdown") {
      out_ << ChangeListMarkdown(comparisons);
    } else {
      out_ << ChangeListText(comparisons);
    }
    // Any unreadable file or version gives exit 2 even though a report was printed. Otherwise the
    // exit code is 1 when any file changed and 0 when none did.
    if (unreadable != 0) return kCannotRun;
    return totals.Files == 0 ? kClean : kProblems;
  }

  void PrintDiffJson(const std::vector<FileComparison>& comparisons, const ChangeTotals& totals) {
    out_ << "{\"files\":[";
    bool firstFile = true;
    for (const FileComparison& each : comparisons) {
      out_ << (firstFile ? "" : ",") << "{\"key\":" << JsonString(each.Key)
           << ",\"file\":" << JsonString(each.FileName)
           << ",\"against\":" << JsonString(each.Against);
      firstFile = false;
      // A plain-text file is reported by its line counts only; a file of entries lists its entries
      // with their fields.
      if (each.PlainText) {
        out_ << ",\"linesAdded\":" << each.Text.LinesAdded
             << ",\"linesRemoved\":" << each.Text.LinesRemoved << "}";
        continue;
      }
      out_ << ",\"entries\":[";
      bool firstEntry = true;
      for (const EntryDifference& entry : each.Entries.Entries) {
        out_ << (firstEntry ? "" : ",") << "{\"entry\":" << JsonString(entry.Entry)
             << ",\"change\":\"" << KindWord(entry)
             << "\",\"moved\":" << (entry.Moved ? "true" : "false");
        firstEntry = false;
        if (!entry.DisplayName.empty())
          out_ << ",\"displayName\":" << JsonString(entry.DisplayName);
        out_ << ",\"fields\":[";
        bool firstField = true;
        for (const FieldDifference& field : entry.Fields) {
          // An old or new side that holds no value is written as null rather than as an empty
          // list.
          out_ << (firstField ? "" : ",") << "{\"field\":" << JsonString(field.Field)
               << ",\"old\":" << (field.OldHeld ? JsonList(field.Old) : "null")
               << ",\"new\":" << (field.NewHeld ? JsonList(field.New) : "null") << "}";
          firstField = false;
        }
        out_ << "]}";
      }
      out_ << "]}";
    }
    out_ << "],\"added\":" << totals.Added << ",\"removed\":" << totals.Removed
         << ",\"moved\":" << totals.Moved << ",\"changed\":" << totals.Changed
         << ",\"filesChanged\":" << totals.Files << "}\n";
  }

  int References(const std::string& projectFile, const std::string& fileKey,
                 const std::string& entryName) {
    const bool json = JsonFormat();
    LoadProject(projectFile);
    ImportAll(err_);
    File& file = *ProjectFileKeyed(fileKey);
    // The entry is looked up by name in the file of the given key; an unknown name is bad usage.
    const auto entry = file.Entries().ItemByName(entryName);
    if (!entry) {
      throw CannotRun{"no entry named " + entryName + " in " + file.DataSource().FileName()};
    }
    const auto references = ReferencesTo(*project_, file, *entry);
    if (json) {
      out_ << "{\"references\":[";
      for (const auto& reference : references) {
        out_ << (&reference == references.data() ? "" : ",")
             << "{\"file\":" << JsonString(reference.ReferringFile->DataSource().FileName())
             << ",\"entry\":" << JsonString(reference.ReferringEntry->Name.str())
             << ",\"field\":" << JsonString(reference.FieldName()) << "}";
      }
      out_ << "],\"count\":" << references.size() << "}\n";
    } else {
      for (const auto& reference : references) {
        out_ << reference.ReferringFile->DataSource().FileName() << ": "
             << reference.ReferringEntry->Name.str() << ": " << reference.FieldName() << '\n';
      }
    }
    // No references gives exit 1 with a note on err, as does any import problem.
    return Listed(references.size(), "no entry refers to " + entryName);
  }

  const Options& options_;
  std::ostream& out_;
  std::ostream& err_;
  CommandLineHost host_;
  ProjectSession session_;
  VarnProject* project_ = nullptr;  // the session's, once loaded
  // The game's versions of the project's files, read when diff first asks.
  std::unique_ptr<GameVersions> game_;
  int problems_ = 0;
};

}  // namespace

int RunCommandLine(const std::vector<std::string>& arguments, std::ostream& out,
                   std::ostream& err) {
  const auto app = DeclareCommandLine();
  try {
    try {
      // CLI11 reads a vector of words in reverse order, taking them from its back, so the
      // arguments are passed reversed.
      app->parse(std::vector<std::string>(arguments.rbegin(), arguments.rend()));
    } catch (const CLI::CallForHelp&) {
      // Help is printed to out and counts as a clean run.
      out << app->help();  // the command's own help after its name
      return kClean;
    } catch (const CLI::CallForVersion&) {
      out << VersionText() << '\n';
      return kClean;
    } catch (const CLI::RequiredError&) {
      // Only the arguments of a command are required.
      throw CannotRun{app->get_subcommands().at(0)->get_name() + ": wrong number of arguments"};
    } catch (const CLI::ArgumentMismatch& mismatch) {
      const std::string what = mismatch.what();
      // The text of CLI11's message up to its first colon is used as the option's name.
      throw CannotRun{what.substr(0, what.find(':')) + " needs a value"};
    } catch (const CLI::ParseError& error) {
      throw CannotRun{error.what()};
    }
    // ReadParsed receives the arguments in their own order so that it can find where "--" stands.
    const Options options = ReadParsed(*app, arguments);
    Session session(options, out, err);
    return session.Run();
  } catch (const CannotRun& reason) {
    err << "varned-cli: " << reason.Reason << '\n';
  } catch (const Refusal& refusal) {
    err << "varned-cli: " << refusal.Reason << '\n';
    return kProblems;
  } catch (const VarnError& error) {
    err << "varned-cli: " << OneLineMessage(error.Description()) << '\n';
  } catch (const std::exception& error) {
    err << "varned-cli: " << error.what() << '\n';
  }
  return kCannotRun;
}

}  // namespace varn
