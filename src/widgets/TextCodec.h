#pragma once

#include <QString>
#include <string>

class QTextDocument;

namespace varn {

// The one place where the core's 8-bit Windows-1252 text meets Qt's QString. Every
// conversion at a widget boundary goes through here so that none is lossy by accident.
class TextCodec {
 public:
  // Core text (one byte per character) to QString; every byte has a character.
  static QString ToQString(const std::string& bytes);

  // QString to core text. Characters the code page cannot hold are collected in Refused
  // (each once, in order of first appearance) and left out of Bytes; true when none was.
  static bool TryFromQString(const QString& text, std::string& bytes, QString& refused);

  // QString to core text for text that is known to fit (captions, fixed messages).
  // Raises VarnError when a character does not fit, so nothing is dropped silently.
  static std::string FromQString(const QString& text);

  // The message a window shows when it refuses typed or pasted characters.
  static QString RefusalMessage(const QString& refused);

  // File and folder names as the operating system spells them (the local 8-bit
  // encoding, UTF-8 on Linux), not the code page of the game's files. File dialogs give
  // and take these.
  static QString PathToQString(const std::string& path);
  static std::string PathFromQString(const QString& path);

  // Multi-line core text (lines ending in CR LF) for a text box, and back. The text box
  // works with LF; a lone CR or LF in the core text comes back as CR LF.
  static QString MultilineToQString(const std::string& bytes);
  static bool TryMultilineFromQString(const QString& text, std::string& bytes, QString& refused);
  // The text of a text box's document as typed, lines ending in LF. Unlike the document's
  // plain text it keeps a no-break space as one; a line separator (Shift+Enter) ends a
  // line like a paragraph does.
  static QString DocumentText(const QTextDocument& document);
};

}  // namespace varn
