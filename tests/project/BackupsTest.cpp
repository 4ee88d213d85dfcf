/*
 * Tests Backups, which copies a data file into a backups folder before it is overwritten. Each
 * copy is named after the file, with a local time stamp and, for further copies in the same
 * second, a sequence number. NameOf and Parse turn a file name, stamp and sequence into a backup
 * name and back. Keep makes a copy only when the file exists and has changed since the last
 * backup, keeps at most ten per file, and returns the new backup's name or "". List gives the
 * backups newest first, and Restore keeps the current file before putting a chosen backup back.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "project/Backups.h"
#include "support/ExpectError.h"
#include "support/TempDir.h"

namespace varn {
namespace {

// A moment in local time, so the stamps do not depend on the machine's time zone.
std::time_t At(int year, int month, int day, int hour, int minute, int second) {
  std::tm local{};
  // tm counts years from 1900 and months from 0, hence the offsets.
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_sec = second;
  // -1 lets mktime work out whether daylight saving applies, so the result is the wall-clock time
  // given.
  local.tm_isdst = -1;
  return std::mktime(&local);
}

// Backup names in the order List returns them, newest first, which the keep tests compare against.
std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& backup : Backups::List(folder)) names.push_back(backup.backupName);
  return names;
}

TEST(BackupsTest, NamesKeepTheExtensionAndReadBack) {
  struct Case {
    std::string fileName;
    int sequence;
    std::string name;
  };
  // The stamp goes before the last extension, or at the end of a name without one. Sequence 1 has
  // no suffix, and later sequences add "-N".
  const Case cases[] = {
      {"units.txt", 1, "units.20261213-163005.txt"},
      {"units.txt", 2, "units.20261213-163005-2.txt"},
      {"DEMO.units.txt", 12, "DEMO.units.20261213-163005-12.txt"},
      {"gamefile", 1, "gamefile.20261213-163005"},
      {"gamefile", 3, "gamefile.20261213-163005-3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Backups::NameOf(c.fileName, "20261213-163005", c.sequence), c.name);
    Backups::Backup backup;
    ASSERT_TRUE(Backups::Parse(c.name, backup));
    EXPECT_EQ(backup.fileName, c.fileName);
    EXPECT_EQ(backup.stamp, "20261213-163005");
    EXPECT_EQ(backup.sequence, c.sequence);
  }
  // Each of these must be rejected: no stamp, a seven-digit first part, an underscore in the
  // stamp, an empty sequence, an explicit "-1" (sequence 1 is written bare, so each backup has one
  // name), no file name, and a stray letter after the stamp.
  for (const std::string other :
       {"units.txt", "units.2026121-163005.txt", "units.20261213_163005.txt",
        "units.20261213-163005-.txt", "units.20261213-163005-1.txt", ".20261213-163005",
        "units.20261213-163005x.txt"}) {
    Backups::Backup backup;
    EXPECT_FALSE(Backups::Parse(other, backup)) << other;
  }
}

// Exports of one data file, each with new contents, at the given moments.
struct KeepCase {
  const char* what;
  std::vector<std::time_t> moments;
  std::vector<std::string> expected;  // the backups left, newest first
};

TEST(BackupsTest, KeepsTheNewestTenVersionsOfEachFile) {
  std::vector<std::time_t> twelve;
  std::vector<std::string> newestTen;
  // Twelve exports one second apart, so each gets its own stamp with no suffix.
  for (int i = 0; i < 12; ++i) twelve.push_back(At(2026, 12, 13, 16, 30, i));
  // Expected survivors are seconds 11 down to 2, with the two oldest rotated out; seconds below 10
  // take a leading zero.
  for (int i = 11; i >= 2; --i) {
    newestTen.push_back("units.20261213-1630" + std::string(i < 10 ? "0" : "") + std::to_string(i) +
                        ".txt");
  }
  const std::time_t second = At(2026, 12, 13, 9, 5, 0);
  const KeepCase cases[] = {
      {"rotation past ten", twelve, newestTen},
      {"three in the same second",
       {second, second, second},
       {"units.20261213-090500-3.txt", "units.20261213-090500-2.txt", "units.20261213-090500.txt"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    // FolderFor gives the backups folder inside the given folder; the test reads its files back
    // through "backups/".
    const std::string folder = Backups::FolderFor(dir.Path());
    // Another file's versions are never counted or removed with these.
    const std::string other = dir.Write("other.txt", "other");
    // other.txt is backed up once, earlier than any units export, and is expected after all the
    // units backups.
    Backups::Keep(folder, other, At(2026, 1, 1, 0, 0, 0));
    for (std::size_t i = 0; i < c.moments.size(); ++i) {
      // Each write changes the contents, so every Keep must make a backup.
      const std::string target = dir.Write("units.txt", "version " + std::to_string(i));
      EXPECT_FALSE(Backups::Keep(folder, target, c.moments[i]).empty());
    }
    std::vector<std::string> expected = c.expected;
    expected.push_back("other.20260101-000000.txt");
    EXPECT_EQ(NamesIn(folder), expected);
    // The newest backup holds the file as it was last.
    EXPECT_EQ(dir.Read("backups/" + c.expected.front()),
              "version " + std::to_string(c.moments.size() - 1));
  }
}

TEST(BackupsTest, KeepsNothingForANewFileOrAnUnchangedOne) {
  test::TempDir dir;
  const std::string folder = Backups::FolderFor(dir.Path());
  // There is no file yet, so nothing is kept and the backups folder is not even created.
  EXPECT_EQ(Backups::Keep(folder, dir.Path() + "units.txt", At(2026, 12, 13, 10, 0, 0)), "");
  EXPECT_FALSE(dir.Exists("backups"));

  const std::string target = dir.Write("units.txt", "same");
  // The first Keep of an existing file copies it; a second Keep with the file unchanged keeps
  // nothing.
  EXPECT_EQ(Backups::Keep(folder, target, At(2026, 12, 13, 10, 0, 1)), "units.20261213-100001.txt");
  EXPECT_EQ(Backups::Keep(folder, target, At(2026, 12, 13, 10, 0, 2)), "");
  EXPECT_EQ(NamesIn(folder), std::vector<std::string>{"units.20261213-100001.txt"});
}

TEST(BackupsTest, ABackupThatCannotBeMadeSaysWhichFileAndLeavesItAlone) {
  test::TempDir dir;
  // A file where the folder should be: no folder can be made, whoever runs the test.
  dir.Write("backups", "in the way");
  const std::string target = dir.Write("units.txt", "old");
  // The FileSystem error must name the file whose backup failed, and the file itself must stay as
  // it was.
  const auto error = test::ExpectVarnError(ErrorNumber::FileSystem, [&] {
    Backups::Keep(Backups::FolderFor(dir.Path()), target, At(2026, 12, 13, 10, 0, 0));
  });
  EXPECT_NE(error.Description().find("No backup of units.txt"), std::string::npos)
      << error.Description();
  EXPECT_EQ(dir.Read("units.txt"), "old");
}

// The backups folder is the project's: one that is a link out of the project's folder is
// refused, and nothing is copied there; a link inside the project's folder is used.
TEST(BackupsTest, ABackupsFolderLinkedOutOfTheProjectIsRefused) {
  namespace fs = std::filesystem;
  test::TempDir dir;
  const std::string target = dir.Write("prj/units.txt", "old");
  fs::create_directories(dir.Path() + "elsewhere");
  // The relative link resolves to elsewhere, a sibling of prj, so it points out of the project's
  // folder.
  fs::create_symlink("../elsewhere", dir.Path() + "prj/backups");
  const std::string folder = Backups::FolderFor(dir.Path() + "prj/");
  const auto error = test::ExpectVarnError(
      ErrorNumber::FileSystem, [&] { Backups::Keep(folder, target, At(2026, 12, 13, 10, 0, 0)); });
  EXPECT_NE(error.Description().find("outside the project's folder"), std::string::npos)
      << error.Description();
  // Refusal comes before any copy, so the outside folder stays empty.
  EXPECT_TRUE(fs::is_empty(dir.Path() + "elsewhere"));
  EXPECT_EQ(dir.Read("prj/units.txt"), "old");

  fs::remove(dir.Path() + "prj/backups");
  fs::create_directories(dir.Path() + "prj/kept");
  // This link resolves to prj/kept, inside the project, so the backup lands there.
  fs::create_symlink("kept", dir.Path() + "prj/backups");
  EXPECT_EQ(Backups::Keep(folder, target, At(2026, 12, 13, 10, 0, 1)), "units.20261213-100001.txt");
  EXPECT_EQ(dir.Read("prj/kept/units.20261213-100001.txt"), "old");

  // A link standing where the next backup would go is passed over, not written through.
  dir.Write("prj/units.txt", "newer");
  // The link takes the plain name for this moment, so Keep moves on to sequence 2 instead of
  // writing to the link's outside target.
  fs::create_symlink("../../elsewhere/x.txt", dir.Path() + "prj/kept/units.20261213-100002.txt");
  EXPECT_EQ(Backups::Keep(folder, target, At(2026, 12, 13, 10, 0, 2)),
            "units.20261213-100002-2.txt");
  EXPECT_TRUE(fs::is_empty(dir.Path() + "elsewhere"));
}

TEST(BackupsTest, RestoreKeepsTheCurrentFileFirst) {
  test::TempDir dir;
  const std::string folder = Backups::FolderFor(dir.Path());
  const std::string target = dir.Write("units.txt", "first");
  Backups::Keep(folder, target, At(2026, 12, 13, 10, 0, 0));
  dir.Write("units.txt", "second");
  // The only backup, holding "first".
  const auto chosen = Backups::List(folder).front();

  // Restore first backs up the current "second" at the restore moment, then copies the chosen
  // backup over the file, so two backups remain with the new one first.
  Backups::Restore(folder, chosen, target, At(2026, 12, 13, 11, 0, 0));
  EXPECT_EQ(dir.Read("units.txt"), "first");
  const auto backups = Backups::List(folder);
  ASSERT_EQ(backups.size(), 2U);
  // TimeText renders the backup's stamp as a readable local date and time.
  EXPECT_EQ(backups.front().TimeText(), "2026-12-13 11:00:00");
  EXPECT_EQ(dir.Read("backups/" + backups.front().backupName), "second");
}

}  // namespace
}  // namespace varn
