#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "greatlibrary/GreatLibraryGenerator.h"
#include "widgets/UserInterface.h"
#include "widgets/WindowSizes.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTreeWidgetItem;

namespace varn {

class EditingForm;
class File;
class ListView;
class WindowHost;

// The modal Great Library window: for one data file with Great Library names it lists the
// entries and, beside the selected one, its icon value and article and what the templates
// would make of them. Save writes one entry's icon value and article as typed; Generate
// links all or the selected entries and writes their values and articles from the
// templates. The work is GreatLibraryGenerator's; this window shows its choices and tells
// the files' documents what changed, so every open window follows.
class frmGreatLibrary : public QDialog {
 public:
  static constexpr int kClientWidth = 8910;
  static constexpr int kClientHeight = 5775;
  // The window opens this large (or at the size the user last left it): the designed size
  // is its minimum, and what it has beyond goes to the template, the list and the articles.
  static constexpr int kOpeningWidth = 14400;
  static constexpr int kOpeningHeight = 9900;

  explicit frmGreatLibrary(WindowHost& host, QWidget* parent = nullptr);
  ~frmGreatLibrary() override;

  // Fills the window for Form's file (an entry editor, or null), else File, else the
  // first file with Great Library names. Raises 1053 when the project has no icon file.
  void Setup(EditingForm* form, File* file);

  void UpdateFileView();
  void ShowEntryPreview(QTreeWidgetItem* item);

  // The event handlers, one per control event.
  void cmbFile_Click();
  void cmdImport_Click();
  void cmbGLField_Click();
  void chkEditGL_Click();
  void txtGLTemplate_LostFocus();
  void lstEntries_ItemClick(QTreeWidgetItem* item);
  void optGenerateOn_Click(int index);
  void cmdSaveChanges_Click();
  void cmdGenerateField_Click();
  void cmdLoadTemplate_Click();
  void cmdSaveTemplate_Click();
  void cmdClose_Click();

  File* CurrentFile() const { return currentFile_; }
  bool GenerateOnSelected() const { return generateOnSelected_; }

 protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Load();
  void Run(const std::function<void()>& command);
  // Notes how each control follows the window's size, and gives the window its opening size.
  void FollowTheWindowsSize();
  // The list's selected item: the current item when it is selected, else the first
  // selected one, else null.
  QTreeWidgetItem* SelectedItem() const;
  Entry* EntryOf(const QTreeWidgetItem* item) const;
  // The choices as the controls show them.
  GreatLibraryChoices Choices() const;
  // Runs an operation of the generator as one undo step called Text: the entries it
  // changes in the shown file and the icon file, and the article file it rewrites (kept in
  // the backups folder first, as an export keeps a data file). What it changed before an
  // error stays, as one step too.
  void Change(const QString& text, bool writesArticles, const std::function<void()>& operation);
  // The templates read the entries that refer to the shown one and the names of those it
  // names, anywhere in the project: every file not imported yet is imported first, as the
  // command line does, so the preview and the articles are what it makes.
  void ReadWhatTemplatesNeed();
  std::string TemplateText() const;
  FileDialogRequest TemplateDialog(const char* title) const;

  WindowHost& host_;
  std::unique_ptr<GreatLibraryGenerator> generator_;
  File* currentFile_ = nullptr;
  // The file the entry list was last filled from: refilling it keeps its selection.
  File* listedFile_ = nullptr;
  std::shared_ptr<Field> iconField_;
  bool generateOnSelected_ = false;
  int loading_ = 0;
  bool generating_ = false;
  // The files this window has tried to import for the templates.
  std::set<const File*> readTried_;

  QComboBox* cmbFile_ = nullptr;
  QProgressBar* prgBar_ = nullptr;
  QPushButton* cmdImport_ = nullptr;
  QLabel* lblNotEditable_ = nullptr;
  QLabel* lblMustImport_ = nullptr;
  QFrame* framFile_ = nullptr;
  QComboBox* cmbGLField_ = nullptr;
  QLineEdit* txtIconTemplate_ = nullptr;
  QCheckBox* chkEditGL_ = nullptr;
  QPlainTextEdit* txtGLTemplate_ = nullptr;
  QPushButton* cmdLoadTemplate_ = nullptr;
  QPushButton* cmdSaveTemplate_ = nullptr;
  QPushButton* cmdGenerateField_ = nullptr;
  QRadioButton* optGenerateOn_[2] = {nullptr, nullptr};
  QPushButton* cmdClose_ = nullptr;
  ListView* lstEntries_ = nullptr;
  QPushButton* cmdSaveChanges_ = nullptr;
  QLineEdit* txtCurrentIconEntry_ = nullptr;
  QPlainTextEdit* txtCurrentGLEntry_ = nullptr;
  QLineEdit* txtPreviewIconEntry_ = nullptr;
  QPlainTextEdit* txtPreviewGLEntry_ = nullptr;
  SizeFollower follower_;
};

}  // namespace varn
