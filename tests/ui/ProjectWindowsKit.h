#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "shell/frmMain.h"
#include "support/SampleFolder.h"
#include "ui/ScriptedUserInterface.h"

class QTreeWidgetItem;

namespace varn {
class File;
class ListView;
}  // namespace varn

namespace varn::test {

// The bundled sample copied into a temporary folder that is made the current folder, and
// a main window started there with scripted dialogs and the real project and plain-text
// windows.
class ProjectWindowsTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Opens a project file of the copied sample ("projects/demo.vep") as the open project.
  void Open(const std::string& projectFile);
  varn::File& FileOf(const std::string& fileKey);

  std::string PathOf(const std::string& name) const { return Dir.Path() + name; }
  QString QPathOf(const std::string& name) const { return QString::fromStdString(PathOf(name)); }
  std::string Read(const std::string& name) const { return Dir.Read(name); }
  bool Exists(const std::string& name) const { return Dir.Exists(name); }

  // The sample copy, made the current folder while the test runs.
  SampleFolder Dir;
  ScriptedUserInterface* Ui = nullptr;
  std::unique_ptr<frmMain> Main;
};

// The caption as the user sees it: the "[*]" placeholder shown as "*" while the window is
// marked modified, and left out otherwise.
inline QString ShownCaption(const QWidget* window) {
  QString caption = window->windowTitle();
  return caption.replace(QStringLiteral("[*]"),
                         window->isWindowModified() ? QStringLiteral("*") : QString());
}

// The child of Parent named Name, of type T (fails the test when there is none).
template <class T>
T* Child(QWidget* parent, const char* name) {
  T* child = parent->findChild<T*>(QString::fromLatin1(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}

// The texts of a list's items, in list order, as 8-bit text.
std::vector<std::string> ItemTexts(const ListView& list);
// The item of a list under Key.
QTreeWidgetItem* ItemOf(const ListView& list, const std::string& key);
// A user's click on a list item's check box.
void ClickCheckBox(QTreeWidgetItem* item);
// Sends the key to the widget as if typed.
void PressKey(QWidget* widget, int key);
// Moves the focus away from Widget as a click elsewhere in its window would.
void LeaveFocus(QWidget* widget);

}  // namespace varn::test
