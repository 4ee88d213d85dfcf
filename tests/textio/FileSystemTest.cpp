#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/ScriptedHost.h"
#include "support/TempDir.h"
#include "textio/FileContentObserver.h"
#include "textio/FileSystem.h"
#include "textio/VarnError.h"

namespace varn {
namespace {

using test::TempDir;

TEST(FileSystemTest, FileAbsentTable) {
  TempDir dir;
  dir.Write("base.vep", "x");
  dir.Write(".hidden.vep", "x");
  dir.Write("Folder.vep/inner.txt", "x");  // a folder whose name matches the pattern
  EXPECT_TRUE(FileSystem::FileAbsent(dir.Path() + "missing/", "base.vep"));
  EXPECT_TRUE(FileSystem::FileAbsent(dir.Path(), ".hidden.vep"));
  EXPECT_FALSE(FileSystem::FileAbsent(dir.Path(), "*.vep"));
  EXPECT_FALSE(FileSystem::FileAbsent(dir.Path(), "BASE.VEP"));
  EXPECT_FALSE(FileSystem::FileAbsent(dir.Path(), "b?se.*"));
  EXPECT_TRUE(FileSystem::FileAbsent(dir.Path(), "Folder.vep"));
  EXPECT_TRUE(FileSystem::FileAbsent(dir.Path(), ""));
  EXPECT_FALSE(FileSystem::FileAbsent(dir.Path(), "folder.VEP\\inner.txt"));
}

TEST(FileSystemTest, PatternMatching) {
  EXPECT_TRUE(FileSystem::MatchesPattern("PRJ_gamefile.txt", "*gamefile.txt"));
  EXPECT_TRUE(FileSystem::MatchesPattern("a", "*"));
  EXPECT_TRUE(FileSystem::MatchesPattern("abc", "a*c*"));
  EXPECT_FALSE(FileSystem::MatchesPattern("abc", "a?"));
  EXPECT_FALSE(FileSystem::MatchesPattern("gamefile.txt.bak", "*gamefile.txt"));
}

TEST(FileSystemTest, ListingAMissingFolderFails) {
  TempDir dir;
  EXPECT_THROW(FileSystem::ListFolder(dir.Path() + "nope/", "*"), VarnError);
}

// The reader sizes its text from the file's length: a file whose length says nothing (as
// the kernel's own files) or one of many times the first guess is still read whole, and an
// empty one gives an empty text.
TEST(FileSystemTest, ReadAllReadsWholeWhateverTheLengthSays) {
  TempDir dir;
  const std::string big(300000, 'x');
  dir.Write("big.txt", big);
  dir.Write("empty.txt", "");
  EXPECT_EQ(FileSystem::ReadAll(dir.Path() + "big.txt"), big);
  EXPECT_EQ(FileSystem::ReadAll(dir.Path() + "empty.txt"), "");
  EXPECT_EQ(FileSystem::SizeOf(dir.Path() + "big.txt"), big.size());
  EXPECT_EQ(FileSystem::SizeOf(dir.Path() + "missing.txt"), 0u);
  EXPECT_EQ(FileSystem::SizeOf(dir.Path()), 0u);  // a folder
  const std::string status = FileSystem::ReadAll("/proc/self/status");
  EXPECT_NE(status.find("Name:"), std::string::npos);
  EXPECT_EQ(status.back(), '\n');
}

TEST(FileSystemTest, WriteAllSafelyReplacesWholeAndLeavesNoTemporaryFile) {
  TempDir dir;
  dir.Write("t.txt", "old");
  FileSystem::WriteAllSafely(dir.Path() + "t.txt", "new");
  EXPECT_EQ(dir.Read("t.txt"), "new");
  EXPECT_EQ(FileSystem::ListFolder(dir.Path(), "*").size(), 1u);
}

TEST(FileSystemTest, ResolveFindsNamesInAnotherCase) {
  TempDir dir;
  dir.Write("Game/Data/Units.txt", "x");
  EXPECT_EQ(FileSystem::Resolve(dir.Path() + "game\\DATA\\units.TXT"),
            dir.Path() + "Game/Data/Units.txt");
  EXPECT_EQ(FileSystem::Resolve(dir.Path() + "game/new.txt"), dir.Path() + "Game/new.txt")
      << "a new file keeps its own name inside the resolved folder";
}

// Records what the file system reports of whole files read and written.
class ContentHost : public test::ScriptedHost, public FileContentObserver {
 public:
  void FileContentSeen(const std::string& fullName, std::string_view content) override {
    Seen.emplace_back(fullName, std::string(content));
  }
  std::vector<std::pair<std::string, std::string>> Seen;
};

TEST(FileSystemTest, WholeReadsAndWritesAreReportedUnderTheNameOnDisk) {
  TempDir dir;
  dir.Write("Game/Units.txt", "old");
  ContentHost host;
  using Seen = std::vector<std::pair<std::string, std::string>>;

  EXPECT_EQ(FileSystem::ReadAll(dir.Path() + "game/UNITS.txt"), "old");
  FileSystem::WriteAllSafely(dir.Path() + "GAME/units.TXT", "new");
  EXPECT_EQ(host.Seen,
            (Seen{{dir.Path() + "Game/Units.txt", "old"}, {dir.Path() + "Game/Units.txt", "new"}}));

  host.Seen.clear();
  dir.Write("Game/Folder/inner.txt", "x");
  EXPECT_THROW(FileSystem::WriteAllSafely(dir.Path() + "Game/Folder", "x"), VarnError);
  EXPECT_THROW(FileSystem::ReadAll(dir.Path() + "Game/missing.txt"), VarnError);
  EXPECT_TRUE(host.Seen.empty()) << "a failed read or write changes nothing on disk";
}

}  // namespace
}  // namespace varn
