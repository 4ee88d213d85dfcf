#include "cli/CommandLine.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>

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
#include "project/VarnProject.h"
#include "structure/Structure.h"
#include "textio/CodePage.h"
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

// An operation that found a problem and changed nothing on disk.
struct Refusal {
  std::string Reason;
};

std::string NothingWritten(const VarnError& error) {
  std::string reason = ReplaceAll(error.Description(), kCrLf, "; ");
  if (reason.empty() || reason.back() != '.') reason += '.';
  return reason + " Nothing was written.";
}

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

// An option of a command: its name, whether a value follows it, and the commands it
// belongs to.
struct OptionRule {
  const char* Name;
  bool TakesValue;
  std::vector<std::string> Commands;
};

const std::vector<OptionRule>& CommandOptions() {
  static const std::vector<OptionRule> options = {
      {"--template", true, {"expand", "generate"}},
      {"--template-file", true, {"expand", "generate"}},
      {"--entries", true, {"modify", "generate"}},
      {"--add-field", false, {"modify"}},
      {"--remove-field", false, {"modify"}},
      {"--set", true, {"modify"}},
      {"--append", true, {"modify"}},
      {"--plus", true, {"modify"}},
      {"--times", true, {"modify"}},
      {"--no-round", false, {"modify"}},
      {"--restrict", true, {"modify"}},
      {"--from", true, {"modify"}},
      {"--to", true, {"modify"}},
      {"--alphabetical", false, {"modify"}},
      {"--numerical", false, {"modify"}},
      {"--order", false, {"modify"}},
      {"--icon-field", true, {"generate"}},
      {"--icon-template", true, {"generate"}},
      {"--articles", false, {"generate"}},
      {"--no-articles", false, {"generate"}},
      {"--against", true, {"diff"}},
      {"--format", true, {"diff"}},
      {"--regex", false, {"find"}},
      {"--match-case", false, {"find"}},
  };
  return options;
}

struct Options {
  std::string Ini = "VarnEd.ini";
  bool Yes = false;
  std::vector<std::string> Words;  // the command and its arguments
  // The options of the command, each with its value ("" for one that takes none).
  std::map<std::string, std::string> Given;

  bool Has(const std::string& name) const { return Given.count(name) != 0; }
  std::optional<std::string> Value(const std::string& name) const {
    const auto at = Given.find(name);
    if (at == Given.end()) return std::nullopt;
    return at->second;
  }
  // Bad usage when more than one of Names is given.
  void AtMostOne(const std::vector<std::string>& names) const {
    std::vector<std::string> given;
    for (const auto& name : names) {
      if (Has(name)) given.push_back(name);
    }
    if (given.size() > 1)
      throw CannotRun{given[0] + " and " + given[1] + " exclude each other", true};
  }
};

Options ParseOptions(const std::vector<std::string>& arguments) {
  Options options;
  bool optionsEnded = false;  // after "--" every argument is a word, even "-5"
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    if (optionsEnded) {
      options.Words.push_back(a);
      continue;
    }
    if (a == "--") {
      optionsEnded = true;
      continue;
    }
    const auto value = [&]() -> std::string {
      if (i + 1 >= arguments.size()) throw CannotRun{a + " needs a value", true};
      return arguments[++i];
    };
    if (a == "--ini") {
      options.Ini = value();
    } else if (a == "--yes") {
      options.Yes = true;
    } else if (a.size() > 1 && a[0] == '-' && a != "-") {
      const auto& rules = CommandOptions();
      const auto rule = std::find_if(rules.begin(), rules.end(),
                                     [&](const OptionRule& s) { return a == s.Name; });
      if (rule == rules.end()) throw CannotRun{"unknown option " + a, true};
      if (options.Has(a)) throw CannotRun{a + " is given twice", true};
      options.Given[a] = rule->TakesValue ? value() : std::string();
    } else {
      options.Words.push_back(a);
    }
  }
  return options;
}

// The names of a comma-separated list, in order.
std::vector<std::string> SplitNames(const std::string& list) {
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
    SetHost(&host_);
  }
  ~Session() {
    // The game's versions share the structures of the project's files.
    game_.reset();
    session_.Close();
    SetHost(nullptr);
  }

  int Run() {
    const auto& words = options_.Words;
    if (words.empty()) throw CannotRun{"no command given", true};
    const std::string& command = words[0];
    const auto expectArguments = [&](std::size_t count) {
      if (words.size() != count + 1) throw CannotRun{command + ": wrong number of arguments", true};
    };
    for (const auto& rule : CommandOptions()) {
      if (options_.Has(rule.Name) &&
          std::find(rule.Commands.begin(), rule.Commands.end(), command) == rule.Commands.end()) {
        throw CannotRun{command + " does not take " + rule.Name, true};
      }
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
    if (command == "modify") {
      expectArguments(3);
      return Modify(words[1], words[2], words[3]);
    }
    if (command == "generate") {
      expectArguments(2);
      return Generate(words[1], words[2]);
    }
    if (command == "find") {
      expectArguments(2);
      return Find(words[1], words[2]);
    }
    if (command == "references") {
      expectArguments(3);
      return References(words[1], words[2], words[3]);
    }
    if (command == "diff") {
      if (words.size() != 2 && words.size() != 3) expectArguments(1);
      return Diff(words[1], words.size() == 3 ? words[2] : std::string());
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
    project_ = session_.Project();
  }

  // Imports every file that is not a dummy file; each problem is printed to Sink.
  void ImportAll(std::ostream& sink) {
    for (const auto& problem : ImportEveryFile(*project_)) PrintProblem(sink, problem);
  }

  void PrintProblem(std::ostream& sink, const varn::Problem& problem) {
    PrintProblem(sink, ProblemText(problem));
  }

  void PrintProblem(std::ostream& sink, const std::string& line) {
    sink << line << '\n';
    ++problems_;
  }

  int Check(const std::string& projectFile) {
    LoadProject(projectFile);
    ImportAll(out_);
    for (const auto& problem : EntryProblems(*project_)) PrintProblem(out_, problem);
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
        PrintProblem(err_, failure.FileName + ": " + CommandLineHost::OneLine(failure.Reason));
      }
    }
    return problems_ == 0 ? kClean : kProblems;
  }

  int Expand(const std::string& projectFile, const std::string& fileKey,
             const std::string& entryName) {
    const auto templateFile = options_.Value("--template-file");
    if (options_.Has("--template") == templateFile.has_value()) {
      throw CannotRun{"expand needs exactly one of --template and --template-file", true};
    }
    std::string templateText;
    if (templateFile) {
      try {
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
      throw Refusal{NothingWritten(error)};
    }
    out_ << article;
    return problems_ == 0 ? kClean : kProblems;
  }

  int Article(const std::string& projectFile, const std::string& key) {
    LoadProject(projectFile);
    out_ << GreatLibraryText(*project_).GLEntry(key);
    return kClean;
  }

  File* ProjectFileKeyed(const std::string& fileKey) const {
    if (!project_->Files().Contains(fileKey)) throw CannotRun{"no project file keyed " + fileKey};
    return project_->Files().Item(fileKey).get();
  }

  // The file an operation works on: imported, made of entries, and (to be written back)
  // editable.
  File& OperationFile(const std::string& fileKey, const std::string& command) const {
    File& file = *ProjectFileKeyed(fileKey);
    const std::string name = file.DataSource().FileName();
    if (file.DummyFile || !file.Imported) throw CannotRun{name + " could not be read"};
    const int format = file.Structure()->Format();
    if (format != 1 && format != 3) throw CannotRun{name + " is not made of entries"};
    if (command == "modify" && !file.Editable) throw CannotRun{name + " is not editable"};
    return file;
  }

  // The keys of the entries of File named by --entries; null when it is not given.
  std::optional<std::set<std::string>> SelectedKeys(const File& file) const {
    const auto list = options_.Value("--entries");
    if (!list) return std::nullopt;
    std::set<std::string> keys;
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
    if (!file.Imported || !file.Editable) return;
    FileAccess& source = file.DataSource();
    FileAccess scratch;
    scratch.Setup(source.CommentChar(), source.DelimiterChar(), 0);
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
    choices.TargetField = modify.FieldByName(fieldName);
    if (!choices.TargetField) throw CannotRun{"no field named " + fieldName + " in " + fileName};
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
    const auto names = modify.ReferencedEntryNames(*choices.RestrictionField);
    const std::string referenced = choices.RestrictionField->ArgumentTypeText();
    // The window starts both lists at the first entry of the referenced file.
    const auto bound = [&](const std::string& option) {
      const auto name = options_.Value(option);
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
    options_.AtMostOne({"--add-field", "--remove-field"});
    options_.AtMostOne({"--set", "--append", "--plus", "--times"});
    options_.AtMostOne({"--alphabetical", "--numerical", "--order"});
    if (!options_.Has("--restrict")) {
      for (const char* option : {"--from", "--to", "--alphabetical", "--numerical", "--order"}) {
        if (options_.Has(option)) throw CannotRun{std::string(option) + " needs --restrict", true};
      }
    } else if (!options_.Has("--order") && (!options_.Has("--from") || !options_.Has("--to"))) {
      throw CannotRun{"--restrict needs --from and --to", true};
    }
    LoadProject(projectFile);
    ImportAll(err_);
    File& file = OperationFile(fileKey, "modify");
    MassModify modify(*project_, file);
    MassModifyChoices choices = modify.DefaultChoices(nullptr);
    ChooseModification(modify, choices, file, fieldName);
    ChooseRestriction(modify, choices, file);
    if (const std::string problem = modify.Problem(choices); !problem.empty()) {
      throw CannotRun{problem};
    }
    const MassModifyResult result = modify.Go(choices);
    if (result.Outcome != MassModifyOutcome::Done) return kProblems;
    CheckWritable(file);
    project_->ExportAll();
    out_ << result.EntriesChanged << " entries changed\n";
    return problems_ == 0 ? kClean : kProblems;
  }

  int Generate(const std::string& projectFile, const std::string& fileKey) {
    options_.AtMostOne({"--template", "--template-file"});
    options_.AtMostOne({"--articles", "--no-articles"});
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
    if (!file.Structure()->HasGL || !file.Structure()->GLField()) {
      throw CannotRun{file.DataSource().FileName() + " has no Great Library link"};
    }
    GreatLibraryGenerator generator(*project_);
    GreatLibraryChoices choices = generator.DefaultChoices();
    if (const auto key = options_.Value("--icon-field")) {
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
    generator.HoldArticles = true;
    GenerateResult result;
    try {
      result = generator.Generate(file, choices);
    } catch (const VarnError& error) {
      throw Refusal{NothingWritten(error)};
    }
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
    if (count == 0) err_ << "varned-cli: " << nothing << '\n';
    return count == 0 || problems_ != 0 ? kProblems : kClean;
  }

  int Find(const std::string& projectFile, const std::string& text) {
    FindOptions find{text, options_.Has("--regex"), options_.Has("--match-case")};
    if (find.Text.empty()) throw CannotRun{"find needs a text to look for", true};
    if (find.Regex) {
      if (const std::string problem = RegexProblem(text); !problem.empty()) {
        throw CannotRun{"the regular expression " + text + " " + problem};
      }
    }
    LoadProject(projectFile);
    ImportAll(err_);
    const FindResult result = FindInProject(*project_, find);
    for (const auto& found : result.Found) {
      out_ << found.InFile->DataSource().FileName() << ": " << found.FoundEntry->Name.str() << ": "
           << (found.FieldName.empty() ? "(name)" : found.FieldName) << ": " << found.Value << '\n';
    }
    if (result.SkippedValues != 0) {
      err_ << "varned-cli: " << result.SkippedValues << " values longer than "
           << result.LongestValue << " characters were not searched\n";
    }
    return Listed(result.Found.size(), "nothing found");
  }

  int Diff(const std::string& projectFile, const std::string& fileKey) {
    const std::string format = options_.Value("--format").value_or("text");
    if (format != "text" && format != "json" && format != "markdown")
      throw CannotRun{"--format takes text, json or markdown, not " + format, true};
    const auto against = options_.Value("--against");
    if (against && fileKey.empty()) throw CannotRun{"--against needs a FILEKEY", true};
    LoadProject(projectFile);
    std::vector<File*> files;
    if (!fileKey.empty()) {
      files.push_back(ProjectFileKeyed(fileKey));
    } else {
      for (const auto& file : project_->Files())
        if (!file->DummyFile) files.push_back(file.get());
    }
    // Only the files compared are read; nothing is written.
    std::vector<FileComparison> comparisons;
    std::size_t unreadable = 0;
    if (!against) game_ = std::make_unique<GameVersions>(host_.Values.DefaultProjectRef);
    for (File* file : files) {
      const std::string version = against ? *against : game_->Of(*project_, *file).FullName;
      if (version.empty()) {
        if (!fileKey.empty())
          throw CannotRun{file->DataSource().FileName() + " has no game's version to compare with"};
        continue;
      }
      if (!file->Imported) {
        for (const auto& problem : ImportFiles(*project_, {file})) PrintProblem(err_, problem);
      }
      // A file or version that cannot be read is named with its reason; the rest goes on.
      if (!file->Imported) {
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
        err_ << "varned-cli: " << CommandLineHost::OneLine(problem) << '\n';
        ++unreadable;
      }
    }
    const ChangeTotals totals = TotalsOf(comparisons);
    if (format == "json") {
      PrintDiffJson(comparisons, totals);
    } else if (format == "markdown") {
      out_ << ChangeListMarkdown(comparisons);
    } else {
      out_ << ChangeListText(comparisons);
    }
    if (unreadable != 0) return kCannotRun;
    return totals.Files == 0 ? kClean : kProblems;
  }

  // Text of the game's files (its code page) as a JSON string.
  static std::string Json(const std::string& bytes) {
    std::string text = "\"";
    for (const char byte : bytes) {
      const char32_t c = ByteToCodePoint(static_cast<unsigned char>(byte));
      if (c == U'"' || c == U'\\') {
        text += '\\';
        text += static_cast<char>(c);
      } else if (c < 0x20) {
        static const char* const kHex = "0123456789abcdef";
        text += "\\u00";
        text += kHex[c >> 4];
        text += kHex[c & 15];
      } else if (c < 0x80) {
        text += static_cast<char>(c);
      } else if (c < 0x800) {
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
      } else {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
      }
    }
    return text + '"';
  }
  static std::string JsonList(const std::vector<std::string>& values) {
    std::string text = "[";
    for (const std::string& value : values) text += (text.size() > 1 ? "," : "") + Json(value);
    return text + "]";
  }

  void PrintDiffJson(const std::vector<FileComparison>& comparisons, const ChangeTotals& totals) {
    out_ << "{\"files\":[";
    bool firstFile = true;
    for (const FileComparison& each : comparisons) {
      out_ << (firstFile ? "" : ",") << "{\"key\":" << Json(each.Key)
           << ",\"file\":" << Json(each.FileName) << ",\"against\":" << Json(each.Against);
      firstFile = false;
      if (each.PlainText) {
        out_ << ",\"linesAdded\":" << each.Text.LinesAdded
             << ",\"linesRemoved\":" << each.Text.LinesRemoved << "}";
        continue;
      }
      out_ << ",\"entries\":[";
      bool firstEntry = true;
      for (const EntryDifference& entry : each.Entries.Entries) {
        out_ << (firstEntry ? "" : ",") << "{\"entry\":" << Json(entry.Entry) << ",\"change\":\""
             << KindWord(entry) << "\",\"moved\":" << (entry.Moved ? "true" : "false");
        firstEntry = false;
        if (!entry.DisplayName.empty()) out_ << ",\"displayName\":" << Json(entry.DisplayName);
        out_ << ",\"fields\":[";
        bool firstField = true;
        for (const FieldDifference& field : entry.Fields) {
          out_ << (firstField ? "" : ",") << "{\"field\":" << Json(field.Field)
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
    LoadProject(projectFile);
    ImportAll(err_);
    File& file = *ProjectFileKeyed(fileKey);
    const auto entry = file.Entries().ItemByName(entryName);
    if (!entry) {
      throw CannotRun{"no entry named " + entryName + " in " + file.DataSource().FileName()};
    }
    const auto references = ReferencesTo(*project_, file, *entry);
    for (const auto& reference : references) {
      out_ << reference.ReferringFile->DataSource().FileName() << ": "
           << reference.ReferringEntry->Name.str() << ": " << reference.FieldName() << '\n';
    }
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

std::string CommandLineUsage() {
  return "varned-cli [--ini FILE] [--yes] COMMAND ARGS\n"
         "varned-cli --version   print the version\n"
         "  --ini FILE  the settings file (default: VarnEd.ini in the current folder)\n"
         "  --yes       answer Yes to every question the editor would ask (default: No)\n"
         "  --          what follows is not an option, even when it starts with - (a text\n"
         "              to find such as -5)\n"
         "\n"
         "  check PROJECT        load the project, import every file that is not a dummy file, "
         "and\n"
         "                       print each problem on one line, then a summary line: import\n"
         "                       problems, values naming no entry, entry names used twice in a\n"
         "                       file, Great Library links to missing articles, and entries\n"
         "                       missing from the strings file\n"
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
         "                       line break added\n"
         "  modify PROJECT FILEKEY FIELD [options]\n"
         "                       load, import every non-dummy file, change the field named FIELD\n"
         "                       across the entries of the file keyed FILEKEY as the mass modify\n"
         "                       window does, export as export does, print \"N entries changed\"\n"
         "      --add-field | --remove-field   add the field to entries lacking it / remove it\n"
         "                                     (default: do not add or remove)\n"
         "      --set TEXT | --append TEXT | --plus NUMBER | --times NUMBER\n"
         "                                     the modification (at most one; default: none)\n"
         "      --no-round                     keep fractions (default: round half to even)\n"
         "      --entries NAME[,NAME...]       only the entries of those names\n"
         "      --restrict FIELD --from A --to B [--alphabetical | --numerical | --order]\n"
         "                                     only entries whose first FIELD value lies in the\n"
         "                                     range (default: --alphabetical; --order starts\n"
         "                                     From and To at the referenced file's first entry)\n"
         "  generate PROJECT FILEKEY [options]\n"
         "                       load, import every non-dummy file, link the entries of the file\n"
         "                       keyed FILEKEY to their icon entries and write their articles as\n"
         "                       the Great Library window's Generate does, export as export does,\n"
         "                       print \"N entries processed\"\n"
         "      --icon-field FIELDKEY          the icon file field (default: its first field)\n"
         "      --icon-template TEXT           its value template (default: the field's default)\n"
         "      --template TEXT | --template-file FILE\n"
         "                                     the article template (default: empty)\n"
         "      --articles | --no-articles     write the articles or not (default: when the icon\n"
         "                                     field's default value holds \"_\")\n"
         "      --entries NAME[,NAME...]       only the entries of those names\n"
         "  find PROJECT TEXT [--regex] [--match-case]\n"
         "                       load, import every non-dummy file, and print \"FILE: ENTRY:\n"
         "                       FIELD: VALUE\" for each entry name (FIELD \"(name)\") and value\n"
         "                       that holds TEXT, in file order; exit 1 when nothing is found\n"
         "      --regex                        TEXT is a regular expression (ECMAScript)\n"
         "      --match-case                   letter case must match (default: ignored)\n"
         "  references PROJECT FILEKEY ENTRY\n"
         "                       load, import every non-dummy file, and print \"FILE: ENTRY:\n"
         "                       FIELD\" for each value in the project that refers to the entry\n"
         "                       named ENTRY of the file keyed FILEKEY; exit 1 when there is none\n"
         "  diff PROJECT [FILEKEY] [--against PATH] [--format text|json|markdown]\n"
         "                       compare each file of the project that has a game's version\n"
         "                       (the name without the project's prefix and \"_\" in the same\n"
         "                       folder, else the default project's file of the same key), or\n"
         "                       only the file keyed FILEKEY, with that version or with the\n"
         "                       data file at PATH read with the same structure; print \"FILE:\n"
         "                       ENTRY: added|removed|moved\", \"FILE: ENTRY: FIELD: OLD -> NEW\"\n"
         "                       and \"FILE: N lines added, M removed\" for plain text, then the\n"
         "                       totals; nothing is written. Exit 1 when something differs\n"
         "      --against PATH                 the version to compare with (needs FILEKEY)\n"
         "      --format json | markdown       one JSON document, or a change list to paste\n"
         "                                     into a mod's readme (default: text)\n"
         "\n"
         "Exit status: 0 done, 1 problems found or the operation refused (nothing written),\n"
         "2 bad usage or a file that cannot be read.\n";
}

int RunCommandLine(const std::vector<std::string>& arguments, std::ostream& out,
                   std::ostream& err) {
  if (arguments.size() == 1 && arguments.front() == "--version") {
    out << "varned-cli " VARN_VERSION "\n";
    return kClean;
  }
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
  } catch (const Refusal& refusal) {
    err << "varned-cli: " << refusal.Reason << '\n';
    return kProblems;
  } catch (const VarnError& error) {
    err << "varned-cli: " << CommandLineHost::OneLine(error.Description()) << '\n';
  } catch (const std::exception& error) {
    err << "varned-cli: " << error.what() << '\n';
  }
  return kCannotRun;
}

}  // namespace varn
