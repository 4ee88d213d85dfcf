#include <gtest/gtest.h>

#include "support/TempDir.h"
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

}  // namespace
}  // namespace varn
