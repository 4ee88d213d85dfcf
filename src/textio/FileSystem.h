#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "textio/ContentHash.h"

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

// Reads a whole file. Raises FileSystem on failure.
std::string ReadAll(const std::string& fullName);

// A file read piece by piece, so that a large one never has to be in memory whole. Raises
// FileSystem when it cannot be opened or read. When the host watches file contents, the
// bytes are fingerprinted as they go by and the host is told once the end is reached
// (Finish reads to the end for that).
class InputFile {
 public:
  // What a read past the length the file had when opened asks for: enough to tell whether
  // it grew, small enough to cost nothing when it did not.
  static constexpr std::size_t kProbeSize = 4096;

  explicit InputFile(const std::string& fullName);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Reads up to Size bytes into Into; 0 means the end of the file.
  std::size_t Read(char* into, std::size_t size);
  // Appends what is left of the file to Text, which grows once to the length the file
  // had when it was opened (a file that grew since is still read whole).
  void ReadRestInto(std::string& text);
  // Reads what is left without keeping it, so that a watching host hears of the whole file.
  void Finish();
  // The file's length when it was opened, and how much of it has been read.
  std::size_t SizeWhenOpened() const { return sizeWhenOpened_; }
  std::size_t BytesRead() const { return read_; }

 private:
  std::string fullName_;
  std::string name_;  // resolved
  int fd_ = -1;
  std::size_t sizeWhenOpened_ = 0;
  std::size_t read_ = 0;
  bool watched_ = false;
  bool ended_ = false;
  ContentHash hash_;
};

// A file written piece by piece without ever leaving it half-written: the bytes go to a
// temporary file of its own beside the target ("units.txt.varn-XXXXXX"), which Commit
// renames over the target. A target that is a symbolic link is written through: the file
// it points to is replaced, and the link stays. Destroyed or aborted before Commit, it
// removes the temporary file and the target keeps its bytes. Temporary files left in that
// folder by a writer that was stopped part-way are removed when one opens. Raises
// FileSystem, and the target keeps its bytes, on every failure (a full disk, a target that
// is read-only or a folder).
class OutputFile {
 public:
  explicit OutputFile(const std::string& fullName);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  void Write(std::string_view bytes);
  void Commit();
  void Abort() noexcept;

 private:
  [[noreturn]] void Fail(const char* what);

  std::string fullName_;
  std::string target_;    // resolved
  std::string replaced_;  // Target, or the file it points to when it is a link
  std::string temp_;
  int fd_ = -1;
  bool watched_ = false;
  ContentHash hash_;
};

// Replaces Target with Content without ever leaving it half-written: the content goes to
// a temporary file of its own beside the target ("units.txt.varn-XXXXXX"), which is then
// renamed over it, or removed when the write fails. A link is written through, as above.
// Temporary files left in that folder by a writer that was stopped part-way are removed
// first. Raises FileSystem, and the target keeps its bytes, on every failure (a full disk,
// a target that is read-only or a folder).
void WriteAllSafely(const std::string& fullName, const std::string& content);

// Raises FileSystem unless the folder of FullName exists and may be written to, and
// FullName is not a folder and not a file marked read-only.
void CheckWritable(const std::string& fullName);

// Replaces Target with a copy of Source, safely as above.
void CopyOver(const std::string& sourceFullName, const std::string& targetFullName);

// Whether two files hold the same bytes; the lengths are compared first, so that files
// that differ in length are not read. Raises FileSystem when one cannot be read.
bool SameBytes(const std::string& oneFullName, const std::string& otherFullName);

}  // namespace FileSystem

}  // namespace varn
