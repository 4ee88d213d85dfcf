/*
 * Tests GreatLibraryGenerator against the OpsGame sample project. The cases cover the choice lists
 * and defaults, previews, and generation over all or selected entries. Generation links each item
 * to an icon entry and writes articles into game/library.txt. Other cases cover the yes/no
 * questions before doubtful templates, the error when an item cannot be linked, held articles,
 * single-entry Save, and template files. game.Host records shown messages and supplies scripted
 * answers, while game.Folder reads back what was written.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "greatlibrary/GreatLibraryGenerator.h"
#include "project/File.h"
#include "project/OpsGameKit.h"
#include "project/VarnProjectTestKit.h"
#include "support/ExpectError.h"
#include "textio/FileAccess.h"
#include "textio/Useful.h"
#include "textio/VarnError.h"

namespace varn::test {
namespace {

const char* kLibrary = "game/library.txt";
// The library text the sample starts with; a test that compares against it alone shows that no
// article was written.
const std::string kOriginalLibrary =
    CrLfLines({"Library of the test game.", "", "[LIB_ITEM_A]", "Apple text", "[END]", ""});

// An icon entry's values, "name: KEY value, KEY value".
std::string IconText(const Entry& icon) {
  // For example "ICON_ITEM_A: LIBRARY LIB_ITEM_A PICTURE ITEM_A.png", with the fields in instance
  // order.
  std::string text = icon.Name + ":";
  for (const auto& instance : icon.FieldInstances()) {
    text += " " + instance->Field()->Key + " " + instance->ValueAsString();
  }
  return text;
}

// One text per icon entry, in the icon file's entry order.
std::vector<std::string> IconTexts(OpsGame& game) {
  std::vector<std::string> texts;
  for (const auto& icon : game.Icons().Entries()) texts.push_back(IconText(*icon));
  return texts;
}

TEST(GreatLibraryGeneratorTest, SetupOffersTheWindowsListsAndDefaults) {
  OpsGame game;
  GreatLibraryGenerator generator(*game.Project);
  EXPECT_EQ(&generator.IconFile(), &game.Icons());
  EXPECT_EQ(generator.FileNames(), std::vector<std::string>{"items.txt"});
  EXPECT_EQ(generator.FileByName("items.txt"), &game.Items());
  // With no file given the items file comes first, while passing the icon file makes it the
  // answer.
  EXPECT_EQ(generator.FirstFile(nullptr, nullptr), &game.Items());
  EXPECT_EQ(generator.FirstFile(nullptr, &game.Icons()), &game.Icons());
  EXPECT_EQ(generator.IconFieldKeys(), (std::vector<std::string>{"LIBRARY", "PICTURE", "NOTE"}));
  EXPECT_EQ(generator.IconFieldByKey("PICTURE"), game.IconField("PICTURE"));
  // Field keys are matched case-sensitively, so "picture" finds nothing.
  EXPECT_EQ(generator.IconFieldByKey("picture"), nullptr);

  GreatLibraryChoices choices = generator.DefaultChoices();
  EXPECT_EQ(choices.IconField, game.IconField("LIBRARY"));
  EXPECT_EQ(choices.IconTemplate, "LIB_%n");
  EXPECT_TRUE(choices.EditGL);
  EXPECT_FALSE(choices.GenerateOnSelected);
  // Choosing PICTURE swaps in that field's own template "%n.png" and clears EditGL.
  GreatLibraryGenerator::ChooseIconField(choices, game.IconField("PICTURE"));
  EXPECT_EQ(choices.IconTemplate, "%n.png");
  EXPECT_FALSE(choices.EditGL);
  EXPECT_TRUE(game.Host.Messages.empty());
}

TEST(GreatLibraryGeneratorTest, SetupImportsTheIconFileAndWarnsWhenItIsNotEditable) {
  OpsGame game([](SampleFolder& folder) {
    std::string project = folder.Read("ops.vep");
    const std::string icons = "icons.txt\r\nTrue";
    // Turns the icons.txt flag in ops.vep from True to False before the copy of the project loads.
    project.replace(project.find(icons), icons.size(), "icons.txt\r\nFalse");
    folder.Write("ops.vep", project);
  });
  VarnProject fresh;
  FileReference reference;
  reference.Setup("./", "ops.vep");
  fresh.LoadFromFile(reference, "//", "\t");
  ASSERT_FALSE(fresh.GLFile()->Imported);
  GreatLibraryGenerator generator(fresh);
  // Constructing the generator imports the icon file and shows exactly one warning.
  EXPECT_TRUE(fresh.GLFile()->Imported);
  ASSERT_EQ(game.Host.Messages.size(), 1u);
  EXPECT_EQ(game.Host.Messages[0].Text,
            "You cannot make major changes to the great library since icons.txt\r\n"
            "is not editable.  Some changes may not take effect.");
  fresh.Destroy();

  VarnProject empty;
  // A project with no Great Library icon file makes the constructor raise NoGLIconFile.
  ExpectVarnError(ErrorNumber::NoGLIconFile, [&] { GreatLibraryGenerator{empty}; });
}

TEST(GreatLibraryGeneratorTest, PreviewShowsTheTemplatesAndTheCurrentArticle) {
  OpsGame game;
  GreatLibraryGenerator generator(*game.Project);
  GreatLibraryChoices choices = generator.DefaultChoices();
  // ITEM_A's COST is 10, so "[.COST * 2]" expands to 20 in the preview checked below.
  choices.GLTemplate = "[.Name] costs [.COST * 2]";
  choices.EditGL = false;  // the preview is made all the same

  EntryPreview linked = generator.ShowEntryPreview(game.Item("ITEM_A"), choices);
  EXPECT_EQ(linked.PreviewIcon, "LIB_ITEM_A");
  EXPECT_EQ(linked.PreviewGL, "Apple costs 20");
  EXPECT_TRUE(linked.ShowCurrent);
  EXPECT_EQ(linked.CurrentIcon, "LIB_ITEM_A");
  EXPECT_EQ(linked.CurrentGL, "Apple text");

  // ITEM_B has no icon link yet, so the current icon and article are empty even though ShowCurrent
  // is set.
  EntryPreview unlinked = generator.ShowEntryPreview(game.Item("ITEM_B"), choices);
  EXPECT_EQ(unlinked.PreviewIcon, "LIB_ITEM_B");
  EXPECT_TRUE(unlinked.ShowCurrent);
  EXPECT_EQ(unlinked.CurrentIcon, "");
  EXPECT_EQ(unlinked.CurrentGL, "");

  GreatLibraryGenerator::ChooseIconField(choices, game.IconField("NOTE"));
  // With NOTE as the icon field there is no current article to show.
  EXPECT_FALSE(generator.ShowEntryPreview(game.Item("ITEM_A"), choices).ShowCurrent);
}

TEST(GreatLibraryGeneratorTest, GenerateLinksEveryEntryAndWritesItsArticle) {
  OpsGame game;
  GreatLibraryGenerator generator(*game.Project);
  GreatLibraryChoices choices = generator.DefaultChoices();
  choices.GLTemplate = "[.Name]\r\nCosts [.COST].";
  std::vector<std::pair<std::size_t, std::size_t>> steps;
  const GenerateResult result =
      generator.Generate(game.Items(), choices, [&](std::size_t done, std::size_t total) {
        steps.push_back({done, total});
      });

  EXPECT_EQ(result.Outcome, GenerateOutcome::Done);
  EXPECT_EQ(result.EntriesProcessed, 5u);
  // The callback runs once before the first entry and once after each of the five, giving six
  // calls.
  EXPECT_EQ(steps, (std::vector<std::pair<std::size_t, std::size_t>>{
                       {0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 5}, {5, 5}}));
  EXPECT_TRUE(game.Host.Messages.empty());
  EXPECT_EQ(game.Host.BusyDepth, 0);
  EXPECT_EQ(game.ItemValues("GLICON"),
            "ICON_ITEM_A;ICON_ITEM_B;ICON_ITEM_C;ICON_ITEM_D;ICON_ITEM_E");
  // New icon entries hold their defaults made for the data entry.
  EXPECT_EQ(IconTexts(game),
            (std::vector<std::string>{"ICON_ITEM_A: LIBRARY LIB_ITEM_A PICTURE ITEM_A.png",
                                      "ICON_ITEM_B: LIBRARY LIB_ITEM_B PICTURE ITEM_B.png",
                                      "ICON_ITEM_C: LIBRARY LIB_ITEM_C PICTURE ITEM_C.png",
                                      "ICON_ITEM_D: LIBRARY LIB_ITEM_D PICTURE ITEM_D.png",
                                      "ICON_ITEM_E: LIBRARY LIB_ITEM_E PICTURE ITEM_E.png"}));
  // Plain [.COST] copies the stored text, so "2.5", "05" and "abc" appear unchanged.
  EXPECT_EQ(game.Folder.Read(kLibrary), CrLfLines({"Library of the test game.",
                                                   "",
                                                   "[LIB_ITEM_A]",
                                                   "Apple",
                                                   "Costs 10.",
                                                   "[END]",
                                                   "",
                                                   "[LIB_ITEM_B]",
                                                   "Bread",
                                                   "Costs 2.5.",
                                                   "[END]",
                                                   "",
                                                   "[LIB_ITEM_C]",
                                                   "Cheese",
                                                   "Costs 05.",
                                                   "[END]",
                                                   "",
                                                   "[LIB_ITEM_D]",
                                                   "Dates",
                                                   "Costs abc.",
                                                   "[END]",
                                                   "",
                                                   "[LIB_ITEM_E]",
                                                   "Eggs",
                                                   "Costs 20.",
                                                   "[END]",
                                                   ""}));

  // Generating again with the same templates changes no byte of the article file.
  const std::string once = game.Folder.Read(kLibrary);
  // A second run reuses the five icon entries made by the first, so the count stays at 5.
  generator.Generate(game.Items(), choices);
  EXPECT_EQ(game.Folder.Read(kLibrary), once);
  EXPECT_EQ(game.Icons().Entries().Count(), 5u);
}

TEST(GreatLibraryGeneratorTest, GenerateOnSelectedEntriesOnly) {
  OpsGame game;
  GreatLibraryGenerator generator(*game.Project);
  GreatLibraryChoices choices = generator.DefaultChoices();
  choices.GLTemplate = "[.Name]";
  choices.GenerateOnSelected = true;
  choices.SelectedKeys = {"ITEM_B", "ITEM_D"};
  std::size_t lastStep = 0;
  const GenerateResult result = generator.Generate(
      game.Items(), choices, [&](std::size_t done, std::size_t) { lastStep = done; });
  EXPECT_EQ(result.EntriesProcessed, 2u);
  // Progress still counts every entry of the file, even though only two were selected.
  EXPECT_EQ(lastStep, 5u);
  // ITEM_A was linked from the start; "-" marks the items left unlinked.
  EXPECT_EQ(game.ItemValues("GLICON"), "ICON_ITEM_A;ICON_ITEM_B;-;ICON_ITEM_D;-");
  // The sample's one icon entry plus the two new ones make three.
  EXPECT_EQ(game.Icons().Entries().Count(), 3u);
  EXPECT_EQ(game.Folder.Read(kLibrary),
            kOriginalLibrary + CrLfLines({"[LIB_ITEM_B]", "Bread", "[END]", "", "[LIB_ITEM_D]",
                                          "Dates", "[END]", ""}));
}

// A view hears of every entry it must show anew, in the order of the changes.
TEST(GreatLibraryGeneratorTest, EveryChangedEntryIsReported) {
  OpsGame game;
  GreatLibraryGenerator generator(*game.Project);
  std::vector<std::string> reports;
  generator.EntryChanged = [&](File& file, Entry& entry, bool added) {
    reports.push_back(file.DataSource().FileName() + " " + entry.Name + (added ? " added" : ""));
  };
  GreatLibraryChoices choices = generator.DefaultChoices();
  choices.GLTemplate = "[.Name]";
  choices.GenerateOnSelected = true;
  choices.SelectedKeys = {"ITEM_B"};
  generator.Generate(game.Items(), choices);
  // The order is the item changed, then its new icon entry added, then that icon entry changed.
  EXPECT_EQ(reports, (std::vector<std::string>{"items.txt ITEM_B", "icons.txt ICON_ITEM_B added",
                                               "icons.txt ICON_ITEM_B"}));

  reports.clear();
  generator.Save(game.Items(), game.Item("ITEM_A"), choices, "LIB_APPLE", "Apple");
  // ICON_ITEM_A already exists, so Save reports no addition.
  EXPECT_EQ(reports, (std::vector<std::string>{"items.txt ITEM_A", "icons.txt ICON_ITEM_A"}));
}

TEST(GreatLibraryGeneratorTest, AnIconEntryWithoutTheIconFieldGetsIt) {
  OpsGame game;
  GreatLibraryGenerator generator(*game.Project);
  GreatLibraryChoices choices = generator.DefaultChoices();
  GreatLibraryGenerator::ChooseIconField(choices, game.IconField("NOTE"));
  choices.IconTemplate = "N_%n";
  choices.GenerateOnSelected = true;
  choices.SelectedKeys = {"ITEM_A"};
  generator.Generate(game.Items(), choices);
  EXPECT_EQ(
      IconTexts(game),
      std::vector<std::string>{"ICON_ITEM_A: LIBRARY LIB_ITEM_A PICTURE ITEM_A.png NOTE N_ITEM_A"});
  EXPECT_EQ(game.Folder.Read(kLibrary), kOriginalLibrary);
}

TEST(GreatLibraryGeneratorTest, GenerateAsksBeforeDoubtfulTemplates) {
  const std::string question1 =
      "You have selected to generate Great Library entries,\r\n"
      "but the icon field template does not appear to be valid.\r\n"
      "Are you sure you wish to proceed?";
  const std::string question2 =
      "You have selected to generate Great Library entries,\r\n"
      "but the Great Library field template appears to be empty.\r\n"
      "Are you sure you wish to proceed?";
  struct Case {
    std::string Name;
    std::string IconTemplate;
    std::string GLTemplate;
    std::vector<MsgAnswer> Answers;
    std::vector<std::string> Asked;
    GenerateOutcome Outcome;
  };
  // "LIB%n" and "LIB" bring the icon-template question, and an empty article template brings the
  // second one. Questions come in that order, one answer each.
  const std::vector<Case> cases = {
      {"icon template without _, No",
       "LIB%n",
       "[.Name]",
       {MsgAnswer::No},
       {question1},
       GenerateOutcome::Declined},
      {"icon template without _, Yes",
       "LIB%n",
       "[.Name]",
       {MsgAnswer::Yes},
       {question1},
       GenerateOutcome::Done},
      {"empty template, No", "LIB_%n", "", {MsgAnswer::No}, {question2}, GenerateOutcome::Declined},
      {"both, Yes then No",
       "LIB",
       "",
       {MsgAnswer::Yes, MsgAnswer::No},
       {question1, question2},
       GenerateOutcome::Declined},
      {"both, Yes twice",
       "LIB",
       "",
       {MsgAnswer::Yes, MsgAnswer::Yes},
       {question1, question2},
       GenerateOutcome::Done},
  };
  for (const auto& c : cases) {
    OpsGame game;
    GreatLibraryGenerator generator(*game.Project);
    GreatLibraryChoices choices = generator.DefaultChoices();
    choices.IconTemplate = c.IconTemplate;
    choices.GLTemplate = c.GLTemplate;
    // The answers are consumed in order, one for each question shown.
    game.Host.Answers.assign(c.Answers.begin(), c.Answers.end());
    const GenerateResult result = generator.Generate(game.Items(), choices);
    EXPECT_EQ(result.Outcome, c.Outcome) << c.Name;
    std::vector<std::string> asked;
    for (const auto& shown : game.Host.Messages) {
      EXPECT_EQ(shown.Buttons, MsgButtons::YesNo) << c.Name;
      asked.push_back(shown.Text);
    }
    EXPECT_EQ(asked, c.Asked) << c.Name;
    if (c.Outcome == GenerateOutcome::Declined) {
      EXPECT_EQ(result.EntriesProcessed, 0u) << c.Name;
      // A declined run changes nothing: only the sample's own ITEM_A link remains, and the library
      // keeps its original text.
      EXPECT_EQ(game.ItemValues("GLICON"), "ICON_ITEM_A;-;-;-;-") << c.Name;
      EXPECT_EQ(game.Folder.Read(kLibrary), kOriginalLibrary) << c.Name;
    } else {
      EXPECT_EQ(result.EntriesProcessed, 5u) << c.Name;
    }
  }
}

// The Great Library field names items instead of icon entries, so an icon entry made for
// an entry cannot be found through it. ITEM_A finds an item named after its icon.
class MisdirectedGame : public OpsGame {
 public:
  MisdirectedGame()
      : OpsGame([](SampleFolder& folder) {
          std::string items = folder.Read("structures/items.str");
          const std::string link = "icons.str\tICON_%n";
          // Redirects the Great Library link from icons.str to items.str, then adds an item named
          // ICON_ITEM_A for ITEM_A to find.
          items.replace(items.find(link), link.size(), "items.str\tICON_%n");
          folder.Write("structures/items.str", items);
        }) {
    Items().AddDefault("ICON_ITEM_A", nullptr);
  }
};

TEST(GreatLibraryGeneratorTest, AnEntryThatCannotBeLinkedStopsTheGeneration) {
  // The test runs once writing articles entry by entry and once holding them back.
  for (const bool hold : {false, true}) {
    MisdirectedGame game;
    GreatLibraryGenerator generator(*game.Project);
    generator.HoldArticles = hold;
    GreatLibraryChoices choices = generator.DefaultChoices();
    choices.GLTemplate = "new";
    ExpectVarnError(ErrorNumber::NotLinkedToIcon,
                    [&] { generator.Generate(game.Items(), choices); });
    // ITEM_A was processed and keeps its changes; ITEM_B's icon entry was added in vain.
    EXPECT_EQ(game.Items().Entries().Item(6)->Name, "ICON_ITEM_A");
    EXPECT_EQ(OpsGame::Values(*game.Items().Entries().Item(6), *game.IconField("LIBRARY")),
              "LIB_ITEM_A");
    EXPECT_EQ(game.Icons().Entries().Item(2)->Name, "ICON_ITEM_B");
    // Its article is written as it would have been entry by entry, unless held back.
    EXPECT_EQ(game.Folder.Read(kLibrary), hold ? kOriginalLibrary
                                               : CrLfLines({"Library of the test game.", "",
                                                            "[LIB_ITEM_A]", "new", "[END]", ""}))
        << hold;
    // The busy state is fully unwound even though Generate ended with an error.
    EXPECT_EQ(game.Host.BusyDepth, 0);
  }
}

TEST(GreatLibraryGeneratorTest, HeldArticlesAreWrittenOnRequest) {
  OpsGame game;
  GreatLibraryGenerator generator(*game.Project);
  generator.HoldArticles = true;
  GreatLibraryChoices choices = generator.DefaultChoices();
  choices.GLTemplate = "[.Name]";
  choices.GenerateOnSelected = true;
  choices.SelectedKeys = {"ITEM_A"};
  generator.Generate(game.Items(), choices);
  // With HoldArticles set, nothing reaches the file until WriteArticles is called.
  EXPECT_EQ(game.Folder.Read(kLibrary), kOriginalLibrary);
  generator.WriteArticles();
  EXPECT_EQ(game.Folder.Read(kLibrary),
            CrLfLines({"Library of the test game.", "", "[LIB_ITEM_A]", "Apple", "[END]", ""}));
}

TEST(GreatLibraryGeneratorTest, SaveLinksOneEntryAndWritesWhatTheUserTyped) {
  OpsGame game;
  GreatLibraryGenerator generator(*game.Project);
  GreatLibraryChoices choices = generator.DefaultChoices();

  // ITEM_B has no icon entry: one is made from the field defaults, "%n" kept as it is.
  generator.Save(game.Items(), game.Item("ITEM_B"), choices, "LIB_BREAD", "Fresh\r\nbread");
  EXPECT_EQ(game.ItemValues("GLICON"), "ICON_ITEM_A;ICON_ITEM_B;-;-;-");
  // Save keeps "%n" literally in the default PICTURE value, unlike Generate, which gave
  // "ITEM_A.png".
  EXPECT_EQ(IconText(*game.Icons().Entries().Item(2)),
            "ICON_ITEM_B: LIBRARY LIB_BREAD PICTURE %n.png");
  EXPECT_EQ(game.Folder.Read(kLibrary),
            kOriginalLibrary + CrLfLines({"[LIB_BREAD]", "Fresh", "bread", "[END]", ""}));

  // ITEM_A keeps its link; with "Change the GL" clear only the icon value changes.
  choices.EditGL = false;
  generator.Save(game.Items(), game.Item("ITEM_A"), choices, "LIB_APPLE", "ignored");
  EXPECT_EQ(IconText(*game.Icons().Entries().Item(1)),
            "ICON_ITEM_A: LIBRARY LIB_APPLE PICTURE ITEM_A.png");
  // Relinking ITEM_A reuses its icon entry, so the count stays at 2.
  EXPECT_EQ(game.Icons().Entries().Count(), 2u);
  EXPECT_EQ(game.Folder.Read(kLibrary),
            kOriginalLibrary + CrLfLines({"[LIB_BREAD]", "Fresh", "bread", "[END]", ""}));

  // Saving an article with its own text leaves the file as it was.
  choices.EditGL = true;
  const std::string before = game.Folder.Read(kLibrary);
  // Writing the same text again leaves every byte of the library file unchanged.
  generator.Save(game.Items(), game.Item("ITEM_B"), choices, "LIB_BREAD", "Fresh\r\nbread");
  EXPECT_EQ(game.Folder.Read(kLibrary), before);
}

TEST(GreatLibraryGeneratorTest, TemplatesSaveAndLoadAsText) {
  TempDir dir;
  // SaveTemplate writes the text byte for byte.
  SaveTemplate(dir.Path() + "a.glt", "[.Name]\r\nline two\r\n");
  EXPECT_EQ(dir.Read("a.glt"), "[.Name]\r\nline two\r\n");
  // One line break at the very end is lost on loading.
  EXPECT_EQ(LoadTemplate(dir.Path() + "a.glt"), "[.Name]\r\nline two");
  dir.Write("b.glt", "one\rtwo");
  // A lone CR is read back as CRLF, and a missing file raises FileNotFound.
  EXPECT_EQ(LoadTemplate(dir.Path() + "b.glt"), "one\r\ntwo");
  ExpectVarnError(ErrorNumber::FileNotFound, [&] { LoadTemplate(dir.Path() + "none.glt"); });
}

}  // namespace
}  // namespace varn::test
