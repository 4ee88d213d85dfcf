/*
 * Tests how the main window manages editing windows on the opened demo project. It keeps one
 * window per file, and closing that window only hides it. Jumps are passed to the window, a file
 * is imported once, and dummy files and failed imports get messages instead of windows. Lookup
 * goes by file object, and the registry handles Add and Clear. FakeEditingForm keeps counts that
 * the assertions read: live instances, shows, focuses and jumps. FormsCreated counts calls to a
 * factory that the fixture swaps in.
 */
#include <QMdiArea>
#include <QMdiSubWindow>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "project/Files.h"
#include "project/VarnProject.h"
#include "textio/VarnError.h"
#include "ui/ShellTestKit.h"
#include "widgets/ChildWindow.h"

namespace varn::test {
namespace {

class EditingFormsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // A fatal failure in the shell setup stops here, so the demo is never opened on a broken main
    // window.
    if (HasFatalFailure()) return;
    OpenDemo();
    // Messages raised while opening the demo are dropped, so each test's message assertions see
    // only its own.
    Ui->ClearRecord();
  }

  // Makes entry files editable by the fake as well, for the cases that need an import
  // with problems (plain-text files have none).
  void FakeTheEntryEditor() {
    // Replaces the factory at index 1. Every call through it adds one to FormsCreated, which the
    // reuse test checks.
    Main->Factories().CreateEditingWindow[1] = [this](WindowHost& host) -> EditingForm* {
      ++FormsCreated;
      return new FakeEditingForm(host);
    };
  }

  void Overwrite(const std::string& name, const std::string& bytes) {
    // The stream is binary and truncating, so the bytes land exactly as given, with any \r\n kept
    // and nothing left of the old contents.
    std::ofstream(SamplePath(name), std::ios::binary | std::ios::trunc) << bytes;
  }
};

TEST_F(EditingFormsTest, OneWindowPerFileShownAgainAfterItWasHidden) {
  varn::File& chronicle = FileOf("chronicle.str");
  Main->DisplayEditingWindow(&chronicle, "");
  FakeEditingForm* form = FormOf("chronicle.str");
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Key(), "chronicle.str");
  EXPECT_EQ(form->Project(), Main->Project());
  EXPECT_EQ(form->File(), &chronicle);
  EXPECT_EQ(Main->ActiveChild(), form);

  // Closing only hides it; it stays registered.
  QMdiSubWindow* sub = SubWindowOf(form);
  ASSERT_NE(sub, nullptr);
  // close() returns false because the close is turned into a hide, so the form stays in the
  // registry and alive.
  EXPECT_FALSE(sub->close());
  EXPECT_FALSE(sub->isVisibleTo(Main.get()));
  EXPECT_EQ(Main->EditingForms().Count(), 1u);
  EXPECT_EQ(FakeEditingForm::Alive, 1);

  Main->DisplayEditingWindow(&chronicle, "");
  // The second display reuses the hidden form rather than building one: Shows stays 1 while
  // Focuses counts both displays. An empty jump text records nothing.
  EXPECT_EQ(FormsCreated, 1);
  EXPECT_EQ(FormOf("chronicle.str"), form);
  EXPECT_TRUE(sub->isVisibleTo(Main.get()));
  EXPECT_EQ(form->Shows, 1);
  EXPECT_EQ(form->Focuses, 2);
  EXPECT_TRUE(form->Jumps.empty());
  EXPECT_TRUE(Ui->Messages.empty());
}

TEST_F(EditingFormsTest, JumpsGoToTheWindowOfTheFile) {
  varn::File& chronicle = FileOf("chronicle.str");
  Main->DisplayEditingWindow(&chronicle, "FIRST");
  SubWindowOf(FormOf("chronicle.str"))->close();
  Main->DisplayEditingWindow(&chronicle, "SECOND");
  // Each display passes its jump text on in order, even when the window was hidden in between.
  EXPECT_EQ(FormOf("chronicle.str")->Jumps, (std::vector<std::string>{"FIRST", "SECOND"}));
  EXPECT_TRUE(SubWindowOf(FormOf("chronicle.str"))->isVisibleTo(Main.get()));
}

TEST_F(EditingFormsTest, AFileIsImportedOnlyWhenItIsNotYet) {
  varn::File& chronicle = FileOf("chronicle.str");
  ASSERT_FALSE(chronicle.Imported);
  Main->DisplayEditingWindow(&chronicle, "");
  EXPECT_TRUE(chronicle.Imported);
  chronicle.FileAsString = "changed in memory";
  SubWindowOf(FormOf("chronicle.str"))->close();
  Main->DisplayEditingWindow(&chronicle, "");
  // The in-memory text survives the second display, so no second import replaced it.
  EXPECT_EQ(chronicle.FileAsString, "changed in memory");
}

TEST_F(EditingFormsTest, DummyFilesNeverGetAWindow) {
  varn::File& ambience = FileOf("ambience.str");
  ASSERT_TRUE(ambience.DummyFile);
  for (int time = 0; time < 2; ++time) {
    Main->DisplayEditingWindow(&ambience, "");
  }
  EXPECT_EQ(Main->EditingForms().Count(), 0u);
  // Each of the two attempts shows its own information message, and no form is ever registered.
  ASSERT_EQ(Ui->Messages.size(), 2u);
  EXPECT_EQ(Ui->Messages[0].Text,
            QStringLiteral("No structure file has been provided for this file.\r\n"
                           "You must create one or edit it manually."));
  EXPECT_EQ(Ui->Messages[0].Icon, MsgIcon::Information);
}

TEST_F(EditingFormsTest, TheRegistryRefusesAFormatWithoutAWindowKind) {
  varn::File& units = FileOf("units.str");
  // This test's main window has no entry editor: the registry raises rather than make a
  // stand-in window.
  EXPECT_THROW(Main->EditingForms().Add(Main->Project(), &units, units.Key), VarnError);
  EXPECT_EQ(Main->EditingForms().Count(), 0u);
}

TEST_F(EditingFormsTest, ImportFailureShowsTheAbortMessageAndOpensNothing) {
  std::filesystem::remove(SamplePath("game/chronicle.txt"));
  // The missing data file is an error; the command's guard shows it.
  EXPECT_FALSE(Main->Guard([&] { Main->DisplayEditingWindow(&FileOf("chronicle.str"), ""); }));
  EXPECT_EQ(Main->EditingForms().Count(), 0u);
  ASSERT_EQ(Ui->Messages.size(), 1u);
  EXPECT_TRUE(Ui->Messages[0].Text.contains(QStringLiteral("chronicle.txt")));
}

TEST_F(EditingFormsTest, ImportWarningsAreShownOnlyForTheFileListenedTo) {
  FakeTheEntryEditor();
  std::ifstream in(SamplePath("game/DEMO_units.txt"), std::ios::binary);
  std::string units(std::istreambuf_iterator<char>(in), {});
  const auto at = units.find(" COST 12");
  ASSERT_NE(at, std::string::npos);
  units.replace(at, 8, " PRICE 12");
  Overwrite("game/DEMO_units.txt", units);

  varn::File& file = FileOf("units.str");
  Main->DisplayEditingWindow(&file, "");
  // The displayed file becomes the one whose import messages are shown. Its warning comes first as
  // an exclamation, then the abort message, and the file stays unimported.
  EXPECT_EQ(Main->EventFile(), &file);
  EXPECT_FALSE(file.Imported);
  ASSERT_EQ(Ui->Messages.size(), 2u);
  EXPECT_EQ(Ui->Messages[0].Text,
            QStringLiteral("In file DEMO_units.txt on line 2\r\nUnknown field name: PRICE"));
  EXPECT_EQ(Ui->Messages[0].Icon, MsgIcon::Exclamation);
  EXPECT_EQ(Ui->Messages[1].Text, QStringLiteral("Error while importing, aborting"));
  EXPECT_EQ(Main->EditingForms().Count(), 0u);

  // Another file takes the place: the broken file imports silently from now on.
  Main->DisplayEditingWindow(&FileOf("chronicle.str"), "");
  // Displaying another file moves the listening to it, so the broken file's second import fails
  // without any message.
  EXPECT_EQ(Main->EventFile(), &FileOf("chronicle.str"));
  Ui->ClearRecord();
  file.Import(Main->Project());
  EXPECT_FALSE(file.Imported);
  EXPECT_TRUE(Ui->Messages.empty());
}

TEST_F(EditingFormsTest, EditingFormByFileMatchesTheVeryFileObject) {
  varn::File& chronicle = FileOf("chronicle.str");
  // Matching is by pointer, so a null file or a file without a window gives null.
  EXPECT_EQ(Main->EditingFormByFile(nullptr), nullptr);
  EXPECT_EQ(Main->EditingFormByFile(&chronicle), nullptr);
  Main->DisplayEditingWindow(&chronicle, "");
  EXPECT_EQ(Main->EditingFormByFile(&chronicle), FormOf("chronicle.str"));
  EXPECT_EQ(Main->EditingFormByFile(&FileOf("textdb.str")), nullptr);
}

TEST_F(EditingFormsTest, AddSetsKeyProjectAndFileOnceAndRejectsOtherFormats) {
  varn::File& chronicle = FileOf("chronicle.str");
  EditingForm& form = Main->EditingForms().Add(Main->Project(), &chronicle, "chronicle.str");
  EXPECT_EQ(form.Key(), "chronicle.str");
  // The lookup uses an upper-case key and still finds the form, so Item matches keys
  // case-insensitively.
  EXPECT_EQ(&Main->EditingForms().Item("CHRONICLE.STR").operator*(), &form);
  // Not shown until its first SetFocus.
  EXPECT_EQ(SubWindowOf(form.Widget()), nullptr);
  // A second window under the same key is refused, and the refused window is deleted.
  EXPECT_THROW(Main->EditingForms().Add(Main->Project(), &chronicle, "chronicle.str"), VarnError);
  // The refused duplicate is deleted at once, so only the first form is alive.
  EXPECT_EQ(FakeEditingForm::Alive, 1);
  // A form's file can be set only once; setting it again throws.
  EXPECT_THROW(form.SetFile(&chronicle), VarnError);
}

TEST_F(EditingFormsTest, ClearDestroysAndDeletesEveryWindow) {
  Main->DisplayEditingWindow(&FileOf("chronicle.str"), "");
  Main->DisplayEditingWindow(&FileOf("textdb.str"), "");
  EXPECT_EQ(FakeEditingForm::Alive, 2);
  Main->EditingForms().Clear();
  EXPECT_EQ(FakeEditingForm::Alive, 0);
  EXPECT_EQ(Main->EditingForms().Count(), 0u);
  // Only the project window is left.
  EXPECT_EQ(Main->MdiArea()->subWindowList().size(), 1);
}

}  // namespace
}  // namespace varn::test
