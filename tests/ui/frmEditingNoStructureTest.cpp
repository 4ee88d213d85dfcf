// The plain-text editing window: caption and read-only state after the editable flag, the
// text going back into the file when the box loses the focus, refused characters, the
// write-once references, hiding instead of closing, and a large text kept byte for byte and
// moved through by keys.
#include <QClipboard>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <cstdio>
#include <string>
#include <vector>

#include "document/ChangeText.h"
#include "document/DocumentManager.h"
#include "document/FileDocument.h"
#include "editor/frmEditingNoStructure.h"
#include "project/File.h"
#include "project/VarnProject.h"
#include "support/ExpectError.h"
#include "textio/VarnError.h"
#include "ui/ProjectWindowsKit.h"
#include "widgets/ChildWindow.h"
#include "widgets/TextCodec.h"
#include "widgets/Twips.h"

namespace varn::test {
namespace {

// Lines of a file large enough to be held in many blocks of the text box: numbered so
// that each is known by its start, of varied lengths (some empty, one longer than a
// block), and together holding every byte the code page has besides the line ends.
std::vector<std::string> ManyLines(int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i) {
    char number[24];
    std::snprintf(number, sizeof number, "Line %05d ", i);
    std::string line = number;
    if (i % 7 == 0) line.clear();
    for (int j = 0; j < i % 90; ++j) {
      const auto byte = static_cast<char>((i * 31 + j) % 256);
      // Bytes 13 and 10 are skipped, so a line that would draw one is a byte shorter and never
      // holds a line end of its own.
      if (byte != '\r' && byte != '\n') line.push_back(byte);
    }
    // The middle line, 3000 of 6000 or 1500 of 3000, gets 10000 extra bytes.
    if (i == count / 2) line.append(10000, 'w');
    lines.push_back(line);
  }
  return lines;
}

// Puts the end after every line, the last included; tests that need no final end cut it off
// themselves.
std::string Joined(const std::vector<std::string>& lines, const std::string& end) {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

class frmEditingNoStructureTest : public ProjectWindowsTest {
 protected:
  void SetUp() override {
    ProjectWindowsTest::SetUp();
    // Sizes and shows the main window before any form opens, so child windows lay out at a known
    // size.
    Main->resize(1000, 800);
    Main->show();
    Open("projects/demo.vep");
  }
  // Opens through the main window, then looks the form up by file; the result is null when the
  // registered form is another kind.
  frmEditingNoStructure* OpenWindow(const char* key) {
    Main->DisplayEditingWindow(&FileOf(key), "");
    auto* form = dynamic_cast<frmEditingNoStructure*>(Main->EditingFormByFile(&FileOf(key)));
    EXPECT_NE(form, nullptr);
    return form;
  }
  QPlainTextEdit* Text(frmEditingNoStructure* form) {
    return Child<QPlainTextEdit>(form, "txtFile");
  }
  // The line the text box's cursor is on, as shown.
  static QString LineAtCursor(QPlainTextEdit* edit) {
    QTextCursor cursor = edit->textCursor();
    cursor.select(QTextCursor::LineUnderCursor);
    return cursor.selectedText();
  }
  // Sends key presses only: Return for a newline, and otherwise Key_unknown carrying the character
  // as text, so characters with no key on the keyboard can still be typed.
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
  // Latin-1 is the code page here, and the box shows every CR LF as a single LF.
  EXPECT_EQ(Text(form)->toPlainText(),
            QString::fromLatin1(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  // Typing into the read-only box leaves the file's bytes as they were, even after the focus goes.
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
  // rfind(x, 0) is 0 only when the text starts with x, so nothing reaches the file before the
  // focus leaves.
  EXPECT_NE(FileOf("chronicle.str").FileAsString.rfind("New first line", 0), 0u);
  LeaveFocus(Text(form));
  // The typed Return is stored as CR LF.
  EXPECT_EQ(FileOf("chronicle.str").FileAsString.rfind("New first line\r\n", 0), 0u);
}

TEST_F(frmEditingNoStructureTest, CharactersTheCodePageCannotHoldAreRefusedAndNeverStored) {
  FileOf("chronicle.str").Editable = true;
  frmEditingNoStructure* form = OpenWindow("chronicle.str");
  FileOf("chronicle.str").FileAsString = "ab";
  // The file's bytes are set behind the form's back, so Update reloads the box from them.
  form->Update();
  Text(form)->moveCursor(QTextCursor::End);
  Type(Text(form), QStringLiteral("\u00e9\u6c34z"));  // é fits, the second does not
  // The refused character is named in a message to the user.
  EXPECT_TRUE(Ui->Showed(QStringLiteral("\u6c34")));
  form->Save();
  // é is stored as the single byte 0xE9; the refused character is absent and z after it is kept.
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
  // textCursor() hands back a copy, but it edits the same document, so the box ends up empty.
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
  // One typed character gives one TextChanged, sent when the focus leaves.
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(FileOf("chronicle.str").FileAsString, read + "!");

  // A change made through the document elsewhere, and a new import, show in the window.
  Main->Documents().Push(
      std::make_unique<ChangeText>(document, "from elsewhere", QStringLiteral("text change")));
  // A change pushed onto the document manager's stack shows in the box at once.
  EXPECT_EQ(Text(form)->toPlainText(), QStringLiteral("from elsewhere"));
  // Reimporting drops both the typed "!" and the pushed change.
  document.Reimport(Main->Project());
  EXPECT_EQ(FileOf("chronicle.str").FileAsString, read);
  EXPECT_EQ(Text(form)->toPlainText(),
            QString::fromLatin1(read).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

TEST_F(frmEditingNoStructureTest, LargeTextKeepsEveryByteThroughAnEditAndSave) {
  const std::vector<std::string> lines = ManyLines(6000);
  const std::string crlf = Joined(lines, "\r\n");
  // The CR LF joined text without its last two bytes.
  const std::string unended = crlf.substr(0, crlf.size() - 2);
  const struct {
    const char* name;
    std::string read;
    std::string stored;
  } cases[] = {
      {"CR LF line ends", crlf, crlf},
      {"LF line ends", Joined(lines, "\n"), crlf},
      {"CR line ends", Joined(lines, "\r"), crlf},
      {"no line end after the last line", unended, unended},
  };
  FileOf("chronicle.str").Editable = true;
  frmEditingNoStructure* form = OpenWindow("chronicle.str");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FileOf("chronicle.str").FileAsString = c.read;
    // Update reloads the box from the case's bytes before the untouched check.
    form->Update();
    // Untouched text is left as read; an edit undone by hand stores the text with the
    // game's line ends.
    LeaveFocus(Text(form));
    EXPECT_EQ(FileOf("chronicle.str").FileAsString, c.read);
    Text(form)->moveCursor(QTextCursor::Start);
    Type(Text(form), QStringLiteral("x"));
    // The x and its Backspace leave the text as it was, but the box has still been edited; CR and
    // LF files then store CR LF, and the unended file stays unended.
    QTest::keyClick(Text(form), Qt::Key_Backspace);
    form->Save();
    // == is used instead of EXPECT_EQ, so a failure does not print both large strings.
    EXPECT_TRUE(FileOf("chronicle.str").FileAsString == c.stored);
  }
  // The last text exported is the game's file byte for byte.
  QApplication::setActiveWindow(Main.get());
  QTest::keyClick(Text(form), Qt::Key_S, Qt::ControlModifier);
  // The loop's last case left the unended text in the file.
  EXPECT_TRUE(Read("game/chronicle.txt") == unended);
}

TEST_F(frmEditingNoStructureTest, KeysMoveSelectAndEditByLinesThroughALargeText) {
  const std::vector<std::string> lines = ManyLines(3000);
  FileOf("chronicle.str").Editable = true;
  frmEditingNoStructure* form = OpenWindow("chronicle.str");
  FileOf("chronicle.str").FileAsString = Joined(lines, "\r\n");
  form->Update();
  QPlainTextEdit* text = Text(form);
  // The scroll range covers every line at once, before any part has been looked at.
  const QScrollBar* scroll = text->verticalScrollBar();
  // The vertical range counts lines: maximum plus one page reaches 3000, and the maximum itself
  // goes no higher.
  EXPECT_GE(scroll->maximum() + scroll->pageStep(), 3000);
  EXPECT_LE(scroll->maximum(), 3000);

  const auto shown = [&](int line) {
    // Line numbers are 1-based, so shown(100) is lines[99].
    return TextCodec::ToQString(lines[static_cast<std::size_t>(line - 1)]);
  };
  text->moveCursor(QTextCursor::Start);
  for (int i = 0; i < 99; ++i) QTest::keyClick(text, Qt::Key_Down);
  EXPECT_EQ(LineAtCursor(text), shown(100));
  QTest::keyClick(text, Qt::Key_End);
  QTest::keyClick(text, Qt::Key_Right);
  EXPECT_EQ(LineAtCursor(text), shown(101));
  QTest::keyClick(text, Qt::Key_PageDown);
  EXPECT_NE(LineAtCursor(text), shown(101));
  QTest::keyClick(text, Qt::Key_PageUp);
  EXPECT_EQ(LineAtCursor(text), shown(101));

  // Line 101 cut and pasted before line 100, through the clipboard, then both undone.
  QTest::keyClick(text, Qt::Key_Home);
  QTest::keyClick(text, Qt::Key_Down, Qt::ShiftModifier);
  QTest::keyClick(text, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(QApplication::clipboard()->text(), shown(101) + QLatin1Char('\n'));
  QTest::keyClick(text, Qt::Key_Up);
  QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
  form->Save();
  std::vector<std::string> moved = lines;
  std::swap(moved[99], moved[100]);
  EXPECT_TRUE(FileOf("chronicle.str").FileAsString == Joined(moved, "\r\n"));
  // The first undo takes back the paste, the second the cut.
  QTest::keyClick(text, Qt::Key_Z, Qt::ControlModifier);
  QTest::keyClick(text, Qt::Key_Z, Qt::ControlModifier);
  form->Save();
  EXPECT_TRUE(FileOf("chronicle.str").FileAsString == Joined(lines, "\r\n"));

  QTest::keyClick(text, Qt::Key_End, Qt::ControlModifier);
  QTest::keyClick(text, Qt::Key_Up);
  EXPECT_EQ(LineAtCursor(text), shown(3000));
  // Jumping to the end also scrolls the cursor into view.
  EXPECT_TRUE(text->viewport()->rect().contains(text->cursorRect()));
}

TEST_F(frmEditingNoStructureTest, EnterAndShiftEnterBothEndALine) {
  FileOf("chronicle.str").Editable = true;
  frmEditingNoStructure* form = OpenWindow("chronicle.str");
  FileOf("chronicle.str").FileAsString = "";
  form->Update();
  Type(Text(form), QStringLiteral("a\nb"));
  // Shift+Return ends a line just as Return does; both are stored as CR LF, and no "not accepted"
  // message appears.
  QTest::keyClick(Text(form), Qt::Key_Return, Qt::ShiftModifier);
  // The no-break space U+00A0 is stored as the byte 0xA0.
  Type(Text(form), QStringLiteral("\u00a0c"));
  form->Save();
  EXPECT_FALSE(Ui->Showed(QStringLiteral("not accepted")));
  EXPECT_EQ(FileOf("chronicle.str").FileAsString,
            "a\r\nb\r\n\xa0"
            "c");
}

TEST_F(frmEditingNoStructureTest, CaptionMarksChangesAndCtrlSExportsTheFile) {
  FileOf("chronicle.str").Editable = true;
  frmEditingNoStructure* form = OpenWindow("chronicle.str");
  EXPECT_EQ(ShownCaption(form), QStringLiteral("Editing chronicle.txt"));
  Text(form)->setFocus();
  Text(form)->selectAll();
  Type(Text(form), QStringLiteral("new text"));
  // The asterisk appears while typing, before any focus change stores the text.
  EXPECT_EQ(ShownCaption(form), QStringLiteral("Editing chronicle.txt*"))
      << "typing marks the caption at once";

  QApplication::setActiveWindow(Main.get());
  // Ctrl+S exports the file, clears the file's Changed flag and the asterisk, and reports the
  // count in the status bar.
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
  // The viewport fits 80 advances of '0' and 25 line spacings of the box's own font.
  EXPECT_GE(viewport->width(), 80 * metrics.horizontalAdvance(QLatin1Char('0')));
  EXPECT_GE(viewport->height(), 25 * metrics.lineSpacing());
}

TEST_F(frmEditingNoStructureTest, ProjectAndFileAreWriteOnceAndJumpToChangesNothing) {
  frmEditingNoStructure* form = OpenWindow("chronicle.str");
  VarnProject other;
  // The project is already set by opening, so a second setter call throws.
  const VarnError error = ExpectVarnError(1024, [&] { form->SetProject(&other); });
  EXPECT_EQ(error.Source(), "VarnEditor.frmEditingNoStructure");
  EXPECT_EQ(error.Description(), "Project property is write-once");
  try {
    form->SetFile(&FileOf("lore.str"));
    // Reached only when SetFile throws nothing.
    FAIL() << "no error";
  } catch (const VarnError& error) {
    EXPECT_EQ(error.Description(), "File property is write-once");
  }
  // Both references keep their first values after the refused calls.
  EXPECT_EQ(form->Project(), Main->Project());
  EXPECT_EQ(form->File(), &FileOf("chronicle.str"));
  const QString shown = Text(form)->toPlainText();
  // A window without structure has nothing to jump to, so its text is left as it was.
  form->JumpTo("ANYTHING");
  EXPECT_EQ(Text(form)->toPlainText(), shown);
}

TEST_F(frmEditingNoStructureTest, ClosingHidesTheWindowAndTheNextOpenShowsItAgain) {
  frmEditingNoStructure* form = OpenWindow("chronicle.str");
  QMdiSubWindow* sub = SubWindowOf(form);
  ASSERT_NE(sub, nullptr);
  // Closing the subwindow only hides it; the form stays registered.
  sub->close();
  EXPECT_FALSE(sub->isVisible());
  EXPECT_EQ(Main->EditingForms().Count(), 1u);
  // Opening the same file again returns the same form and shows it again.
  EXPECT_EQ(OpenWindow("chronicle.str"), form);
  EXPECT_TRUE(sub->isVisible());
}

TEST_F(frmEditingNoStructureTest, TextBoxKeepsTheMarginsMeasuredAtLoad) {
  frmEditingNoStructure* form = OpenWindow("textdb.str");
  // The margins are kept as measured when the form loaded.
  EXPECT_EQ(form->TextHeightMargin(), 405);
  EXPECT_EQ(form->TextWidthMargin(), 120);
  // The text box is at least its designed size, larger where 80 x 25 needs it.
  const TwipSize text = frmEditingNoStructure::TextSizeAtLoad();
  EXPECT_GE(text.Width, 4575);
  EXPECT_GE(text.Height, 3135);
  // The load size is in twips and is turned into a pixel rectangle for the comparison.
  EXPECT_EQ(Text(form)->geometry(), TwipsToRect(0, 0, text.Width, text.Height));
  SubWindowOf(form)->resize(600, 500);
  // After a resize, the text box fills the whole form.
  EXPECT_EQ(Text(form)->size(), form->size());
}

}  // namespace
}  // namespace varn::test
