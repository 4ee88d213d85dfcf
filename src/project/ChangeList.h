#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "project/ProjectCompare.h"

namespace varn {

class File;

// What a set of file comparisons adds up to: the entries added, removed, moved and changed,
// and the files that differ at all.
struct ChangeTotals {
  std::size_t Added = 0;
  std::size_t Removed = 0;
  std::size_t Moved = 0;
  std::size_t Changed = 0;
  std::size_t Files = 0;
};
ChangeTotals TotalsOf(const std::vector<FileComparison>& comparisons);
// "A added, R removed, M moved, C changed in F files".
std::string TotalsLine(const ChangeTotals& totals);

// "added", "removed" or "changed".
const char* KindWord(const EntryDifference& entry);
// The same with a move told: "moved" for an entry moved alone, "moved and changed".
std::string DifferenceWords(const EntryDifference& entry);
// "OLD -> NEW" of a field's values.
std::string FieldChangeText(const FieldDifference& field);
// "N lines added, M removed" of a plain-text file.
std::string LinesText(const TextComparison& text);
// What replacing the old version with the new one does to a file: "gains A, loses R,
// changes C" (", moves M" when entries moved), or "gains N lines, loses M lines".
std::string GainsLine(const FileComparison& comparison);

// One line a difference, "FILE: ENTRY: FIELD: OLD -> NEW", then the totals line.
std::string ChangeListText(const std::vector<FileComparison>& comparisons);
// A change list for a readme: "# Changes", a section a file that differs, an item an entry
// (its display name beside its name) with its fields below it, and the totals line.
std::string ChangeListMarkdown(const std::vector<FileComparison>& comparisons);

// The status after an export of Files files that went on without the review, none of
// them differing from its data file on disk.
std::string UnreviewedExportStatus(std::size_t files);

// A file compared, or why it could not be.
struct ComparedFile {
  FileComparison Result;
  std::string Problem;
  bool Differs() const { return !Problem.empty() || !Result.Empty(); }
};

// File, imported, as it stands against its data file on disk: what an export would write
// over. The old version is the file on disk (none when it does not exist yet, so that every
// entry is added), the new one the entries as they stand. A data file that cannot be read
// is a Problem naming the file and its reason.
ComparedFile CompareWithDisk(File& file);
std::vector<ComparedFile> CompareWithDisk(const std::vector<File*>& files);
// File as it stands against the data file at FullName that is about to replace it (a
// backup to restore, the data file changed on disk): the old version is the file as it
// stands (its data file when it is not imported), the new one what FullName holds.
ComparedFile CompareWithReplacement(File& file, const std::string& fullName);

}  // namespace varn
