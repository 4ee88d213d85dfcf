/*
 * Gives every problem kind a stable name and a one-line meaning, turns problems into one line of
 * text, reads a project's ignore file, and imports project files while collecting what goes wrong
 * as Problem values. The ProblemCodes table is the only source for looking up names and codes, in
 * either direction. ImportWithProblems installs a ProblemCollector as the file's listener for the
 * length of one import, then puts the earlier listener back. ImportFiles and ImportEveryFile pass
 * files to it in order and join the results file by file.
 */
#include "project/Problems.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "project/File.h"
#include "project/ImportEvent.h"
#include "project/VarnProject.h"
#include "structure/Structure.h"
#include "textio/CodePage.h"
#include "textio/FileAccess.h"
#include "textio/FileSystem.h"
#include "textio/Useful.h"
#include "textio/VarnError.h"

namespace varn {

const std::vector<ProblemCodeInfo>& ProblemCodes() {
  // Built once, on first use, in the enum's order; a code added to the enum needs a row here too,
  // or it gets an empty name and no ignore file can name it.
  static const std::vector<ProblemCodeInfo> codes = {
      {ProblemCode::UnknownField, "unknown-field",
       "a line names a field the file's structure does not have; the line is passed over"},
      {ProblemCode::UnexpectedText, "unexpected-text",
       "a line holds something else than the part of an entry the structure wants there"},
      {ProblemCode::FileEndsEarly, "file-ends-early", "the file ends inside an entry"},
      {ProblemCode::DataPastCount, "data-past-count",
       "data follows the number of entries the file gives and is not read"},
      {ProblemCode::RenamedDuplicate, "renamed-duplicate",
       "an entry is named like an earlier one of its file; it is imported and exported under "
       "the first name still free"},
      {ProblemCode::UnreadableFile, "unreadable-file",
       "a file is missing, cannot be opened or cannot be read to its end; it is not imported"},
      {ProblemCode::MissingEntry, "missing-entry",
       "a value or prerequisite names no entry of the file it refers to"},
      {ProblemCode::MissingProjectFile, "missing-project-file",
       "a field names entries of a file the project does not have"},
      {ProblemCode::DuplicateName, "duplicate-name",
       "entries of one file share a name; values naming it refer to the first"},
      {ProblemCode::MissingArticle, "missing-article",
       "a Great Library link names an article the Great Library text file lacks"},
      {ProblemCode::UnwritableDisplayName, "unwritable-display-name",
       "an entry name that the strings file cannot hold"},
      {ProblemCode::MissingDisplayName, "missing-display-name",
       "an entry has no display name in the strings file"},
      {ProblemCode::UnknownCode, "unknown-code", "a line of the ignore file names no code"},
  };
  return codes;
}

const char* ProblemCodeName(ProblemCode code) {
  for (const auto& info : ProblemCodes()) {
    if (info.Code == code) return info.Name;
  }
  // A code without a row gets an empty name, so ProblemText shows it as "[] message".
  return "";
}

std::optional<ProblemCode> ProblemCodeNamed(const std::string& name) {
  for (const auto& info : ProblemCodes()) {
    // The match is exact and case-sensitive, so "Missing-Entry" names no code.
    if (name == info.Name) return info.Code;
  }
  return std::nullopt;
}

std::string ProblemText(const Problem& problem) {
  const std::string message =
      std::string("[") + ProblemCodeName(problem.Code) + "] " + problem.Message;
  // For a problem with a line, the entry and field are left out even when set, e.g. "units.txt:12:
  // [unknown-field] message".
  if (problem.Line) return problem.FileName + ":" + std::to_string(*problem.Line) + ": " + message;
  std::string text = problem.FileName + ": ";
  if (!problem.EntryName.empty()) text += problem.EntryName + ": ";
  if (!problem.FieldName.empty()) text += problem.FieldName + ": ";
  return text + message;
}

std::string IgnoreFileOf(const VarnProject& project) {
  const FileAccess* file = project.ProjectFile();
  if (file == nullptr || file->FileName().empty()) return {};
  return file->FullName() + ".ignore";
}

IgnoreList ReadIgnoreFile(const std::string& fullName) {
  IgnoreList list;
  std::string folder;
  std::string name;
  SplitAtLastSeparator(fullName, folder, name);
  if (name.empty() || FileSystem::FileAbsent(folder, name)) return list;
  std::string text;
  try {
    text = FileSystem::ReadAll(fullName);
  } catch (const VarnError& error) {
    // A read error gives a single problem with no line number and no codes; the fields follow
    // Problem's order (code, file, line, entry, field, message).
    list.Problems.push_back(
        {ProblemCode::UnreadableFile,
         name,
         std::nullopt,
         {},
         {},
         "the ignore file cannot be read: " + OneLineMessage(error.Description())});
    return list;
  }
  long line = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    // On a last line with no '\n', find gives npos; min clamps it to the text's size, so substr
    // takes the rest and start moves past the end, which ends the loop.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    // Counted before blank and comment lines are passed over, so a reported number is still the
    // line's real position in the file.
    ++line;
    std::string code = text.substr(start, end - start);
    start = end + 1;
    // Example: "  missing-entry  # old data" is cut at '#' to "  missing-entry  ", then trimmed to
    // "missing-entry".
    code = TrimWhitespace(code.substr(0, code.find('#')));
    if (code.empty()) continue;
    if (const auto known = ProblemCodeNamed(code)) {
      // The set keeps a code named twice only once.
      list.Codes.insert(*known);
    } else {
      list.Problems.push_back({ProblemCode::UnknownCode,
                               name,
                               line,
                               {},
                               {},
                               "no problem code is named " + Excerpt(code)});
    }
  }
  return list;
}

std::vector<Problem> WithoutIgnored(std::vector<Problem> problems, const IgnoredCodes& ignored) {
  // erase_if keeps the remaining problems in their original order.
  std::erase_if(problems, [&](const Problem& p) { return ignored.count(p.Code) != 0; });
  return problems;
}

// Only CR LF pairs are replaced; a lone LF stays in the text.
std::string OneLineMessage(const std::string& text) { return ReplaceAll(text, kCrLf, "; "); }

namespace {

ProblemCode CodeOf(ImportEventKind kind) {
  switch (kind) {
    case ImportEventKind::EarlyEOF:
      return ProblemCode::FileEndsEarly;
    case ImportEventKind::LateEOF:
      return ProblemCode::DataPastCount;
    case ImportEventKind::Unexpected:
      return ProblemCode::UnexpectedText;
    case ImportEventKind::UnknownField:
      return ProblemCode::UnknownField;
  }
  // An event kind outside the four above falls back to unexpected-text.
  return ProblemCode::UnexpectedText;
}

// Every problem of an import, including the renamed entries that the windows let pass.
class ProblemCollector : public ImportEventCollector {
 public:
  // The callback appends to Problems by reference, so that vector must outlive the collector;
  // ImportWithProblems keeps both as locals in one scope.
  explicit ProblemCollector(std::vector<Problem>& problems)
      : ImportEventCollector([&problems](const ImportEvent& event) {
          problems.push_back({CodeOf(event.Kind),
                              event.FileName,
                              event.LineNumber,
                              {},
                              {},
                              OneLineMessage(ImportWarningText(event))});
        }),
        problems_(problems) {}

  // Renamed duplicates come through this override rather than the event callback; the line is
  // where the data source stands when the rename is reported, and the entry is given under its new
  // name.
  void NameTaken(FileAccess& file, const std::string& asWritten,
                 const std::string& importedAs) override {
    problems_.push_back({ProblemCode::RenamedDuplicate,
                         file.FileName(),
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
  // Kept so that whatever listened to the file before (a window, say) hears from it again once the
  // import is over.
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
    problems.push_back({ProblemCode::UnreadableFile,
                        source.FileName(),
                        source.LineNumber(),
                        {},
                        {},
                        OneLineMessage(error.Description())});
    // Closes the data source the failed import was reading.
    source.CloseFile();
  }
  file.SetListener(before);
  return problems;
}

std::vector<Problem> ImportFiles(VarnProject& project, const std::vector<File*>& files,
                                 const ImportAction& import) {
  std::vector<Problem> problems;
  for (File* file : files) {
    // Null, dummy and already imported files are passed over, so a second call over the same files
    // imports nothing more.
    if (file == nullptr || file->DummyFile || file->Imported) continue;
    std::vector<Problem> found = ImportWithProblems(*file, project, import);
    // Moves this file's problems onto the end, keeping file order and then the order within each
    // file.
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
