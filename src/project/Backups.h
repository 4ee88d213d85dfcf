#pragma once

#include <cstddef>
#include <ctime>
#include <string>
#include <vector>

namespace varn::Backups {

// How many versions of each data file are kept.
inline constexpr std::size_t kKept = 10;

// One kept version of a data file: "units.20261213-163005.txt" is units.txt as it was at
// 16:30:05 on 13 December 2026; a second one made in the same second is
// "units.20261213-163005-2.txt".
struct Backup {
  std::string fileName;    // the data file it is a version of
  std::string stamp;       // YYYYMMDD-HHMMSS, local time
  int sequence = 1;        // 2, 3, ... for further versions made in the same second
  std::string backupName;  // its own file name inside the backups folder

  // "2026-12-13 16:30:05", with " (2)" for a further version of the same second.
  std::string TimeText() const;
};

// The backups folder beside a project file whose folder is ProjectFolder ("" or ending in "/").
std::string FolderFor(const std::string& projectFolder);

// Local time as YYYYMMDD-HHMMSS.
std::string StampOf(std::time_t when);

// The name a backup of FileName gets for Stamp and Sequence, and back; Parse is false for
// a name that is no backup.
std::string NameOf(const std::string& fileName, const std::string& stamp, int sequence);
bool Parse(const std::string& backupName, Backup& backup);

// Every backup in Folder, newest first (ties by file name); none when the folder is absent.
std::vector<Backup> List(const std::string& folder);

// Copies the data file TargetFullName, when it exists, into Folder (made when needed) as
// a version stamped with When, then removes all but the newest Kept versions of that file.
// Returns the backup's name, or "" when there was no file to keep or the newest version
// already holds the same bytes. Raises FileSystem, with
// nothing changed, when the copy cannot be made; a version that cannot be removed stays.
std::string Keep(const std::string& folder, const std::string& targetFullName, std::time_t when,
                 std::size_t kept = kKept);

// Puts the backup back over TargetFullName through the safe write, keeping the current file
// as a backup first, so a restore can itself be undone. Raises FileSystem on failure.
void Restore(const std::string& folder, const Backup& backup, const std::string& targetFullName,
             std::time_t when);

}  // namespace varn::Backups
