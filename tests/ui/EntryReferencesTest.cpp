// The entry editor's referenced-by list, rename everywhere and entry filter, over a small project
// where goods and units name entries of a lore file.
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QStatusBar>
#include <QTest>
#include <algorithm>
#include <string>

#include "document/DocumentManager.h"
#include "document/FileDocument.h"
#include "document/RemoveEntries.h"
#include "editor/frmEditingEntriesAndFields.h"
#include "entries/Entries.h"
#include "entries/Entry.h"
#include "project/File.h"
#include "project/VarnProject.h"
#include "structure/Structure.h"
#include "ui/EditorTestKit.h"
#include "widgets/ListView.h"
#include "widgets/TextCodec.h"

namespace varn::test {
namespace {

const char* const kGoodsStructure =
    "0.1\r\n1\r\n0\t0\t0\t0\r\n"
    "COST\t1\t1\t0\t1\t0\t10\tPrice\r\n"
    "REQ\t0\t0\t0\t1\tlore.str\tLORE_A\tLore needed first\r\n"
    "@\r\n";
const char* const kUnitsStructure =
    "0.1\r\n1\r\n0\t0\t0\t0\r\n"
    "TRAIN\t0\t0\t0\t1\tlore.str\tLORE_A\tLore to train\r\n"
    "@\r\n";
const char* const kLoreStructure =
    "0.1\r\n1\r\n0\t0\t0\t0\r\nLEVEL\t0\t0\t0\t1\t0\t1\tLevel\r\n@\r\n";
const char* const kGoods =
    "GOOD_A {\r\n COST 10\r\n REQ LORE_A\r\n}\r\n\r\n"
    "GOOD_B {\r\n COST 2\r\n REQ LORE_A\r\n}\r\n\r\n"
    "GOOD_C {\r\n COST 7\r\n REQ LORE_B\r\n}\r\n";
const char* const kUnits = "UNIT_X {\r\n TRAIN LORE_A\r\n}\r\n";
const char* const kLore = "LORE_A {\r\n LEVEL 2\r\n}\r\n\r\nLORE_B {\r\n LEVEL 7\r\n}\r\n";

class EntryReferencesTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    OpenCase({{"goods.str", kGoodsStructure},
              {"units.str", kUnitsStructure},
              {"lore.str", kLoreStructure}},
             {{"goods.txt", kGoods}, {"units.txt", kUnits}, {"lore.txt", kLore}});
    for (const char* key : {"goods.str", "units.str"}) FileOf(key).Import(Main->Project());
    Lore = OpenEditor("lore.str");
    ASSERT_NE(Lore, nullptr);
  }

  QListWidget* References() const { return Child<QListWidget>(Lore, "lstRefs"); }
  std::vector<std::string> Referrers() const { return LinkTexts(References()); }

  frmEditingEntriesAndFields* Lore = nullptr;
};

TEST_F(EntryReferencesTest, ListsEveryReferrerOfTheEntryShownAndFollowsTheDocuments) {
  EXPECT_EQ(References()->accessibleName(), QStringLiteral("Referenced by"));
  ClickEntry(Lore, "LORE_A");
  EXPECT_EQ(Referrers(),
            (std::vector<std::string>{"goods.txt: GOOD_A: REQ", "goods.txt: GOOD_B: REQ",
                                      "units.txt: UNIT_X: TRAIN"}));
  ClickEntry(Lore, "LORE_B");
  EXPECT_EQ(Referrers(), (std::vector<std::string>{"goods.txt: GOOD_C: REQ"}));

  // Another window takes the referring entry out: the list follows without a click.
  FileDocument& goods = Main->Document(FileOf("goods.str"));
  Main->Documents().Push(std::make_unique<RemoveEntries>(
      goods,
      std::vector<std::size_t>{
          FileOf("goods.str").Entries().PositionOf(EntryNamed("goods.str", "GOOD_C").get())},
      QStringLiteral("removal of GOOD_C")));
  EXPECT_TRUE(Referrers().empty());
}

TEST_F(EntryReferencesTest, DoubleClickOpensTheReferringEntryInItsEditor) {
  ClickEntry(Lore, "LORE_A");
  QListWidget* list = References();
  QListWidgetItem* item = list->item(2);
  ASSERT_NE(item, nullptr);
  const QPoint at = list->visualItemRect(item).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  auto* units =
      dynamic_cast<frmEditingEntriesAndFields*>(Main->EditingFormByFile(&FileOf("units.str")));
  ASSERT_NE(units, nullptr);
  ASSERT_NE(units->CurrentEntry(), nullptr);
  EXPECT_EQ(units->CurrentEntry()->Name.str(), "UNIT_X");
}

TEST_F(EntryReferencesTest, TheFilterNarrowsTheListAndSavesTheEntryShownFirst) {
  auto* goods = OpenEditor("goods.str");
  ClickEntry(goods, "GOOD_B");
  // Typed, the box not yet left.
  auto* cost = qobject_cast<QLineEdit*>(
      goods->ArgControlOf(FileOf("goods.str").Structure()->Fields().Item("COST").get()));
  ASSERT_NE(cost, nullptr);
  cost->setText(QStringLiteral("55"));

  auto* filter = Child<QLineEdit>(goods, "txtFilter");
  EXPECT_EQ(filter->accessibleName(), QStringLiteral("Filter entries"));
  const struct {
    const char* Text;
    std::vector<std::string> Shown;
  } cases[] = {
      {"_c", {"GOOD_C"}}, {"good_", {"GOOD_A", "GOOD_B", "GOOD_C"}}, {"D_A", {"GOOD_A"}},
      {"nothing", {}},    {"", {"GOOD_A", "GOOD_B", "GOOD_C"}},
  };
  for (const auto& each : cases) {
    filter->setText(QString::fromLatin1(each.Text));
    auto* list = Child<ListView>(goods, "lstEntries");
    std::vector<std::string> shown;
    for (int i = 0; i < list->ItemCount(); ++i)
      if (!list->ItemAt(i)->isHidden())
        shown.push_back(TextCodec::FromQString(list->ItemAt(i)->text(0)));
    EXPECT_EQ(shown, each.Shown) << each.Text;
  }
  EXPECT_EQ(ValueOf(*EntryNamed("goods.str", "GOOD_B"), "COST"), "55");
}

TEST_F(EntryReferencesTest, RenameEverywhereIsOneStepThatUndoTakesBackInEveryFile) {
  ClickEntry(Lore, "LORE_A");
  Main->Project()->ExportAll();
  const auto files = [this] {
    return std::vector<std::string>{Read("game/goods.txt"), Read("game/units.txt"),
                                    Read("game/lore.txt")};
  };
  const auto before = files();
  Ui->Answers.push_back(MsgAnswer::Yes);
  TypeInto(Child<QLineEdit>(Lore, "txtName"), QStringLiteral("LORE_NEW"));
  Main->Project()->ExportAll();
  const auto after = files();
  ASSERT_NE(after[1], before[1]);
  QAction* undo = Main->MenuItem(QStringLiteral("mnuEditUndo"));
  EXPECT_EQ(undo->text(), QStringLiteral("&Undo rename of LORE_A"));

  undo->trigger();
  EXPECT_EQ(Referrers().size(), 3u) << "the entry shown is LORE_A again, and so are its referrers";
  Main->Project()->ExportAll();
  EXPECT_EQ(files(), before);
  Main->MenuItem(QStringLiteral("mnuEditRedo"))->trigger();
  Main->Project()->ExportAll();
  EXPECT_EQ(files(), after);
}

// Renaming an entry that others refer to asks first; Yes renames the references too, No
// renames the entry alone. GOOD_A is shown in the goods editor, which links its value to
// the entry, so that it follows the entry's name either way; GOOD_B and UNIT_X hold it as
// text.
struct RenameCase {
  MsgAnswer Answer;
  const char* TextValue;
  bool UnitsChanged;
  const char* Status;
  std::size_t ReferrersAfter;
};

class RenameEverywhereTest : public EntryReferencesTest,
                             public testing::WithParamInterface<RenameCase> {};

TEST_P(RenameEverywhereTest, RenameAsksWhetherToUpdateTheReferences) {
  const RenameCase& each = GetParam();
  auto* goodsEditor = OpenEditor("goods.str");
  ClickEntry(goodsEditor, "GOOD_A");
  Main->DisplayEditingWindow(&FileOf("lore.str"), "LORE_A");
  ClickEntry(Lore, "LORE_A");
  Main->statusBar()->clearMessage();
  Ui->Answers.push_back(each.Answer);
  const auto asked = Ui->Messages.size();
  TypeInto(Child<QLineEdit>(Lore, "txtName"), QStringLiteral("LORE_NEW"));

  ASSERT_EQ(Ui->Messages.size(), asked + 1);
  EXPECT_EQ(Ui->Messages.back().Text,
            QStringLiteral("Update the 3 references to LORE_A in 2 files?"));
  EXPECT_EQ(EntryNamed("lore.str", "LORE_NEW"), Lore->CurrentEntry());
  EXPECT_EQ(ValueOf(*EntryNamed("goods.str", "GOOD_A"), "REQ"), "LORE_NEW");
  EXPECT_EQ(ValueOf(*EntryNamed("goods.str", "GOOD_B"), "REQ"), each.TextValue);
  EXPECT_EQ(ValueOf(*EntryNamed("units.str", "UNIT_X"), "TRAIN"), each.TextValue);
  EXPECT_EQ(FileOf("units.str").Changed, each.UnitsChanged);
  EXPECT_EQ(Main->statusBar()->currentMessage(), QString::fromLatin1(each.Status));
  // Under its new name the entry is found by the references that follow it.
  EXPECT_EQ(Referrers().size(), each.ReferrersAfter);
  // A good linked to the entry writes its new name either way: its file is changed, and the
  // documents of the changed files signal it, so the goods editor shows the new name (and
  // does not write the old one back when it is saved).
  EXPECT_TRUE(FileOf("goods.str").Changed);
  const auto& goodsFields = FileOf("goods.str").Structure()->Fields();
  auto* reqBox = qobject_cast<QComboBox*>(goodsEditor->ArgControlOf(goodsFields.Item("REQ").get()));
  ASSERT_NE(reqBox, nullptr);
  EXPECT_EQ(reqBox->currentText(), QStringLiteral("LORE_NEW"));
}

INSTANTIATE_TEST_SUITE_P(Answers, RenameEverywhereTest,
                         testing::Values(RenameCase{MsgAnswer::Yes, "LORE_NEW", true,
                                                    "3 references in 2 files changed", 3},
                                         RenameCase{MsgAnswer::No, "LORE_A", false, "", 1}),
                         [](const testing::TestParamInfo<RenameCase>& info) {
                           return std::string(info.param.Answer == MsgAnswer::Yes ? "Yes" : "No");
                         });

// With only the sample's lore opened, its link lists read the files that refer to it: the
// troops each lore trains show among its consequences and referrers. Those files are read,
// not changed; a file that cannot refer to the lore is left unread.
TEST_F(EditorTest, LinkListsReadTheFilesThatReferToTheFileShown) {
  Open("projects/demo.vep");
  ASSERT_FALSE(FileOf("units.str").Imported);
  auto* lore = OpenEditor("lore.str");
  ASSERT_NE(lore, nullptr);
  ClickEntry(lore, "LORE_WEAVING");
  const auto consequences = LinkTexts(Child<QListWidget>(lore, "lstSubs"));
  EXPECT_NE(std::find(consequences.begin(), consequences.end(), "UNIT_SLINGER trains"),
            consequences.end())
      << ::testing::PrintToString(consequences);
  const auto referrers = LinkTexts(Child<QListWidget>(lore, "lstRefs"));
  EXPECT_NE(std::find(referrers.begin(), referrers.end(), "DEMO_units.txt: UNIT_SLINGER: REQUIRES"),
            referrers.end())
      << ::testing::PrintToString(referrers);
  EXPECT_TRUE(FileOf("units.str").Imported);
  EXPECT_FALSE(FileOf("units.str").Changed);
  EXPECT_FALSE(FileOf("terrain.str").Imported);
  EXPECT_TRUE(Ui->Messages.empty()) << Ui->MessageTexts().join(u'|').toStdString();
}

}  // namespace
}  // namespace varn::test
