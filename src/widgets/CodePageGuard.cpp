#include "widgets/CodePageGuard.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "widgets/TextCodec.h"
#include "widgets/UserInterface.h"

namespace varn {

namespace {

// The characters of Text that the code page cannot hold, each once.
QString Unstorable(const QString& text) {
  std::string bytes;
  QString refused;
  TextCodec::TryFromQString(text, bytes, refused);
  return refused;
}

}  // namespace

CodePageGuard* CodePageGuard::Watch(QLineEdit* edit, UserInterface& ui) {
  auto* guard = new CodePageGuard(edit, ui);
  guard->lineEdit_ = edit;
  guard->lastGood_ = edit->text();
  connect(edit, &QLineEdit::textChanged, guard, &CodePageGuard::CheckLineEdit);
  return guard;
}

CodePageGuard* CodePageGuard::Watch(QPlainTextEdit* edit, UserInterface& ui) {
  auto* guard = new CodePageGuard(edit, ui);
  guard->plainEdit_ = edit;
  connect(edit->document(), &QTextDocument::contentsChange, guard, &CodePageGuard::NoteChange);
  connect(edit, &QPlainTextEdit::textChanged, guard, &CodePageGuard::CheckPlainTextEdit);
  return guard;
}

void CodePageGuard::SetPlainText(const QString& text) {
  if (!plainEdit_) return;
  fixing_ = true;
  plainEdit_->setPlainText(text);
  fixing_ = false;
  changeStart_ = changeEnd_ = -1;
}

void CodePageGuard::CheckLineEdit() {
  if (fixing_ || !lineEdit_) return;
  const QString text = lineEdit_->text();
  const QString refused = Unstorable(text);
  if (refused.isEmpty()) {
    lastGood_ = text;
    return;
  }
  // Take out only the refused characters; what else was typed stays.
  QString kept;
  const QList<uint> codePoints = text.toUcs4();
  for (const uint codePoint : codePoints) {
    const char32_t point = static_cast<char32_t>(codePoint);
    const QString character = QString::fromUcs4(&point, 1);
    if (!refused.contains(character)) kept += character;
  }
  const int cursor = lineEdit_->cursorPosition();
  fixing_ = true;
  lineEdit_->setText(kept);
  lineEdit_->setCursorPosition(std::min(cursor, static_cast<int>(kept.size())));
  fixing_ = false;
  lastGood_ = kept;
  Refuse(refused);
}

void CodePageGuard::NoteChange(int position, int /*removed*/, int added) {
  if (fixing_ || added <= 0) return;
  const int end = position + added;
  if (changeStart_ < 0) {
    changeStart_ = position;
    changeEnd_ = end;
  } else {
    changeStart_ = std::min(changeStart_, position);
    changeEnd_ = std::max(changeEnd_, end);
  }
}

void CodePageGuard::CheckPlainTextEdit() {
  if (fixing_ || !plainEdit_ || changeStart_ < 0) return;
  QTextDocument* document = plainEdit_->document();
  const int last = std::max(0, document->characterCount() - 1);
  const int start = std::min(changeStart_, last);
  const int end = std::min(changeEnd_, last);
  changeStart_ = changeEnd_ = -1;
  if (end <= start) return;

  QTextCursor range(document);
  range.setPosition(start);
  range.setPosition(end, QTextCursor::KeepAnchor);
  // The block separators of the selection come back as U+2029, and a line may also end
  // in a line separator inside a block (Shift+Enter types one): both are line ends.
  const QString added = range.selectedText()
                            .replace(QChar::ParagraphSeparator, QLatin1Char('\n'))
                            .replace(QChar::LineSeparator, QLatin1Char('\n'));
  const QString refused = Unstorable(added);
  if (refused.isEmpty()) return;

  // Remove the refused characters from the changed range only, back to front so that
  // positions ahead stay valid, as one step of the undo history.
  fixing_ = true;
  QTextCursor edit(document);
  edit.beginEditBlock();
  for (int position = end - 1; position >= start; --position) {
    const QChar c = document->characterAt(position);
    QString character(c);
    int width = 1;
    if (c.isLowSurrogate() && position > start &&
        document->characterAt(position - 1).isHighSurrogate()) {
      character.prepend(document->characterAt(position - 1));
      width = 2;
    }
    if (refused.contains(character)) {
      edit.setPosition(position - width + 1);
      edit.setPosition(position + 1, QTextCursor::KeepAnchor);
      edit.removeSelectedText();
    }
    position -= width - 1;
  }
  edit.endEditBlock();
  fixing_ = false;
  Refuse(refused);
}

void CodePageGuard::Refuse(const QString& refused) {
  ui_.MessageBox(TextCodec::RefusalMessage(refused), MsgButtons::OK, MsgIcon::Exclamation);
}

}  // namespace varn
