/*
 * These helpers drive the entry editor through real widget events: mouse clicks on list items,
 * button clicks, typed keys and loss of focus. SetUp shows and activates the main window and waits
 * until it is active, so the simulated input reaches the widgets. Other helpers open editors,
 * write small case projects and read field values back from entries.
 */
#include "ui/EditorTestKit.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "entries/Entry.h"
#include "project/File.h"
#include "project/VarnProject.h"
#include "shell/EditingForms.h"
#include "structure/Field.h"
#include "widgets/ListView.h"
#include "widgets/TextCodec.h"

namespace varn::test {

void EditorTest::SetUp() {
  ProjectWindowsTest::SetUp();
  Main->resize(1400, 900);
  Main->show();
  Main->activateWindow();
  // If the window never becomes active, the assertion fails fatally and the test does not go on to
  // drive inactive widgets.
  ASSERT_TRUE(QTest::qWaitForWindowActive(Main.get()));
}

frmEditingEntriesAndFields* EditorTest::OpenEditor(const std::string& fileKey) {
  Main->DisplayEditingWindow(&FileOf(fileKey), "");
  // The editor is found by key in the registry. The dynamic_cast yields null when the form there
  // is not an entry editor.
  for (const auto& form : Main->EditingForms()) {
    if (form->Key() == fileKey) return dynamic_cast<frmEditingEntriesAndFields*>(form.get());
  }
  ADD_FAILURE() << "no editor for " << fileKey;
  return nullptr;
}

void EditorTest::OpenCase(const std::vector<std::pair<std::string, std::string>>& structures,
                          const std::vector<std::pair<std::string, std::string>>& dataFiles) {
  std::string project =
      "0.1\r\nCASE_\r\nCase\r\n%059\r\n%032%009\r\nDEMO_gamefile.txt\r\n./game/\r\n"
      "newsprite.txt\r\n./game/\r\nDEMO_library.txt\r\n./game/\r\n";
  for (const auto& [name, text] : structures) Dir.Write("structures/" + name, text);
  for (const auto& [name, text] : dataFiles) Dir.Write("game/" + name, text);
  // structures[i] is paired with dataFiles[i], so there must be at least as many structures as
  // data files. Each file record is the structure folder and name, then the data folder and name,
  // then True and 0.
  for (std::size_t i = 0; i < dataFiles.size(); ++i) {
    project += "./structures/\r\n" + structures[i].first + "\r\n./game/\r\n" + dataFiles[i].first +
               "\r\nTrue\r\n0\r\n";
  }
  // Every project names its Great Library icon file.
  project += "./structures/\r\nglicons.str\r\n./game/\r\nDEMO_glicons.txt\r\nFalse\r\n0\r\n@\r\n";
  Dir.Write("projects/case.vep", project);
  Open("projects/case.vep");
}

void EditorTest::ClickEntry(frmEditingEntriesAndFields* editor, const std::string& name) {
  auto* list = editor->findChild<ListView*>(QStringLiteral("lstEntries"));
  for (QTreeWidgetItem* item : list->Items()) {
    // Items are matched by their decoded text in column 0.
    if (TextCodec::FromQString(item->text(0)) != name) continue;
    // The list scrolls to the item first so that its rectangle is on screen before the click lands
    // in its centre.
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                      list->visualItemRect(item).center());
    return;
  }
  ADD_FAILURE() << "no list item " << name;
}

void EditorTest::ClickButton(frmEditingEntriesAndFields* editor, const char* name) {
  auto* button = editor->findChild<QPushButton*>(QString::fromLatin1(name));
  ASSERT_NE(button, nullptr) << name;
  button->click();
}

void EditorTest::TypeInto(QLineEdit* box, const QString& text) {
  box->setFocus();
  // Selecting all first makes the typed keys replace the old text instead of adding to it.
  box->selectAll();
  QTest::keyClicks(box, text);
  // Leaving the box commits the value the way a click elsewhere would.
  LeaveFocus(box);
}

std::vector<std::string> EditorTest::ListTexts(frmEditingEntriesAndFields* editor) {
  return ItemTexts(*editor->findChild<ListView*>(QStringLiteral("lstEntries")));
}

std::vector<std::string> EditorTest::LinkTexts(QListWidget* list) {
  std::vector<std::string> texts;
  for (int i = 0; i < list->count(); ++i)
    texts.push_back(TextCodec::FromQString(list->item(i)->text()));
  return texts;
}

std::string EditorTest::ValueOf(const Entry& entry, const std::string& fieldKey) {
  for (const auto& instance : entry.FieldInstances()) {
    // Instances without a field are skipped, and the first match wins.
    if (instance->Field() && instance->Field()->Key == fieldKey) return instance->ValueAsString();
  }
  return {};
}

int EditorTest::CountOf(const Entry& entry, const std::string& fieldKey) {
  int count = 0;
  for (const auto& instance : entry.FieldInstances())
    if (instance->Field() && instance->Field()->Key == fieldKey) ++count;
  return count;
}

std::shared_ptr<Entry> EditorTest::EntryNamed(const std::string& fileKey, const std::string& name) {
  auto entry = FileOf(fileKey).Entries().ItemByName(name);
  // A missing entry records a failure but still returns the empty pointer, so callers must check
  // it before using it.
  EXPECT_TRUE(entry) << name;
  return entry;
}

}  // namespace varn::test
