// A modder's whole road through the project windows: a project built from the sample
// game's file list, a prefix set, the missing files copied, a plain-text file edited,
// everything exported, and the bytes on disk checked.
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

#include "editor/frmEditingNoStructure.h"
#include "project/File.h"
#include "project/VarnProject.h"
#include "projectwin/frmProject.h"
#include "textio/FileAccess.h"
#include "ui/ProjectWindowsKit.h"
#include "widgets/ListView.h"

namespace varn::test {
namespace {

TEST_F(ProjectWindowsTest, GamefileToExportedModification) {
  Main->resize(1000, 800);
  Main->show();
  const std::string chronicle = Read("game/chronicle.txt");
  const std::string textdb = Read("game/textdb.txt");
  const std::string gamefile = Read("game/gamefile.txt");

  // Project > Read from Gamefile.txt, then "Save project as...".
  Ui->FileChoices.push_back(QPathOf("game/gamefile.txt"));
  Ui->FileChoices.push_back(QPathOf("projects/tide.vep"));

  // The properties dialog: a prefix, a title, the project's own game file list, and
  // three files made the project's own.
  Ui->Modals.push_back(
      {QStringLiteral("frmProjectProperties"), [&](QDialog& dialog) {
         auto* prefix = Child<QLineEdit>(&dialog, "txtPrefix");
         prefix->setText(QStringLiteral("TIDE"));
         LeaveFocus(prefix);
         Child<QLineEdit>(&dialog, "txtTitle")->setText(QStringLiteral("Tide Run"));
         Child<QLineEdit>(&dialog, "txtGamefile")->setText(QStringLiteral("TIDE_gamefile.txt"));
         auto* list = Child<ListView>(&dialog, "lstFiles");
         for (const char* key : {"chronicle.str", "textdb.str", "glicons.str"}) {
           ClickCheckBox(ItemOf(*list, key));
         }
         EXPECT_EQ(ItemTexts(*list),
                   (std::vector<std::string>{"lore.txt", "units.txt", "raiders.txt", "terrain.txt",
                                             "TIDE_chronicle.txt", "TIDE_textdb.txt",
                                             "ambience.txt", "TIDE_glicons.txt"}));
         Child<QPushButton>(&dialog, "cmdClose")->click();
       }});
  // The missing-files dialog: the strings data file and the strings file were copied on the
  // way; two files are left to copy.
  Ui->Modals.push_back({QStringLiteral("frmCheckFilesExist"), [](QDialog& check) {
                          EXPECT_EQ(
                              ItemTexts(*Child<ListView>(&check, "lstFiles")),
                              (std::vector<std::string>{"TIDE_chronicle.txt", "TIDE_glicons.txt"}));
                          Child<QPushButton>(&check, "cmdCopyDefault")->click();
                        }});
  Main->ReadFromGamefile();
  ASSERT_TRUE(Ui->Modals.empty());
  ASSERT_NE(Main->Project(), nullptr);
  EXPECT_EQ(Main->Project()->Prefix, "TIDE_");

  EXPECT_EQ(Read("game/TIDE_chronicle.txt"), chronicle);
  EXPECT_EQ(Read("game/TIDE_glicons.txt"), Read("game/glicons.txt"));
  EXPECT_EQ(Read("game/TIDE_textdb.txt"),
            "; Text tables that the game reads at start-up.\r\n"
            "; Each table is named in double quotes.\r\n"
            "TEXT_TABLES {\r\n"
            " \"TIDE_gl_str.txt\"\r\n"
            "}\r\n");
  EXPECT_EQ(Read("game/TIDE_gl_str.txt"), Read("game/gl_str.txt"));
  EXPECT_EQ(Read("game/textdb.txt"), textdb);
  const std::string project = Read("projects/tide.vep");
  EXPECT_EQ(project.rfind("0.1\r\nTIDE_\r\nTide Run\r\n", 0), 0u) << project;
  EXPECT_NE(project.find("TIDE_chronicle.txt\r\nTrue\r\n0\r\n"), std::string::npos);

  // The project window opens the chronicle in the plain-text window.
  auto* window = dynamic_cast<frmProject*>(Main->ProjectWindow());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Tide Run"));
  auto* list = Child<ListView>(window, "lstFiles");
  list->clearSelection();
  list->setCurrentItem(ItemOf(*list, "chronicle.str"));
  PressKey(list, Qt::Key_Return);
  auto* editor = dynamic_cast<frmEditingNoStructure*>(
      Main->EditingFormByFile(&*Main->Project()->Files().Item("chronicle.str")));
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(ShownCaption(editor), QStringLiteral("Editing TIDE_chronicle.txt"));
  auto* text = Child<QPlainTextEdit>(editor, "txtFile");
  text->moveCursor(QTextCursor::Start);
  text->insertPlainText(QStringLiteral("The tide turned early.\n"));
  LeaveFocus(text);

  // Export selected writes the edited file; closing with Yes writes the file list too.
  Child<QPushButton>(window, "cmdSelectAll")->click();
  Child<QPushButton>(window, "cmdExport")->click();
  EXPECT_EQ(Read("game/TIDE_chronicle.txt"), "The tide turned early.\r\n" + chronicle);
  EXPECT_EQ(Read("game/chronicle.txt"), chronicle);

  Ui->Answers.push_back(MsgAnswer::Yes);
  EXPECT_TRUE(Main->close());
  EXPECT_EQ(Read("game/TIDE_gamefile.txt"),
            "lore.txt\r\nunits.txt\r\nraiders.txt\r\nterrain.txt\r\nTIDE_chronicle.txt\r\n"
            "TIDE_textdb.txt\r\nambience.txt\r\nTIDE_glicons.txt\r\nTide Run\r\nnewsprite.txt\r\n"
            "library.txt\r\n");
  EXPECT_EQ(Read("game/gamefile.txt"), gamefile);
  EXPECT_EQ(Read("game/TIDE_chronicle.txt"), "The tide turned early.\r\n" + chronicle);
  EXPECT_TRUE(Ui->Showed(QStringLiteral("Export all files now?")));
}

}  // namespace
}  // namespace varn::test
