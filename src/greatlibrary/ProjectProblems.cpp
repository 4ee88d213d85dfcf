#include "greatlibrary/ProjectProblems.h"

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "entries/Entry.h"
#include "entries/ForEachValue.h"
#include "greatlibrary/ArticleBatch.h"
#include "project/File.h"
#include "project/GreatLibraryNames.h"
#include "project/VarnProject.h"
#include "structure/Field.h"
#include "structure/Structure.h"
#include "textio/FileAccess.h"
#include "textio/VarnError.h"

namespace varn {

namespace {

// Runs the checks over one project, reading the strings file and the Great Library text
// file once, when the first entry needs them.
class EntryChecker {
 public:
  explicit EntryChecker(VarnProject& project) : project_(project) {}

  std::vector<Problem> Run() {
    for (const auto& file : project_.Files()) {
      if (!file->Imported) continue;
      // Only a file with a repeated name needs each name looked up to find the repeats.
      const bool repeats = file->Entries().HasRepeatedNames();
      std::size_t position = 0;
      for (const auto& entry : file->Entries()) {
        const std::string& name = entry->Name;
        ++position;
        // The entry that its name finds: this one unless an earlier one has the name.
        const std::size_t found = repeats ? file->Entries().PositionByName(name) : position;
        if (found != position) {
          Add(ProblemCode::DuplicateName, *file, name, {},
              "an earlier entry has the same name; values that name it refer to the earlier one");
        }
        ForEachValue(*entry, [&](const ValueVisit& visit) {
          CheckReference(*file, name, visit.Field, *visit.Value);
        });
        if (file->Structure()->HasGL && file->Structure()->GLField()) {
          CheckArticle(*file, *entry);
          CheckDisplayName(*file, *entry, found);
        }
      }
    }
    return std::move(problems_);
  }

 private:
  void Add(ProblemCode code, const File& file, const std::string& entryName,
           const std::string& fieldName, const std::string& message) {
    problems_.push_back(
        {code, file.DataSource().FileName(), std::nullopt, entryName, fieldName, message});
  }

  // Every value of a field that names entries of a project file must name one there.
  void CheckReference(const File& file, const std::string& entryName, const Field& field,
                      FieldInstance& value) {
    if (field.Kind() != ValueKind::EntryName || !value.HasValue()) return;
    File* other = nullptr;
    try {
      other = project_.Files().Item(field.ArgumentTypeText()).get();
    } catch (const VarnError&) {
      Add(ProblemCode::MissingProjectFile, file, entryName, field.Name,
          "no project file keyed " + field.ArgumentTypeText());
      return;
    }
    if (!other->Imported) return;  // its own problems were reported already
    value.ValueToObject(&project_);
    const auto referred = value.ValueEntry();
    if (!referred || !other->Entries().Holds(*referred)) {
      Add(ProblemCode::MissingEntry, file, entryName, field.Name,
          "no entry named " + value.ValueAsString() + " in " + other->DataSource().FileName());
    }
  }

  void CheckArticle(const File& file, Entry& entry) {
    std::shared_ptr<Entry> icon;
    try {
      icon = entry.GLEntry(&project_);
    } catch (const VarnError&) {
      return;  // a Great Library field that names no project file was reported above
    }
    if (!icon || !icon->Structure() || icon->Structure()->Fields().Empty()) return;
    // The article key is in the icon file's first field, the one the Great Library window
    // starts with.
    const auto keyValue =
        icon->FieldInstances().ItemByField(icon->Structure()->Fields().Item(1).get());
    if (!keyValue) return;
    const std::string key = ArticleKey(keyValue->ValueAsString());
    if (key.find('_') == std::string::npos) return;  // a key without "_" has no article
    const auto* keys = ArticleKeyLines();
    if (keys == nullptr || keys->count("[" + key + "]") != 0) return;
    Add(ProblemCode::MissingArticle, file, entry.Name, file.Structure()->GLField()->Name,
        "no Great Library article " + key + " in " + project_.GreatLibrary()->FileName());
  }

  // Found is the position of the entry that Entry's name finds.
  void CheckDisplayName(const File& file, const Entry& entry, std::size_t found) {
    FileAccess* strings = project_.GLStrFile();
    if (strings == nullptr || strings->FileName().empty()) return;
    std::string reason = GreatLibraryNames::UnwritableNameReason(*strings, entry.Name);
    if (reason.empty() && file.Structure()->HasArticle) {
      reason = GreatLibraryNames::ArticleNameReason(file.Entries(), entry.Name,
                                                    file.Structure()->ArticleSuffix());
    }
    if (!reason.empty()) {
      Add(ProblemCode::UnwritableDisplayName, file, entry.Name, {},
          "the name cannot be written to the strings file " + strings->FileName() + ": " + reason);
      return;
    }
    const auto* named = NamedEntries(file);
    if (named == nullptr) return;
    if ((*named)[found - 1] != 0) return;
    Add(ProblemCode::MissingDisplayName, file, entry.Name, {},
        "no display name in " + strings->FileName());
  }

  // The key lines of the Great Library text file; null when the project names none. A
  // file that cannot be read is a problem of its own, reported once.
  const std::unordered_set<std::string>* ArticleKeyLines() {
    if (!articleKeys_) {
      articleKeys_.emplace();
      FileAccess* library = project_.GreatLibrary();
      if (library == nullptr || library->FileName().empty()) {
        articlesReadable_ = false;
      } else {
        try {
          library->OpenFileForInput();
          while (!library->EOfF()) {
            std::string line = library->ReadLine();
            if (IsArticleKeyLine(line)) articleKeys_->insert(std::move(line));
          }
          library->CloseFile();
        } catch (const VarnError& error) {
          library->CloseFile();
          articlesReadable_ = false;
          problems_.push_back({ProblemCode::UnreadableFile,
                               library->FileName(),
                               std::nullopt,
                               {},
                               {},
                               "the Great Library text file cannot be read: " +
                                   OneLineMessage(error.Description())});
        }
      }
    }
    return articlesReadable_ ? &*articleKeys_ : nullptr;
  }

  // For each entry of File (by position), whether the strings file gives it a display
  // name as importing the file reads it. Null when the strings file cannot be read, which
  // the import reported.
  const std::vector<char>* NamedEntries(const File& file) {
    if (!namesReadable_) return nullptr;
    const auto [at, added] = named_.try_emplace(&file);
    if (!added) return &at->second;
    std::vector<char>& named = at->second;
    named.assign(file.Entries().Count(), 0);
    FileAccess& strings = *project_.GLStrFile();
    const Structure& structure = *file.Structure();
    try {
      strings.OpenFileForInput();
      GreatLibraryNames::ReadPairs(strings, file.Entries(),
                                   structure.HasArticle ? structure.ArticleSuffix() : "",
                                   [&](std::size_t position, bool article, std::string&&) {
                                     if (!article) named[position - 1] = 1;
                                   });
      strings.CloseFile();
    } catch (const VarnError&) {
      strings.CloseFile();
      namesReadable_ = false;
      return nullptr;
    }
    return &named;
  }

  VarnProject& project_;
  std::vector<Problem> problems_;
  std::optional<std::unordered_set<std::string>> articleKeys_;
  bool articlesReadable_ = true;
  // Read from the strings file on disk, not taken from the import: the names may have
  // changed since, and the check says what the file holds.
  std::unordered_map<const File*, std::vector<char>> named_;
  bool namesReadable_ = true;
};

}  // namespace

std::vector<Problem> EntryProblems(VarnProject& project) { return EntryChecker(project).Run(); }

}  // namespace varn
