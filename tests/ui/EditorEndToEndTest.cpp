// A modder's day in the entry editor: two linked files of the sample edited through the
// project window and the editor, a link followed from one file into the other, and the
// exported bytes checked.
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include "project/File.h"
#include "project/VarnProject.h"
#include "projectwin/frmProject.h"
#include "structure/Structure.h"
#include "ui/EditorTestKit.h"
#include "widgets/ChildWindow.h"
#include "widgets/ListView.h"

namespace varn::test {
namespace {

// Replaces the one occurrence of From in Text.
void ReplaceOnce(std::string& text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  ASSERT_EQ(text.find(from, at + 1), std::string::npos) << from;
  text.replace(at, from.size(), to);
}

TEST_F(EditorTest, EditTwoLinkedFilesAndExportThem) {
  std::string lore = Read("game/DEMO_lore.txt");
  std::string units = Read("game/DEMO_units.txt");
  Open("projects/demo.vep");
  Main->DisplayProjectWindow();
  auto* window = dynamic_cast<frmProject*>(Main->ProjectWindow());
  ASSERT_NE(window, nullptr);
  auto* files = Child<ListView>(window, "lstFiles");

  // Import the troops, then open the lore from the project window.
  files->clearSelection();
  ItemOf(*files, "units.str")->setSelected(true);
  Child<QPushButton>(window, "cmdImport")->click();
  files->setCurrentItem(ItemOf(*files, "lore.str"));
  PressKey(files, Qt::Key_Return);
  auto* loreEditor =
      dynamic_cast<frmEditingEntriesAndFields*>(Main->EditingFormByFile(&FileOf("lore.str")));
  ASSERT_NE(loreEditor, nullptr);

  // A new cost for poling; then the troop it trains, followed into the troops' file.
  ClickEntry(loreEditor, "LORE_POLING");
  TypeInto(qobject_cast<QLineEdit*>(loreEditor->ArgControlOf(
               FileOf("lore.str").Structure()->Fields().Item("COST").get())),
           QStringLiteral("99"));
  auto* subs = Child<QListWidget>(loreEditor, "lstSubs");
  ASSERT_EQ(LinkTexts(subs),
            (std::vector<std::string>{"LORE_TIDES needed by", "UNIT_PUNT trains"}));
  const QPoint at = subs->visualItemRect(subs->item(1)).center();
  QTest::mouseClick(subs->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseDClick(subs->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  auto* unitsEditor = dynamic_cast<frmEditingEntriesAndFields*>(Main->ActiveChild());
  ASSERT_NE(unitsEditor, nullptr);
  ASSERT_EQ(unitsEditor->CurrentEntry()->Name, "UNIT_PUNT");

  // The punt costs more and is retired by the tides (the field's default).
  const auto& fields = FileOf("units.str").Structure()->Fields();
  TypeInto(qobject_cast<QLineEdit*>(unitsEditor->ArgControlOf(fields.Item("COST").get())),
           QStringLiteral("31"));
  auto* obsolete =
      qobject_cast<QCheckBox*>(unitsEditor->NameControlOf(fields.Item("OBSOLETE").get()));
  ASSERT_NE(obsolete, nullptr);
  QTest::mouseClick(obsolete, Qt::LeftButton, Qt::NoModifier, QPoint(5, obsolete->height() / 2));

  // Back in the project window, which takes the edits with it, both files are exported.
  Main->MdiArea()->setActiveSubWindow(SubWindowOf(window));
  files->clearSelection();
  ItemOf(*files, "lore.str")->setSelected(true);
  ItemOf(*files, "units.str")->setSelected(true);
  Child<QPushButton>(window, "cmdExport")->click();
  EXPECT_TRUE(Ui->Messages.empty()) << Ui->MessageTexts().join(QStringLiteral(" / ")).toStdString();

  // The saved entry lists its prerequisites first, then the fields in structure order.
  ReplaceOnce(lore, "LORE_POLING {\r\n COST 25\r\n NEEDS LORE_FIRE\r\n",
              "LORE_POLING {\r\n NEEDS LORE_FIRE\r\n COST 99\r\n");
  ReplaceOnce(units, "UNIT_PUNT {\r\n COST 30\r\n REQUIRES LORE_POLING\r\n",
              "UNIT_PUNT {\r\n COST 31\r\n REQUIRES LORE_POLING\r\n OBSOLETE LORE_TIDES\r\n");
  EXPECT_EQ(Read("game/DEMO_lore.txt"), lore);
  EXPECT_EQ(Read("game/DEMO_units.txt"), units);
}

}  // namespace
}  // namespace varn::test
