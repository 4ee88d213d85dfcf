/*
 * The entry editor window. It shows a filterable list of a file's entries, a referenced-by list
 * under it, and a panel with the selected entry's names, its prerequisite and consequence lists
 * (tree structures only) and the field controls built by FieldControls. Every edit reaches the
 * file as a document command pushed through Host().Documents(), grouped into one undo step by
 * DocumentManager::Step. The window follows its own and other files' documents through their
 * signals, holding changing_ while it pushes so that those signals are taken as its own change,
 * and updating_ while it fills the panel. SaveCurrentEntry reads the panel back into the shown
 * entry and runs before anything that leaves, refills or acts on the panel. Positions come from
 * the EditorLayout arithmetic in twips, shifted by the divider.
 */
#include "editor/frmEditingEntriesAndFields.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStatusTipEvent>
#include <QTimer>
#include <algorithm>
#include <optional>
#include <set>
#include <variant>

#include "document/ChangeFieldValues.h"
#include "document/DocumentManager.h"
#include "document/InsertEntries.h"
#include "document/RemoveEntries.h"
#include "document/RenameEntries.h"
#include "editor/GameMarks.h"
#include "entries/DefaultEntry.h"
#include "entries/Entry.h"
#include "entries/FieldInstance.h"
#include "project/File.h"
#include "project/References.h"
#include "project/VarnProject.h"
#include "structure/CrossRef.h"
#include "structure/Field.h"
#include "structure/Structure.h"
#include "textio/CodePage.h"
#include "textio/FileAccess.h"
#include "textio/Useful.h"
#include "textio/VarnError.h"
#include "widgets/ChildWindow.h"
#include "widgets/CodePageGuard.h"
#include "widgets/DesignedControls.h"
#include "widgets/ListView.h"
#include "widgets/ReadForViews.h"
#include "widgets/ResizeMargins.h"
#include "widgets/TextCodec.h"
#include "widgets/Twips.h"
#include "widgets/UserInterface.h"
#include "widgets/WindowHost.h"

namespace varn {

namespace {

// Given as the source of every VarnError thrown by the window.
const char* const kSource = "VarnEditor.frmEditingEntriesAndFields";
// The referenced-by list under the entry list, label included, in twips.
constexpr int kRefsHeight = 1500;
constexpr int kRefsLabelHeight = 255;
// The filter box above the entry list.
constexpr int kFilterHeight = 315;
// The legend of the marks against the game's version, under the entry list when shown.
constexpr int kLegendHeight = 255;
// Appended entries get this name and are then selected by it, so that the user can rename them
// straight away.
const char* const kNewEntryName = "NewEntry";

// Puts a flag back to the value it had when the scope began.
class FlagScope {
 public:
  // The flag is forced true for the scope and restored afterwards, so a nested scope ends with it
  // still true whenever an outer scope set it.
  explicit FlagScope(bool& flag) : flag_(flag), saved_(flag) { flag_ = true; }
  ~FlagScope() { flag_ = saved_; }
  FlagScope(const FlagScope&) = delete;
  FlagScope& operator=(const FlagScope&) = delete;

 private:
  bool& flag_;
  bool saved_;
};

// A consequence item reads "name tag": the name is the text before the first space.
std::pair<std::string, std::string> SplitConsequence(const std::string& item) {
  // "SWORD ANCIENT" gives ("SWORD", "ANCIENT"); an item without a space is all name with an empty
  // tag.
  const auto space = item.find(' ');
  if (space == std::string::npos) return {item, std::string()};
  return {item.substr(0, space), item.substr(space + 1)};
}

}  // namespace

// --- Construction ----------------------------------------------------------------------

frmEditingEntriesAndFields::frmEditingEntriesAndFields(WindowHost& host, QWidget* parent)
    : EditingWindow(host, kSource, {EditorDesign::kOuterWidth, EditorDesign::kOuterHeight},
                    {EditorDesign::kListWidth, EditorDesign::kListHeight}, parent) {
  // The base window is given the designed outer and list sizes as its smallest; the opening size
  // below is larger.
  setObjectName(Latin("frmEditingEntriesAndFields"));
  setWindowTitle(Latin("Editing - "));
  UseDesignFont(this);
  SetOpeningSize({EditorOpening::kOuterWidth, EditorOpening::kOuterHeight});
  BuildControls();
}

frmEditingEntriesAndFields::~frmEditingEntriesAndFields() {
  // The controls outlive this part of the window by a moment; their last focus changes
  // must not reach a window that is going.
  txtName_->removeEventFilter(this);
  // Each field control has this window as its event filter through FieldControls.
  for (QWidget* control : fields_->Controls()) control->removeEventFilter(this);
}

void frmEditingEntriesAndFields::BuildControls() {
  using D = EditorDesign;
  // At the designed size the entry list leaves the foot of its column to the referenced-by list.
  lstEntries_ =
      Place(new ListView(this), "lstEntries", 0, 0, D::kListWidth, D::kListHeight - kRefsHeight);
  lstEntries_->AddColumn(Latin("Name"), Latin("Name"), D::kListWidth - 120);
  // The one column fills the list as the divider widens it, so long names show whole.
  lstEntries_->header()->setStretchLastSection(true);
  lstEntries_->setAccessibleName(Latin("Entries"));
  lstEntries_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  // accepted starts false, so only ListItemRenamed's own true answer keeps the text typed into the
  // list.
  lstEntries_->OnAfterLabelEdit = [this](QTreeWidgetItem* item, const QString& text) {
    bool accepted = false;
    Run([&] { accepted = ListItemRenamed(item, text); });
    return accepted;
  };
  // The view moves its current item before it selects it, so the entry shown follows
  // the selection, which is complete by the time it is reported.
  connect(lstEntries_, &QTreeWidget::itemSelectionChanged, this, [this] {
    // quietList_ is raised while the window changes the selection itself, so those changes do not
    // show or save an entry.
    if (quietList_ > 0) return;
    QTreeWidgetItem* current = lstEntries_->currentItem();
    // A Ctrl-click that deselects the current item shows nothing new.
    if (current == nullptr || !current->isSelected()) return;
    Run([&] { EntryListItemChanged(current); });
  });
  // A right-click marks an entry for linking instead of moving the selection.
  lstEntries_->viewport()->installEventFilter(this);

  picDrag_ = Place(new QFrame(this), "picDrag", D::kDragLeft, 0, D::kDragWidth, D::kListHeight);
  picDrag_->setAutoFillBackground(true);
  picDrag_->setBackgroundRole(QPalette::Midlight);
  picDrag_->setCursor(Qt::SizeHorCursor);
  picDrag_->setAccessibleName(Latin("Divider between the entry list and the entry"));
  picDrag_->installEventFilter(this);

  // Every command button is 375 twips high and placed at the top of the window.
  const auto button = [this](const char* caption, const char* name, int left, int width) {
    auto* pushButton = Place(new QPushButton(Latin(caption), this), name, left, 0, width, 375);
    return pushButton;
  };
  cmdCut_ = button("C&ut", "cmdCut", 2160, 615);
  cmdCopy_ = button("&Copy", "cmdCopy", 2880, 615);
  cmdPaste_ = button("&Paste", "cmdPaste", 3600, 615);
  cmdDelete_ = button("&Delete", "cmdDelete", 4320, 615);
  cmdInsert_ = button("&Insert", "cmdInsert", 5040, 615);
  cmdAppend_ = button("&Append", "cmdAppend", 5760, 735);
  // Past the designed buttons: the window opens wide enough to show it.
  cmdTable_ = button("Ta&ble", "cmdTable", 6615, 615);
  cmdTable_->setAccessibleName(Latin("Table of the entries"));
  cmdTable_->setToolTip(Latin("The file's entries as a table, a field per column"));
  connect(cmdTable_, &QPushButton::clicked, this, [this] {
    Run([this] {
      if (File() != nullptr) Host().DisplayTable(*File());
    });
  });
  // Each button runs its handler through Run, as every user action in this window does.
  const auto onClick = [this](QPushButton* pushButton,
                              void (frmEditingEntriesAndFields::*handler)()) {
    connect(pushButton, &QPushButton::clicked, this,
            [this, handler] { Run([&] { (this->*handler)(); }); });
  };
  onClick(cmdCut_, &frmEditingEntriesAndFields::cmdCut_Click);
  onClick(cmdCopy_, &frmEditingEntriesAndFields::cmdCopy_Click);
  onClick(cmdPaste_, &frmEditingEntriesAndFields::cmdPaste_Click);
  onClick(cmdDelete_, &frmEditingEntriesAndFields::cmdDelete_Click);
  onClick(cmdInsert_, &frmEditingEntriesAndFields::cmdInsert_Click);
  onClick(cmdAppend_, &frmEditingEntriesAndFields::cmdAppend_Click);

  framCurrentEntry_ = Place(new QFrame(this), "framCurrentEntry", D::kFrameLeft, D::kFrameTop,
                            D::kFrameWidth, D::kFrameHeight);
  framCurrentEntry_->setFrameShape(QFrame::NoFrame);
  framCurrentEntry_->hide();
  // Check-box clicks and combo picks from the field controls come back to the window's handlers; a
  // problem found while typing goes to the status bar.
  fields_ = std::make_unique<varn::FieldControls>(
      *this, framCurrentEntry_, this, Host().UI(),
      varn::FieldControls::Events{[this](QCheckBox* box) { Run([&] { ChkFieldName_Click(box); }); },
                                  [this](QComboBox* combo, int index) {
                                    Run([&] { CmbFieldMultiple_Click(combo, index); });
                                  },
                                  [this](const QString& problem) { SetStatus(Bytes(problem)); }});
  txtName_ = Place(new QLineEdit(framCurrentEntry_), "txtName", D::kNameLeft, 0, D::kNameWidth,
                   D::kBoxHeight);
  txtName_->setAccessibleName(Latin("Name"));
  txtName_->installEventFilter(this);
  // Mirrors the field controls' value check for the name box: every change updates the mark, and
  // only typing reports the reason.
  const auto checkName = [this](bool edited) {
    const QString problem = NameProblem(TextCodec::FromQString(txtName_->text()));
    MarkProblem(txtName_, txtName_, problem);
    if (edited && !problem.isEmpty()) SetStatus(Bytes(problem));
  };
  connect(txtName_, &QLineEdit::textChanged, this, [checkName] { checkName(false); });
  connect(txtName_, &QLineEdit::textEdited, this, [checkName] { checkName(true); });
  CodePageGuard::Watch(txtName_, Host().UI());
  txtArticle_ = Place(new QLineEdit(framCurrentEntry_), "txtArticle", 2160, 0, D::kArticleWidth,
                      D::kBoxHeight);
  txtArticle_->setAccessibleName(Latin("Article"));
  CodePageGuard::Watch(txtArticle_, Host().UI());
  // Hidden until ApplyGeometry shows it for a structure with that name.
  txtGLName_ = Place(new QLineEdit(framCurrentEntry_), "txtGLName", 2160, 0, 2415, D::kBoxHeight);
  txtGLName_->setAccessibleName(Latin("Great Library name"));
  txtGLName_->hide();
  CodePageGuard::Watch(txtGLName_, Host().UI());

  lblPreq_ = Place(new QLabel(Latin("Prerequisites:"), framCurrentEntry_), "lblPreq", 120,
                   D::kLabelTop, 975, 255);
  lblSubs_ = Place(new QLabel(Latin("Consequences:"), framCurrentEntry_), "lblSubs", 2520,
                   D::kLabelTop, 1095, 255);
  lstPreq_ = Place(new QListWidget(framCurrentEntry_), "lstPreq", D::kPreqLeft, D::kLinkTop, 1695,
                   D::kLinkHeight);
  lstSubs_ =
      Place(new QListWidget(framCurrentEntry_), "lstSubs", 2160, D::kLinkTop, 1695, D::kLinkHeight);
  lstPreq_->setAccessibleName(Latin("Prerequisites"));
  lstSubs_->setAccessibleName(Latin("Consequences"));
  lblPreq_->setBuddy(lstPreq_);
  // A right-click on the prerequisites caption opens the field menu for the prerequisite field;
  // see eventFilter.
  lblPreq_->installEventFilter(this);
  lblSubs_->setBuddy(lstSubs_);
  for (QListWidget* list : {lstPreq_, lstSubs_}) {
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list, &QListWidget::customContextMenuRequested, this,
            [this, list](const QPoint&) { Run([&] { ShowTreeMenu(list); }); });
  }
  connect(lstPreq_, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem*) { Run([&] { lstPreq_DblClick(); }); });
  connect(lstSubs_, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem*) { Run([&] { lstSubs_DblClick(); }); });

  txtFilter_ = Place(new QLineEdit(this), "txtFilter", 0, 0, D::kListWidth, kFilterHeight);
  txtFilter_->setAccessibleName(Latin("Filter entries"));
  txtFilter_->setPlaceholderText(Latin("Filter entries (Ctrl+F)"));
  txtFilter_->setClearButtonEnabled(true);
  connect(txtFilter_, &QLineEdit::textChanged, this, [this] { Run([this] { ApplyFilter(); }); });
  // The shortcut's context limits Ctrl+F to this window and its children, so other editing windows
  // keep their own.
  auto* findShortcut = new QShortcut(QKeySequence::Find, this, [this] {
    txtFilter_->setFocus();
    txtFilter_->selectAll();
  });
  findShortcut->setContext(Qt::WidgetWithChildrenShortcut);
  // An action inside the filter box, kept hidden here; FilterItems only honours its check once
  // hasGameVersion_ is set.
  actChangedFromGame_ = txtFilter_->addAction(GameMarkIcon(EntryDifference::Kind::Changed),
                                              QLineEdit::TrailingPosition);
  actChangedFromGame_->setObjectName(Latin("actChangedFromGame"));
  actChangedFromGame_->setText(Latin("Changed from the game"));
  actChangedFromGame_->setToolTip(Latin("Show only the entries changed from the game"));
  actChangedFromGame_->setCheckable(true);
  actChangedFromGame_->setVisible(false);
  connect(actChangedFromGame_, &QAction::toggled, this, [this](bool on) {
    // The box says what it keeps, as a line edit's button shows no pressed state.
    txtFilter_->setPlaceholderText(on ? Latin("Filter entries changed from the game")
                                      : Latin("Filter entries (Ctrl+F)"));
    Run([this] { ApplyFilter(); });
  });
  lblGameLegend_ = Place(new QLabel(this), "lblGameLegend", 0, 0, D::kListWidth, kLegendHeight);
  lblGameLegend_->setTextFormat(Qt::RichText);
  lblGameLegend_->setText(GameLegendText());
  lblGameLegend_->setAccessibleName(Latin("Marks against the game's version"));
  lblGameLegend_->hide();
  // Each document change restarts this single-shot timer, so a burst of changes gives one refresh
  // 150 ms after the last.
  gameMarksTimer_ = new QTimer(this);
  gameMarksTimer_->setSingleShot(true);
  gameMarksTimer_->setInterval(150);
  connect(gameMarksTimer_, &QTimer::timeout, this, [this] { Run([this] { RefreshGameMarks(); }); });

  lblRefs_ = Place(new QLabel(Latin("Referenced by:"), this), "lblRefs", 0,
                   D::kListHeight - kRefsHeight, D::kListWidth, kRefsLabelHeight);
  lstRefs_ =
      Place(new QListWidget(this), "lstRefs", 0, D::kListHeight - kRefsHeight + kRefsLabelHeight,
            D::kListWidth, kRefsHeight - kRefsLabelHeight);
  lstRefs_->setAccessibleName(Latin("Referenced by"));
  lblRefs_->setBuddy(lstRefs_);
  connect(lstRefs_, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem*) { Run([&] { lstRefs_DblClick(); }); });

  // A change of value moves the field columns; ArrangeFieldControls blocks the bar's signals when
  // it sets the range, so it does not call itself.
  scrlFields_ = Place(new QScrollBar(Qt::Horizontal, framCurrentEntry_), "scrlFields", 0, 4200,
                      D::kFrameWidth, D::kScrollHeight);
  scrlFields_->setAccessibleName(Latin("Field columns"));
  scrlFields_->setRange(0, 0);
  scrlFields_->setSingleStep(1);
  scrlFields_->setPageStep(D::kScrollLargeChange);
  scrlFields_->hide();
  connect(scrlFields_, &QScrollBar::valueChanged, this,
          [this](int) { Run([&] { ArrangeFieldControls(); }); });

  // Tab goes from the list to the name boxes and the fields before the buttons.
  setTabOrder(lstEntries_, txtName_);
  setTabOrder(txtName_, txtArticle_);
  setTabOrder(txtArticle_, txtGLName_);
  setTabOrder(txtGLName_, lstPreq_);
  setTabOrder(lstPreq_, lstSubs_);
}

// --- The editing-window interface -----------------------------------------------------

void frmEditingEntriesAndFields::Prepare() {
  // Set first, so that the Update this is called from does not prepare the window a second time.
  prepared_ = true;
  // The Consequences and Referenced by lists are read from every file that may refer to
  // this one: those not imported yet are imported now, nothing written.
  if (Project() != nullptr) {
    // Both the files that point at this one and the files its cross references name are read.
    std::vector<varn::File*> referring = FilesReferringTo(*Project(), *File());
    for (const auto& crossRef : File()->Structure()->CrossRefs()) {
      try {
        referring.push_back(CrossRefFile(*crossRef));
      } catch (const VarnError&) {
        // a cross reference to a file the project lacks shows nothing
      }
    }
    // Shared across the import so that each file is tried once, and its read problems are reported
    // together under one heading.
    std::set<const varn::File*> tried;
    TellReadProblems(Host(), ImportForReading(Host(), referring, tried),
                     "the Consequences and Referenced by lists");
  }
  // The designed sizes give the margins the layout keeps from now on.
  using D = EditorDesign;
  // Measured from the designed sizes before the divider is moved; the opening move that follows is
  // 4200 - 1935 = 2265 twips.
  margins_ = MeasureEditorMargins(D::kOuterWidth, D::kOuterHeight, D::kListWidth, D::kListHeight,
                                  D::kFrameWidth, D::kFrameHeight, D::kNameWidth);
  // The list opens wider than designed, as if the divider had been dragged.
  MoveDivider(EditorOpening::kListWidth - D::kListWidth);
}

QWidget* frmEditingEntriesAndFields::MainControl() const { return lstEntries_; }

// Whatever was typed into the panel is saved before the window hides.
void frmEditingEntriesAndFields::BeforeHide() { SaveCurrentEntry(nullptr, true); }

void frmEditingEntriesAndFields::SetFocus() {
  // The sub-window only exists once the window is shown in the MDI area, so it is connected here
  // rather than in the constructor.
  EditingWindow::SetFocus();
  WatchSubWindow();
}

void frmEditingEntriesAndFields::Destroy() {
  // Only the documents in watchedDocuments_ are disconnected here; the list is then emptied.
  for (const QPointer<FileDocument>& document : watchedDocuments_)
    if (document) disconnect(document, nullptr, this, nullptr);
  watchedDocuments_.clear();
  EditingWindow::Destroy();
  currentEntry_.reset();
  clipboardEntry_.reset();
  markedEntry_.reset();
  menuField_.reset();
  // The controls' bindings belong to this window and go with it.
  fields_->Clear();
}

// updating_ stays set for the whole refill, so the panel's own events and document echoes do not
// save or re-show the entry.
void frmEditingEntriesAndFields::Update() {
  FlagScope updating(updating_);
  if (File() == nullptr) return;
  if (!prepared_) Prepare();
  setWindowTitle(
      Q((File()->Editable ? "Editing " : "Viewing ") + File()->DataSource(-1)->FileName()));
  if (!File()->Imported) {
    throw VarnError(ErrorNumber::NotImportedYet, kSource,
                    "Attempt to update frmEditing before file imported");
  }
  const auto& entries = File()->Entries();
  // Entries added or taken away elsewhere leave the list out of step with the file: it
  // is then built again, keeping the selected entry when it is still there.
  if (lstEntries_->ItemCount() != 0) {
    bool inStep = static_cast<std::size_t>(lstEntries_->ItemCount()) == entries.Count();
    for (std::size_t i = 1; inStep && i <= entries.Count(); ++i) {
      const auto found = itemOfKey_.find(ToUpper(entries.Item(i)->Key));
      inStep = found != itemOfKey_.end() &&
               lstEntries_->indexOfTopLevelItem(found->second) == static_cast<int>(i - 1);
    }
    if (!inStep) RebuildList();
  }
  // An empty list is filled from scratch; otherwise each existing item only has its text set from
  // its entry's name.
  const bool fill = lstEntries_->ItemCount() == 0;
  // For tree structures, prerequisites held as text are linked to the entries of exactly that name
  // in this file.
  std::unordered_map<std::string, std::shared_ptr<Entry>> byName;
  if (File()->Structure()->Tree) {
    byName.reserve(entries.Count());
    for (const auto& entry : entries) byName.emplace(entry->Name, entry);
  }
  // The list is refilled without repainting and without reporting selection changes.
  ++quietList_;
  lstEntries_->setUpdatesEnabled(false);
  for (const auto& entry : entries) {
    if (fill) {
      itemOfKey_[ToUpper(entry->Key)] = lstEntries_->AddItem(entry->Key, Q(entry->Name));
    } else {
      lstEntries_->SetItemText(itemOfKey_.at(ToUpper(entry->Key)), Q(entry->Name));
    }
    if (entry->Structure()->Tree) LinkPrerequisites(*entry, byName);
  }
  FilterItems();
  lstEntries_->setUpdatesEnabled(true);
  --quietList_;
  const bool editable = File()->Editable;
  lstEntries_->SetLabelEdit(editable);
  for (QPushButton* command : {cmdCut_, cmdDelete_, cmdAppend_, cmdInsert_})
    command->setEnabled(editable);
  // Paste needs an entry copied or cut before.
  cmdPaste_->setEnabled(editable && clipboardEntry_ != nullptr);
  cmdCopy_->setEnabled(true);
  RefreshGameMarks();
  // Shows the selected entry again, or hides the panel when nothing is selected.
  ShowEntry(nullptr);
}

void frmEditingEntriesAndFields::RebuildList() {
  // Only a selected current item counts; its key is looked up again after the rebuild, so the same
  // entry stays current.
  const QTreeWidgetItem* selected = lstEntries_->currentItem();
  const std::string selectedKey =
      selected != nullptr && selected->isSelected() ? ListView::KeyOf(selected) : std::string();
  ++quietList_;
  lstEntries_->ClearItems();
  itemOfKey_.clear();
  lstEntries_->setUpdatesEnabled(false);
  for (const auto& entry : File()->Entries())
    itemOfKey_[ToUpper(entry->Key)] = lstEntries_->AddItem(entry->Key, Q(entry->Name));
  FilterItems();
  lstEntries_->setUpdatesEnabled(true);
  const auto found = itemOfKey_.find(ToUpper(selectedKey));
  if (found != itemOfKey_.end()) lstEntries_->setCurrentItem(found->second);
  --quietList_;
}

// --- The entry list ---------------------------------------------------------------------

namespace {
// The list's selected item: the current one when it is selected, else the first selected.
QTreeWidgetItem* SelectedItem(const ListView& list) {
  // Prefers the current item, so that with several selected the entry shown follows the keyboard.
  QTreeWidgetItem* current = list.currentItem();
  if (current != nullptr && current->isSelected()) return current;
  const auto selected = list.selectedItems();
  return selected.isEmpty() ? nullptr : selected.first();
}
}  // namespace

void frmEditingEntriesAndFields::ShowEntry(QTreeWidgetItem* item) {
  FlagScope updating(updating_);
  QTreeWidgetItem* selected = SelectedItem(*lstEntries_);
  // With no item given the selected one is shown; an item other than the selected one shows
  // nothing, leaving the panel hidden.
  if (item == nullptr) {
    item = selected;
  } else if (selected != nullptr && selected != item) {
    item = nullptr;
  }
  std::shared_ptr<Entry> entry;
  if (item != nullptr && File() != nullptr) {
    const std::string key = ListView::KeyOf(item);
    // The key must still be in the file; an item left behind by a removal shows nothing.
    if (File()->Entries().Contains(key)) entry = File()->Entries().Item(key);
  }
  // With no entry, FillReferences clears the referenced-by list, since it needs a current entry.
  if (!entry) {
    currentEntry_.reset();
    framCurrentEntry_->hide();
    FillReferences();
    return;
  }
  currentEntry_ = entry;
  FillReferences();
  framCurrentEntry_->setUpdatesEnabled(false);
  // The item's text is brought back in line with the entry's name, for a rename the list has not
  // seen yet.
  if (item->text(0) != Q(entry->Name)) lstEntries_->SetItemText(item, Q(entry->Name));
  const bool editable = File()->Editable;
  txtName_->setText(Q(entry->Name));
  txtGLName_->setText(Q(entry->GLName.str()));
  txtArticle_->setText(Q(entry->Article.str()));
  for (QLineEdit* box : {txtName_, txtGLName_, txtArticle_}) {
    box->setEnabled(editable);
    box->setCursorPosition(0);
  }
  const bool tree = entry->Structure()->Tree;
  // The link lists and their captions exist only for tree structures.
  for (QWidget* control : std::initializer_list<QWidget*>{lblPreq_, lblSubs_, lstPreq_, lstSubs_})
    control->setVisible(tree);
  if (tree) FillLinkLists();
  // newInstanceSlot_ is non-null only during CmbFieldMultiple_Click, which is what adds the extra
  // empty value.
  fields_->Show(currentEntry_, newInstanceSlot_);
  MarkGameValues();
  // Placed after Show, since Show may have made new controls.
  ArrangeFieldControls();
  framCurrentEntry_->setUpdatesEnabled(true);
  framCurrentEntry_->show();
}

void frmEditingEntriesAndFields::EntryListItemChanged(QTreeWidgetItem* current) {
  // currentEntry_ is still the entry being left, so its panel is saved before the new one is
  // shown.
  SaveCurrentEntry(nullptr, true);
  if (!updating_) ShowEntry(current);
}

// Returns true only when no entry has the name and the user declines to create it; the name must
// match exactly.
bool frmEditingEntriesAndFields::JumpToEntry(const std::string& name) {
  std::shared_ptr<Entry> entry = File()->Entries().ItemByName(name);
  if (!entry) {
    if (Ask(Latin("No entry of that name.\r\nWould you like to create one?"), MsgButtons::YesNo,
            MsgIcon::Question) != MsgAnswer::Yes) {
      return true;
    }
    // A created entry is appended at the end of the file.
    entry = AddEntry(name, nullptr);
  }
  SaveCurrentEntry(nullptr, true);
  SelectItemOf(*entry);
  if (!updating_) ShowEntry(nullptr);
  return false;
}

void frmEditingEntriesAndFields::JumpToAndSelectName(const std::string& name) {
  if (JumpToEntry(name)) return;
  txtName_->setFocus();
  txtName_->selectAll();
}

// Returns true only when another entry already has the name; an unchanged name does nothing and
// returns false.
bool frmEditingEntriesAndFields::RenameEntry(const std::shared_ptr<Entry>& entry,
                                             const std::string& name) {
  if (entry->Name == name) return false;
  if (File()->Entries().ItemByName(name)) {
    Ask(Latin("There is already an item with that name"), MsgButtons::OK, MsgIcon::None);
    return true;
  }
  // The panel is saved into the entry, without its name boxes, before the rename, so the rename
  // starts from the entry as shown.
  if (entry == currentEntry_ && !updating_) SaveCurrentEntry(nullptr, false);
  // The rename, its references and the saves that follow all make one undo step.
  DocumentManager::Step step(Host().Documents(), *Document(), Latin("rename of ") + Q(entry->Name));
  std::vector<EntryReference> references;
  // When the user is not asked, or says no, only the entry and the links already pointing at it
  // change.
  if (!RenameEverywhereAsked(entry, name, references)) RenameAlone(entry, name, references);
  if (!updating_) {
    // The panel is filled again below: what was typed into the fields goes into the entry
    // first, so that renaming never throws it away.
    if (entry == currentEntry_) SaveCurrentEntry(nullptr, false);
    ShowEntry(nullptr);
  }
  return false;
}

// Returns whether the list keeps the typed text: false for a vanished key, for an unwritable name
// (reported in the status bar) and for a name already taken.
bool frmEditingEntriesAndFields::ListItemRenamed(QTreeWidgetItem* item, const QString& text) {
  const std::string key = ListView::KeyOf(item);
  if (!File()->Entries().Contains(key)) return false;
  if (const QString problem = NameProblem(Bytes(text)); !problem.isEmpty()) {
    SetStatus(Bytes(problem));
    return false;
  }
  return !RenameEntry(File()->Entries().Item(key), Bytes(text));
}

void frmEditingEntriesAndFields::txtName_LostFocus() {
  if (!currentEntry_) return;
  // The box stays marked with the reason, for mending; the entry keeps its name.
  if (const QString problem = NameProblem(Bytes(txtName_->text())); !problem.isEmpty()) {
    SetStatus(Bytes(problem));
    return;
  }
  // A name already taken puts the entry's own name back and keeps the focus in the box for another
  // try.
  if (RenameEntry(currentEntry_, Bytes(txtName_->text()))) {
    txtName_->setText(Q(currentEntry_->Name));
    txtName_->setFocus();
  }
}

void frmEditingEntriesAndFields::AppendNewEntry() {
  // What was typed into the entry shown is a step of its own.
  SaveCurrentEntry(nullptr, true);
  DocumentManager::Step step(Host().Documents(), *Document(), Latin("new entry"));
  AddEntry(kNewEntryName, nullptr);
  JumpToAndSelectName(kNewEntryName);
}

// Positions are 1-based and 0 means absent. A new entry takes Before's position, moving it down,
// or Count + 1 to append: with 5 entries it goes to 6.
std::shared_ptr<Entry> frmEditingEntriesAndFields::AddEntry(const std::string& name,
                                                            const std::shared_ptr<Entry>& before) {
  if (before && File()->Entries().PositionOf(before.get()) == 0) {
    throw VarnError(ErrorNumber::MissingKey, kSource,
                    "The entry " + before->Name + " is not in " + File()->DataSource().FileName());
  }
  const std::size_t position =
      before ? File()->Entries().PositionOf(before.get()) : File()->Entries().Count() + 1;
  std::shared_ptr<Entry> entry = File()->NewDefault(name);
  // Held while the command runs, so that the document's signals are taken as this window's own
  // change.
  FlagScope changing(changing_);
  Push(std::make_unique<InsertEntries>(*Document(), std::vector<PlacedEntry>{{entry, position}},
                                       Latin("new entry ") + Q(name)));
  return entry;
}

QTreeWidgetItem* frmEditingEntriesAndFields::ItemOf(const Entry& entry) const {
  // Items are keyed by the upper-cased entry key, so the lookup ignores case.
  const auto found = itemOfKey_.find(ToUpper(entry.Key));
  return found == itemOfKey_.end() ? nullptr : found->second;
}

void frmEditingEntriesAndFields::SelectItemOf(const Entry& entry) {
  QTreeWidgetItem* item = ItemOf(entry);
  if (item == nullptr) return;
  // Selecting quietly keeps the selection handler from showing or saving the entry; callers show
  // it themselves.
  ++quietList_;
  lstEntries_->clearSelection();
  // The entry selected is shown, so it stays listed whatever the filter says.
  item->setHidden(false);
  lstEntries_->setCurrentItem(item);
  item->setSelected(true);
  --quietList_;
  lstEntries_->scrollToItem(item);
}

void frmEditingEntriesAndFields::CopyCurrentEntry() {
  // Without an entry the panel is hidden and shows nothing worth copying.
  if (!currentEntry_) return;
  // The copy is a new entry of the file's structure, outside the file, filled from the panel,
  // names included.
  clipboardEntry_ = std::make_shared<Entry>();
  clipboardEntry_->SetStructure(File()->Structure());
  SaveCurrentEntry(clipboardEntry_, true);
  cmdPaste_->setEnabled(File()->Editable);
}

void frmEditingEntriesAndFields::RemoveCurrentEntry() {
  QTreeWidgetItem* selected = SelectedItem(*lstEntries_);
  // Remembers the removed item's row, so the row after it, or the new last one, is selected.
  // Removing index 3 of 4 items leaves 3, and index 2 is selected.
  const int position = selected != nullptr ? lstEntries_->indexOfTopLevelItem(selected) : 0;
  {
    FlagScope changing(changing_);
    Push(std::make_unique<RemoveEntries>(
        *Document(), std::vector<std::size_t>{File()->Entries().PositionOf(currentEntry_.get())},
        Latin("removal of ") + Q(currentEntry_->Name)));
  }
  currentEntry_.reset();
  // Update finds the list out of step with the file and rebuilds it.
  Update();
  const int count = lstEntries_->ItemCount();
  if (count > 0) {
    ++quietList_;
    QTreeWidgetItem* item = lstEntries_->ItemAt(std::min(position, count - 1));
    lstEntries_->setCurrentItem(item);
    item->setSelected(true);
    --quietList_;
  }
  ShowEntry(nullptr);
}

void frmEditingEntriesAndFields::cmdAppend_Click() { AppendNewEntry(); }

void frmEditingEntriesAndFields::cmdInsert_Click() {
  if (!currentEntry_) return;
  // The edit to the entry shown is saved as its own step before the insert.
  SaveCurrentEntry(nullptr, true);
  DocumentManager::Step step(Host().Documents(), *Document(),
                             Latin("new entry before ") + Q(currentEntry_->Name));
  // Update runs before the jump, so the list has the new entry's item at its place before it is
  // selected.
  AddEntry(kNewEntryName, currentEntry_);
  Update();
  JumpToAndSelectName(kNewEntryName);
}

void frmEditingEntriesAndFields::cmdDelete_Click() {
  if (!currentEntry_) return;
  DocumentManager::Step step(Host().Documents(), *Document(),
                             Latin("deletion of ") + Q(currentEntry_->Name));
  // Held separately because RemoveCurrentEntry resets currentEntry_.
  const std::shared_ptr<Entry> deleted = currentEntry_;
  RemoveCurrentEntry();
  // Its values go (through the document, so that undo brings them back); whatever still
  // points at it keeps only its name.
  ChangeValues(*File(), deleted, {});
}

void frmEditingEntriesAndFields::cmdCut_Click() {
  if (!currentEntry_) return;
  DocumentManager::Step step(Host().Documents(), *Document(),
                             Latin("cut of ") + Q(currentEntry_->Name));
  // Copy first, while the panel still shows the entry; the copy and the removal make one step.
  CopyCurrentEntry();
  RemoveCurrentEntry();
}

void frmEditingEntriesAndFields::cmdCopy_Click() { CopyCurrentEntry(); }

void frmEditingEntriesAndFields::cmdPaste_Click() {
  // With nothing copied there is nothing to put in the entry's place.
  if (!currentEntry_ || !clipboardEntry_) return;
  DocumentManager::Step step(Host().Documents(), *Document(),
                             Latin("paste over ") + Q(currentEntry_->Name));
  // Checked before the replaced entry goes, so a name equal to the replaced entry's own also
  // counts as taken.
  const bool nameFree = !File()->Entries().ItemByName(clipboardEntry_->Name);
  // The clipboard entry takes the current entry's key and place; the current one goes.
  const std::shared_ptr<Entry> replaced = currentEntry_;
  const std::size_t position = File()->Entries().PositionOf(replaced.get());
  {
    FlagScope changing(changing_);
    Push(std::make_unique<RemoveEntries>(*Document(), std::vector<std::size_t>{position},
                                         Latin("removal of ") + Q(replaced->Name)));
    // The key is set before the insert, so the pasted entry takes over the replaced entry's key as
    // well as its position.
    clipboardEntry_->Key = replaced->Key;
    Push(std::make_unique<InsertEntries>(*Document(),
                                         std::vector<PlacedEntry>{{clipboardEntry_, position}},
                                         Latin("insertion of ") + Q(clipboardEntry_->Name)));
  }
  // As with a deletion, the replaced entry's values are emptied through the document.
  ChangeValues(*File(), replaced, {});
  SelectItemOf(*clipboardEntry_);
  ShowEntry(nullptr);
  // The clipboard gets a fresh copy, so the entry just inserted into the file is no longer the
  // clipboard's and a second paste inserts another entry.
  CopyCurrentEntry();
  // A name already in use is cleared from the box, leaving the user to type a new one.
  if (!nameFree) txtName_->clear();
  txtName_->setFocus();
}

// --- The field panel --------------------------------------------------------------------

QWidget* frmEditingEntriesAndFields::NameControlOf(const Field* field) const {
  // Only the top-level slot of the field is looked at; nested slots have a parent.
  const FieldSlot* slot = fields_->Find(field, nullptr);
  return slot == nullptr ? nullptr : slot->Control;
}

QWidget* frmEditingEntriesAndFields::ArgControlOf(const Field* field) const {
  const FieldSlot* slot = fields_->Find(field, nullptr);
  return slot == nullptr ? nullptr : slot->ArgControl;
}

// Gives a field only for the name control of a top-level field; argument controls and nested
// fields give null.
std::shared_ptr<Field> frmEditingEntriesAndFields::FieldOfControl(const QWidget* control) const {
  const FieldSlot* slot = fields_->SlotOf(control);
  if (slot == nullptr || slot->Parent != nullptr) return nullptr;
  return slot->Control == control ? slot->Field : nullptr;
}

void frmEditingEntriesAndFields::SaveCurrentEntry(const std::shared_ptr<Entry>& toEntry,
                                                  bool saveName) {
  // With no target the shown entry is saved; CopyCurrentEntry passes the clipboard entry.
  const std::shared_ptr<Entry> entry = toEntry ? toEntry : currentEntry_;
  if (!entry || File() == nullptr) return;
  // Characters refused earlier are dropped, so the message at the end covers this save alone.
  refused_.clear();
  // Entries of the file change through its document; the clipboard entry belongs to none.
  const bool inFile = File()->Entries().PositionOf(entry.get()) != 0 && Document() != nullptr;
  FlagScope changing(changing_);
  std::optional<DocumentManager::Step> step;
  // Opens a step only for an entry in the file, so every command below joins one undo step.
  if (inFile) step.emplace(Host().Documents(), *Document(), Latin("edit of ") + Q(entry->Name));
  if (saveName) {
    EntryNames names{Bytes(txtName_->text()), Bytes(txtGLName_->text()),
                     Bytes(txtArticle_->text())};
    // A name that cannot be written is not taken: the entry shown keeps its own.
    if (!NameProblem(names.Name).isEmpty())
      names.Name = (currentEntry_ ? currentEntry_ : entry)->Name;
    if (!inFile) {
      entry->Name = names.Name;
      entry->GLName = names.GLName;
      entry->Article = names.Article;
    } else {
      // The names go through the document, so the change can be undone.
      Push(std::make_unique<RenameEntries>(*Document(), entry, names,
                                           Latin("rename of ") + Q(entry->Name)));
    }
  }
  EntryFieldValues values;
  const auto& structure = entry->Structure();
  const std::shared_ptr<Field>& preq = structure->PreqField();
  // Each row of lstPreq is one prerequisite value, in list order. A row naming an entry of this
  // file links to it, any other row stays text, and a field without an argument gets an empty
  // value.
  if (structure->Tree && preq) {
    for (int i = 0; i < lstPreq_->count(); ++i) {
      FieldValue value;
      if (preq->HasArg) {
        const std::string text = Bytes(lstPreq_->item(i)->text());
        if (auto linked = File()->Entries().ItemByName(text)) {
          value = linked;
        } else {
          value = text;
        }
      }
      values.push_back({preq.get(), std::string(), value});
    }
  }
  // What the panel cannot edit, or does not take, comes from the entry it shows (a copy
  // starts empty).
  fields_->Compose(currentEntry_ ? *currentEntry_ : *entry, nullptr, values, refused_);
  // An entry the user did not change keeps its values in their order: writing them in the
  // structure's order would change the file unasked (and make an undo step of it).
  KeepOrder(FieldValues(*entry), values);
  if (inFile) {
    auto change = std::make_unique<ChangeFieldValues>(*Document(), entry, values,
                                                      Latin("edit of ") + Q(entry->Name));
    // A command that would change nothing is not pushed, so saving an untouched entry adds no undo
    // step.
    if (!change->isObsolete()) {
      Push(std::move(change));
    } else if (values != FieldValues(*entry)) {
      // The same text in another form: a name typed as text now links to the entry it
      // names, which is no change to the file and no step.
      ReplaceFieldValues(*entry, values);
    }
  } else {
    // An entry outside the file gets its instances replaced directly; removing position 1 until
    // empty clears them front to back.
    auto& instances = entry->FieldInstances();
    while (!instances.Empty()) instances.Remove(1);
    for (const FieldValueRecord& record : values)
      instances.Add(record.Field, record.Key)->SetValue(record.Value);
  }
  if (!refused_.isEmpty()) {
    // One message per save lists every character that was refused.
    Ask(TextCodec::RefusalMessage(refused_), MsgButtons::OK, MsgIcon::Exclamation);
    refused_.clear();
  }
}

void frmEditingEntriesAndFields::ChangeValues(varn::File& file, Entry& entry,
                                              const EntryFieldValues& values) {
  // The reference must be the very entry the file holds under its key; a copy or an entry of
  // another file throws MissingKey.
  const std::shared_ptr<Entry> held = file.Entries().Contains(entry.Key)
                                          ? file.Entries().Item(entry.Key)
                                          : std::shared_ptr<Entry>();
  if (held.get() != &entry) {
    throw VarnError(ErrorNumber::MissingKey, kSource,
                    "The entry " + entry.Name + " is not in " + file.DataSource().FileName());
  }
  ChangeValues(file, held, values);
}

void frmEditingEntriesAndFields::ChangeValues(varn::File& file, const std::shared_ptr<Entry>& entry,
                                              const EntryFieldValues& values) {
  FlagScope changing(changing_);
  // The command goes to the document of the given file, which may be another file's than this
  // window's.
  Push(std::make_unique<ChangeFieldValues>(Host().Document(file), entry, values,
                                           Latin("edit of ") + Q(entry->Name)));
}

void frmEditingEntriesAndFields::Push(std::unique_ptr<DocumentCommand> command) {
  Host().Documents().Push(std::move(command));
}

void frmEditingEntriesAndFields::ArrangeFieldControls() {
  if (File() == nullptr) return;
  const int top = FieldsTop(File()->Structure()->Tree);
  const std::vector<QWidget*>& controls = fields_->Controls();
  // The grid comes from the panel's laid-out size, the top left to the fields, and the number of
  // controls made so far.
  grid_ = ArrangeFieldGrid(layout_.FrameWidth, layout_.FrameHeight, top,
                           static_cast<int>(controls.size()));
  {
    const QSignalBlocker quiet(scrlFields_);
    if (grid_.ScrollVisible) {
      // Signals stay blocked while the range is set, so the value change does not call this method
      // again; a hidden bar goes back to 0.
      scrlFields_->setMaximum(std::max(grid_.ScrollMax, 0));
      scrlFields_->show();
    } else {
      scrlFields_->hide();
      scrlFields_->setValue(0);
    }
  }
  for (std::size_t i = 0; i < controls.size(); ++i) {
    QWidget* control = controls[i];
    const bool isCombo = qobject_cast<QComboBox*>(control) != nullptr;
    const FieldPlace place =
        PlaceFieldControl(static_cast<int>(i), fields_->SlotOf(control)->Indent,
                          grid_.RowsPerColumn, scrlFields_->value(), top, isCombo);
    // A combo keeps its own height, converted from pixels back to twips; every other control takes
    // the row height.
    const int height = place.KeepsHeight ? PixelsToTwips(control->height()) : place.Height;
    control->setGeometry(TwipsToRect(place.Left, place.Top, place.Width, height));
  }
}

void frmEditingEntriesAndFields::ChkFieldName_Click(QCheckBox* box) {
  if (updating_ || !currentEntry_) return;
  DocumentManager::Step step(Host().Documents(), *Document(),
                             Latin("edit of ") + Q(currentEntry_->Name));
  // Saving first takes the new check state: an unchecked box leaves its field out of the entry.
  SaveCurrentEntry(nullptr, true);
  const FieldSlot* slot = fields_->SlotOf(box);
  // A checked top-level field gets a fresh default value. With fields A, B and C in structure
  // order and values A1 and C1, checking B gives A1, B's default, C1.
  if (box->isChecked() && slot->Parent == nullptr) {
    // The field's values give way to one holding its default, placed before the values of
    // the fields that follow it in the structure.
    Entry defaults;
    defaults.SetStructure(currentEntry_->Structure());
    SetToDefault(*slot->Field, defaults);
    const Fields& fields = currentEntry_->Structure()->Fields();
    const std::size_t place = fields.PositionOf(slot->Field.get());
    EntryFieldValues values;
    for (const FieldValueRecord& record : FieldValues(*currentEntry_))
      if (record.Field != slot->Field.get()) values.push_back(record);
    const auto at = std::find_if(values.begin(), values.end(), [&](const FieldValueRecord& record) {
      return fields.PositionOf(record.Field) > place;
    });
    const EntryFieldValues added = FieldValues(defaults);
    values.insert(at, added.begin(), added.end());
    ChangeValues(*File(), *currentEntry_, values);
  }
  // The panel is refilled from the entry as it now is, without a full ShowEntry.
  fields_->Show(currentEntry_, newInstanceSlot_);
  box->setFocus();
}

void frmEditingEntriesAndFields::CmbFieldMultiple_Click(QComboBox* combo, int index) {
  if (updating_ || !currentEntry_) return;
  // Saves the value typed for the instance that was shown before the combo picks another.
  SaveCurrentEntry(nullptr, true);
  const FieldSlot* slot = fields_->SlotOf(combo);
  // "(New Instance)" shows one more, empty value, which the next save keeps once typed.
  // Only a field of the entry's own structure takes one; a repeating field inside a
  // nested entry just shows the value picked.
  if (index == 0 && slot->Parent == nullptr) newInstanceSlot_ = slot;
  ShowEntry(nullptr);
  // Reset at once, so later refills show no extra value.
  newInstanceSlot_ = nullptr;
  if (slot->ArgControl != nullptr) slot->ArgControl->setFocus();
}

void frmEditingEntriesAndFields::ShowFieldMenu(const std::shared_ptr<Field>& field) {
  if (!field) return;
  const bool editable = File()->Editable;
  // A field without an argument offers only mass modify, and only when the file is editable.
  if (!field->HasArg && !editable) return;
  const bool canJump = field->HasArg && field->Kind() == ValueKind::EntryName;
  if (!canJump && !editable) return;
  QMenu* menu = Host().FieldMenu();
  ShowMenuItem(menu, "mnuFieldJumpTo", canJump);
  ShowMenuItem(menu, "mnuFieldMassModify", editable);
  // A field of a nested entry reverts with the field that holds it, which the right-click
  // on its control found.
  if (File()->Structure()->Fields().Contains(field->Key) &&
      File()->Structure()->Fields().Item(field->Key) == field)
    menuTopField_ = field;
  ShowMenuItem(menu, "mnuFieldRevertToGame",
               editable && menuTopField_ && !GameValues(*menuTopField_).isEmpty());
  // Kept for the menu commands, which run after the menu closes.
  menuField_ = field;
  PopUp(menu);
}

void frmEditingEntriesAndFields::mnuFieldMassModify() {
  SaveCurrentEntry(nullptr, true);
  Host().DisplayMassModify(this, menuField_);
}

// Opens the referred file's window at the value of the entry's instance of the field, which
// ItemByField finds.
void frmEditingEntriesAndFields::mnuFieldJumpTo() {
  if (!menuField_ || !currentEntry_) return;
  SaveCurrentEntry(nullptr, true);
  varn::File* target = ReferredFile(Project(), *menuField_);
  const auto instance = currentEntry_->FieldInstances().ItemByField(menuField_.get());
  if (!instance || target == nullptr) return;
  OpenInEditor(target, instance->ValueAsString());
}

// --- Links ------------------------------------------------------------------------------

void frmEditingEntriesAndFields::LinkPrerequisites(
    Entry& entry, const std::unordered_map<std::string, std::shared_ptr<Entry>>& byName) {
  // Only prerequisite values still held as text are looked up; already linked ones are left alone,
  // and a name with no entry stays text.
  const Field* preq = entry.Structure()->PreqField().get();
  if (preq == nullptr) return;
  for (const auto& instance : entry.FieldInstances()) {
    if (instance->Field() != preq || instance->ValueEntry()) continue;
    const auto found = byName.find(instance->ValueAsString());
    if (found != byName.end()) instance->SetValue(found->second);
  }
}

void frmEditingEntriesAndFields::FillLinkLists() {
  const auto& structure = currentEntry_->Structure();
  const Field* preq = structure->PreqField().get();
  lstPreq_->clear();
  for (const auto& instance : currentEntry_->FieldInstances())
    if (instance->Field() == preq) lstPreq_->addItem(Q(instance->ValueAsString()));
  FillConsequences();
}

// Each cross reference names a field in another file; every entry there whose value of that field
// resolves to the current entry is listed as "name tag".
void frmEditingEntriesAndFields::FillConsequences() {
  const auto& structure = currentEntry_->Structure();
  lstSubs_->clear();
  for (const auto& crossRef : structure->CrossRefs()) {
    varn::File* file = CrossRefFile(*crossRef);
    const Field* field = CrossRefField(*crossRef);
    if (file == nullptr || field == nullptr) continue;
    for (const auto& other : file->Entries()) {
      for (const auto& instance : other->FieldInstances()) {
        if (instance->Field() != field) continue;
        // Turns the instance's text into an entry link first, so that it can be compared with the
        // current entry.
        ConvertValue(*instance);
        if (instance->ValueEntry() == currentEntry_)
          lstSubs_->addItem(Q(other->Name + " " + crossRef->TagString));
      }
    }
  }
}

void frmEditingEntriesAndFields::AddLink(const std::shared_ptr<Entry>& from,
                                         const std::shared_ptr<Entry>& to) {
  // From gains To as a prerequisite; the changes AddPrerequisite returns are pushed one by one.
  Apply(AddPrerequisite(*File(), from, to));
}

void frmEditingEntriesAndFields::Apply(const EntryChanges& changes) {
  // Each change is pushed on the document of the file it belongs to.
  for (const EntryChange& change : changes)
    ChangeValues(*change.InFile, *change.Changed, change.After);
}

void frmEditingEntriesAndFields::FollowLink(QListWidget* list) {
  QListWidgetItem* item = list->currentItem();
  if (item == nullptr || !item->isSelected()) return;
  const std::string text = Bytes(item->text());
  // A prerequisite is an entry of this file and is jumped to by name, with the offer to create it
  // when it is missing.
  if (list == lstPreq_) {
    JumpToEntry(text);
    return;
  }
  const auto [name, tag] = SplitConsequence(text);
  CrossRef* match = nullptr;
  // The tag picks the cross reference, the last match if several share it; an unknown tag throws.
  for (const auto& crossRef : File()->Structure()->CrossRefs())
    if (crossRef->TagString == tag) match = crossRef.get();
  if (match == nullptr)
    throw VarnError(ErrorNumber::UnknownConsequenceTag, kSource, "Invalid CrossRef tag");
  OpenInEditor(CrossRefFile(*match), name);
}

void frmEditingEntriesAndFields::FillReferences() {
  lstRefs_->clear();
  referrers_.clear();
  if (!currentEntry_ || Project() == nullptr || File() == nullptr) return;
  for (const auto& reference : ReferencesTo(*Project(), *File(), *currentEntry_)) {
    varn::File* file = reference.ReferringFile;
    const QString text = Q(file->DataSource().FileName() + ": " +
                           reference.ReferringEntry->Name.str() + ": " + reference.FieldName());
    // The list is as narrow as the entry list: the whole line shows on hovering.
    auto* item = new QListWidgetItem(text, lstRefs_);
    item->setToolTip(text);
    // referrers_ is filled in step with the rows, so row i's double-click opens referrers_[i].
    referrers_.emplace_back(file, reference.ReferringEntry);
  }
}

void frmEditingEntriesAndFields::ApplyFilter() {
  // What was typed into the entry shown reaches it before its item may be hidden.
  SaveCurrentEntry(nullptr, true);
  // false lets even the shown entry be hidden, which the code below then deals with.
  FilterItems(false);
  if (!currentEntry_) return;
  const QTreeWidgetItem* shown = ItemOf(*currentEntry_);
  if (shown == nullptr || !shown->isHidden()) return;
  // The panel never shows an entry the list hides: the first one left takes its place, or
  // none when the filter leaves none.
  QTreeWidgetItem* first = nullptr;
  for (int i = 0; i < lstEntries_->ItemCount() && first == nullptr; ++i)
    if (!lstEntries_->ItemAt(i)->isHidden()) first = lstEntries_->ItemAt(i);
  ++quietList_;
  lstEntries_->clearSelection();
  if (first != nullptr) {
    lstEntries_->setCurrentItem(first);
    first->setSelected(true);
  }
  --quietList_;
  ShowEntry(nullptr);
}

void frmEditingEntriesAndFields::FilterItems(bool keepShown) {
  // An item is hidden when the text is not in its name, ignoring case, or when only changed
  // entries are wanted and it has no game mark. With "sw", "AXE" is hidden and "Sword" stays.
  const QString text = txtFilter_->text();
  const bool changedOnly = hasGameVersion_ && actChangedFromGame_->isChecked();
  const QTreeWidgetItem* shown = keepShown && currentEntry_ ? ItemOf(*currentEntry_) : nullptr;
  for (int i = 0; i < lstEntries_->ItemCount(); ++i) {
    QTreeWidgetItem* item = lstEntries_->ItemAt(i);
    const bool left = (!text.isEmpty() && !item->text(0).contains(text, Qt::CaseInsensitive)) ||
                      (changedOnly && !HasGameMark(*item));
    item->setHidden(item != shown && left);
  }
}

void frmEditingEntriesAndFields::lstRefs_DblClick() {
  const int row = lstRefs_->currentRow();
  // A row outside referrers_ does nothing.
  if (row < 0 || row >= static_cast<int>(referrers_.size())) return;
  const auto [file, entry] = referrers_[static_cast<std::size_t>(row)];
  SaveCurrentEntry(nullptr, true);
  OpenInEditor(file, entry->Name.str());
}

void frmEditingEntriesAndFields::RenameAlone(const std::shared_ptr<Entry>& entry,
                                             const std::string& name,
                                             const std::vector<EntryReference>& references) {
  const QString text = Latin("rename of ") + Q(entry->Name);
  // Only the name changes; the entry's other names stay as they were.
  EntryNames names = NamesOf(*entry);
  names.Name = name;
  FlagScope changing(changing_);
  // The entries that link to this one write its new name too: their windows must show it,
  // or a panel still showing the old name would write it back when it is saved.
  std::vector<varn::File*> files{File()};
  std::vector<const Entry*> linking;
  for (const EntryReference& reference : references) {
    // Only references linked to the entry itself follow the rename; text references are left as
    // they are.
    if (reference.Value->ValueEntry() != entry) continue;
    if (std::find(files.begin(), files.end(), reference.ReferringFile) == files.end())
      files.push_back(reference.ReferringFile);
    linking.push_back(reference.ReferringEntry.get());
  }
  // With no linking entries, the rename is a single command on this file's document.
  if (linking.empty()) {
    Push(std::make_unique<RenameEntries>(*Document(), entry, names, text));
    return;
  }
  Host().Documents().RunOperation(
      *Document(), text, files, [&] { ReplaceNames(*entry, names); }, linking);
}

bool frmEditingEntriesAndFields::RenameEverywhereAsked(const std::shared_ptr<Entry>& entry,
                                                       const std::string& name,
                                                       std::vector<EntryReference>& references) {
  // Returns true only when the user agreed and every reference was renamed, which leaves nothing
  // for RenameAlone to do.
  if (Project() == nullptr) return false;
  references = ReferencesTo(*Project(), *File(), *entry);
  if (references.empty()) return false;
  auto renaming = std::make_shared<RenameEverywhere>(*Project(), *File(), entry, name);
  const RenameEverywhere& rename = *renaming;
  // A reference linked to the entry writes its new name by itself; only references that
  // hold the name as text need the user's word.
  const auto& changes = rename.Changes();
  const bool anyText = std::any_of(changes.begin(), changes.end(), [](const ValueChange& change) {
    return !std::holds_alternative<std::shared_ptr<Entry>>(change.Before);
  });
  if (!anyText) return false;
  // Builds the question, for example "Update the 3 references to SWORD in 2 files?".
  const auto count = [](std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
  };
  const std::string question =
      "Update the " + count(rename.ReferencesChanged(), "reference", "references") + " to " +
      rename.OldName() + " in " + count(rename.FilesChanged(), "file", "files") + "?";
  if (Ask(Q(question), MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes) return false;
  // One step, on this file's stack, that puts back every file it changed; every window of
  // a changed file follows its document's signals.
  std::vector<varn::File*> files{File()};
  std::vector<const Entry*> referring;
  for (const auto& change : rename.Changes()) {
    varn::File* file = change.Reference.ReferringFile;
    if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
    referring.push_back(change.Reference.ReferringEntry.get());
  }
  {
    FlagScope changing(changing_);
    Host().Documents().RunOperation(
        *Document(), Latin("rename of ") + Q(rename.OldName()), files, [&] { renaming->Redo(); },
        referring);
  }
  // The summary of what the rename changed goes to the status bar.
  SetStatus(rename.Summary());
  return true;
}

void frmEditingEntriesAndFields::lstPreq_DblClick() { FollowLink(lstPreq_); }
void frmEditingEntriesAndFields::lstSubs_DblClick() { FollowLink(lstSubs_); }

void frmEditingEntriesAndFields::ShowTreeMenu(QListWidget* list) {
  const bool selected = list->currentItem() != nullptr && list->currentItem()->isSelected();
  const bool editable = File()->Editable;
  // Without a selected row the menu is offered only for adding links, and only when the file is
  // editable.
  if (!selected && !editable) return;
  treeMenuList_ = list;
  QMenu* menu = Host().TreeMenu();
  ShowMenuItem(menu, "mnuTreeJumpTo", selected);
  ShowMenuItem(menu, "mnuTreeAddNew", editable);
  ShowMenuItem(menu, "mnuTreeConnect", editable);
  ShowMenuItem(menu, "mnuTreeInsert", selected && editable);
  ShowMenuItem(menu, "mnuTreeRemove", selected && editable);
  PopUp(menu);
}

namespace {
QListWidgetItem* SelectedLink(QListWidget* list) {
  if (list == nullptr) return nullptr;
  QListWidgetItem* item = list->currentItem();
  return item != nullptr && item->isSelected() ? item : nullptr;
}
}  // namespace

void frmEditingEntriesAndFields::mnuTreeJumpTo() {
  if (treeMenuList_ != nullptr) FollowLink(treeMenuList_);
}

void frmEditingEntriesAndFields::mnuTreeConnect() {
  if (!currentEntry_ || treeMenuList_ == nullptr) return;
  // The menu was opened over one of the two link lists, which decides which kind of link is made.
  const bool toPreq = treeMenuList_ == lstPreq_;
  const auto& preq = currentEntry_->Structure()->PreqField();
  if (toPreq && !preq) return;
  // A prerequisite names an entry of the file its field refers to; a consequence is an
  // entry of this file. Their names are offered as the user types.
  varn::File* target = File();
  if (toPreq) {
    target = preq->HasArg && preq->Kind() == ValueKind::EntryName ? ReferredFile(Project(), *preq)
                                                                  : nullptr;
  }
  const bool known = target != nullptr && target->Imported;
  QStringList names;
  if (known) {
    names.reserve(static_cast<qsizetype>(target->Entries().Count()));
    for (const auto& entry : target->Entries()) names << Q(entry->Name);
  }
  const std::string name =
      ToUpper(Bytes(AskText(Latin("Enter name of entry to connect to"), names)));
  if (name.empty()) return;
  // A file not read yet cannot tell its names: the prerequisite then stays the name typed.
  if (known && !target->Entries().ItemByName(name)) {
    Ask(Q("There is no entry " + name + " in " + target->DataSource().FileName() +
          " to connect to."),
        MsgButtons::OK, MsgIcon::Exclamation);
    return;
  }
  SaveCurrentEntry(nullptr, true);
  DocumentManager::Step step(Host().Documents(), *Document(),
                             Latin("link of ") + Q(currentEntry_->Name));
  if (toPreq) {
    Apply(ConnectPrerequisite(Project(), *File(), currentEntry_, name));
  } else {
    // The named entry of this file gains the current entry as its prerequisite, which makes it a
    // consequence.
    AddLink(File()->Entries().ItemByName(name), currentEntry_);
  }
  ShowEntry(nullptr);
}

void frmEditingEntriesAndFields::mnuTreeAddNew() {
  if (!currentEntry_ || treeMenuList_ == nullptr) return;
  // Held before the append, which makes the new entry current.
  const std::shared_ptr<Entry> current = currentEntry_;
  QListWidget* list = treeMenuList_;
  SaveCurrentEntry(nullptr, true);
  DocumentManager::Step step(Host().Documents(), *Document(),
                             Latin("new entry linked to ") + Q(current->Name));
  AppendNewEntry();
  const std::shared_ptr<Entry> added = currentEntry_;
  // The append left no new current entry, so nothing is linked.
  if (!added || added == current) return;
  // From the prerequisites list the new entry becomes the current entry's prerequisite; from the
  // consequences list the current entry becomes the new one's.
  if (list == lstPreq_) {
    AddLink(current, added);
  } else {
    AddLink(added, current);
  }
  ShowEntry(nullptr);
  txtName_->setFocus();
  txtName_->selectAll();
}

void frmEditingEntriesAndFields::mnuTreeInsert() {
  QListWidgetItem* item = SelectedLink(treeMenuList_);
  if (!currentEntry_ || item == nullptr) return;
  std::shared_ptr<Entry> lower;
  std::shared_ptr<Entry> upper;
  varn::File* lowerFile = File();
  const Field* linkField = nullptr;
  const std::string text = Bytes(item->text());
  // A prerequisite row names the upper entry, in this file. A consequence row names the lower
  // entry, in the file of the cross reference whose tag it carries.
  if (treeMenuList_ == lstPreq_) {
    lower = currentEntry_;
    upper = File()->Entries().ItemByName(text);
    linkField = currentEntry_->Structure()->PreqField().get();
  } else {
    const auto [name, tag] = SplitConsequence(text);
    for (const auto& crossRef : File()->Structure()->CrossRefs()) {
      if (crossRef->TagString != tag) continue;
      upper = currentEntry_;
      lowerFile = CrossRefFile(*crossRef);
      if (lowerFile != nullptr) lower = lowerFile->Entries().ItemByName(name);
      linkField = CrossRefField(*crossRef);
      break;
    }
  }
  if (!upper || !lower || linkField == nullptr) {
    Ask(Latin("Something went wrong, aborting."), MsgButtons::OK, MsgIcon::None);
    return;
  }
  SaveCurrentEntry(nullptr, true);
  DocumentManager::Step step(
      Host().Documents(), *Document(),
      Latin("new entry between ") + Q(upper->Name) + Latin(" and ") + Q(lower->Name));
  AppendNewEntry();
  const std::shared_ptr<Entry> added = currentEntry_;
  if (!added) return;
  // The new entry goes between Upper and Lower, linked through the field that joined them.
  Apply(InsertBetween(*File(), added, upper, *lowerFile, lower, *linkField));
  ShowEntry(nullptr);
}

void frmEditingEntriesAndFields::mnuTreeRemove() {
  QListWidgetItem* item = SelectedLink(treeMenuList_);
  if (!currentEntry_ || item == nullptr) return;
  const std::string text = Bytes(item->text());
  DocumentManager::Step step(Host().Documents(), *Document(), Latin("removal of link ") + Q(text));
  if (treeMenuList_ == lstPreq_) {
    Apply(RemovePrerequisite(*File(), currentEntry_, text));
    ShowEntry(nullptr);
    return;
  }
  const EntryChanges changes =
      RemoveConsequence(Project(), *File(), currentEntry_, SplitConsequence(text).first);
  Apply(changes);
  if (!changes.empty()) ShowEntry(nullptr);
}

void frmEditingEntriesAndFields::ShowEntryMenu(QTreeWidgetItem* item) {
  if (item == nullptr || File() == nullptr || !File()->Structure()->Tree) return;
  const std::string key = ListView::KeyOf(item);
  if (!File()->Entries().Contains(key)) return;
  const std::shared_ptr<Entry> entry = File()->Entries().Item(key);
  // The menu deletes itself when closed, and the Mark action holds its own copy of the entry.
  auto* menu = new QMenu(this);
  menu->setObjectName(Latin("mnuEntryList"));
  menu->setAttribute(Qt::WA_DeleteOnClose);
  QAction* mark = menu->addAction(Latin("&Mark \"") + Q(entry->Name) + Latin("\" for linking"));
  mark->setObjectName(Latin("mnuEntryMark"));
  connect(mark, &QAction::triggered, this, [this, entry] {
    markedEntry_ = entry;
    SetStatus("Marked " + entry->Name +
              ": show an entry, right-click the list and add the marked entry as its "
              "prerequisite or consequence.");
  });
  if (File()->Editable) {
    menu->addSeparator();
    const auto add = [this, menu](const char* caption, const char* name,
                                  void (frmEditingEntriesAndFields::*command)()) {
      QAction* action = menu->addAction(Latin(caption));
      action->setObjectName(Latin(name));
      connect(action, &QAction::triggered, this,
              [this, command] { Run([&] { (this->*command)(); }); });
    };
    add("Add as &Prerequisite", "mnuEntryListPrerequisite",
        &frmEditingEntriesAndFields::mnuEntryPrerequisite);
    add("Add as &Consequence", "mnuEntryListConsequence",
        &frmEditingEntriesAndFields::mnuEntryConsequence);
  }
  PopUp(menu);
}

bool frmEditingEntriesAndFields::CanLinkMarkedEntry() {
  if (!currentEntry_ || File() == nullptr || !File()->Editable || !File()->Structure()->Tree)
    return false;
  // The marked entry may have been deleted or cut since.
  if (markedEntry_ && File()->Entries().PositionOf(markedEntry_.get()) == 0) markedEntry_.reset();
  if (!markedEntry_) {
    SetStatus("No entry is marked: right-click an entry in the list and choose Mark first.");
    return false;
  }
  return true;
}

void frmEditingEntriesAndFields::mnuEntryPrerequisite() {
  if (!CanLinkMarkedEntry()) return;
  SaveCurrentEntry(nullptr, true);
  DocumentManager::Step step(
      Host().Documents(), *Document(),
      Latin("link of ") + Q(currentEntry_->Name) + Latin(" to ") + Q(markedEntry_->Name));
  AddLink(currentEntry_, markedEntry_);
  ShowEntry(nullptr);
}

void frmEditingEntriesAndFields::mnuEntryConsequence() {
  if (!CanLinkMarkedEntry()) return;
  SaveCurrentEntry(nullptr, true);
  DocumentManager::Step step(
      Host().Documents(), *Document(),
      Latin("link of ") + Q(markedEntry_->Name) + Latin(" to ") + Q(currentEntry_->Name));
  AddLink(markedEntry_, currentEntry_);
  ShowEntry(nullptr);
}

// --- Following the documents -----------------------------------------------------------

void frmEditingEntriesAndFields::ListenTo(FileDocument& document) {
  connect(&document, &FileDocument::EntryAdded, this,
          [this](Entry* entry, std::size_t position) { EntryAdded(entry, position); });
  connect(&document, &FileDocument::EntryRemoved, this,
          [this](Entry* entry, std::size_t) { Run([&] { EntryRemoved(entry); }); });
  connect(&document, &FileDocument::EntryMoved, this, [this] { Run([this] { Update(); }); });
  connect(&document, &FileDocument::EntriesReordered, this, [this] { Run([this] { Update(); }); });
  connect(&document, &FileDocument::NamesChanged, this,
          [this](Entry* entry) { Run([&] { NamesChanged(entry); }); });
  connect(&document, &FileDocument::FieldValuesChanged, this,
          [this](Entry* entry) { Run([&] { FieldValuesChanged(entry); }); });
  // The marks against the game follow every change, once a burst of them is over.
  connect(&document, &FileDocument::ContentChanged, gameMarksTimer_, qOverload<>(&QTimer::start));
  if (Project() == nullptr) return;
  // Any file of the project may hold a reference to the entry shown.
  for (const auto& file : Project()->Files()) {
    FollowEntryChanges(Host().Document(*file), referringDocuments_, [this] { FillReferences(); });
  }
  // The consequences shown come from the files whose fields point at this file's entries.
  for (const auto& crossRef : File()->Structure()->CrossRefs()) {
    varn::File* other = nullptr;
    try {
      other = CrossRefFile(*crossRef);
    } catch (const VarnError&) {
      continue;  // a cross reference to a file the project lacks shows nothing
    }
    // This window's own file is already followed through the connections above.
    if (other == nullptr || other == File()) continue;
    FollowEntryChanges(Host().Document(*other), watchedDocuments_,
                       [this] { RefreshConsequences(); });
  }
}

void frmEditingEntriesAndFields::FollowEntryChanges(FileDocument& document,
                                                    std::vector<QPointer<FileDocument>>& followed,
                                                    const std::function<void()>& refresh) {
  // A document already followed is skipped, so no signal ever runs the refresh twice.
  if (std::find(followed.begin(), followed.end(), &document) != followed.end()) return;
  followed.emplace_back(&document);
  const auto run = [this, refresh] { Run(refresh); };
  connect(&document, &FileDocument::FieldValuesChanged, this, run);
  connect(&document, &FileDocument::NamesChanged, this, run);
  connect(&document, &FileDocument::EntryAdded, this, run);
  connect(&document, &FileDocument::EntryRemoved, this, run);
  connect(&document, &FileDocument::Reimported, this, run);
}

void frmEditingEntriesAndFields::EntryAdded(Entry* entry, std::size_t position) {
  // An entry already listed, for example after Update refilled the list, is not added again.
  if (!Loaded() || itemOfKey_.count(ToUpper(entry->Key)) != 0) return;
  ++quietList_;
  QTreeWidgetItem* item = lstEntries_->AddItem(entry->Key, Q(entry->Name));
  // Positions are 1-based and AddItem appends. Position 2 with 5 items now listed moves the new
  // item from index 4 to 1; an append (position 5) is left where it is.
  const int at = static_cast<int>(position) - 1;
  if (at >= 0 && at < lstEntries_->ItemCount() - 1) {
    lstEntries_->takeTopLevelItem(lstEntries_->ItemCount() - 1);
    lstEntries_->insertTopLevelItem(at, item);
  }
  itemOfKey_[ToUpper(entry->Key)] = item;
  --quietList_;
  RefreshConsequences();
}

void frmEditingEntriesAndFields::EntryRemoved(Entry* entry) {
  const auto found = itemOfKey_.find(ToUpper(entry->Key));
  if (found != itemOfKey_.end()) {
    ++quietList_;
    lstEntries_->RemoveItem(found->second);
    itemOfKey_.erase(found);
    --quietList_;
  }
  // Only a removal this window did not make itself clears the panel; its own commands show the
  // next entry themselves.
  if (!changing_ && entry == currentEntry_.get()) {
    // Taken out by another window: there is nothing left to show.
    currentEntry_.reset();
    ShowEntry(nullptr);
  } else {
    RefreshConsequences();
  }
}

void frmEditingEntriesAndFields::NamesChanged(Entry* entry) {
  if (QTreeWidgetItem* item = ItemOf(*entry)) lstEntries_->SetItemText(item, Q(entry->Name));
  // The boxes are refilled only for a change made elsewhere, so this window's own rename keeps
  // what is being typed.
  if (!changing_ && entry == currentEntry_.get()) {
    txtName_->setText(Q(entry->Name));
    txtGLName_->setText(Q(entry->GLName.str()));
    txtArticle_->setText(Q(entry->Article.str()));
  }
  RefreshConsequences();
}

void frmEditingEntriesAndFields::FieldValuesChanged(Entry* entry) {
  // The window's own saves and refills are ignored here.
  if (changing_ || updating_) return;
  // Changed by another window (this one saved its panel when it was left).
  if (entry == currentEntry_.get()) {
    ShowEntry(nullptr);
  } else {
    RefreshConsequences();
  }
}

void frmEditingEntriesAndFields::RefreshConsequences() {
  // Only a tree entry has consequences; the window's own changes and refills are ignored.
  if (!currentEntry_ || !currentEntry_->Structure()->Tree || changing_ || updating_) return;
  FlagScope updating(updating_);
  FillConsequences();
}

// --- Layout and divider -----------------------------------------------------------------

int frmEditingEntriesAndFields::OuterWidth() const { return outerWidth_; }
int frmEditingEntriesAndFields::OuterHeight() const { return outerHeight_; }

void frmEditingEntriesAndFields::ArrangeLayout() {
  const auto& structure = File() != nullptr ? File()->Structure() : nullptr;
  const bool hasGL = structure && structure->HasGL;
  const bool hasArticle = structure && structure->HasArticle;
  layout_ = ComputeEditorLayout(outerWidth_, outerHeight_, listWidth_, margins_, hasGL, hasArticle);
  listHeight_ = layout_.ListHeight;
  // The panel is hidden while its children move, then shown again only when it was visible before.
  const bool visible = framCurrentEntry_->isVisibleTo(this);
  framCurrentEntry_->hide();
  ApplyGeometry();
  ArrangeFieldControls();
  framCurrentEntry_->setVisible(visible);
}

void frmEditingEntriesAndFields::ApplyGeometry() {
  using D = EditorDesign;
  // The referenced-by list takes the foot of the list's height, at most a third of it.
  const int refsHeight = std::clamp(listHeight_ / 3, 0, kRefsHeight);
  const int refsTop = std::max(0, listHeight_ - refsHeight);
  const int labelHeight = std::min(kRefsLabelHeight, refsHeight);
  const int filterHeight = std::min(kFilterHeight, refsTop);
  const int legendHeight =
      lblGameLegend_->isVisibleTo(this) ? std::min(kLegendHeight, refsTop - filterHeight) : 0;
  txtFilter_->setGeometry(TwipsToRect(0, 0, listWidth_, filterHeight));
  lstEntries_->setGeometry(
      TwipsToRect(0, filterHeight, listWidth_, refsTop - filterHeight - legendHeight));
  lblGameLegend_->setGeometry(TwipsToRect(0, refsTop - legendHeight, listWidth_, legendHeight));
  lblRefs_->setGeometry(TwipsToRect(0, refsTop, listWidth_, labelHeight));
  lstRefs_->setGeometry(
      TwipsToRect(0, refsTop + labelHeight, listWidth_, refsHeight - labelHeight));
  picDrag_->setGeometry(TwipsToRect(dragLeft_, 0, D::kDragWidth, listHeight_));
  // The designed button places from BuildControls, all shifted by the divider's total move.
  const struct {
    QPushButton* Button;
    int Left;
    int Width;
  } buttons[] = {{cmdCut_, 2160, 615},    {cmdCopy_, 2880, 615},   {cmdPaste_, 3600, 615},
                 {cmdDelete_, 4320, 615}, {cmdInsert_, 5040, 615}, {cmdAppend_, 5760, 735},
                 {cmdTable_, 6615, 615}};
  for (const auto& each : buttons)
    each.Button->setGeometry(TwipsToRect(each.Left + buttonShift_, 0, each.Width, 375));
  framCurrentEntry_->setGeometry(
      TwipsToRect(frameLeft_, D::kFrameTop, layout_.FrameWidth, layout_.FrameHeight));
  txtName_->setGeometry(TwipsToRect(D::kNameLeft, 0, layout_.NameWidth, D::kBoxHeight));
  txtGLName_->setVisible(layout_.ShowGLName);
  txtArticle_->setVisible(layout_.ShowArticle);
  txtGLName_->setGeometry(TwipsToRect(layout_.GLNameLeft, 0, layout_.GLNameWidth, D::kBoxHeight));
  txtArticle_->setGeometry(
      TwipsToRect(layout_.ArticleLeft, 0, layout_.ArticleWidth, D::kBoxHeight));
  scrlFields_->setGeometry(
      TwipsToRect(0, layout_.ScrollTop, layout_.ScrollWidth, D::kScrollHeight));
  lstPreq_->setGeometry(
      TwipsToRect(D::kPreqLeft, D::kLinkTop, layout_.LinkListWidth, D::kLinkHeight));
  lstSubs_->setGeometry(
      TwipsToRect(layout_.SubsLeft, D::kLinkTop, layout_.LinkListWidth, D::kLinkHeight));
  // The labels span their lists, so that their captions fit in any font.
  lblPreq_->setGeometry(
      TwipsToRect(D::kPreqLeft, D::kLabelTop, layout_.LinkListWidth, D::kLabelHeight));
  lblSubs_->setGeometry(
      TwipsToRect(layout_.SubsLeft, D::kLabelTop, layout_.LinkListWidth, D::kLabelHeight));
}

void frmEditingEntriesAndFields::resizeEvent(QResizeEvent* event) {
  // The list keeps its width (only the divider changes it); the layout below places
  // everything, so the base class's resizing of the main control is not wanted here.
  QWidget::resizeEvent(event);
  // Before loading, the layout has no margins or file to work from.
  if (!Loaded()) return;
  // Outer sizes are worked out from the client area, since the layout's margins were measured
  // against the outer size.
  const TwipSize outer = ResizeMargins::OuterFromClient(
      {PixelsToTwips(event->size().width()), PixelsToTwips(event->size().height())});
  outerWidth_ = outer.Width;
  outerHeight_ = outer.Height;
  ArrangeLayout();
}

void frmEditingEntriesAndFields::picDrag_MouseDown(double x) { dragStartX_ = x; }

void frmEditingEntriesAndFields::picDrag_MouseUp(double x) {
  // The buttons' right edge moves with the divider, so the limit grows with buttonShift_.
  const auto shift = DividerShift(dragStartX_, x, listWidth_, outerWidth_, frameLeft_,
                                  EditorDesign::kButtonsRight + buttonShift_);
  if (shift) MoveDivider(*shift);
}

void frmEditingEntriesAndFields::MoveDivider(int shift) {
  // The list, the divider, the panel and the buttons all move by the same amount.
  listWidth_ += shift;
  dragLeft_ += shift;
  frameLeft_ += shift;
  buttonShift_ += shift;
  // The window cannot be made so narrow that the moved buttons leave it.
  const TwipSize least = ResizeMargins::ClientFromOuter(
      {EditorDesign::kOuterWidth + std::max(buttonShift_, 0), EditorDesign::kOuterHeight});
  setMinimumSize(TwipsToSize(least.Width, least.Height));
  ArrangeLayout();
}

// --- Events -----------------------------------------------------------------------------

bool frmEditingEntriesAndFields::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (watched == lblPreq_ && type == QEvent::MouseButtonRelease && currentEntry_ &&
      static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
    // The caption of the prerequisites stands for their field, as a field's name does.
    const std::shared_ptr<Field> field = currentEntry_->Structure()->PreqField();
    Run([&] { ShowFieldMenu(field); });
    return true;
  }
  if (watched == txtName_ && type == QEvent::FocusOut) {
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    // A message box or another window taking the focus is not the user leaving the box.
    if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && !updating_)
      Run([this] { txtName_LostFocus(); });
  } else if (watched == picDrag_ &&
             (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease)) {
    // The press and release positions are compared in twips.
    const double x = PixelsToTwips(static_cast<QMouseEvent*>(event)->position().toPoint().x());
    if (type == QEvent::MouseButtonPress) {
      // A press only records where it started; the release moves the divider.
      picDrag_MouseDown(x);
    } else {
      Run([&] { picDrag_MouseUp(x); });
    }
    return true;
  } else if (watched == lstEntries_->viewport() && event->type() == QEvent::MouseButtonPress &&
             static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
    // A right-button press on the list is swallowed so that it leaves the selection alone.
    return true;
  } else if (watched == lstEntries_->viewport() && type == QEvent::MouseButtonRelease &&
             static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
    QTreeWidgetItem* item =
        lstEntries_->itemAt(static_cast<QMouseEvent*>(event)->position().toPoint());
    Run([&] { ShowEntryMenu(item); });
    return true;
  } else if (const FieldSlot* slot =
                 fields_ ? fields_->SlotOf(static_cast<QWidget*>(watched)) : nullptr;
             slot != nullptr && slot->Control == watched &&
             !qobject_cast<QComboBox*>(slot->Control)) {
    // Covers the name controls of fields other than repeating ones: hovering shows the field's
    // comment in the status bar.
    if (type == QEvent::Enter || type == QEvent::MouseMove) {
      SetStatus(slot->Field->Comment);
    } else if (type == QEvent::MouseButtonRelease &&
               static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
      const std::shared_ptr<Field> field = FieldOfControl(slot->Control);
      const FieldSlot* top = slot;
      while (top->Parent != nullptr) top = top->Parent;
      menuTopField_ = top->Field;
      Run([&] { ShowFieldMenu(field); });
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void frmEditingEntriesAndFields::WatchSubWindow() {
  QMdiSubWindow* sub = SubWindowOf(this);
  // Connected once per sub-window, however often the window gets the focus.
  if (sub == nullptr || sub == watchedSub_) return;
  watchedSub_ = sub;
  connect(sub, &QMdiSubWindow::windowStateChanged, this,
          &frmEditingEntriesAndFields::SubWindowStateChanged);
}

void frmEditingEntriesAndFields::SubWindowStateChanged(Qt::WindowStates before,
                                                       Qt::WindowStates now) {
  // Leaving the window takes what was typed into the entry.
  if (before.testFlag(Qt::WindowActive) && !now.testFlag(Qt::WindowActive))
    Run([this] { SaveCurrentEntry(nullptr, true); });
}

bool frmEditingEntriesAndFields::CanMassModify() const {
  return File() != nullptr && File()->Editable;
}

std::set<std::string> frmEditingEntriesAndFields::SelectedEntryKeys() const {
  std::set<std::string> keys;
  if (lstEntries_ == nullptr) return keys;
  // Keys are gathered into a set, so the order of the selection is lost and duplicates merge.
  for (QTreeWidgetItem* item : lstEntries_->SelectedItemsInOrder()) {
    keys.insert(ListView::KeyOf(item));
  }
  return keys;
}

// --- What the window asks of the main window --------------------------------------------

MsgAnswer frmEditingEntriesAndFields::Ask(const QString& text, MsgButtons buttons, MsgIcon icon) {
  return Host().MessageBox(text, buttons, icon);
}

QString frmEditingEntriesAndFields::AskText(const QString& prompt, const QStringList& completions) {
  return Host().UI().InputBox(prompt, Latin("Varn Editor"), QString(), completions);
}

void frmEditingEntriesAndFields::SetStatus(const std::string& text) {
  // A status tip travels up to the main window, which shows it in its status bar.
  QStatusTipEvent tip(Q(text));
  QApplication::sendEvent(this, &tip);
}

void frmEditingEntriesAndFields::OpenInEditor(varn::File* file, const std::string& entryName) {
  Host().DisplayEditingWindow(file, entryName);
}

bool frmEditingEntriesAndFields::Run(const std::function<void()>& command) {
  // Every user action goes through the host's guard.
  return Host().Guard(command);
}

void frmEditingEntriesAndFields::PopUp(QMenu* menu) {
  if (menu != nullptr) menu->popup(QCursor::pos());
}

void frmEditingEntriesAndFields::ShowMenuItem(QMenu* menu, const char* name, bool visible) {
  if (menu == nullptr) return;
  // Menu items are found by object name; a name the menu lacks changes nothing.
  for (QAction* action : menu->actions())
    if (action->objectName() == Latin(name)) action->setVisible(visible);
}

void frmEditingEntriesAndFields::ConvertValue(FieldInstance& instance) {
  // Turns the instance's text into an entry link where the project can resolve it.
  instance.ValueToObject(Project());
}

varn::File* frmEditingEntriesAndFields::CrossRefFile(CrossRef& crossRef) const {
  return crossRef.File(Project());
}

Field* frmEditingEntriesAndFields::CrossRefField(CrossRef& crossRef) const {
  return crossRef.Field(Project());
}

QString frmEditingEntriesAndFields::Q(const std::string& bytes) {
  return TextCodec::ToQString(bytes);
}

std::string frmEditingEntriesAndFields::Bytes(const QString& text) {
  std::string bytes;
  QString refused;
  // Characters the code page cannot hold are added to refused_, which SaveCurrentEntry reports and
  // clears.
  if (!TextCodec::TryFromQString(text, bytes, refused)) refused_ += refused;
  return bytes;
}

}  // namespace varn
