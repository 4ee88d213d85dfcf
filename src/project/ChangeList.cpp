/*
 * Produces comparisons of a File against its data file on disk or against a replacement file, and
 * turns comparisons into totals and wording. The two Compare entry points read the other version
 * with ReadVersion and pass both versions to CompareFiles through Compare. A VarnError from
 * reading becomes a ComparedFile whose Problem holds its description, and is not rethrown.
 * TotalsOf and the word helpers feed the plain-text and Markdown change lists, which both end with
 * the totals line.
 */
#include "project/ChangeList.h"

#include <cctype>
#include <memory>

#include "project/File.h"
#include "textio/FileAccess.h"
#include "textio/FileReference.h"
#include "textio/VarnError.h"

namespace varn {

namespace {

// The data file of File on disk, read with its structure, or null when there is none.
std::unique_ptr<File> ReadFromDisk(File& file) {
  const FileReference* data = file.DataSource().Reference();
  // Null is returned when there is no reference or no file. Compare then treats that as a version
  // without entries, so every current entry counts as added.
  if (data == nullptr || !data->Exists()) return nullptr;
  return ReadVersion(file, file.DataSource().FullName());
}

// Shape is a version read with File's structure (File itself once imported, whose
// structure is read only then).
ComparedFile Compare(const File& file, const File& shape, const std::string& against,
                     const File* oldVersion, const File* newVersion) {
  // A version that is not there compares as a file without entries or text.
  const File none;
  ComparedFile compared;
  compared.Result = CompareFiles(shape, oldVersion != nullptr ? *oldVersion : none,
                                 newVersion != nullptr ? *newVersion : none, against, false);
  // Key and FileName come from the project's File, whatever CompareFiles filled in, so results
  // always name the file they belong to.
  compared.Result.Key = file.Key;
  compared.Result.FileName = file.DataSource().FileName();
  return compared;
}

ComparedFile Unreadable(const File& file, const std::string& against, const VarnError& error) {
  // No differences are filled in, but a non-empty Problem still makes Differs() true. Against
  // records the path that failed to read.
  ComparedFile compared;
  compared.Result.Key = file.Key;
  compared.Result.FileName = file.DataSource().FileName();
  compared.Result.Against = against;
  compared.Problem = error.Description();
  return compared;
}

}  // namespace

ChangeTotals TotalsOf(const std::vector<FileComparison>& comparisons) {
  ChangeTotals totals;
  for (const FileComparison& each : comparisons) {
    // Files counts only comparisons that differ. The counts come from Entries alone, so a
    // plain-text file's lines never enter these totals.
    if (each.Empty()) continue;
    ++totals.Files;
    totals.Added += each.Entries.Added;
    totals.Removed += each.Entries.Removed;
    totals.Moved += each.Entries.Moved;
    totals.Changed += each.Entries.Changed;
  }
  return totals;
}

std::string TotalsLine(const ChangeTotals& totals) {
  // Totals of 2, 1, 0, 3 and 1 file give "2 added, 1 removed, 0 moved, 3 changed in 1 file".
  return std::to_string(totals.Added) + " added, " + std::to_string(totals.Removed) + " removed, " +
         std::to_string(totals.Moved) + " moved, " + std::to_string(totals.Changed) +
         " changed in " + std::to_string(totals.Files) + (totals.Files == 1 ? " file" : " files");
}

const char* KindWord(const EntryDifference& entry) {
  switch (entry.What) {
    case EntryDifference::Kind::Added:
      return "added";
    case EntryDifference::Kind::Removed:
      return "removed";
    case EntryDifference::Kind::Changed:
      // Breaking out to the final return means any value outside the three cases also reads
      // "changed".
      break;
  }
  return "changed";
}

std::string DifferenceWords(const EntryDifference& entry) {
  if (!entry.Moved) return KindWord(entry);
  // A moved entry always has What Changed, so the move decides the wording: no field differences
  // gives "moved", and some give "moved and changed".
  return entry.Fields.empty() ? "moved" : "moved and changed";
}

std::string FieldChangeText(const FieldDifference& field) {
  return ValuesText(field.OldHeld, field.Old) + " -> " + ValuesText(field.NewHeld, field.New);
}

std::string LinesText(const TextComparison& text) {
  return std::to_string(text.LinesAdded) + " lines added, " + std::to_string(text.LinesRemoved) +
         " removed";
}

std::string GainsLine(const FileComparison& comparison) {
  if (comparison.PlainText) {
    const auto lines = [](std::size_t count) {
      // A plain-text file with 1 line added and 2 removed gives "gains 1 line, loses 2 lines". The
      // entry form adds ", moves M" only when M is not 0.
      return std::to_string(count) + (count == 1 ? " line" : " lines");
    };
    return "gains " + lines(comparison.Text.LinesAdded) + ", loses " +
           lines(comparison.Text.LinesRemoved);
  }
  const EntriesComparison& entries = comparison.Entries;
  std::string line = "gains " + std::to_string(entries.Added) + ", loses " +
                     std::to_string(entries.Removed) + ", changes " +
                     std::to_string(entries.Changed);
  if (entries.Moved != 0) line += ", moves " + std::to_string(entries.Moved);
  return line;
}

std::string ChangeListText(const std::vector<FileComparison>& comparisons) {
  std::string out;
  for (const FileComparison& each : comparisons) {
    const std::string& file = each.FileName;
    if (each.PlainText) {
      if (!each.Text.Empty()) out += file + ": " + LinesText(each.Text) + '\n';
      continue;
    }
    for (const EntryDifference& entry : each.Entries.Entries) {
      const std::string head = file + ": " + entry.Entry + ": ";
      // A moved entry gets a "moved" line but no kind line, and then one line per field. Added and
      // removed entries get a kind line.
      if (entry.What != EntryDifference::Kind::Changed) out += head + KindWord(entry) + '\n';
      if (entry.Moved) out += head + "moved\n";
      for (const FieldDifference& field : entry.Fields)
        out += head + field.Field + ": " + FieldChangeText(field) + '\n';
    }
  }
  // The totals line is always appended, so an empty input gives just "0 added, 0 removed, 0 moved,
  // 0 changed in 0 files".
  return out + TotalsLine(TotalsOf(comparisons)) + '\n';
}

std::string ChangeListMarkdown(const std::vector<FileComparison>& comparisons) {
  std::string out = "# Changes\n";
  for (const FileComparison& each : comparisons) {
    if (each.Empty()) continue;
    out += "\n## " + each.FileName + "\n\n";
    if (each.PlainText) {
      out += "- " + LinesText(each.Text) + '\n';
      continue;
    }
    for (const EntryDifference& entry : each.Entries.Entries) {
      std::string title = "**" + entry.Entry + "**";
      if (!entry.DisplayName.empty()) title += " (" + entry.DisplayName + ")";
      std::string what = DifferenceWords(entry);
      // The words are never empty, so what[0] exists. A moved, changed entry reads "- Moved and
      // changed: **NAME** (DISPLAY)".
      what[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(what[0])));
      out += "- " + what + ": " + title + '\n';
      for (const FieldDifference& field : entry.Fields)
        out += "  - " + field.Field + ": " + FieldChangeText(field) + '\n';
    }
  }
  return out + '\n' + TotalsLine(TotalsOf(comparisons)) + ".\n";
}

std::string UnreviewedExportStatus(std::size_t files) {
  // With 1 file this reads "Exported 1 file without review: nothing differed from the file on
  // disk".
  return "Exported " + std::to_string(files) + (files == 1 ? " file" : " files") +
         " without review: nothing differed from " +
         (files == 1 ? "the file on disk" : "the files on disk");
}

ComparedFile CompareWithDisk(File& file) {
  const std::string onDisk = file.DataSource().FullName();
  try {
    const std::unique_ptr<File> disk = ReadFromDisk(file);
    // The File itself is both the shape and the new version, and the disk copy, or null, is the
    // old version.
    return Compare(file, file, onDisk, disk.get(), &file);
  } catch (const VarnError& error) {
    return Unreadable(file, onDisk, error);
  }
}

std::vector<ComparedFile> CompareWithDisk(const std::vector<File*>& files) {
  std::vector<ComparedFile> compared;
  compared.reserve(files.size());
  // A file that cannot be read yields a Problem instead of throwing, so the others are still
  // compared.
  for (File* file : files) compared.push_back(CompareWithDisk(*file));
  return compared;
}

ComparedFile CompareWithReplacement(File& file, const std::string& fullName) {
  try {
    std::unique_ptr<File> disk;
    // An imported File is itself the old version and already has its structure, so the disk is not
    // read. Otherwise the replacement supplies the shape and the disk copy is the old version.
    if (!file.Imported) disk = ReadFromDisk(file);
    const std::unique_ptr<File> replacement = ReadVersion(file, fullName);
    const File& shape = file.Imported ? file : *replacement;
    return Compare(file, shape, fullName, file.Imported ? &file : disk.get(), replacement.get());
  } catch (const VarnError& error) {
    return Unreadable(file, fullName, error);
  }
}

}  // namespace varn
