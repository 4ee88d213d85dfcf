/*
 * Checks the conversions between the program's 8-bit text and Qt strings, together with the small
 * helpers beside them. TextCodec is tested for a byte-for-byte round trip, for characters outside
 * the code page being reported rather than dropped, for line ends, for the text of a text box and
 * for paths. Then come twips-to-pixel sizes, bar-separated file filters, and CodePageGuard. The
 * guard watches an edit box, removes typed or pasted characters the code page can't hold, and
 * names them in a message through a ScriptedUserInterface.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include "textio/VarnError.h"
#include "ui/ScriptedUserInterface.h"
#include "widgets/CodePageGuard.h"
#include "widgets/TextCodec.h"
#include "widgets/Twips.h"
#include "widgets/UserInterface.h"

namespace varn::test {
namespace {

TEST(TextCodecTest, EveryByteComesBackUnchanged) {
  std::string all;
  // All 256 byte values in order, so any byte that did not map to exactly one character would show
  // in the size or the round trip.
  for (int byte = 0; byte < 256; ++byte) all.push_back(static_cast<char>(byte));
  const QString text = TextCodec::ToQString(all);
  ASSERT_EQ(text.size(), 256);
  EXPECT_EQ(text[0x80], QChar(0x20AC));  // the euro sign
  EXPECT_EQ(text[0x81], QChar(0x0081));  // an unassigned byte passes through
  EXPECT_EQ(text[0xE9], QChar(0x00E9));
  std::string back;
  QString refused;
  // Succeeds with nothing refused, and the bytes come back equal to the input.
  EXPECT_TRUE(TextCodec::TryFromQString(text, back, refused));
  EXPECT_EQ(back, all);
  EXPECT_TRUE(refused.isEmpty());
}

TEST(TextCodecTest, CharactersOutsideTheCodePageAreReportedNotDropped) {
  struct Case {
    QString Text;
    std::string Kept;
    QString Refused;
  };
  // The Kept literals are split where a digit or letter follows a hex escape, since "\x805" would
  // be read as one escape.
  const Case cases[] = {
      {QStringLiteral("caf\u00e9 \u20ac5"),
       "caf\xe9 \x80"
       "5",
       QString()},
      {QStringLiteral("\u0410\u0411\u0410"), "", QStringLiteral("\u0410\u0411")},
      {QStringLiteral("a\U0001F600b\U0001F600"), "ab", QStringLiteral("\U0001F600")},
      // Half a surrogate pair is no character: it stands for the replacement character.
      {QStringLiteral("a") + QChar(0xd83d) + QStringLiteral("b") + QChar(0xde00), "ab",
       QStringLiteral("\ufffd")},
  };
  for (const Case& c : cases) {
    std::string bytes;
    QString refused;
    // TryFromQString returns true exactly when nothing was refused, and it still writes the bytes
    // that fit.
    EXPECT_EQ(TextCodec::TryFromQString(c.Text, bytes, refused), c.Refused.isEmpty());
    EXPECT_EQ(bytes, c.Kept);
    EXPECT_EQ(refused, c.Refused);
  }
  EXPECT_THROW(TextCodec::FromQString(QStringLiteral("\u0410")), VarnError);
  EXPECT_EQ(TextCodec::FromQString(QStringLiteral("\u2122")), "\x99");
}

TEST(TextCodecTest, MultilineTextUsesCrLfInTheCoreAndLfInTheBox) {
  // CR LF, a lone CR and a lone LF all become LF. In "\r\r\n\x80\r" the first CR, the CR LF pair
  // and the last CR each give one LF.
  EXPECT_EQ(TextCodec::MultilineToQString("a\r\nb\rc\nd"), QStringLiteral("a\nb\nc\nd"));
  EXPECT_EQ(TextCodec::MultilineToQString("\r\r\n\x80\r"), QStringLiteral("\n\n\u20ac\n"));
  std::string bytes;
  QString refused;
  // Each LF becomes CR LF, and an existing CR LF stays a single CR LF.
  EXPECT_TRUE(TextCodec::TryMultilineFromQString(QStringLiteral("a\nb\r\nc"), bytes, refused));
  EXPECT_EQ(bytes, "a\r\nb\r\nc");
}

// A text box's plain text makes a no-break space (byte A0) an ordinary space, which
// changed a template or an article on every save.
TEST(TextCodecTest, TextBoxTextKeepsNoBreakSpacesAndEndsLinesAtEitherSeparator) {
  QPlainTextEdit box;
  box.setPlainText(
      TextCodec::MultilineToQString("a\xA0"
                                    "b\r\nc"));
  QTextCursor cursor(box.document());
  cursor.movePosition(QTextCursor::End);
  // Appends the line separator character, the one a text document uses for a line break within a
  // paragraph.
  cursor.insertText(QString(QChar::LineSeparator) + QStringLiteral("d"));
  std::string bytes;
  QString refused;
  ASSERT_TRUE(
      TextCodec::TryMultilineFromQString(TextCodec::DocumentText(*box.document()), bytes, refused));
  // The no-break space survives as byte A0, and both the paragraph end and the line separator
  // become CR LF.
  EXPECT_EQ(bytes,
            "a\xA0"
            "b\r\nc\r\nd");
}

TEST(TextCodecTest, PathsUseTheOperatingSystemsSpelling) {
  const std::string path = "/home/mod/Caf\xc3\xa9/units.txt";  // UTF-8 on disk
  EXPECT_EQ(TextCodec::PathToQString(path), QStringLiteral("/home/mod/Caf\u00e9/units.txt"));
  // Converting back gives the original UTF-8 bytes.
  EXPECT_EQ(TextCodec::PathFromQString(TextCodec::PathToQString(path)), path);
}

TEST(TwipsTest, FifteenTwipsMakeOnePixel) {
  // Rounded to the nearest pixel: 7 twips (7/15 = 0.47) give 0 pixels, 8 twips (0.53) give 1, and
  // -15 gives -1.
  const std::pair<int, int> cases[] = {{0, 0}, {15, 1},     {120, 8},  {3615, 241}, {7, 0},
                                       {8, 1}, {6300, 420}, {-15, -1}, {1, 0}};
  for (const auto& [twips, pixels] : cases) EXPECT_EQ(TwipsToPixels(twips), pixels) << twips;
  EXPECT_EQ(PixelsToTwips(241), 3615);
  // Each value is divided by 15: 120, 1320, 3495 and 4575 twips give left 8, top 88, width 233 and
  // height 305 pixels.
  EXPECT_EQ(TwipsToRect(120, 1320, 3495, 4575), QRect(8, 88, 233, 305));
  EXPECT_EQ(TwipsToSize(4695, 3540), QSize(313, 236));
}

TEST(FileFilterTest, BarFiltersBecomeQtNameFilters) {
  // Description and pattern alternate between bars. A description with no parentheses gets the
  // pattern appended in them, semicolons between patterns become spaces, and filters are joined
  // with ";;".
  const std::pair<QString, QString> cases[] = {
      {QStringLiteral("Project files (*.vep)|*.vep|All files (*.*)|*.*"),
       QStringLiteral("Project files (*.vep);;All files (*.*)")},
      {QStringLiteral("VarnEd.ini|VarnEd.ini|All files (*.*)|*.*"),
       QStringLiteral("VarnEd.ini (VarnEd.ini);;All files (*.*)")},
      {QStringLiteral("Text|*.txt;*.slc"), QStringLiteral("Text (*.txt *.slc)")},
      {QString(), QString()},
  };
  for (const auto& [bar, qt] : cases) EXPECT_EQ(ToQtFileFilter(bar), qt) << bar.toStdString();
}

TEST(CodePageGuardTest, TypedCharactersTheGameCannotStoreAreRefusedWithAMessage) {
  ScriptedUserInterface ui;
  QLineEdit edit;
  CodePageGuard::Watch(&edit, ui);
  QTest::keyClicks(&edit, QStringLiteral("Caf"));
  edit.insert(QStringLiteral("\u00e9"));
  EXPECT_EQ(edit.text(), QStringLiteral("Caf\u00e9"));
  EXPECT_TRUE(ui.Messages.empty());

  // The unmappable character is removed while the euro sign is kept; one message names it with the
  // exclamation icon.
  edit.insert(QStringLiteral(" \u0416\u20ac"));
  EXPECT_EQ(edit.text(), QStringLiteral("Caf\u00e9 \u20ac"));
  ASSERT_EQ(ui.Messages.size(), 1u);
  EXPECT_TRUE(ui.Messages[0].Text.contains(QStringLiteral("\u0416")));
  EXPECT_EQ(ui.Messages[0].Icon, MsgIcon::Exclamation);
}

TEST(CodePageGuardTest, PastedTextKeepsWhatFitsAndNamesTheRest) {
  ScriptedUserInterface ui;
  QPlainTextEdit edit;
  edit.setPlainText(QStringLiteral("line one\nline two"));
  CodePageGuard::Watch(&edit, ui);
  QTextCursor cursor = edit.textCursor();
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(QStringLiteral("\nsmile \U0001F600 and \u4e2d!"));
  // Both unmappable characters are cut from the paste, leaving the spaces around them, and a
  // single message names them both.
  EXPECT_EQ(edit.toPlainText(), QStringLiteral("line one\nline two\nsmile  and !"));
  ASSERT_EQ(ui.Messages.size(), 1u);
  EXPECT_TRUE(ui.Messages[0].Text.contains(QStringLiteral("\U0001F600")));
  EXPECT_TRUE(ui.Messages[0].Text.contains(QStringLiteral("\u4e2d")));

  // Text that fits is left alone, and so is text already there before the guard.
  cursor.insertText(QStringLiteral(" ok"));
  EXPECT_EQ(ui.Messages.size(), 1u);
}

}  // namespace
}  // namespace varn::test
