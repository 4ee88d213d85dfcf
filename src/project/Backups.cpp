/*
 * Keeps copies of a project's data files in a backups folder, named "stem.STAMP[-N].ext", and
 * lists them newest first. NameOf builds those names and Parse, through SplitHead, takes them
 * apart; List and Keep work only because the two agree. Keep first refuses a backups folder that
 * is a link leading out of the project. It then skips a copy whose bytes match the newest version,
 * takes the first free sequence for the stamp, copies the file, and prunes older versions of the
 * same file beyond the kept count. Restore reads the chosen backup before calling Keep, because
 * that pruning may delete it.
 */
#include "project/Backups.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "textio/FileSystem.h"
#include "textio/VarnError.h"

namespace varn::Backups {

namespace {

constexpr const char* kSource = "VarnEditor.Backups";
constexpr std::size_t kStampLength = 15;  // YYYYMMDD-HHMMSS

// A range running past the end is false rather than an out-of-range read, so callers can probe
// strings of any length. The cast to unsigned char keeps std::isdigit defined for chars with the
// high bit set.
bool AllDigits(const std::string& text, std::size_t from, std::size_t count) {
  if (from + count > text.size()) return false;
  return std::all_of(text.begin() + static_cast<std::ptrdiff_t>(from),
                     text.begin() + static_cast<std::ptrdiff_t>(from + count),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
}

// Only the shape is checked: 8 digits, '-', 6 digits. No check is made that the digits form a real
// date or time.
bool IsStamp(const std::string& text) {
  return text.size() == kStampLength && AllDigits(text, 0, 8) && text[8] == '-' &&
         AllDigits(text, 9, 6);
}

// The extension of a file name with its dot, or "" (a leading dot starts no extension).
std::string ExtensionOf(const std::string& name) {
  // Examples: "units.txt" gives ".txt", "a.b.c" gives ".c", and ".profile" gives "".
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
}

// Splits "STEM.STAMP[-N]" into its parts; false when Head does not end that way.
bool SplitHead(const std::string& head, Backup& backup) {
  // Trace for "units.STAMP-3": the last dot precedes the stamp, so the tail has 17 characters.
  // That gives digits = 17 - 15 - 1 = 1, sequence 3 and fileName "units".
  const std::size_t dot = head.rfind('.');
  if (dot == std::string::npos || dot == 0) return false;
  const std::string tail = head.substr(dot + 1);
  if (tail.size() < kStampLength || !IsStamp(tail.substr(0, kStampLength))) return false;
  int sequence = 1;
  if (tail.size() > kStampLength) {
    const std::size_t digits = tail.size() - kStampLength - 1;
    // At most 6 digits keeps std::stoi inside int range. A bare trailing "-" has zero digits and
    // is refused.
    if (tail[kStampLength] != '-' || digits == 0 || digits > 6 ||
        !AllDigits(tail, kStampLength + 1, digits)) {
      return false;
    }
    sequence = std::stoi(tail.substr(kStampLength + 1));
    // NameOf writes no suffix for sequence 1, so "-0" and "-1" are not names it makes.
    if (sequence < 2) return false;
  }
  backup.stamp = tail.substr(0, kStampLength);
  backup.sequence = sequence;
  // Holds the name without the extension that Parse split off; Parse appends that extension back.
  backup.fileName = head.substr(0, dot);
  return true;
}

// Stamps are fixed-width digits, so comparing them as text orders them by time. Within one second
// the higher sequence is newer, and the file name breaks the last tie so the sort has a total
// order.
bool Newer(const Backup& a, const Backup& b) {
  if (a.stamp != b.stamp) return a.stamp > b.stamp;
  if (a.sequence != b.sequence) return a.sequence > b.sequence;
  return a.fileName < b.fileName;
}

bool Exists(const std::string& fullName) {
  std::error_code error;
  // Any error from the query gives false, so Keep then treats the target as absent and returns "".
  return std::filesystem::is_regular_file(FileSystem::Resolve(fullName), error);
}

// Whether anything at all stands under the name, a link to nowhere included: a new
// backup is never written through a link.
bool Taken(const std::string& fullName) {
  std::error_code error;
  // symlink_status does not follow the link, so a link whose target is missing still counts as
  // taken and the sequence moves past it.
  return std::filesystem::exists(
      std::filesystem::symlink_status(FileSystem::Resolve(fullName), error));
}

// The backups folder belongs to the project: a link there that points out of the project's
// folder would have every export copy the data files to a place the project does not name.
void CheckInsideProject(const std::string& folder) {
  namespace fs = std::filesystem;
  fs::path named = FileSystem::Resolve(folder);
  if (!named.has_filename()) named = named.parent_path();  // "backups/" names "backups"
  std::error_code error;
  // A folder that is not itself a link, or that does not exist yet, passes at once.
  if (!fs::is_symlink(named, error)) return;
  const fs::path project =
      fs::weakly_canonical(named.has_parent_path() ? named.parent_path() : fs::path("."), error);
  const fs::path pointed = fs::weakly_canonical(named, error);
  // The match runs over path elements, not characters. So with the project at /p, a link to /p/old
  // passes, but one to /pq or /q throws.
  const auto differ = std::mismatch(project.begin(), project.end(), pointed.begin(), pointed.end());
  if (!error && differ.first == project.end()) return;
  throw VarnError(ErrorNumber::FileSystem, kSource,
                  "the backups folder " + folder + " is a link to " + pointed.string() +
                      ", outside the project's folder " + project.string() +
                      "; backups are kept only inside the project's folder");
}

std::string NameOnly(const std::string& fullName) {
  // Both '/' and '\\' end a folder part, so names from either style of path come out bare.
  const std::size_t slash = fullName.find_last_of("/\\");
  return slash == std::string::npos ? fullName : fullName.substr(slash + 1);
}

}  // namespace

std::string Backup::TimeText() const {
  // Relies on a 15-character stamp as Parse guarantees: position 8 (the '-') is skipped and the
  // time starts at 9. "YYYYMMDD-HHMMSS" becomes "YYYY-MM-DD HH:MM:SS".
  std::string text = stamp.substr(0, 4) + "-" + stamp.substr(4, 2) + "-" + stamp.substr(6, 2) +
                     " " + stamp.substr(9, 2) + ":" + stamp.substr(11, 2) + ":" +
                     stamp.substr(13, 2);
  if (sequence > 1) text += " (" + std::to_string(sequence) + ")";
  return text;
}

std::string FolderFor(const std::string& projectFolder) { return projectFolder + "backups/"; }

std::string StampOf(std::time_t when) {
  std::tm local{};
  // localtime_r is the POSIX thread-safe form, writing into a local std::tm instead of shared
  // storage.
  localtime_r(&when, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

std::string NameOf(const std::string& fileName, const std::string& stamp, int sequence) {
  const std::string extension = ExtensionOf(fileName);
  // Examples: "units.txt" at sequence 2 gives "units.STAMP-2.txt", and "README" gives
  // "README.STAMP".
  std::string name = fileName.substr(0, fileName.size() - extension.size()) + "." + stamp;
  if (sequence > 1) name += "-" + std::to_string(sequence);
  return name + extension;
}

bool Parse(const std::string& backupName, Backup& backup) {
  // With an extension kept at the end first, then a name that had none.
  const std::string extension = ExtensionOf(backupName);
  Backup found;
  // "units.STAMP.txt" splits here as "units.STAMP" plus ".txt". For "notes.STAMP" the extension
  // found is ".STAMP", whose head "notes" fails, so the whole name is tried next. ".profile.STAMP"
  // also lands in the second branch with fileName ".profile".
  if (!extension.empty() &&
      SplitHead(backupName.substr(0, backupName.size() - extension.size()), found)) {
    found.fileName += extension;
  } else if (!SplitHead(backupName, found)) {
    return false;
  }
  // The name as found on disk is kept, so later copies and removals address the exact file.
  found.backupName = backupName;
  backup = found;
  return true;
}

std::vector<Backup> List(const std::string& folder) {
  std::vector<Backup> backups;
  // A missing folder gives an empty list rather than an error. Files whose names do not parse are
  // skipped, so other files in the folder are ignored.
  if (!FileSystem::IsFolder(folder)) return backups;
  for (const std::string& name : FileSystem::ListFolder(folder, "*")) {
    Backup backup;
    if (Parse(name, backup)) backups.push_back(backup);
  }
  std::sort(backups.begin(), backups.end(), Newer);
  return backups;
}

std::string Keep(const std::string& folder, const std::string& targetFullName, std::time_t when,
                 std::size_t kept) {
  // A target that is not a regular file returns "" before the folder is checked or created.
  if (!Exists(targetFullName)) return {};
  const std::string fileName = NameOnly(targetFullName);
  try {
    CheckInsideProject(folder);
    std::error_code error;
    std::filesystem::create_directories(FileSystem::Resolve(folder), error);
    if (error) {
      throw VarnError(ErrorNumber::FileSystem, kSource,
                      "Cannot make the folder " + folder + ": " + error.message());
    }
    std::vector<Backup> versions = List(folder);
    // Only versions of this file remain, still newest first, so front() is the newest one.
    std::erase_if(versions, [&](const Backup& backup) { return backup.fileName != fileName; });
    // A file exported again unchanged is kept once, so that repeated exports do not push
    // the versions that differ out of the folder.
    if (!versions.empty() &&
        FileSystem::SameBytes(folder + versions.front().backupName, targetFullName))
      return {};
    const std::string stamp = StampOf(when);
    int sequence = 1;
    while (Taken(folder + NameOf(fileName, stamp, sequence))) ++sequence;
    const std::string backupName = NameOf(fileName, stamp, sequence);
    FileSystem::CopyOver(targetFullName, folder + backupName);

    std::size_t seen = 0;
    // The list is read again so that it includes the new copy. With kept 10 and 11 versions of
    // this file, only the oldest is removed. Removal errors are ignored, so that version simply
    // stays.
    for (const Backup& backup : List(folder)) {
      if (backup.fileName != fileName || ++seen <= kept) continue;
      std::error_code ignored;
      std::filesystem::remove(FileSystem::Resolve(folder + backup.backupName), ignored);
    }
    return backupName;
  } catch (const VarnError& error) {
    throw VarnError(ErrorNumber::FileSystem, kSource,
                    "No backup of " + fileName + " could be made in " + folder + " (" +
                        error.Description() + "), so " + fileName + " was left as it was");
  }
}

void Restore(const std::string& folder, const Backup& backup, const std::string& targetFullName,
             std::time_t when) {
  // Read first: keeping the current file may rotate the chosen version out.
  const std::string content = FileSystem::ReadAll(folder + backup.backupName);
  // If Keep throws, the exception leaves before the write, so the target is untouched.
  Keep(folder, targetFullName, when);
  FileSystem::WriteAllSafely(targetFullName, content);
}

}  // namespace varn::Backups
