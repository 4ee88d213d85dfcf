/*
 * Checks the main editor window through its menus, status bar, start page and project commands,
 * with the dialogs and message boxes answered by a scripted user interface. The ShellTest fixture
 * supplies the window, a sample project folder, fake editing forms and counters that the tests
 * read after each command. Answers and file choices are queued before a command runs and are used
 * in order, and the recorded dialogs and messages are checked afterwards. The ShellStartTest cases
 * build their own window to follow how the settings file is found and rejected at start-up.
 */
#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QToolBar>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "project/Files.h"
#include "project/VarnProject.h"
#include "textio/FileAccess.h"
#include "textio/VarnError.h"
#include "ui/ShellTestKit.h"

namespace varn::test {
namespace {

// Reads the whole file in binary mode, so line endings come back byte for byte. A file that cannot
// be opened gives an empty string, which the tests use to tell that a file was never written.
std::string ReadBytes(const std::string& fullName) {
  std::ifstream in(fullName, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// --- The window and its menus ------------------------------------------------------------

TEST_F(ShellTest, MenuItemsCarryTheirCaptionsAndStartStates) {
  // Caption keeps the ampersand that marks the access key, and Enabled is the state the item must
  // have before any project is open.
  struct Item {
    const char* Name;
    const char* Caption;
    bool Enabled;
  };
  const Item items[] = {
      {"mnuProjectNew", "&New", true},
      {"mnuProjectOpen", "&Open", true},
      {"mnuProjectGamefile", "Read from &Gamefile.txt", true},
      {"mnuProjectProperties", "&Properties", true},
      {"mnuProjectExit", "E&xit", true},
      {"mnuViewToolbar", "&Toolbar", true},
      {"mnuViewStatusBar", "&Status bar", true},
      {"mnuViewProblems", "&Problems", true},
      {"mnuEditFindInProject", "&Find in project", true},
      {"mnuToolsMassModify", "&Mass modify", false},
      {"mnuToolsGL", "&Great Library", false},
      {"mnuWindowProject", "&Project window", true},
      {"mnuWindowCloseAll", "Close &All", true},
      {"mnuTreeJumpTo", "&Jump to", true},
      {"mnuTreeConnect", "&Connect to existing", true},
      {"mnuTreeAddNew", "&Add new", true},
      {"mnuTreeInsert", "&Insert between", true},
      {"mnuTreeRemove", "&Remove", true},
      {"mnuFieldMassModify", "&Mass modify...", true},
      {"mnuFieldJumpTo", "&Jump to", true},
      {"mnuFieldRevertToGame", "&Revert to game value", true},
      {"mnuEntryPrerequisite", "Add as &Prerequisite", true},
      {"mnuEntryConsequence", "Add as &Consequence", true},
  };
  // ASSERT_NE ends the test at the first missing item, because the next two checks dereference the
  // action.
  for (const Item& item : items) {
    QAction* action = Main->MenuItem(QString::fromLatin1(item.Name));
    ASSERT_NE(action, nullptr) << item.Name;
    EXPECT_EQ(action->text().toStdString(), item.Caption) << item.Name;
    EXPECT_EQ(action->isEnabled(), item.Enabled) << item.Name;
  }
  // The toolbar starts hidden and the status bar shown, and the checks on the two View items must
  // agree with that.
  EXPECT_FALSE(Main->MenuItem(QStringLiteral("mnuViewToolbar"))->isChecked());
  EXPECT_TRUE(Main->MenuItem(QStringLiteral("mnuViewStatusBar"))->isChecked());
  EXPECT_EQ(Main->MenuItem(QStringLiteral("mnuEditFindInProject"))->shortcut(),
            QKeySequence(QStringLiteral("Ctrl+Shift+F")));
}

// Only the five main menus appear in the menu bar, and only Edit has no access key. The Tree,
// Field and Entry menus exist but are not among the bar's actions.
TEST_F(ShellTest, MenuBarShowsItsMenusAndHoldsTheContextMenusBack) {
  QStringList titles;
  for (QAction* action : Main->menuBar()->actions()) titles << action->text();
  EXPECT_EQ(titles, QStringList({QStringLiteral("&Project"), QStringLiteral("Edit"),
                                 QStringLiteral("&View"), QStringLiteral("&Tools"),
                                 QStringLiteral("&Window")}));
  EXPECT_EQ(Main->TreeMenu()->title(), QStringLiteral("Tree"));
  EXPECT_EQ(Main->FieldMenu()->title(), QStringLiteral("Field"));
  EXPECT_EQ(Main->EntryMenu()->title(), QStringLiteral("Entry"));
  EXPECT_EQ(Main->windowTitle(), QStringLiteral("Varn Editor"));
}

TEST_F(ShellTest, StatusBarHasFourPanelsAndStatusWritesTheFirst) {
  QStatusBar* bar = Main->findChild<QStatusBar*>(QStringLiteral("stbStatus"));
  ASSERT_NE(bar, nullptr);
  // FindDirectChildrenOnly counts only the labels placed on the bar itself, in the order they were
  // added; the first is the message panel and the last holds the version text.
  const QList<QLabel*> panels = bar->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
  ASSERT_EQ(panels.size(), 4);
  EXPECT_EQ(panels[1]->text(), QStringLiteral("INS"));
  EXPECT_EQ(panels[2]->text(), QStringLiteral("CAPS"));
  EXPECT_TRUE(panels[3]->text().contains(QStringLiteral("0.1")));
  // The byte 0x85 in the status text has to reach the first panel as the single character U+2026.
  Main->Status("Importing units.txt \x85");
  EXPECT_EQ(panels[0]->text(), QStringLiteral("Importing units.txt \u2026"));
}

TEST_F(ShellTest, ViewItemsToggleToolbarAndStatusBar) {
  // A child widget reports isVisible false while its top-level window is hidden, so the window is
  // shown before any visibility is checked.
  Main->show();
  auto* toolbar = Main->findChild<QToolBar*>(QStringLiteral("clbToolBar"));
  ASSERT_NE(toolbar, nullptr);
  EXPECT_FALSE(toolbar->isVisible());
  Click("mnuViewToolbar");
  EXPECT_TRUE(toolbar->isVisible());
  EXPECT_TRUE(Main->MenuItem(QStringLiteral("mnuViewToolbar"))->isChecked());
  Click("mnuViewToolbar");
  EXPECT_FALSE(toolbar->isVisible());

  Click("mnuViewStatusBar");
  EXPECT_FALSE(Main->statusBar()->isVisible());
  EXPECT_FALSE(Main->MenuItem(QStringLiteral("mnuViewStatusBar"))->isChecked());
  Click("mnuViewStatusBar");
  EXPECT_TRUE(Main->statusBar()->isVisible());
  EXPECT_TRUE(Main->MenuItem(QStringLiteral("mnuViewStatusBar"))->isChecked());
}

// The fixture runs from the sample folder, so every path is relative and ends in a slash, and
// there is no project and no child window yet.
TEST_F(ShellTest, SettingsComeFromTheIniFileOfTheCurrentFolder) {
  EXPECT_EQ(Main->Language(), "English");
  EXPECT_EQ(Main->VarnPath(), "./game/");
  EXPECT_EQ(Main->StructurePath(), "./structures/");
  EXPECT_EQ(Main->TempPath(), "./tmp/");
  EXPECT_EQ(Main->Settings().DefaultProjectRef.FileName(), "default.vep");
  EXPECT_EQ(Main->Project(), nullptr);
  EXPECT_TRUE(Main->MdiArea()->subWindowList().isEmpty());
}

// --- Start-up: locating the settings file ---------------------------------------------

TEST(ShellStartTest, LocatingTheIniFileRetriesAfterAMissAndCancelEndsTheProgram) {
  // Only elsewhere/VarnEd.ini exists, so the first path offered is missed, an error is shown, and
  // a second locate dialog is opened.
  TempDir dir;
  dir.Write("elsewhere/VarnEd.ini", "0.1\r\nLanguage\tEnglish\r\n");
  {
    auto ui = std::make_unique<ScriptedUserInterface>();
    // A reference is kept before ownership moves into frmMain, so the script can still be set and
    // read afterwards.
    ScriptedUserInterface& script = *ui;
    frmMain main(std::move(ui));
    script.FileChoices = {QString::fromStdString(dir.Path() + "nothing/VarnEd.ini"),
                          QString::fromStdString(dir.Path() + "elsewhere/VarnEd.ini")};
    EXPECT_TRUE(main.Start(dir.Path(), "VarnEd.ini"));
    EXPECT_EQ(main.Language(), "English");
    ASSERT_EQ(script.Dialogs.size(), 2u);
    EXPECT_EQ(script.Dialogs[0].Request.Title, QStringLiteral("Please locate ini file"));
    EXPECT_TRUE(script.Showed(QStringLiteral("File not found")));
  }
  {
    auto ui = std::make_unique<ScriptedUserInterface>();
    ScriptedUserInterface& script = *ui;
    frmMain main(std::move(ui));
    // An empty file choice cancels the locate dialog, and Start then returns false.
    script.FileChoices = {QString()};
    EXPECT_FALSE(main.Start(dir.Path(), "VarnEd.ini"));
  }
}

// The first line of the settings file is the version; 0.2 differs from the accepted 0.1.
TEST(ShellStartTest, WrongIniVersionEndsTheProgramAfterTheWarning) {
  TempDir dir;
  dir.Write("VarnEd.ini", "0.2\r\nLanguage\tEnglish\r\n");
  auto ui = std::make_unique<ScriptedUserInterface>();
  ScriptedUserInterface& script = *ui;
  frmMain main(std::move(ui));
  EXPECT_FALSE(main.Start(dir.Path(), "VarnEd.ini"));
  EXPECT_EQ(script.Messages.size(), 1u);
  // A wrong version ends start-up with one message and never asks for another file.
  EXPECT_TRUE(script.Dialogs.empty());
}

TEST(ShellStartTest, AnIniFileTheEditorCannotTakeEndsTheProgramAfterSayingWhy) {
  TempDir dir;
  dir.Write("VarnEd.ini", "0.1\r\nProjectPath\t" + std::string(5000, 'p') + "\r\n");
  auto ui = std::make_unique<ScriptedUserInterface>();
  ScriptedUserInterface& script = *ui;
  frmMain main(std::move(ui));
  EXPECT_FALSE(main.Start(dir.Path(), "VarnEd.ini"));
  ASSERT_EQ(script.Messages.size(), 1u);
  EXPECT_TRUE(script.Messages[0].Text.startsWith(
      QStringLiteral("VarnEd.ini, line 2: the ProjectPath is longer than 4096 characters")))
      << script.Messages[0].Text.toStdString();
}

// --- New, Open, Read from Gamefile.txt --------------------------------------------------

TEST_F(ShellTest, NewStartsFromTheDefaultProjectAndSavesUnderTheChosenName) {
  // The bytes of default.vep are taken first so the test can prove New never writes back to the
  // template.
  const std::string defaultBytes = ReadBytes(SamplePath("projects/default.vep"));
  // The single queued choice answers the Save project as dialog.
  Ui->FileChoices.push_back(SampleQPath("projects/mine.vep"));
  Click("mnuProjectNew");

  ASSERT_NE(Main->Project(), nullptr);
  ASSERT_EQ(Ui->Dialogs.size(), 1u);
  EXPECT_TRUE(Ui->Dialogs[0].Save);
  EXPECT_EQ(Ui->Dialogs[0].Request.Title, QStringLiteral("Save project as..."));
  EXPECT_EQ(Ui->Dialogs[0].Request.Filter,
            QStringLiteral("Project files (*.vep)|*.vep|All files (*.*)|*.*"));
  EXPECT_EQ(Main->Project()->ProjectFile()->FileName(), "mine.vep");
  EXPECT_EQ(PropertiesRuns, 1);
  // The properties dialog is preceded by writing the project file, under its new name.
  EXPECT_FALSE(ReadBytes(SamplePath("projects/mine.vep")).empty());
  // The new project is saved under mine.vep, while default.vep stays as it was.
  EXPECT_EQ(ReadBytes(SamplePath("projects/default.vep")), defaultBytes);
  ASSERT_NE(CreatedProjectWindow, nullptr);
  EXPECT_EQ(Main->ProjectWindow(), CreatedProjectWindow);
  EXPECT_TRUE(CreatedProjectWindow->isVisibleTo(Main.get()));
  EXPECT_TRUE(Main->MenuItem(QStringLiteral("mnuToolsGL"))->isEnabled());
  EXPECT_TRUE(Ui->Messages.empty()) << Ui->MessageTexts().join(QStringLiteral("\n")).toStdString();
}

TEST_F(ShellTest, CancellingSaveProjectAsGivesTheNewProjectUpWithoutWritingIt) {
  const std::string defaultBytes = ReadBytes(SamplePath("projects/default.vep"));
  // An empty choice cancels the Save dialog.
  Ui->FileChoices.push_back(QString());
  Click("mnuProjectNew");
  EXPECT_EQ(Main->Project(), nullptr);
  // Cancelling happens before the properties dialog, so it never runs and no project window is
  // made.
  EXPECT_EQ(PropertiesRuns, 0);
  EXPECT_EQ(ReadBytes(SamplePath("projects/default.vep")), defaultBytes);
  EXPECT_TRUE(Main->MdiArea()->subWindowList().isEmpty());
}

TEST_F(ShellTest, NewWithAMissingDefaultProjectSaysSoAndLeavesNoProject) {
  // A project is open first, so New meets the export question; the queued No lets it go on without
  // exporting.
  OpenDemo();
  std::filesystem::remove(SamplePath("projects/default.vep"));
  Ui->Answers.push_back(MsgAnswer::No);
  Click("mnuProjectNew");
  EXPECT_EQ(Main->Project(), nullptr);
  ASSERT_FALSE(Ui->Messages.empty());
  const QString text = Ui->Messages.back().Text;
  EXPECT_TRUE(text.startsWith(QStringLiteral("Could not locate the file:\r\n")));
  EXPECT_TRUE(text.contains(QStringLiteral("default.vep")));
  EXPECT_TRUE(
      text.endsWith(QStringLiteral("Ensure that the ini file ProjectPath is correctly set.")));
  EXPECT_EQ(Ui->Messages.back().Icon, MsgIcon::Exclamation);
}

TEST_F(ShellTest, NewWithADefaultProjectOfTheWrongVersionEnablesTheGreatLibraryOnly) {
  std::string bytes = ReadBytes(SamplePath("projects/default.vep"));
  // The first 0.1 followed by CRLF is taken as the version line; replacing three characters writes
  // 0.9 and keeps the line ending.
  const auto at = bytes.find("0.1\r\n");
  ASSERT_NE(at, std::string::npos);
  bytes.replace(at, 3, "0.9");
  std::ofstream(SamplePath("projects/default.vep"), std::ios::binary) << bytes;

  Click("mnuProjectNew");
  EXPECT_EQ(Main->Project(), nullptr);
  EXPECT_TRUE(Main->MenuItem(QStringLiteral("mnuToolsGL"))->isEnabled());
  // The wrong version gives one warning, and no Save dialog follows.
  EXPECT_EQ(Ui->Messages.size(), 1u);  // the version warning
  EXPECT_TRUE(Ui->Dialogs.empty());
}

TEST_F(ShellTest, OpenShowsTheProjectWindowOfTheChosenProject) {
  OpenDemo();
  ASSERT_EQ(Ui->Dialogs.size(), 1u);
  EXPECT_EQ(Ui->Dialogs[0].Request.Title, QStringLiteral("Open project"));
  EXPECT_FALSE(Ui->Dialogs[0].Save);
  // The open dialog starts in the project folder from the settings, and the title bar takes the
  // project title after a dash.
  EXPECT_EQ(Ui->Dialogs[0].Request.InitialFolder, QStringLiteral("./projects/"));
  EXPECT_EQ(Main->Project()->Title, "Deep Delta");
  EXPECT_EQ(Main->Project()->Prefix, "DEMO_");
  ASSERT_NE(CreatedProjectWindow, nullptr);
  EXPECT_EQ(Main->ActiveChild(), CreatedProjectWindow);
  EXPECT_TRUE(Ui->Messages.empty());
  EXPECT_EQ(Main->windowTitle(), QStringLiteral("Varn Editor - Deep Delta"));
}

TEST_F(ShellTest, AProjectFileGivenOnTheCommandLineOpensOrIsSaidMissing) {
  // A path from the command line is opened without a dialog; when it is missing, one message names
  // the path and no project is left.
  Main->OpenProjectFile(QStringLiteral("projects/nothing.vep"));
  EXPECT_EQ(Main->Project(), nullptr);
  ASSERT_EQ(Ui->Messages.size(), 1u);
  EXPECT_EQ(Ui->Messages.back().Text,
            QStringLiteral("The project projects/nothing.vep was not found."));
  Main->OpenProjectFile(QStringLiteral("projects/demo.vep"));
  ASSERT_NE(Main->Project(), nullptr);
  EXPECT_EQ(Main->Project()->Title, "Deep Delta");
  EXPECT_EQ(Main->ActiveChild(), CreatedProjectWindow);
  EXPECT_TRUE(Ui->Dialogs.empty());
}

TEST_F(ShellTest, TheStartPageStandsWhileNoProjectIsOpenAndOpensTheSample) {
  auto* central = Main->findChild<QStackedWidget*>(QStringLiteral("central"));
  ASSERT_NE(central, nullptr);
  // The stacked widget shows the start page whenever its current page has the object name
  // StartPage.
  const auto startShown = [&] {
    return central->currentWidget()->objectName() == QStringLiteral("StartPage");
  };
  EXPECT_TRUE(startShown());
  auto* sample = Main->findChild<QPushButton*>(QStringLiteral("cmdOpenSample"));
  ASSERT_NE(sample, nullptr);
  // The sample button is shown because the fixture runs with the sample's own settings.
  EXPECT_FALSE(sample->isHidden()) << "the sample's settings are in use";
  EXPECT_EQ(sample->accessibleName(), QStringLiteral("Open the sample project"));
  sample->click();
  ASSERT_NE(Main->Project(), nullptr);
  EXPECT_EQ(Main->Project()->Title, "Deep Delta");
  EXPECT_FALSE(startShown());
  EXPECT_EQ(Main->ActiveChild(), CreatedProjectWindow);

  // A project that cannot be read leaves no project: the start page is back, the project
  // opened before first on its list.
  Dir.Write("projects/broken.vep", "not a project\r\n");
  // The broken file has no valid contents, so opening it leaves no project and the start page
  // returns.
  Main->OpenProjectFile(QStringLiteral("projects/broken.vep"));
  EXPECT_EQ(Main->Project(), nullptr);
  EXPECT_TRUE(startShown());
  auto* recent = Main->findChild<QListWidget*>(QStringLiteral("lstRecent"));
  ASSERT_NE(recent, nullptr);
  ASSERT_GT(recent->count(), 0);
  // Deep Delta, opened before, is now first on the recent list, its entry starting with the title
  // and a dash.
  EXPECT_TRUE(recent->item(0)->text().startsWith(QStringLiteral("Deep Delta - ")))
      << recent->item(0)->text().toStdString();
}

TEST_F(ShellTest, AProjectThatFailsToLoadIsNotLeftHalfOpen) {
  std::string bytes = ReadBytes(SamplePath("projects/demo.vep"));
  // Replacing the nine characters of units.str with gone.str points the copy at a structure file
  // that does not exist.
  const auto at = bytes.find("units.str");
  ASSERT_NE(at, std::string::npos);
  bytes.replace(at, 9, "gone.str");
  std::ofstream(SamplePath("projects/broken.vep"), std::ios::binary) << bytes;

  Ui->FileChoices.push_back(SampleQPath("projects/broken.vep"));
  Click("mnuProjectOpen");
  // The load fails part way, yet no project and no child window may remain.
  EXPECT_EQ(Main->Project(), nullptr);
  // The error ends the command; its description names the missing structure file.
  ASSERT_EQ(Ui->Messages.size(), 1u);
  EXPECT_TRUE(Ui->Messages[0].Text.contains(QStringLiteral("gone.str")))
      << Ui->Messages[0].Text.toStdString();
  EXPECT_TRUE(Main->MdiArea()->subWindowList().isEmpty());
}

TEST_F(ShellTest, ExitWithoutAProjectAsksNothing) {
  Main->show();
  // With no project there is no export question, so Exit closes the window at once.
  Click("mnuProjectExit");
  EXPECT_FALSE(Main->isVisible());
  EXPECT_TRUE(Ui->Messages.empty());
}

TEST_F(ShellTest, OpenOfAMissingFileSaysFileNotFoundAndKeepsTheProject) {
  OpenDemo();
  VarnProject* before = Main->Project();
  // No answers the export question, then the missing file ends the command with File not found and
  // the old project stays.
  Ui->Answers.push_back(MsgAnswer::No);
  Ui->FileChoices.push_back(SampleQPath("projects/nothing.vep"));
  Click("mnuProjectOpen");
  EXPECT_EQ(Main->Project(), before);
  EXPECT_EQ(Ui->Messages.back().Text, QStringLiteral("File not found"));
}

// "Export all files now?" in each command that gives a project up: Cancel leaves the
// project, its windows and its files as they were.
TEST_F(ShellTest, CancelInTheExportQuestionLeavesEverythingAsItWas) {
  // Each command that gives a project up must meet the same export question first.
  const char* commands[] = {"mnuProjectNew", "mnuProjectOpen", "mnuProjectGamefile"};
  OpenDemo();
  Main->DisplayEditingWindow(&FileOf("chronicle.str"), "");
  VarnProject* project = Main->Project();
  const std::string chronicle = ReadBytes(SamplePath("game/chronicle.txt"));
  for (const char* command : commands) {
    SCOPED_TRACE(command);
    // The record is cleared per command, so exactly one message is expected each time.
    Ui->ClearRecord();
    // Only the gamefile command is given a file choice; the expectations below are the same for
    // all three.
    if (std::string(command) == "mnuProjectGamefile") {
      Ui->FileChoices.push_back(SampleQPath("game/DEMO_gamefile.txt"));
    }
    Ui->Answers.push_back(MsgAnswer::Cancel);
    Click(command);
    EXPECT_EQ(Main->Project(), project);
    EXPECT_EQ(Main->EditingForms().Count(), 1u);
    EXPECT_NE(Main->ProjectWindow(), nullptr);
    ASSERT_EQ(Ui->Messages.size(), 1u);
    EXPECT_EQ(Ui->Messages[0].Text, QStringLiteral("Export all files now?"));
    EXPECT_EQ(Ui->Messages[0].Buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(Ui->Messages[0].Icon, MsgIcon::Question);
    // Cancel must come before any saving, so the open form was never asked to save.
    EXPECT_EQ(FormOf("chronicle.str")->Saves, 0);
  }
  // After all three commands the chronicle file on disk is unchanged.
  EXPECT_EQ(ReadBytes(SamplePath("game/chronicle.txt")), chronicle);
}

TEST_F(ShellTest, OpenAnsweringNoThenCancellingTheDialogKeepsTheProject) {
  OpenDemo();
  VarnProject* project = Main->Project();
  Ui->Answers.push_back(MsgAnswer::No);
  Ui->FileChoices.push_back(QString());
  Click("mnuProjectOpen");
  EXPECT_EQ(Main->Project(), project);
  EXPECT_NE(Main->ProjectWindow(), nullptr);
}

TEST_F(ShellTest, OpenClosesThePreviousProjectsWindowsFirst) {
  OpenDemo();
  Main->DisplayEditingWindow(&FileOf("chronicle.str"), "");
  // QPointer turns null when the widget is deleted, which shows the old project window was
  // destroyed and not just hidden.
  QPointer<QWidget> oldProjectWindow = Main->ProjectWindow();
  ASSERT_EQ(FakeEditingForm::Alive, 1);
  Ui->Answers.push_back(MsgAnswer::No);
  OpenDemo();
  // The Alive counter of fake forms drops from 1 to 0, so the editing form was destroyed as well.
  EXPECT_EQ(FakeEditingForm::Alive, 0);
  EXPECT_EQ(Main->EditingForms().Count(), 0u);
  EXPECT_TRUE(oldProjectWindow.isNull());
  // The one remaining child window is the project window of the project opened again.
  EXPECT_EQ(Main->MdiArea()->subWindowList().size(), 1);
}

TEST_F(ShellTest, ExportYesSavesEveryWindowAndWritesTheFiles) {
  OpenDemo();
  // The chronicle is plain text; the project is made to edit it in place.
  varn::File& chronicle = FileOf("chronicle.str");
  // Only an editable file is written back, so the chronicle is made editable for this test.
  chronicle.Editable = true;
  Main->DisplayEditingWindow(&chronicle, "");
  FakeEditingForm* form = FormOf("chronicle.str");
  ASSERT_NE(form, nullptr);
  form->SaveText = true;
  form->TextToSave = "edited";

  Ui->Answers.push_back(MsgAnswer::Yes);
  // Yes to the export question saves each open form and writes its file before the close is
  // allowed.
  EXPECT_TRUE(Main->close()) << Ui->MessageTexts().join(QStringLiteral("\n")).toStdString();
  EXPECT_EQ(form->Saves, 1);
  EXPECT_EQ(ReadBytes(SamplePath("game/chronicle.txt")).substr(0, 6), "edited");
  // The file must start with the six bytes of edited and may hold at most two bytes more.
  EXPECT_LE(ReadBytes(SamplePath("game/chronicle.txt")).size(), 8u);
}

TEST_F(ShellTest, AnExportErrorKeepsTheProgramAndTheProjectOpen) {
  Main->show();
  OpenDemo();
  // A folder where the game file list should be: the export cannot write it.
  std::filesystem::remove(SamplePath("game/DEMO_gamefile.txt"));
  // A folder with the file's name cannot be opened for writing, so that one export fails.
  std::filesystem::create_directory(SamplePath("game/DEMO_gamefile.txt"));
  Ui->Answers.push_back(MsgAnswer::Yes);
  // close returns false after an export error and the window stays shown with its project.
  EXPECT_FALSE(Main->close());
  EXPECT_TRUE(Main->isVisible());
  EXPECT_NE(Main->Project(), nullptr);
  // The first message is the export question and the second reports the failure.
  ASSERT_EQ(Ui->Messages.size(), 2u);
  EXPECT_EQ(Ui->Messages[1].Icon, MsgIcon::Exclamation);
  // The other files were still written; the message names what was not.
  EXPECT_TRUE(Ui->Messages[1].Text.startsWith(QStringLiteral("1 file was not exported:")))
      << Ui->Messages[1].Text.toStdString();
  EXPECT_NE(Ui->Messages[1].Text.indexOf(QStringLiteral("DEMO_gamefile.txt is a folder")), -1);
  // BusyDepth back at 0 means the busy state set during the export was cleared despite the error.
  EXPECT_EQ(Ui->BusyDepth, 0);
}

TEST_F(ShellTest, ClosingTheMainWindowFollowsTheExportAnswer) {
  Main->show();
  OpenDemo();
  Main->DisplayEditingWindow(&FileOf("textdb.str"), "");
  FormOf("textdb.str")->SaveText = true;
  FormOf("textdb.str")->TextToSave = "not written\r\n";
  const std::string before = ReadBytes(SamplePath("game/DEMO_textdb.txt"));

  // Cancel keeps both the window and the project.
  Ui->Answers.push_back(MsgAnswer::Cancel);
  EXPECT_FALSE(Main->close());
  EXPECT_TRUE(Main->isVisible());
  EXPECT_NE(Main->Project(), nullptr);

  // No closes the program without saving the form or writing its text.
  Ui->Answers.push_back(MsgAnswer::No);
  Click("mnuProjectExit");
  EXPECT_FALSE(Main->isVisible());
  EXPECT_EQ(ReadBytes(SamplePath("game/DEMO_textdb.txt")), before);
  EXPECT_EQ(FormOf("textdb.str")->Saves, 0);
}

TEST_F(ShellTest, ReadFromGamefileTakesNamesTitleAndPrefixFromTheList) {
  const std::string defaultBytes = ReadBytes(SamplePath("projects/default.vep"));
  // The choices are used in order: first the gamefile to read, then the name to save the project
  // under.
  Ui->FileChoices = {SampleQPath("game/DEMO_gamefile.txt"), SampleQPath("projects/delta.vep")};
  Click("mnuProjectGamefile");
  ASSERT_NE(Main->Project(), nullptr);
  ASSERT_EQ(Ui->Dialogs.size(), 2u);
  EXPECT_EQ(Ui->Dialogs[0].Request.Title, QStringLiteral("Open gamefile"));
  EXPECT_EQ(Ui->Dialogs[0].Request.InitialFolder, QStringLiteral("./game/"));
  EXPECT_EQ(Ui->Dialogs[0].Request.Filter,
            QStringLiteral("Gamefiles (*gamefile.txt)|*gamefile.txt|All files (*.*)|*.*"));
  EXPECT_EQ(Ui->Dialogs[1].Request.Title, QStringLiteral("Save project as..."));
  EXPECT_EQ(Main->Project()->Prefix, "DEMO_");
  EXPECT_EQ(Main->Project()->Title, "Deep Delta");
  // The units data source carries the DEMO_ prefix and is editable.
  EXPECT_EQ(FileOf("units.str").DataSource().FileName(), "DEMO_units.txt");
  EXPECT_TRUE(FileOf("units.str").Editable);
  EXPECT_EQ(Main->Project()->Gamefile()->FileName(), "DEMO_gamefile.txt");
  EXPECT_EQ(Main->Project()->ProjectFile()->FileName(), "delta.vep");
  EXPECT_EQ(PropertiesRuns, 1);
  EXPECT_NE(Main->ProjectWindow(), nullptr);
  // The project is built without writing to default.vep.
  EXPECT_EQ(ReadBytes(SamplePath("projects/default.vep")), defaultBytes);
}

TEST_F(ShellTest, ReadFromGamefileStopsOnCancelOrMissingFile) {
  // An empty choice cancels without any message.
  Ui->FileChoices = {QString()};
  Click("mnuProjectGamefile");
  EXPECT_EQ(Main->Project(), nullptr);
  EXPECT_TRUE(Ui->Messages.empty());

  // OTHER_gamefile.txt does not exist in the sample, so exactly one File not found is shown.
  Ui->FileChoices = {SampleQPath("game/OTHER_gamefile.txt")};
  Click("mnuProjectGamefile");
  EXPECT_EQ(Main->Project(), nullptr);
  EXPECT_EQ(Ui->MessageTexts(), QStringList({QStringLiteral("File not found")}));
}

TEST_F(ShellTest, PropertiesAndProjectWindowNeedAProject) {
  // Both commands are refused without a project, each with the same plain OK message and no icon.
  Click("mnuProjectProperties");
  Click("mnuWindowProject");
  ASSERT_EQ(Ui->Messages.size(), 2u);
  for (const auto& shown : Ui->Messages) {
    EXPECT_EQ(shown.Text, QStringLiteral("No project loaded"));
    EXPECT_EQ(shown.Buttons, MsgButtons::OK);
    EXPECT_EQ(shown.Icon, MsgIcon::None);
  }
  EXPECT_EQ(PropertiesRuns, 0);
}

TEST_F(ShellTest, PropertiesWritesTheProjectFileAndRefreshesEveryWindow) {
  OpenDemo();
  Main->DisplayEditingWindow(&FileOf("chronicle.str"), "");
  // The project file is deleted so the test can see Properties write it again.
  std::filesystem::remove(SamplePath("projects/demo.vep"));
  Click("mnuProjectProperties");
  EXPECT_EQ(PropertiesRuns, 1);
  EXPECT_TRUE(std::filesystem::exists(SamplePath("projects/demo.vep")));
  // The project window and each editing form are refreshed exactly once.
  EXPECT_EQ(CreatedProjectWindow->Updates, 1);
  EXPECT_EQ(FormOf("chronicle.str")->Updates, 1);
}

TEST_F(ShellTest, PropertiesImportsAgainWhatAnOpenWindowShows) {
  OpenDemo();
  varn::File& chronicle = FileOf("chronicle.str");
  Main->DisplayEditingWindow(&chronicle, "");
  // The replacement properties run marks the chronicle not imported and empties its text, so the
  // import after it has to read the file again.
  Main->Factories().RunProjectProperties = [&](WindowHost&) {
    chronicle.Imported = false;
    chronicle.FileAsString.clear();
  };
  Click("mnuProjectProperties");
  EXPECT_TRUE(chronicle.Imported);
  // The import keeps the text byte for byte.
  EXPECT_EQ(chronicle.FileAsString, ReadBytes(SamplePath("game/chronicle.txt")));
}

// The file is removed inside the properties run, so the import afterwards fails.
TEST_F(ShellTest, PropertiesReportsAFileThatCannotBeImportedAgain) {
  OpenDemo();
  varn::File& chronicle = FileOf("chronicle.str");
  Main->DisplayEditingWindow(&chronicle, "");
  Main->Factories().RunProjectProperties = [&](WindowHost&) {
    chronicle.Imported = false;
    std::filesystem::remove(SamplePath("game/chronicle.txt"));
  };
  Click("mnuProjectProperties");
  ASSERT_FALSE(Ui->Messages.empty());
  EXPECT_NE(Main->Project(), nullptr);
  // The failure is shown as a warning, yet the project and its form stay open.
  EXPECT_EQ(Main->EditingForms().Count(), 1u);
  EXPECT_EQ(Ui->Messages.back().Icon, MsgIcon::Exclamation);
}

// --- The guard around every command ----------------------------------------------------

TEST_F(ShellTest, AnErrorEscapingACommandIsShownAndTheProgramGoesOn) {
  OpenDemo();
  Main->Factories().RunProjectProperties = [](WindowHost&) {
    // The message shown is the error's description alone, without its number or source.
    throw VarnError(1057, "VarnEditor.frmCheckFilesExist", "No line containing gl_str.txt");
  };
  // Busy is set before the command so the check below proves the guard clears it after the error.
  Main->SetBusy(true);
  Click("mnuProjectProperties");
  ASSERT_FALSE(Ui->Messages.empty());
  EXPECT_EQ(Ui->Messages.back().Text, QStringLiteral("No line containing gl_str.txt"));
  EXPECT_EQ(Ui->Messages.back().Buttons, MsgButtons::OK);
  EXPECT_EQ(Ui->BusyDepth, 0);
  EXPECT_NE(Main->Project(), nullptr);

  Main->Factories().RunProjectProperties = [](WindowHost&) {
    // A standard exception is shown through its what text.
    throw std::runtime_error("disk full");
  };
  Click("mnuProjectProperties");
  EXPECT_EQ(Ui->Messages.back().Text, QStringLiteral("disk full"));

  // And the next command works as usual.
  Main->Factories().RunProjectProperties = [this](WindowHost&) { ++PropertiesRuns; };
  Click("mnuProjectProperties");
  EXPECT_EQ(PropertiesRuns, 1);
}

TEST_F(ShellTest, MissingWindowPartsAreReportedNotFaked) {
  OpenDemo();
  // Empty factories leave the window without its properties dialog and its Great Library window.
  Main->Factories() = WindowFactories{};
  Ui->ClearRecord();
  Click("mnuProjectProperties");
  Click("mnuToolsGL");
  EXPECT_EQ(Ui->Messages.size(), 2u);
  // Each command shows a message naming the part that is missing instead of doing nothing.
  EXPECT_TRUE(Ui->Showed(QStringLiteral("properties dialog is not part")));
  EXPECT_TRUE(Ui->Showed(QStringLiteral("Great Library window is not part")));
}

// --- Window menu and context menus ------------------------------------------------------

TEST_F(ShellTest, WindowMenuListsTheVisibleChildWindows) {
  OpenDemo();
  Main->DisplayEditingWindow(&FileOf("chronicle.str"), "");
  FormOf("chronicle.str")->setWindowTitle(QStringLiteral("Editing chronicle.txt"));
  CreatedProjectWindow->setWindowTitle(QStringLiteral("Deep Delta"));
  QMenu* menu = Main->findChild<QMenu*>(QStringLiteral("mnuWindow"));
  // The window list is built when the menu is about to show, so the signal is emitted by hand.
  emit menu->aboutToShow();
  QStringList listed;
  for (QAction* action : menu->actions()) {
    // Only the listed windows have names with this prefix; the fixed items of the menu are
    // skipped.
    if (action->objectName().startsWith(QStringLiteral("mnuWindowList"))) listed << action->text();
  }
  // The entries are numbered from 1 with an access key, the project window first.
  EXPECT_EQ(listed, QStringList({QStringLiteral("&1 Deep Delta"),
                                 QStringLiteral("&2 Editing chronicle.txt")}));

  // A closed form is no longer visible, so only the project window stays on the list.
  FormOf("chronicle.str")->close();
  emit menu->aboutToShow();
  listed.clear();
  for (QAction* action : menu->actions()) {
    if (action->objectName().startsWith(QStringLiteral("mnuWindowList"))) listed << action->text();
  }
  EXPECT_EQ(listed, QStringList({QStringLiteral("&1 Deep Delta")}));
}

TEST_F(ShellTest, ContextMenuItemsRunTheOperationOfTheActiveWindow) {
  OpenDemo();
  Main->DisplayEditingWindow(&FileOf("chronicle.str"), "");
  Click("mnuTreeJumpTo");
  Click("mnuEntryConsequence");
  // Context items are passed to the active editing form in the order they were clicked.
  EXPECT_EQ(FormOf("chronicle.str")->Commands,
            (std::vector<std::string>{"mnuTreeJumpTo", "mnuEntryConsequence"}));
  // A window that takes no such commands (the project window) leaves the items without
  // effect.
  Click("mnuWindowProject");
  Click("mnuTreeRemove");
  EXPECT_EQ(FormOf("chronicle.str")->Commands.size(), 2u);
  // The ignored item shows no message either.
  EXPECT_TRUE(Ui->Messages.empty());
}

TEST_F(ShellTest, MassModifyIsEnabledWhileAnEditorOfAnEditableFileIsActive) {
  OpenDemo();
  QAction* massModify = Main->MenuItem(QStringLiteral("mnuToolsMassModify"));
  varn::File& chronicle = FileOf("chronicle.str");
  chronicle.Editable = true;
  Main->DisplayEditingWindow(&chronicle, "");
  // Mass modify follows the active window, enabled only while that window edits an editable file.
  EXPECT_TRUE(massModify->isEnabled());
  Click("mnuWindowProject");
  EXPECT_FALSE(massModify->isEnabled());

  varn::File& textdb = FileOf("textdb.str");
  textdb.Editable = false;
  Main->DisplayEditingWindow(&textdb, "");
  // Showing a form for a file that is not editable disables it again.
  EXPECT_FALSE(massModify->isEnabled());
  Main->DisplayEditingWindow(&chronicle, "");
  EXPECT_TRUE(massModify->isEnabled());
}

TEST_F(ShellTest, CloseAllEmptiesTheRegistryAndClosesEveryChildWindow) {
  OpenDemo();
  Main->DisplayEditingWindow(&FileOf("chronicle.str"), "");
  Main->DisplayEditingWindow(&FileOf("textdb.str"), "");
  FormOf("textdb.str")->close();  // hidden windows go too
  // Close All empties the registry, destroys every form and the project window, and keeps the
  // project open.
  Click("mnuWindowCloseAll");
  EXPECT_EQ(Main->EditingForms().Count(), 0u);
  EXPECT_EQ(FakeEditingForm::Alive, 0);
  EXPECT_TRUE(Main->MdiArea()->subWindowList().isEmpty());
  EXPECT_EQ(Main->ProjectWindow(), nullptr);
  EXPECT_NE(Main->Project(), nullptr);

  Main->DisplayEditingWindow(&FileOf("chronicle.str"), "");
  EXPECT_EQ(Main->EditingForms().Count(), 1u);
  // Three forms have been made: chronicle and textdb, then a new one for chronicle, because the
  // emptied registry held no form to reuse.
  EXPECT_EQ(FormsCreated, 3);
}

}  // namespace
}  // namespace varn::test
