#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace varn {

class Entry;
class File;
class VarnProject;

// What to look for in a project: a text, or a regular expression, matched with or without
// regard to letter case. The expression is matched without backtracking, in time that grows
// with the value's length times the expression's size, never more.
struct FindOptions {
  std::string Text;
  bool Regex = false;
  bool MatchCase = false;
};

// A name or value that matched: the file and entry (for a value of a nested entry, the
// outer entry of the file), the field (empty when the entry's own name matched) and the
// text that matched.
struct FoundValue {
  File* InFile = nullptr;
  std::shared_ptr<Entry> FoundEntry;
  std::string FieldName;
  std::string Value;
};

struct FindResult {
  std::vector<FoundValue> Found;
  // Values longer than LongestValue, which the regular expression was not matched
  // against; they were passed over.
  std::size_t SkippedValues = 0;
  // The longest value the regular expression could be matched against (0 for a text).
  std::size_t LongestValue = 0;
};

// The work a regular expression may do on one value, counted as the value's length times
// the size of the compiled expression: a short expression searches values of a few
// megabytes, a big one (repeat counts in the thousands) shorter ones, each in well under a
// second.
inline constexpr std::size_t kRegexWorkPerValue = 20'000'000;

// Why Pattern is refused as a regular expression ("" when it is accepted): one that is not
// valid, that is very long, that is too big once compiled, or that asks for what a matcher
// without backtracking does not offer (a back reference, a look-ahead).
std::string RegexProblem(const std::string& pattern);

// Every entry of the imported files of Project whose name, or any of whose values, holds
// the text or matches the expression, in project file order, entry by entry in file order,
// the name first and then the values in entry order (those of nested entries where they
// stand). Raises InvalidChoice, with RegexProblem's reason, for a pattern refused, and for
// an empty text.
FindResult FindInProject(const VarnProject& project, const FindOptions& options);

}  // namespace varn
