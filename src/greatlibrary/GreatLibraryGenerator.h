#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "greatlibrary/ArticleBatch.h"

namespace varn {

class Entry;
class Field;
class File;
class VarnProject;

// Everything a user chooses in the Great Library window for the file it shows, one member
// per control.
struct GreatLibraryChoices {
  std::shared_ptr<Field> IconField;    // "Icon file field:"
  std::string IconTemplate;            // "Field value template:"
  bool EditGL = false;                 // "Change the GL"
  std::string GLTemplate;              // "GL entry template:"
  bool GenerateOnSelected = false;     // "On selected entries"
  std::set<std::string> SelectedKeys;  // keys of the entries selected in "Entries in this file:"
};

// What the window shows beside the selected entry.
struct EntryPreview {
  std::string PreviewIcon;  // "Preview of new entry:"
  std::string PreviewGL;
  // False when the icon entry lacks the icon field: the current boxes keep what they show.
  bool ShowCurrent = true;
  std::string CurrentIcon;  // "Current icon/GL entry:"
  std::string CurrentGL;
};

enum class GenerateOutcome { Done, Declined };

struct GenerateResult {
  GenerateOutcome Outcome = GenerateOutcome::Done;
  std::size_t EntriesProcessed = 0;
};

// Called after each position of a generation: Done of Total entries passed.
using GenerateProgress = std::function<void(std::size_t done, std::size_t total)>;

// Links the entries of a data file with Great Library names to their icon entries and
// writes their articles, one at a time (Save) or for all or the selected entries from
// templates (Generate). The Great Library window and varned-cli's generate command are
// views over it. Entries change in memory; the article file is written by Generate and
// Save, read once and written once per call.
class GreatLibraryGenerator {
 public:
  // The window's Setup before it chooses a file: raises 1053 when the project has no icon
  // file, warns when the icon file is not editable, and imports it when it is not.
  explicit GreatLibraryGenerator(VarnProject& project);

  File& IconFile() const { return *iconFile_; }
  // The data file names of the files with Great Library names, in project order.
  std::vector<std::string> FileNames() const;
  // The file whose data file has that name, or null.
  File* FileByName(const std::string& name) const;
  // The file shown first: the editor's file, else File, else the first file with Great
  // Library names (null when there is none).
  File* FirstFile(File* editorFile, File* file) const;
  // The field keys of the icon file's structure, in structure order.
  std::vector<std::string> IconFieldKeys() const;
  // The first icon file field with that key (letter case significant), or null.
  std::shared_ptr<Field> IconFieldByKey(const std::string& key) const;
  // The choices after Setup: the first icon field, chosen as by ChooseIconField.
  GreatLibraryChoices DefaultChoices() const;
  // Choosing an icon field: its default value becomes the template, and "Change the GL"
  // is ticked exactly when that value holds "_".
  static void ChooseIconField(GreatLibraryChoices& choices, std::shared_ptr<Field> field);
  // Text with every "%n" replaced by the entry's name.
  static std::string ApplyName(const std::string& text, const Entry& entry);

  EntryPreview ShowEntryPreview(Entry& entry, const GreatLibraryChoices& choices) const;

  // Save for one entry of File: links it to its icon entry (created when missing), gives
  // the icon field CurrentIcon and, with "Change the GL", writes CurrentGL as its article.
  // An entry without the Great Library field, or an icon entry without the icon field,
  // gets the field first. Raises 1055 when the entry cannot be linked.
  void Save(File& file, Entry& entry, const GreatLibraryChoices& choices,
            const std::string& currentIcon, const std::string& currentGL);

  // Generate for File: asks the two questions (No declines), then links every processed
  // entry anew, gives its icon entry the icon template and, with "Change the GL", the
  // expanded article. Raises 1055 for an entry that cannot be linked; entries processed
  // before keep their changes, and their articles are written unless HoldArticles is set.
  GenerateResult Generate(File& file, const GreatLibraryChoices& choices,
                          const GenerateProgress& progress = {});

  // When set, Generate leaves the articles for WriteArticles (or drops them on an error),
  // so a caller that writes more files can write them all or none.
  bool HoldArticles = false;
  void WriteArticles();
  // When set, the article file's new text is handed to it instead of being written, so
  // that the caller writes it (and can write the old text back).
  std::function<void(const std::string& text)> ArticlesWriter;

  // Told of each entry that Save or Generate changes, as it changes (Added: the entry is
  // new in File), so that a view can show what changed.
  std::function<void(File& file, Entry& entry, bool added)> EntryChanged;

 private:
  void CommitArticles();
  std::shared_ptr<Entry> LinkedIconEntry(File& file, Entry& entry, bool linkAnew);
  void NoteChanged(File& file, Entry& entry, bool added = false) const;

  VarnProject& project_;
  File* iconFile_ = nullptr;
  ArticleBatch articles_;
};

// Reads a template file: its lines joined by CR LF, without a line break after the last.
// Raises 1069 when the file does not exist.
std::string LoadTemplate(const std::string& fullName);
// Writes Text to a template file as it stands.
void SaveTemplate(const std::string& fullName, const std::string& text);

}  // namespace varn
