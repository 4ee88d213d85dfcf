// The mass modify window driven as a user drives it, over a small file of goods whose
// REQ field names entries of a lore file.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <functional>
#include <sstream>

#include "cli/CommandLine.h"
#include "entries/Entry.h"
#include "massmodify/frmMassModify.h"
#include "project/File.h"
#include "structure/Field.h"
#include "structure/Structure.h"
#include "textio/Host.h"
#include "ui/EditorTestKit.h"
#include "widgets/ListView.h"
#include "widgets/TextCodec.h"

namespace varn::test {
namespace {

using Texts = std::vector<std::string>;

QString Q(const char* text) { return QString::fromLatin1(text); }

// COST is compulsory, TAG repeats, FLAG has no value, REQ names lore entries, PART nests.
const char* const kGoodsStructure =
    "0.1\r\n1\r\n0\t0\t0\t0\r\n"
    "COST\t1\t1\t0\t1\t0\t10\tPrice\r\n"
    "TAG\t0\t0\t1\t1\t0\tt\tTags\r\n"
    "FLAG\t0\t0\t0\t0\tA mark\r\n"
    "REQ\t0\t0\t0\t1\tlore.str\tLORE_A\tLore needed first\r\n"
    "PART\t0\t0\t0\t1\t*part.str\t0\tA nested part\r\n"
    "@\r\n";
const char* const kLoreStructure =
    "0.1\r\n1\r\n0\t0\t0\t0\r\nLEVEL\t0\t0\t0\t1\t0\t1\tLevel\r\n@\r\n";
const char* const kPartStructure =
    "0.1\r\n1\r\n0\t0\t0\t0\r\nSIZE\t1\t1\t0\t1\t0\t1\tSize\r\n@\r\n";
const char* const kGoods =
    "GOOD_A {\r\n COST 10\r\n TAG red\r\n TAG blue\r\n REQ LORE_A\r\n}\r\n\r\n"
    "GOOD_B {\r\n COST 2.5\r\n FLAG\r\n REQ LORE_B\r\n}\r\n\r\n"
    "GOOD_C {\r\n COST 05\r\n REQ LORE_C\r\n}\r\n\r\n"
    "GOOD_D {\r\n COST abc\r\n TAG apple\r\n}\r\n\r\n"
    "GOOD_E {\r\n COST 20\r\n TAG M\r\n REQ LORE_B\r\n}\r\n";
const char* const kLore = "LORE_A {\r\n}\r\n\r\nLORE_B {\r\n}\r\n\r\nLORE_C {\r\n}\r\n";

class MassModifyWindowTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    OpenGoods();
  }

  void OpenGoods() {
    Dir.Write("structures/part.str", kPartStructure);
    OpenCase({{"goods.str", kGoodsStructure}, {"lore.str", kLoreStructure}},
             {{"goods.txt", kGoods}, {"lore.txt", kLore}});
    Editor = OpenEditor("goods.str");
    ASSERT_NE(Editor, nullptr);
  }

  // Tools > Mass modify with the goods editor active.
  frmMassModify* FromTools() {
    Main->MenuItem(Q("mnuToolsMassModify"))->trigger();
    return Window();
  }
  // The field menu's "Mass modify..." on the name control of the goods field Key.
  frmMassModify* FromFieldMenu(const std::string& key) {
    // The right-click on the field's name makes the editor the active window.
    Editor->SetFocus();
    Editor->ShowFieldMenu(FileOf("goods.str").Structure()->Fields().Item(key));
    Main->MenuItem(Q("mnuFieldMassModify"))->trigger();
    Main->FieldMenu()->hide();
    return Window();
  }
  frmMassModify* Window() const { return Main->findChild<frmMassModify*>(); }

  template <class T>
  T* Control(const char* name) {
    return Child<T>(Window(), name);
  }
  QRadioButton* Option(const char* array, int index) {
    return Control<QRadioButton>((std::string(array) + std::to_string(index)).c_str());
  }
  // A user's pick from a drop-down list, by the item's text.
  void Pick(const char* list, const char* text) {
    auto* combo = Control<QComboBox>(list);
    const int index = combo->findText(Q(text));
    ASSERT_GE(index, 0) << text;
    combo->setCurrentIndex(index);
  }
  void Type(const char* box, const char* text) { TypeInto(Control<QLineEdit>(box), Q(text)); }
  void Go() { Control<QPushButton>("cmdGo")->click(); }

  // The entries shown in the editor's list selected as a user does: a click on the first,
  // control-clicks on the others (a control-click on the only one selected clears it).
  void SelectEntries(const Texts& names, bool clearFirst = false) {
    auto* list = Editor->findChild<ListView*>(Q("lstEntries"));
    for (std::size_t i = 0; i < names.size(); ++i) {
      for (QTreeWidgetItem* item : list->Items()) {
        if (TextCodec::FromQString(item->text(0)) != names[i]) continue;
        const bool add = i > 0 || clearFirst;
        QTest::mouseClick(list->viewport(), Qt::LeftButton,
                          add ? Qt::ControlModifier : Qt::NoModifier,
                          list->visualItemRect(item).center());
      }
    }
  }

  // The values of Key in every goods entry, entries separated by ";" and the values of one
  // entry by "|".
  std::string ValuesOf(const std::string& key) {
    std::string all;
    bool first = true;
    for (const auto& entry : FileOf("goods.str").Entries()) {
      if (!first) all += ";";
      first = false;
      std::string values;
      for (const auto& instance : entry->FieldInstances()) {
        if (instance->Field()->Key != key) continue;
        values += (values.empty() ? "" : "|") + instance->ValueAsString();
      }
      all += values;
    }
    return all;
  }

  frmEditingEntriesAndFields* Editor = nullptr;
};

Texts ItemsOf(const QComboBox* combo) {
  Texts texts;
  for (int i = 0; i < combo->count(); ++i)
    texts.push_back(TextCodec::FromQString(combo->itemText(i)));
  return texts;
}

TEST_F(MassModifyWindowTest, OpensForTheEditorWithItsFieldsAndOnlyOnce) {
  frmMassModify* window = FromTools();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->windowTitle(), Q("Modifying fields in goods.txt"));
  const Texts fields{"COST", "TAG", "FLAG", "REQ", "PART"};
  EXPECT_EQ(ItemsOf(Control<QComboBox>("cmbField")), fields);
  EXPECT_EQ(ItemsOf(Control<QComboBox>("cmbRestrictionField")), fields);
  EXPECT_EQ(Control<QComboBox>("cmbField")->currentText(), Q("COST"));
  EXPECT_EQ(Control<QComboBox>("cmbRestrictionField")->currentText(), Q("COST"));
  EXPECT_TRUE(Option("optWhetherToAdd", 2)->isChecked());
  EXPECT_TRUE(Option("optModification", 0)->isChecked());
  EXPECT_TRUE(Option("optSortingMethod", 0)->isChecked());
  EXPECT_FALSE(Control<QCheckBox>("chkModification")->isChecked());
  EXPECT_FALSE(Control<QLineEdit>("txtModification")->isEnabled());
  EXPECT_FALSE(Control<QComboBox>("cmbRestrictionField")->isEnabled());
  EXPECT_TRUE(Control<QCheckBox>("chkRoundOff")->isChecked());

  // Every control a user reads or changes can be told apart by a screen reader.
  for (QWidget* control : window->findChildren<QWidget*>()) {
    // The designed controls have names; the parts Qt builds inside them do not.
    if (control->objectName().isEmpty() || control->objectName().startsWith(Q("qt_"))) continue;
    QString name = control->accessibleName();
    if (auto* button = qobject_cast<QAbstractButton*>(control)) name += button->text();
    if (auto* label = qobject_cast<QLabel*>(control)) name += label->text();
    if (auto* frame = qobject_cast<QGroupBox*>(control)) name += frame->title();
    EXPECT_FALSE(name.isEmpty()) << control->objectName().toStdString();
  }

  // The field menu sets the same window up again, for its field, without doubling the lists.
  Control<QCheckBox>("chkModification")->click();
  EXPECT_EQ(FromFieldMenu("TAG"), window);
  EXPECT_EQ(Main->findChildren<frmMassModify*>().size(), 1);
  EXPECT_EQ(ItemsOf(Control<QComboBox>("cmbField")), fields);
  EXPECT_EQ(Control<QComboBox>("cmbField")->currentText(), Q("TAG"));
  EXPECT_EQ(Control<QComboBox>("cmbRestrictionField")->currentText(), Q("TAG"));

  // Close unloads it: the next one, even one asked for before the closed one is deleted,
  // is a new window in the design state.
  Control<QPushButton>("cmdClose")->click();
  EXPECT_TRUE(window->Unloading());
  FromFieldMenu("COST");
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(Main->findChildren<frmMassModify*>().size(), 1);
  EXPECT_FALSE(Window()->Unloading());
  EXPECT_FALSE(Control<QCheckBox>("chkModification")->isChecked());

  // It goes with the editor it works for.
  Main->CloseAllWindows();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Window(), nullptr);
}

TEST_F(MassModifyWindowTest, TheActionFollowsTheField) {
  FromTools();
  auto* modification = Control<QCheckBox>("chkModification");
  auto* remove = Option("optWhetherToAdd", 1);
  // COST is compulsory: it cannot be removed.
  EXPECT_TRUE(remove->isHidden());
  Pick("cmbField", "TAG");
  EXPECT_FALSE(remove->isHidden());
  modification->click();
  EXPECT_TRUE(Control<QLineEdit>("txtModification")->isEnabled());
  // Removing the field leaves nothing to modify.
  remove->click();
  EXPECT_FALSE(modification->isEnabled());
  EXPECT_FALSE(modification->isChecked());
  EXPECT_FALSE(Control<QLineEdit>("txtModification")->isEnabled());
  // A compulsory field chosen while "Remove" is selected falls back to "only modify".
  Pick("cmbField", "COST");
  EXPECT_TRUE(Option("optWhetherToAdd", 2)->isChecked());
  EXPECT_TRUE(modification->isEnabled());
  // No value, or nested values: nothing to modify.
  for (const char* field : {"FLAG", "PART"}) {
    Pick("cmbField", field);
    EXPECT_FALSE(modification->isEnabled()) << field;
  }

  // "Set to" on a field naming entries offers the entries of the file it names; the
  // choice of box is made when a modification is clicked, not when the field changes.
  Pick("cmbField", "REQ");
  modification->click();
  Option("optModification", 1)->click();
  Option("optModification", 0)->click();
  auto* list = Control<QComboBox>("cmbModification");
  EXPECT_FALSE(list->isHidden());
  EXPECT_TRUE(Control<QLineEdit>("txtModification")->isHidden());
  EXPECT_EQ(ItemsOf(list), (Texts{"LORE_A", "LORE_B", "LORE_C"}));
  Option("optModification", 1)->click();
  EXPECT_TRUE(list->isHidden());
  EXPECT_FALSE(Control<QLineEdit>("txtModification")->isHidden());
}

TEST_F(MassModifyWindowTest, TheRestrictionFollowsItsField) {
  FromTools();
  auto* order = Option("optSortingMethod", 2);
  EXPECT_FALSE(order->isEnabled());
  Control<QCheckBox>("chkRestrict")->click();
  EXPECT_TRUE(Control<QComboBox>("cmbRestrictionField")->isEnabled());
  EXPECT_TRUE(Control<QLineEdit>("txtRestrictionFrom")->isEnabled());
  EXPECT_TRUE(order->isHidden());

  Pick("cmbRestrictionField", "REQ");
  EXPECT_FALSE(order->isHidden());
  order->click();
  for (const char* name : {"cmbRestrictionFrom", "cmbRestrictionTo"}) {
    auto* list = Control<QComboBox>(name);
    EXPECT_FALSE(list->isHidden()) << name;
    EXPECT_EQ(ItemsOf(list), (Texts{"LORE_A", "LORE_B", "LORE_C"})) << name;
    EXPECT_EQ(list->currentText(), Q("LORE_A")) << name;
  }
  EXPECT_TRUE(Control<QLineEdit>("txtRestrictionFrom")->isHidden());
  // Holding a value, each list keeps its name for a screen reader: its label names it, and
  // its typing box, where the focus goes, carries the name.
  const struct {
    const char* name;
    const char* label;
    const char* spoken;
  } lists[] = {{"cmbRestrictionFrom", "Label4", "From"}, {"cmbRestrictionTo", "Label5", "To"}};
  for (const auto& [name, label, spoken] : lists) {
    auto* list = Control<QComboBox>(name);
    ASSERT_NE(list->lineEdit(), nullptr) << name;
    QAccessibleInterface* typing = QAccessible::queryAccessibleInterface(list->lineEdit());
    ASSERT_NE(typing, nullptr) << name;
    EXPECT_EQ(typing->text(QAccessible::Name), Q(spoken)) << name;
    EXPECT_EQ(Control<QLabel>(label)->buddy(), list) << name;
  }

  // A field that names no entries has no order: back to the text boxes; "Numerical" stays.
  Pick("cmbRestrictionField", "COST");
  EXPECT_TRUE(order->isHidden());
  EXPECT_TRUE(Option("optSortingMethod", 0)->isChecked());
  EXPECT_FALSE(Control<QLineEdit>("txtRestrictionFrom")->isHidden());
  EXPECT_TRUE(Control<QComboBox>("cmbRestrictionFrom")->isHidden());
  EXPECT_EQ(Control<QLabel>("Label4")->buddy(), Control<QLineEdit>("txtRestrictionFrom"));
  Option("optSortingMethod", 1)->click();
  Pick("cmbRestrictionField", "TAG");
  EXPECT_TRUE(Option("optSortingMethod", 1)->isChecked());
}

class MassModifyGoTest : public MassModifyWindowTest {
 public:
  // The window's controls, reachable from the cases' lambdas.
  using MassModifyWindowTest::Option;
  using MassModifyWindowTest::Pick;
  using MassModifyWindowTest::SelectEntries;
  using MassModifyWindowTest::Type;
  template <class T>
  T* Get(const char* name) {
    return Control<T>(name);
  }
  void Modify(const char* field, int modification, const char* operand) {
    Pick("cmbField", field);
    Get<QCheckBox>("chkModification")->click();
    Option("optModification", modification)->click();
    if (operand != nullptr) Type("txtModification", operand);
  }
  void Restrict(const char* field, int method) {
    Get<QCheckBox>("chkRestrict")->click();
    Pick("cmbRestrictionField", field);
    Option("optSortingMethod", method)->click();
  }
};

// What the user sets in the window, and the values of a field afterwards.
struct GoCase {
  const char* Name;
  std::function<void(MassModifyGoTest&)> Drive;
  const char* Field;
  const char* Values;
};

TEST_F(MassModifyGoTest, GoChangesWhatTheControlsSay) {
  using T = MassModifyGoTest;
  const std::vector<GoCase> cases = {
      {"add lacking, set to 5: the added values too",
       [](T& t) {
         t.Pick("cmbField", "TAG");
         t.Option("optWhetherToAdd", 0)->click();
         t.Modify("TAG", 0, "5");
       },
       "TAG", "5|5;5;5;5;5"},
      {"remove",
       [](T& t) {
         t.Pick("cmbField", "TAG");
         t.Option("optWhetherToAdd", 1)->click();
       },
       "TAG", ";;;;"},
      {"add a word, rounded: numbers are only rounded", [](T& t) { t.Modify("COST", 2, "abc"); },
       "COST", "10;2;5;abc;20"},
      {"multiply, not rounded",
       [](T& t) {
         t.Modify("COST", 3, "1.5");
         t.Get<QCheckBox>("chkRoundOff")->click();
       },
       "COST", "15;3.75;7.5;abc;30"},
      {"append to named entries", [](T& t) { t.Modify("REQ", 1, "_X"); }, "REQ",
       "LORE_A_X;LORE_B_X;LORE_C_X;;LORE_B_X"},
      {"set to an entry picked from the list",
       [](T& t) {
         t.Modify("REQ", 1, nullptr);
         t.Option("optModification", 0)->click();
         t.Pick("cmbModification", "LORE_C");
       },
       "REQ", "LORE_C;LORE_C;LORE_C;;LORE_C"},
      {"alphabetical on the first TAG, A to M",
       [](T& t) {
         t.Modify("COST", 0, "1");
         t.Restrict("TAG", 0);
         t.Type("txtRestrictionFrom", "A");
         t.Type("txtRestrictionTo", "M");
       },
       "COST", "10;2.5;05;abc;1"},
      {"numerical 10 to 20",
       [](T& t) {
         t.Modify("COST", 0, "0");
         t.Restrict("COST", 1);
         t.Type("txtRestrictionFrom", "10");
         t.Type("txtRestrictionTo", "20");
       },
       "COST", "0;2.5;05;abc;0"},
      {"order in the lore file, LORE_B to LORE_C",
       [](T& t) {
         t.Modify("COST", 0, "1");
         t.Restrict("REQ", 2);
         t.Pick("cmbRestrictionFrom", "LORE_B");
         t.Pick("cmbRestrictionTo", "LORE_C");
       },
       "COST", "10;1;1;abc;1"},
      {"selected entries only",
       [](T& t) {
         t.SelectEntries({"GOOD_B", "GOOD_D"});
         t.Modify("COST", 0, "7");
         t.Get<QCheckBox>("chkSelectedOnly")->click();
       },
       "COST", "10;7;05;7;20"},
      {"selected entries only, none selected",
       [](T& t) {
         t.SelectEntries({"GOOD_A"});
         t.SelectEntries({"GOOD_A"}, true);
         t.Modify("COST", 0, "7");
         t.Get<QCheckBox>("chkSelectedOnly")->click();
       },
       "COST", "10;2.5;05;abc;20"},
  };
  for (const GoCase& c : cases) {
    SCOPED_TRACE(c.Name);
    FromTools();
    c.Drive(*this);
    Go();
    EXPECT_EQ(ValuesOf(c.Field), c.Values);
    EXPECT_TRUE(Ui->Messages.empty()) << Ui->MessageTexts().join(Q(" / ")).toStdString();
    Main->CloseAllWindows();
    Ui->Answers.push_back(MsgAnswer::No);  // "Export all files now?"
    ASSERT_TRUE(Main->CloseProject());
    Ui->ClearRecord();
    OpenGoods();
  }
}

TEST_F(MassModifyGoTest, RefusalsChangeNothing) {
  const std::string before = ValuesOf("COST");
  FromTools();
  Go();
  EXPECT_TRUE(Ui->Showed(Q("These settings will do nothing")));

  // A numerical range needs numbers at both ends.
  for (const char* from : {"", "ten"}) {
    Ui->ClearRecord();
    Modify("COST", 0, "1");
    Restrict("COST", 1);
    Type("txtRestrictionFrom", from);
    Type("txtRestrictionTo", "20");
    Go();
    ASSERT_EQ(Ui->Messages.size(), 1u) << from;
    EXPECT_TRUE(Ui->Messages[0].Text.contains(Q("is not a number"))) << from;
    Get<QCheckBox>("chkModification")->click();
    Get<QCheckBox>("chkRestrict")->click();
  }
  EXPECT_EQ(ValuesOf("COST"), before);
}

TEST_F(MassModifyGoTest, TheEditorShowsTheNewValuesAndWhatWasTypedCounts) {
  ClickEntry(Editor, "GOOD_A");
  auto* cost = qobject_cast<QLineEdit*>(
      Editor->ArgControlOf(FileOf("goods.str").Structure()->Fields().Item("COST").get()));
  ASSERT_NE(cost, nullptr);
  // Typed, not yet saved: Go saves the editor first.
  cost->setText(Q("12"));
  FromTools();
  Modify("COST", 2, "1");
  Go();
  EXPECT_EQ(cost->text(), Q("13"));
  EXPECT_EQ(ValuesOf("COST"), "13;4;6;abc;21");
  EXPECT_TRUE(Editor->isWindowModified());
  EXPECT_EQ(Child<QLabel>(Main.get(), "stbStatusText")->text(),
            Q("4 entries of goods.txt changed"));
}

TEST_F(MassModifyGoTest, GoIsOneStepThatEditUndoTakesBack) {
  ClickEntry(Editor, "GOOD_A");
  auto* cost = qobject_cast<QLineEdit*>(
      Editor->ArgControlOf(FileOf("goods.str").Structure()->Fields().Item("COST").get()));
  ASSERT_NE(cost, nullptr);
  const std::string before = ValuesOf("COST");
  FromTools();
  Modify("COST", 2, "1");
  Go();
  const std::string after = ValuesOf("COST");
  ASSERT_NE(after, before);
  QAction* undo = Main->MenuItem(Q("mnuEditUndo"));
  EXPECT_EQ(undo->text(), Q("&Undo mass modify"));
  undo->trigger();
  EXPECT_EQ(ValuesOf("COST"), before);
  EXPECT_EQ(cost->text(), Q("10"));
  EXPECT_FALSE(FileOf("goods.str").Changed);
  Main->MenuItem(Q("mnuEditRedo"))->trigger();
  EXPECT_EQ(ValuesOf("COST"), after);
  EXPECT_EQ(cost->text(), Q("11"));
}

// The same choices through the window and through the command line give the same bytes.
struct SameBytesCase {
  const char* Name;
  std::function<void(MassModifyGoTest&)> Drive;
  std::vector<std::string> Arguments;  // after "modify PROJECT FILEKEY"
};

TEST_F(MassModifyGoTest, TheWindowAndTheCommandLineWriteTheSameBytes) {
  using T = MassModifyGoTest;
  const std::vector<SameBytesCase> cases = {
      {"add lacking and set, selected entries",
       [](T& t) {
         t.SelectEntries({"GOOD_B", "GOOD_D"});
         t.Pick("cmbField", "TAG");
         t.Option("optWhetherToAdd", 0)->click();
         t.Modify("TAG", 0, "5");
         t.Get<QCheckBox>("chkSelectedOnly")->click();
       },
       {"TAG", "--add-field", "--set", "5", "--entries", "GOOD_B,GOOD_D"}},
      {"multiply without rounding in a numerical range",
       [](T& t) {
         t.Modify("COST", 3, "1.5");
         t.Get<QCheckBox>("chkRoundOff")->click();
         t.Restrict("COST", 1);
         t.Type("txtRestrictionFrom", "2");
         t.Type("txtRestrictionTo", "10");
       },
       {"COST", "--times", "1.5", "--no-round", "--restrict", "COST", "--numerical", "--from", "2",
        "--to", "10"}},
      {"set an entry in a range of the referenced file",
       [](T& t) {
         t.Modify("REQ", 1, nullptr);
         t.Option("optModification", 0)->click();
         t.Pick("cmbModification", "LORE_C");
         t.Restrict("REQ", 2);
         t.Pick("cmbRestrictionFrom", "LORE_B");
         t.Pick("cmbRestrictionTo", "LORE_C");
       },
       {"REQ", "--set", "LORE_C", "--restrict", "REQ", "--order", "--from", "LORE_B", "--to",
        "LORE_C"}},
      {"remove",
       [](T& t) {
         t.Pick("cmbField", "TAG");
         t.Option("optWhetherToAdd", 1)->click();
       },
       {"TAG", "--remove-field"}},
  };
  for (const SameBytesCase& c : cases) {
    SCOPED_TRACE(c.Name);
    FromTools();
    c.Drive(*this);
    Go();
    Editor->ExportFile();
    const std::string byWindow = Read("game/goods.txt");
    EXPECT_NE(byWindow, kGoods);
    Main->CloseAllWindows();
    Ui->Answers.push_back(MsgAnswer::No);  // "Export all files now?"
    ASSERT_TRUE(Main->CloseProject());

    Dir.Write("game/goods.txt", kGoods);
    std::vector<std::string> arguments{"--ini", PathOf("VarnEd.ini"), "modify",
                                       PathOf("projects/case.vep"), "goods.str"};
    arguments.insert(arguments.end(), c.Arguments.begin(), c.Arguments.end());
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunCommandLine(arguments, out, err), 0) << err.str();
    SetHost(Main.get());  // the command line's session ends with the host it set
    EXPECT_EQ(Read("game/goods.txt"), byWindow);
    OpenGoods();
  }
}

}  // namespace
}  // namespace varn::test
