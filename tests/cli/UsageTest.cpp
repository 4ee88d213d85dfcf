// How varned-cli reads its command line: help, version, the end of the options, words it
// does not know, and the documentation of its commands checked against their declarations.
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <fstream>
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
  // Only nonpositional options are kept, so a command's positional arguments are not counted, and
  // help is left out whether its name comes back as "-h,--help" or as "--help".
  std::vector<std::string> names;
  for (const CLI::Option* option : command.get_options()) {
    if (option->nonpositional() && option->get_name() != "-h,--help" &&
        option->get_name() != "--help")
      names.push_back(option->get_name());
  }
  return names;
}

TEST(UsageTest, HelpAndVersionPrintOnStandardOutputAndExitZero) {
  // The declared command line is built only to list its commands and options; every run itself
  // goes through RunCli.
  const auto app = DeclareCommandLine();
  const Result top = RunCli({"--help"});
  EXPECT_EQ(top.Status, 0);
  EXPECT_EQ(top.Err, "");
  // get_subcommands with an empty filter gives every command, and each must start a line of the
  // top-level help, indented two spaces and followed by a blank.
  for (const CLI::App* command : app->get_subcommands({})) {
    EXPECT_NE(top.Out.find("\n  " + command->get_name() + " "), std::string::npos)
        << command->get_name() << " in\n"
        << top.Out;
  }

  // Each command's help is its own: its usage and options, not another command's.
  for (const CLI::App* command : app->get_subcommands({})) {
    const std::string name = command->get_name();
    // Help is asked for in three ways: the long and the short flag after the command, and -h after
    // a global option and the command's own argument, which must still print help rather than run
    // the command.
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {name, "--help"}, {name, "-h"}, {"--ini", "x.ini", name, "projects/demo.vep", "-h"}}) {
      const Result help = RunCli(arguments);
      EXPECT_EQ(help.Status, 0) << name;
      EXPECT_EQ(help.Err, "") << name;
      EXPECT_NE(help.Out.find("Usage: varned-cli " + name + " "), std::string::npos) << help.Out;
      for (const auto& option : OptionNames(*command)) {
        // Every option the command declares must appear in that command's help, indented two
        // spaces and followed by a blank.
        EXPECT_NE(help.Out.find("  " + option + " "), std::string::npos) << name << " " << option;
      }
    }
  }
  const Result find = RunCli({"find", "--help"});
  // find's help must name neither modify's --set option nor the list of commands that the
  // top-level help prints.
  EXPECT_EQ(find.Out.find("--set"), std::string::npos) << "modify's option in find's help";
  EXPECT_EQ(find.Out.find("\n  check "), std::string::npos) << "the command list in find's help";

  const Result version = RunCli({"--version"});
  EXPECT_EQ(version.Status, 0);
  // VARN_VERSION stands next to string literals, so it is joined into one string at compile time.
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
  // Every accepted case prints this one match: the picture value written into the sample above.
  const std::string match = "DEMO_glicons.txt: ICON_UNIT_SCOUT: PICTURE: -h--regex-5.png\n";
  // With --match-case, -H misses the lower-case -h in the value, so nothing is found and the
  // status is 1; under --regex, given before the project path, "--re+gex" matches "--regex".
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
    // The last argument labels a failure; it is the text looked for in every case except check,
    // where it is the project.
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
  // Each refusal must give status 2, print one line beginning "varned-cli: " and print nothing on
  // standard output. The cases are unknown options before the command, after it or with a value,
  // unknown commands, surplus or missing arguments (a "-q" after "--" counts as an argument), a
  // missing or unknown --format value, and a flag given twice.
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
  // VarnEd.ini is copied to elsewhere.ini and then removed, so each run has to be pointed at the
  // copy by --ini, wherever that option stands.
  sample.Write("elsewhere.ini", sample.Read("VarnEd.ini"));
  std::filesystem::remove(sample.Path() + "VarnEd.ini");
  for (const auto& arguments : std::vector<std::vector<std::string>>{
           {"--ini", "elsewhere.ini", "check", "projects/demo.vep"},
           {"check", "projects/demo.vep", "--ini", "elsewhere.ini"},
           {"check", "--ini=elsewhere.ini", "projects/demo.vep", "--yes"}}) {
    const Result result = RunCli(arguments);
    // arguments[1] labels a failure: elsewhere.ini, projects/demo.vep or --ini=elsewhere.ini, one
    // per case.
    EXPECT_EQ(result.Status, 0) << arguments[1] << result.Err;
    EXPECT_EQ(result.Out, "No problems found.\n");
  }
}

std::string ReadFile(const std::string& name) {
  // The file is read in binary mode so its line endings reach the checks as stored; a file that
  // cannot be opened gives an empty text, which the documentation test stops on.
  std::ifstream in(name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The part of Text from Start to the next Stop after it (or the end); empty without Start.
std::string Section(const std::string& text, const std::string& start, const std::string& stop) {
  // Example: with start "\n## Command line" and stop "\n## ", this gives the README's command line
  // section up to the next level-two heading, leading line break included. The search for stop
  // begins after start, so start's own "## " is not taken as the stop.
  const auto from = text.find(start);
  if (from == std::string::npos) return {};
  const auto to = text.find(stop, from + start.size());
  return text.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

// Roff as read: "\-" a hyphen, font changes gone.
std::string PlainRoff(const std::string& roff) {
  std::string text;
  for (std::size_t i = 0; i < roff.size(); ++i) {
    // "\-" becomes a hyphen; "\f" and the one character after it are skipped, so "\fB\-\-ini\fR"
    // reads "--ini".
    if (roff.compare(i, 2, "\\-") == 0) {
      text += '-';
      ++i;
    } else if (roff.compare(i, 2, "\\f") == 0 && i + 2 < roff.size()) {
      i += 2;
    } else {
      text += roff[i];
    }
  }
  return text;
}

// Only lower-case ASCII letters and the hyphen count, so a digit, a capital or a blank ends a
// name.
bool IsNameChar(char c) { return (c >= 'a' && c <= 'z') || c == '-'; }

// The names (lower-case letters and hyphens) that follow Lead at the start of a line of Text,
// blanks before it passed over, and end at one of Ends (a line break counts as one).
std::set<std::string> LineNames(const std::string& text, const std::string& lead,
                                const std::string& ends) {
  std::set<std::string> names;
  // Each pass takes one line: at is its first non-blank, end is its line break or the end of the
  // text, and line moves past it before any check can skip the line.
  std::size_t line = 0;
  while (line < text.size()) {
    std::size_t at = text.find_first_not_of(' ', line);
    const std::size_t end = std::min(text.find('\n', line), text.size());
    line = end + 1;
    // A blank line, or one whose first non-blank text is not Lead, adds nothing; with an empty
    // Lead every line is tried.
    if (at >= end || text.compare(at, lead.size(), lead) != 0) continue;
    at += lead.size();
    std::size_t after = at;
    while (after < end && IsNameChar(text[after])) ++after;
    // The name must be non-empty and must be followed by the end of the line or by a character of
    // Ends. With Lead "- `" and Ends " `", "- `check <project>`" gives check; with empty Ends only
    // a line that holds nothing but the name counts.
    const bool ended = after == end || ends.find(text[after]) != std::string::npos;
    if (after > at && ended) names.insert(text.substr(at, after - at));
  }
  return names;
}

// Every "--option" of Text that stands as a word of its own.
std::set<std::string> OptionsNamed(const std::string& text) {
  std::set<std::string> names;
  // A "--" counts only if it starts a word and a lower-case letter follows it; the name runs over
  // letters and hyphens, so "--format=json" gives --format, while a bare "--" or "--5" gives
  // nothing.
  for (std::size_t at = text.find("--"); at != std::string::npos; at = text.find("--", at + 2)) {
    // A letter, digit or hyphen just before the dashes means they sit inside a word, as in "x--y".
    const bool starts = at == 0 || !(IsNameChar(text[at - 1]) ||
                                     std::isalnum(static_cast<unsigned char>(text[at - 1])) != 0);
    if (!starts || at + 2 >= text.size() || text[at + 2] < 'a' || text[at + 2] > 'z') continue;
    std::size_t end = at + 2;
    while (end < text.size() && IsNameChar(text[end])) ++end;
    names.insert(text.substr(at, end - at));
    // The search resumes at the end of the name, because the loop's at + 2 lands on end.
    at = end - 2;
  }
  return names;
}

TEST(UsageTest, TheReadmeAndTheManualPageDocumentWhatIsDeclared) {
  const auto app = DeclareCommandLine();
  // Collected here: every command name, every option that the app or any command declares (plus
  // --help and --version), and the name of every problem code.
  std::set<std::string> commands;
  std::set<std::string> options = {"--help", "--version"};
  for (const auto& option : OptionNames(*app)) options.insert(option);
  for (const CLI::App* command : app->get_subcommands({})) {
    commands.insert(command->get_name());
    for (const auto& option : OptionNames(*command)) options.insert(option);
  }
  std::set<std::string> codes;
  for (const auto& info : ProblemCodes()) codes.insert(info.Name);

  // Only the README's command line section is checked, so options named elsewhere in the README do
  // not count.
  const std::string readme =
      Section(ReadFile(VARN_SOURCE_DIR "/README.md"), "\n## Command line", "\n## ");
  const std::string manual = PlainRoff(ReadFile(VARN_SOURCE_DIR "/docs/man/varned-cli.1"));
  struct Document {
    std::string Name;
    std::string Text;
    std::set<std::string> Commands;  // those with a paragraph of their own
    std::set<std::string> Codes;     // those listed with their meaning
  };
  // The README gives each command as a list item "- `name ..." and each code as a table row "|
  // `name`"; the manual gives each command an .SS heading and puts each code on a line of its own
  // under PROBLEM CODES.
  const std::vector<Document> documents = {
      {"README.md", readme, LineNames(readme, "- `", " `"), LineNames(readme, "| `", "`")},
      {"docs/man/varned-cli.1", manual, LineNames(manual, ".SS ", " "),
       LineNames(Section(manual, "\n.SH PROBLEM CODES", "\n.SH"), "", "")},
  };
  for (const auto& document : documents) {
    // A missing file or section stops the test here, instead of reporting every name as missing.
    ASSERT_FALSE(document.Text.empty()) << document.Name;
    EXPECT_EQ(document.Commands, commands) << document.Name;
    EXPECT_EQ(document.Codes, codes) << document.Name;
    // Options are checked both ways: every declared option must be named in the text, and every
    // option the text names must be declared.
    const std::set<std::string> documented = OptionsNamed(document.Text);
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
