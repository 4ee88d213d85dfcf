/*
 * Keeps, for each file of the open project, the game's own version of its data file, read into a
 * separate File with that file's structure, and compares the file with it. Of reuses a cached
 * version while its structure is unchanged. Otherwise it finds the game's file with GameVersionOf,
 * loading the settings' default project once as a fallback. It then reads that file and, for files
 * with Great Library names, the game's display names. Read errors become the version's Problem
 * text instead of propagating. Forget empties the cache but keeps the default project.
 */
#include "project/GameVersions.h"

#include <optional>
#include <utility>

#include "entries/Entries.h"
#include "entries/Entry.h"
#include "project/File.h"
#include "project/GreatLibraryNames.h"
#include "project/VarnProject.h"
#include "structure/Structure.h"
#include "textio/FileAccess.h"
#include "textio/Useful.h"
#include "textio/VarnError.h"

namespace varn {

namespace {

// The game's Great Library strings file beside the project's prefixed copy, or "".
std::string GameStringsOf(const VarnProject& project) {
  const FileAccess* strings = project.GLStrFile();
  if (strings == nullptr || strings->FileName().empty()) return {};
  const std::optional<FileReference> game =
      GameFileBeside(project, strings->Path(), strings->FileName());
  // Empty when no game's strings file exists beside the project's copy.
  return game && game->Exists() ? game->FullName() : std::string();
}

// Gives the entries of Version the display names of the game's strings file; false when
// there is none to read.
bool ReadDisplayNames(const VarnProject& project, File& version) {
  const std::string strings = GameStringsOf(project);
  // Also false for a version without entries, so DisplayNames stays false.
  if (strings.empty() || version.Entries().Count() == 0) return false;
  const FileAccess& projectStrings = *project.GLStrFile();
  std::string folder;
  std::string name;
  SplitAtLastSeparator(strings, folder, name);
  FileAccess game;
  game.Setup(projectStrings.CommentChar(), projectStrings.DelimiterChar(), 0);
  game.SetFileByName(name, folder);
  Entries& entries = version.Entries();
  game.OpenFileForInput();
  try {
    // The empty suffix means no pair is reported as an article, so only GLName is set.
    GreatLibraryNames::ReadPairs(game, entries, std::string(),
                                 [&](std::size_t position, bool article, std::string&& value) {
                                   if (!article) entries.Item(position)->GLName = std::move(value);
                                 });
  } catch (...) {
    game.CloseFile();
    throw;
  }
  game.CloseFile();
  // As on import: an entry without a display name shows its own name.
  for (const auto& entry : entries)
    if (entry->GLName.empty()) entry->GLName = entry->Name.str();
  return true;
}

}  // namespace

GameVersions::GameVersions(FileReference defaultProject)
    : defaultProject_(std::move(defaultProject)) {}

GameVersions::~GameVersions() {
  // The default project, when one was loaded, is destroyed before the unique_ptr frees it.
  if (defaults_) defaults_->Destroy();
}

std::unique_ptr<VarnProject> LoadDefaultProject(const FileReference& reference) {
  if (reference.FileName().empty() || !reference.Exists()) return nullptr;
  auto defaults = std::make_unique<VarnProject>();
  try {
    // A false result from LoadFromFile returns the project; a true result or a VarnError gives
    // null.
    if (!defaults->LoadFromFile(reference, "//", "\t")) return defaults;
  } catch (const VarnError&) {
    // Without it the game's versions are found beside the project's files alone.
  }
  return nullptr;
}

VarnProject* GameVersions::Defaults() {
  if (!defaultsTried_) {
    // Marked before loading, so a default project that fails to load is not tried again.
    defaultsTried_ = true;
    defaults_ = LoadDefaultProject(defaultProject_);
  }
  return defaults_.get();
}

const GameVersions::Version& GameVersions::Of(const VarnProject& project, File& file) {
  auto found = versions_.find(&file);
  // A version found before its file was imported is read once the file is.
  if (found != versions_.end() && found->second.ReadWith.lock() == file.Structure() &&
      (found->second.Read || !file.Imported))
    return found->second;
  Version version;
  version.ReadWith = file.Structure();
  version.FullName = GameVersionOf(project, file, Defaults());
  // For a file not yet imported only the name is kept; Data stays null and Read false.
  if (!version.FullName.empty() && file.Imported) {
    version.Read = true;
    try {
      version.Data = ReadVersion(file, version.FullName);
      if (file.Structure()->HasGL) version.DisplayNames = ReadDisplayNames(project, *version.Data);
    } catch (const VarnError& error) {
      // Only VarnError is caught; anything else propagates and nothing is cached.
      version.Data.reset();
      version.DisplayNames = false;
      version.Problem = error.Description();
    }
  }
  // std::map keeps the returned reference valid until this file's version is replaced or Forget
  // clears the map.
  return versions_.insert_or_assign(&file, std::move(version)).first->second;
}

GameVersions::Comparison GameVersions::Compare(const VarnProject& project, File& file) {
  Comparison comparison;
  const Version& version = Of(project, file);
  // Without a game's file, Against stays empty and HasVersion is false.
  if (version.FullName.empty()) return comparison;
  comparison.Result.Key = file.Key;
  comparison.Result.FileName = file.DataSource().FileName();
  comparison.Result.Against = version.FullName;
  if (!version.Data) {
    comparison.Problem =
        file.Imported ? version.Problem : comparison.Result.FileName + " is not imported";
    return comparison;
  }
  comparison.Result =
      CompareFiles(file, *version.Data, file, version.FullName, version.DisplayNames);
  return comparison;
}

// The default project stays loaded; only the versions are read again.
void GameVersions::Forget() { versions_.clear(); }

}  // namespace varn
