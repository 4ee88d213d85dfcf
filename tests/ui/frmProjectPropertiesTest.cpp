// The project properties dialog: the editable ticks that rename data files, the prefix
// that renames every prefixed name, in-place renaming, and what closing asks and writes.
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include "project/File.h"
#include "project/VarnProject.h"
#include "projectwin/frmCheckFilesExist.h"
#include "projectwin/frmProjectProperties.h"
#include "textio/FileAccess.h"
#include "ui/ProjectWindowsKit.h"
#include "widgets/ListView.h"
#include "widgets/TextCodec.h"

namespace varn::test {
namespace {

// Fixture for the dialog tests: each test starts on projects/demo.vep with a new properties dialog
// that is built on the main window and takes it as its parent.
class frmProjectPropertiesTest : public ProjectWindowsTest {
 protected:
  // The project is opened before the dialog is built because the tests expect the dialog to show
  // that project's prefix, title and files from the start.
  void SetUp() override {
    ProjectWindowsTest::SetUp();
    Open("projects/demo.vep");
    Dialog = std::make_unique<frmProjectProperties>(*Main, Main.get());
    List = Child<ListView>(Dialog.get(), "lstFiles");
  }
  // The dialog holds a reference to the main window, so it is destroyed before the base teardown
  // runs.
  void TearDown() override {
    Dialog.reset();
    ProjectWindowsTest::TearDown();
  }
  QLineEdit* Box(const char* name) { return Child<QLineEdit>(Dialog.get(), name); }
  // Reads the name the project will actually use for the keyed file's data, not the list text.
  // This lets each test check that the list and the project agree.
  std::string DataName(const char* key) { return FileOf(key).DataSource().FileName(); }
  // Setting the text alone changes nothing. The dialog applies a prefix when the box loses focus,
  // so LeaveFocus is what runs the check and the renaming. Closing also applies a prefix that is
  // still being typed, as a later test shows.
  void TypePrefix(const char* text) {
    Box("txtPrefix")->setText(QString::fromUtf8(text));
    LeaveFocus(Box("txtPrefix"));
  }

  std::unique_ptr<frmProjectProperties> Dialog;
  ListView* List = nullptr;
};

// The project stores the prefix as "DEMO_" but the box shows it without the underscore. The list
// holds all eight files, the dummy one included. A tick marks a file as editable, and column 1
// holds the file's .str key.
TEST_F(frmProjectPropertiesTest, ShowsTheProjectWithThePrefixWithoutItsUnderscore) {
  EXPECT_EQ(Dialog->windowTitle(), QStringLiteral("Project Properties"));
  EXPECT_EQ(Box("txtPrefix")->text(), QStringLiteral("DEMO"));
  EXPECT_EQ(Box("txtTitle")->text(), QStringLiteral("Deep Delta"));
  EXPECT_EQ(Box("txtGamefile")->text(), QStringLiteral("DEMO_gamefile.txt"));
  EXPECT_EQ(Box("txtNewsprite")->text(), QStringLiteral("newsprite.txt"));
  EXPECT_EQ(Box("txtGreatLibrary")->text(), QStringLiteral("DEMO_library.txt"));
  ASSERT_EQ(List->ItemCount(), 8);
  EXPECT_TRUE(ListView::IsChecked(ItemOf(*List, "units.str")));
  EXPECT_FALSE(ListView::IsChecked(ItemOf(*List, "terrain.str")));
  EXPECT_EQ(ItemOf(*List, "raiders.str")->text(1), QStringLiteral("raiders.str"));
}

// Each case clicks one file's tick. Ticking terrain (unticked) makes it editable and adds the
// prefix: terrain.txt becomes DEMO_terrain.txt. Unticking units removes DEMO_ and leaves
// units.txt. A name that already holds "_" keeps its name when ticked. A name that does not begin
// with DEMO_ has nothing to remove when unticked.
TEST_F(frmProjectPropertiesTest, TickingAndUntickingRenamesOnlyWhereThePrefixDecides) {
  struct Case {
    const char* Key;
    // Renaming first goes through the same in-place path a user edit takes, so the name is already
    // changed when the tick is clicked.
    const char* RenameFirst;  // an in-place rename before the click, or null
    const char* Name;         // the data file name afterwards
    // The file's editable flag after the click.
    bool Editable;
  };
  const Case cases[] = {
      {"terrain.str", nullptr, "DEMO_terrain.txt", true},  // ticked: prefixed
      {"units.str", nullptr, "units.txt", false},          // unticked: prefix dropped
      {"chronicle.str", "old_chronicle.txt", "old_chronicle.txt", true},  // "_" already
      {"lore.str", "lore_v2.txt", "lore_v2.txt", false},  // not beginning with DEMO_
  };
  // The cases run one after another on the same dialog, so each click acts on the state the
  // earlier ones left.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Key);
    QTreeWidgetItem* item = ItemOf(*List, c.Key);
    if (c.RenameFirst != nullptr) List->FinishLabelEdit(item, QString::fromLatin1(c.RenameFirst));
    // Set by hand so the check below shows that a click clears it: a renamed or retargeted file
    // counts as not imported again.
    FileOf(c.Key).Imported = true;
    ClickCheckBox(item);
    EXPECT_EQ(TextCodec::FromQString(item->text(0)), c.Name);
    EXPECT_EQ(DataName(c.Key), c.Name);
    EXPECT_EQ(FileOf(c.Key).Editable, c.Editable);
    EXPECT_FALSE(FileOf(c.Key).Imported);
  }
  // Ticking the unticked units.txt again brings its project copy back.
  ClickCheckBox(ItemOf(*List, "units.str"));
  // A second click reverses the first: the prefix goes back on and the project copy is used again.
  EXPECT_EQ(DataName("units.str"), "DEMO_units.txt");
}

// Typing MOD swaps DEMO_ for MOD_ on every list name and data name that began with DEMO_. Names
// without it stay as they are, among them raiders, terrain, chronicle, ambience and newsprite.txt.
// The gamefile and great-library boxes change at once.
TEST_F(frmProjectPropertiesTest, NewPrefixRenamesEveryNameThatCarriedTheOldOne) {
  TypePrefix("MOD");
  // The prefix is typed without the underscore, but the project stores it with one.
  EXPECT_EQ(Main->Project()->Prefix, "MOD_");
  // Renaming keeps each item in the position it had.
  EXPECT_EQ(ItemTexts(*List),
            (std::vector<std::string>{"MOD_lore.txt", "MOD_units.txt", "raiders.txt", "terrain.txt",
                                      "chronicle.txt", "MOD_textdb.txt", "ambience.txt",
                                      "MOD_glicons.txt"}));
  EXPECT_EQ(DataName("lore.str"), "MOD_lore.txt");
  EXPECT_EQ(DataName("glicons.str"), "MOD_glicons.txt");
  EXPECT_EQ(DataName("raiders.str"), "raiders.txt");
  EXPECT_EQ(Box("txtGamefile")->text(), QStringLiteral("MOD_gamefile.txt"));
  EXPECT_EQ(Box("txtGreatLibrary")->text(), QStringLiteral("MOD_library.txt"));
  EXPECT_EQ(Box("txtNewsprite")->text(), QStringLiteral("newsprite.txt"));
  // The three special files follow only when the dialog closes.
  EXPECT_EQ(Main->Project()->Gamefile()->FileName(), "DEMO_gamefile.txt");
}

// A prefix holding an underscore, a slash or a leading space is refused. Each refusal shows
// exactly one message and puts "DEMO" back in the box. The project's prefix and the data names
// stay unchanged.
TEST_F(frmProjectPropertiesTest, RefusedPrefixesBringThePreviousOneBack) {
  for (const char* typed : {"MY_PRJ", "A/B", " X"}) {
    SCOPED_TRACE(typed);
    // The record is cleared so that each case counts only its own message.
    Ui->ClearRecord();
    TypePrefix(typed);
    EXPECT_EQ(Box("txtPrefix")->text(), QStringLiteral("DEMO"));
    EXPECT_EQ(Main->Project()->Prefix, "DEMO_");
    EXPECT_EQ(DataName("lore.str"), "DEMO_lore.txt");
    ASSERT_EQ(Ui->Messages.size(), 1u);
  }
  // The underscore case is repeated so the exact message text and its lack of an icon can be
  // checked.
  TypePrefix("MY_PRJ");
  EXPECT_EQ(Ui->Messages.back().Text, QStringLiteral("You may not put a '_' in your prefix"));
  EXPECT_EQ(Ui->Messages.back().Icon, MsgIcon::None);
}

// An accepted in-place rename changes only the file name: the data source keeps its "./game/"
// path, and no message is shown.
TEST_F(frmProjectPropertiesTest, InPlaceRenamePointsTheDataFileAtTheNewNameOrIsRefused) {
  QTreeWidgetItem* item = ItemOf(*List, "terrain.str");
  List->FinishLabelEdit(item, QStringLiteral("marsh.txt"));
  EXPECT_EQ(DataName("terrain.str"), "marsh.txt");
  EXPECT_EQ(FileOf("terrain.str").DataSource().Path(), "./game/");
  EXPECT_TRUE(Ui->Messages.empty());

  // Characters the code page cannot hold, a folder, or nothing at all: the old name stays.
  for (const QString& refused :
       {QStringLiteral("\u6c34.txt"), QStringLiteral("../x.txt"), QString()}) {
    // Each refused name is tried against the accepted "marsh.txt". The item text is reset to it
    // and one message is recorded for each try.
    Ui->ClearRecord();
    List->FinishLabelEdit(item, refused);
    EXPECT_EQ(item->text(0), QStringLiteral("marsh.txt"));
    EXPECT_EQ(DataName("terrain.str"), "marsh.txt");
    EXPECT_EQ(Ui->Messages.size(), 1u);
  }
}

// This test drives the real item editor instead of calling FinishLabelEdit directly. The dialog is
// shown so that the editor widgets become visible and can be found.
TEST_F(frmProjectPropertiesTest, EditingAnItemInPlaceGoesThroughTheSameChecks) {
  Dialog->show();
  QTreeWidgetItem* item = ItemOf(*List, "terrain.str");
  const auto editTo = [&](const QString& text) {
    List->setCurrentItem(item);
    List->editItem(item, 0);
    QLineEdit* editor = nullptr;  // the editor of an earlier edit may still wait to be deleted
    for (QLineEdit* open : List->findChildren<QLineEdit*>()) {
      if (open->isVisible()) editor = open;
    }
    ASSERT_NE(editor, nullptr);
    editor->setText(text);
    // Return commits the editor, but the view acts on the commit only when events are processed,
    // hence the processEvents call that follows.
    PressKey(editor, Qt::Key_Return);
    QApplication::processEvents();  // the view commits the edit on its next turn
  };
  // The slash is refused, so the item goes back to terrain.txt and exactly one message is shown.
  editTo(QStringLiteral("bad/name.txt"));
  EXPECT_EQ(item->text(0), QStringLiteral("terrain.txt"));
  EXPECT_EQ(DataName("terrain.str"), "terrain.txt");
  EXPECT_EQ(Ui->Messages.size(), 1u);
  editTo(QStringLiteral("fens.txt"));
  EXPECT_EQ(item->text(0), QStringLiteral("fens.txt"));
  EXPECT_EQ(DataName("terrain.str"), "fens.txt");
}

// Unticking textdb.str leaves the project using the game's default textdb.txt, so closing asks
// first. Answering No keeps the dialog open and applies nothing, the changed title included.
TEST_F(frmProjectPropertiesTest, NoToTheDefaultStringsFileKeepsTheDialogOpenAndUnapplied) {
  Dialog->show();
  ClickCheckBox(ItemOf(*List, "textdb.str"));
  Box("txtTitle")->setText(QStringLiteral("New Title"));
  // Answers are used in order by the next questions asked, so this No answers the question about
  // textdb.txt.
  Ui->Answers.push_back(MsgAnswer::No);
  Dialog->close();  // the close box asks the same as the Close button
  EXPECT_TRUE(Dialog->isVisible());
  EXPECT_EQ(Main->Project()->Title, "Deep Delta");
  ASSERT_EQ(Ui->Messages.size(), 1u);
  EXPECT_EQ(Ui->Messages[0].Text,
            QStringLiteral("You have selected to use the default textdb.txt\r\nThis is "
                           "inadvisable.  Proceed?"));
  EXPECT_EQ(Ui->Messages[0].Buttons, MsgButtons::YesNo);

  // Yes goes on to the same question for the icon file, which is still ticked.
  Ui->Answers.push_back(MsgAnswer::Yes);
  // Only one Yes is queued, and it is enough for the close to finish and the new title to be
  // applied.
  Child<QPushButton>(Dialog.get(), "cmdClose")->click();
  EXPECT_FALSE(Dialog->isVisible());
  EXPECT_EQ(Main->Project()->Title, "New Title");
}

// Ticking terrain points it at DEMO_terrain.txt, and the newsprite box now names
// DEMO_newsprite.txt. Neither file exists, so on Close the missing-files dialog lists both. The
// project file is written only after that dialog is done.
TEST_F(frmProjectPropertiesTest, ClosingRunsTheMissingFilesDialogThenWritesTheProjectFile) {
  Dialog->show();
  Box("txtTitle")->setText(QStringLiteral("Deeper Delta"));
  Box("txtNewsprite")->setText(QStringLiteral("DEMO_newsprite.txt"));
  ClickCheckBox(ItemOf(*List, "terrain.str"));
  bool seen = false;
  // The queued handler runs when a modal dialog of that name opens. It checks that the file has
  // not yet been written, then copies the defaults.
  Ui->Modals.push_back(
      {QStringLiteral("frmCheckFilesExist"), [&](QDialog& check) {
         seen = true;
         // The project file is written only after this dialog.
         EXPECT_EQ(Read("projects/demo.vep").find("Deeper Delta"), std::string::npos);
         EXPECT_EQ(ItemTexts(*Child<ListView>(&check, "lstFiles")),
                   (std::vector<std::string>{"DEMO_terrain.txt", "DEMO_newsprite.txt"}));
         Child<QPushButton>(&check, "cmdCopyDefault")->click();
       }});
  Child<QPushButton>(Dialog.get(), "cmdClose")->click();
  EXPECT_TRUE(seen);
  EXPECT_FALSE(Dialog->isVisible());
  // Copy Default fills each new prefixed file from the game file of the same name without the
  // prefix.
  EXPECT_EQ(Read("game/DEMO_terrain.txt"), Read("game/terrain.txt"));
  EXPECT_EQ(Read("game/DEMO_newsprite.txt"), Read("game/newsprite.txt"));
  const std::string saved = Read("projects/demo.vep");
  // The saved project uses CRLF lines. The terrain entry is followed by a line reading True.
  EXPECT_NE(saved.find("\r\nDeeper Delta\r\n"), std::string::npos);
  EXPECT_NE(saved.find("\r\nDEMO_newsprite.txt\r\n"), std::string::npos);
  EXPECT_NE(saved.find("\r\nDEMO_terrain.txt\r\nTrue\r\n"), std::string::npos);
}

// Close takes the prefix left in the box even though focus never left it. The units data, the
// gamefile name and a new DD_textdb.txt all follow the new prefix.
TEST_F(frmProjectPropertiesTest, ClosingTakesAPrefixStillBeingTyped) {
  Dialog->show();
  const std::string before = Read("projects/demo.vep");
  Box("txtPrefix")->setText(QStringLiteral("DD"));  // no focus change before Close
  Child<QPushButton>(Dialog.get(), "cmdClose")->click();
  EXPECT_EQ(Main->Project()->Prefix, "DD_");
  EXPECT_EQ(DataName("units.str"), "DD_units.txt");
  EXPECT_EQ(Main->Project()->Gamefile()->FileName(), "DD_gamefile.txt");
  // The new strings data file is copied from the game's textdb.txt, which names the game's
  // gl_str.txt and not DEMO_gl_str.txt: the error says so, the dialog still closes, and
  // the project file is left as it was.
  EXPECT_EQ(Read("game/DD_textdb.txt"), Read("game/textdb.txt"));
  EXPECT_TRUE(Ui->Showed(QStringLiteral("No line containing DEMO_gl_str.txt in DD_textdb.txt")));
  EXPECT_FALSE(Dialog->isVisible());
  // The textdb error stops the write, so the project file is byte-for-byte unchanged even though
  // the dialog closed.
  EXPECT_EQ(Read("projects/demo.vep"), before);
}

// Three titles are refused on Close: an empty one, one holding "//", and one with a leading space.
// Each refusal keeps the dialog open with one message. The title and the project file stay
// unchanged.
TEST_F(frmProjectPropertiesTest, ATitleTheProjectFileCannotHoldKeepsTheDialogOpen) {
  Dialog->show();
  const std::string before = Read("projects/demo.vep");
  for (const QString& title : {QString(), QStringLiteral("a//b"), QStringLiteral(" padded")}) {
    Ui->ClearRecord();
    Box("txtTitle")->setText(title);
    Child<QPushButton>(Dialog.get(), "cmdClose")->click();
    EXPECT_TRUE(Dialog->isVisible());
    EXPECT_EQ(Ui->Messages.size(), 1u);
  }
  EXPECT_EQ(Main->Project()->Title, "Deep Delta");
  EXPECT_EQ(Read("projects/demo.vep"), before);
}

}  // namespace
}  // namespace varn::test
