#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace varn {

// Small text helpers shared by every reader and writer. Positions are 1-based; every
// comparison is exact (letter case significant).

inline constexpr char kTab = '\t';
inline constexpr const char* kCrLf = "\r\n";

// Text before the first Separator (the whole Text when it does not occur; empty for an
// empty Separator).
std::string TextBefore(const std::string& text, const std::string& separator);
// Text after the first Separator (the whole Text when it does not occur or is empty).
std::string TextAfter(const std::string& text, const std::string& separator);

// Space, tab, CR or LF, for a one-character text.
bool IsWhitespace(const std::string& character);
bool IsWhitespaceChar(char c);
std::string TrimWhitespace(const std::string& text);
// Trims spaces only, from both ends.
std::string TrimSpaces(const std::string& text);

// The decimal text of a whole number, without padding.
std::string TrimmedText(long long value);
std::string TrimmedText(const std::string& value);

// Non-overlapping occurrences of Find (which must not be empty) in Text.
std::size_t CountOccurrences(const std::string& text, const std::string& find);
bool StartsWith(const std::string& text, const std::string& prefix);
bool EndsWith(const std::string& text, const std::string& suffix);
std::string SwapPrefix(const std::string& text, const std::string& prefix,
                       const std::string& newPrefix);
// Every occurrence of Find (not empty) replaced, left to right, without rescanning.
std::string ReplaceAll(const std::string& text, const std::string& find,
                       const std::string& replacement);
// Number's digits padded with zeros to as many digits as |Like| has; "-" in front when negative.
std::string ZeroPad(std::int32_t number, std::int32_t like);
std::string BoolToYesNo(bool flag);

// On a tie the second argument wins, as the callers expect.
template <class T>
T Min(const T& a, const T& b) {
  return a < b ? a : b;
}
template <class T>
T Min(const T& a, const T& b, const T& c) {
  return Min(Min(a, b), c);
}
template <class T>
T Max(const T& a, const T& b) {
  return a > b ? a : b;
}
template <class T>
T Max(const T& a, const T& b, const T& c) {
  return Max(Max(a, b), c);
}

// The position of the CloseBracket matching the OpenBracket at Start, nested pairs counted;
// nothing when none matches. Raises 65534 when Text has no OpenBracket at Start.
std::optional<std::size_t> MatchBracket(const std::string& text, std::size_t start,
                                        const std::string& openBracket,
                                        const std::string& closeBracket);

// Text taken from a file, made fit to quote in a message: control characters and bytes
// that stand for no character become "?", and a text longer than 40 characters is cut,
// with "..." and its full length after it.
std::string Excerpt(const std::string& text);

// The warning text shown for a file whose version word is not the one expected; the word
// found is quoted as an excerpt.
std::string VersionWarningText(const std::string& found, const std::string& expected,
                               const std::string& fileName, const std::string& kind);
// False when Found equals Expected; otherwise shows the version warning through the host
// and returns true.
bool CheckVersion(const std::string& found, const std::string& expected,
                  const std::string& fileName, const std::string& kind);

// Splits a full file name at its last separator ("/" or "\"): the folder keeps the
// separator, the name is the rest.
void SplitAtLastSeparator(const std::string& fullName, std::string& folder, std::string& name);

}  // namespace varn
