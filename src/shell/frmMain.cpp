/*
 * Implements the editor's main window. It owns the start page, the MDI area for child windows, the
 * menus, the toolbar and the status bar, and it is the host that project code calls for status
 * text, progress, messages and file dialogs. Each menu and start-page command runs through Guard,
 * which turns a thrown error into a message box and takes the busy pointer down. Project commands
 * go through session_, whose Closing and Closed hooks tear down windows and documents and bring
 * the start page back. Windows from other parts are made only through the factories_ hooks, and an
 * empty hook yields a message instead.
 */
#include "shell/frmMain.h"

#include <QAction>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUndoGroup>
#include <QUndoStack>
#include <QUndoView>

#include "document/DocumentManager.h"
#include "document/FileDocument.h"
#include "project/File.h"
#include "project/VarnProject.h"
#include "shell/DiskWatcher.h"
#include "shell/QtUserInterface.h"
#include "shell/RecentProjects.h"
#include "shell/StartPage.h"
#include "structure/Structure.h"
#include "textio/BusyPointer.h"
#include "textio/FileAccess.h"
#include "textio/FileReference.h"
#include "textio/FileSystem.h"
#include "textio/Useful.h"
#include "textio/VarnError.h"
#include "widgets/ChildWindow.h"
#include "widgets/EntryEditorCommands.h"
#include "widgets/Latin.h"
#include "widgets/TextCodec.h"
#include "widgets/Twips.h"
#include "widgets/WindowSizes.h"

#ifndef VARN_RELEASE_DATE
// An empty date leaves the version panel with the version alone; see BuildStatusBar.
#define VARN_RELEASE_DATE ""
#endif

namespace varn {

namespace {

// The source name passed with each VarnError thrown in this file.
const char* const kSource = "VarnEditor.frmMain";
// Where the window's layout is kept in the user's configuration.
const char* const kGeometryKey = "MainWindow/Geometry";
const char* const kStateKey = "MainWindow/State";
// Each filter is a list of description and pattern pairs separated by "|", handed to the UI's file
// dialogs as written.
const char* const kProjectFilter = "Project files (*.vep)|*.vep|All files (*.*)|*.*";
const char* const kGamefileFilter = "Gamefiles (*gamefile.txt)|*gamefile.txt|All files (*.*)|*.*";

// The program's own window icon: a "V" on a marsh-green square, drawn rather than shipped.
QIcon ProgramIcon() {
  // Drawn on a transparent 32 by 32 pixmap, so the rounded corners show whatever is behind the
  // icon.
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(QColor(0x3b, 0x6e, 0x4f));
  painter.setPen(Qt::NoPen);
  painter.drawRoundedRect(QRectF(1, 1, 30, 30), 5, 5);
  QFont font = painter.font();
  font.setBold(true);
  font.setPixelSize(22);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, QStringLiteral("V"));
  return QIcon(pixmap);
}

}  // namespace

frmMain::frmMain(std::unique_ptr<UserInterface> ui, QWidget* parent)
    : QMainWindow(parent),
      ui_(std::move(ui)),
      session_(*this, settings_),
      editingForms_(std::make_unique<varn::EditingForms>(factories_, *this)),
      eventListener_([this](const ImportEvent& event) { ShowImportEvent(event); }) {
  // A null ui falls back to the Qt dialogs; a caller may pass another UserInterface to answer
  // message boxes and file dialogs instead.
  if (!ui_) ui_ = std::make_unique<QtUserInterface>(this);
  setObjectName(Latin("frmMain"));
  setWindowTitle(Latin("Varn Editor"));
  setWindowIcon(ProgramIcon());
  documents_ = new DocumentManager(this);
  // A step that undo or redo could not take whole (a file that cannot be written).
  documents_->ReportError = [this](const std::string& text) {
    Message(text, MsgButtons::OK, MsgIcon::Exclamation);
  };

  mdiArea_ = new QMdiArea(this);
  // A resize is written 400 ms after the last one, so dragging a window edge does not write the
  // configuration at every step.
  saveSizes_ = new QTimer(this);
  saveSizes_->setSingleShot(true);
  saveSizes_->setInterval(400);
  connect(saveSizes_, &QTimer::timeout, this, &frmMain::SaveWindowSizes);
  mdiArea_->setObjectName(Latin("mdiArea"));
  mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The lambdas follow the order of Commands: OpenRecent, Open, New, OpenSample. OpenSample is not
  // wrapped in Guard because OpenProjectFile runs its own Guard.
  startPage_ = new StartPage(
      {[this](const QString& project) { Guard([&] { OpenRecentProject(project); }); },
       [this] { Guard([this] { PromptOpenProject(); }); },
       [this] { Guard([this] { NewProject(); }); }, [this] { OpenProjectFile(SampleProject()); }},
      this);
  central_ = new QStackedWidget(this);
  central_->setObjectName(Latin("central"));
  // The stack holds two pages, the start page and the MDI area; ShowStartPage switches between
  // them.
  central_->addWidget(startPage_);
  central_->addWidget(mdiArea_);
  setCentralWidget(central_);

  // The toolbar's own context menu would hide it behind the back of View > Toolbar.
  setContextMenuPolicy(Qt::NoContextMenu);
  clbToolBar_ = new QToolBar(Latin("Toolbar"), this);
  clbToolBar_->setObjectName(Latin("clbToolBar"));
  clbToolBar_->setMovable(false);
  addToolBar(Qt::TopToolBarArea, clbToolBar_);
  // Hidden until View > Toolbar is chosen. restoreState below may show it again, which is why the
  // menu item is checked from the toolbar's state after that.
  clbToolBar_->hide();

  diskWatcher_ = new DiskWatcher(*this, this);
  // Closing runs while the project is still loaded, so the windows and documents that refer to it
  // go first; Closed runs once it is gone and returns to the start page.
  session_.Closing = [this] {
    CloseAllWindows();
    SetEventFile(nullptr);
    treeGraphs_.clear();
    tables_.clear();
    documents_->Clear();
  };
  session_.Closed = [this] {
    diskWatcher_->Follow();
    ShowProjectInTitle();
    RefreshProblems();
    ShowStartPage(true);
  };

  BuildMenus();
  BuildStatusBar();
  // The layouts are restored after the menus and bars exist, so restoreState can find the toolbar
  // by its object name.
  restoreGeometry(RecentProjects::LoadLayout(kGeometryKey));
  restoreState(RecentProjects::LoadLayout(kStateKey));
  MenuItem(Latin("mnuViewToolbar"))->setChecked(!clbToolBar_->isHidden());
  connect(mdiArea_, &QMdiArea::subWindowActivated, this, &frmMain::ChildActivated);
}

frmMain::~frmMain() {
  // Sizes still waiting on the timer are written before the child windows go.
  SaveWindowSizes();
  // The child windows go after this part of the window; their activation must not reach it.
  disconnect(mdiArea_, nullptr, this, nullptr);
  // The windows go first: they may still refer to the project.
  editingForms_->Clear();
  session_.Close();
  // Only the window that Start made the host unregisters itself.
  if (isHost_) SetHost(nullptr);
}

bool frmMain::Start(const std::string& iniFolder, const std::string& iniFileName) {
  // Set before ReadSettings, so anything that reaches the host while the settings are read finds
  // this window.
  SetHost(this);
  isHost_ = true;
  // A settings file that cannot be read, or that holds a value the editor cannot take, is
  // reported with its line, and the program then ends as it does without one.
  bool loaded = false;
  Guard([&] {
    loaded = ReadSettings(*this, settings_, iniFolder, iniFileName) == SettingsResult::Loaded;
  });
  // The start page is shown only when no project is open once the settings are read.
  if (loaded) ShowStartPage(Project() == nullptr);
  return loaded;
}

void frmMain::ShowStartPage(bool shown) {
  // Each showing fills the list again, so projects noted while a project was open appear.
  if (shown) startPage_->Refresh(SampleProject());
  central_->setCurrentWidget(shown ? static_cast<QWidget*>(startPage_) : mdiArea_);
}

QString frmMain::SampleProject() const {
  // The sample's settings name the folder that holds its modder project.
  const QString sample = TextCodec::PathToQString(settings_.ProjectPath) + Latin("demo.vep");
  return !settings_.ProjectPath.empty() && QFileInfo::exists(sample) ? sample : QString();
}

// --- Host ------------------------------------------------------------------------------

void frmMain::Status(const std::string& text) { statusText_->setText(TextCodec::ToQString(text)); }

void frmMain::SetBusy(bool busy) {
  // Calls nest. Each SetBusy(true) raises the depth and each SetBusy(false) lowers it, and a false
  // at depth zero returns before reaching the UI. Example: true, true, false, false, false passes
  // four calls to the UI and ignores the fifth.
  if (busy) {
    ++busyDepth_;
  } else if (busyDepth_ > 0) {
    --busyDepth_;
  } else {
    return;
  }
  ui_->SetBusy(busy);
}

void frmMain::Progress(std::size_t done, std::size_t total) {
  // A total of zero hides the bar instead of setting an empty range.
  if (total == 0) {
    prgProgress_->hide();
    return;
  }
  // The counts are cast to int for QProgressBar. The range is 0 to total, so 3 done of 12 fills a
  // quarter of the bar.
  prgProgress_->setRange(0, static_cast<int>(total));
  prgProgress_->setValue(static_cast<int>(done));
  prgProgress_->show();
  // The work goes on in this thread; the bar is painted now or not at all.
  prgProgress_->repaint();
}

// Message takes the host's std::string text, and MessageBox takes text already in a QString; both
// go to the same UI box.
MsgAnswer frmMain::Message(const std::string& text, MsgButtons buttons, MsgIcon icon) {
  return ui_->MessageBox(TextCodec::ToQString(text), buttons, icon);
}

MsgAnswer frmMain::MessageBox(const QString& text, MsgButtons buttons, MsgIcon icon) {
  return ui_->MessageBox(text, buttons, icon);
}

std::string frmMain::ChooseFileToOpen(const std::string& title, const std::string& filter,
                                      const std::string& initialFolder) {
  FileDialogRequest request;
  request.Title = TextCodec::ToQString(title);
  request.Filter = TextCodec::ToQString(filter);
  request.InitialFolder = TextCodec::PathToQString(initialFolder);
  return TextCodec::PathFromQString(ui_->OpenFileDialog(request));
}

void frmMain::FileContentSeen(const std::string& fullName, std::uint64_t size, std::uint64_t hash) {
  diskWatcher_->NoteContent(fullName, size, hash);
}

// Delegates to FileSystem, so the existence check works the same for every command that uses it.
bool frmMain::FileAbsent(const std::string& path, const std::string& fileName) const {
  return FileSystem::FileAbsent(path, fileName);
}

// --- Guard ------------------------------------------------------------------------------

bool frmMain::Guard(const std::function<void()>& command) {
  QString description;
  // Only VarnError and std::exception are caught. VarnError comes first, so its Description is
  // shown rather than what(), and any other thrown type passes on to the caller.
  try {
    command();
    return true;
  } catch (const VarnError& error) {
    description = TextCodec::ToQString(error.Description());
  } catch (const std::exception& error) {
    description = QString::fromLocal8Bit(error.what());
  }
  // An error may leave the hourglass up; the user must get the pointer back.
  while (busyDepth_ > 0) SetBusy(false);
  ui_->MessageBox(description, MsgButtons::OK, MsgIcon::Exclamation);
  // Callers that need the outcome use this result or set a flag inside the command, as Start and
  // closeEvent do.
  return false;
}

// --- Menus and status bar ---------------------------------------------------------------

QAction* frmMain::AddItem(QMenu* menu, const char* name, const QString& caption,
                          const std::function<void()>& command) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(Latin(name));
  // The command is copied into the lambda, so a temporary std::function passed in stays valid;
  // every menu item thus reports its own errors.
  connect(action, &QAction::triggered, this, [this, command] { Guard(command); });
  return action;
}

void frmMain::BuildMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(Latin("mnuBar"));

  QMenu* project = bar->addMenu(Latin("&Project"));
  project->setObjectName(Latin("mnuProject"));
  AddItem(project, "mnuProjectNew", Latin("&New"), [this] { NewProject(); });
  AddItem(project, "mnuProjectOpen", Latin("&Open"), [this] { PromptOpenProject(); });
  AddItem(project, "mnuProjectGamefile", Latin("Read from &Gamefile.txt"),
          [this] { ReadFromGamefile(); });
  AddItem(project, "mnuProjectProperties", Latin("&Properties"),
          [this] { DisplayProjectProperties(); });
  AddItem(project, "mnuProjectRestore", Latin("Restore from &backup..."),
          [this] { RestoreFromBackup(); });
  project->addSeparator();
  mnuRecent_ = project->addMenu(Latin("&Recent"));
  mnuRecent_->setObjectName(Latin("mnuProjectRecent"));
  // The submenu is rebuilt each time it opens, so it reflects titles and removals made since the
  // last showing.
  connect(mnuRecent_, &QMenu::aboutToShow, this, &frmMain::FillRecentMenu);
  project->addSeparator();
  AddItem(project, "mnuProjectExit", Latin("E&xit"), [this] { close(); });

  // Each letter of "Edit" is the access key of a menu or of a project window button, so
  // this menu is reached by Alt or F10 and its item by Ctrl+Shift+F.
  QMenu* edit = bar->addMenu(Latin("Edit"));
  edit->setObjectName(Latin("mnuEdit"));
  AddUndoItems(edit);
  edit->addSeparator();
  AddItem(edit, "mnuEditFindInProject", Latin("&Find in project"), [this] {
    EditFindInProject();
  })->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));

  QMenu* view = bar->addMenu(Latin("&View"));
  view->setObjectName(Latin("mnuView"));
  // The toggled connection below does the work; the empty command only lets AddItem name and
  // parent the action.
  QAction* toolbar = AddItem(view, "mnuViewToolbar", Latin("&Toolbar"), [] {});
  toolbar->setCheckable(true);
  toolbar->setChecked(false);
  connect(toolbar, &QAction::toggled, clbToolBar_, &QToolBar::setVisible);
  QAction* statusBarItem = AddItem(view, "mnuViewStatusBar", Latin("&Status bar"), [] {});
  statusBarItem->setCheckable(true);
  statusBarItem->setChecked(true);
  connect(statusBarItem, &QAction::toggled, this,
          [this](bool shown) { statusBar()->setVisible(shown); });
  AddItem(view, "mnuViewProblems", Latin("&Problems"), [this] { ViewProblems(); });
  AddItem(view, "mnuViewCompareWithGame", Latin("&Compare with game"),
          [this] { ViewCompareWithGame(); });
  AddItem(view, "mnuViewTreeGraph", Latin("Tree &graph"), [this] { ViewTreeGraph(); });
  AddItem(view, "mnuViewTable", Latin("T&able"), [this] { ViewTable(); });
  AddItem(view, "mnuViewUndoHistory", Latin("&Undo history"), [this] { ViewUndoHistory(); });

  QMenu* tools = bar->addMenu(Latin("&Tools"));
  tools->setObjectName(Latin("mnuTools"));
  AddItem(tools, "mnuToolsMassModify", Latin("&Mass modify"), [this] {
    ToolsMassModify();
  })->setEnabled(false);
  AddItem(tools, "mnuToolsGL", Latin("&Great Library"), [this] {
    ToolsGreatLibrary();
  })->setEnabled(false);

  mnuWindow_ = bar->addMenu(Latin("&Window"));
  mnuWindow_->setObjectName(Latin("mnuWindow"));
  AddItem(mnuWindow_, "mnuWindowProject", Latin("&Project window"),
          [this] { DisplayProjectWindow(); });
  AddItem(mnuWindow_, "mnuWindowCloseAll", Latin("Close &All"), [this] { CloseAllWindows(); });
  // The child windows as tabs across the top of the area, each filling it; remembered.
  QAction* tabbed = AddItem(mnuWindow_, "mnuWindowTabbed", Latin("&Tabbed view"), [this] {
    // triggered fires after a checkable action has flipped, so isChecked already gives the new
    // state, which is applied and remembered.
    const bool on = MenuItem(Latin("mnuWindowTabbed"))->isChecked();
    SetTabbedView(on);
    WindowSizes::SetTabbedView(on);
  });
  tabbed->setCheckable(true);
  tabbed->setChecked(WindowSizes::TabbedView());
  // The remembered mode is applied at once; the item's command runs only when the user chooses it.
  SetTabbedView(tabbed->isChecked());
  connect(mnuWindow_, &QMenu::aboutToShow, this, &frmMain::FillWindowMenu);

  // Context menus of the entry editor: never in the menu bar. Each item runs its command
  // on the active child window.
  const auto passOn = [this](QMenu* menu, const char* name, const QString& caption,
                             void (EntryEditorCommands::*command)()) {
    // Each item forwards to the same-named EntryEditorCommands member of whichever child is active
    // when the item is chosen. With no entry editor in front, the item does nothing.
    AddItem(menu, name, caption, [this, command] {
      if (EntryEditorCommands* commands = ActiveCommands()) (commands->*command)();
    });
  };
  // Parented to the main window but not added to the bar, so MenuItem's recursive findChild still
  // reaches their actions.
  mnuTree_ = new QMenu(Latin("Tree"), this);
  mnuTree_->setObjectName(Latin("mnuTree"));
  passOn(mnuTree_, "mnuTreeJumpTo", Latin("&Jump to"), &EntryEditorCommands::mnuTreeJumpTo);
  passOn(mnuTree_, "mnuTreeConnect", Latin("&Connect to existing"),
         &EntryEditorCommands::mnuTreeConnect);
  passOn(mnuTree_, "mnuTreeAddNew", Latin("&Add new"), &EntryEditorCommands::mnuTreeAddNew);
  passOn(mnuTree_, "mnuTreeInsert", Latin("&Insert between"), &EntryEditorCommands::mnuTreeInsert);
  passOn(mnuTree_, "mnuTreeRemove", Latin("&Remove"), &EntryEditorCommands::mnuTreeRemove);
  mnuField_ = new QMenu(Latin("Field"), this);
  mnuField_->setObjectName(Latin("mnuField"));
  passOn(mnuField_, "mnuFieldMassModify", Latin("&Mass modify..."),
         &EntryEditorCommands::mnuFieldMassModify);
  passOn(mnuField_, "mnuFieldJumpTo", Latin("&Jump to"), &EntryEditorCommands::mnuFieldJumpTo);
  passOn(mnuField_, "mnuFieldRevertToGame", Latin("&Revert to game value"),
         &EntryEditorCommands::mnuFieldRevertToGame);
  mnuEntry_ = new QMenu(Latin("Entry"), this);
  mnuEntry_->setObjectName(Latin("mnuEntry"));
  passOn(mnuEntry_, "mnuEntryPrerequisite", Latin("Add as &Prerequisite"),
         &EntryEditorCommands::mnuEntryPrerequisite);
  passOn(mnuEntry_, "mnuEntryConsequence", Latin("Add as &Consequence"),
         &EntryEditorCommands::mnuEntryConsequence);
}

void frmMain::BuildStatusBar() {
  QStatusBar* bar = statusBar();
  bar->setObjectName(Latin("stbStatus"));
  bar->setSizeGripEnabled(true);
  statusText_ = new QLabel(bar);
  statusText_->setObjectName(Latin("stbStatusText"));
  bar->addWidget(statusText_, 1);
  prgProgress_ = new QProgressBar(bar);
  prgProgress_->setObjectName(Latin("prgProgress"));
  prgProgress_->setAccessibleName(Latin("Progress"));
  // Twips are 1/1440 inch, so the bar is at most about 1.67 inches wide in this screen's pixels.
  prgProgress_->setMaximumWidth(TwipsToPixels(2400));
  prgProgress_->hide();
  bar->addPermanentWidget(prgProgress_);
  const auto panel = [bar](const char* name, const QString& text) {
    auto* label = new QLabel(text, bar);
    label->setObjectName(Latin(name));
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMargin(1);
    bar->addPermanentWidget(label);
  };
  panel("stbStatusIns", Latin("INS"));
  panel("stbStatusCaps", Latin("CAPS"));
  QString version = Latin("Version ") + Latin(VARN_VERSION);
  // The macro is a string literal, so checking its first character tells whether a date was given.
  if (*VARN_RELEASE_DATE != '\0') version += Latin(", ") + Latin(VARN_RELEASE_DATE);
  panel("stbStatusVersion", version);
}

QAction* frmMain::MenuItem(const QString& name) const { return findChild<QAction*>(name); }

void frmMain::FillWindowMenu() {
  // The list is rebuilt on each showing: the previous entries, separator included, are removed
  // first.
  for (QAction* action : std::as_const(windowListActions_)) {
    mnuWindow_->removeAction(action);
    action->deleteLater();
  }
  windowListActions_.clear();
  const QList<QMdiSubWindow*> windows = mdiArea_->subWindowList();
  int number = 0;
  for (QMdiSubWindow* window : windows) {
    // Hidden sub-windows are skipped and take no number, so the numbers stay contiguous.
    if (window->isHidden()) continue;
    // The separator is added only before the first listed window, so an empty list leaves no stray
    // separator.
    if (number == 0) windowListActions_ << mnuWindow_->addSeparator();
    ++number;
    const QString title =
        window->widget() ? window->widget()->windowTitle() : window->windowTitle();
    // Only windows 1 to 9 get an & shortcut; the tenth shows as "10 Title" with no key.
    QString caption = number < 10 ? Latin("&") + QString::number(number) + Latin(" ") + title
                                  : QString::number(number) + Latin(" ") + title;
    QAction* action = mnuWindow_->addAction(caption);
    action->setObjectName(Latin("mnuWindowList") + QString::number(number));
    action->setCheckable(true);
    action->setChecked(window == mdiArea_->currentSubWindow());
    // A guarded pointer, so a window closed after the menu was built turns its entry into a no-op.
    const QPointer<QMdiSubWindow> target = window;
    connect(action, &QAction::triggered, this, [this, target] {
      if (target) mdiArea_->setActiveSubWindow(target);
    });
    windowListActions_ << action;
  }
}

EntryEditorCommands* frmMain::ActiveCommands() const {
  // dynamic_cast yields null for any child that is not an entry editor, including no child at all.
  return dynamic_cast<EntryEditorCommands*>(ActiveChild());
}

void frmMain::ChildActivated() {
  const EntryEditorCommands* commands = ActiveCommands();
  // Mass modify is enabled only while an entry editor that allows it is active; any other window
  // disables it.
  MenuItem(Latin("mnuToolsMassModify"))
      ->setEnabled(commands != nullptr && commands->CanMassModify());
  // Undo acts on the file of the editing window last activated: a tool window over it
  // (mass modify, Great Library) leaves it so.
  if (const auto* form = dynamic_cast<EditingForm*>(ActiveChild()); form && form->File()) {
    UndoGroup()->setActiveStack(Document(*form->File()).UndoStack());
  }
}

void frmMain::AddUndoItems(QMenu* edit) {
  // The group's own actions keep their text ("&Undo rename of X") and state; their command
  // first saves what the active window shows, so that what was typed is undone first.
  const auto add = [this, edit](QAction* action, const char* name, const QKeySequence& keys,
                                bool undo) {
    action->setParent(edit);
    action->setObjectName(Latin(name));
    action->setShortcut(keys);
    // The group's own triggered connection is cut, so undo and redo run only through the lambda
    // below, after the save; otherwise each click would undo before saving and then undo again.
    disconnect(action, &QAction::triggered, UndoGroup(), nullptr);
    connect(action, &QAction::triggered, this, [this, undo] {
      Guard([this, undo] {
        // If Save throws, Guard shows the error and nothing is undone or redone.
        if (auto* form = dynamic_cast<EditingForm*>(ActiveChild())) form->Save();
        if (undo) {
          UndoGroup()->undo();
        } else {
          UndoGroup()->redo();
        }
      });
    });
    edit->addAction(action);
  };
  add(UndoGroup()->createUndoAction(edit, Latin("&Undo")), "mnuEditUndo", QKeySequence::Undo, true);
  // Redo gets Ctrl+Shift+Z rather than the platform's standard Redo key.
  add(UndoGroup()->createRedoAction(edit, Latin("&Redo")), "mnuEditRedo",
      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), false);
}

void frmMain::ViewUndoHistory() {
  if (undoDock_ == nullptr) {
    // Created on first use and then kept; later calls only show and raise it.
    undoDock_ = new QDockWidget(Latin("Undo history"), this);
    undoDock_->setObjectName(Latin("dckUndoHistory"));
    auto* view = new QUndoView(UndoGroup(), undoDock_);
    view->setObjectName(Latin("lstUndoHistory"));
    view->setAccessibleName(Latin("Undo history"));
    // The label of the clean state at the top of the history, before any command.
    view->setEmptyLabel(Latin("<as imported or exported>"));
    undoDock_->setWidget(view);
    addDockWidget(Qt::RightDockWidgetArea, undoDock_);
  }
  undoDock_->show();
  undoDock_->raise();
}

// --- Child windows ----------------------------------------------------------------------

QMdiSubWindow* frmMain::ShowChild(QWidget* child) {
  // Showing any child window switches from the start page to the MDI area.
  ShowStartPage(false);
  // A child already in the area is only shown and activated again, and it keeps its size.
  QMdiSubWindow* sub = SubWindowOf(child);
  if (sub == nullptr) {
    sub = mdiArea_->addSubWindow(child);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setObjectName(child->objectName() + Latin("Window"));
    if (!child->testAttribute(Qt::WA_SetWindowIcon)) sub->setWindowIcon(windowIcon());
    // The size the user last gave a window of this kind, else the child's own opening size,
    // never larger at first than the area shows; never below what the child needs.
    SaveWindowSizes();
    // The flush just above means that a resize still waiting on the timer is already counted here.
    const QSize remembered = WindowSizes::Remembered(child->objectName());
    if (remembered.isValid()) {
      // Example: a remembered 300x200 with a minimum size hint of 400x150 opens at 400x200.
      sub->resize(remembered.expandedTo(sub->minimumSizeHint()));
    } else if (mdiArea_->isVisible()) {
      // The viewport bound is used only while the area is visible; otherwise the child keeps its
      // opening size.
      const QSize bounded = sub->size().boundedTo(mdiArea_->viewport()->size());
      if (bounded != sub->size()) sub->resize(bounded.expandedTo(sub->minimumSizeHint()));
    }
    // The filter feeds eventFilter, which records this sub-window's later resizes.
    sub->installEventFilter(this);
  }
  sub->show();
  child->show();
  mdiArea_->setActiveSubWindow(sub);
  child->setFocus();
  return sub;
}

void frmMain::SetTabbedView(bool tabbed) {
  mdiArea_->setViewMode(tabbed ? QMdiArea::TabbedView : QMdiArea::SubWindowView);
  // Both tab settings take effect only in tabbed view; they are set on every call, so they hold
  // whichever mode is chosen.
  mdiArea_->setTabsMovable(true);
  mdiArea_->setDocumentMode(true);
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
  // A child window's size, as the user leaves it, is the size its kind opens at next time;
  // written once the resizing pauses.
  auto* sub = qobject_cast<QMdiSubWindow*>(watched);
  // Sizes in tabbed view, or of a maximized, minimized or hidden window, are not a size the user
  // chose, so they are not recorded.
  if (sub != nullptr && event->type() == QEvent::Resize && sub->widget() != nullptr &&
      mdiArea_->viewMode() == QMdiArea::SubWindowView && !sub->isHidden() &&
      !(sub->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized))) {
    // Keyed by the child's object name, so all windows of one kind share one remembered size, and
    // the latest resize wins.
    unsavedSizes_[sub->widget()->objectName()] = static_cast<QResizeEvent*>(event)->size();
    saveSizes_->start();
  }
  // The base result is returned, so the resize event still reaches the sub-window.
  return QMainWindow::eventFilter(watched, event);
}

void frmMain::SaveWindowSizes() {
  // Runs from the timer and also directly from ShowChild, closeEvent and the destructor, so a
  // pending timeout must not write again.
  saveSizes_->stop();
  for (auto at = unsavedSizes_.cbegin(); at != unsavedSizes_.cend(); ++at) {
    WindowSizes::Remember(at.key(), at.value());
  }
  unsavedSizes_.clear();
}

QWidget* frmMain::ActiveChild() const {
  QMdiSubWindow* sub = mdiArea_->currentSubWindow();
  return sub == nullptr ? nullptr : sub->widget();
}

void frmMain::CloseAllWindows() {
  // Editing forms are cleared through their registry first; the loop then deletes the sub-windows
  // that remain.
  editingForms_->Clear();
  const QList<QMdiSubWindow*> windows = mdiArea_->subWindowList();
  // The list is a copy taken before the loop, so deleting sub-windows does not disturb the
  // iteration.
  for (QMdiSubWindow* window : windows) delete window;
}

// --- Project commands -------------------------------------------------------------------

bool frmMain::OpenProject(const FileReference* fromFile) {
  // With no file given, the default project is opened, and it is not noted as a recent project.
  if (fromFile == nullptr) return Opened(session_.OpenDefault(), settings_.DefaultProjectRef);
  if (!Opened(session_.Open(*fromFile), *fromFile)) return false;
  // Only a project file that opened successfully is noted, under its folder plus name and with its
  // current title.
  RecentProjects::NoteOpened(TextCodec::PathToQString(fromFile->Path() + fromFile->FileName()),
                             TextCodec::ToQString(Project()->Title));
  return true;
}

bool frmMain::Opened(OpenOutcome outcome, const FileReference& file) {
  if (outcome == OpenOutcome::NotFound) {
    Message("Could not locate the file:\r\n" + file.Path() + file.FileName() +
                "\r\nEnsure that the ini file ProjectPath is correctly set.",
            MsgButtons::OK, MsgIcon::Exclamation);
    return false;
  }
  // Any outcome but NotFound enables the Great Library and points the documents at the default
  // project, even one other than Opened, which still returns false.
  MenuItem(Latin("mnuToolsGL"))->setEnabled(true);
  // The game's versions of the project's files are looked for in the default project too.
  documents_->SetDefaultProject(settings_.DefaultProjectRef);
  if (outcome != OpenOutcome::Opened) return false;
  ShowProjectInTitle();
  return true;
}

bool frmMain::CheckSave() {
  VarnProject* project = Project();
  if (project == nullptr) return true;
  // The export question comes before any close: Cancel stops the caller, and No goes on without
  // exporting.
  switch (Message("Export all files now?", MsgButtons::YesNoCancel, MsgIcon::Question)) {
    case MsgAnswer::Cancel:
      return false;
    case MsgAnswer::Yes: {
      // Open editing windows are saved into their files first, so the export writes what they
      // show.
      SaveAllWindows();
      const std::vector<varn::File*> exported = project->FilesToExportAll();
      // The comparison is passed as a callback, and the review hook decides whether to build it.
      const ReviewAnswer review =
          ReviewChanges(ReviewPurpose::Export, [&exported] { return CompareWithDisk(exported); });
      if (review == ReviewAnswer::Cancel) return false;
      BusyPointer busy(*this);
      // The files that were written show it even when others failed.
      struct NoteStates {
        frmMain& main;
        ~NoteStates() { main.NoteFileStates(); }
      } note{*this};
      // If ExportAll throws, the note's destructor still runs NoteFileStates while unwinding.
      project->ExportAll();
      // With an Unchanged answer, the status bar reports the export with the number of files.
      if (review == ReviewAnswer::Unchanged) Status(UnreviewedExportStatus(exported.size()));
      return true;
    }
    case MsgAnswer::No:
      return true;
    case MsgAnswer::OK:
      break;
  }
  // OK is not an answer of a Yes/No/Cancel box, so reaching here is reported as an error.
  throw VarnError(ErrorNumber::WriteOnce, kSource, "Invalid MsgBox result in CheckSave");
}

void frmMain::SaveAllWindows() {
  for (const auto& form : *editingForms_) form->Save();
}

void frmMain::ShowProjectInTitle() {
  QString title = Latin("Varn Editor");
  if (const VarnProject* project = Project()) {
    title += Latin(" - ") + TextCodec::ToQString(project->Title);
  }
  setWindowTitle(title);
}

void frmMain::AbandonNewProject() {
  CloseAllWindows();
  session_.Close();
  // Clears the status text that the abandoned new project left.
  Status(std::string());
}

// No open project counts as already closed.
bool frmMain::CloseProject() {
  if (Project() == nullptr) return true;
  if (!CheckSave()) return false;
  session_.Close();
  return true;
}

bool frmMain::ChooseProjectFile() {
  VarnProject* project = Project();
  if (project == nullptr) throw VarnError(ErrorNumber::NoProject, kSource, "No project loaded");
  FileDialogRequest request;
  request.Title = Latin("Save project as...");
  request.InitialFolder = TextCodec::PathToQString(project->ProjectFile()->Path());
  request.Filter = Latin(kProjectFilter);
  request.DefaultExtension = Latin(".vep");
  // Loops until the dialog returns a path with both a folder and a file name, or until a cancel
  // gives an empty result.
  for (;;) {
    const QString chosen = ui_->SaveFileDialog(request);
    // A cancel is the way out; the dialog only comes back for a choice that names no file.
    if (chosen.isEmpty()) return false;
    std::string folder;
    std::string name;
    SplitAtLastSeparator(TextCodec::PathFromQString(chosen), folder, name);
    if (!folder.empty() && !name.empty()) {
      // Only the project file's location is set here; nothing is written.
      project->ProjectFile()->SetFileByName(name, folder);
      return true;
    }
  }
}

void frmMain::NewProject() {
  if (!CloseProject()) return;
  // A new project starts as the default project; FinishNewProject then asks for a file of its own.
  if (!OpenProject(nullptr)) return;
  FinishNewProject();
}

void frmMain::PromptOpenProject() {
  // The export question comes before the dialog, so a cancel leaves the open project untouched.
  if (!CheckSave()) return;
  FileDialogRequest request;
  request.Title = Latin("Open project");
  request.InitialFolder = TextCodec::PathToQString(settings_.ProjectPath);
  request.Filter = Latin(kProjectFilter);
  request.DefaultExtension = Latin(".vep");
  std::string folder;
  std::string name;
  SplitAtLastSeparator(TextCodec::PathFromQString(ui_->OpenFileDialog(request)), folder, name);
  // A cancelled dialog gives no folder or name and ends here without a message.
  if (folder.empty() || name.empty()) return;
  if (FileAbsent(folder, name)) {
    Message("File not found", MsgButtons::OK, MsgIcon::Exclamation);
    return;
  }
  OpenChosenProject(folder, name);
}

void frmMain::OpenChosenProject(const std::string& folder, const std::string& name) {
  // The windows go before the session closes, as in the destructor.
  CloseAllWindows();
  session_.Close();
  FileReference reference;
  reference.Setup(folder, name);
  OpenProject(&reference);
  DisplayProjectWindow();
}

// Wrapped in its own Guard, because the start page calls it without one.
void frmMain::OpenProjectFile(const QString& path) {
  Guard([&] {
    std::string folder;
    std::string name;
    // Absolute, so that the recent projects list names it wherever the editor starts.
    SplitAtLastSeparator(TextCodec::PathFromQString(QFileInfo(path).absoluteFilePath()), folder,
                         name);
    FileReference reference;
    if (!name.empty()) reference.Setup(folder, name);
    // A path ending in a separator has no name and is reported like a missing file.
    if (name.empty() || !reference.Exists()) {
      Message("The project " + TextCodec::PathFromQString(path) + " was not found.", MsgButtons::OK,
              MsgIcon::Exclamation);
      return;
    }
    OpenChosenProject(folder, name);
  });
}

void frmMain::OpenRecentProject(const QString& project) {
  std::string folder;
  std::string name;
  SplitAtLastSeparator(TextCodec::PathFromQString(project), folder, name);
  // An unusable or vanished entry is taken off the list before the user is told, so the next
  // showing no longer offers it.
  if (folder.empty() || name.empty() || FileAbsent(folder, name)) {
    RecentProjects::Forget(project);
    Message("The project " + TextCodec::PathFromQString(project) +
                " is no longer there; it was taken off the list of recent projects.",
            MsgButtons::OK, MsgIcon::Exclamation);
    return;
  }
  // The entry is checked before the export question, so a vanished project never asks to export
  // the open one.
  if (!CheckSave()) return;
  OpenChosenProject(folder, name);
}

void frmMain::FillRecentMenu() {
  mnuRecent_->clear();
  const QStringList recent = RecentProjects::Load();
  // The open project's title as it stands now (the properties may have changed it).
  QString openProject;
  if (Project() != nullptr && Project()->ProjectFile() != nullptr) {
    openProject = TextCodec::PathToQString(Project()->ProjectFile()->Path() +
                                           Project()->ProjectFile()->FileName());
  }
  for (int i = 0; i < recent.size(); ++i) {
    const QString project = recent[i];
    // Only the open project shows its live title; the others use the title stored when they were
    // last opened.
    const QString title = project == openProject ? TextCodec::ToQString(Project()->Title)
                                                 : RecentProjects::TitleOf(project);
    QAction* action = mnuRecent_->addAction(RecentProjects::MenuText(i + 1, project, title));
    action->setObjectName(QStringLiteral("mnuProjectRecent%1").arg(i + 1));
    // These actions come from addAction directly, not from AddItem, so each gets its own Guard
    // here.
    connect(action, &QAction::triggered, this,
            [this, project] { Guard([this, project] { OpenRecentProject(project); }); });
  }
  // A disabled placeholder keeps an empty menu from opening as nothing.
  if (recent.isEmpty()) mnuRecent_->addAction(Latin("(none)"))->setEnabled(false);
}

void frmMain::RestoreFromBackup() {
  if (Project() == nullptr) {
    Message("No project loaded", MsgButtons::OK, MsgIcon::None);
    return;
  }
  if (!factories_.RunRestoreBackup) {
    Message("The restore dialog is not part of this version of Varn Editor.", MsgButtons::OK,
            MsgIcon::Information);
    return;
  }
  factories_.RunRestoreBackup(*this);
  // After the dialog closes, every window is refreshed and the disk watcher follows again.
  UpdateAll();
}

void frmMain::ReadFromGamefile() {
  FileDialogRequest request;
  request.Title = Latin("Open gamefile");
  const VarnProject* project = Project();
  // Starts in the open project's gamefile folder if there is one, else in the game folder from the
  // settings.
  request.InitialFolder = TextCodec::PathToQString(
      project != nullptr && project->Gamefile() != nullptr ? project->Gamefile()->Path()
                                                           : settings_.VarnPath);
  request.Filter = Latin(kGamefileFilter);
  std::string folder;
  std::string name;
  SplitAtLastSeparator(TextCodec::PathFromQString(ui_->OpenFileDialog(request)), folder, name);
  if (folder.empty() || name.empty()) return;
  if (FileAbsent(folder, name)) {
    Message("File not found", MsgButtons::OK, MsgIcon::Exclamation);
    return;
  }
  // The gamefile is checked before the open project is closed, so a wrong choice keeps that
  // project.
  if (!CloseProject()) return;
  if (!OpenProject(nullptr)) return;
  try {
    session_.ReadGamefile(folder, name);
  } catch (...) {
    // The session has given the half-read project up.
    Status(std::string());
    // Rethrown so that the caller's Guard reports the error.
    throw;
  }
  FinishNewProject();
}

void frmMain::FinishNewProject() {
  // A new project that is given no file is dropped entirely.
  if (!ChooseProjectFile()) {
    AbandonNewProject();
    return;
  }
  DisplayProjectProperties();
  DisplayProjectWindow();
}

void frmMain::DisplayProjectProperties() {
  if (Project() == nullptr) {
    Message("No project loaded", MsgButtons::OK, MsgIcon::None);
    return;
  }
  Project()->SaveBasic();
  if (factories_.RunProjectProperties) {
    factories_.RunProjectProperties(*this);
  } else {
    Message("The project properties dialog is not part of this version of Varn Editor.",
            MsgButtons::OK, MsgIcon::Information);
  }
  // Checked again, because the project may be gone once the dialog has run.
  if (Project() == nullptr) return;
  std::vector<varn::File*> shown;
  for (const auto& form : *editingForms_) shown.push_back(form->File());
  // Only files with an open editing window are passed in. Each one the session reimports goes
  // through its document, so its views follow.
  session_.ReimportFiles(shown, [this](varn::File& file) { Document(file).Reimport(Project()); });
  UpdateAll();
}

void frmMain::DisplayProjectWindow() {
  if (Project() == nullptr) {
    Message("No project loaded", MsgButtons::OK, MsgIcon::None);
    return;
  }
  // Created once and then reused; later calls only show it again.
  if (!projectWindow_) {
    if (!factories_.CreateProjectWindow) {
      Message("The project window is not part of this version of Varn Editor.", MsgButtons::OK,
              MsgIcon::Information);
      return;
    }
    projectWindow_ = factories_.CreateProjectWindow(*this);
  }
  ShowChild(projectWindow_);
}

void frmMain::UpdateAll() {
  if (projectWindow_) {
    // With no update hook, an existing window is left as it is.
    if (factories_.UpdateProjectWindow) factories_.UpdateProjectWindow(projectWindow_);
  } else if (Project() != nullptr && factories_.CreateProjectWindow) {
    // Creating the window fills it.
    projectWindow_ = factories_.CreateProjectWindow(*this);
    // A newly created project window is shown at once.
    ShowChild(projectWindow_);
  }
  for (const auto& form : *editingForms_) form->Update();
  ShowProjectInTitle();
  diskWatcher_->Follow();
}

void frmMain::closeEvent(QCloseEvent* event) {
  bool goOn = false;
  // An error in CheckSave leaves goOn false, so the window stays open.
  Guard([&] { goOn = CheckSave(); });
  if (!goOn) {
    event->ignore();
    return;
  }
  // The layout is stored only when the close goes ahead.
  RecentProjects::SaveLayout(kGeometryKey, saveGeometry());
  RecentProjects::SaveLayout(kStateKey, saveState());
  SaveWindowSizes();
  event->accept();
}

// --- Editing windows --------------------------------------------------------------------

void frmMain::SetEventFile(varn::File* file) {
  // Setting the same file again does nothing, and its listener stays.
  if (eventFile_ == file) return;
  // The listener is removed only if the file still has this one, so a listener set since then by
  // other code is left in place.
  if (eventFile_ != nullptr && eventFile_->Listener() == &eventListener_) {
    eventFile_->SetListener(nullptr);
  }
  eventFile_ = file;
  if (eventFile_ != nullptr) eventFile_->SetListener(&eventListener_);
}

void frmMain::ShowImportEvent(const ImportEvent& event) {
  Message(ImportWarningText(event), MsgButtons::OK, MsgIcon::Exclamation);
}

void frmMain::DisplayEditingWindow(varn::File* file, const std::string& entryNameTo) {
  if (file == nullptr) return;
  if (file->DummyFile) {
    Message(
        "No structure file has been provided for this file.\r\n"
        "You must create one or edit it manually.",
        MsgButtons::OK, MsgIcon::Information);
    return;
  }
  // Import warnings of this file are shown as message boxes from now on.
  SetEventFile(file);
  if (!file->Imported) {
    {
      BusyPointer busy(*this);
      // As the project window imports: its state column and every view follow.
      Document(*file).Reimport(Project());
    }
    // Imported is checked again, because the reimport can end without the file being imported.
    if (!file->Imported) {
      Message("Error while importing, aborting", MsgButtons::OK, MsgIcon::Exclamation);
      return;
    }
    NoteFileStates();
  }
  for (const auto& form : *editingForms_) {
    // Forms are matched by the file's key. An existing form is brought forward and, when an entry
    // is named, jumps to it.
    if (form->Key() != file->Key) continue;
    form->Show();
    form->SetFocus();
    if (!entryNameTo.empty()) form->JumpTo(entryNameTo);
    return;
  }
  // No form has this key yet, so the registry creates one.
  EditingForm& form = editingForms_->Add(Project(), file, file->Key);
  form.SetFocus();
  if (!entryNameTo.empty()) form.JumpTo(entryNameTo);
}

QUndoGroup* frmMain::UndoGroup() const { return documents_->UndoGroup(); }

void frmMain::NoteFileStates() {
  documents_->NoteFileStates();
  diskWatcher_->Follow();
  RefreshProblems();
}

// --- Problems and find ------------------------------------------------------------------

void frmMain::ViewProblems() {
  if (!factories_.CreateProblemsView) {
    Message("The problems list is not part of this build.", MsgButtons::OK, MsgIcon::Exclamation);
    return;
  }
  if (problemsDock_ == nullptr) {
    problemsDock_ = new QDockWidget(Latin("Problems"), this);
    problemsDock_->setObjectName(Latin("dckProblems"));
    QWidget* view = factories_.CreateProblemsView(*this);
    problemsDock_->setWidget(view);
    // The dock's title follows the view's, which carries the count.
    connect(view, &QWidget::windowTitleChanged, problemsDock_, &QDockWidget::setWindowTitle);
    addDockWidget(Qt::BottomDockWidgetArea, problemsDock_);
  }
  problemsDock_->show();
  problemsDock_->raise();
  // The list is refreshed each time the view is brought up.
  RefreshProblems();
}

void frmMain::RefreshProblems() {
  // Nothing happens while the dock is absent or hidden; it is refreshed when it is next shown.
  if (problemsDock_ == nullptr || !problemsDock_->isVisible() || !factories_.RefreshProblemsView) {
    return;
  }
  // Called from where an export ends, even while unwinding: nothing may escape.
  Guard([this] { factories_.RefreshProblemsView(problemsDock_->widget()); });
}

void frmMain::ShowToolWindow(QPointer<QWidget>& window,
                             const std::function<QWidget*(WindowHost&)>& create,
                             const char* missing) {
  if (!create) {
    Message(missing, MsgButtons::OK, MsgIcon::Exclamation);
    return;
  }
  // window refers to the member guarded pointer, so the created window is kept and turns null once
  // it is deleted; the next call then makes a new one.
  if (window == nullptr) window = create(*this);
  ShowChild(window);
}

void frmMain::EditFindInProject() {
  ShowToolWindow(findWindow_, factories_.CreateFindWindow,
                 "Find in project is not part of this build.");
}

void frmMain::ViewCompareWithGame() {
  ShowToolWindow(compareWindow_, factories_.CreateCompareWindow,
                 "Compare with game is not part of this build.");
}

ReviewAnswer frmMain::ReviewChanges(ReviewPurpose purpose, const ComparisonMaker& compare) {
  // Without the hook nothing is reviewed, and callers such as CheckSave carry on as if nothing
  // were cancelled.
  if (!factories_.ReviewChanges) return ReviewAnswer::NotReviewed;
  return factories_.ReviewChanges(*this, purpose, compare);
}

// If the active child is one of the given windows, it is shown, shown is set and null is returned.
// Otherwise the result is the file of the active editing window, or null.
varn::File* frmMain::FileInFront(const std::map<const varn::File*, QPointer<QWidget>>& windows,
                                 bool& shown) {
  QWidget* active = ActiveChild();
  for (const auto& [file, window] : windows) {
    if (window != nullptr && window == active) {
      ShowChild(window);
      shown = true;
      return nullptr;
    }
  }
  varn::File* file = nullptr;
  for (const auto& form : *editingForms_) {
    if (form->Widget() == active) file = form->File();
  }
  return file;
}

void frmMain::ViewTreeGraph() {
  if (!factories_.CreateTreeGraph) {
    Message("The tree graph is not part of this build.", MsgButtons::OK, MsgIcon::Exclamation);
    return;
  }
  bool shown = false;
  varn::File* file = FileInFront(treeGraphs_, shown);
  if (shown) return;
  if (file == nullptr || !file->Structure() || !file->Structure()->Tree) {
    Message(
        "The tree graph shows a file whose entries have prerequisites. Bring the editing "
        "window of such a file to the front first.",
        MsgButtons::OK, MsgIcon::Information);
    return;
  }
  // operator[] adds an empty entry for a new file, so one graph is kept per file.
  QPointer<QWidget>& graph = treeGraphs_[file];
  if (graph == nullptr) graph = factories_.CreateTreeGraph(*this, *file);
  ShowChild(graph);
}

void frmMain::ViewTable() {
  bool shown = false;
  varn::File* file = FileInFront(tables_, shown);
  if (shown) return;
  // Formats 1 and 3 are the entry-based structures, the ones whose editing window handles entries
  // and fields.
  if (file == nullptr || !file->Imported || !file->Structure() ||
      (file->Structure()->Format() != 1 && file->Structure()->Format() != 3)) {
    Message(
        "The table shows the entries of a file. Bring the editing window of a file made of "
        "entries to the front first.",
        MsgButtons::OK, MsgIcon::Information);
    return;
  }
  DisplayTable(*file);
}

void frmMain::DisplayTable(varn::File& file) {
  if (!factories_.CreateTableWindow) {
    Message("The table is not part of this build.", MsgButtons::OK, MsgIcon::Exclamation);
    return;
  }
  QPointer<QWidget>& table = tables_[&file];
  // One table is kept per file and reused while it exists.
  if (table == nullptr) table = factories_.CreateTableWindow(*this, file);
  ShowChild(table);
}

EditingForm* frmMain::EditingFormByFile(const varn::File* file) const {
  if (file == nullptr) return nullptr;
  for (const auto& form : *editingForms_) {
    if (form->File() == file) return form.get();
  }
  return nullptr;
}

// --- Tools ------------------------------------------------------------------------------

void frmMain::ToolsMassModify() { DisplayMassModify(ActiveChild(), nullptr); }

void frmMain::DisplayMassModify(QWidget* editor, const std::shared_ptr<varn::Field>& defaultField) {
  // The editor passed may be null or not an entry editor; the hook itself decides whether to do
  // anything.
  if (factories_.RunMassModify) {
    factories_.RunMassModify(*this, editor, defaultField);
  } else {
    Message("Mass modify is not part of this version of Varn Editor.", MsgButtons::OK,
            MsgIcon::Information);
  }
}

void frmMain::ToolsGreatLibrary() {
  // The active child is passed as is, and it may be null.
  if (factories_.RunGreatLibrary) {
    factories_.RunGreatLibrary(*this, ActiveChild());
  } else {
    Message("The Great Library window is not part of this version of Varn Editor.", MsgButtons::OK,
            MsgIcon::Information);
  }
}

}  // namespace varn
