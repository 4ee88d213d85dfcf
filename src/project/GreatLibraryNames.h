#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace varn {

class Entries;
class FileAccess;
class VarnProject;

// The display names and articles of a data file's entries, kept in the project's Great
// Library strings file: read into the entries on import, and written back as one block
// of lines on export.
class GreatLibraryNames {
 public:
  explicit GreatLibraryNames(VarnProject& project) : project_(project) {}

  // Copies the display names (and, for a structure with articles, the article names)
  // into Entries; an entry without a display name gets its own name. Raises NoProject
  // when the project names no strings file.
  void ImportGLNames(Entries& entries);
  // Rewrites the block of lines of Entries' Great Library prefix in the strings file, at
  // the place of the group's first line, or at the end when a line kept after that place
  // would give one of the entries another name as the file is read again. Writing the
  // game's original strings file asks first: "No" writes nothing and raises NotExported,
  // "Yes" keeps the file in the project's backups folder before changing it.
  void ExportGLNames(Entries& entries);

  // Walks the open strings file as the import reads it: each word is a candidate name;
  // when the first entry of Entries with that name (or, for Suffix not empty, with that
  // name less the suffix) is followed by a quoted word, Found gets that entry's position,
  // whether it is the article, and the word without its quotes, and the word is used up.
  // Any other word is the next candidate, so a name whose value is missing takes nothing
  // from the next line; a word that begins with a quote is never a name.
  static void ReadPairs(FileAccess& strings, const Entries& entries, const std::string& suffix,
                        const std::function<void(std::size_t, bool, std::string&&)>& found);

  // Why Name cannot stand in Strings as a name that reads back as itself (the reason is
  // about the strings file, not the data file), or "" when it can.
  static std::string UnwritableNameReason(const FileAccess& strings, const std::string& name);
  // Why the article line of the entry Name (Name and the article Suffix) would not read
  // back as that entry's article, or "" when it would.
  static std::string ArticleNameReason(const Entries& entries, const std::string& name,
                                       const std::string& suffix);

 private:
  // Whether the lines after the first BlockEnd lines of the strings file give an entry of
  // Entries a display name (or an article, for Suffix not empty) other than its own.
  bool KeptLinesOverride(const Entries& entries, const std::string& suffix, long blockEnd);

  VarnProject& project_;
};

}  // namespace varn
