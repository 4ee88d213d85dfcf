// The review of the changes an export makes before it writes, over a small goods file
// edited in its editor.
#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "project/File.h"
#include "projectwin/frmProject.h"
#include "structure/Field.h"
#include "structure/Structure.h"
#include "ui/EditorTestKit.h"
#include "widgets/ListView.h"
#include "widgets/TextCodec.h"
#include "widgets/WindowSizes.h"

namespace varn::test {
namespace {

const char* const kGoodsStructure =
    "0.1\r\n1\r\n0\t0\t0\t0\r\nCOST\t1\t1\t0\t1\t0\t10\tPrice\r\n@\r\n";
const char* const kGoods = "GOOD_A {\r\n COST 10\r\n}\r\n\r\nGOOD_B {\r\n COST 2\r\n}\r\n";

QString U(const char* text) { return QString::fromUtf8(text); }

class frmReviewChangesTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    // The review is on for every test here; a test turns it off only through the dialog's check
    // box.
    WindowSizes::SetReviewBeforeWriting(true);
    // The data file is read back later from game/goods.txt, which is where the export writes it.
    OpenCase({{"goods.str", kGoodsStructure}}, {{"goods.txt", kGoods}});
  }

  // The user sets GOOD_A's cost in the editor and moves on to the next entry.
  void EditCost(const char* cost) {
    frmEditingEntriesAndFields* editor = OpenEditor("goods.str");
    ASSERT_NE(editor, nullptr);
    ClickEntry(editor, "GOOD_A");
    // The field object is needed because ArgControlOf finds the editor's control by field, not by
    // name.
    Field* field = FileOf("goods.str").Structure()->Fields().Item("COST").get();
    TypeInto(qobject_cast<QLineEdit*>(editor->ArgControlOf(field)), U(cost));
    // Moving to GOOD_B ends the edit of GOOD_A. The cancel case then finds goods.str marked
    // Changed, so the value has reached the file by the time the export runs.
    ClickEntry(editor, "GOOD_B");
  }

  // Export selected in the project window, with the goods file selected.
  void ExportSelected() {
    Main->DisplayProjectWindow();
    auto* window = dynamic_cast<frmProject*>(Main->ProjectWindow());
    ASSERT_NE(window, nullptr);
    auto* list = Child<ListView>(window, "lstFiles");
    // Clearing first leaves goods.str as the only selected file in the list, so the export acts on
    // that file alone.
    list->clearSelection();
    ItemOf(*list, "goods.str")->setSelected(true);
    // With the review on, this click opens frmReviewChanges, and the handler queued in Ui->Modals
    // answers it.
    Child<QPushButton>(window, "cmdExport")->click();
  }

  // The review's rows, each as its cells joined by " | ".
  static QStringList Rows(QDialog& dialog) {
    auto* tree = Child<QTreeWidget>(&dialog, "tvwChanges");
    QStringList rows;
    // The iterator walks parents before their children. A file row therefore precedes its entry
    // rows, and an entry row precedes its field rows. Empty cells still get separators, so an
    // entry row reads "~ GOOD_A |  | ".
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
      QStringList cells;
      for (int column = 0; column < tree->columnCount(); ++column) cells << (*it)->text(column);
      rows << cells.join(QStringLiteral(" | "));
    }
    return rows;
  }

  QString StatusText() const { return Child<QLabel>(Main.get(), "stbStatusText")->text(); }
};

TEST_F(frmReviewChangesTest, ExportShowsWhatItWritesOverAndCancelWritesNothing) {
  struct Case {
    const char* Button;
    // Written is whether the file on disk must hold the new cost after Button is clicked.
    bool Written;
  };
  // Cancel runs first, so the disk still holds 10. The second pass retypes 12 over the editor's
  // value, which is already 12, and its review still shows one change.
  for (const Case c : {Case{"cmdCancel", false}, Case{"cmdGoOn", true}}) {
    EditCost("12");
    Ui->Modals.push_back(
        {QStringLiteral("frmReviewChanges"), [&](QDialog& dialog) {
           auto* tree = Child<QTreeWidget>(&dialog, "tvwChanges");
           EXPECT_EQ(tree->headerItem()->text(1), U("On disk"));
           EXPECT_EQ(tree->headerItem()->text(2), U("In the editor"));
           // The file's summary comes first, then the changed entry marked ~, then the field with
           // its disk value and its editor value.
           EXPECT_EQ(Rows(dialog), (QStringList{U("goods.txt: gains 0, loses 0, changes 1 |  | "),
                                                U("~ GOOD_A |  | "), U("COST | 10 | 12")}));
           EXPECT_EQ(Child<QLabel>(&dialog, "lblFiles")->text(),
                     U("goods.txt: gains 0, loses 0, changes 1"));
           // The button is spoken as Export, while its object name stays cmdGoOn.
           EXPECT_EQ(Child<QPushButton>(&dialog, "cmdGoOn")->accessibleName(), U("Export"));
           Child<QPushButton>(&dialog, c.Button)->click();
         }});
    ExportSelected();
    // Exactly one modal means no other question came between the review and the write. The button
    // name tells which pass failed.
    EXPECT_EQ(Ui->ModalsShown, QStringList{U("frmReviewChanges")}) << c.Button;
    if (c.Written) {
      EXPECT_NE(Read("game/goods.txt").find("COST 12"), std::string::npos);
      EXPECT_FALSE(FileOf("goods.str").Changed);
    } else {
      EXPECT_EQ(Read("game/goods.txt"), kGoods) << "the data file's bytes stay";
      EXPECT_TRUE(FileOf("goods.str").Changed);
    }
    // Clearing the record lets the next pass's ModalsShown hold only that pass's dialog.
    Ui->ClearRecord();
  }
}

TEST_F(frmReviewChangesTest, TheCheckBoxTurnsTheReviewOffForNextTime) {
  EditCost("12");
  Ui->Modals.push_back({QStringLiteral("frmReviewChanges"), [&](QDialog& dialog) {
                          auto* review = Child<QCheckBox>(&dialog, "chkReview");
                          EXPECT_TRUE(review->isChecked());
                          review->click();
                          Child<QPushButton>(&dialog, "cmdCancel")->click();
                        }});
  ExportSelected();
  EXPECT_FALSE(WindowSizes::ReviewBeforeWriting());
  EXPECT_EQ(Read("game/goods.txt"), kGoods);

  // Turned off, the export writes at once.
  ExportSelected();
  // The count is still 1, from the first export; the second export opened no review.
  EXPECT_EQ(Ui->ModalsShown.size(), 1);
  EXPECT_NE(Read("game/goods.txt").find("COST 12"), std::string::npos);
}

TEST_F(frmReviewChangesTest, AnExportThatChangesNothingGoesOnWithoutTheReview) {
  FileOf("goods.str").Import(Main->Project());
  // This step only makes the data file match the file; the line below then rewrites the disk file
  // with LF ends and other spacing. The bytes differ but the entries and values are the same, and
  // the export counts no change.
  Dir.Write("game/goods.txt", "GOOD_A {\n  COST 10\n}\nGOOD_B {\n  COST 2\n}\n");
  ExportSelected();
  // No review appears when nothing differs, even though the review is on.
  EXPECT_TRUE(Ui->ModalsShown.isEmpty());
  EXPECT_EQ(StatusText(),
            U("Exported 1 file without review: nothing differed from the file on disk"));
  // Written all the same, with the game's line ends.
  EXPECT_NE(Read("game/goods.txt").find("\r\n"), std::string::npos);
}

TEST_F(frmReviewChangesTest, ExportAllOnClosingIsReviewedAndCancelKeepsTheProjectOpen) {
  EditCost("12");
  // Closing with an unsaved edit asks whether to export all files. Yes leads into the export and
  // so into the review.
  Ui->Answers.push_back(MsgAnswer::Yes);  // Export all files now?
  Ui->Modals.push_back({QStringLiteral("frmReviewChanges"), [](QDialog& dialog) {
                          Child<QPushButton>(&dialog, "cmdCancel")->click();
                        }});
  // Cancelling the review makes CloseProject return false and leaves the project open.
  EXPECT_FALSE(Main->CloseProject());
  EXPECT_NE(Main->Project(), nullptr);
  EXPECT_EQ(Read("game/goods.txt"), kGoods);
}

}  // namespace
}  // namespace varn::test
