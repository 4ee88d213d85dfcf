/*
 * Turns text of the game's files into JSON strings. Each byte is mapped to a code point through
 * the code page, escaped where JSON requires it, and written as UTF-8. JsonList joins such strings
 * into an array.
 */
#include "cli/Json.h"

#include "textio/CodePage.h"

namespace varn {

std::string JsonString(const std::string& bytes) {
  std::string text = "\"";
  for (const char byte : bytes) {
    const char32_t c = ByteToCodePoint(static_cast<unsigned char>(byte));
    // The quote and the backslash are ASCII characters, so casting them back to char keeps them
    // unchanged.
    if (c == U'"' || c == U'\\') {
      text += '\\';
      text += static_cast<char>(c);
    } else if (c < 0x20) {
      static const char* const kHex = "0123456789abcdef";
      text += "\\u00";
      text += kHex[c >> 4];
      text += kHex[c & 15];
    } else {
      AppendUtf8(text, c);
    }
  }
  return text + '"';
}

std::string JsonList(const std::vector<std::string>& values) {
  std::string text = "[";
  // A size above 1 means a value already follows the "[", so commas go between values; {"a","b"}
  // gives ["a","b"].
  for (const std::string& value : values) text += (text.size() > 1 ? "," : "") + JsonString(value);
  return text + "]";
}

}  // namespace varn
