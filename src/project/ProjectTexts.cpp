/*
 * Implements the project text checks as ordered tests that each return the first problem found, so
 * a text with several faults reports only the earliest test it fails. File names share
 * NameInFolderProblem (empty, dot names, separators, control characters), with the caller choosing
 * how a control character is worded. The typed variants add the outer-space test, while title,
 * prefix and storable values each use their own set and order of tests.
 */
#include "project/ProjectTexts.h"

#include "textio/Useful.h"

namespace varn {

namespace {

bool HasControlCharacter(const std::string& text) {
  for (const char c : text) {
    // Any byte below 32 counts, so TAB, CR and LF are caught here. The cast keeps bytes 128 to
    // 255, which a signed char holds as negative, from counting.
    if (static_cast<unsigned char>(c) < 32) return true;
  }
  return false;
}

// What counts as outer space is whatever TrimWhitespace removes, found by comparing the trimmed
// text with the original.
bool HasOuterSpace(const std::string& text) { return TrimWhitespace(text) != text; }

constexpr const char* kControlInTyped = "contains a TAB or another control character";
constexpr const char* kOuterSpace = "begins or ends with a space";
constexpr const char* kSeparator = "contains a folder separator";

std::string NameInFolderProblem(const std::string& name, const char* controlProblem) {
  if (name.empty()) return "is empty";
  if (name == "." || name == "..") return "is not a file name";
  if (name.find_first_of("/\\") != std::string::npos) return kSeparator;
  if (HasControlCharacter(name)) return controlProblem;
  return {};
}

}  // namespace

std::string FileNameProblem(const std::string& name) {
  return NameInFolderProblem(name, "contains a control character");
}

std::string EditableFileNameProblem(const std::string& name) {
  if (std::string problem = NameInFolderProblem(name, kControlInTyped); !problem.empty()) {
    return problem;
  }
  if (HasOuterSpace(name)) return kOuterSpace;
  return {};
}

std::string TitleProblem(const std::string& text) {
  if (text.empty()) return "is empty";
  if (HasControlCharacter(text)) return kControlInTyped;
  if (text.find("//") != std::string::npos) return "contains \"//\"";
  if (HasOuterSpace(text)) return kOuterSpace;
  return {};
}

// No test here rejects an empty text, so an empty prefix passes.
std::string PrefixProblem(const std::string& text) {
  if (text.find_first_of("/\\") != std::string::npos) return kSeparator;
  if (HasControlCharacter(text)) return kControlInTyped;
  if (HasOuterSpace(text)) return kOuterSpace;
  return {};
}

std::string StorableProblem(const std::string& value) {
  if (value.empty()) return "is empty";
  if (value.find('\t') != std::string::npos) return "contains a TAB";
  if (value.find("//") != std::string::npos) return "contains \"//\"";
  // TAB is refused by the test above, so a value such as "a\tb" reports "contains a TAB" and never
  // reaches this line-break test.
  if (value.find_first_of("\r\n") != std::string::npos) return "contains a line break";
  if (HasOuterSpace(value)) return kOuterSpace;
  return {};
}

}  // namespace varn
