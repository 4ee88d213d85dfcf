#pragma once

#include <QString>
#include <memory>
#include <string>
#include <vector>

#include "editor/frmEditingEntriesAndFields.h"
#include "ui/ProjectWindowsKit.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QTreeWidgetItem;

namespace varn {
class Entry;
class FieldInstance;
}  // namespace varn

namespace varn::test {

// The entry editor on the copied sample, or on small projects written for a case, driven
// as a user drives it: clicks on list items and buttons, typing, focus changes.
class EditorTest : public ProjectWindowsTest {
 protected:
  void SetUp() override;

  // Opens (importing first) the editing window of the file and returns it as an editor.
  frmEditingEntriesAndFields* OpenEditor(const std::string& fileKey);
  // Writes projects/case.vep naming the given structure and data files (each pair: the
  // structure file name under structures/, the data file name under game/), every one
  // editable, writes the files, and opens the project.
  void OpenCase(const std::vector<std::pair<std::string, std::string>>& structures,
                const std::vector<std::pair<std::string, std::string>>& dataFiles);

  // A user's click on the entry of that name in the list.
  static void ClickEntry(frmEditingEntriesAndFields* editor, const std::string& name);
  static void ClickButton(frmEditingEntriesAndFields* editor, const char* name);
  // Replaces the text of a box as typed, then leaves the box as a click elsewhere does.
  static void TypeInto(QLineEdit* box, const QString& text);
  static std::vector<std::string> ListTexts(frmEditingEntriesAndFields* editor);
  static std::vector<std::string> LinkTexts(QListWidget* list);
  // The first value of the field in the entry, as text ("" when there is none).
  static std::string ValueOf(const Entry& entry, const std::string& fieldKey);
  static int CountOf(const Entry& entry, const std::string& fieldKey);
  std::shared_ptr<Entry> EntryNamed(const std::string& fileKey, const std::string& name);
};

}  // namespace varn::test
