// The command-line export killed at random moments: every file it writes must be found
// either with its old bytes or with its complete new bytes, never in between.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/TempDir.h"

namespace varn {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

void Write(const fs::path& name, const std::string& content) {
  fs::create_directories(name.parent_path());
  std::ofstream out(name, std::ios::binary);
  out << content;
}

std::string Read(const fs::path& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool IsTemporary(const fs::path& name) {
  return name.filename().string().find(".varn-") != std::string::npos;
}

bool IsBackup(const fs::path& name, const fs::path& folder) {
  return *fs::relative(name, folder).begin() == "backups";
}

// Every file under Folder but the temporary files of a write and the backups that an
// export keeps, with its bytes.
std::map<std::string, std::string> Files(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& item : fs::recursive_directory_iterator(folder)) {
    if (!item.is_regular_file() || IsTemporary(item.path()) || IsBackup(item.path(), folder)) {
      continue;
    }
    files[fs::relative(item.path(), folder).string()] = Read(item.path());
  }
  return files;
}

// The bytes of every backup an export kept under Folder (temporary files left out).
std::vector<std::string> BackupContents(const fs::path& folder) {
  std::vector<std::string> contents;
  if (!fs::exists(folder / "backups")) return contents;
  for (const auto& item : fs::directory_iterator(folder / "backups")) {
    if (item.is_regular_file() && !IsTemporary(item.path())) contents.push_back(Read(item.path()));
  }
  return contents;
}

// A backup must be a whole copy of a file as it was before the export.
bool IsOldFile(const std::string& bytes, const std::map<std::string, std::string>& oldFiles) {
  for (const auto& [name, old] : oldFiles) {
    if (bytes == old) return true;
  }
  return false;
}

std::size_t TemporaryFiles(const fs::path& folder) {
  std::size_t count = 0;
  for (const auto& item : fs::recursive_directory_iterator(folder)) {
    if (IsTemporary(item.path())) ++count;
  }
  return count;
}

// A project whose export rewrites every file it writes: a numbered entry file with
// display names, a file of one value per entry, the names in the project's own strings
// file and the game file list, all laid out differently from how the editor writes them.
void GenerateProject(const fs::path& folder, int entries) {
  Write(folder / "VarnEd.ini",
        "0.1\r\nLanguage\tEnglish\r\nVarnPath\t./game/\r\nProjectPath\t./\r\n"
        "StructurePath\t./structures/\r\nTempPath\t./tmp/\r\nDefaultProject\tkill.vep\r\n");
  Write(folder / "structures/items.str",
        "0.1\r\n1\r\n1\t0\t1\t0\t0\r\nCOST\t1\t1\t0\t1\t0\t10\tCost\r\n"
        "TAG\t0\t0\t1\t1\t0\tx\tTag\r\nGL\t0\t0\t0\t1\ticons.str\tNONE\tIcon\r\n@\r\n"
        "GL\r\nITEM_\r\nItems\r\n");
  Write(folder / "structures/icons.str",
        "0.1\r\n1\r\n0\t0\t0\t1\r\nKEY\t1\t1\t0\t1\t0\tx\tKey\r\n@\r\n");
  Write(folder / "structures/terrain.str", "0.1\r\n3\r\nMOVE\t1\t1\t0\t1\t0\t1\tMove\r\n");
  Write(folder / "structures/strings.str", "0.1\r\n2\r\ngl_str.txt\r\n%c\r\n%059\r\n%009\r\n");

  std::string items = std::to_string(entries) + "\r\n";
  std::string terrain;
  std::string names = "; display names\r\n";
  for (int i = 0; i < entries; ++i) {
    const std::string n = std::to_string(i);
    items +=
        "ITEM_" + n + " { COST " + std::to_string(i % 97) + " TAG a" + n + " TAG b GL ICON_A }\r\n";
    terrain += "T" + n + " " + std::to_string(i % 5) + " ";
    names += "ITEM_" + n + " \t\"Item number " + n + "\"\r\n";
  }
  Write(folder / "game/items.txt", items);
  Write(folder / "game/terrain.txt", terrain);
  Write(folder / "game/K_gl_str.txt", names + "; the end\r\n");
  Write(folder / "game/icons.txt", "ICON_A { KEY GL_A }\r\n");
  Write(folder / "game/textdb.txt", "TABLES {\r\n \"K_gl_str.txt\"\r\n}\r\n");
  Write(folder / "game/gamefile.txt", "old list\r\n");
  Write(folder / "kill.vep",
        "0.1\r\nK_\r\nKill\r\n%059\r\n%032%009\r\ngamefile.txt\r\n%c\r\nnewsprite.txt\r\n%c\r\n"
        "library.txt\r\n%c\r\n"
        "%s\titems.str\t%c\titems.txt\tTrue\t0\r\n"
        "%s\ticons.str\t%c\ticons.txt\tFalse\t0\r\n"
        "%s\tterrain.str\t%c\tterrain.txt\tTrue\t0\r\n"
        "%s\tstrings.str\t%c\ttextdb.txt\tTrue\t0\r\n@\r\n");
}

// Starts "varned-cli export kill.vep" in Folder, with its output thrown away.
pid_t StartExport(const fs::path& folder) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::chdir(folder.c_str()) != 0) ::_exit(127);
    std::freopen("/dev/null", "w", stdout);
    std::freopen("/dev/null", "w", stderr);
    ::execl(VARN_CLI, VARN_CLI, "export", "kill.vep", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  return pid;
}

int WaitFor(pid_t pid) {
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

TEST(ExportKillTest, EveryFileIsOldOrCompletelyNew) {
  test::TempDir dir;
  const fs::path pristine = fs::path(dir.Path()) / "pristine";
  GenerateProject(pristine, 5000);
  const auto oldFiles = Files(pristine);

  // One export run to the end gives the new bytes, and how long a run takes.
  const fs::path finished = fs::path(dir.Path()) / "finished";
  fs::copy(pristine, finished, fs::copy_options::recursive);
  const auto start = Clock::now();
  const int status = WaitFor(StartExport(finished));
  const auto runTime = Clock::now() - start;
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  const auto newFiles = Files(finished);
  ASSERT_EQ(newFiles.size(), oldFiles.size());
  int rewritten = 0;
  for (const auto& [name, bytes] : newFiles) rewritten += bytes != oldFiles.at(name) ? 1 : 0;
  ASSERT_EQ(rewritten, 4) << "items, terrain, the strings copy and the game file list";
  const auto kept = BackupContents(finished);
  EXPECT_EQ(kept.size(), 2u)
      << "the data files items and terrain are kept before they are replaced";
  for (const auto& backup : kept) EXPECT_TRUE(IsOldFile(backup, oldFiles));

  // The kill moments close in on the stretch where files are being written: a kill that
  // found nothing written yet moves the start of the stretch, one that found everything
  // written moves its end.
  const unsigned seed = std::random_device{}();
  std::mt19937 random(seed);
  long long from = 0;
  long long to = std::chrono::duration_cast<std::chrono::microseconds>(runTime).count();
  int killedPartWay = 0;
  for (int run = 0; run < 30; ++run) {
    const fs::path work = fs::path(dir.Path()) / ("run" + std::to_string(run));
    fs::copy(pristine, work, fs::copy_options::recursive);
    const pid_t pid = StartExport(work);
    const long long waited = std::uniform_int_distribution<long long>(from, to)(random);
    std::this_thread::sleep_for(std::chrono::microseconds(waited));
    ::kill(pid, SIGKILL);
    const int killed = WaitFor(pid);
    if (WIFSIGNALED(killed)) ++killedPartWay;

    const auto found = Files(work);
    ASSERT_EQ(found.size(), oldFiles.size()) << "seed " << seed << ", run " << run;
    int written = 0;
    for (const auto& [name, bytes] : found) {
      EXPECT_TRUE(bytes == oldFiles.at(name) || bytes == newFiles.at(name))
          << name << " is half-written after a kill " << waited << " us into the export (seed "
          << seed << ", run " << run << ")";
      if (bytes != oldFiles.at(name)) ++written;
    }
    for (const auto& backup : BackupContents(work)) {
      EXPECT_TRUE(IsOldFile(backup, oldFiles))
          << "a backup is not a whole old file after a kill " << waited
          << " us into the export (seed " << seed << ", run " << run << ")";
    }
    if (written == 0) from = std::max(from, waited);
    if (written == rewritten) to = std::min(to, waited);

    // The next export finishes the work and clears what the killed one left behind.
    const int again = WaitFor(StartExport(work));
    ASSERT_TRUE(WIFEXITED(again) && WEXITSTATUS(again) == 0) << "status " << again;
    EXPECT_EQ(Files(work), newFiles) << "seed " << seed << ", run " << run;
    EXPECT_EQ(TemporaryFiles(work / "game"), 0u) << "seed " << seed << ", run " << run;
    fs::remove_all(work);
  }
  EXPECT_GT(killedPartWay, 0) << "no run was stopped before it ended";
}

}  // namespace
}  // namespace varn
