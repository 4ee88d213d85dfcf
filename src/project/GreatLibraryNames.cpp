#include "project/GreatLibraryNames.h"

#include <algorithm>
#include <ctime>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "entries/Entries.h"
#include "entries/Entry.h"
#include "project/Backups.h"
#include "project/File.h"
#include "project/VarnProject.h"
#include "structure/Structure.h"
#include "textio/FileAccess.h"
#include "textio/Host.h"
#include "textio/Useful.h"
#include "textio/VarnError.h"

namespace varn {

namespace {

constexpr const char* kSource = "VarnEditor.VarnProject";

// A value of the strings file is a word in double quotes.
bool IsValueWord(const std::string& word) {
  return word.size() >= 2 && word.front() == '"' && word.back() == '"';
}

FileAccess& StringsFileAccess(FileAccess* glStrFile) {
  if (glStrFile == nullptr || glStrFile->FileName().empty()) {
    throw VarnError(ErrorNumber::NoProject, kSource,
                    "The project names no Great Library strings file (no file of format 2)");
  }
  return *glStrFile;
}

// The names that the project's other files with display names give lines of the strings
// file: their entries' names and article names. Two files' groups may overlap (a lore entry
// named UNIT_POLING lies in the group of the units' UNIT_ lines), and a line that another
// file's import reads back must stay where it is when this file's group is rewritten. A
// file not imported is read aside, for its names only, the first time a name is asked for;
// one that exists but cannot be read whole is taken to own every name, so no line goes on a
// guess.
class OtherFilesNames {
 public:
  OtherFilesNames(VarnProject& project, const Entries& own) {
    for (const auto& file : project.Files()) {
      const auto& structure = file->Structure();
      if (file->DummyFile || !structure || !structure->HasGL || &file->Entries() == &own) continue;
      Owner owner;
      owner.file = file.get();
      if (structure->HasArticle) owner.suffix = structure->ArticleSuffix();
      owners_.push_back(std::move(owner));
    }
  }

  bool Owns(const std::string& name) {
    for (Owner& owner : owners_) {
      const Entries* entries = EntriesOf(owner);
      if (entries == nullptr) return true;
      if (entries->PositionByName(name) != 0) return true;
      if (!owner.suffix.empty() && EndsWith(name, owner.suffix) &&
          entries->PositionByName(TextBefore(name, owner.suffix)) != 0) {
        return true;
      }
    }
    return false;
  }

 private:
  struct Owner {
    File* file = nullptr;
    std::string suffix;
    std::unique_ptr<File> aside;
    bool tried = false;
  };

  // The entries of Owner's file, or null when it cannot be read.
  static const Entries* EntriesOf(Owner& owner) {
    if (owner.file->Imported) return &owner.file->Entries();
    if (!owner.tried) {
      owner.tried = true;
      auto aside = std::make_unique<File>();
      const FileAccess& data = owner.file->DataSource();
      try {
        aside->SetStructureSource(*owner.file->StructureSource().Reference());
        aside->SetDataSource(*data.Reference(), data.DelimiterChar(), data.CommentChar());
        aside->LoadStructure();
        aside->Import(nullptr);
        if (aside->Imported) owner.aside = std::move(aside);
      } catch (const VarnError& error) {
        // A data file not made yet has no entries.
        if (error.Number() == ErrorNumber::FileNotFound) owner.aside = std::make_unique<File>();
      }
    }
    return owner.aside ? &owner.aside->Entries() : nullptr;
  }

  std::vector<Owner> owners_;
};

}  // namespace

void GreatLibraryNames::ImportGLNames(Entries& entries) {
  if (entries.Count() == 0) return;
  const auto& structure = entries.Item(1)->Structure();
  const bool hasArticle = structure && structure->HasArticle;
  const std::string suffix = structure ? structure->ArticleSuffix() : std::string();

  FileAccess& strings = StringsFileAccess(project_.GLStrFile());
  strings.OpenFileForInput();
  try {
    ReadPairs(strings, entries, hasArticle ? suffix : std::string(),
              [&](std::size_t position, bool article, std::string&& value) {
                Entry& entry = *entries.Item(position);
                (article ? entry.Article : entry.GLName) = std::move(value);
              });
  } catch (...) {
    strings.CloseFile();
    throw;
  }
  strings.CloseFile();

  for (const auto& entry : entries) {
    if (entry->GLName.empty()) entry->GLName = entry->Name.str();
  }
}

void GreatLibraryNames::ReadPairs(
    FileAccess& strings, const Entries& entries, const std::string& suffix,
    const std::function<void(std::size_t, bool, std::string&&)>& found) {
  std::string name;
  std::string next = strings.Read();
  // Uses up the word after the name when it is a value, for the entry at Position.
  const auto take = [&](std::size_t position, bool article) {
    if (position == 0 || strings.IsEnd(next) || !IsValueWord(next)) return;
    found(position, article, next.substr(1, next.size() - 2));
    next = strings.Read();
  };
  while (!strings.IsEnd(next)) {
    name = std::move(next);
    next = strings.Read();
    // A word in quotes is a value that no name took, never a name itself.
    if (name.front() == '"') continue;
    take(entries.PositionByName(name), false);
    if (!suffix.empty() && EndsWith(name, suffix)) {
      take(entries.PositionByName(TextBefore(name, suffix)), true);
    }
  }
}

std::string GreatLibraryNames::UnwritableNameReason(const FileAccess& strings,
                                                    const std::string& name) {
  std::string reason = strings.UnreadableWordReason(name);
  // A word in quotes is read as a value, never as a name.
  if (reason.empty() && name.front() == '"') reason = "it begins with a double quote";
  return reason;
}

std::string GreatLibraryNames::ArticleNameReason(const Entries& entries, const std::string& name,
                                                 const std::string& suffix) {
  if (suffix.empty()) return {};
  // The import takes a name that ends with the suffix for the article of the entry named
  // by what stands before the suffix's first occurrence, once no entry has the whole name.
  const std::string article = name + suffix;
  if (article.find(suffix) != name.size()) {
    return "it holds the article suffix " + suffix + ", so its article would be read back as " +
           "another entry's";
  }
  if (entries.PositionByName(article) != 0) {
    return "its article name " + article + " is the name of another entry, which would take " +
           "the article as its display name";
  }
  return {};
}

void GreatLibraryNames::ExportGLNames(Entries& entries) {
  if (entries.Count() == 0) return;
  FileAccess& strings = StringsFileAccess(project_.GLStrFile());

  const auto& structure = entries.Item(1)->Structure();
  const std::string glPrefix = structure ? structure->GLPrefix() : std::string();
  const bool hasArticle = structure && structure->HasArticle;
  const std::string suffix = structure ? structure->ArticleSuffix() : std::string();

  // A name that would read back as another word (or none) would pair the names and values
  // after it wrongly on the next import, and the file would be wrong from there on.
  const auto refuse = [&](const std::string& name, const std::string& reason) {
    if (reason.empty()) return;
    throw VarnError(ErrorNumber::InvalidWriteFormat, kSource,
                    "The entry name \"" + Excerpt(name) + "\" cannot be written to the strings " +
                        "file " + strings.FileName() + ": " + reason +
                        ". Please rename the entry; nothing was written.");
  };
  for (const auto& entry : entries) {
    refuse(entry->Name, UnwritableNameReason(strings, entry->Name));
    if (hasArticle) {
      refuse(entry->Name + suffix, UnwritableNameReason(strings, entry->Name + suffix));
      refuse(entry->Name, ArticleNameReason(entries, entry->Name, suffix));
    }
  }

  std::string prefix = glPrefix;
  std::string condition;
  if (const auto star = glPrefix.find('*'); star != std::string::npos) {
    prefix = glPrefix.substr(0, star);
    condition = glPrefix.substr(star + 1);
  }
  // An empty prefix would put every line of the strings file in this file's group and
  // replace the whole file with it.
  if (prefix.empty()) {
    throw VarnError(ErrorNumber::InvalidWriteFormat, kSource,
                    "The Great Library prefix \"" + glPrefix +
                        "\" names no prefix; the strings file " + strings.FileName() +
                        " was not changed");
  }

  if (project_.OriginalGLStr) {
    const MsgAnswer answer =
        TheHost().Message(std::string("You are about to modify the original gl_str.txt.") + kCrLf +
                              "Are you sure you wish to do this?",
                          MsgButtons::YesNo, MsgIcon::Question);
    // The data file and its names go together: written without its names, an entry given a
    // new name would lose its display name on the next import.
    if (answer != MsgAnswer::Yes) {
      throw VarnError(ErrorNumber::NotExported, kSource,
                      "The game's own strings file " + strings.FullName() +
                          " was left as it was, as asked, so this file was not written either");
    }
    // The game's file as it shipped is kept before the first change to it, like a data file.
    if (project_.KeepBackups && project_.ProjectFile() != nullptr) {
      Backups::Keep(Backups::FolderFor(project_.ProjectFile()->Path()), strings.FullName(),
                    std::time(nullptr));
    }
    project_.OriginalGLStr = false;
  }

  const std::string delimiter = strings.DelimiterChar();

  // Lines that this export writes but that the group does not take in, by their first
  // word: an entry whose name lies outside the group (another prefix, or more levels than
  // the condition allows) still gets its line, and its old line
  // must go like a group line, or each export would add another copy of it.
  const auto lineOf = [&](const std::string& first, std::string_view value) {
    std::string line = first + delimiter + "\"";
    line += value;
    line += '"';
    return line;
  };
  std::unordered_set<std::string> outside;
  const auto noteOutside = [&](const std::string& first, std::string_view value) {
    if (!VarnProject::LineMatchesGLPrefix(lineOf(first, value), prefix, condition, delimiter)) {
      outside.insert(first);
    }
  };
  for (const auto& entry : entries) {
    noteOutside(entry->Name, entry->GLName);
    if (hasArticle) noteOutside(entry->Name + suffix, entry->Article);
  }
  OtherFilesNames others(project_, entries);
  // Whether Name is one this export writes.
  const auto ownName = [&](const std::string& name) {
    if (entries.PositionByName(name) != 0) return true;
    return hasArticle && EndsWith(name, suffix) &&
           entries.PositionByName(TextBefore(name, suffix)) != 0;
  };
  const auto replaced = [&](const std::string& written) {
    // Blanks before the first word do not count, as on import: an indented line of the
    // group is still the group's, and left behind it would take the block's first name
    // for its value when the file is read again.
    const std::string line =
        written.substr(std::min(written.find_first_not_of(" \t"), written.size()));
    const std::string name = line.substr(0, line.find_first_of(delimiter));
    if (VarnProject::LineMatchesGLPrefix(line, prefix, condition, delimiter)) {
      // A line of another file's entry stays, unless this file has an entry of that name too.
      return ownName(name) || !others.Owns(name);
    }
    return !outside.empty() && outside.count(name) != 0;
  };

  // Writes the block of this file's lines and counts them into Written.
  const auto writeBlock = [&](FileAccess& temp, long& written) {
    for (const auto& entry : entries) {
      temp.WriteLine(lineOf(entry->Name, entry->GLName));
      ++written;
    }
    if (hasArticle) {
      temp.WriteLine("");
      ++written;
      for (const auto& entry : entries) {
        temp.WriteLine(lineOf(entry->Name + suffix, entry->Article));
        ++written;
      }
    }
  };

  // Writes the strings file anew: every line outside the group as it was, and the new
  // block at the place of the first line of the group, or after every other line when
  // AtEnd. Returns the number of lines up to the end of the block, or 0 when no line
  // follows the block (so that there is nothing to read back).
  const auto rewrite = [&](bool atEnd) {
    // The new text goes to a temporary file of its own beside the strings file, which
    // replaces it only once it is complete; two exports at once never share one.
    FileAccess temp;
    strings.OpenFileForInput();
    temp.SetFileByReference(*strings.Reference());
    long written = 0;
    long blockEnd = 0;
    try {
      temp.OpenFileForOutput();
      const auto copy = [&](const std::string& line) {
        temp.WriteLine(line);
        ++written;
      };
      // Empty lines that stand between two lines of the group (the one before the
      // articles) belong to the group: the new block brings its own, so an export without
      // changes keeps the file as it was.
      std::size_t pendingEmpty = 0;
      bool afterGroupLine = false;
      while (!strings.EOfF()) {
        const std::string line = strings.ReadLine();
        if (replaced(line)) {
          if (!atEnd && blockEnd == 0) {
            writeBlock(temp, written);
            blockEnd = written;
          }
          pendingEmpty = 0;
          afterGroupLine = true;
        } else if (line.empty() && afterGroupLine) {
          ++pendingEmpty;
        } else {
          for (; pendingEmpty > 0; --pendingEmpty) copy("");
          copy(line);
          afterGroupLine = false;
        }
      }
      for (; pendingEmpty > 0; --pendingEmpty) copy("");
      if (blockEnd == 0) {
        writeBlock(temp, written);
        blockEnd = written;
      }
    } catch (...) {
      temp.AbortOutput();
      strings.CloseFile();
      throw;
    }
    strings.CloseFile();
    temp.CloseFile();
    return written == blockEnd ? 0 : blockEnd;
  };

  const long blockEnd = rewrite(false);
  // The import reads the file as a stream of words, and the last value given to a name is
  // the one it keeps. A line kept after the block (another group's, or one the group does
  // not take in) may hold a name of this file and a value of its own, and would then
  // override the block on the next import: the block goes after every such line instead.
  if (blockEnd != 0 && KeptLinesOverride(entries, hasArticle ? suffix : "", blockEnd)) {
    rewrite(true);
  }
}

bool GreatLibraryNames::KeptLinesOverride(const Entries& entries, const std::string& suffix,
                                          long blockEnd) {
  FileAccess& strings = *project_.GLStrFile();
  // The last value that the lines after the block give each entry, by position.
  std::unordered_map<std::size_t, std::string> names;
  std::unordered_map<std::size_t, std::string> articles;
  strings.OpenFileForInput();
  try {
    for (long line = 0; line < blockEnd && !strings.EOfF(); ++line) strings.ReadLine();
    ReadPairs(strings, entries, suffix,
              [&](std::size_t position, bool article, std::string&& value) {
                (article ? articles : names)[position] = std::move(value);
              });
  } catch (...) {
    strings.CloseFile();
    throw;
  }
  strings.CloseFile();
  for (const auto& [position, value] : names) {
    if (entries.Item(position)->GLName != value) return true;
  }
  for (const auto& [position, value] : articles) {
    if (entries.Item(position)->Article != value) return true;
  }
  return false;
}

}  // namespace varn
