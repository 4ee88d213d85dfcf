#include "textio/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "textio/CodePage.h"
#include "textio/FileContentObserver.h"
#include "textio/VarnError.h"

namespace varn::FileSystem {

namespace {

constexpr const char* kSource = "VarnEditor.FileSystem";

[[noreturn]] void Fail(const std::string& what, const std::string& fullName) {
  throw VarnError(ErrorNumber::FileSystem, kSource,
                  what + ": " + fullName + " (" + std::strerror(errno) + ")");
}

// A write that failed has left the file as it was; the message says so.
[[noreturn]] void FailWrite(const std::string& what, const std::string& fullName) {
  throw VarnError(
      ErrorNumber::FileSystem, kSource,
      what + ": " + fullName + " (" + std::strerror(errno) + "); nothing was written to it");
}

bool IsRegularFile(const std::string& name) {
  struct stat info {};
  return ::stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool IsDirectory(const std::string& name) {
  struct stat info {};
  return ::stat(name.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool PathExists(const std::string& name) {
  struct stat info {};
  return ::stat(name.c_str(), &info) == 0;
}

// The entry of Folder whose name equals Part without regard to case; Part itself when
// there is none.
std::string MatchInFolder(const std::string& folder, const std::string& part) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return part;
  std::string found = part;
  while (const dirent* item = ::readdir(dir)) {
    const std::string name = item->d_name;
    if (EqualsNoCase(name, part)) {
      found = name;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

std::string Slashed(const std::string& fullName) {
  std::string result = fullName;
  std::replace(result.begin(), result.end(), '\\', '/');
  return result;
}

// Folder part of a resolved name, "" for the current folder.
std::string FolderOf(const std::string& name) {
  const auto at = name.find_last_of('/');
  return at == std::string::npos ? std::string() : name.substr(0, at + 1);
}

// The file that Name stands for when it is a symbolic link (followed link by link, each
// relative to its own folder), so that a write replaces the file a link points to and the
// link stays; Name itself otherwise. Raises FileSystem for a loop of links.
std::string FollowLinks(const std::string& name, const std::string& fullName) {
  constexpr int kMaxLinks = 40;
  std::string current = name;
  for (int hop = 0; hop < kMaxLinks; ++hop) {
    struct stat info {};
    if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    std::string pointed(static_cast<std::size_t>(info.st_size) + 256, '\0');
    const ssize_t length = ::readlink(current.c_str(), pointed.data(), pointed.size());
    if (length < 0) FailWrite("Cannot follow the link", fullName);
    if (static_cast<std::size_t>(length) >= pointed.size()) {
      errno = ENAMETOOLONG;
      FailWrite("Cannot follow the link", fullName);
    }
    pointed.resize(static_cast<std::size_t>(length));
    if (pointed.empty()) return current;
    current = pointed[0] == '/' ? pointed : FolderOf(current) + pointed;
  }
  errno = ELOOP;
  FailWrite("Cannot follow the link", fullName);
}

}  // namespace

std::string Resolve(const std::string& fullName) {
  const std::string name = Slashed(fullName);
  if (name.empty() || PathExists(name)) return name;
  // Walk the parts, matching each one without regard to case where the exact one is absent.
  std::string resolved;
  std::size_t from = 0;
  if (name[0] == '/') {
    resolved = "/";
    from = 1;
  }
  while (from <= name.size()) {
    auto slash = name.find('/', from);
    const bool last = slash == std::string::npos;
    if (last) slash = name.size();
    const std::string part = name.substr(from, slash - from);
    if (!part.empty() && part != "." && part != "..") {
      const std::string exact = resolved + part;
      resolved += PathExists(exact) ? part : MatchInFolder(resolved, part);
    } else {
      resolved += part;
    }
    if (!last) resolved += '/';
    from = slash + 1;
  }
  return resolved;
}

bool MatchesPattern(const std::string& name, const std::string& pattern) {
  // Iterative wildcard match with one backtracking point for the last "*".
  std::size_t n = 0, p = 0, starP = std::string::npos, starN = 0;
  while (n < name.size()) {
    if (p < pattern.size() &&
        (pattern[p] == '?' || ToUpperChar(pattern[p]) == ToUpperChar(name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starN = n;
    } else if (starP != std::string::npos) {
      p = starP + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::vector<std::string> ListFolder(const std::string& folder, const std::string& pattern) {
  const std::string resolved = Resolve(folder.empty() ? std::string("./") : folder);
  DIR* dir = ::opendir(resolved.c_str());
  if (dir == nullptr) Fail("Cannot list the folder", folder);
  std::vector<std::string> names;
  std::string base = resolved;
  if (!base.empty() && base.back() != '/') base += '/';
  while (const dirent* item = ::readdir(dir)) {
    const std::string name = item->d_name;
    if (name.empty() || name[0] == '.') continue;  // hidden files are not listed
    if (!MatchesPattern(name, pattern)) continue;
    if (!IsRegularFile(base + name)) continue;
    names.push_back(name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

bool FileAbsent(const std::string& path, const std::string& fileName) {
  // A name may carry folders of its own ("sub\units.txt"): they belong to the folder.
  std::string folder = path;
  std::string name = fileName;
  const auto at = Slashed(name).find_last_of('/');
  if (at != std::string::npos) {
    folder += name.substr(0, at + 1);
    name = name.substr(at + 1);
  }
  if (name.empty()) return true;
  try {
    return ListFolder(folder, name).empty();
  } catch (const VarnError&) {
    return true;
  }
}

bool IsFolder(const std::string& fullName) {
  const std::string name = Resolve(fullName);
  return !name.empty() && IsDirectory(name);
}

InputFile::InputFile(const std::string& fullName)
    : fullName_(fullName), name_(Resolve(fullName)), watched_(FileContentWatched()) {
  fd_ = ::open(name_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) Fail("Cannot read the file", fullName_);
  struct stat status {};
  if (::fstat(fd_, &status) == 0 && status.st_size > 0) {
    sizeWhenOpened_ = static_cast<std::size_t>(status.st_size);
  }
}

InputFile::~InputFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::size_t InputFile::Read(char* into, std::size_t size) {
  if (ended_ || size == 0) return 0;
  for (;;) {
    const ssize_t got = ::read(fd_, into, size);
    if (got < 0) {
      if (errno == EINTR) continue;
      Fail("Cannot read the file", fullName_);
    }
    const auto count = static_cast<std::size_t>(got);
    read_ += count;
    if (watched_) hash_.Add(std::string_view(into, count));
    if (count == 0) {
      ended_ = true;
      if (watched_) TellFileContentSeen(name_, hash_);
    }
    return count;
  }
}

void InputFile::Finish() {
  if (!watched_) return;
  char buffer[64 * 1024];
  while (Read(buffer, sizeof buffer) != 0) {
  }
}

void InputFile::ReadRestInto(std::string& text) {
  // Read straight into the text, sized once from the file's length, so that a large file
  // is neither copied through a buffer nor as it grows.
  std::size_t size = text.size();
  text.resize(size + (sizeWhenOpened_ > read_ ? sizeWhenOpened_ - read_ : 0));
  char probe[kProbeSize];
  for (;;) {
    // Once the expected length is in, a small read tells whether there is more.
    const bool full = size == text.size();
    char* const into = full ? probe : text.data() + size;
    const std::size_t got = Read(into, full ? sizeof probe : text.size() - size);
    if (got == 0) break;
    if (full) text.append(probe, got);
    size += got;
  }
  text.resize(size);
}

std::string ReadAll(const std::string& fullName) {
  InputFile input(fullName);
  std::string content;
  input.ReadRestInto(content);
  return content;
}

void CheckWritable(const std::string& fullName) {
  const std::string target = FollowLinks(Resolve(fullName), fullName);
  const std::string folder = FolderOf(target);
  const std::string tested = folder.empty() ? std::string(".") : folder;
  if (!IsDirectory(tested)) {
    errno = ENOENT;
    FailWrite("Cannot write the file", fullName);
  }
  if (::access(tested.c_str(), W_OK) != 0) FailWrite("Cannot write the file", fullName);
  struct stat info {};
  if (::stat(target.c_str(), &info) != 0) return;  // a new file
  if (S_ISDIR(info.st_mode)) {
    throw VarnError(ErrorNumber::FileSystem, kSource,
                    fullName + " is a folder, not a file; nothing was written");
  }
  // The write bits are tested as well as the access right, since an administrator may
  // write anything: a file marked read-only is meant to stay as it is.
  if ((info.st_mode & 0222) == 0 || ::access(target.c_str(), W_OK) != 0) {
    throw VarnError(ErrorNumber::FileSystem, kSource,
                    fullName + " is read-only; it was left as it is");
  }
}

namespace {

constexpr const char* kTempMark = ".varn-";
constexpr std::size_t kTempRandomLength = 6;  // the XXXXXX of mkstemp

bool IsTempName(const std::string& name) {
  const auto at = name.rfind(kTempMark);
  return at != std::string::npos && at > 0 &&
         name.size() == at + std::strlen(kTempMark) + kTempRandomLength;
}

// A writer holds an exclusive lock on its temporary file until the file has its final
// name, so a temporary file that can be locked belongs to a writer that was stopped before
// it finished (killed, or the machine went down). Such files are removed.
void RemoveStaleTempFiles(const std::string& folder) {
  const std::string listed = folder.empty() ? std::string(".") : folder;
  DIR* dir = ::opendir(listed.c_str());
  if (dir == nullptr) return;
  std::vector<std::string> candidates;
  while (const dirent* item = ::readdir(dir)) {
    if (IsTempName(item->d_name)) candidates.emplace_back(item->d_name);
  }
  ::closedir(dir);
  for (const auto& name : candidates) {
    const std::string full = folder + name;
    const int fd = ::open(full.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat opened {};
    struct stat named {};
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(full.c_str(), &named) == 0 &&
        named.st_ino == opened.st_ino && named.st_dev == opened.st_dev) {
      ::unlink(full.c_str());
    }
    ::close(fd);
  }
}

// Creates and locks a fresh temporary file beside Target. A file that another writer's
// clean-up removed between its creation and the lock is given up and made again.
int CreateLockedTemp(const std::string& target, std::string& temp) {
  for (;;) {
    std::string pattern = target + kTempMark + std::string(kTempRandomLength, 'X');
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return fd;
    temp = pattern;
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    struct stat info {};
    if (::fstat(fd, &info) == 0 && info.st_nlink > 0) return fd;
    ::close(fd);
  }
}

}  // namespace

OutputFile::OutputFile(const std::string& fullName)
    : fullName_(fullName),
      target_(Resolve(fullName)),
      replaced_(FollowLinks(target_, fullName)),
      watched_(FileContentWatched()) {
  CheckWritable(fullName);
  RemoveStaleTempFiles(FolderOf(replaced_));
  fd_ = CreateLockedTemp(replaced_, temp_);
  if (fd_ < 0) FailWrite("Cannot write the file", fullName_);
}

OutputFile::~OutputFile() { Abort(); }

void OutputFile::Fail(const char* what) {
  const int saved = errno;
  Abort();
  errno = saved;
  FailWrite(what, fullName_);
}

void OutputFile::Abort() noexcept {
  if (fd_ < 0) return;
  ::unlink(temp_.c_str());
  ::close(fd_);
  fd_ = -1;
}

void OutputFile::Write(std::string_view bytes) {
  if (fd_ < 0) {
    errno = EBADF;
    FailWrite("Cannot write the file", fullName_);
  }
  if (watched_) hash_.Add(bytes);
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t put = ::write(fd_, bytes.data() + written, bytes.size() - written);
    if (put < 0) {
      if (errno == EINTR) continue;
      Fail("Cannot write the file");
    }
    written += static_cast<std::size_t>(put);
  }
}

void OutputFile::Commit() {
  if (fd_ < 0) {
    errno = EBADF;
    FailWrite("Cannot write the file", fullName_);
  }
  // Keep the permissions of the file being replaced; a new file gets the usual ones.
  struct stat info {};
  const mode_t mode = ::stat(replaced_.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0644;
  ::fchmod(fd_, mode);
  if (::fsync(fd_) != 0) Fail("Cannot write the file");
  // Renamed while still locked, so no clean-up takes the finished file for a stale one.
  if (::rename(temp_.c_str(), replaced_.c_str()) != 0) Fail("Cannot replace the file");
  ::close(fd_);
  fd_ = -1;
  if (watched_) TellFileContentSeen(target_, hash_);
}

void WriteAllSafely(const std::string& fullName, const std::string& content) {
  OutputFile output(fullName);
  output.Write(content);
  output.Commit();
}

void CopyOver(const std::string& sourceFullName, const std::string& targetFullName) {
  InputFile input(sourceFullName);
  OutputFile output(targetFullName);
  std::string buffer(256 * 1024, '\0');
  for (;;) {
    const std::size_t got = input.Read(buffer.data(), buffer.size());
    if (got == 0) break;
    output.Write(std::string_view(buffer.data(), got));
  }
  output.Commit();
}

bool SameBytes(const std::string& oneFullName, const std::string& otherFullName) {
  InputFile one(oneFullName);
  InputFile other(otherFullName);
  if (one.SizeWhenOpened() != other.SizeWhenOpened()) return false;
  std::string a(64 * 1024, '\0');
  std::string b(a.size(), '\0');
  for (;;) {
    const std::size_t got = one.Read(a.data(), a.size());
    // The other file is read to the same length, or to its end.
    std::size_t have = 0;
    while (have < got) {
      const std::size_t more = other.Read(b.data() + have, got - have);
      if (more == 0) return false;
      have += more;
    }
    if (got == 0) return other.Read(b.data(), 1) == 0;
    if (std::memcmp(a.data(), b.data(), got) != 0) return false;
  }
}

}  // namespace varn::FileSystem
