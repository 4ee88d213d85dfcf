#pragma once

#include <QDialog>
#include <string>

class QLabel;
class QPushButton;
class QTreeWidgetItem;

namespace varn {

class ListView;
class VarnProject;
class WindowHost;

// The modal dialog that makes sure every file a project names exists. It lists what
// MissingFiles finds (after the project got its own copy of the Great Library strings
// file); the user creates blank versions or copies the game's default versions, and the
// dialog cannot be closed while the list holds any file. When nothing is missing it is
// never seen.
class frmCheckFilesExist : public QDialog {
 public:
  static constexpr int kClientWidth = 2625;
  static constexpr int kClientHeight = 5025;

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

  ListView* Files() const { return lstFiles_; }

  void reject() override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void CloseWhenEmpty();

  WindowHost& host_;
  VarnProject* project_ = nullptr;
  ListView* lstFiles_ = nullptr;
  QPushButton* cmdCreateBlank_ = nullptr;
  QPushButton* cmdCopyDefault_ = nullptr;
};

}  // namespace varn
