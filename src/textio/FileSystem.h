#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace varn {

// The operating system seen by the editor: stored names may use "\" or "/" and may differ
// in letter case from the names on disk; both are resolved here.
namespace FileSystem {

// The name to hand to the operating system: separators made "/", and when the exact name
// does not exist, each part matched without regard to case inside its folder.
std::string Resolve(const std::string& fullName);

// True when the folder cannot be listed or no ordinary, non-hidden file in it matches
// the pattern ("*" and "?" wildcards, letter case ignored). Never raises. An empty folder
// means the current folder.
bool FileAbsent(const std::string& path, const std::string& fileName);

// The names of the ordinary, non-hidden files of Folder matching Pattern, sorted.
// Raises FileSystem when the folder cannot be listed.
std::vector<std::string> ListFolder(const std::string& folder, const std::string& pattern);

// Wildcard match with "*" and "?", letter case ignored.
bool MatchesPattern(const std::string& name, const std::string& pattern);

// True when FullName names a folder (after Resolve).
bool IsFolder(const std::string& fullName);

// The size in bytes of the ordinary file FullName, or 0 when there is none. Never raises.
std::size_t SizeOf(const std::string& fullName);

// Reads a whole file. Raises FileSystem on failure.
std::string ReadAll(const std::string& fullName);

// Replaces Target with Content without ever leaving it half-written: the content goes to
// a temporary file of its own beside the target ("units.txt.varn-XXXXXX"), which is then
// renamed over it, or removed when the write fails. Temporary files left in that folder by
// a writer that was stopped part-way are removed first. Raises FileSystem, and the target
// keeps its bytes, on every failure (a full disk, a target that is read-only or a folder).
void WriteAllSafely(const std::string& fullName, const std::string& content);

// Raises FileSystem unless the folder of FullName exists and may be written to, and
// FullName is not a folder and not a file marked read-only.
void CheckWritable(const std::string& fullName);

// Replaces Target with a copy of Source, safely as above.
void CopyOver(const std::string& sourceFullName, const std::string& targetFullName);

}  // namespace FileSystem

}  // namespace varn
