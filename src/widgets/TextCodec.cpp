#include "widgets/TextCodec.h"

#include <QFile>

#include "textio/CodePage.h"
#include "textio/VarnError.h"

namespace varn {

QString TextCodec::ToQString(const std::string& bytes) {
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  for (const char c : bytes) {
    // Every code point of the code page lies in the basic plane: one QChar each.
    text.append(QChar(static_cast<char16_t>(ByteToCodePoint(static_cast<unsigned char>(c)))));
  }
  return text;
}

bool TextCodec::TryFromQString(const QString& text, std::string& bytes, QString& refused) {
  bytes.clear();
  refused.clear();
  bytes.reserve(static_cast<std::size_t>(text.size()));
  const QList<uint> codePoints = text.toUcs4();
  for (const uint codePoint : codePoints) {
    const auto byte = CodePointToByte(static_cast<char32_t>(codePoint));
    if (byte) {
      bytes.push_back(static_cast<char>(*byte));
      continue;
    }
    const char32_t point = static_cast<char32_t>(codePoint);
    const QString character = QString::fromUcs4(&point, 1);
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
  std::string lines;
  lines.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r') {
      lines.push_back('\n');
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else {
      lines.push_back(bytes[i]);
    }
  }
  return ToQString(lines);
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

}  // namespace varn
