#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/TempDir.h"
#include "textio/FileAccess.h"
#include "textio/FileSystem.h"
#include "textio/VarnError.h"

namespace varn {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// A small memory file system mounted on a fresh folder, for a disk that fills up or a
// folder that cannot be written even by an administrator. Mounting needs that right;
// Mounted() says whether it worked.
class SmallDisk {
 public:
  explicit SmallDisk(const std::string& size) {
    path_ = dir_.Path() + "disk/";
    fs::create_directory(path_);
    options_ = "size=" + size;
    mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", 0, options_.c_str()) == 0;
  }
  ~SmallDisk() {
    if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool Mounted() const { return mounted_; }
  const std::string& Path() const { return path_; }
  bool MakeReadOnly() {
    return ::mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, options_.c_str()) == 0;
  }

 private:
  TempDir dir_;
  std::string path_;
  std::string options_;
  bool mounted_ = false;
};

std::string ReadBytes(const std::string& fullName) {
  return fs::exists(fullName) ? FileSystem::ReadAll(fullName) : std::string("(missing)");
}

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& item : fs::directory_iterator(folder)) {
    names.push_back(item.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Writes Content to FullName as every export does, through a FileAccess; returns the
// message of the error raised, or "" when the write succeeded.
std::string ExportText(const std::string& fullName, const std::string& content) {
  FileAccess out;
  out.SetFileByName(fs::path(fullName).filename().string(),
                    fs::path(fullName).parent_path().string() + "/");
  try {
    out.OpenFileForOutput();
    out.WriteWord(content);
    out.CloseFile();
  } catch (const VarnError& error) {
    EXPECT_EQ(error.Number(), ErrorNumber::FileSystem);
    return error.Description();
  }
  return {};
}

// Each refusal names the file, says why, and leaves the folder exactly as it was: the old
// file, and no temporary file.
TEST(WriteFaultTest, RefusedWritesSayWhyAndLeaveTheOldFile) {
  struct Case {
    const char* name;
    std::function<void(const TempDir&)> arrange;
    std::string target;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"read-only file",
       [](const TempDir& dir) {
         dir.Write("units.txt", "old bytes");
         fs::permissions(dir.Path() + "units.txt",
                         fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
       },
       "units.txt", "units.txt is read-only; it was left as it is"},
      {"a folder in the file's place",
       [](const TempDir& dir) { dir.Write("units.txt/inner.txt", "old bytes"); }, "units.txt",
       "units.txt is a folder, not a file; nothing was written"},
      {"missing folder", [](const TempDir& dir) { dir.Write("units.txt", "old bytes"); },
       "gone/units.txt", "No such file or directory"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    c.arrange(dir);
    const auto before = Names(dir.Path());
    const std::string message = ExportText(dir.Path() + c.target, "new bytes");
    EXPECT_NE(message.find(c.reason), std::string::npos) << c.name << ": " << message;
    EXPECT_NE(message.find(c.target), std::string::npos) << c.name << ": " << message;
    EXPECT_EQ(Names(dir.Path()), before) << c.name;
    const std::string old = fs::is_directory(dir.Path() + "units.txt")
                                ? ReadBytes(dir.Path() + "units.txt/inner.txt")
                                : ReadBytes(dir.Path() + "units.txt");
    EXPECT_EQ(old, "old bytes") << c.name;
  }
}

TEST(WriteFaultTest, FullDiskSaysSoAndLeavesTheOldFile) {
  SmallDisk disk("64k");
  if (!disk.Mounted()) GTEST_SKIP() << "no right to mount a small file system here";
  const std::string target = disk.Path() + "units.txt";
  ASSERT_TRUE(ExportText(target, "old bytes").empty());
  {
    // Fill the disk to the last byte.
    const int fd = ::open((disk.Path() + "filler").c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    const std::string block(4096, 'f');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);
  }
  const std::string message = ExportText(target, std::string(200'000, 'n'));
  EXPECT_NE(message.find("No space left on device"), std::string::npos) << message;
  EXPECT_NE(message.find("units.txt"), std::string::npos) << message;
  EXPECT_EQ(ReadBytes(target), "old bytes");
  EXPECT_EQ(Names(disk.Path()), (std::vector<std::string>{"filler", "units.txt"}))
      << "the temporary file is removed";
}

TEST(WriteFaultTest, ReadOnlyFolderSaysSoAndLeavesTheOldFile) {
  TempDir dir;
  SmallDisk disk("64k");
  std::string folder;
  if (::geteuid() != 0) {
    folder = dir.Path();
    dir.Write("units.txt", "old bytes");
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
  } else {
    // An administrator may write into any folder whatever its permissions; only a read-only
    // file system stops it.
    if (!disk.Mounted()) GTEST_SKIP() << "running as root without the right to mount";
    folder = disk.Path();
    ASSERT_TRUE(ExportText(folder + "units.txt", "old bytes").empty());
    if (!disk.MakeReadOnly()) GTEST_SKIP() << "the file system cannot be made read-only";
  }
  const std::string message = ExportText(folder + "units.txt", "new bytes");
  if (::geteuid() != 0) fs::permissions(folder, fs::perms::owner_all);
  EXPECT_NE(message.find("Cannot write the file: " + folder + "units.txt"), std::string::npos)
      << message;
  EXPECT_NE(message.find("nothing was written"), std::string::npos) << message;
  EXPECT_EQ(ReadBytes(folder + "units.txt"), "old bytes");
  EXPECT_EQ(Names(folder), (std::vector<std::string>{"units.txt"}));
}

TEST(WriteFaultTest, StaleTemporaryFilesGoOnTheNextWriteToTheirFolder) {
  TempDir dir;
  // Left by a writer that was killed: nobody holds it.
  dir.Write("lore.txt.varn-a1B2c3", "half");
  // Held by a writer at work in another program.
  const std::string busy = dir.Write("units.txt.varn-Z9y8X7", "busy");
  const int fd = ::open(busy.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  // Not of this program's making.
  dir.Write("notes.varn-1", "mine");
  dir.Write("lore.txt.varn-a1B2c3x", "mine too");

  ASSERT_TRUE(ExportText(dir.Path() + "terrain.txt", "new").empty());
  ::close(fd);
  EXPECT_EQ(Names(dir.Path()), (std::vector<std::string>{"lore.txt.varn-a1B2c3x", "notes.varn-1",
                                                         "terrain.txt", "units.txt.varn-Z9y8X7"}));
  EXPECT_EQ(dir.Read("terrain.txt"), "new");
}

}  // namespace
}  // namespace varn
