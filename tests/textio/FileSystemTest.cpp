/*
 * Tests the varn file layer and the hash it uses to describe file contents. FileSystem name
 * lookups ignore letter case, accept wildcards and backslashes, and treat hidden files and folders
 * as absent. Whole reads ignore the length a file reports, and safe writes replace a file through
 * any symbolic links without leaving temporary files. ContentHash gives one value for the same
 * bytes however they are fed in. A ContentHost observer records each whole read and write under
 * the name the file has on disk.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/ExpectError.h"
#include "support/ScriptedHost.h"
#include "support/TempDir.h"
#include "textio/ContentHash.h"
#include "textio/FileAccess.h"
#include "textio/FileContentObserver.h"
#include "textio/FileSystem.h"
#include "textio/VarnError.h"

namespace varn {
namespace {

using test::TempDir;

// One folder covers each rule: a missing folder, hidden files, wildcards, letter case, folders,
// the empty name and backslash separators.
TEST(FileSystemTest, FileAbsentTable) {
  TempDir dir;
  dir.Write("base.vep", "x");
  dir.Write(".hidden.vep", "x");
  dir.Write("Folder.vep/inner.txt", "x");  // a folder whose name matches the pattern
  EXPECT_TRUE(FileSystem::FileAbsent(dir.Path() + "missing/", "base.vep"));
  // The hidden file exists on disk, yet it counts as absent.
  EXPECT_TRUE(FileSystem::FileAbsent(dir.Path(), ".hidden.vep"));
  EXPECT_FALSE(FileSystem::FileAbsent(dir.Path(), "*.vep"));
  EXPECT_FALSE(FileSystem::FileAbsent(dir.Path(), "BASE.VEP"));
  EXPECT_FALSE(FileSystem::FileAbsent(dir.Path(), "b?se.*"));
  // A folder whose name matches is not a file, so the name is still absent.
  EXPECT_TRUE(FileSystem::FileAbsent(dir.Path(), "Folder.vep"));
  EXPECT_TRUE(FileSystem::FileAbsent(dir.Path(), ""));
  // The backslash works as a separator, and letter case is ignored in the folder part as well as
  // the file part.
  EXPECT_FALSE(FileSystem::FileAbsent(dir.Path(), "folder.VEP\\inner.txt"));
}

TEST(FileSystemTest, PatternMatching) {
  EXPECT_TRUE(FileSystem::MatchesPattern("PRJ_gamefile.txt", "*gamefile.txt"));
  EXPECT_TRUE(FileSystem::MatchesPattern("a", "*"));
  EXPECT_TRUE(FileSystem::MatchesPattern("abc", "a*c*"));
  // A question mark stands for exactly one character, so "a?" cannot cover three letters.
  EXPECT_FALSE(FileSystem::MatchesPattern("abc", "a?"));
  // The pattern must cover the whole name, so trailing ".bak" text makes it fail.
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
  const std::string status = FileSystem::ReadAll("/proc/self/status");
  EXPECT_NE(status.find("Name:"), std::string::npos);
  // A trailing newline shows the read went on to the end of the file and did not stop at the
  // length the file reported.
  EXPECT_EQ(status.back(), '\n');
}

TEST(FileSystemTest, WriteAllSafelyReplacesWholeAndLeavesNoTemporaryFile) {
  TempDir dir;
  dir.Write("t.txt", "old");
  FileSystem::WriteAllSafely(dir.Path() + "t.txt", "new");
  EXPECT_EQ(dir.Read("t.txt"), "new");
  // Only t.txt is left, so the temporary file written beside it did not stay.
  EXPECT_EQ(FileSystem::ListFolder(dir.Path(), "*").size(), 1u);
}

// A data file kept elsewhere and linked into the game folder stays linked: the file the link
// points to gets the new bytes, however the link names it.
TEST(FileSystemTest, SafeWritesGoThroughALinkAndTheLinkStays) {
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // link, what it points to
  };
  for (const Case& c : {
           Case{"relative", {{"game/units.txt", "../shared/units.txt"}}},
           Case{"absolute", {{"game/units.txt", "<dir>shared/units.txt"}}},
           Case{"chain", {{"game/units.txt", "hop.txt"}, {"game/hop.txt", "../shared/units.txt"}}},
           Case{"to nothing yet", {{"game/units.txt", "../shared/new.txt"}}},
       }) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.Write("shared/units.txt", "old");
    fs::create_directories(dir.Path() + "game");
    for (auto [link, pointed] : c.links) {
      // Replaces the "<dir>" marker (5 characters) with this test's folder, so the absolute link
      // stays inside it.
      if (pointed.rfind("<dir>", 0) == 0) pointed = dir.Path() + pointed.substr(5);
      fs::create_symlink(pointed, dir.Path() + link);
    }
    // In the "to nothing yet" case the target does not exist before the write, so new.txt is the
    // file to check; every other case lands on shared/units.txt.
    const std::string written = c.links.back().second.find("new.txt") != std::string::npos
                                    ? "shared/new.txt"
                                    : "shared/units.txt";
    FileSystem::WriteAllSafely(dir.Path() + "game/units.txt", "new");
    // The write must not replace the link with a plain file.
    EXPECT_TRUE(fs::is_symlink(dir.Path() + "game/units.txt"));
    EXPECT_EQ(dir.Read(written), "new");
    EXPECT_EQ(dir.Read("game/units.txt"), "new");
    // No temporary file is left in either folder.
    EXPECT_EQ(FileSystem::ListFolder(dir.Path() + "shared/", "*.varn-*").size(), 0u);
    EXPECT_EQ(FileSystem::ListFolder(dir.Path() + "game/", "*.varn-*").size(), 0u);
  }

  // Links that point at one another name no file: nothing is written.
  TempDir dir;
  fs::create_symlink("b.txt", dir.Path() + "a.txt");
  fs::create_symlink("a.txt", dir.Path() + "b.txt");
  // The error must carry the FileSystem number and name the file the caller passed.
  const VarnError error = test::ExpectVarnError(
      ErrorNumber::FileSystem, [&] { FileSystem::WriteAllSafely(dir.Path() + "a.txt", "new"); });
  EXPECT_NE(error.Description().find("a.txt"), std::string::npos) << error.Description();
  EXPECT_TRUE(fs::is_symlink(dir.Path() + "a.txt"));
}

TEST(FileSystemTest, ResolveFindsNamesInAnotherCase) {
  TempDir dir;
  dir.Write("Game/Data/Units.txt", "x");
  // Each part of the path, backslash-separated or not, takes the letter case it has on disk.
  EXPECT_EQ(FileSystem::Resolve(dir.Path() + "game\\DATA\\units.TXT"),
            dir.Path() + "Game/Data/Units.txt");
  EXPECT_EQ(FileSystem::Resolve(dir.Path() + "game/new.txt"), dir.Path() + "Game/new.txt")
      << "a new file keeps its own name inside the resolved folder";
}

TEST(ContentHashTest, SameBytesGiveTheSameValueHoweverTheyAreSplit) {
  std::string text;
  // Using i * 37 % 256 gives varied bytes, for example i = 7 gives 259 % 256 = 3.
  for (int i = 0; i < 1000; ++i) text += static_cast<char>(i * 37 % 256);
  const std::uint64_t whole = ContentHash::Of(text);
  // The piece sizes fall below, at and above 8 bytes; 999 leaves a final piece of one byte, since
  // 1000 = 999 + 1.
  for (const std::size_t step : {1, 3, 7, 8, 9, 64, 999}) {
    ContentHash hash;
    for (std::size_t at = 0; at < text.size(); at += step) hash.Add(text.substr(at, step));
    EXPECT_EQ(hash.Value(), whole) << "pieces of " << step;
    EXPECT_EQ(hash.Size(), text.size());
  }
  // Texts that differ in one byte, in order or only in length differ.
  std::set<std::uint64_t> values{ContentHash::Of(text.substr(0, 20))};
  for (std::size_t at = 0; at < 20; ++at) {
    std::string changed = text.substr(0, 20);
    changed[at] = static_cast<char>(changed[at] ^ 1);
    values.insert(ContentHash::Of(changed));
  }
  // The unchanged prefix plus 20 single-bit changes must give 21 different values.
  EXPECT_EQ(values.size(), 21u);
  EXPECT_NE(ContentHash::Of("ab"), ContentHash::Of("ba"));
  // An empty text and one zero byte differ, so length counts even when the bytes are all zero.
  EXPECT_NE(ContentHash::Of(""), ContentHash::Of(std::string(1, '\0')));
  EXPECT_NE(ContentHash::Of(std::string(8, '\0')), ContentHash::Of(std::string(9, '\0')));
}

TEST(FileSystemTest, SameBytesComparesWholeFiles) {
  TempDir dir;
  const std::string big(200000, 'b');
  struct Case {
    std::string one;
    std::string other;
    bool same;
  };
  // Some pairs differ only in the byte after 200000 equal ones, so the comparison must reach the
  // end of both files.
  const Case cases[] = {
      {"", "", true},          {"abc", "abc", true},          {big, big, true},
      {big, big + "x", false}, {big + "x", big + "y", false}, {"abc", "abd", false},
      {"", "a", false}};
  for (const Case& c : cases) {
    dir.Write("one.txt", c.one);
    dir.Write("other.txt", c.other);
    EXPECT_EQ(FileSystem::SameBytes(dir.Path() + "one.txt", dir.Path() + "other.txt"), c.same)
        << c.one.size() << " and " << c.other.size() << " bytes";
  }
  // A missing file raises an error rather than giving false.
  EXPECT_THROW(FileSystem::SameBytes(dir.Path() + "one.txt", dir.Path() + "missing.txt"),
               VarnError);
}

// Records what the file system reports of whole files read and written.
class ContentHost : public test::ScriptedHost, public FileContentObserver {
 public:
  // Equality is defaulted so that whole lists of reports can be compared in one check.
  struct Report {
    std::string Name;
    std::uint64_t Size = 0;
    std::uint64_t Hash = 0;
    bool operator==(const Report&) const = default;
  };
  void FileContentSeen(const std::string& fullName, std::uint64_t size,
                       std::uint64_t hash) override {
    Seen.push_back({fullName, size, hash});
  }
  std::vector<Report> Seen;
};

TEST(FileSystemTest, WholeReadsAndWritesAreReportedUnderTheNameOnDisk) {
  TempDir dir;
  dir.Write("Game/Units.txt", "old");
  ContentHost host;
  using Seen = std::vector<ContentHost::Report>;
  const std::string onDisk = dir.Path() + "Game/Units.txt";

  EXPECT_EQ(FileSystem::ReadAll(dir.Path() + "game/UNITS.txt"), "old");
  FileSystem::WriteAllSafely(dir.Path() + "GAME/units.TXT", "new");
  // The read and the write each give one report under the on-disk name Game/Units.txt, whatever
  // case the caller used.
  EXPECT_EQ(host.Seen,
            (Seen{{onDisk, 3, ContentHash::Of("old")}, {onDisk, 3, ContentHash::Of("new")}}));

  // A file read in pieces, and left part way, is reported whole all the same.
  host.Seen.clear();
  // The first line is 300000 bytes; "last" after the CRLF is never read.
  const std::string big = std::string(300000, 'a') + "\r\nlast";
  dir.Write("Game/Units.txt", big);
  {
    FileAccess access;
    access.Setup(";", " ", 0);
    access.SetFileByName("Units.txt", dir.Path() + "Game/");
    access.OpenFileForInput();
    // The line comes back without its CRLF ending.
    EXPECT_EQ(access.ReadLine().size(), 300000u);
  }
  // The check runs after access has left its scope, and the report covers all of big, not just the
  // line read.
  EXPECT_EQ(host.Seen, (Seen{{onDisk, big.size(), ContentHash::Of(big)}}));

  host.Seen.clear();
  dir.Write("Game/Folder/inner.txt", "x");
  // A folder cannot be the target of a safe write.
  EXPECT_THROW(FileSystem::WriteAllSafely(dir.Path() + "Game/Folder", "x"), VarnError);
  EXPECT_THROW(FileSystem::ReadAll(dir.Path() + "Game/missing.txt"), VarnError);
  // Neither the failed write nor the failed read of a missing file gives a report.
  EXPECT_TRUE(host.Seen.empty()) << "a failed read or write changes nothing on disk";
}

}  // namespace
}  // namespace varn
