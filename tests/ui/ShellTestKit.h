#pragma once

#include <gtest/gtest.h>

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "shell/frmMain.h"
#include "support/SampleFolder.h"
#include "ui/ScriptedUserInterface.h"
#include "widgets/EditingForm.h"
#include "widgets/EntryEditorCommands.h"

class QCloseEvent;

namespace varn::test {

// An editing window standing in for the real ones: it records what the shell asks of it,
// keeps the write-once rules, hides instead of closing, and takes the commands of the
// hidden menus as an entry editor does, so that their pass-on can be seen.
class FakeEditingForm : public QWidget, public EditingForm, public EntryEditorCommands {
  Q_OBJECT

 public:
  explicit FakeEditingForm(WindowHost& host);
  ~FakeEditingForm() override;

  const std::string& Key() const override { return key_; }
  void SetKey(const std::string& key) override { key_ = key; }
  VarnProject* Project() const override { return project_; }
  void SetProject(VarnProject* project) override;
  varn::File* File() const override { return file_; }
  void SetFile(varn::File* file) override;
  void JumpTo(const std::string& toEntryName) override { Jumps.push_back(toEntryName); }
  void Save() override;
  void SetFocus() override;
  void Show() override;
  void Update() override { ++Updates; }
  void Destroy() override;
  QWidget* Widget() override { return this; }

  void mnuTreeJumpTo() override { Commands.push_back("mnuTreeJumpTo"); }
  void mnuTreeConnect() override { Commands.push_back("mnuTreeConnect"); }
  void mnuTreeAddNew() override { Commands.push_back("mnuTreeAddNew"); }
  void mnuTreeInsert() override { Commands.push_back("mnuTreeInsert"); }
  void mnuTreeRemove() override { Commands.push_back("mnuTreeRemove"); }
  void mnuFieldMassModify() override { Commands.push_back("mnuFieldMassModify"); }
  void mnuFieldJumpTo() override { Commands.push_back("mnuFieldJumpTo"); }
  void mnuFieldRevertToGame() override { Commands.push_back("mnuFieldRevertToGame"); }
  void mnuEntryPrerequisite() override { Commands.push_back("mnuEntryPrerequisite"); }
  void mnuEntryConsequence() override { Commands.push_back("mnuEntryConsequence"); }
  // Like an entry editor: while it edits an editable file.
  bool CanMassModify() const override;
  std::set<std::string> SelectedEntryKeys() const override { return {}; }

  // Save writes this into the file's text when it is set.
  std::string TextToSave;
  bool SaveText = false;
  int Saves = 0;
  int Updates = 0;
  int Shows = 0;
  int Focuses = 0;
  std::vector<std::string> Commands;  // the menu commands run on this window, in order
  std::vector<std::string> Jumps;
  // Counts the fakes alive, to see the registry delete them.
  static int Alive;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  WindowHost& host_;
  std::string key_;
  VarnProject* project_ = nullptr;
  varn::File* file_ = nullptr;
};

// A project window standing in for the real one.
class FakeProjectWindow : public QWidget {
  Q_OBJECT

 public:
  FakeProjectWindow();
  int Updates = 0;
};

// The bundled sample copied into a temporary folder that is made the current folder, and
// a main window started there with scripted dialogs and stand-in windows.
class ShellTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs a menu item as the user would.
  void Click(const char* menuItem);
  std::string SamplePath(const std::string& name) const { return Dir.Path() + name; }
  QString SampleQPath(const std::string& name) const;
  // Opens projects/demo.vep through Project > Open; no project may be open.
  void OpenDemo();
  // The registered fake of a file's window.
  FakeEditingForm* FormOf(const std::string& fileKey);
  varn::File& FileOf(const std::string& fileKey);

  // The sample copy, made the current folder while the test runs.
  SampleFolder Dir;
  ScriptedUserInterface* Ui = nullptr;
  std::unique_ptr<frmMain> Main;
  int PropertiesRuns = 0;
  int FormsCreated = 0;
  FakeProjectWindow* CreatedProjectWindow = nullptr;
};

}  // namespace varn::test
