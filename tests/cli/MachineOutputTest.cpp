// What scripts and CI read from varned-cli: the problem codes of check, the codes it is
// told to leave out, and the JSON form of check, find and references read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/JsonReader.h"
#include "cli/RunCli.h"
#include "support/SampleFolder.h"

namespace varn {
namespace {

using test::JsonReader;
using test::JsonValue;
using test::SampleFolder;

using Result = test::CliResult;
using test::RunCli;

// Takes arguments by value and appends more to that copy, so a case's base arguments are reused
// unchanged.
std::vector<std::string> With(std::vector<std::string> arguments,
                              const std::vector<std::string>& more) {
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

// The codes of check's problems, read from its JSON form.
std::vector<std::string> CodesOf(const std::string& json) {
  std::vector<std::string> codes;
  // Read throws on anything that is not strict JSON, and operator[] throws when "problems" or a
  // "code" is absent, so a malformed document ends the test with an exception.
  const JsonValue document = JsonReader::Read(json);
  for (const auto& problem : document["problems"].Items) {
    codes.push_back(problem["code"].Text);
  }
  return codes;
}

// Three problems of the entries: an article, an entry and a display name missing.
void ThreeProblems(const SampleFolder& s) {
  // ASSERT_TRUE in a void helper returns only from the helper, so a failed edit is recorded and
  // the caller goes on. The three edits drop UNIT_BARGE's display name, point UNIT_SCOUT's icon at
  // an absent article LIB_UNIT_SPY and make UNIT_BARGE upgrade to an absent UNIT_RAFT.
  ASSERT_TRUE(s.ReplaceFirst("game/DEMO_gl_str.txt", "UNIT_BARGE\t\"Grain Barge\"\r\n", ""));
  ASSERT_TRUE(
      s.ReplaceFirst("game/DEMO_glicons.txt", "LIBRARY LIB_UNIT_SCOUT", "LIBRARY LIB_UNIT_SPY"));
  ASSERT_TRUE(s.ReplaceFirst("game/DEMO_units.txt", "UPGRADE UNIT_PUNT", "UPGRADE UNIT_RAFT"));
}

// Each case edits a fresh copy of the sample and expects exit status 1, exactly the listed codes
// in that order in the JSON form, and each code in the text form.
TEST(MachineOutputTest, EachKindOfProblemHasItsCode) {
  struct Case {
    const char* What;
    std::function<void(const SampleFolder&)> Edit;
    std::vector<std::string> Codes;
  };
  const std::vector<Case> cases = {
      {"a field the structure lacks",
       [](const SampleFolder& s) {
         ASSERT_TRUE(s.ReplaceFirst("game/DEMO_lore.txt", " ERA 1\r\n", " ERA 1\r\n AGE 3\r\n"));
       },
       {"unknown-field"}},
      {"data past the count",
       [](const SampleFolder& s) {
         // Lowering the first "4" line of raiders.txt to 3 leaves data after the counted items;
         // raising it to 5 in the next case makes the file end first.
         ASSERT_TRUE(s.ReplaceFirst("game/raiders.txt", "4\r\n", "3\r\n"));
       },
       {"data-past-count"}},
      {"a count past the data",
       [](const SampleFolder& s) {
         ASSERT_TRUE(s.ReplaceFirst("game/raiders.txt", "4\r\n", "5\r\n"));
       },
       {"file-ends-early"}},
      {"an entry named like an earlier one",
       [](const SampleFolder& s) {
         // The appended lore_fire entry also draws missing-display-name, so two codes are
         // expected.
         s.Write("game/DEMO_lore.txt",
                 s.Read("game/DEMO_lore.txt") + "\r\nlore_fire {\r\n COST 1\r\n ERA 1\r\n}\r\n");
       },
       {"renamed-duplicate", "missing-display-name"}},
      {"a data file that is not there",
       [](const SampleFolder& s) { std::filesystem::remove(s.Path() + "game/terrain.txt"); },
       {"unreadable-file"}},
      {"the article, an entry and a display name missing",
       ThreeProblems,
       {"missing-article", "missing-entry", "missing-display-name"}},
  };
  for (const auto& c : cases) {
    // A fresh copy per case keeps one case's edit from reaching the next.
    SampleFolder sample;
    c.Edit(sample);
    const Result json = RunCli({"check", "projects/demo.vep", "--format", "json"});
    EXPECT_EQ(json.Status, 1) << c.What;
    EXPECT_EQ(CodesOf(json.Out), c.Codes) << c.What << "\n" << json.Out;
    // The text form shows each code in brackets after where the problem lies.
    const Result text = RunCli({"check", "projects/demo.vep"});
    for (const auto& code : c.Codes) {
      // Matching ": [code] " rather than the bare code requires the bracketed form after the
      // location.
      EXPECT_NE(text.Out.find(": [" + code + "] "), std::string::npos) << c.What << "\n"
                                                                       << text.Out;
    }
  }
}

// Each case starts from the three problems of ThreeProblems. Output is compared whole, so order,
// wording and the summary's singular or plural count all matter, and ignoring all three codes
// gives status 0.
TEST(MachineOutputTest, IgnoredCodesLeaveTheOutputTheCountAndTheExitStatus) {
  struct Case {
    const char* What;
    std::string IgnoreFile;  // projects/demo.vep.ignore; none when empty
    std::vector<std::string> Options;
    int Status;
    std::string Out;
  };
  const std::string article =
      "DEMO_units.txt: UNIT_SCOUT: GLICON: [missing-article] no Great Library article "
      "LIB_UNIT_SPY in DEMO_library.txt\n";
  const std::string entry =
      "DEMO_units.txt: UNIT_BARGE: UPGRADE: [missing-entry] no entry named UNIT_RAFT in "
      "DEMO_units.txt\n";
  const std::string name =
      "DEMO_units.txt: UNIT_BARGE: [missing-display-name] no display name in DEMO_gl_str.txt\n";
  const std::vector<Case> cases = {
      {"nothing ignored", "", {}, 1, article + entry + name + "3 problems found.\n"},
      {"one code", "", {"--ignore", "missing-entry"}, 1, article + name + "2 problems found.\n"},
      {"a list, and the option twice",
       "",
       {"--ignore", "missing-entry,missing-article", "--ignore=missing-display-name"},
       0,
       "No problems found.\n"},
      {"the project's file: comments, blanks, CR LF",
       "# the barge's name comes with the next release\r\n\r\n  missing-display-name  \r\n"
       "missing-article # the library is another mod's\r\n",
       {},
       1,
       entry + "1 problem found.\n"},
      {"the file and the option together",
       "missing-article\n",
       {"--ignore", "missing-entry"},
       1,
       name + "1 problem found.\n"},
      {"a code the file misspells is a problem of its own, with its line",
       "missing-article\nmissing-entyr\n",
       {},
       1,
       "demo.vep.ignore:2: [unknown-code] no problem code is named missing-entyr\n" + entry + name +
           "3 problems found.\n"},
  };
  for (const auto& c : cases) {
    SampleFolder sample;
    ThreeProblems(sample);
    // An empty IgnoreFile writes no file at all, not an empty one.
    if (!c.IgnoreFile.empty()) sample.Write("projects/demo.vep.ignore", c.IgnoreFile);
    const Result result = RunCli(With({"check", "projects/demo.vep"}, c.Options));
    EXPECT_EQ(result.Status, c.Status) << c.What;
    EXPECT_EQ(result.Out, c.Out) << c.What;
    EXPECT_EQ(result.Err, "") << c.What;
  }

  SampleFolder sample;
  // An unknown code on the command line is a usage error: status 2, the message on standard error
  // and no output. A misspelt code in the ignore file is instead reported as a problem of its own,
  // with status 1.
  const Result unknown = RunCli({"check", "projects/demo.vep", "--ignore", "missing-entry,frob"});
  EXPECT_EQ(unknown.Status, 2);
  EXPECT_EQ(unknown.Err, "varned-cli: --ignore: no problem code is named frob; try check --help\n");
  EXPECT_EQ(unknown.Out, "");
}

// The JSON form read back, each item written as the text form writes its line.
std::string AsTextLines(const JsonValue& document, const std::string& list) {
  std::string text;
  for (const JsonValue& item : document[list].Items) {
    std::string line = item["file"].Text;
    if (list == "problems") {
      const JsonValue& at = item["line"];
      // A line number is printed as an integer, and entry and field appear only when line is null,
      // so a problem with a line shows as file:line.
      if (at.Is == JsonValue::Kind::Number)
        line += ":" + std::to_string(static_cast<long>(at.Number));
      for (const char* part : {"entry", "field"})
        if (at.Is == JsonValue::Kind::Null && item[part].Is != JsonValue::Kind::Null)
          line += ": " + item[part].Text;
      line += ": [" + item["code"].Text + "] " + item["message"].Text;
    } else {
      line += ": " + item["entry"].Text + ": ";
      line += item["field"].Is == JsonValue::Kind::Null ? "(name)" : item["field"].Text;
      if (list == "matches") line += ": " + item["value"].Text;
    }
    text += line + "\n";
  }
  return text;
}

// Each case runs one command as text and as JSON. Both must agree on status and standard error,
// the JSON's lines rebuilt by AsTextLines must equal the text output, and count must equal the
// array's length.
TEST(MachineOutputTest, JsonReadsBackAsTheSameFactsAndExitStatusAsText) {
  struct Case {
    std::vector<std::string> Arguments;
    const char* List;  // the array of the document
    std::function<void(const SampleFolder&)> Edit;
  };
  const auto lineProblem = [](const SampleFolder& s) {
    // A line problem, a quote and a backslash, and a letter of the code page.
    ASSERT_TRUE(s.ReplaceFirst("game/DEMO_lore.txt", " ERA 1\r\n", " ERA 1\r\n A\"G\\E\xE9 3\r\n"));
    ThreeProblems(s);
  };
  const std::vector<Case> cases = {
      {{"check", "projects/demo.vep"}, "problems", {}},
      {{"check", "projects/demo.vep"}, "problems", lineProblem},
      {{"find", "projects/demo.vep", "weav"}, "matches", {}},
      {{"find", "projects/demo.vep", "dragon"}, "matches", {}},
      {{"find", "projects/demo.vep", "Gr\xE4in"},
       "matches",
       [](const SampleFolder& s) {
         ASSERT_TRUE(s.ReplaceFirst("game/DEMO_glicons.txt", "PICTURE UNIT_BARGE.png",
                                    "PICTURE Gr\xE4in\\Barge.png"));
       }},
      {{"references", "projects/demo.vep", "lore.str", "LORE_TIDES"}, "references", {}},
      {{"references", "projects/demo.vep", "units.str", "UNIT_BARGE"}, "references", {}},
  };
  for (const auto& c : cases) {
    SampleFolder sample;
    if (c.Edit) c.Edit(sample);
    const Result text = RunCli(c.Arguments);
    const Result json = RunCli(With(c.Arguments, {"--format", "json"}));
    const std::string command = c.Arguments[0] + " " + c.Arguments.back();
    EXPECT_EQ(json.Status, text.Status) << command;
    EXPECT_EQ(json.Err, text.Err) << command;
    JsonValue document;
    try {
      // A document that does not parse fails this case only, and the loop goes on to the next.
      document = JsonReader::Read(json.Out);
    } catch (const std::exception& error) {
      ADD_FAILURE() << command << ": " << error.what() << "\n" << json.Out;
      continue;
    }
    const std::string lines = AsTextLines(document, c.List);
    // The text is the game's code page, whose letters here are those of Latin-1; the JSON
    // is UTF-8.
    std::string expected;
    // Each byte from 0x80 up is taken as a Latin-1 code point and written as two UTF-8 bytes, e.g.
    // 0xE4 becomes 0xC3 0xA4.
    for (const char byte : text.Out) {
      if (static_cast<unsigned char>(byte) < 0x80) {
        expected += byte;
      } else {
        expected += static_cast<char>(0xC0 | (static_cast<unsigned char>(byte) >> 6));
        expected += static_cast<char>(0x80 | (byte & 0x3F));
      }
    }
    if (std::string(c.List) == "problems") {
      // less the summary line
      expected = expected.substr(0, expected.rfind('\n', expected.size() - 2) + 1);
    }
    EXPECT_EQ(lines, expected) << command;
    EXPECT_EQ(static_cast<std::size_t>(document["count"].Number), document[c.List].Items.size())
        << command;
  }
}

}  // namespace
}  // namespace varn
