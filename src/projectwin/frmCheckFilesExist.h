#pragma once

#include <QDialog>
#include <string>

class QLabel;
class QPushButton;
class QTreeWidgetItem;

namespace varn {

class FileAccess;
class ListView;
class VarnProject;
class WindowHost;

// The modal dialog that makes sure every file a project names exists. It first gives the
// project its own copy of the Great Library strings file, then lists the files that do
// not exist; the user creates blank versions or copies the game's default versions, and
// the dialog cannot be closed while the list holds any file. When nothing is missing it
// is never seen.
class frmCheckFilesExist : public QDialog {
 public:
  static constexpr int kClientWidth = 2625;
  static constexpr int kClientHeight = 5025;
  // Item keys of the special files (any other key is a project file's key, followed by
  // the copy number for a numbered copy).
  static constexpr const char* kGreatLibraryKey = "***GL";
  static constexpr const char* kNewSpriteKey = "***NS";
  // The project's copy of the Great Library strings file, when no default was found.
  static constexpr const char* kGLStrKey = "***GS";

  explicit frmCheckFilesExist(WindowHost& host, QWidget* parent = nullptr);

  void Initialize(VarnProject* newProject);

  // Builds the list and, unless it is empty, shows the dialog modally until every listed
  // file exists.
  void ShowModal();

  // Empties and fills the list (the window's activation).
  void BuildList();

  // The event handlers, one per control event.
  void cmdCreateBlank_Click();
  void cmdCopyDefault_Click();

  // Rewrites Into (the strings file's data file) so that it names the project's copy of
  // the Great Library strings file, and points GLStrFile at that copy, creating it from
  // its default when it does not exist. Raises 1057 when no line names the strings file.
  void PrefixGLStrFile(FileAccess& into);
  // Copies the default version of Into's file over it: the name after the first "_" in
  // the same folder, else a file the user locates. False when the user cancelled the
  // locate dialog (nothing was copied).
  bool LocateDefaultVersion(FileAccess& into);

  ListView* Files() const { return lstFiles_; }

  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void AddMissing(const std::string& text, const std::string& key);
  // The file an item stands for: a special file, a project file's main data file or one
  // of its numbered copies. Holder keeps a copy's reader alive.
  FileAccess* TargetOfItem(const std::string& key, std::shared_ptr<FileAccess>& holder,
                           bool& numbered) const;
  bool Absent(const FileAccess& file) const;
  void CloseWhenEmpty();

  WindowHost& host_;
  VarnProject* project_ = nullptr;
  ListView* lstFiles_ = nullptr;
  QPushButton* cmdCreateBlank_ = nullptr;
  QPushButton* cmdCopyDefault_ = nullptr;
  bool glStrMissing_ = false;
};

}  // namespace varn
