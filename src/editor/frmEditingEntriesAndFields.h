#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "editor/EditorLayout.h"
#include "textio/Host.h"
#include "widgets/EditingForm.h"
#include "widgets/EntryEditorCommands.h"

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
class QTreeWidgetItem;

namespace varn {

class CrossRef;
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
class frmEditingEntriesAndFields : public QWidget, public EditingForm, public EntryEditorCommands {
  Q_OBJECT

 public:
  explicit frmEditingEntriesAndFields(WindowHost& host, QWidget* parent = nullptr);
  ~frmEditingEntriesAndFields() override;

  // --- The editing-window interface ----------------------------------------------------
  const std::string& Key() const override { return key_; }
  void SetKey(const std::string& key) override { key_ = key; }
  VarnProject* Project() const override { return project_; }
  void SetProject(VarnProject* project) override { NewProject(project); }
  varn::File* File() const override { return file_; }
  void SetFile(varn::File* file) override { NewFile(file); }
  void JumpTo(const std::string& toEntryName) override { JumpToEntry(toEntryName); }
  void Save() override { SaveCurrentEntry(nullptr, true); }
  void SetFocus() override;
  void Show() override;
  void Update() override;
  void Destroy() override;
  QWidget* Widget() override { return this; }

  // Set once each; a second set raises 1024 and keeps the first value.
  void NewProject(VarnProject* project);
  void NewFile(varn::File* file);

  // Writes the panel into ToEntry (the current entry when null); SaveName writes the name
  // boxes too.
  void SaveCurrentEntry(const std::shared_ptr<Entry>& toEntry, bool saveName);

  // The entry shown in the panel, or null.
  const std::shared_ptr<Entry>& CurrentEntry() const { return currentEntry_; }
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
  // Tools > Mass modify applies to an editable file.
  bool CanMassModify() const override;

 signals:
  // The field menu's "Mass modify...": the mass modify dialog is to be set up for this
  // window with Field preselected. The panel has been saved.
  void MassModifyRequested(const std::shared_ptr<varn::Field>& field);

 public:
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
  const std::vector<QWidget*>& FieldControls() const { return fieldControls_; }
  // The name and argument controls of a field of the file's structure (null when it has
  // none yet), and the field whose name control Control is.
  QWidget* NameControlOf(const Field* field) const;
  QWidget* ArgControlOf(const Field* field) const;
  std::shared_ptr<Field> FieldOfControl(const QWidget* control) const;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  QSize sizeHint() const override;

 private:
  // The controls of one field at one place in the panel: a field of the file's structure,
  // or a field of a nested structure under the slot of the field that holds it. The same
  // nested structure under two fields gets two sets of controls.
  struct FieldSlot {
    std::shared_ptr<varn::Field> Field;
    const FieldSlot* Parent = nullptr;
    QWidget* Control = nullptr;
    QWidget* ArgControl = nullptr;
    int Indent = 0;
  };

  void BuildControls();
  void Load();
  void ShowEntry(QTreeWidgetItem* item);
  bool JumpToEntry(const std::string& name);
  void JumpToAndSelectName(const std::string& name);
  bool RenameEntry(const std::shared_ptr<Entry>& entry, const std::string& name);
  void AppendNewEntry();
  void CopyCurrentEntry();
  void RemoveCurrentEntry();
  void RebuildList();
  void EntryListItemChanged(QTreeWidgetItem* current);
  bool ListItemRenamed(QTreeWidgetItem* item, const QString& text);

  // Field panel.
  void UpdateEntryFields(std::shared_ptr<Entry> entry, int indent,
                         std::shared_ptr<varn::Structure> structure, bool allowEdit,
                         const FieldSlot* parent, int depth);
  std::shared_ptr<FieldInstance> FillMultipleCombo(QComboBox* combo, Entry& entry,
                                                   const std::shared_ptr<Field>& field,
                                                   std::shared_ptr<FieldInstance> instance);
  void SaveEntryFields(Entry& entry, const FieldSlot* parent);
  FieldSlot& SlotFor(const std::shared_ptr<Field>& field, const FieldSlot* parent);
  const FieldSlot* FindSlot(const Field* field, const FieldSlot* parent) const;
  QWidget* AddFieldControl(QWidget* control, const char* family, const QString& name,
                           const FieldSlot& slot);
  void ArrangeFieldControls();
  void ChkFieldName_Click(QCheckBox* box);
  void CmbFieldMultiple_Click(QComboBox* combo, int index);
  // The value a kind-1 field saves for Text: the entry of that name in the referred file
  // when it is imported and has one, else the text.
  std::string ReferredFileKey(const Field& field) const;
  void SetReferredValue(FieldInstance& instance, const Field& field, const std::string& text);

  // Links.
  void LinkPrerequisites(Entry& entry,
                         const std::unordered_map<std::string, std::shared_ptr<Entry>>& byName);
  void FillLinkLists();
  void AddLink(Entry& from, const std::shared_ptr<Entry>& to);
  // True when the current and the marked entry can be linked; otherwise says why.
  bool CanLinkMarkedEntry();
  void FollowLink(QListWidget* list);

  // Layout.
  void ArrangeLayout();
  void ApplyGeometry();

  // What the window asks of the main window and of the file: kept together so that the
  // window can move onto a narrower host and a per-file document in one place.
  MsgAnswer Ask(const QString& text, MsgButtons buttons, MsgIcon icon);
  QString AskText(const QString& prompt);
  void SetStatus(const std::string& text);
  void OpenInEditor(varn::File* file, const std::string& entryName);
  bool Run(const std::function<void()>& command);
  void PopUp(QMenu* menu);
  // Shows or hides the item of that name of a menu the host lends.
  static void ShowMenuItem(QMenu* menu, const char* name, bool visible);
  varn::File* ProjectFile(const std::string& key) const;
  void ConvertValue(FieldInstance& instance);
  varn::File* CrossRefFile(CrossRef& crossRef) const;
  Field* CrossRefField(CrossRef& crossRef) const;
  void WatchSubWindow();
  void SubWindowStateChanged(Qt::WindowStates before, Qt::WindowStates now);

  // Text between the core's bytes and the widgets.
  static QString Q(const std::string& bytes);
  std::string Bytes(const QString& text);

  WindowHost& host_;
  std::string key_;
  VarnProject* project_ = nullptr;
  varn::File* file_ = nullptr;
  bool projectSet_ = false;
  bool fileSet_ = false;
  bool loaded_ = false;
  bool updating_ = false;
  int quietList_ = 0;
  QString refused_;

  std::shared_ptr<Entry> currentEntry_;
  std::shared_ptr<Entry> clipboardEntry_;
  std::shared_ptr<Entry> markedEntry_;
  std::shared_ptr<Field> menuField_;
  QListWidget* treeMenuList_ = nullptr;

  // Field controls, in panel order, and the slots that bind them to fields.
  std::vector<QWidget*> fieldControls_;
  std::vector<std::unique_ptr<FieldSlot>> slots_;
  std::map<std::pair<const FieldSlot*, const Field*>, FieldSlot*> slotIndex_;
  std::unordered_map<const QWidget*, FieldSlot*> slotOfControl_;
  int familyCount_[5] = {0, 0, 0, 0, 0};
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
  QFrame* framCurrentEntry_ = nullptr;
  QLineEdit* txtName_ = nullptr;
  QLineEdit* txtArticle_ = nullptr;
  QLineEdit* txtGLName_ = nullptr;
  QLabel* lblPreq_ = nullptr;
  QLabel* lblSubs_ = nullptr;
  QListWidget* lstPreq_ = nullptr;
  QListWidget* lstSubs_ = nullptr;
  QScrollBar* scrlFields_ = nullptr;
  QPointer<QMdiSubWindow> watchedSub_;
};

}  // namespace varn
