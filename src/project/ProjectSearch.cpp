#include "project/ProjectSearch.h"

#include <re2/re2.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "entries/Entry.h"
#include "entries/ForEachValue.h"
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

// The reason a pattern uses what the matcher does not offer, in the modder's terms, or "".
// The matcher's own messages cover the rest.
std::string UnsupportedFormReason(const std::string& pattern) {
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '\\') {
      if (i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
        return "a back reference (like \\1) is not offered";
      }
      ++i;
    } else if (c == '[') {
      // A class is one character, whatever it holds; "]" right after "[" or "[^" is a member.
      std::size_t j = i + 1;
      if (j < pattern.size() && pattern[j] == '^') ++j;
      if (j < pattern.size() && pattern[j] == ']') ++j;
      while (j < pattern.size() && pattern[j] != ']') j += pattern[j] == '\\' ? 2 : 1;
      i = j;
    } else if (c == '{' && LargestCount(pattern, i + 1) > kLargestRepeatCount) {
      return "a repeat count above " + std::to_string(kLargestRepeatCount) +
             " makes the expression too big";
    } else if (c == '(' && i + 2 < pattern.size() && pattern[i + 1] == '?' &&
               (pattern[i + 2] == '=' || pattern[i + 2] == '!' || pattern[i + 2] == '<')) {
      // "(?<name>" is a named group in some dialects; the matcher takes "(?P<name>".
      if (pattern[i + 2] != '<' ||
          (i + 3 < pattern.size() && (pattern[i + 3] == '=' || pattern[i + 3] == '!'))) {
        return "a look-ahead or look-behind (like (?=x)) is not offered";
      }
    }
  }
  return {};
}

// The matcher's settings: the data's 8-bit characters are taken one byte each, as in the
// files, and the matcher keeps its errors to itself (the caller reports them).
RE2::Options MatcherOptions(bool matchCase) {
  RE2::Options options;
  options.set_encoding(RE2::Options::EncodingLatin1);
  options.set_case_sensitive(matchCase);
  options.set_log_errors(false);
  return options;
}

// The longest value that Program can be run over within the work allowed per value.
std::size_t LongestValueFor(const RE2& program) {
  const auto size = static_cast<std::size_t>(std::max(program.ProgramSize(), 1));
  return kRegexWorkPerValue / size;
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
      regex_ = std::make_unique<RE2>(options.Text, MatcherOptions(options.MatchCase));
      if (!regex_->ok()) {
        throw VarnError(
            ErrorNumber::InvalidChoice, kSource,
            "The regular expression " + options.Text + " is not valid: " + regex_->error());
      }
      longest_ = LongestValueFor(*regex_);
    }
    for (std::size_t c = 0; c < upper_.size(); ++c) upper_[c] = ToUpperChar(static_cast<char>(c));
    needle_ = options.MatchCase ? options.Text : Upper(options.Text);
  }

  // Whether Text matches; false for a value too long for the regular expression, which
  // is counted.
  bool operator()(std::string_view text) {
    if (options_.Regex) {
      if (text.size() > longest_) {
        ++skipped_;
        return false;
      }
      return RE2::PartialMatch(re2::StringPiece(text.data(), text.size()), *regex_);
    }
    if (options_.MatchCase) return text.find(needle_) != std::string_view::npos;
    return std::search(text.begin(), text.end(), needle_.begin(), needle_.end(),
                       [this](char a, char b) { return Up(a) == b; }) != text.end();
  }

  std::size_t Skipped() const { return skipped_; }
  std::size_t LongestValue() const { return longest_; }

 private:
  char Up(char c) const { return upper_[static_cast<unsigned char>(c)]; }
  std::string Upper(std::string text) const {
    for (char& c : text) c = Up(c);
    return text;
  }

  const FindOptions& options_;
  std::unique_ptr<RE2> regex_;
  std::size_t longest_ = 0;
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
        ForEachValue(*entry, [&](const ValueVisit& visit) { Check(*file, entry, visit); });
      }
    }
    result_.SkippedValues = matches_.Skipped();
    result_.LongestValue = matches_.LongestValue();
    return std::move(result_);
  }

 private:
  // Outer is the entry of the file that holds the value, nested in it or not.
  void Check(File& file, const std::shared_ptr<Entry>& outer, const ValueVisit& visit) {
    const FieldInstance& instance = *visit.Value;
    const std::string& fieldName = visit.Field.Name;
    if (const auto* text = std::get_if<CompactText>(&instance.Value())) {
      if (matches_(text->view())) result_.Found.push_back({&file, outer, fieldName, text->str()});
    } else if (instance.HasValue()) {
      const std::string shown = instance.ValueAsString();
      if (matches_(shown)) result_.Found.push_back({&file, outer, fieldName, shown});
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
  if (const std::string reason = UnsupportedFormReason(pattern); !reason.empty()) {
    return "is refused: " + reason;
  }
  const RE2 check(pattern, MatcherOptions(true));
  if (!check.ok()) return "is not valid: " + check.error();
  return {};
}

FindResult FindInProject(const VarnProject& project, const FindOptions& options) {
  return Finder(options).Run(project);
}

}  // namespace varn
