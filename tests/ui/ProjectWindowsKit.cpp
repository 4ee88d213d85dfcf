#include "ui/ProjectWindowsKit.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include "project/File.h"
#include "project/VarnProject.h"
#include "textio/FileReference.h"
#include "widgets/ListView.h"
#include "widgets/TextCodec.h"
#include "widgets/WindowSizes.h"
#include "windows/StandardWindows.h"

namespace varn::test {

void ProjectWindowsTest::SetUp() {
  // Each test starts as on a fresh installation: no window sizes remembered, no tabs.
  WindowSizes::Forget();
  // Exports, restores and reloads ask their own questions here; the review of the changes
  // they make is turned on by the tests of the review.
  WindowSizes::SetReviewBeforeWriting(false);
  auto ui = std::make_unique<ScriptedUserInterface>();
  Ui = ui.get();
  Main = std::make_unique<frmMain>(std::move(ui));
  InstallStandardWindows(Main->Factories());
  ASSERT_TRUE(Main->Start());
}

void ProjectWindowsTest::TearDown() { Main.reset(); }

void ProjectWindowsTest::Open(const std::string& projectFile) {
  FileReference reference;
  const auto slash = projectFile.rfind('/');
  reference.Setup(Dir.Path() + projectFile.substr(0, slash + 1), projectFile.substr(slash + 1));
  ASSERT_TRUE(Main->OpenProject(&reference));
  ASSERT_NE(Main->Project(), nullptr);
}

varn::File& ProjectWindowsTest::FileOf(const std::string& fileKey) {
  return *Main->Project()->Files().Item(fileKey);
}

std::vector<std::string> ItemTexts(const ListView& list) {
  std::vector<std::string> texts;
  for (QTreeWidgetItem* item : list.Items()) texts.push_back(TextCodec::FromQString(item->text(0)));
  return texts;
}

QTreeWidgetItem* ItemOf(const ListView& list, const std::string& key) {
  QTreeWidgetItem* item = list.FindItem(key);
  EXPECT_NE(item, nullptr) << key;
  return item;
}

void ClickCheckBox(QTreeWidgetItem* item) {
  // What the view does for a click on the box: the check state changes through the model.
  item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void PressKey(QWidget* widget, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(widget, &release);
}

void LeaveFocus(QWidget* widget) {
  QFocusEvent focusOut(QEvent::FocusOut, Qt::MouseFocusReason);
  QApplication::sendEvent(widget, &focusOut);
}

}  // namespace varn::test
