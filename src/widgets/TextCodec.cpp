#include "widgets/TextCodec.h"

#include <QFile>
#include <QTextDocument>
#include <algorithm>
#include <array>

#include "textio/CodePage.h"
#include "textio/VarnError.h"

namespace varn {

namespace {

// The character of every byte of the code page.
const std::array<char16_t, 256>& ByteCharacters() {
  static const std::array<char16_t, 256> table = [] {
    std::array<char16_t, 256> characters{};
    for (std::size_t byte = 0; byte < characters.size(); ++byte) {
      // Every code point of the code page lies in the basic plane: one QChar each.
      characters[byte] = static_cast<char16_t>(ByteToCodePoint(static_cast<unsigned char>(byte)));
    }
    return characters;
  }();
  return table;
}

// Writes the characters of Bytes into Text, whose size is already that of the result.
// Line ends become LF when Lines is true. Gives the number of characters written.
qsizetype FillFromBytes(const std::string& bytes, bool lines, QString& text) {
  const auto& characters = ByteCharacters();
  char16_t* out = reinterpret_cast<char16_t*>(text.data());
  qsizetype written = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (lines && byte == '\r') {
      out[written++] = u'\n';
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      out[written++] = characters[byte];
    }
  }
  return written;
}

}  // namespace

QString TextCodec::ToQString(const std::string& bytes) {
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  FillFromBytes(bytes, false, text);
  return text;
}

bool TextCodec::TryFromQString(const QString& text, std::string& bytes, QString& refused) {
  bytes.clear();
  refused.clear();
  bytes.reserve(static_cast<std::size_t>(text.size()));
  const QChar* at = text.constData();
  const QChar* const end = at + text.size();
  while (at != end) {
    const char16_t unit = at->unicode();
    // Most text is ASCII or Latin-1, which the code page holds as it is.
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) {
      bytes.push_back(static_cast<char>(unit));
      ++at;
      continue;
    }
    // A surrogate pair is one character; a lone surrogate counts as the replacement
    // character.
    char32_t codePoint = unit;
    qsizetype width = 1;
    if (QChar::isSurrogate(unit)) {
      if (QChar::isHighSurrogate(unit) && at + 1 != end && at[1].isLowSurrogate()) {
        codePoint = QChar::surrogateToUcs4(unit, at[1].unicode());
        width = 2;
      } else {
        codePoint = QChar::ReplacementCharacter;
      }
    }
    at += width;
    if (const auto byte = CodePointToByte(codePoint)) {
      bytes.push_back(static_cast<char>(*byte));
      continue;
    }
    const QString character = QString::fromUcs4(&codePoint, 1);
    if (!refused.contains(character)) refused.append(character);
  }
  return refused.isEmpty();
}

std::string TextCodec::FromQString(const QString& text) {
  std::string bytes;
  QString refused;
  if (!TryFromQString(text, bytes, refused)) {
    // The description is core text itself, so the characters are named by code point.
    std::string shown;
    for (const uint codePoint : refused.toUcs4()) {
      if (!shown.empty()) shown += ", ";
      shown += "U+" + QString::number(codePoint, 16)
                          .toUpper()
                          .rightJustified(4, QLatin1Char('0'))
                          .toStdString();
    }
    throw VarnError(
        ErrorNumber::InvalidWriteFormat, "VarnEditor.TextCodec",
        "The text holds characters that the game's files cannot store (" + shown + ").");
  }
  return bytes;
}

QString TextCodec::RefusalMessage(const QString& refused) {
  QString shown;
  for (const QChar c : refused) {
    if (!shown.isEmpty() && !c.isLowSurrogate()) shown += QStringLiteral(" ");
    shown += c;
  }
  return QStringLiteral(
             "These characters cannot be stored in the game's text files "
             "(Windows-1252 code page) and were not accepted:\r\n") +
         shown;
}

QString TextCodec::PathToQString(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string TextCodec::PathFromQString(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

QString TextCodec::MultilineToQString(const std::string& bytes) {
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  // CR LF takes one character, so the text may come out shorter than the bytes.
  text.truncate(FillFromBytes(bytes, true, text));
  return text;
}

bool TextCodec::TryMultilineFromQString(const QString& text, std::string& bytes, QString& refused) {
  std::string plain;
  const bool ok = TryFromQString(text, plain, refused);
  bytes.clear();
  bytes.reserve(plain.size() + plain.size() / 16);
  for (std::size_t i = 0; i < plain.size(); ++i) {
    const char c = plain[i];
    if (c == '\n' || c == '\r') {
      bytes += "\r\n";
      if (c == '\r' && i + 1 < plain.size() && plain[i + 1] == '\n') ++i;
    } else {
      bytes.push_back(c);
    }
  }
  return ok;
}

QString TextCodec::DocumentText(const QTextDocument& document) {
  QString text = document.toRawText();
  std::replace_if(
      text.begin(), text.end(),
      [](QChar c) { return c == QChar::ParagraphSeparator || c == QChar::LineSeparator; },
      QLatin1Char('\n'));
  return text;
}

}  // namespace varn
