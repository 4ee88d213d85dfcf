/*
 * Runs the command line in-process against a fresh copy of the sample for each test, capturing
 * standard output, standard error and the returned status. The statuses these tests expect are 0
 * for success, 1 when problems are found or a write is refused or fails, and 2 when a command
 * cannot run at all; in that last case stderr carries "varned-cli: " plus a reason and stdout
 * stays empty. Snapshots taken before and after a run show which files were written, and
 * WriteChanged derives variant projects and data files from the sample's own.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <vector>

#include "cli/CommandLine.h"
#include "support/SampleFolder.h"

namespace varn {
namespace {

// The bundled sample, copied and made the current folder, so the command line finds
// VarnEd.ini and the relative folders it names.
class SampleCopy : public test::SampleFolder {
 public:
  // Writes To: the sample file From with its first Find replaced by Replacement.
  void WriteChanged(const std::string& from, const std::string& to, const std::string& find,
                    const std::string& replacement) const {
    std::string text = Read(from);
    const auto at = text.find(find);
    // A fatal assertion inside a helper returns only from the helper: To is then left unwritten,
    // while the calling test goes on and fails later.
    ASSERT_NE(at, std::string::npos) << find << " in " << from;
    // Only the first occurrence is replaced.
    text.replace(at, find.size(), replacement);
    Write(to, text);
  }
};

struct Result {
  int status;
  std::string out;
  std::string err;
};

Result RunCli(std::vector<std::string> arguments) {
  std::ostringstream out;
  std::ostringstream err;
  // Arguments begin with the command, not the program name, so an empty list means no command at
  // all.
  const int status = RunCommandLine(arguments, out, err);
  return {status, out.str(), err.str()};
}

TEST(CommandLineTest, CheckOfTheSampleProjectsFindsNothing) {
  SampleCopy sample;
  for (const char* project : {"projects/demo.vep", "projects/default.vep"}) {
    const auto result = RunCli({"check", project});
    EXPECT_EQ(result.status, 0) << project << "\n" << result.out << result.err;
    EXPECT_EQ(result.out, "No problems found.\n");
  }
}

TEST(CommandLineTest, CheckReportsImportProblemsWithFileAndLine) {
  SampleCopy sample;
  // The unknown field SPEED sits on the third line (after "UNIT_SCOUT {" and "COST 12"), which is
  // the line number the report must give.
  sample.Write("game/DEMO_units.txt", "UNIT_SCOUT {\r\n COST 12\r\n SPEED 3\r\n}\r\n");
  const auto result = RunCli({"check", "projects/demo.vep"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.out.find("DEMO_units.txt:3: [unknown-field] In file DEMO_units.txt on line 3; "
                            "Unknown field name: SPEED\n"),
            std::string::npos)
      << result.out;
  EXPECT_NE(result.out.find("1 problem found.\n"), std::string::npos) << result.out;
}

TEST(CommandLineTest, CheckReportsValuesThatNameNoEntry) {
  SampleCopy sample;
  std::string units = sample.Read("game/DEMO_units.txt");
  const auto at = units.find("REQUIRES LORE_FIRE");
  ASSERT_NE(at, std::string::npos);
  // 18 is the length of "REQUIRES LORE_FIRE" (8 + 1 + 9), so the whole reference is swapped for
  // one naming no lore entry.
  units.replace(at, 18, "REQUIRES LORE_ICE");
  sample.Write("game/DEMO_units.txt", units);
  const auto result = RunCli({"check", "projects/demo.vep"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.out.find(
                "DEMO_units.txt: UNIT_SCOUT: REQUIRES: [missing-entry] no entry named LORE_ICE in "
                "DEMO_lore.txt\n"),
            std::string::npos)
      << result.out;
}

// The first export may rewrite files; the second must reproduce exactly the bytes the first left.
TEST(CommandLineTest, ExportTwiceChangesNothingTheSecondTime) {
  SampleCopy sample;
  ASSERT_EQ(RunCli({"export", "projects/demo.vep"}).status, 0);
  const auto first = sample.Snapshot();
  const auto again = RunCli({"export", "projects/demo.vep"});
  EXPECT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(sample.Snapshot(), first);
}

TEST(CommandLineTest, ExportOfTheUntouchedSampleKeepsItsBytes) {
  SampleCopy sample;
  const auto before = sample.Snapshot();
  const auto result = RunCli({"export", "projects/demo.vep"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(sample.Snapshot(), before);
}

TEST(CommandLineTest, ExportKeepsTheReplacedFileBesideTheProject) {
  SampleCopy sample;
  // The units file is rewritten with line feeds only, a form the export does not write, so the
  // export must replace it and keep the old bytes first.
  const std::string original = test::LineFeedsOnly(sample.Read("game/DEMO_units.txt"));
  sample.Write("game/DEMO_units.txt", original);
  ASSERT_EQ(RunCli({"export", "projects/demo.vep"}).status, 0);
  ASSERT_NE(sample.Read("game/DEMO_units.txt"), original);

  std::vector<std::string> kept;
  for (const auto& item : std::filesystem::directory_iterator(sample.Path() + "projects/backups")) {
    const std::string name = item.path().filename().string();
    // rfind with position 0 is a starts-with test. Exactly one DEMO_units.* backup must exist,
    // holding the bytes from before the export.
    if (name.rfind("DEMO_units.", 0) == 0) kept.push_back(sample.Read("projects/backups/" + name));
  }
  EXPECT_EQ(kept, std::vector<std::string>{original});
}

TEST(CommandLineTest, ExpandPrintsTheTemplateExactly) {
  SampleCopy sample;
  // The project's UNIT_SCOUT has COST 12, so [.COST * 2] gives 24. [.Name] gives the display name,
  // and the BOAT conditional adds nothing for this entry; no newline follows.
  const auto result = RunCli({"expand", "projects/demo.vep", "units.str", "UNIT_SCOUT",
                              "--template", "[.Name] costs [.COST * 2][?BOAT| afloat|]"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, "Scout costs 24");
}

TEST(CommandLineTest, ArticlePrintsTheArticleWithoutALineBreakAdded) {
  SampleCopy sample;
  const auto result = RunCli({"article", "projects/demo.vep", "LIB_LORE_FIRE"});
  EXPECT_EQ(result.status, 0) << result.err;
  ASSERT_FALSE(result.out.empty());
  EXPECT_NE(result.out.back(), '\n');
  // A key given inside double quotes must give the same article as the bare key.
  EXPECT_EQ(result.out, RunCli({"article", "projects/demo.vep", "\"LIB_LORE_FIRE\""}).out);
}

struct RefusedCase {
  std::vector<std::string> arguments;
  std::string reason;
};

TEST(CommandLineTest, CommandsThatCannotRunExitWithTwo) {
  SampleCopy sample;
  // Variants of a project file and a settings file whose first line carries a version the tool
  // rejects.
  sample.Write("bad-version.vep", "0.2\r\nX_\r\nTitle\r\n");
  sample.Write("old.ini", "0.0\r\n");
  const std::vector<RefusedCase> cases = {
      {{}, "no command given; try --help"},
      {{"frobnicate", "projects/demo.vep"}, "unknown command frobnicate; try --help"},
      {{"check"}, "check: wrong number of arguments"},
      {{"--bogus", "check", "projects/demo.vep"}, "unknown option --bogus; try --help"},
      {{"check", "projects/none.vep"}, "project file not found: projects/none.vep"},
      {{"check", "bad-version.vep"}, "project file has the wrong version: bad-version.vep"},
      {{"--ini", "missing.ini", "check", "projects/demo.vep"},
       "settings file not found: missing.ini"},
      {{"--ini", "old.ini", "check", "projects/demo.vep"},
       "settings file has the wrong version: old.ini"},
      {{"--ini", "projects", "check", "projects/demo.vep"},
       "--ini names a folder, not a settings file: projects"},
      {{"--ini", "projects/", "check", "projects/demo.vep"},
       "--ini names a folder, not a settings file: projects/"},
      {{"expand", "projects/demo.vep", "units.str", "UNIT_NONE", "--template", "x"},
       "no entry named UNIT_NONE in units.str"},
      {{"expand", "projects/demo.vep", "nofile.str", "UNIT_SCOUT", "--template", "x"},
       "no project file keyed nofile.str"},
      {{"expand", "projects/demo.vep", "units.str", "UNIT_SCOUT"},
       "expand needs exactly one of --template and --template-file"},
  };
  // Every refusal must exit 2, put its reason on stderr as a whole line after "varned-cli: ", and
  // print nothing to stdout.
  for (const auto& c : cases) {
    const auto result = RunCli(c.arguments);
    EXPECT_EQ(result.status, 2) << c.reason;
    EXPECT_NE(result.err.find("varned-cli: " + c.reason + "\n"), std::string::npos) << result.err;
    EXPECT_TRUE(result.out.empty()) << result.out;
  }
}

TEST(CommandLineTest, HugeOneWordFilesAreQuotedShortly) {
  // A settings, project or structure file of one long word must not be poured onto
  // standard error: a line that long is refused, naming the file and the line.
  SampleCopy sample;
  // Two million bytes without a line break, more than the 1 MB line limit the error names.
  const std::string word(2'000'000, 'x');
  sample.Write("huge.ini", word);
  sample.Write("huge.vep", word);
  // The explicit length of 11 (four control bytes including a NUL, plus "garbage") is needed
  // because the embedded \x00 would otherwise end the literal.
  sample.Write("garbage.vep", std::string("\x01\x02\xff\x00garbage", 11) + word);
  sample.Write("structures/huge.str", word);
  // The structure list of this project names huge.str where lore.str was, so the oversized file is
  // reached only as a structure.
  sample.WriteChanged("projects/demo.vep", "projects/huge-structure.vep", "\r\nlore.str\r\n",
                      "\r\nhuge.str\r\n");
  const std::vector<std::vector<std::string>> runs = {
      {"--ini", "huge.ini", "check", "projects/demo.vep"},
      {"check", "huge.vep"},
      {"check", "garbage.vep"},
      {"check", "projects/huge-structure.vep"},
  };
  for (const auto& arguments : runs) {
    const auto result = RunCli(arguments);
    EXPECT_EQ(result.status, 2) << arguments[arguments.size() - 1];
    // Only the first 2000 characters go into a failure message, so a test that fails does not
    // itself flood the log.
    EXPECT_LT(result.err.size(), 1000u) << result.err.substr(0, 2000);
    EXPECT_NE(result.err.find(", line 1: the line is longer than 1 MB"), std::string::npos)
        << result.err.substr(0, 2000);
    for (const char c : result.err) {
      // char may be signed, so \xff would compare as negative; the cast makes it 255. Only bytes
      // below 32 other than the newline fail, for example the \x01 and \x00 of garbage.vep.
      EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 32) << result.err;
    }
  }
}

TEST(CommandLineTest, ExportKeepsDataPastTheCountUnlessYes) {
  SampleCopy sample;
  // raiders.txt counts 4 bands; counted as 3, the fourth would be lost by an export.
  sample.WriteChanged("projects/demo.vep", "projects/raiders.vep", "raiders.txt\r\nFalse",
                      "raiders.txt\r\nTrue");
  std::string raiders = sample.Read("game/raiders.txt");
  ASSERT_EQ(raiders.rfind("4\r\n", 0), 0u);
  // The leading count 4 becomes 3 while four bands stay in the file.
  raiders[0] = '3';
  sample.Write("game/raiders.txt", raiders);

  // Without --yes the question is answered No, the file is not written, and the run exits 1.
  const auto refused = RunCli({"export", "projects/raiders.vep"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("would be lost. Export anyway? No\n"), std::string::npos)
      << refused.err;
  EXPECT_NE(refused.err.find("raiders.txt: raiders.txt was not exported"), std::string::npos)
      << refused.err;
  EXPECT_EQ(sample.Read("game/raiders.txt"), raiders);

  const auto accepted = RunCli({"--yes", "export", "projects/raiders.vep"});
  EXPECT_NE(accepted.err.find("would be lost. Export anyway? Yes\n"), std::string::npos)
      << accepted.err;
  EXPECT_EQ(accepted.err.find("not exported"), std::string::npos) << accepted.err;
  // With --yes the export goes ahead and writes only the counted entries, so RAID_DROWNERS, past
  // the count of 3, is gone.
  EXPECT_EQ(sample.Read("game/raiders.txt").find("RAID_DROWNERS"), std::string::npos);
}

// A structure whose ERA names a file the project does not have: the articles cannot be
// written from it, so expand and generate stop and say where, and nothing is written.
TEST(CommandLineTest, TemplatesStopAtAValueOfAFileOutsideTheProject) {
  SampleCopy sample;
  sample.WriteChanged("structures/lore.str", "structures/lore.str", "ERA\t1\t1\t0\t1\t0\t",
                      "ERA\t1\t1\t0\t1\tnowhere.str\t");
  const std::string says =
      "varned-cli: DEMO_lore.txt: LORE_FIRE: ERA: the value \"1\" names an entry of nowhere.str, "
      "which is not a file of this project, so the article cannot be written. Nothing was "
      "written.\n";
  const auto expanded =
      RunCli({"expand", "projects/demo.vep", "lore.str", "LORE_FIRE", "--template", "Age [.ERA]."});
  EXPECT_EQ(expanded.status, 1);
  EXPECT_EQ(expanded.out, "");
  EXPECT_NE(expanded.err.find(says), std::string::npos) << expanded.err;

  // Even with --yes, generate must leave every file as it was.
  const auto before = sample.Snapshot();
  const auto generated = RunCli({"--yes", "generate", "projects/demo.vep", "lore.str", "--articles",
                                 "--template-file", "templates/lore.glt"});
  EXPECT_EQ(generated.status, 1);
  EXPECT_NE(generated.err.find(says), std::string::npos) << generated.err;
  EXPECT_EQ(sample.Snapshot(), before);
}

// The game's own strings file is changed only after a Yes, and kept in the backups first:
// whether the project's list of text tables names it, or names no copy of it at all.
TEST(CommandLineTest, ExportAsksBeforeChangingTheGamesOwnStringsFileAndKeepsIt) {
  struct Case {
    std::string project;
    std::string changedFile;  // the file changed to set the case up (written from Original)
    std::string original;
    std::string find;
    std::string replacement;
    std::string refusedFile;  // the data file whose export is refused
  };
  // The first case uses a copy of the default project with lore.txt switched on. The second keeps
  // demo.vep but makes the text-table list name DEMO_names.txt instead of the strings file's copy.
  const std::vector<Case> cases = {
      {"projects/edits-lore.vep", "projects/edits-lore.vep", "projects/default.vep",
       "lore.txt\tFalse", "lore.txt\tTrue", "lore.txt"},
      // The list names a file that is not the Great Library strings file's copy.
      {"projects/demo.vep", "game/DEMO_textdb.txt", "game/DEMO_textdb.txt", "\"DEMO_gl_str.txt\"",
       "\"DEMO_names.txt\"", "DEMO_lore.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.project);
    // Each case gets its own fresh copy, so the second case never sees the first one's writes.
    SampleCopy sample;
    sample.WriteChanged(c.original, c.changedFile, c.find, c.replacement);
    const auto before = sample.Snapshot();
    const auto strings = sample.Read("game/gl_str.txt");

    const auto declined = RunCli({"export", c.project});
    EXPECT_EQ(declined.status, 1);
    EXPECT_NE(declined.err.find("You are about to modify the original gl_str.txt.; "
                                "Are you sure you wish to do this? No\n"),
              std::string::npos)
        << declined.err;
    EXPECT_NE(declined.err.find(c.refusedFile +
                                ": The game's own strings file ./game/gl_str.txt "
                                "was left as it was, as asked, so this file was not written "
                                "either"),
              std::string::npos)
        << declined.err;
    EXPECT_EQ(sample.Read("game/gl_str.txt"), strings);
    // After No, neither the game's strings file nor the data file that depends on it may have
    // changed.
    EXPECT_EQ(sample.Read("game/" + c.refusedFile), before.at("game/" + c.refusedFile));

    const auto accepted = RunCli({"--yes", "export", c.project});
    EXPECT_EQ(accepted.status, 0) << accepted.err;
    EXPECT_NE(accepted.err.find("Are you sure you wish to do this? Yes\n"), std::string::npos)
        << accepted.err;
    std::vector<std::string> kept;
    for (const auto& item :
         std::filesystem::directory_iterator(sample.Path() + "projects/backups")) {
      const std::string name = item.path().filename().string();
      if (name.rfind("gl_str.", 0) == 0) kept.push_back(sample.Read("projects/backups/" + name));
    }
    // After Yes, exactly one gl_str.* backup must exist, holding the strings file as it was before
    // the export.
    EXPECT_EQ(kept, std::vector<std::string>{strings});
  }
}

// A lore entry named like a troop lies in the troops' group of the strings file (UNIT_ of
// one level): each export keeps its display name where the lore's import reads it.
TEST(CommandLineTest, DisplayNamesInsideAnotherFilesGroupSurviveExports) {
  SampleCopy sample;
  std::string lore = sample.Read("game/DEMO_lore.txt");
  for (const char* name : {"UNIT_POLING", "UNIT_DREDGING"}) {
    // Two lore entries whose names start with UNIT_ are appended, so their display names fall in
    // the troops' group of the strings file.
    lore += std::string(name) + " {\r\n COST 5\r\n ERA 1\r\n GLICON ICON_LORE_FIRE\r\n}\r\n\r\n";
  }
  sample.Write("game/DEMO_lore.txt", lore);
  sample.WriteChanged("game/DEMO_gl_str.txt", "game/DEMO_gl_str.txt",
                      "LORE_TIDES\t\"Tide Reading\"\r\n",
                      "LORE_TIDES\t\"Tide Reading\"\r\nUNIT_POLING\t\"Punting\"\r\n"
                      "UNIT_DREDGING\t\"Dredging\"\r\n");
  // The setup itself must check clean, so that the later checks test only what the export did.
  ASSERT_EQ(RunCli({"check", "projects/demo.vep"}).status, 0);

  const auto first = RunCli({"export", "projects/demo.vep"});
  ASSERT_EQ(first.status, 0) << first.err;
  const std::string names = sample.Read("game/DEMO_gl_str.txt");
  EXPECT_NE(names.find("UNIT_POLING\t\"Punting\"\r\nUNIT_DREDGING\t\"Dredging\"\r\n"),
            std::string::npos)
      << names;
  // After the first export, the lore import must still find both display names.
  const auto check = RunCli({"check", "projects/demo.vep"});
  EXPECT_EQ(check.status, 0) << check.out;
  EXPECT_EQ(check.out, "No problems found.\n");

  const auto snapshot = sample.Snapshot();
  // A second export must change no byte anywhere.
  ASSERT_EQ(RunCli({"export", "projects/demo.vep"}).status, 0);
  EXPECT_EQ(sample.Read("game/DEMO_gl_str.txt"), names);
  EXPECT_EQ(sample.Snapshot(), snapshot);
}

}  // namespace
}  // namespace varn
