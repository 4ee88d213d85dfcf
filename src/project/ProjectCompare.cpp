/*
 * Finds the game's original of a project's prefixed data file, reads another version of a data
 * file with the same structure but outside the project, and compares two versions, either as whole
 * text or entry by entry. CompareWithVersion runs ReadVersion and then CompareFiles, with the
 * project's own imported file as the new version.
 */
#include "project/ProjectCompare.h"

#include <optional>
#include <vector>

#include "project/File.h"
#include "project/ImportEvent.h"
#include "project/VarnProject.h"
#include "structure/Structure.h"
#include "textio/CodePage.h"
#include "textio/FileAccess.h"
#include "textio/FileReference.h"
#include "textio/Useful.h"
#include "textio/VarnError.h"

namespace varn {

namespace {
constexpr const char* kSource = "VarnEditor.Compare";

bool IsPlainText(const File& file) {
  const int format = file.Structure()->Format();
  // Files of these two formats are compared as whole text through FileAsString; every other format
  // is compared entry by entry.
  return format == 0 || format == 2;
}
}  // namespace

std::optional<FileReference> GameFileBeside(const VarnProject& project, const std::string& folder,
                                            const std::string& name) {
  if (project.Prefix.empty()) return std::nullopt;
  // The prefix is written with its "_" or without it.
  std::string prefix = project.Prefix;
  // Example: Prefix "MOD" becomes "MOD_"; "mod_units.txt" matches because case is ignored and
  // gives "units.txt", while "MOD_" on its own is refused because the name must be longer than the
  // prefix.
  if (prefix.back() != '_') prefix += '_';
  if (name.size() <= prefix.size() || !EqualsNoCase(name.substr(0, prefix.size()), prefix))
    return std::nullopt;
  FileReference game;
  game.Setup(folder, name.substr(prefix.size()));
  return game;
}

std::string GameVersionOf(const VarnProject& project, File& file, VarnProject* defaults) {
  if (file.DummyFile) return {};
  const std::optional<FileReference> game =
      GameFileBeside(project, file.DataSource().Path(), file.DataSource().FileName());
  if (!game) return {};
  // A game file beside the prefixed copy is chosen first; the default project's file with the same
  // key is used only when that one is not there.
  if (game->Exists()) return game->FullName();
  if (defaults == nullptr || !defaults->Files().Contains(file.Key)) return {};
  File& original = *defaults->Files().Item(file.Key);
  if (original.DummyFile) return {};
  FileReference fromDefaults;
  fromDefaults.Setup(original.DataSource().Path(), original.DataSource().FileName());
  return fromDefaults.Exists() ? fromDefaults.FullName() : std::string();
}

std::unique_ptr<File> ReadVersion(File& file, const std::string& fullName) {
  std::string folder;
  std::string name;
  SplitAtLastSeparator(fullName, folder, name);
  // A bare name has no folder, so it is looked up in the current folder.
  if (folder.empty()) folder = "./";
  FileReference data;
  data.Setup(folder, name);
  if (!data.Exists()) {
    throw VarnError(ErrorNumber::FileNotFound, kSource, "File not found: " + fullName);
  }
  auto version = std::make_unique<File>();
  const FileAccess& source = file.DataSource();
  // The delimiter and comment characters are taken from the project's file, so both versions are
  // parsed alike.
  version->SetDataSource(data, source.DelimiterChar(), source.CommentChar());
  // An imported file's structure is read already; sharing it lets the two versions' values
  // be moved from one to the other.
  if (file.Imported) {
    version->UseStructureOf(file);
  } else {
    version->SetStructureSource(*file.StructureSource().Reference());
    version->LoadStructure();
  }
  std::vector<ImportEvent> events;
  // The events are kept only to explain a failed import; the first one is given as the reason.
  ImportEventCollector collector([&](const ImportEvent& event) { events.push_back(event); });
  version->SetListener(&collector);
  // With no project, the names in its values are left as text.
  version->Import(nullptr);
  version->SetListener(nullptr);
  if (!version->Imported) {
    const std::string why = events.empty()
                                ? std::string("it could not be read")
                                : ReplaceAll(ImportWarningText(events.front()), kCrLf, "; ");
    throw VarnError(ErrorNumber::InvalidFormat, kSource, fullName + ": " + why);
  }
  return version;
}

FileComparison CompareFiles(const File& file, const File& oldVersion, const File& newVersion,
                            const std::string& against, bool displayNames) {
  FileComparison comparison;
  comparison.Key = file.Key;
  comparison.FileName = file.DataSource().FileName();
  comparison.Against = against;
  comparison.PlainText = IsPlainText(file);
  if (comparison.PlainText) {
    comparison.Text = CompareText(oldVersion.FileAsString, newVersion.FileAsString);
  } else {
    comparison.Entries = CompareEntries(oldVersion.Entries(), newVersion.Entries(), displayNames);
  }
  return comparison;
}

FileComparison CompareWithVersion(File& file, const std::string& againstFullName) {
  const std::unique_ptr<File> old = ReadVersion(file, againstFullName);
  // The version read from disk is the old one and File is the new one; display names are not
  // compared.
  return CompareFiles(file, *old, file, againstFullName, false);
}

}  // namespace varn
