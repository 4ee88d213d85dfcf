/*
 * Runs the modify, generate and table commands against copies of a small game. It checks their
 * standard output, exit status, a line of standard error and the bytes of every file afterwards.
 * RunCases copies the game and applies the case's Prepare. It then snapshots every file, derives
 * the expected bytes from the case's edits, inserts ops.vep after the command word, runs the
 * command and compares. The cases expect status 2 for usage errors and 1 for a question answered
 * No or a value that fails, with files unchanged unless Changed lists them. The last test chains
 * modify and generate on the bundled sample instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/RunCli.h"
#include "support/SampleFolder.h"

namespace varn {
namespace {

// The small game of tests/fixtures/ops, copied and made the current folder (the layout is
// described in tests/project/OpsGameKit.h).
class OpsCopy : public test::SampleFolder {
 public:
  // Each OpsCopy is made from the ops folder under VARN_FIXTURES.
  OpsCopy() : SampleFolder(std::string(VARN_FIXTURES) + "/ops") {}

  // Name's text with each pair's first text replaced by its second, once, in order.
  std::string Edited(const std::string& name,
                     const std::vector<std::pair<std::string, std::string>>& edits) const {
    // Only computes the text; nothing is written. Each edit searches the text left by the ones
    // before it, and a from text that is not found records a failure and is skipped, so later
    // edits still apply.
    std::string text = Read(name);
    for (const auto& [from, to] : edits) {
      const auto at = text.find(from);
      EXPECT_NE(at, std::string::npos) << from;
      if (at != std::string::npos) text.replace(at, from.size(), to);
    }
    return text;
  }
};

using Result = test::CliResult;
using test::RunCli;

using Edits = std::vector<std::pair<std::string, std::string>>;

struct Case {
  std::string Name;
  std::vector<std::string> Arguments;
  int Status;
  std::string Out;
  // This text plus a line break must occur somewhere in standard error; when empty, standard error
  // is not checked at all.
  std::string Err = {};  // a line that standard error holds ("" for none expected)
  // The files the command changes, by name, as edits of their old text.
  std::map<std::string, Edits> Changed = {};
  // Changes the copy before the command runs.
  std::function<void(OpsCopy&)> Prepare = {};
};

// Anchors for edits that add text right after them: ITEM_B's text through its FLAG line, the end
// of the library's last article and the end of the icon file. Replacing kLibraryEnd with itself
// plus a new article, for example, expects that article appended.
const std::string kItemB = "ITEM_B {\r\n COST 2.5\r\n REQ ITEM_A\r\n FLAG\r\n";
const std::string kLibraryEnd = "Apple text\r\n[END]\r\n\r\n";
const std::string kIconsEnd = "PICTURE ITEM_A.png\r\n}\r\n\r\n";

void RunCases(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    OpsCopy copy;
    if (c.Prepare) c.Prepare(copy);
    // Taken after Prepare, so the preparation is part of the expected state and only the command's
    // own changes must match Changed.
    auto expected = copy.Snapshot();
    // Each listed file's expected bytes are its old text with the case's edits applied; every
    // other file must stay byte for byte.
    for (const auto& [name, edits] : c.Changed) expected[name] = copy.Edited(name, edits);
    // The project follows the command.
    std::vector<std::string> arguments = c.Arguments;
    // The command word is the first argument not starting with '-', so options before it stay in
    // front: {"--yes", "generate", "items.str"} becomes {"--yes", "generate", "ops.vep",
    // "items.str"}.
    const auto command = std::find_if(arguments.begin(), arguments.end(),
                                      [](const std::string& a) { return a[0] != '-'; });
    if (command != arguments.end()) arguments.insert(command + 1, "ops.vep");
    const Result result = RunCli(arguments);
    EXPECT_EQ(result.Status, c.Status) << c.Name << "\n" << result.Err;
    EXPECT_EQ(result.Out, c.Out) << c.Name;
    if (!c.Err.empty()) {
      // Searching for the text plus "\n" requires the expected text to end a line.
      EXPECT_NE(result.Err.find(c.Err + "\n"), std::string::npos) << c.Name << "\n" << result.Err;
    }
    const auto actual = copy.Snapshot();
    // Only files that existed before the command are compared; at() throws std::out_of_range if
    // one of them has gone.
    for (const auto& [name, bytes] : expected) {
      EXPECT_EQ(actual.at(name), bytes) << c.Name << ": " << name;
    }
  }
}

// The numerical case keeps COSTs between 2 and 10, that is 10, 2.5 and 05. ITEM_A has no REQ to
// set, so only ITEM_B and ITEM_C change: 2 entries. ITEM_D's abc and ITEM_E's 20 fall outside the
// range.
TEST(OperationCommandsTest, ModifyWritesWhatTheWindowWouldWrite) {
  // With --plus 1 the COSTs 10, 2.5, 05 and 20 become 11, 4, 6 and 21. 3.5 goes to the even 4, 05
  // loses its leading zero, and ITEM_D's abc is left, so 4 entries change. With --order --to
  // ITEM_B, the restriction takes entries whose REQ lies from the referenced file's first entry to
  // ITEM_B: ITEM_B, ITEM_C and ITEM_E. Only ITEM_E has a TAG, so one entry changes.
  RunCases({
      {"add one, halves to even",
       {"modify", "items.str", "COST", "--plus", "1"},
       0,
       "4 entries changed\n",
       "",
       {{"game/items.txt",
         {{"COST 10", "COST 11"},
          {"COST 2.5", "COST 4"},
          {"COST 05", "COST 6"},
          {"COST 20", "COST 21"}}}}},
      {"add lacking and append, on the named entries",
       {"modify", "items.str", "TAG", "--add-field", "--append", "!", "--entries", "ITEM_A,ITEM_B"},
       0,
       "2 entries changed\n",
       "",
       {{"game/items.txt",
         {{"TAG red\r\n TAG blue", "TAG red!\r\n TAG blue!"},
          {" FLAG\r\n", " FLAG\r\n TAG t!\r\n"}}}}},
      {"remove, ordered from the referenced file's first entry",
       {"modify", "items.str", "TAG", "--remove-field", "--restrict", "REQ", "--order", "--to",
        "ITEM_B"},
       0,
       "1 entries changed\n",
       "",
       {{"game/items.txt", {{" TAG M\r\n", ""}}}}},
      {"multiply without rounding, alphabetical by default",
       {"modify", "items.str", "COST", "--times", "1.5", "--no-round", "--restrict", "TAG",
        "--from", "A", "--to", "Z"},
       0,
       "1 entries changed\n",
       "",
       {{"game/items.txt", {{"COST 20", "COST 30"}}}}},
      {"set a reference, numerical range",
       {"modify", "items.str", "REQ", "--set", "ITEM_E", "--restrict", "COST", "--numerical",
        "--from", "2", "--to", "10"},
       0,
       "2 entries changed\n",
       "",
       {{"game/items.txt", {{"REQ ITEM_A", "REQ ITEM_E"}, {"REQ ITEM_B", "REQ ITEM_E"}}}}},
      {"nothing to do", {"modify", "items.str", "COST"}, 1, "", "These settings will do nothing"},
      {"numerical bound that is no number",
       {"modify", "items.str", "COST", "--set", "1", "--restrict", "COST", "--numerical", "--from",
        "x", "--to", "3"},
       1,
       "",
       "A numerical restriction needs a number in both From and To; \"x\" is not a number. Nothing "
       "was changed."},
      {"a value that cannot be written",
       {"modify", "items.str", "COST", "--set", "a b"},
       1,
       "",
       "varned-cli: The value \"a b\" of field COST in entry ITEM_A cannot be written to "
       "items.txt: "
       "it holds a delimiter (a space or tab where the file separates words). Please correct the "
       "value. Nothing was written."},
  });
}

// Each case lists, file by file, the text the command adds or changes. In the first, [.Name]
// becomes Bread and [.COST] becomes 2.5. ITEM_B also gains a GLICON line, the icon entry iconB and
// the article LIB_ITEM_B.
TEST(OperationCommandsTest, GenerateWritesWhatTheWindowWouldWrite) {
  // The icon entry expected for ITEM_B, appended after the icon file's last entry.
  const std::string iconB =
      "ICON_ITEM_B {\r\n LIBRARY LIB_ITEM_B\r\n PICTURE ITEM_B.png\r\n}\r\n\r\n";
  // In the second case %n in the icon template stands for the entry's name, giving pic_ITEM_A.png.
  // The question cases print the question and its answer to standard error. With --yes the answer
  // is Yes, and an article named after the PICTURE value is written. Without it the answer is No,
  // giving status 1 with nothing written.
  RunCases({
      {"articles for the named entries",
       {"generate", "items.str", "--template", "[.Name] costs [.COST]", "--entries", "ITEM_B"},
       0,
       "1 entries processed\n",
       "",
       {{"game/items.txt", {{kItemB, kItemB + " GLICON ICON_ITEM_B\r\n"}}},
        {"game/icons.txt", {{kIconsEnd, kIconsEnd + iconB}}},
        {"game/library.txt",
         {{kLibraryEnd, kLibraryEnd + "[LIB_ITEM_B]\r\nBread costs 2.5\r\n[END]\r\n\r\n"}}}}},
      {"another icon field and template; no articles when its default lacks _",
       {"generate", "items.str", "--icon-field", "PICTURE", "--icon-template", "pic_%n.png",
        "--entries", "ITEM_A"},
       0,
       "1 entries processed\n",
       "",
       {{"game/icons.txt", {{"PICTURE ITEM_A.png", "PICTURE pic_ITEM_A.png"}}}}},
      {"a question answered Yes",
       {"--yes", "generate", "items.str", "--articles", "--icon-field", "PICTURE", "--template",
        "x", "--entries", "ITEM_A"},
       0,
       "1 entries processed\n",
       "You have selected to generate Great Library entries,; but the icon field template does not "
       "appear to be valid.; Are you sure you wish to proceed? Yes",
       {{"game/library.txt", {{kLibraryEnd, kLibraryEnd + "[ITEM_A.png]\r\nx\r\n[END]\r\n\r\n"}}}}},
      {"a question answered No",
       {"generate", "items.str", "--articles", "--icon-field", "PICTURE", "--template", "x"},
       1,
       "",
       "You have selected to generate Great Library entries,; but the icon field template does not "
       "appear to be valid.; Are you sure you wish to proceed? No"},
      {"an entry that cannot be linked",
       {"generate", "items.str", "--template", "x"},
       1,
       "",
       "varned-cli: GL field of some entry doesn't point to an object. Nothing was written.",
       {},
       [](OpsCopy& copy) {
         // Pointing the link at items.str instead of icons.str leaves the GL field naming no
         // object, so generate stops before writing.
         copy.Write(
             "structures/items.str",
             copy.Edited("structures/items.str", {{"icons.str\tICON_%n", "items.str\tICON_%n"}}));
       }},
  });
}

// Every case expects status 2 and lists no changed files, so each file must keep its bytes.
TEST(OperationCommandsTest, BadUsageWritesNothing) {
  const auto notEditable = [](OpsCopy& copy) {
    // Switching the True after items.txt in ops.vep to False makes items.txt not editable.
    copy.Write("ops.vep", copy.Edited("ops.vep", {{"items.txt\r\nTrue", "items.txt\r\nFalse"}}));
  };
  // Field names compare exactly, so cost fails where COST exists. The other cases cover unknown
  // files, entries and bounds, fields whose kind forbids the change, options that exclude or need
  // each other, an option given twice or without its value, a wrong argument count and an option
  // of another command.
  std::vector<Case> cases = {
      {"unknown field",
       {"modify", "items.str", "NOSUCH", "--set", "1"},
       2,
       "",
       "varned-cli: no field named NOSUCH in items.txt"},
      {"field names compare exactly",
       {"modify", "items.str", "cost", "--set", "1"},
       2,
       "",
       "varned-cli: no field named cost in items.txt"},
      {"unknown file",
       {"modify", "nofile.str", "COST", "--set", "1"},
       2,
       "",
       "varned-cli: no project file keyed nofile.str"},
      {"unknown entry",
       {"modify", "items.str", "COST", "--set", "1", "--entries", "ITEM_A,ITEM_Z"},
       2,
       "",
       "varned-cli: no entry named ITEM_Z in items.txt"},
      {"unknown order bound",
       {"modify", "items.str", "COST", "--set", "1", "--restrict", "REQ", "--order", "--from",
        "ITEM_Z"},
       2,
       "",
       "varned-cli: no entry named ITEM_Z in the file keyed items.str"},
      {"remove a compulsory field",
       {"modify", "items.str", "COST", "--remove-field"},
       2,
       "",
       "varned-cli: The field COST is compulsory and cannot be removed"},
      {"modify while removing",
       {"modify", "items.str", "TAG", "--remove-field", "--set", "1"},
       2,
       "",
       "varned-cli: The field TAG cannot be modified while it is removed"},
      {"modify a field without value",
       {"modify", "items.str", "FLAG", "--set", "1"},
       2,
       "",
       "varned-cli: The field FLAG carries no value to modify"},
      {"modify a nested field",
       {"modify", "items.str", "PART", "--append", "1"},
       2,
       "",
       "varned-cli: The field PART holds nested entries, which cannot be modified"},
      {"order by a field without entries",
       {"modify", "items.str", "TAG", "--add-field", "--restrict", "COST", "--order"},
       2,
       "",
       "varned-cli: The field COST does not name entries of another file, so it has no order to "
       "restrict by"},
      {"a file without entries",
       {"modify", "plain.str", "X", "--set", "1"},
       2,
       "",
       "varned-cli: plain.txt is not made of entries"},
      {"a file that is not editable",
       {"modify", "items.str", "COST", "--set", "1"},
       2,
       "",
       "varned-cli: items.txt is not editable",
       {},
       notEditable},
      {"two modifications",
       {"modify", "items.str", "COST", "--set", "1", "--plus", "2"},
       2,
       "",
       "varned-cli: --set and --plus exclude each other"},
      {"add and remove",
       {"modify", "items.str", "TAG", "--add-field", "--remove-field"},
       2,
       "",
       "varned-cli: --add-field and --remove-field exclude each other"},
      {"two sorting methods",
       {"modify", "items.str", "COST", "--set", "1", "--restrict", "REQ", "--order", "--numerical"},
       2,
       "",
       "varned-cli: --numerical and --order exclude each other"},
      {"a bound without a restriction",
       {"modify", "items.str", "COST", "--set", "1", "--to", "3"},
       2,
       "",
       "varned-cli: --to needs --restrict"},
      {"a restriction without bounds",
       {"modify", "items.str", "COST", "--set", "1", "--restrict", "COST", "--from", "1"},
       2,
       "",
       "varned-cli: --restrict needs --from and --to"},
      {"an option given twice",
       {"modify", "items.str", "COST", "--set", "1", "--set", "2"},
       2,
       "",
       "varned-cli: --set is given twice"},
      {"an option without its value",
       {"modify", "items.str", "COST", "--set"},
       2,
       "",
       "varned-cli: --set needs a value"},
      {"a field missing",
       {"modify", "items.str"},
       2,
       "",
       "varned-cli: modify: wrong number of arguments"},
      {"an option of another command",
       {"check", "--icon-field", "LIBRARY"},
       2,
       "",
       "varned-cli: check does not take --icon-field"},
      {"generate without a Great Library link",
       {"generate", "icons.str"},
       2,
       "",
       "varned-cli: icons.txt has no Great Library link"},
      {"unknown icon field",
       {"generate", "items.str", "--icon-field", "NOSUCH"},
       2,
       "",
       "varned-cli: no field keyed NOSUCH in icons.txt"},
      {"unknown entry to generate",
       {"generate", "items.str", "--entries", "ITEM_Z"},
       2,
       "",
       "varned-cli: no entry named ITEM_Z in items.txt"},
      {"missing template file",
       {"generate", "items.str", "--template-file", "none.glt"},
       2,
       "",
       "varned-cli: template file not found: none.glt"},
      {"two templates",
       {"generate", "items.str", "--template", "a", "--template-file", "b"},
       2,
       "",
       "varned-cli: --template and --template-file exclude each other"},
      {"articles and none",
       {"generate", "items.str", "--articles", "--no-articles"},
       2,
       "",
       "varned-cli: --articles and --no-articles exclude each other"},
      {"a modify option for generate",
       {"generate", "items.str", "--set", "1"},
       2,
       "",
       "varned-cli: generate does not take --set"},
  };
  RunCases(cases);
}

// The bundled sample: a cost raised with modify, an icon entry gone, then articles generated
// for two lore entries from the sample's own template. Only the raised cost's line changes
// in the article file (the other article is rewritten with its own text), the icon entry is
// made again at the end of the icon file, and the display names stay as they were.
// The table as CSV, and a CSV read back: matched by name, columns left out kept, new names
// added only when the question is answered Yes, and a cell that does not fit named with
// nothing written.
TEST(OperationCommandsTest, TableWritesAndReadsTheEntriesAsCsv) {
  // Builds a Prepare that writes the given text as edit.csv; since it runs before the snapshot,
  // edit.csv itself is expected unchanged.
  const auto csv = [](const char* text) {
    return [text](OpsCopy& copy) { copy.Write("edit.csv", text); };
  };
  RunCases({
      {"the table as CSV",
       {"table", "items.str", "--csv"},
       0,
       "Name,COST,TAG,FLAG,REQ,PART.SIZE,GLICON\r\n"
       "ITEM_A,10,\"red, blue\",,,,ICON_ITEM_A\r\n"
       "ITEM_B,2.5,,yes,ITEM_A,,\r\n"
       "ITEM_C,05,,,ITEM_B,,\r\n"
       "ITEM_D,abc,apple,,ITEM_C,,\r\n"
       "ITEM_E,20,M,,ITEM_A,,\r\n"},
      {"a changed cell, the other columns kept",
       {"table", "items.str", "--import", "edit.csv"},
       0,
       "1 entries changed, 0 entries added\n",
       "",
       {{"game/items.txt", {{"COST 05", "COST 8"}}}},
       csv("Name,COST\nITEM_A,10\nITEM_C,8\n")},
      {"a UTF-8 letter is written in the game's code page",
       {"table", "items.str", "--import", "edit.csv"},
       0,
       "1 entries changed, 0 entries added\n",
       "",
       {{"game/items.txt", {{"TAG M\r\n", "TAG caf\xe9\r\n"}}}},
       csv("Name,TAG\nITEM_E,caf\xc3\xa9\n")},
      {"a new name is refused without --yes",
       {"table", "items.str", "--import", "edit.csv"},
       1,
       "",
       "The CSV names 1 entry that items.txt does not have. Add it at its end? No",
       {},
       csv("Name,COST\nITEM_NEW,1\n")},
      {"a new name is added at the end with --yes",
       {"--yes", "table", "items.str", "--import", "edit.csv"},
       0,
       "0 entries changed, 1 entries added\n",
       "",
       {{"game/items.txt",
         {{"REQ ITEM_A\r\n}\r\n\r\n",
           "REQ ITEM_A\r\n}\r\n\r\nITEM_NEW {\r\n COST 1\r\n TAG a\r\n TAG b\r\n}\r\n\r\n"}}},
        {"game/OPS_gl_str.txt",
         {{"ITEM_E\t\"Eggs\"\r\n", "ITEM_E\t\"Eggs\"\r\nITEM_NEW\t\"\"\r\n"}}}},
       csv("Name,COST,TAG\nITEM_NEW,1,\"a, b\"\n")},
      {"a word where a number goes",
       {"table", "items.str", "--import", "edit.csv"},
       1,
       "",
       "varned-cli: edit.csv: Line 3: Entry ITEM_B, column COST: \"zz\" is not a number",
       {},
       csv("Name,COST\nITEM_A,1\nITEM_B,zz\n")},
      {"a name that names no entry",
       {"table", "items.str", "--import", "edit.csv"},
       1,
       "",
       "varned-cli: edit.csv: Line 2: Entry ITEM_B, column REQ: \"ITEM_Z\" names no entry of "
       "items.txt",
       {},
       csv("Name,REQ\nITEM_B,ITEM_Z\n")},
      {"neither --csv nor --import",
       {"table", "items.str"},
       2,
       "",
       "varned-cli: table needs exactly one of --csv and --import"},
      {"both",
       {"table", "items.str", "--csv", "--import", "edit.csv"},
       2,
       "",
       "varned-cli: table needs exactly one of --csv and --import"},
      {"a CSV file that is not there",
       {"table", "items.str", "--import", "nothere.csv"},
       2,
       "",
       "varned-cli: cannot read nothere.csv"},
  });
}

TEST(OperationCommandsTest, GenerateOnTheSampleRewritesOnlyWhatChanged) {
  test::SampleFolder sample;
  // Every file's bytes before any change; each comparison below starts from these.
  const auto original = sample.Snapshot();
  const std::string icon =
      "ICON_LORE_SILTING {\r\n LIBRARY LIB_LORE_SILTING\r\n PICTURE LORE_SILTING.png\r\n}\r\n\r\n";
  // The icon entry is cut out and the shortened file written back, so generate must add it again,
  // at the end of the file.
  std::string icons = original.at("game/DEMO_glicons.txt");
  ASSERT_NE(icons.find(icon), std::string::npos);
  icons.erase(icons.find(icon), icon.size());
  sample.Write("game/DEMO_glicons.txt", icons);

  // Raises LORE_SILTING's COST from 30 to 35 before generate runs, so its article reflects the new
  // cost.
  const Result raised = RunCli({"modify", "projects/demo.vep", "lore.str", "COST", "--plus", "5",
                                "--entries", "LORE_SILTING"});
  ASSERT_EQ(raised.Status, 0) << raised.Err;
  EXPECT_EQ(raised.Out, "1 entries changed\n");
  const Result generated = RunCli({"generate", "projects/demo.vep", "lore.str", "--template-file",
                                   "templates/lore.glt", "--entries", "LORE_FIRE,LORE_SILTING"});
  ASSERT_EQ(generated.Status, 0) << generated.Err;
  EXPECT_EQ(generated.Out, "2 entries processed\n");

  const auto replaced = [](std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
  };
  // In the library only the raised entry's sentence changes, 30 to 35 and 95 to 110; LORE_FIRE's
  // article comes out as before.
  EXPECT_EQ(sample.Read("game/DEMO_library.txt"),
            replaced(original.at("game/DEMO_library.txt"),
                     "Study: 30 research points, or 95 shells from a neighbour.",
                     "Study: 35 research points, or 110 shells from a neighbour."));
  EXPECT_EQ(sample.Read("game/DEMO_glicons.txt"), icons + icon);
  // No display names are added or changed.
  EXPECT_EQ(sample.Read("game/DEMO_gl_str.txt"), original.at("game/DEMO_gl_str.txt"));
  EXPECT_EQ(sample.Read("game/DEMO_lore.txt"),
            replaced(original.at("game/DEMO_lore.txt"), "LORE_SILTING {\r\n COST 30",
                     "LORE_SILTING {\r\n COST 35"));
  // Every file must match its original except the three in checked, whose expected text differs
  // and was compared above.
  for (const auto& [name, bytes] : original) {
    const std::set<std::string> checked = {"game/DEMO_library.txt", "game/DEMO_glicons.txt",
                                           "game/DEMO_lore.txt"};
    if (checked.count(name) == 0) {
      EXPECT_EQ(sample.Read(name), bytes) << name;
    }
  }
}

}  // namespace
}  // namespace varn
