/*
 * Declares every varned-cli command on one CLI11 app, so that parsing, help and usage errors all
 * come from one description. The Command builder adds a subcommand to the app and chains its
 * positional words, valued options, comma lists, flags and footer onto it. The app itself takes
 * the global options, the help and version flags, and the help wording that its commands share.
 * The check command's footer lists the problem codes from ProblemCodes. Nothing is read here: the
 * caller parses with the returned app and reads the given values back from its options.
 */
#include "cli/Declarations.h"

#include <CLI/CLI.hpp>
#include <string>

#include "project/Problems.h"

#ifndef VARN_VERSION
#error "VARN_VERSION must name the program's version"
#endif

namespace varn {

namespace {

// Builds one command: its words (positional arguments, all needed unless said), its
// options with a value and its flags.
class Command {
 public:
  // Only a reference to the subcommand, which the app owns, is kept. So a Command can be a
  // temporary used for one chain of calls, and the subcommand lives on with the app.
  Command(CLI::App& app, const std::string& name, const std::string& description)
      : command_(*app.add_subcommand(name, description)) {}

  // Positional words are filled in the order they are declared, so the order of the calls is the
  // order on the command line. Passing needed as false lets the word be left out; a needed word
  // that is missing is a usage error.
  Command& Argument(const std::string& name, const std::string& help, bool needed = true) {
    CLI::Option* option = command_.add_option(name, help);
    if (needed) option->required();
    return *this;
  }
  // The value name takes the place of CLI11's type name in the help, as in "--format FORMAT".
  Command& Value(const std::string& name, const std::string& valueName, const std::string& help) {
    command_.add_option(name, help)->type_name(valueName);
    return *this;
  }
  // A list of values split at commas, which may be given more than once, each adding to it.
  Command& Values(const std::string& name, const std::string& valueName, const std::string& help) {
    // TakeAll overrides the TakeLast policy set on the app in DeclareCommandLine. So "--ignore A,B
    // --ignore C" gives the list A, B, C instead of keeping only the last occurrence.
    command_.add_option(name, help)
        ->type_name(valueName)
        ->delimiter(',')
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    return *this;
  }
  // A flag takes no value; it is only present or absent.
  Command& Flag(const std::string& name, const std::string& help) {
    command_.add_flag(name, help);
    return *this;
  }
  // The footer is printed after the command's own help.
  Command& Footer(const std::string& text) {
    command_.footer(text);
    return *this;
  }

 private:
  CLI::App& command_;
};

// One line per code, in the order ProblemCodes gives them, each as two spaces, the code's name, a
// colon and its meaning, under a heading line.
std::string CodeList() {
  std::string text = "Problem codes:\n";
  for (const auto& info : ProblemCodes()) {
    text += "  " + std::string(info.Name) + ": " + info.Meaning + "\n";
  }
  return text;
}

}  // namespace

// The version is joined in as text, so VARN_VERSION has to expand to a string; the #error above
// stops a build in which it is not defined.
std::string VersionText() { return std::string("varned-cli ") + VARN_VERSION; }

// Each call builds a fresh app with all its commands; the commands are added in the order they are
// listed in the help.
std::unique_ptr<CLI::App> DeclareCommandLine() {
  auto app = std::make_unique<CLI::App>(
      "Checks, rebuilds and reads a project the way the editor would, for scripts and CI.",
      "varned-cli");
  // An option given twice is bad usage (the command line says so), except a list.
  app->option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  // A word the app does not know is reported by the command line itself, in one line.
  app->allow_extras();
  // With fallthrough, an app option such as --ini or --yes that is given after the command name is
  // passed up to the app, so it may stand on either side of the command.
  app->fallthrough();
  // At least zero and at most one command: a bare --version or --help parses without one.
  app->require_subcommand(0, 1);
  app->set_help_flag("-h,--help", "print this help and exit (after a command: its help)");
  // The version text is made once, here, when the app is declared.
  app->set_version_flag("--version", VersionText(), "print the version and exit");
  // The formatter is shared with the commands, which take these words too.
  app->get_formatter()->label("SUBCOMMAND", "COMMAND");
  app->get_formatter()->label("Subcommands", "Commands");
  app->get_formatter()->label("Positionals", "Arguments");
  // CLI11's REQUIRED mark is emptied out of the help, because each help text already says which
  // words may be left out.
  app->get_formatter()->label("REQUIRED", "");
  // The app's own options apply to every command.
  app->add_option("--ini", "the settings file (default: VarnEd.ini in the current folder)")
      ->type_name("FILE");
  const std::string yes = "answer Yes to every question the editor would ask (default: No)";
  app->add_flag("--yes", yes);
  // Help texts used by several commands are kept in locals, so every command that takes the same
  // word describes it alike.
  const std::string project = "the project file (.vep)";
  const std::string fileKey = "the project file's key: the name of its structure file (units.str)";
  const std::string format = "text (default) or json: one JSON document on standard output";

  // Of the commands, only check takes a list option: --ignore, with comma-split values that add up
  // over repeated use.
  Command(*app, "check",
          "Import every file that is not a dummy file and print each problem on one line, with "
          "its code, then how many there are. Exit 1 when there is one.")
      .Argument("PROJECT", project)
      .Values("--ignore", "CODE[,CODE...]",
              "leave problems of these codes out of the output, the count and the exit status; "
              "the project's ignore file (the project file's name with .ignore added: "
              "demo.vep.ignore) names more")
      .Value("--format", "FORMAT", format)
      .Footer(CodeList());
  // Export takes only the project. Whether a file holding data past its entry count gets written
  // depends on the app's global --yes.
  Command(*app, "export",
          "Import every non-dummy file, then do what Yes to \"Export all files now?\" does: the "
          "game file list, every imported editable file and the display names. A file that holds "
          "data past its entry count is written (and that data lost) only with --yes. Exit 1 "
          "when a file was not written.")
      .Argument("PROJECT", project);
  // Neither template option is declared as required, so the rule that one of the two is given
  // appears only in the help text.
  Command(*app, "expand",
          "Print the Great Library template expanded for the first entry named ENTRYNAME of the "
          "file keyed FILEKEY, exactly, with no line break added.")
      .Argument("PROJECT", project)
      .Argument("FILEKEY", fileKey)
      .Argument("ENTRYNAME", "the entry's name")
      .Value("--template", "TEXT", "the template (this or --template-file is needed)")
      .Value("--template-file", "FILE", "the file that holds the template");
  // The article command takes two needed words and has no options.
  Command(*app, "article",
          "Print the Great Library article with that key, exactly, with no line break added.")
      .Argument("PROJECT", project)
      .Argument("KEY", "the article's key (LIB_LORE_FIRE)");
  // The footer's at-most-one rules are not declared to CLI11 as exclusions, so parsing accepts,
  // for example, --set and --plus together.
  Command(*app, "modify",
          "Change the field named FIELD across the entries of the file keyed FILEKEY as the mass "
          "modify window does, export as export does, print \"N entries changed\".")
      .Argument("PROJECT", project)
      .Argument("FILEKEY", fileKey)
      .Argument("FIELD", "the field's name as the window lists it")
      .Flag("--add-field", "add the field to the entries that lack it")
      .Flag("--remove-field", "remove the field from the entries")
      .Value("--set", "TEXT", "set the value to TEXT")
      .Value("--append", "TEXT", "append TEXT to the value")
      .Value("--plus", "NUMBER", "add NUMBER (a text that is no number adds 0)")
      .Value("--times", "NUMBER", "multiply by NUMBER (a text that is no number multiplies by 1)")
      .Flag("--no-round", "keep fractions (default: round half to even)")
      .Value("--entries", "NAME[,NAME...]", "only the entries of those names")
      .Value("--restrict", "FIELD", "only entries whose first FIELD value lies from --from to --to")
      .Value("--from", "A", "the first value of the range")
      .Value("--to", "B", "the last value of the range")
      .Flag("--alphabetical", "compare the range alphabetically (default)")
      .Flag("--numerical", "compare the range as numbers")
      .Flag("--order",
            "compare by the order of the referenced file (From and To default to "
            "its first entry)")
      .Footer(
          "At most one of --add-field and --remove-field, of --set, --append, --plus and "
          "--times, and of --alphabetical, --numerical and --order.");
  // Both --articles and --no-articles are plain flags; parsing does not stop them from being given
  // together.
  Command(*app, "generate",
          "Link the entries of the file keyed FILEKEY to their icon entries and write their "
          "articles as the Great Library window's Generate does, export as export does, print "
          "\"N entries processed\".")
      .Argument("PROJECT", project)
      .Argument("FILEKEY", fileKey)
      .Value("--icon-field", "FIELDKEY", "the icon file's field (default: its first field)")
      .Value("--icon-template", "TEXT",
             "the icon field's value template, %n for the entry's name (default: the field's "
             "default value)")
      .Value("--template", "TEXT", "the article template (default: empty)")
      .Value("--template-file", "FILE", "the file that holds the article template")
      .Flag("--articles", "write the articles")
      .Flag("--no-articles",
            "do not write the articles (default: write them when the icon field's default "
            "value holds \"_\")")
      .Value("--entries", "NAME[,NAME...]", "only the entries of those names");
  // The TEXT word is a positional, so a search text that starts with - must follow --, as the
  // app's footer shows with "-5".
  Command(*app, "find",
          "Print \"FILE: ENTRY: FIELD: VALUE\" for each entry name (FIELD \"(name)\") and value "
          "that holds TEXT, in file order. Exit 1 when nothing is found.")
      .Argument("PROJECT", project)
      .Argument("TEXT", "the text to look for (after --, it may start with -)")
      .Flag("--regex", "TEXT is a regular expression")
      .Flag("--match-case", "letter case must match (default: ignored)")
      .Value("--format", "FORMAT", format);
  // References can print its results as text or as JSON through the shared --format option.
  Command(*app, "references",
          "Print \"FILE: ENTRY: FIELD\" for each value in the project that refers to the entry "
          "named ENTRY of the file keyed FILEKEY. Exit 1 when there is none.")
      .Argument("PROJECT", project)
      .Argument("FILEKEY", fileKey)
      .Argument("ENTRY", "the entry's name")
      .Value("--format", "FORMAT", format);
  // The footer's rule of exactly one of --csv and --import is not declared to CLI11, so parsing
  // accepts both or neither.
  Command(*app, "table",
          "Print the table of the file keyed FILEKEY as CSV (a row per entry, a column per "
          "field), or read such a CSV back into the file's entries and export as export does.")
      .Argument("PROJECT", project)
      .Argument("FILEKEY", fileKey)
      .Flag("--csv", "print the table as CSV (UTF-8, the column names first)")
      .Value("--import", "FILE",
             "read the CSV file FILE: rows are matched by entry name, a name the file lacks "
             "becomes a new entry at the end (after a question); a cell that does not fit "
             "its field is named, nothing is written, and the exit status is 1")
      .Footer("Exactly one of --csv and --import.");
  // FILEKEY is the only word declared with needed set to false. That --against needs FILEKEY is
  // stated only in the help text.
  Command(*app, "diff",
          "Compare each file of the project that has a game's version (or only the file keyed "
          "FILEKEY) with that version and print what the mod changes, then the totals. Nothing "
          "is written. Exit 1 when something differs.")
      .Argument("PROJECT", project)
      .Argument("FILEKEY", fileKey + "; all files when it is left out", false)
      .Value("--against", "PATH", "the data file to compare with (needs FILEKEY)")
      .Value("--format", "FORMAT",
             "text (default), json (one JSON document) or markdown (a change list for a "
             "mod's readme)");
  // This footer closes the top-level help, after the list of commands.
  app->footer(
      "Run varned-cli COMMAND --help for the arguments and options of a command.\n"
      "After --, nothing is taken as an option, even when it starts with - (find PROJECT -- -5).\n"
      "A value that starts with - is given as --OPTION=VALUE.\n"
      "Exit status: 0 done, 1 problems found or the operation refused (nothing written),\n"
      "2 bad usage or a file that cannot be read.");
  // The caller owns the app, and with it every subcommand added above.
  return app;
}

}  // namespace varn
