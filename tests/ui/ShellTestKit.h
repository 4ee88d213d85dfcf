#pragma once

#include <gtest/gtest.h>

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "shell/EditingForm.h"
#include "shell/frmMain.h"
#include "support/SampleFolder.h"
#include "ui/ScriptedUserInterface.h"

class QCloseEvent;

namespace varn::test {

// An editing window standing in for the real ones: it records what the shell asks of it,
// keeps the write-once rules, hides instead of closing, and offers one context-menu
// operation so that the pass-on of the hidden menus can be seen.
class FakeEditingForm : public QWidget, public EditingForm {
  Q_OBJECT

 public:
  explicit FakeEditingForm(frmMain& main);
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

  Q_INVOKABLE void mnuTreeJumpTo() { ++TreeJumps; }

  // Save writes this into the file's text when it is set.
  std::string TextToSave;
  bool SaveText = false;
  int Saves = 0;
  int Updates = 0;
  int Shows = 0;
  int Focuses = 0;
  int TreeJumps = 0;
  std::vector<std::string> Jumps;
  // Counts the fakes alive, to see the registry delete them.
  static int Alive;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  frmMain& main_;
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
