// The plain-text editing window: caption and read-only state after the editable flag, the
// text going back into the file when the box loses the focus, refused characters, the
// write-once references, and hiding instead of closing.
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>

#include "editor/frmEditingNoStructure.h"
#include "project/File.h"
#include "project/VarnProject.h"
#include "support/ExpectError.h"
#include "textio/VarnError.h"
#include "ui/ProjectWindowsKit.h"
#include "widgets/ChildWindow.h"
#include "widgets/FileDocument.h"
#include "widgets/Twips.h"

namespace varn::test {
namespace {

class frmEditingNoStructureTest : public ProjectWindowsTest {
 protected:
  void SetUp() override {
    ProjectWindowsTest::SetUp();
    Main->resize(1000, 800);
    Main->show();
    Open("projects/demo.vep");
  }
  frmEditingNoStructure* OpenWindow(const char* key) {
    Main->DisplayEditingWindow(&FileOf(key), "");
    auto* form = dynamic_cast<frmEditingNoStructure*>(Main->EditingFormByFile(&FileOf(key)));
    EXPECT_NE(form, nullptr);
    return form;
  }
  QPlainTextEdit* Text(frmEditingNoStructure* form) {
    return Child<QPlainTextEdit>(form, "txtFile");
  }
  static void Type(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
      const int key = c == QLatin1Char('\n') ? Qt::Key_Return : Qt::Key_unknown;
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier,
                      c == QLatin1Char('\n') ? QString() : QString(c));
      QApplication::sendEvent(widget, &press);
    }
  }
};

TEST_F(frmEditingNoStructureTest, UneditableFileIsViewedReadOnlyAndLeavingKeepsItsText) {
  frmEditingNoStructure* form = OpenWindow("chronicle.str");
  const std::string text = FileOf("chronicle.str").FileAsString;
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(ShownCaption(form), QStringLiteral("Viewing chronicle.txt"));
  EXPECT_TRUE(Text(form)->isReadOnly());
  EXPECT_EQ(Text(form)->toPlainText(),
            QString::fromLatin1(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  Type(Text(form), QStringLiteral("x"));
  LeaveFocus(Text(form));
  EXPECT_EQ(FileOf("chronicle.str").FileAsString, text);
}

TEST_F(frmEditingNoStructureTest, TypedTextReachesTheFileWhenTheBoxLosesTheFocus) {
  FileOf("chronicle.str").Editable = true;
  frmEditingNoStructure* form = OpenWindow("chronicle.str");
  EXPECT_EQ(ShownCaption(form), QStringLiteral("Editing chronicle.txt"));
  EXPECT_FALSE(Text(form)->isReadOnly());
  Text(form)->moveCursor(QTextCursor::Start);
  Type(Text(form), QStringLiteral("New first line\n"));
  EXPECT_NE(FileOf("chronicle.str").FileAsString.rfind("New first line", 0), 0u);
  LeaveFocus(Text(form));
  EXPECT_EQ(FileOf("chronicle.str").FileAsString.rfind("New first line\r\n", 0), 0u);
}

TEST_F(frmEditingNoStructureTest, CharactersTheCodePageCannotHoldAreRefusedAndNeverStored) {
  FileOf("chronicle.str").Editable = true;
  frmEditingNoStructure* form = OpenWindow("chronicle.str");
  FileOf("chronicle.str").FileAsString = "ab";
  form->Update();
  Text(form)->moveCursor(QTextCursor::End);
  Type(Text(form), QStringLiteral("\u00e9\u6c34z"));  // é fits, the second does not
  EXPECT_TRUE(Ui->Showed(QStringLiteral("\u6c34")));
  form->Save();
  EXPECT_EQ(FileOf("chronicle.str").FileAsString, "ab\xe9z");
}

TEST_F(frmEditingNoStructureTest, UnchangedTextKeepsItsBytesAndEmptyTextIsStoredEmpty) {
  FileOf("chronicle.str").Editable = true;
  frmEditingNoStructure* form = OpenWindow("chronicle.str");
  // A lone LF inside a line is text of the line, not a line end: untouched text keeps it.
  FileOf("chronicle.str").FileAsString = "a\nb\r\nc";
  form->Update();
  LeaveFocus(Text(form));
  EXPECT_EQ(FileOf("chronicle.str").FileAsString, "a\nb\r\nc");

  Text(form)->selectAll();
  Type(Text(form), QStringLiteral("q"));
  Text(form)->textCursor().deletePreviousChar();
  form->Save();
  EXPECT_EQ(FileOf("chronicle.str").FileAsString, "");
}

TEST_F(frmEditingNoStructureTest, TextGoesThroughTheDocumentAndTheWindowFollowsIt) {
  FileOf("chronicle.str").Editable = true;
  frmEditingNoStructure* form = OpenWindow("chronicle.str");
  FileDocument& document = Main->Document(FileOf("chronicle.str"));
  QSignalSpy changed(&document, &FileDocument::TextChanged);
  const std::string read = FileOf("chronicle.str").FileAsString;
  Text(form)->moveCursor(QTextCursor::End);
  Type(Text(form), QStringLiteral("!"));
  LeaveFocus(Text(form));
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(FileOf("chronicle.str").FileAsString, read + "!");

  // A change made through the document elsewhere, and a new import, show in the window.
  document.SetText("from elsewhere");
  EXPECT_EQ(Text(form)->toPlainText(), QStringLiteral("from elsewhere"));
  document.Reimport(Main->Project());
  EXPECT_EQ(FileOf("chronicle.str").FileAsString, read);
  EXPECT_EQ(Text(form)->toPlainText(),
            QString::fromLatin1(read).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

TEST_F(frmEditingNoStructureTest, CaptionMarksChangesAndCtrlSExportsTheFile) {
  FileOf("chronicle.str").Editable = true;
  frmEditingNoStructure* form = OpenWindow("chronicle.str");
  EXPECT_EQ(ShownCaption(form), QStringLiteral("Editing chronicle.txt"));
  Text(form)->setFocus();
  Text(form)->selectAll();
  Type(Text(form), QStringLiteral("new text"));
  EXPECT_EQ(ShownCaption(form), QStringLiteral("Editing chronicle.txt*"))
      << "typing marks the caption at once";

  QApplication::setActiveWindow(Main.get());
  QTest::keyClick(Text(form), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(Read("game/chronicle.txt"), "new text");
  EXPECT_EQ(ShownCaption(form), QStringLiteral("Editing chronicle.txt"));
  EXPECT_FALSE(FileOf("chronicle.str").Changed);
  EXPECT_EQ(Child<QLabel>(Main.get(), "stbStatusText")->text(), QStringLiteral("Exported 1 file"));
}

TEST_F(frmEditingNoStructureTest, OpensLargeEnoughForEightyColumnsAndTwentyFiveLines) {
  frmEditingNoStructure* form = OpenWindow("chronicle.str");
  const QFontMetrics metrics(Text(form)->font());
  const QWidget* viewport = Text(form)->viewport();
  EXPECT_GE(viewport->width(), 80 * metrics.horizontalAdvance(QLatin1Char('0')));
  EXPECT_GE(viewport->height(), 25 * metrics.lineSpacing());
}

TEST_F(frmEditingNoStructureTest, ProjectAndFileAreWriteOnceAndJumpToChangesNothing) {
  frmEditingNoStructure* form = OpenWindow("chronicle.str");
  VarnProject other;
  const VarnError error = ExpectVarnError(1024, [&] { form->SetProject(&other); });
  EXPECT_EQ(error.Source(), "VarnEditor.frmEditingNoStructure");
  EXPECT_EQ(error.Description(), "Project property is write-once");
  try {
    form->SetFile(&FileOf("lore.str"));
    FAIL() << "no error";
  } catch (const VarnError& error) {
    EXPECT_EQ(error.Description(), "File property is write-once");
  }
  EXPECT_EQ(form->Project(), Main->Project());
  EXPECT_EQ(form->File(), &FileOf("chronicle.str"));
  const QString shown = Text(form)->toPlainText();
  form->JumpTo("ANYTHING");
  EXPECT_EQ(Text(form)->toPlainText(), shown);
}

TEST_F(frmEditingNoStructureTest, ClosingHidesTheWindowAndTheNextOpenShowsItAgain) {
  frmEditingNoStructure* form = OpenWindow("chronicle.str");
  QMdiSubWindow* sub = SubWindowOf(form);
  ASSERT_NE(sub, nullptr);
  sub->close();
  EXPECT_FALSE(sub->isVisible());
  EXPECT_EQ(Main->EditingForms().Count(), 1u);
  EXPECT_EQ(OpenWindow("chronicle.str"), form);
  EXPECT_TRUE(sub->isVisible());
}

TEST_F(frmEditingNoStructureTest, TextBoxKeepsTheMarginsMeasuredAtLoad) {
  frmEditingNoStructure* form = OpenWindow("textdb.str");
  EXPECT_EQ(form->TextHeightMargin(), 405);
  EXPECT_EQ(form->TextWidthMargin(), 120);
  // The text box is at least its designed size, larger where 80 x 25 needs it.
  const TwipSize text = frmEditingNoStructure::TextSizeAtLoad();
  EXPECT_GE(text.Width, 4575);
  EXPECT_GE(text.Height, 3135);
  EXPECT_EQ(Text(form)->geometry(), TwipsToRect(0, 0, text.Width, text.Height));
  SubWindowOf(form)->resize(600, 500);
  EXPECT_EQ(Text(form)->size(), form->size());
}

}  // namespace
}  // namespace varn::test
