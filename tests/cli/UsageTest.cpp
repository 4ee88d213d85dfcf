// How varned-cli reads its command line: help, version, the end of the options, words it
// does not know, and the documentation of its commands checked against their declarations.
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/Declarations.h"
#include "cli/RunCli.h"
#include "project/Problems.h"
#include "support/SampleFolder.h"

namespace varn {
namespace {

using Result = test::CliResult;
using test::RunCli;

// The names of the options a command (or the app itself) declares, "--help" left out.
std::vector<std::string> OptionNames(const CLI::App& command) {
  std::vector<std::string> names;
  for (const CLI::Option* option : command.get_options()) {
    if (option->nonpositional() && option->get_name() != "-h,--help" &&
        option->get_name() != "--help")
      names.push_back(option->get_name());
  }
  return names;
}

TEST(UsageTest, HelpAndVersionPrintOnStandardOutputAndExitZero) {
  const auto app = DeclareCommandLine();
  const Result top = RunCli({"--help"});
  EXPECT_EQ(top.Status, 0);
  EXPECT_EQ(top.Err, "");
  for (const CLI::App* command : app->get_subcommands({})) {
    EXPECT_NE(top.Out.find("\n  " + command->get_name() + " "), std::string::npos)
        << command->get_name() << " in\n"
        << top.Out;
  }

  // Each command's help is its own: its usage and options, not another command's.
  for (const CLI::App* command : app->get_subcommands({})) {
    const std::string name = command->get_name();
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {name, "--help"}, {name, "-h"}, {"--ini", "x.ini", name, "projects/demo.vep", "-h"}}) {
      const Result help = RunCli(arguments);
      EXPECT_EQ(help.Status, 0) << name;
      EXPECT_EQ(help.Err, "") << name;
      EXPECT_NE(help.Out.find("Usage: varned-cli " + name + " "), std::string::npos) << help.Out;
      for (const auto& option : OptionNames(*command)) {
        EXPECT_NE(help.Out.find("  " + option + " "), std::string::npos) << name << " " << option;
      }
    }
  }
  const Result find = RunCli({"find", "--help"});
  EXPECT_EQ(find.Out.find("--set"), std::string::npos) << "modify's option in find's help";
  EXPECT_EQ(find.Out.find("\n  check "), std::string::npos) << "the command list in find's help";

  const Result version = RunCli({"--version"});
  EXPECT_EQ(version.Status, 0);
  EXPECT_EQ(version.Out, "varned-cli " VARN_VERSION "\n");
  EXPECT_EQ(version.Err, "");
}

TEST(UsageTest, AfterTwoDashesATextThatLooksLikeAnOptionIsLookedFor) {
  test::SampleFolder sample;
  // Found when taken as text; an option would print help or miss the text to find.
  ASSERT_TRUE(sample.ReplaceFirst("game/DEMO_glicons.txt", "PICTURE UNIT_SCOUT.png",
                                  "PICTURE -h--regex-5.png"));
  struct Case {
    std::vector<std::string> Arguments;
    int Status;
    std::string Out;
    std::string Err;
  };
  const std::string match = "DEMO_glicons.txt: ICON_UNIT_SCOUT: PICTURE: -h--regex-5.png\n";
  const std::vector<Case> cases = {
      {{"find", "projects/demo.vep", "--", "-h"}, 0, match, ""},
      {{"find", "projects/demo.vep", "--", "--regex"}, 0, match, ""},
      {{"find", "projects/demo.vep", "--", "-5"}, 0, match, ""},
      {{"find", "projects/demo.vep", "--match-case", "--", "-H"},
       1,
       "",
       "varned-cli: nothing found\n"},
      // The options of the command may stand before the end of the options.
      {{"find", "--regex", "projects/demo.vep", "--", "--re+gex"}, 0, match, ""},
      {{"check", "--", "projects/demo.vep"}, 0, "No problems found.\n", ""},
  };
  for (const auto& c : cases) {
    const Result result = RunCli(c.Arguments);
    EXPECT_EQ(result.Status, c.Status) << c.Arguments.back();
    EXPECT_EQ(result.Out, c.Out) << c.Arguments.back();
    EXPECT_EQ(result.Err, c.Err) << c.Arguments.back();
  }
}

TEST(UsageTest, AWordItDoesNotKnowIsNamedInOneLine) {
  test::SampleFolder sample;
  struct Case {
    std::vector<std::string> Arguments;
    std::string Err;
  };
  const std::vector<Case> cases = {
      {{"--frob", "check", "projects/demo.vep"}, "unknown option --frob; try --help"},
      {{"check", "projects/demo.vep", "--frob"}, "unknown option --frob; try --help"},
      {{"check", "projects/demo.vep", "--frob=3"}, "unknown option --frob; try --help"},
      {{"find", "projects/demo.vep", "x", "-q"}, "unknown option -q; try --help"},
      {{"frob"}, "unknown command frob; try --help"},
      {{"--yes", "chekc", "projects/demo.vep"}, "unknown command chekc; try --help"},
      {{"check", "projects/demo.vep", "extra"}, "check: wrong number of arguments"},
      {{"find", "projects/demo.vep", "--", "x", "-q"}, "find: wrong number of arguments"},
      {{"find", "projects/demo.vep"}, "find: wrong number of arguments"},
      {{"check", "projects/demo.vep", "--format"}, "--format needs a value"},
      {{"find", "projects/demo.vep", "x", "--format", "xml"},
       "--format takes text or json, not xml"},
      {{"find", "projects/demo.vep", "x", "--regex", "--regex"}, "--regex is given twice"},
  };
  for (const auto& c : cases) {
    const Result result = RunCli(c.Arguments);
    EXPECT_EQ(result.Status, 2) << c.Err;
    EXPECT_EQ(result.Err, "varned-cli: " + c.Err + "\n");
    EXPECT_EQ(result.Out, "") << c.Err;
  }
}

TEST(UsageTest, GlobalOptionsMayFollowTheCommand) {
  test::SampleFolder sample;
  sample.Write("elsewhere.ini", sample.Read("VarnEd.ini"));
  std::filesystem::remove(sample.Path() + "VarnEd.ini");
  for (const auto& arguments : std::vector<std::vector<std::string>>{
           {"--ini", "elsewhere.ini", "check", "projects/demo.vep"},
           {"check", "projects/demo.vep", "--ini", "elsewhere.ini"},
           {"check", "--ini=elsewhere.ini", "projects/demo.vep", "--yes"}}) {
    const Result result = RunCli(arguments);
    EXPECT_EQ(result.Status, 0) << arguments[1] << result.Err;
    EXPECT_EQ(result.Out, "No problems found.\n");
  }
}

// The text of File from Start to the next line beginning with Stop (or the end).
std::string Section(const std::string& file, const std::string& start, const std::string& stop) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string all = text.str();
  const auto from = all.find(start);
  if (from == std::string::npos) return {};
  const auto to = all.find(stop, from + start.size());
  return all.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

// Roff as read: "\-" a hyphen, font changes gone.
std::string PlainRoff(std::string text) {
  text = std::regex_replace(text, std::regex(R"(\\f[BIRP])"), "");
  return std::regex_replace(text, std::regex(R"(\\-)"), "-");
}

std::set<std::string> Matches(const std::string& text, const std::string& pattern) {
  std::set<std::string> found;
  const std::regex re(pattern);
  for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator();
       ++it)
    found.insert((*it)[1].str());
  return found;
}

TEST(UsageTest, TheReadmeAndTheManualPageDocumentWhatIsDeclared) {
  const auto app = DeclareCommandLine();
  std::set<std::string> commands;
  std::set<std::string> options = {"--help", "--version"};
  for (const auto& option : OptionNames(*app)) options.insert(option);
  for (const CLI::App* command : app->get_subcommands({})) {
    commands.insert(command->get_name());
    for (const auto& option : OptionNames(*command)) options.insert(option);
  }
  std::set<std::string> codes;
  for (const auto& info : ProblemCodes()) codes.insert(info.Name);

  struct Document {
    std::string Name;
    std::string Text;
    std::string CommandPattern;  // how a command's own paragraph starts
    std::string CodePattern;     // how a problem code is listed
  };
  const std::vector<Document> documents = {
      {"README.md", Section(VARN_SOURCE_DIR "/README.md", "\n## Command line", "\n## "),
       R"(\n- `([a-z]+)[ `])", R"(\n *\| `([a-z-]+)` \|)"},
      {"docs/man/varned-cli.1",
       PlainRoff(Section(VARN_SOURCE_DIR "/docs/man/varned-cli.1", ".TH", "\n.TH")),
       R"(\n\.SS ([a-z]+))", R"(\n\.TP\n([a-z]+-[a-z-]+)\n)"},
  };
  const std::string optionPattern = R"((?:^|[^-\w])(--[a-z][a-z-]*))";
  for (const auto& document : documents) {
    ASSERT_FALSE(document.Text.empty()) << document.Name;
    EXPECT_EQ(Matches(document.Text, document.CommandPattern), commands) << document.Name;
    EXPECT_EQ(Matches(document.Text, document.CodePattern), codes) << document.Name;
    const std::set<std::string> documented = Matches(document.Text, optionPattern);
    for (const auto& option : options) {
      EXPECT_TRUE(documented.count(option) != 0) << option << " is not in " << document.Name;
    }
    for (const auto& option : documented) {
      EXPECT_TRUE(options.count(option) != 0)
          << document.Name << " names " << option << ", which is not declared";
    }
  }
}

}  // namespace
}  // namespace varn
