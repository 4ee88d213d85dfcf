// The missing-files dialog: the strings file step, the list of missing files with its
// keys, Create Blank, Copy Default with and without the locate dialog, and the refusal to
// close while files are missing.
#include <QPushButton>
#include <filesystem>

#include "project/File.h"
#include "project/VarnProject.h"
#include "projectwin/frmCheckFilesExist.h"
#include "support/ExpectError.h"
#include "textio/FileAccess.h"
#include "textio/Useful.h"
#include "textio/VarnError.h"
#include "ui/ProjectWindowsKit.h"
#include "widgets/ListView.h"

namespace varn::test {
namespace {

// Fixture that opens the default project and builds one frmCheckFilesExist over it, with Main as
// its parent. Tests drive the dialog through Display, Click and Keys, and read files through the
// base fixture's Read and Exists.
class frmCheckFilesExistTest : public ProjectWindowsTest {
 protected:
  // The default project: prefix MOD_, every data file the game's own.
  void SetUp() override {
    // The base set-up runs first because Open and Main, used on the next lines, come from the base
    // fixture.
    ProjectWindowsTest::SetUp();
    Open("projects/default.vep");
    Check = std::make_unique<frmCheckFilesExist>(*Main, Main.get());
    // Initialize takes the project before any BuildList or ShowModal. Every test that uses Check
    // depends on this call having been made here.
    Check->Initialize(Main->Project());
  }
  void TearDown() override {
    // The dialog is destroyed before the base tear-down runs, because its parent is Main and the
    // base tear-down can take Main away.
    Check.reset();
    ProjectWindowsTest::TearDown();
  }
  // Builds the list and shows the dialog without blocking, as its modal display would.
  void Display() {
    Check->BuildList();
    // With an empty list the dialog stays hidden, which matches what the first test expects of
    // ShowModal when nothing is missing.
    if (Check->Files()->ItemCount() > 0) Check->show();
  }
  void Remove(const std::string& name) { std::filesystem::remove(PathOf(name)); }
  void Click(const char* button) { Child<QPushButton>(Check.get(), button)->click(); }
  std::vector<std::string> Keys() {
    std::vector<std::string> keys;
    // Gives the keys in list order, so tests can compare the order in which items were listed as
    // well as which items appear.
    for (QTreeWidgetItem* item : Check->Files()->Items()) keys.push_back(ListView::KeyOf(item));
    return keys;
  }

  std::unique_ptr<frmCheckFilesExist> Check;
};

TEST_F(frmCheckFilesExistTest, NothingMissingAndStringsFileAlreadyPrefixedIsNeverSeen) {
  // The fixture's dialog and windows are given up before opening another project, so that no
  // window is left holding the default project.
  Check.reset();
  Main->CloseAllWindows();
  Open("projects/demo.vep");  // Open gives the previous project up first
  const std::string strings = Read("game/DEMO_textdb.txt");
  frmCheckFilesExist check(*Main, Main.get());
  check.Initialize(Main->Project());
  check.ShowModal();  // a dialog nobody scripted would fail the test
  EXPECT_FALSE(check.isVisible());
  EXPECT_EQ(check.Files()->ItemCount(), 0);
  EXPECT_EQ(Read("game/DEMO_textdb.txt"), strings);
  // No temporary file is left behind, even though the strings file was read.
  EXPECT_FALSE(Exists("tmp/temp.tmp"));
}

// On the first display the project's strings copy is made from gl_str.txt, and textdb.txt is
// changed so that it names the copy. No dialog appears because the default exists.
TEST_F(frmCheckFilesExistTest, StringsFileIsRewrittenToNameTheProjectsCopyOnce) {
  const std::string original = Read("game/textdb.txt");
  Check->ShowModal();
  EXPECT_EQ(Check->Files()->ItemCount(), 0);
  // Only the quoted name is changed: each "gl_str.txt" in the file becomes "MOD_gl_str.txt", and
  // the rest of the text is kept byte for byte.
  EXPECT_EQ(Read("game/textdb.txt"), ReplaceAll(original, "\"gl_str.txt\"", "\"MOD_gl_str.txt\""));
  EXPECT_EQ(Main->Project()->GLStrFile()->FileName(), "MOD_gl_str.txt");
  EXPECT_EQ(Main->Project()->GLStrFile()->Path(), "./game/");
  EXPECT_EQ(Read("game/MOD_gl_str.txt"), Read("game/gl_str.txt"));
  EXPECT_TRUE(Ui->Dialogs.empty());

  // The next display finds the strings file naming the project's copy and writes nothing.
  const std::string rewritten = Read("game/textdb.txt");
  Check->ShowModal();
  EXPECT_EQ(Read("game/textdb.txt"), rewritten);
}

TEST_F(frmCheckFilesExistTest, AStringsCopyWithoutADefaultIsListedWhenTheSearchIsCancelled) {
  const std::string names = Read("game/gl_str.txt");
  Remove("game/gl_str.txt");
  // The one queued empty choice answers the locate dialog that BuildList opens, and an empty
  // choice counts as cancel.
  Ui->FileChoices.push_back(QString());  // no default found: cancel
  Display();
  ASSERT_EQ(Ui->Dialogs.size(), 1u);
  EXPECT_EQ(Ui->Dialogs[0].Request.Title,
            QStringLiteral("Locate default version of MOD_gl_str.txt"));
  // The strings copy is keyed "***GS" rather than by a structure key. That key is how the list
  // tells it apart from the files.
  EXPECT_EQ(Keys(), (std::vector<std::string>{"***GS"}));
  EXPECT_EQ(ItemTexts(*Check->Files()), (std::vector<std::string>{"MOD_gl_str.txt"}));

  Dir.Write("saved_names.txt", names);
  Ui->FileChoices.push_back(QPathOf("saved_names.txt"));
  // Copy Default asks again. This time it is given saved_names.txt, whose bytes become the copy,
  // and once the list is empty the dialog hides.
  Click("cmdCopyDefault");
  EXPECT_EQ(Read("game/MOD_gl_str.txt"), names);
  EXPECT_FALSE(Check->isVisible());
}

TEST_F(frmCheckFilesExistTest, StringsFileWithoutTheNameRaises1057AndStaysAsItWas) {
  const std::string unrelated = "TEXT_TABLES {\r\n \"other.txt\"\r\n}\r\n";
  Dir.Write("game/textdb.txt", unrelated);
  // A textdb.txt with no line naming gl_str.txt raises VarnError 1057, and the file is not
  // written.
  const VarnError error = ExpectVarnError(1057, [&] { Check->BuildList(); });
  EXPECT_EQ(error.Source(), "VarnEditor.frmCheckFilesExist");
  EXPECT_EQ(error.Description(), "No line containing gl_str.txt in textdb.txt");
  EXPECT_EQ(Read("game/textdb.txt"), unrelated);
}

TEST_F(frmCheckFilesExistTest, OneMissingNumberedCopyIsListedAndCreatedWithNoEntries) {
  const std::string copy0 = Read("game/raiders0.txt");
  const std::string copy2 = Read("game/raiders2.txt");
  Remove("game/raiders1.txt");
  Display();
  EXPECT_EQ(ItemTexts(*Check->Files()), (std::vector<std::string>{"raiders1.txt"}));
  // A numbered copy is keyed by its structure key plus its copy number: raiders.str and copy 1
  // give "raiders.str1".
  EXPECT_EQ(Keys(), (std::vector<std::string>{"raiders.str1"}));
  Click("cmdCreateBlank");
  // A numbered file is created holding "0\r\n", and the other copies are left as they were.
  EXPECT_EQ(Read("game/raiders1.txt"), "0\r\n");  // raiders.str is numbered
  EXPECT_EQ(Read("game/raiders0.txt"), copy0);
  EXPECT_EQ(Read("game/raiders2.txt"), copy2);
  EXPECT_FALSE(Check->isVisible());
}

TEST_F(frmCheckFilesExistTest, CreateBlankLeavesUnselectedItemsAndRefusesToClose) {
  Remove("game/terrain.txt");
  Remove("game/chronicle.txt");
  Remove("game/newsprite.txt");
  Remove("game/library.txt");
  Display();
  EXPECT_EQ(ItemTexts(*Check->Files()), (std::vector<std::string>{"terrain.txt", "chronicle.txt",
                                                                  "library.txt", "newsprite.txt"}));
  // Keys come in the same order as the texts. The library and newsprite files take the special
  // keys "***GL" and "***NS".
  EXPECT_EQ(Keys(), (std::vector<std::string>{"terrain.str", "chronicle.str", "***GL", "***NS"}));
  // Every item starts out selected, so a plain Create Blank would act on all four.
  EXPECT_EQ(Check->Files()->SelectedItemsInOrder().size(), 4u);

  ItemOf(*Check->Files(), "chronicle.str")->setSelected(false);
  // Only the selected items are created. The deselected chronicle.txt stays listed and keeps the
  // dialog open.
  Click("cmdCreateBlank");
  EXPECT_EQ(Read("game/terrain.txt"), "");  // not numbered: empty
  EXPECT_TRUE(Exists("game/library.txt"));
  EXPECT_TRUE(Exists("game/newsprite.txt"));
  EXPECT_FALSE(Exists("game/chronicle.txt"));
  EXPECT_EQ(ItemTexts(*Check->Files()), (std::vector<std::string>{"chronicle.txt"}));
  EXPECT_TRUE(Check->isVisible());

  // Neither the close box nor Escape closes it while a file is missing.
  Check->close();
  // Both close() and reject() are refused while any item is left in the list.
  EXPECT_TRUE(Check->isVisible());
  Check->reject();
  EXPECT_TRUE(Check->isVisible());
}

TEST_F(frmCheckFilesExistTest, CopyDefaultTakesTheUnprefixedFileWithoutAsking) {
  // The data file is renamed to a prefixed name that does not exist. Its unprefixed name,
  // game/lore.txt, does exist and serves as the default.
  FileOf("lore.str").DataSource().SetFileByName("MOD_lore.txt", "");
  Display();
  EXPECT_EQ(ItemTexts(*Check->Files()), (std::vector<std::string>{"MOD_lore.txt"}));
  Click("cmdCopyDefault");
  EXPECT_EQ(Read("game/MOD_lore.txt"), Read("game/lore.txt"));
  EXPECT_TRUE(Ui->Dialogs.empty());
  EXPECT_FALSE(Check->isVisible());
}

TEST_F(frmCheckFilesExistTest, CopyDefaultAsksWhereToFindADefaultAndCancelIsAWayOut) {
  FileOf("terrain.str").DataSource().SetFileByName("MOD_marsh.txt", "");
  Display();
  Ui->FileChoices.push_back(QString());  // cancel
  Click("cmdCopyDefault");
  // With no unprefixed marsh.txt, a locate dialog is opened (an open dialog, not a save dialog) in
  // ./game/, with this filter.
  ASSERT_EQ(Ui->Dialogs.size(), 1u);
  EXPECT_FALSE(Ui->Dialogs[0].Save);
  EXPECT_EQ(Ui->Dialogs[0].Request.Title,
            QStringLiteral("Locate default version of MOD_marsh.txt"));
  EXPECT_EQ(Ui->Dialogs[0].Request.InitialFolder, QStringLiteral("./game/"));
  EXPECT_EQ(Ui->Dialogs[0].Request.Filter,
            QStringLiteral("Text (*.txt)|*.txt|Scripts (*.slc)|*.slc|All (*.*)|*.*"));
  EXPECT_FALSE(Exists("game/MOD_marsh.txt"));
  // Cancelling leaves the item listed and the dialog showing.
  EXPECT_EQ(Check->Files()->ItemCount(), 1);
  EXPECT_TRUE(Check->isVisible());

  // A name that does not exist brings the dialog back; an existing one is copied.
  Ui->FileChoices.push_back(QPathOf("game/nowhere.txt"));
  Ui->FileChoices.push_back(QPathOf("game/terrain.txt"));
  Click("cmdCopyDefault");
  // There are three dialogs in all: the one cancelled earlier, the one that got nowhere.txt
  // (followed by "File not found"), and the one that got terrain.txt.
  EXPECT_EQ(Ui->Dialogs.size(), 3u);
  EXPECT_TRUE(Ui->Showed(QStringLiteral("File not found")));
  EXPECT_EQ(Read("game/MOD_marsh.txt"), Read("game/terrain.txt"));
  EXPECT_FALSE(Check->isVisible());
}

TEST_F(frmCheckFilesExistTest, TenOrMoreCopiesAndNewFoldersAreCreatedToo) {
  // With 11 duplicates the copies run from 0 to 10, and raiders10.txt is the first with a
  // two-digit number. Copies 0 to 2 exist, so 3 to 10 are listed.
  FileOf("raiders.str").Duplicates = 11;
  FileOf("chronicle.str").DataSource().SetFileByName("chronicle.txt", "./mod/texts/");
  Display();
  std::vector<std::string> expected;
  for (int copy = 3; copy <= 10; ++copy)
    expected.push_back("raiders" + std::to_string(copy) + ".txt");
  expected.push_back("chronicle.txt");
  EXPECT_EQ(ItemTexts(*Check->Files()), expected);
  Click("cmdCreateBlank");
  EXPECT_EQ(Read("game/raiders10.txt"), "0\r\n");
  // Create Blank also makes the missing ./mod/texts/ folder before writing the empty
  // chronicle.txt.
  EXPECT_EQ(Read("mod/texts/chronicle.txt"), "");
  EXPECT_FALSE(Check->isVisible());
}

}  // namespace
}  // namespace varn::test
