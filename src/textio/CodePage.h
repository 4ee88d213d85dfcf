#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace varn {

// The editor keeps text as 8-bit strings, one byte per character, in the Windows-1252
// code page. The five bytes that code page leaves unassigned map to the C1 control
// characters of the same number, so every byte reads and writes back unchanged.

// The Unicode code point of one byte of text.
char32_t ByteToCodePoint(unsigned char byte);

// The byte for a code point, or nothing when the code page cannot hold it.
std::optional<unsigned char> CodePointToByte(char32_t codePoint);

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t codePoint);
// Text of the code page in UTF-8, for what is read outside the game (CSV, JSON).
std::string CodePageToUtf8(std::string_view text);

// Letter case within the code page (ASCII and the accented Latin letters).
char ToUpperChar(char c);
char ToLowerChar(char c);
std::string ToUpper(std::string text);
std::string ToLower(std::string text);

// True when the two texts are equal without regard to letter case.
bool EqualsNoCase(std::string_view a, std::string_view b);

}  // namespace varn
