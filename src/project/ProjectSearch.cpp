#include "project/ProjectSearch.h"

#include <algorithm>
#include <array>
#include <regex>
#include <string_view>
#include <vector>

#include "entries/Entry.h"
#include "project/File.h"
#include "project/VarnProject.h"
#include "structure/Field.h"
#include "textio/CodePage.h"
#include "textio/VarnError.h"

namespace varn {

namespace {

constexpr const char* kSource = "VarnEditor.FindInProject";
constexpr std::size_t kLongestPattern = 200;
constexpr std::size_t kLargestRepeatCount = 1000;

// Whether a repetition or a choice stands inside a group, for telling when a repeated
// group would make the matcher try every way of splitting a text.
struct GroupContents {
  bool Repeats = false;
  bool Alternates = false;
};

// The largest number of the repeat count "{n}", "{n,}" or "{n,m}" that starts at From.
std::size_t LargestCount(const std::string& pattern, std::size_t from) {
  std::size_t largest = 0;
  std::size_t number = 0;
  for (std::size_t i = from; i < pattern.size() && pattern[i] != '}'; ++i) {
    if (pattern[i] >= '0' && pattern[i] <= '9') {
      number = std::min<std::size_t>(number * 10 + static_cast<std::size_t>(pattern[i] - '0'),
                                     kLargestRepeatCount + 1);
      largest = std::max(largest, number);
    } else {
      number = 0;
    }
  }
  return largest;
}

// The reason a pattern's form can make matching slow, or "".
std::string SlowFormReason(const std::string& pattern) {
  std::vector<GroupContents> open;
  const auto isRepeat = [](char c) { return c == '*' || c == '+' || c == '{'; };
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '\\') {
      if (i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
        return "a back reference can make a search take very long";
      }
      ++i;
    } else if (c == '[') {
      // A class is one character, whatever it holds; "]" right after "[" or "[^" is a member.
      std::size_t j = i + 1;
      if (j < pattern.size() && pattern[j] == '^') ++j;
      if (j < pattern.size() && pattern[j] == ']') ++j;
      while (j < pattern.size() && pattern[j] != ']') j += pattern[j] == '\\' ? 2 : 1;
      i = j;
    } else if (c == '(') {
      open.push_back({});
    } else if (c == '|') {
      if (!open.empty()) open.back().Alternates = true;
    } else if (isRepeat(c)) {
      if (!open.empty()) open.back().Repeats = true;
      if (c == '{' && LargestCount(pattern, i + 1) > kLargestRepeatCount) {
        return "a repeat count above " + std::to_string(kLargestRepeatCount) +
               " makes the expression too big";
      }
    } else if (c == ')' && !open.empty()) {
      const GroupContents inner = open.back();
      open.pop_back();
      const bool repeated = i + 1 < pattern.size() && isRepeat(pattern[i + 1]);
      if (repeated && (inner.Repeats || inner.Alternates)) {
        return "a repeated group that itself repeats or holds alternatives (like (a+)+ or "
               "(a|b)*) can make a search take very long; repeat a character class instead, "
               "like [ab]*";
      }
      if (!open.empty()) {
        open.back().Repeats = open.back().Repeats || inner.Repeats || repeated;
        open.back().Alternates = open.back().Alternates || inner.Alternates;
      }
    }
  }
  return {};
}

std::regex::flag_type RegexFlags(bool matchCase) {
  return matchCase ? std::regex::ECMAScript : std::regex::ECMAScript | std::regex::icase;
}

// Matches one text against what is sought.
class Matcher {
 public:
  explicit Matcher(const FindOptions& options) : options_(options) {
    if (options.Text.empty()) {
      throw VarnError(ErrorNumber::InvalidChoice, kSource,
                      "There is nothing to find: the text is empty");
    }
    if (options.Regex) {
      if (const std::string problem = RegexProblem(options.Text); !problem.empty()) {
        throw VarnError(ErrorNumber::InvalidChoice, kSource,
                        "The regular expression " + options.Text + " " + problem);
      }
      regex_.assign(options.Text, RegexFlags(options.MatchCase));
    }
    for (std::size_t c = 0; c < upper_.size(); ++c) upper_[c] = ToUpperChar(static_cast<char>(c));
    needle_ = options.MatchCase ? options.Text : Upper(options.Text);
  }

  // Whether Text matches; false for a value too long for the regular expression, which
  // is counted.
  bool operator()(std::string_view text) {
    if (options_.Regex) {
      if (text.size() > kLongestRegexValue) {
        ++skipped_;
        return false;
      }
      return std::regex_search(text.begin(), text.end(), regex_);
    }
    if (options_.MatchCase) return text.find(needle_) != std::string_view::npos;
    return std::search(text.begin(), text.end(), needle_.begin(), needle_.end(),
                       [this](char a, char b) { return Up(a) == b; }) != text.end();
  }

  std::size_t Skipped() const { return skipped_; }

 private:
  char Up(char c) const { return upper_[static_cast<unsigned char>(c)]; }
  std::string Upper(std::string text) const {
    for (char& c : text) c = Up(c);
    return text;
  }

  const FindOptions& options_;
  std::regex regex_;
  std::string needle_;
  std::array<char, 256> upper_{};
  std::size_t skipped_ = 0;
};

class Finder {
 public:
  explicit Finder(const FindOptions& options) : matches_(options) {}

  FindResult Run(const VarnProject& project) {
    for (const auto& file : project.Files()) {
      if (!file->Imported) continue;
      for (const auto& entry : file->Entries()) {
        if (matches_(entry->Name.str())) {
          result_.Found.push_back({file.get(), entry, {}, entry->Name});
        }
        Visit(*file, entry, *entry, 0);
      }
    }
    result_.SkippedValues = matches_.Skipped();
    return std::move(result_);
  }

 private:
  void Visit(File& file, const std::shared_ptr<Entry>& outer, const Entry& entry, int depth) {
    if (depth > kMaxNesting) return;
    for (const auto& instance : entry.FieldInstances()) {
      const auto& field = instance->Field();
      if (!field) continue;
      const FieldValue& value = instance->Value();
      if (field->ArgumentTypeType() == 2) {
        if (const auto nested = instance->ValueEntry()) Visit(file, outer, *nested, depth + 1);
      } else if (const auto* text = std::get_if<CompactText>(&value)) {
        if (matches_(text->view()))
          result_.Found.push_back({&file, outer, field->Name, text->str()});
      } else if (instance->HasValue()) {
        const std::string shown = instance->ValueAsString();
        if (matches_(shown)) result_.Found.push_back({&file, outer, field->Name, shown});
      }
    }
  }

  Matcher matches_;
  FindResult result_;
};

}  // namespace

std::string RegexProblem(const std::string& pattern) {
  if (pattern.size() > kLongestPattern) {
    return "is longer than " + std::to_string(kLongestPattern) + " characters";
  }
  if (const std::string reason = SlowFormReason(pattern); !reason.empty()) {
    return "is refused: " + reason;
  }
  try {
    std::regex check(pattern, RegexFlags(true));
  } catch (const std::regex_error& error) {
    return std::string("is not valid: ") + error.what();
  }
  return {};
}

FindResult FindInProject(const VarnProject& project, const FindOptions& options) {
  return Finder(options).Run(project);
}

}  // namespace varn
