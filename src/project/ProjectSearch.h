#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace varn {

class Entry;
class File;
class VarnProject;

// What to look for in a project: a text, or a regular expression (ECMAScript, as in
// std::regex), matched with or without regard to letter case.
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
  // Values too long to be matched against a regular expression safely; they were passed
  // over.
  std::size_t SkippedValues = 0;
};

// The longest value that a regular expression is matched against.
inline constexpr std::size_t kLongestRegexValue = 2000;

// Why Pattern is refused as a regular expression ("" when it is accepted): one that is not
// valid, that is very long, or whose form can make matching take ages (a repeated group
// that itself repeats or holds alternatives, a back reference).
std::string RegexProblem(const std::string& pattern);

// Every entry of the imported files of Project whose name, or any of whose values, holds
// the text or matches the expression, in project file order, entry by entry in file order,
// the name first and then the values in entry order (those of nested entries where they
// stand). Raises InvalidChoice, with RegexProblem's reason, for a pattern refused, and for
// an empty text.
FindResult FindInProject(const VarnProject& project, const FindOptions& options);

}  // namespace varn
