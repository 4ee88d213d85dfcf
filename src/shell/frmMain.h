#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QSize>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "project/ImportEvent.h"
#include "project/ProjectSession.h"
#include "project/Settings.h"
#include "shell/EditingForms.h"
#include "shell/WindowFactories.h"
#include "textio/FileContentObserver.h"
#include "textio/Host.h"
#include "widgets/UserInterface.h"
#include "widgets/WindowHost.h"

class QAction;
class QDockWidget;
class QLabel;
class QProgressBar;
class QMdiArea;
class QStackedWidget;
class QMdiSubWindow;
class QMenu;
class QTimer;
class QToolBar;
class QUndoGroup;

namespace varn {

class DiskWatcher;
class DocumentManager;
class EntryEditorCommands;
class File;
class FileReference;
class StartPage;
class VarnProject;

// The multiple-document main window: holds the settings, the one open project and the
// registry of editing windows; runs the project commands; is the core's Host and the
// WindowHost of every child window and dialog.
//
// Every menu command runs through Guard, which shows any error that escapes it in a
// message box captioned "Varn Editor" and keeps the program running. Other windows run
// their own event handlers through Guard too.
class frmMain : public QMainWindow, public Host, public FileContentObserver, public WindowHost {
  Q_OBJECT

 public:
  // Ui answers every dialog; null means Qt's own dialogs. The window is not shown and
  // the settings are not read until Start.
  explicit frmMain(std::unique_ptr<UserInterface> ui = nullptr, QWidget* parent = nullptr);
  ~frmMain() override;

  // Start-up: makes this the core's host and reads the settings file (Folder + FileName;
  // an empty folder is the current folder), asking the user to locate it while it is
  // absent. False when the program must end (the user gave up locating it, or its
  // version is wrong); the window is then not to be shown.
  bool Start(const std::string& iniFolder = "", const std::string& iniFileName = "VarnEd.ini");
  // Opens the project file at Path (as given on the command line: relative to the current
  // folder or absolute) with its project window; a file that is not there is said so.
  void OpenProjectFile(const QString& path);

  // --- The Host the core talks to -------------------------------------------------
  std::string Language() const override { return settings_.Language; }
  std::string VarnPath() const override { return settings_.VarnPath; }
  std::string StructurePath() const override { return settings_.StructurePath; }
  std::string TempPath() const override { return settings_.TempPath; }
  // The open project, or null.
  VarnProject* Project() const override { return session_.Project(); }
  // Text of the status bar's first panel.
  void Status(const std::string& text) override;
  void SetBusy(bool busy) override;
  // The progress bar at the right of the status bar, shown while a long operation has
  // steps left.
  void Progress(std::size_t done, std::size_t total) override;
  MsgAnswer Message(const std::string& text, MsgButtons buttons, MsgIcon icon) override;
  std::string ChooseFileToOpen(const std::string& title, const std::string& filter,
                               const std::string& initialFolder) override;
  // Passed on to the watcher of the files on disk, so the program's own reads and writes
  // ask nothing.
  void FileContentSeen(const std::string& fullName, std::uint64_t size,
                       std::uint64_t hash) override;

  // --- Settings and files ----------------------------------------------------------
  const varn::Settings& Settings() const { return settings_; }
  // True when no ordinary file in Path matches FileName (a pattern).
  bool FileAbsent(const std::string& path, const std::string& fileName) const override;

  // --- Dialogs for every window ----------------------------------------------------
  UserInterface& UI() override { return *ui_; }
  // A message box captioned "Varn Editor" for text that is already a QString.
  MsgAnswer MessageBox(const QString& text, MsgButtons buttons, MsgIcon icon) override;
  // Runs Command; a VarnError or other exception escaping it is shown by its description
  // ("Varn Editor", exclamation icon) and the busy pointer is reset. True when Command
  // finished without an error.
  bool Guard(const std::function<void()>& command) override;

  // --- Project commands ------------------------------------------------------------
  // Loads FromFile, or the default project when it is null. True when the project is
  // open (a project file is then first among the recent projects); false when it was not
  // (file not found, wrong version: the user has been told).
  bool OpenProject(const FileReference* fromFile);
  // Asks "Export all files now?" and gives the project up. True when no project is open
  // any more; false when the user cancelled.
  bool CloseProject();
  // "Save project as...": points the project file at the chosen name. True when a name
  // was chosen; false when the user cancelled (the caller then gives the new project up,
  // so the default project it was loaded from is never overwritten).
  bool ChooseProjectFile();
  // Writes the project file, runs the properties dialog, re-imports what the registered
  // windows need (error 1041 when one cannot) and refreshes everything.
  void DisplayProjectProperties() override;
  void DisplayMassModify(QWidget* editor,
                         const std::shared_ptr<varn::Field>& defaultField) override;
  // Brings the project window forward, creating it when needed ("No project loaded"
  // without a project).
  void DisplayProjectWindow();
  // Refreshes the project window (creating it) and every registered editing window.
  void UpdateAll();

  // The menu commands, callable directly (tests, other windows).
  void NewProject();
  void PromptOpenProject();
  void ReadFromGamefile();

  // --- Editing windows -------------------------------------------------------------
  varn::EditingForms& EditingForms() { return *editingForms_; }
  // Opens (importing first when needed) or brings forward the window of File and jumps
  // to EntryNameTo when it is not empty. Makes File the one whose import problems are shown.
  void DisplayEditingWindow(varn::File* file, const std::string& entryNameTo) override;
  // The registered window whose File is this very object, or null.
  EditingForm* EditingFormByFile(const varn::File* file) const override;
  void DisplayTable(varn::File& file) override;
  DocumentManager& Documents() override { return *documents_; }
  void NoteFileStates() override;
  ReviewAnswer ReviewChanges(ReviewPurpose purpose, const ComparisonMaker& compare) override;
  // The file whose import problems this window shows, or null.
  varn::File* EventFile() const { return eventFile_; }
  // Saves every registered editing window into its file.
  void SaveAllWindows();
  // View > Problems: docks the problems list (made on first use), shows and refreshes it.
  void ViewProblems();
  // The docked problems list, or null before View > Problems.
  QDockWidget* ProblemsDock() const { return problemsDock_; }
  // View > Undo history: docks the steps of the active file's undo stack (made on first
  // use) and shows it.
  void ViewUndoHistory();
  QDockWidget* UndoHistoryDock() const { return undoDock_; }
  QUndoGroup* UndoGroup() const;
  // Edit > Find in project: brings the find window forward, making it when needed.
  void EditFindInProject();
  // View > Compare with game: brings the comparison window forward, making it when needed.
  void ViewCompareWithGame();
  // View > Tree graph: the graph of the active editor's file, when its structure is a tree.
  void ViewTreeGraph();
  // View > Table: the table of the active editor's file, when it is made of entries.
  void ViewTable();
  // The file of the editing window in front. When one of Windows (a file's own window, a
  // tree graph say) is in front instead, it is shown again, Shown is set and null returned.
  varn::File* FileInFront(const std::map<const varn::File*, QPointer<QWidget>>& windows,
                          bool& shown);
  // Deletes every editing window (registry cleared) and every other child window.
  void CloseAllWindows();

  // --- Child windows ---------------------------------------------------------------
  QMdiArea* MdiArea() const { return mdiArea_; }
  // Places Child in the MDI area the first time (the sub-window takes the child's size),
  // then shows it, brings it to the front and gives it the focus. Returns its sub-window.
  QMdiSubWindow* ShowChild(QWidget* child) override;
  // The widget of the active child window, or null.
  QWidget* ActiveChild() const;
  // Writes the sizes the user gave child windows that are not yet in the user's
  // configuration (it happens by itself once resizing pauses, and at the end).
  void SaveWindowSizes();
  // The project window, or null while it is not open.
  QWidget* ProjectWindow() const { return projectWindow_; }

  // --- Menus -----------------------------------------------------------------------
  // A menu item by its name ("mnuToolsMassModify"); null when there is none.
  QAction* MenuItem(const QString& name) const;
  // The hidden menus the entry editor pops up: "Tree", "Field" and "Entry".
  QMenu* TreeMenu() const override { return mnuTree_; }
  QMenu* FieldMenu() const override { return mnuField_; }
  QMenu* EntryMenu() const { return mnuEntry_; }

  // Hooks making the windows of other parts: empty until the program fills them
  // (InstallStandardWindows), replaceable in tests.
  WindowFactories& Factories() { return factories_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Brings Window forward, making it with Create when there is none; says Missing when
  // the window is not part of this build.
  void ShowToolWindow(QPointer<QWidget>& window, const std::function<QWidget*(WindowHost&)>& create,
                      const char* missing);
  void BuildMenus();
  void BuildStatusBar();
  // Shows the start page (listed anew) in place of the child windows, or the windows.
  void ShowStartPage(bool shown);
  // The sample's project file when the settings in use are the sample's, else "".
  QString SampleProject() const;
  QAction* AddItem(QMenu* menu, const char* name, const QString& caption,
                   const std::function<void()>& command);
  void FillWindowMenu();
  // Window > Tabbed view: the child windows as tabs, or as windows side by side.
  void SetTabbedView(bool tabbed);
  // Edit > Undo and Redo, acting on the undo stack of the active editing window's file.
  void AddUndoItems(QMenu* edit);
  // The active child window's menu commands, or null when it takes none.
  EntryEditorCommands* ActiveCommands() const;
  // Tools > Mass modify follows the child window just activated.
  void ChildActivated();
  void SetEventFile(varn::File* file);
  void ShowImportEvent(const ImportEvent& event);
  // Asks "Export all files now?" and exports on Yes. True when the caller may go on
  // (no project, Yes or No); false when the user cancelled.
  bool CheckSave();
  // True for a project that is open. Says why not for a file that is not there; a wrong
  // version was told while loading.
  bool Opened(OpenOutcome outcome, const FileReference& file);
  // The window's title: the program's name, and the open project's title after it.
  void ShowProjectInTitle();
  // Gives up a project that New or Read from Gamefile.txt had just loaded.
  void AbandonNewProject();
  // The common end of New and Read from Gamefile.txt: the project's own file, then its
  // properties and its window.
  void FinishNewProject();
  // Refreshes the problems list while it is shown.
  void RefreshProblems();
  void ToolsMassModify();
  void ToolsGreatLibrary();
  // Project > Restore from backup.
  void RestoreFromBackup();
  // Closes what is open and opens the project file Folder + Name.
  void OpenChosenProject(const std::string& folder, const std::string& name);
  // Project > Recent: opens the project chosen, or takes it off the list when it is gone.
  void OpenRecentProject(const QString& project);
  void FillRecentMenu();

  std::unique_ptr<UserInterface> ui_;
  varn::Settings settings_;
  // What refers to the project (windows, documents) goes before it through its hooks.
  ProjectSession session_;
  WindowFactories factories_;
  std::unique_ptr<varn::EditingForms> editingForms_;
  // The documents of the open project's files, made when a window first asks.
  DocumentManager* documents_ = nullptr;
  varn::File* eventFile_ = nullptr;
  ImportEventCollector eventListener_;
  bool isHost_ = false;
  int busyDepth_ = 0;
  // Offers to import again a data file changed on disk by another program.
  DiskWatcher* diskWatcher_ = nullptr;

  QMdiArea* mdiArea_ = nullptr;
  // The central widget: the start page while no project is open, else the child windows.
  QStackedWidget* central_ = nullptr;
  StartPage* startPage_ = nullptr;
  QPointer<QWidget> projectWindow_;
  QPointer<QWidget> findWindow_;
  QPointer<QWidget> compareWindow_;
  // The tree graph of each file that has one open.
  std::map<const varn::File*, QPointer<QWidget>> treeGraphs_;
  // The table of each file that has one open.
  std::map<const varn::File*, QPointer<QWidget>> tables_;
  QDockWidget* problemsDock_ = nullptr;
  QDockWidget* undoDock_ = nullptr;
  QMenu* mnuWindow_ = nullptr;
  QMenu* mnuRecent_ = nullptr;
  QMenu* mnuTree_ = nullptr;
  QMenu* mnuField_ = nullptr;
  QMenu* mnuEntry_ = nullptr;
  QToolBar* clbToolBar_ = nullptr;
  QLabel* statusText_ = nullptr;
  QProgressBar* prgProgress_ = nullptr;
  QList<QAction*> windowListActions_;
  // Sizes of child windows the user changed, by window kind, not yet written.
  QHash<QString, QSize> unsavedSizes_;
  QTimer* saveSizes_ = nullptr;
};

}  // namespace varn
