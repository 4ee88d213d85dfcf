/*
 * Small string helpers used by the readers and writers: slicing at separators, trimming, counting
 * and replacing substrings, zero padding, matching brackets, quoting file text in messages and
 * checking version words. None of them changes its inputs; SplitAtLastSeparator alone writes its
 * results through output arguments. MatchBracket raises NotABracket on a bad start, and
 * CheckVersion shows its warning through the host, so those two have effects beyond their return
 * value.
 */
#include "textio/Useful.h"

#include "textio/Host.h"
#include "textio/VarnError.h"

namespace varn {

std::string TextBefore(const std::string& text, const std::string& separator) {
  // An empty separator would be found at position 0, so it gets its own case: nothing comes before
  // it.
  if (separator.empty()) return {};
  const auto at = text.find(separator);
  return at == std::string::npos ? text : text.substr(0, at);
}

std::string TextAfter(const std::string& text, const std::string& separator) {
  if (separator.empty()) return text;
  const auto at = text.find(separator);
  return at == std::string::npos ? text : text.substr(at + separator.size());
}

bool IsWhitespaceChar(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsWhitespace(const std::string& character) {
  return character.size() == 1 && IsWhitespaceChar(character[0]);
}

std::string TrimWhitespace(const std::string& text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && IsWhitespaceChar(text[first])) ++first;
  while (last > first && IsWhitespaceChar(text[last - 1])) --last;
  return text.substr(first, last - first);
}

std::string TrimSpaces(const std::string& text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && text[first] == ' ') ++first;
  while (last > first && text[last - 1] == ' ') --last;
  return text.substr(first, last - first);
}

std::string TrimmedText(long long value) { return std::to_string(value); }

std::string TrimmedText(const std::string& value) { return TrimSpaces(value); }

std::size_t CountOccurrences(const std::string& text, const std::string& find) {
  if (find.empty()) return 0;
  std::size_t count = 0;
  // Each search restarts past the whole previous match, so "aaaa" holds "aa" twice, not three
  // times.
  for (auto at = text.find(find); at != std::string::npos; at = text.find(find, at + find.size())) {
    ++count;
  }
  return count;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string SwapPrefix(const std::string& text, const std::string& prefix,
                       const std::string& newPrefix) {
  return StartsWith(text, prefix) ? newPrefix + text.substr(prefix.size()) : text;
}

std::string ReplaceAll(const std::string& text, const std::string& find,
                       const std::string& replacement) {
  if (find.empty()) return text;
  std::string result;
  std::size_t from = 0;
  // The search restarts at From, past the match just replaced, so a replacement that contains Find
  // is not replaced again: replacing "a" with "aa" in "aa" gives "aaaa".
  for (auto at = text.find(find); at != std::string::npos; at = text.find(find, from)) {
    result.append(text, from, at - from);
    result += replacement;
    from = at + find.size();
  }
  result.append(text, from, std::string::npos);
  return result;
}

std::string ZeroPad(std::int32_t number, std::int32_t like) {
  // The magnitude is taken in long long because negating the lowest int32 value would overflow in
  // int32.
  const auto magnitude = [](std::int32_t n) {
    const long long wide = n;
    return std::to_string(wide < 0 ? -wide : wide);
  };
  std::string digits = magnitude(number);
  // Only the digit count of Like matters: ZeroPad(7, 100) gives "007" and ZeroPad(-7, 100) gives
  // "-007", while a number already as wide as Like is left as it is.
  const std::size_t width = magnitude(like).size();
  if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
  return number < 0 ? "-" + digits : digits;
}

std::string BoolToYesNo(bool flag) { return flag ? "Yes" : "No"; }

std::optional<std::size_t> MatchBracket(const std::string& text, std::size_t start,
                                        const std::string& openBracket,
                                        const std::string& closeBracket) {
  const char open = openBracket.empty() ? '\0' : openBracket[0];
  const char close = closeBracket.empty() ? '\0' : closeBracket[0];
  // Start is 1-based, so the opening bracket is text[start - 1]; only the first character of each
  // bracket text is compared.
  if (start < 1 || start > text.size() || openBracket.empty() || text[start - 1] != open) {
    throw VarnError(ErrorNumber::NotABracket, "Useful", "Tried to match a non-bracket");
  }
  if (closeBracket.empty()) return std::nullopt;
  // Scanning from the position after Start: every opening bracket met before the next
  // closing one opens a nested pair (so when both brackets are the same character, no
  // bracket ever matches).
  std::size_t depth = 0;
  for (std::size_t i = start; i < text.size(); ++i) {  // i is 0-based, so position start + 1 on
    if (text[i] == open) {
      ++depth;
    } else if (text[i] == close) {
      // Tracing "(a(b)c)" from Start 1: the inner "(" raises depth to 1, its ")" brings it back to
      // 0, and the last ")", met at depth 0, returns position 7.
      if (depth == 0) return i + 1;
      --depth;
    }
  }
  return std::nullopt;
}

std::string Excerpt(const std::string& text) {
  constexpr std::size_t kLength = 40;
  std::string result;
  for (std::size_t i = 0; i < text.size() && i < kLength; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // These five byte values, like control bytes and DEL, are shown as "?".
    const bool unassigned = c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
    result += c < 0x20 || c == 0x7F || unassigned ? '?' : text[i];
  }
  // The count appended is the full length of the text, not of the excerpt.
  if (text.size() > kLength) {
    result += "... (" + std::to_string(text.size()) + " characters)";
  }
  return result;
}

std::string VersionWarningText(const std::string& found, const std::string& expected,
                               const std::string& fileName, const std::string& kind) {
  return fileName + " does not appear to be a valid " + kind + "," + kCrLf +
         "or it is of the wrong version." + kCrLf + "Found: " + Excerpt(found) + kCrLf +
         "Expected: " + expected;
}

bool CheckVersion(const std::string& found, const std::string& expected,
                  const std::string& fileName, const std::string& kind) {
  // The comparison is exact, so a version word that differs only in letter case or spacing still
  // brings up the warning.
  if (found == expected) return false;
  TheHost().Message(VersionWarningText(found, expected, fileName, kind), MsgButtons::OK,
                    MsgIcon::Exclamation);
  return true;
}

void SplitAtLastSeparator(const std::string& fullName, std::string& folder, std::string& name) {
  // Both separators are accepted, so "a/b\c.txt" gives folder "a/b\" and name "c.txt".
  const auto at = fullName.find_last_of("/\\");
  if (at == std::string::npos) {
    folder.clear();
    name = fullName;
  } else {
    folder = fullName.substr(0, at + 1);
    name = fullName.substr(at + 1);
  }
}

}  // namespace varn
