#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "document/FileDocument.h"
#include "editor/EditorLayout.h"
#include "editor/FieldControls.h"
#include "project/Compare.h"
#include "project/EntryLinks.h"
#include "textio/Host.h"
#include "widgets/EditingWindow.h"
#include "widgets/EntryEditorCommands.h"

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QMdiSubWindow;
class QPushButton;
class QScrollBar;
class QTimer;
class QTreeWidgetItem;

namespace varn {

class CrossRef;
struct EntryReference;
class DocumentCommand;
class Entry;
class Field;
class FieldInstance;
class ListView;
class Structure;
class WindowHost;

// The editing window of a file made of entries (structure formats 1 and 3): the entry list
// on the left; on the right the current entry's name boxes, its prerequisite and
// consequence lists (for a tree) and one generated control or two per field of the
// structure, in columns that scroll sideways. What the user changes reaches the entry when
// the panel is saved: on leaving the entry, on leaving the window, and before every
// command that works on entries.
class frmEditingEntriesAndFields : public EditingWindow, public EntryEditorCommands {
  Q_OBJECT

 public:
  explicit frmEditingEntriesAndFields(WindowHost& host, QWidget* parent = nullptr);
  ~frmEditingEntriesAndFields() override;

  // --- The editing-window interface ----------------------------------------------------
  void JumpTo(const std::string& toEntryName) override { JumpToEntry(toEntryName); }
  void Save() override { SaveCurrentEntry(nullptr, true); }
  void SetFocus() override;
  void Update() override;
  void Destroy() override;

  // Set once each; a second set raises 1024 and keeps the first value.
  void NewProject(VarnProject* project) { SetProject(project); }
  void NewFile(varn::File* file) { SetFile(file); }

  // Writes the panel into ToEntry (the current entry when null); SaveName writes the name
  // boxes too.
  void SaveCurrentEntry(const std::shared_ptr<Entry>& toEntry, bool saveName);

  // The entry shown in the panel, or null.
  const std::shared_ptr<Entry>& CurrentEntry() const { return currentEntry_; }
  // The entry last copied or cut, or null before the first.
  const std::shared_ptr<Entry>& ClipboardEntry() const { return clipboardEntry_; }
  // The entry marked on the entry list's menu for the link commands below.
  const std::shared_ptr<Entry>& MarkedEntry() const { return markedEntry_; }

  // --- Commands of the main window's hidden menus --------------------------------------
  void mnuTreeJumpTo() override;
  void mnuTreeConnect() override;
  void mnuTreeAddNew() override;
  void mnuTreeInsert() override;
  void mnuTreeRemove() override;
  void mnuEntryPrerequisite() override;
  void mnuEntryConsequence() override;
  void mnuFieldMassModify() override;
  void mnuFieldJumpTo() override;
  // Puts back the game's values of the field whose menu is shown, as one undo step.
  void mnuFieldRevertToGame() override;
  // Tools > Mass modify applies to an editable file.
  bool CanMassModify() const override;
  std::set<std::string> SelectedEntryKeys() const override;

  // --- Control events, one handler each ------------------------------------------------
  void cmdCut_Click();
  void cmdCopy_Click();
  void cmdPaste_Click();
  void cmdDelete_Click();
  void cmdInsert_Click();
  void cmdAppend_Click();
  void txtName_LostFocus();
  void lstPreq_DblClick();
  void lstSubs_DblClick();
  // Right mouse button released over a link list: the "Tree" menu.
  void ShowTreeMenu(QListWidget* list);
  // Right mouse button released over an item of the entry list: mark it, or link the
  // current entry to the marked one.
  void ShowEntryMenu(QTreeWidgetItem* item);
  // Right mouse button released over a field's name control.
  void ShowFieldMenu(const std::shared_ptr<Field>& field);
  // The divider, pressed and released at these x positions (twips, its own coordinates).
  void picDrag_MouseDown(double x);
  void picDrag_MouseUp(double x);
  // Moves the border between list and panel by Shift twips (the list and the command
  // buttons with it) and lays the window out again.
  void MoveDivider(int shift);

  // --- Against the game's version of the file ------------------------------------------
  // Works out again which entries differ from the game's version (soon after every change
  // to the file) and marks them in the list and the field panel.
  void RefreshGameMarks();
  // How the entry differs from the game's version: "added in this mod", "changed from the
  // game", ... or "" when it does not (or the file has no game's version).
  QString GameMark(const Entry& entry) const;
  // The values the game's version gives the field of the entry shown, as the comparison
  // writes them, or "" when they are the same.
  QString GameValues(const Field& field) const;

  // --- Layout, for tests and the benchmark ---------------------------------------------
  const EditorMargins& Margins() const { return margins_; }
  int RowsPerColumn() const { return grid_.RowsPerColumn; }
  // The window's outer size in twips, as the layout counts it.
  int OuterWidth() const;
  int OuterHeight() const;
  // Width of the entry list and left of the panel, in twips.
  int ListWidth() const { return listWidth_; }
  int FrameLeft() const { return frameLeft_; }
  // Every generated field control in panel order.
  const std::vector<QWidget*>& FieldControls() const { return fields_->Controls(); }
  // The name and argument controls of a field of the file's structure (null when it has
  // none yet), and the field whose name control Control is.
  QWidget* NameControlOf(const Field* field) const;
  QWidget* ArgControlOf(const Field* field) const;
  std::shared_ptr<Field> FieldOfControl(const QWidget* control) const;

 protected:
  QWidget* MainControl() const override;
  void BeforeHide() override;
  void ListenTo(FileDocument& document) override;
  // Runs Refresh whenever Document adds, removes, renames, changes or re-reads entries,
  // unless Document is already one of Followed.
  void FollowEntryChanges(FileDocument& document, std::vector<QPointer<FileDocument>>& followed,
                          const std::function<void()>& refresh);
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  using FieldSlot = varn::FieldControls::Slot;

  void BuildControls();
  // The first Update: the margins measured at the designed sizes.
  void Prepare();
  void ShowEntry(QTreeWidgetItem* item);
  bool JumpToEntry(const std::string& name);
  void JumpToAndSelectName(const std::string& name);
  bool RenameEntry(const std::shared_ptr<Entry>& entry, const std::string& name);
  void AppendNewEntry();
  // A new entry called Name with the defaults, before Before (at the end when null).
  std::shared_ptr<Entry> AddEntry(const std::string& name, const std::shared_ptr<Entry>& before);
  // The list item of Entry, or null when the list has none.
  QTreeWidgetItem* ItemOf(const Entry& entry) const;
  // Selects the list item of Entry alone.
  void SelectItemOf(const Entry& entry);
  void CopyCurrentEntry();
  void RemoveCurrentEntry();
  void RebuildList();
  void EntryListItemChanged(QTreeWidgetItem* current);
  bool ListItemRenamed(QTreeWidgetItem* item, const QString& text);

  // Field panel: fields_ makes its controls and reads them; the window answers them.
  // Changes the values of an entry of File through the file's document (one step, or part
  // of the open one). The entry may be one just taken out of the file.
  void ChangeValues(varn::File& file, Entry& entry, const EntryFieldValues& values);
  void ChangeValues(varn::File& file, const std::shared_ptr<Entry>& entry,
                    const EntryFieldValues& values);
  // Makes the change of Command on the documents, as one step or part of the open one.
  void Push(std::unique_ptr<DocumentCommand> command);
  void RefreshConsequences();
  void EntryAdded(Entry* entry, std::size_t position);
  void EntryRemoved(Entry* entry);
  void FieldValuesChanged(Entry* entry);
  void NamesChanged(Entry* entry);
  void ArrangeFieldControls();
  // The marks of the entry shown: each field whose values differ from the game's says so.
  void MarkGameValues();
  // The difference of Entry from the game's version, or null.
  const EntryDifference* GameDifferenceOf(const Entry& entry) const;
  void ChkFieldName_Click(QCheckBox* box);
  void CmbFieldMultiple_Click(QComboBox* combo, int index);
  // Why Name cannot be written to the file, or "" (the name box is marked with it).
  QString NameProblem(const std::string& name) const { return varn::NameProblem(File(), name); }

  // Links.
  void LinkPrerequisites(Entry& entry,
                         const std::unordered_map<std::string, std::shared_ptr<Entry>>& byName);
  void FillLinkLists();
  // The consequence list alone: entries of this and other files that point at the current one.
  void FillConsequences();
  // From gets To as one more prerequisite.
  void AddLink(const std::shared_ptr<Entry>& from, const std::shared_ptr<Entry>& to);
  // Changes each entry as a link command computed, through ChangeValues.
  void Apply(const EntryChanges& changes);
  // True when the current and the marked entry can be linked; otherwise says why.
  bool CanLinkMarkedEntry();
  void FollowLink(QListWidget* list);

  // The entries of the project that refer to the current one, each a double-click away.
  void FillReferences();
  // Hides the entries whose names lack the filter's text, once the entry shown is saved;
  // when that hides the entry shown, the first entry left is shown instead.
  void ApplyFilter();
  // KeepShown keeps the entry shown listed whatever its name.
  void FilterItems(bool keepShown = true);
  void lstRefs_DblClick();
  // Renames Entry and every reference to it in the project, when the user agrees; false
  // when the user wants this entry renamed alone. References: every reference to Entry.
  bool RenameEverywhereAsked(const std::shared_ptr<Entry>& entry, const std::string& name,
                             std::vector<EntryReference>& references);
  // Renames Entry alone; the entries among References that link to it write its new name,
  // and their windows hear of it.
  void RenameAlone(const std::shared_ptr<Entry>& entry, const std::string& name,
                   const std::vector<EntryReference>& references);

  // Layout.
  void ArrangeLayout();
  void ApplyGeometry();

  // What the window asks of the main window and of the file: kept together so that the
  // window can move onto a narrower host and a per-file document in one place.
  MsgAnswer Ask(const QString& text, MsgButtons buttons, MsgIcon icon);
  QString AskText(const QString& prompt, const QStringList& completions = {});
  void SetStatus(const std::string& text);
  void OpenInEditor(varn::File* file, const std::string& entryName);
  bool Run(const std::function<void()>& command);
  void PopUp(QMenu* menu);
  // Shows or hides the item of that name of a menu the host lends.
  static void ShowMenuItem(QMenu* menu, const char* name, bool visible);
  void ConvertValue(FieldInstance& instance);
  varn::File* CrossRefFile(CrossRef& crossRef) const;
  Field* CrossRefField(CrossRef& crossRef) const;
  void WatchSubWindow();
  void SubWindowStateChanged(Qt::WindowStates before, Qt::WindowStates now);

  // Text between the core's bytes and the widgets.
  static QString Q(const std::string& bytes);
  std::string Bytes(const QString& text);

  bool prepared_ = false;
  bool updating_ = false;
  int quietList_ = 0;
  QString refused_;

  std::shared_ptr<Entry> currentEntry_;
  std::shared_ptr<Entry> clipboardEntry_;
  std::shared_ptr<Entry> markedEntry_;
  std::shared_ptr<Field> menuField_;
  // The field of the file's structure that holds MenuField (itself when it is one).
  std::shared_ptr<Field> menuTopField_;
  QListWidget* treeMenuList_ = nullptr;

  // The field panel's controls, made in framCurrentEntry_.
  std::unique_ptr<varn::FieldControls> fields_;
  FieldGrid grid_;

  // Layout state, in twips.
  EditorMargins margins_;
  int outerWidth_ = EditorDesign::kOuterWidth;
  int outerHeight_ = EditorDesign::kOuterHeight;
  int listWidth_ = EditorDesign::kListWidth;
  int listHeight_ = EditorDesign::kListHeight;
  int frameLeft_ = EditorDesign::kFrameLeft;
  int dragLeft_ = EditorDesign::kDragLeft;
  int buttonShift_ = 0;
  EditorLayout layout_;
  double dragStartX_ = 0;

  std::unordered_map<std::string, QTreeWidgetItem*> itemOfKey_;

  ListView* lstEntries_ = nullptr;
  QFrame* picDrag_ = nullptr;
  QPushButton* cmdCut_ = nullptr;
  QPushButton* cmdCopy_ = nullptr;
  QPushButton* cmdPaste_ = nullptr;
  QPushButton* cmdDelete_ = nullptr;
  QPushButton* cmdInsert_ = nullptr;
  QPushButton* cmdAppend_ = nullptr;
  QPushButton* cmdTable_ = nullptr;
  QFrame* framCurrentEntry_ = nullptr;
  QLineEdit* txtName_ = nullptr;
  QLineEdit* txtArticle_ = nullptr;
  QLineEdit* txtGLName_ = nullptr;
  QLabel* lblPreq_ = nullptr;
  QLabel* lblSubs_ = nullptr;
  QListWidget* lstPreq_ = nullptr;
  QListWidget* lstSubs_ = nullptr;
  QLineEdit* txtFilter_ = nullptr;
  // In the filter box: only the entries that differ from the game's version.
  QAction* actChangedFromGame_ = nullptr;
  QLabel* lblGameLegend_ = nullptr;
  QTimer* gameMarksTimer_ = nullptr;
  // How the file's entries differ from the game's version, by entry.
  std::unordered_map<const Entry*, EntryDifference> gameDifferences_;
  bool hasGameVersion_ = false;
  QLabel* lblRefs_ = nullptr;
  QListWidget* lstRefs_ = nullptr;
  // What each row of the referenced-by list leads to: the referring file and entry.
  std::vector<std::pair<varn::File*, std::shared_ptr<Entry>>> referrers_;
  // The documents of every imported file, whose changes may add or remove references.
  std::vector<QPointer<FileDocument>> referringDocuments_;
  QScrollBar* scrlFields_ = nullptr;
  QPointer<QMdiSubWindow> watchedSub_;
  // The documents of the files whose entries point at this file's (its consequences).
  std::vector<QPointer<FileDocument>> watchedDocuments_;
  // True while this window changes a document, so that it does not answer its own change.
  bool changing_ = false;
  // The repeating field that shows one more, empty value after "(New Instance)".
  const FieldSlot* newInstanceSlot_ = nullptr;
};

}  // namespace varn
