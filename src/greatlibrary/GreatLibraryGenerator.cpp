/*
 * Links each entry of a data file to an entry of the project's icon file through the data file's
 * Great Library field, and fills in that icon entry and its article. Save and Generate both go
 * through LinkedIconEntry, set the chosen icon field, report each change through EntryChanged and,
 * with EditGL, put articles into the articles_ batch. CommitArticles then writes the batch, or
 * hands its text to ArticlesWriter. HoldArticles lets Generate defer the write. The constructor
 * needs both an icon file and a Great Library text file on the project.
 */
#include "greatlibrary/GreatLibraryGenerator.h"

#include "entries/DefaultEntry.h"
#include "entries/Entry.h"
#include "greatlibrary/ExpandTemplate.h"
#include "greatlibrary/GreatLibraryText.h"
#include "project/File.h"
#include "project/VarnProject.h"
#include "structure/Field.h"
#include "structure/Structure.h"
#include "textio/BusyPointer.h"
#include "textio/FileAccess.h"
#include "textio/FileReference.h"
#include "textio/Host.h"
#include "textio/Useful.h"
#include "textio/VarnError.h"

namespace varn {

namespace {

constexpr const char* kSource = "VarnEditor.frmGreatLibrary";

// Throws NoProject when the project names no Great Library text file, so the batch below never
// holds a null file.
FileAccess& LibraryFile(VarnProject& project) {
  if (project.GreatLibrary() == nullptr) {
    throw VarnError(ErrorNumber::NoProject, "VarnEditor.VarnProject",
                    "The project names no Great Library text file");
  }
  return *project.GreatLibrary();
}

File& IconFileOf(VarnProject& project) {
  if (project.GLFile() == nullptr) {
    throw VarnError(ErrorNumber::NoGLIconFile, kSource, "No Great Library icon file specified");
  }
  return *project.GLFile();
}

// A file without a structure counts as having no Great Library names.
bool HasGL(const File& file) { return file.Structure() && file.Structure()->HasGL; }

// The first value of Field in Entry; an entry without one gets one holding the default.
FieldInstance& InstanceOf(Field& field, Entry& entry) {
  if (auto instance = entry.FieldInstances().ItemByField(&field)) return *instance;
  SetToDefault(field, entry);
  return *entry.FieldInstances().ItemByField(&field);
}

}  // namespace

// Members initialise in declaration order, so a project lacking both files raises NoGLIconFile
// before the library file is checked.
GreatLibraryGenerator::GreatLibraryGenerator(VarnProject& project)
    : project_(project), iconFile_(&IconFileOf(project)), articles_(LibraryFile(project)) {
  if (!iconFile_->Editable) {
    TheHost().Message("You cannot make major changes to the great library since " +
                          iconFile_->DataSource().FileName() + kCrLf +
                          "is not editable.  Some changes may not take effect.",
                      MsgButtons::OK, MsgIcon::None);
  }
  // The Imported flag limits importing to the first generator made over a file.
  if (!iconFile_->Imported) iconFile_->Import(&project_);
}

std::vector<std::string> GreatLibraryGenerator::FileNames() const {
  std::vector<std::string> names;
  for (const auto& file : project_.Files()) {
    if (HasGL(*file)) names.push_back(file->DataSource().FileName());
  }
  return names;
}

File* GreatLibraryGenerator::FileByName(const std::string& name) const {
  return project_.Files().ItemByDataSource(name).get();
}

// The editor's file or File is returned even when it has no Great Library field; only the fallback
// scan checks HasGL.
File* GreatLibraryGenerator::FirstFile(File* editorFile, File* file) const {
  if (editorFile != nullptr) return editorFile;
  if (file != nullptr) return file;
  for (const auto& candidate : project_.Files()) {
    if (HasGL(*candidate)) return candidate.get();
  }
  return nullptr;
}

std::vector<std::string> GreatLibraryGenerator::IconFieldKeys() const {
  std::vector<std::string> keys;
  for (const auto& field : iconFile_->Structure()->Fields()) keys.push_back(field->Key);
  return keys;
}

std::shared_ptr<Field> GreatLibraryGenerator::IconFieldByKey(const std::string& key) const {
  for (const auto& field : iconFile_->Structure()->Fields()) {
    if (field->Key == key) return field;
  }
  return nullptr;
}

GreatLibraryChoices GreatLibraryGenerator::DefaultChoices() const {
  GreatLibraryChoices choices;
  const auto& fields = iconFile_->Structure()->Fields();
  // Count() is checked before Item(1), so an icon structure without fields leaves IconField null
  // and both templates empty.
  if (fields.Count() > 0) ChooseIconField(choices, fields.Item(1));
  return choices;
}

void GreatLibraryGenerator::ChooseIconField(GreatLibraryChoices& choices,
                                            std::shared_ptr<Field> field) {
  choices.IconField = std::move(field);
  choices.IconTemplate = choices.IconField ? choices.IconField->DefaultValueText() : std::string();
  // For example, the default "icon_%n" ticks EditGL and an empty default does not;
  // GreatLibraryText ignores article keys without "_".
  choices.EditGL = choices.IconTemplate.find('_') != std::string::npos;
}

std::string GreatLibraryGenerator::ApplyName(const std::string& text, const Entry& entry) {
  // For example, "%n_icon" for an entry named Sword gives "Sword_icon".
  return ReplaceAll(text, "%n", entry.Name);
}

EntryPreview GreatLibraryGenerator::ShowEntryPreview(Entry& entry,
                                                     const GreatLibraryChoices& choices) const {
  EntryPreview preview;
  preview.PreviewIcon = ApplyName(choices.IconTemplate, entry);
  preview.PreviewGL = ExpandTemplate(choices.GLTemplate, entry, &project_);
  // When the entry has no icon entry, the current boxes are returned empty while ShowCurrent stays
  // true.
  const auto icon = entry.GLEntry(&project_);
  if (!icon) return preview;
  const auto instance =
      choices.IconField ? icon->FieldInstances().ItemByField(choices.IconField.get()) : nullptr;
  if (!instance) {
    preview.ShowCurrent = false;
    return preview;
  }
  preview.CurrentIcon = instance->ValueAsString();
  preview.CurrentGL = GreatLibraryText(project_).GLEntry(preview.CurrentIcon);
  return preview;
}

std::shared_ptr<Entry> GreatLibraryGenerator::LinkedIconEntry(File& file, Entry& entry,
                                                              bool linkAnew) {
  // A file without the Great Library flag fails here in the same way as one whose structure has no
  // Great Library field.
  Field* glField = HasGL(file) ? file.Structure()->GLField().get() : nullptr;
  if (glField == nullptr) {
    throw VarnError(ErrorNumber::InvalidChoice, kSource,
                    file.DataSource().FileName() + " has no Great Library field");
  }
  FieldInstance& link = InstanceOf(*glField, entry);
  // Without linkAnew, an existing value is kept if it resolves to an entry; it is reset to the
  // field's default only when it resolves to nothing.
  if (!linkAnew) link.ValueToObject(&project_);
  if (linkAnew || !link.ValueEntry()) {
    // For example, a Great Library field defaulting to "icon_%n" links the entry Axe to
    // "icon_Axe".
    link.SetValue(ApplyName(glField->DefaultValueText(), entry));
    link.ValueToObject(&project_);
  }
  // The data entry is reported as changed even when its link already resolved.
  NoteChanged(file, entry);
  if (auto icon = link.ValueEntry()) return icon;

  // When the link names no entry, a default entry with that name is added to the icon file,
  // reported as added, and the link is resolved again.
  const auto added = iconFile_->AddDefault(link.ValueAsString(), nullptr);
  NoteChanged(*iconFile_, *added, true);
  link.ValueToObject(&project_);
  auto icon = link.ValueEntry();
  if (!icon) {
    throw VarnError(ErrorNumber::NotLinkedToIcon, kSource,
                    "GL field of some entry doesn't point to an object");
  }
  // This is reached only for a newly added icon entry, because a resolved link returns above.
  // Generate therefore overwrites the defaults only of icon entries it creates, and Save keeps
  // what AddDefault gave.
  if (linkAnew) {
    // A generated icon entry holds the defaults made for this data entry.
    for (const auto& instance : icon->FieldInstances()) {
      const auto& field = instance->Field();
      if (field && field->HasArg && field->Kind() != ValueKind::Nested) {
        instance->SetValue(ApplyName(field->DefaultValueText(), entry));
      }
    }
  }
  return icon;
}

void GreatLibraryGenerator::NoteChanged(File& file, Entry& entry, bool added) const {
  if (EntryChanged) EntryChanged(file, entry, added);
}

void GreatLibraryGenerator::Save(File& file, Entry& entry, const GreatLibraryChoices& choices,
                                 const std::string& currentIcon, const std::string& currentGL) {
  if (!choices.IconField) {
    throw VarnError(ErrorNumber::InvalidChoice, kSource, "No icon file field is chosen");
  }
  const auto icon = LinkedIconEntry(file, entry, false);
  BusyPointer busy;
  // An icon entry without the chosen field gets it with its default before the value overwrites
  // it.
  FieldInstance& value = InstanceOf(*choices.IconField, *icon);
  value.SetValue(currentIcon);
  NoteChanged(*iconFile_, *icon);
  // Save writes its article at once, whatever HoldArticles says.
  if (choices.EditGL) {
    articles_.SetGLEntry(value.ValueAsString(), currentGL);
    CommitArticles();
  }
}

GenerateResult GreatLibraryGenerator::Generate(File& file, const GreatLibraryChoices& choices,
                                               const GenerateProgress& progress) {
  GenerateResult result;
  if (!choices.IconField) {
    throw VarnError(ErrorNumber::InvalidChoice, kSource, "No icon file field is chosen");
  }
  const auto ask = [](const std::string& doubt) {
    return TheHost().Message(std::string("You have selected to generate Great Library entries,") +
                                 kCrLf + doubt + kCrLf + "Are you sure you wish to proceed?",
                             MsgButtons::YesNo, MsgIcon::Question) == MsgAnswer::Yes;
  };
  // Both questions are asked only with EditGL; a No returns Declined before any entry is touched.
  if (choices.EditGL && choices.IconTemplate.find('_') == std::string::npos &&
      !ask("but the icon field template does not appear to be valid.")) {
    result.Outcome = GenerateOutcome::Declined;
    return result;
  }
  if (choices.EditGL && choices.GLTemplate.empty() &&
      !ask("but the Great Library field template appears to be empty.")) {
    result.Outcome = GenerateOutcome::Declined;
    return result;
  }

  BusyPointer busy;
  // The entry list as it stands: a new icon entry may join this very file.
  std::vector<std::shared_ptr<Entry>> entries(file.Entries().begin(), file.Entries().end());
  // Total is fixed from the snapshot, so icon entries added to this very file are not visited in
  // the same run.
  const std::size_t total = entries.size();
  if (progress) progress(0, total);
  try {
    for (std::size_t i = 0; i < total; ++i) {
      Entry& entry = *entries[i];
      // Entries are matched to the selection by Key; without GenerateOnSelected every entry is
      // processed.
      if (!choices.GenerateOnSelected || choices.SelectedKeys.count(entry.Key) != 0) {
        const auto icon = LinkedIconEntry(file, entry, true);
        FieldInstance& value = InstanceOf(*choices.IconField, *icon);
        value.SetValue(ApplyName(choices.IconTemplate, entry));
        NoteChanged(*iconFile_, *icon);
        if (choices.EditGL) {
          articles_.SetGLEntry(value.ValueAsString(),
                               ExpandTemplate(choices.GLTemplate, entry, &project_));
        }
        ++result.EntriesProcessed;
      }
      // Progress counts every position, including skipped ones. With 3 entries and 1 selected, it
      // reports 0, 1, 2, 3 of 3 while EntriesProcessed ends at 1.
      if (progress) progress(i + 1, total);
    }
  } catch (...) {
    // What was processed before the error stays, as it would have entry by entry.
    if (HoldArticles) {
      articles_.Discard();
    } else {
      CommitArticles();
    }
    // The original error reaches the caller after the batch is written or dropped.
    throw;
  }
  if (!HoldArticles) CommitArticles();
  return result;
}

void GreatLibraryGenerator::WriteArticles() { CommitArticles(); }

void GreatLibraryGenerator::CommitArticles() {
  // Without a writer the batch writes itself. With one, it is called only when something is
  // pending, and the batch is emptied before the writer gets the text.
  if (!ArticlesWriter) {
    articles_.Commit();
  } else if (articles_.Pending()) {
    const std::string text = articles_.Text();
    articles_.Discard();
    ArticlesWriter(text);
  }
}

namespace {

// A reader or writer of the template file FullName.
void SetTemplateFile(FileAccess& file, const std::string& fullName) {
  std::string folder;
  std::string name;
  SplitAtLastSeparator(fullName, folder, name);
  // A bare file name with no folder is looked up in "./".
  file.SetFileByName(name, folder.empty() ? "./" : folder);
}

}  // namespace

std::string LoadTemplate(const std::string& fullName) {
  FileAccess file;
  SetTemplateFile(file, fullName);
  file.OpenFileForInput();
  std::string text;
  while (!file.EOfF()) {
    text += file.ReadLine();
    text += kCrLf;
  }
  file.CloseFile();
  // Each line is followed by CR LF, and the last two bytes are cut. Lines "a" and "b" give
  // "a\r\nb"; an empty file gives "".
  if (text.size() >= 2) text.resize(text.size() - 2);
  return text;
}

void SaveTemplate(const std::string& fullName, const std::string& text) {
  FileAccess file;
  SetTemplateFile(file, fullName);
  file.OpenFileForOutput();
  file.WriteWord(text);
  file.CloseFile();
}

}  // namespace varn
