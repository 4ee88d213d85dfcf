#include "greatlibrary/ExpandTemplate.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "entries/Entry.h"
#include "entries/FieldInstance.h"
#include "entries/FieldInstances.h"
#include "project/File.h"
#include "project/VarnProject.h"
#include "structure/CrossRef.h"
#include "structure/CrossRefs.h"
#include "structure/Field.h"
#include "structure/Fields.h"
#include "structure/Structure.h"
#include "textio/FileAccess.h"
#include "textio/NumericText.h"
#include "textio/Useful.h"
#include "textio/VarnError.h"

namespace varn {
namespace {

constexpr std::size_t kNone = std::string::npos;
constexpr const char* kSource = "VarnEditor.ExpandTemplate";

using EntryList = std::vector<std::shared_ptr<Entry>>;

std::optional<double> FiniteNumber(std::string_view text) {
  const std::optional<double> value = ParseNumber(std::string(text));
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The arithmetic tail of a value placeholder applied to a numeric Result, left to right.
// Each step works on the result as text, so every intermediate value is rounded to the
// digits a text holds. A step that cannot be done (an operand that is no number, an
// unknown operator, a division by zero, a value that overflows, or a "%" result outside
// the 16-bit range) stops the arithmetic and keeps the result reached so far.
std::string ApplyArithmetic(std::string result, std::string_view tail) {
  tail = TrimBlanks(tail);
  for (std::size_t blank = tail.find(' '); blank != kNone; blank = tail.find(' ')) {
    const std::string_view op = tail.substr(0, blank);
    tail.remove_prefix(blank + 1);
    const std::size_t next = tail.find(' ');
    const std::string_view operandText = next == kNone ? tail : tail.substr(0, next);
    if (next != kNone) tail.remove_prefix(next + 1);

    const std::optional<double> operand = FiniteNumber(operandText);
    const std::optional<double> current = FiniteNumber(result);
    if (!operand || !current) break;
    double value = 0;
    if (op == "+") {
      value = *current + *operand;
    } else if (op == "-") {
      value = *current - *operand;
    } else if (op == "*") {
      value = *current * *operand;
    } else if (op == "/" || op == "%") {
      if (*operand == 0) break;
      value = *current / *operand;
      if (op == "%") {
        value = RoundHalfEven(value);
        if (value < -32768.0 || value > 32767.0) break;
      }
    } else {
      break;
    }
    if (!std::isfinite(value)) break;
    if (value == 0) value = 0;  // no "-0"
    result = std::string(TrimBlanks(NumberToText(value)));
  }
  return result;
}

// One expansion of one template. The matching "]" of every "[" is found once, up front,
// so that nested texts are handled by positions into the one template text and no part of
// it is searched or copied again and again. Entries that refer to an entry are found
// through an index built once per cross reference.
class TemplateExpander {
 public:
  TemplateExpander(const std::string& text, const Entry& top, const VarnProject* project)
      : text_(text), project_(project), top_(&top) {
    // Matching with a stack gives the same pairs as counting nested brackets from each
    // "[" onward: the pair closes at the first "]" that brings the count back to zero. A
    // "]" with nothing open is plain text. Only the brackets are recorded, so a long
    // template with few placeholders costs little beyond its own text.
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '[') {
        open.push_back(brackets_.size());
        brackets_.push_back({i, kNone});
      } else if (text[i] == ']' && !open.empty()) {
        brackets_[open.back()].Close = i;
        open.pop_back();
      }
    }
  }

  // Expands the template text between Begin and End (a half-open range) for Entry and
  // appends the result to Out.
  void Expand(std::size_t begin, std::size_t end, Entry& entry, int depth, std::string& out) {
    if (depth >= kMaxTemplateDepth) {
      Append(out, Slice(begin, end));
      return;
    }
    std::size_t pos = begin;
    while (pos < end) {
      const void* found = std::memchr(text_.data() + pos, '[', end - pos);
      if (found == nullptr) break;
      const std::size_t open =
          static_cast<std::size_t>(static_cast<const char*>(found) - text_.data());
      Append(out, Slice(pos, open));  // the lead
      const std::size_t close = MatchOf(open);
      if (close == kNone || close >= end) {
        Append(out, "[");  // no partner: the bracket stands for itself
        pos = open + 1;
        continue;
      }
      Spend();
      switch (text_[open + 1]) {
        case '.':
          ValuePlaceholder(open + 2, close, entry, depth, out);
          break;
        case '~':
          RepetitionPlaceholder(open + 2, close, entry, depth, out);
          break;
        case '?':
          ConditionPlaceholder(open + 2, close, entry, depth, out);
          break;
        default:
          Append(out, "[");
          Expand(open + 1, close, entry, depth + 1, out);
          Append(out, "]");
          break;
      }
      pos = close + 1;
    }
    Append(out, Slice(pos, end));
  }

 private:
  std::string_view Slice(std::size_t begin, std::size_t end) const {
    return std::string_view(text_).substr(begin, end - begin);
  }

  static void Append(std::string& out, std::string_view piece) {
    if (out.size() + piece.size() > kMaxTemplateOutput) {
      throw VarnError(ErrorNumber::TooDeep, kSource,
                      "The template gives a text longer than " +
                          std::to_string(kMaxTemplateOutput / (1024 * 1024)) + " MB");
    }
    out.append(piece);
  }

  void Spend() {
    if (++work_ > kMaxTemplateWork) {
      throw VarnError(ErrorNumber::TooDeep, kSource,
                      "The template needs more than " + std::to_string(kMaxTemplateWork) +
                          " placeholders and repetitions; check its nested repetitions");
    }
  }

  // Lets an entry-name value of Owner resolve to the entry it names. Without a project the value
  // stays its text. A field that names a file the project does not have is a mistake in
  // the structure or the project, and an article written from it would be wrong: the
  // expansion stops with the entry, the field and the file.
  void Resolve(FieldInstance& instance, const Entry& owner) {
    if (project_ == nullptr) return;
    try {
      instance.ValueToObject(project_);
    } catch (const VarnError& error) {
      if (error.Number() != ErrorNumber::MissingKey || !instance.Field()) throw;
      const Field& field = *instance.Field();
      throw VarnError(ErrorNumber::MissingKey, kSource,
                      OwnerText(owner) + ": " + field.Name + ": the value \"" +
                          Excerpt(instance.ValueAsString()) + "\" names an entry of " +
                          field.ArgumentTypeText() +
                          ", which is not a file of this project, so the article cannot be "
                          "written");
    }
  }

  // Owner as a modder finds it: its data file and name, or, for a nested entry, the entry
  // the expansion is for.
  std::string OwnerText(const Entry& owner) const {
    for (const auto& file : project_->Files()) {
      if (file->Structure() && file->Structure() == owner.Structure() &&
          file->Entries().ItemByName(owner.Name.str()).get() == &owner) {
        return file->DataSource().FileName() + ": " + owner.Name.str();
      }
    }
    if (top_ != nullptr && top_ != &owner) return OwnerText(*top_) + " (in a nested entry)";
    return owner.Name.str();
  }

  // "[." path, optionally a blank and an arithmetic tail, "]".
  void ValuePlaceholder(std::size_t begin, std::size_t end, Entry& entry, int depth,
                        std::string& out) {
    std::string inside;
    Expand(begin, end, entry, depth + 1, inside);
    const std::size_t blank = inside.find(' ');
    const std::string_view path =
        blank == kNone ? std::string_view(inside) : std::string_view(inside).substr(0, blank);
    std::string result = WalkPath(path, entry);
    if (blank != kNone && IsNumeric(result)) {
      result = ApplyArithmetic(std::move(result), std::string_view(inside).substr(blank + 1));
    }
    Append(out, result);
  }

  std::string WalkPath(std::string_view path, Entry& templateEntry) {
    std::string result;
    Entry* current = &templateEntry;
    std::shared_ptr<Entry> held;  // keeps the current entry alive while the walk uses it
    std::size_t segmentStart = 0;
    while (current != nullptr) {
      const std::size_t dot = path.find('.', segmentStart);
      const std::string_view segment =
          path.substr(segmentStart, dot == kNone ? kNone : dot - segmentStart);
      Entry* next = nullptr;
      if (segment.empty()) {
        result = current->Name;
      } else if (segment == "DB") {
        result = current->Structure() ? current->Structure()->GLDB() : std::string();
      } else if (segment == "Name") {
        result = current->GLName;
      } else if (segment == "Consequences") {
        const EntryList& referring = Referrers(*current);
        result.clear();
        if (!referring.empty()) {
          held = referring.front();
          next = held.get();
          result = next->Name;
        }
      } else {
        // A field segment reads the template's entry, wherever the walk has got to.
        result.clear();
        if (const std::shared_ptr<FieldInstance> instance = FirstValue(templateEntry, segment)) {
          Resolve(*instance, templateEntry);
          if (std::shared_ptr<Entry> referred = instance->ValueEntry()) {
            held = std::move(referred);
            next = held.get();
            result = next->Name;
          } else {
            result = instance->ValueAsString();
          }
        }
      }
      current = next;
      if (dot == kNone) break;
      segmentStart = dot + 1;
    }
    return result;
  }

  // The first value of the field keyed exactly Key in Entry, when that field takes one.
  static std::shared_ptr<FieldInstance> FirstValue(const Entry& entry, std::string_view key) {
    const std::shared_ptr<Structure>& structure = entry.Structure();
    if (!structure) return nullptr;
    const std::shared_ptr<Field> field = structure->Fields().ItemNoError(std::string(key));
    if (!field || !field->HasArg) return nullptr;
    return entry.FieldInstances().ItemByField(field.get());
  }

  // "[~" key, optionally a blank and a sub-template, "]". The sub-template is expanded
  // once for each entry or value the key gives, never beforehand.
  void RepetitionPlaceholder(std::size_t begin, std::size_t end, Entry& entry, int depth,
                             std::string& out) {
    const void* found = std::memchr(text_.data() + begin, ' ', end - begin);
    const std::size_t blank =
        found == nullptr ? end
                         : static_cast<std::size_t>(static_cast<const char*>(found) - text_.data());
    const std::string_view key = Slice(begin, blank);
    const std::size_t subBegin = blank == end ? end : blank + 1;

    if (key == "Consequences") {
      const EntryList referring = Referrers(entry);  // a copy: expanding may add to the cache
      for (const std::shared_ptr<Entry>& other : referring) {
        Spend();
        Expand(subBegin, end, *other, depth + 1, out);
      }
      return;
    }

    const std::shared_ptr<Structure>& structure = entry.Structure();
    if (!structure) return;  // a value's stand-in entry has no fields to repeat over
    const Field* field = structure->Fields().Find(std::string(key));
    if (field == nullptr) return;
    std::vector<std::shared_ptr<FieldInstance>> values;
    for (const std::shared_ptr<FieldInstance>& instance : entry.FieldInstances()) {
      if (instance->Field() == field) values.push_back(instance);
    }
    for (const std::shared_ptr<FieldInstance>& instance : values) {
      Spend();
      Resolve(*instance, entry);
      if (const std::shared_ptr<Entry> referred = instance->ValueEntry()) {
        Expand(subBegin, end, *referred, depth + 1, out);
      } else {
        // A stand-in entry named by the value, so that "[.]" gives the value.
        Entry standIn;
        standIn.Name = instance->ValueAsString();
        Expand(subBegin, end, standIn, depth + 1, out);
      }
    }
  }

  // "[?" condition "|" true text "|" false text "]".
  void ConditionPlaceholder(std::size_t begin, std::size_t end, Entry& entry, int depth,
                            std::string& out) {
    std::string inside;
    Expand(begin, end, entry, depth + 1, inside);
    const std::string_view all(inside);
    const std::size_t bar = all.find('|');
    const std::string_view condition = all.substr(0, bar);
    const std::string_view remainder = bar == kNone ? all : all.substr(bar + 1);
    const std::size_t secondBar = remainder.find('|');
    const std::string_view whenTrue = remainder.substr(0, secondBar);
    const std::string_view whenFalse =
        secondBar == kNone ? remainder : remainder.substr(secondBar + 1);

    bool truth = false;
    const std::size_t equals = condition.find('=');
    if (equals != kNone) {
      truth = condition.substr(0, equals) == condition.substr(equals + 1);
    } else if (condition == "Consequences") {
      truth = !Referrers(entry).empty();
    } else if (const std::shared_ptr<Structure>& structure = entry.Structure()) {
      const std::shared_ptr<Field> field = structure->Fields().ItemNoError(std::string(condition));
      truth = field && entry.FieldInstances().ItemByField(field.get()) != nullptr;
    }
    Append(out, truth ? whenTrue : whenFalse);
  }

  // The entries that refer to Target: for each cross reference of its structure in order,
  // the entries of that file in order, once for every value of the cross reference's field
  // that resolves to Target.
  const EntryList& Referrers(Entry& target) {
    static const EntryList kNoEntries;
    const std::shared_ptr<Structure>& structure = target.Structure();
    if (!structure) return kNoEntries;
    if (const auto cached = referrers_.find(&target); cached != referrers_.end()) {
      return cached->second;
    }
    EntryList result;
    for (const std::shared_ptr<CrossRef>& crossRef : structure->CrossRefs()) {
      File* file = crossRef->File(project_);
      const Field* field = crossRef->Field(project_);
      if (file == nullptr || field == nullptr) continue;
      const ReferenceIndex& index = IndexFor(*file, field);
      if (const auto hit = index.find(&target); hit != index.end()) {
        result.insert(result.end(), hit->second.begin(), hit->second.end());
      }
    }
    return referrers_.emplace(&target, std::move(result)).first->second;
  }

  // For one referring file and field: each entry referred to, with the entries that refer
  // to it, in file and value order.
  using ReferenceIndex = std::unordered_map<const Entry*, EntryList>;

  const ReferenceIndex& IndexFor(File& file, const Field* field) {
    const auto key = std::make_pair(static_cast<const File*>(&file), field);
    if (const auto built = indexes_.find(key); built != indexes_.end()) return built->second;
    ReferenceIndex index;
    for (const std::shared_ptr<Entry>& referring : file.Entries()) {
      for (const std::shared_ptr<FieldInstance>& instance : referring->FieldInstances()) {
        if (instance->Field() != field) continue;
        Resolve(*instance, *referring);
        if (const std::shared_ptr<Entry> referred = instance->ValueEntry()) {
          index[referred.get()].push_back(referring);
        }
      }
    }
    return indexes_.emplace(key, std::move(index)).first->second;
  }

  const std::string& text_;
  const VarnProject* project_;
  const Entry* top_;  // the entry the whole template is expanded for
  // The position of the "]" that matches the "[" at Open (kNone: none).
  std::size_t MatchOf(std::size_t open) const {
    const auto found = std::lower_bound(
        brackets_.begin(), brackets_.end(), open,
        [](const BracketPair& pair, std::size_t position) { return pair.Open < position; });
    return found != brackets_.end() && found->Open == open ? found->Close : kNone;
  }

  struct BracketPair {
    std::size_t Open;
    std::size_t Close;
  };
  std::vector<BracketPair> brackets_;  // every "[" in order, with its "]"
  std::size_t work_ = 0;
  std::map<std::pair<const File*, const Field*>, ReferenceIndex> indexes_;
  std::unordered_map<const Entry*, EntryList> referrers_;
};

}  // namespace

std::string ExpandTemplate(const std::string& templateText, Entry& entry,
                           const VarnProject* project) {
  TemplateExpander expander(templateText, entry, project);
  std::string out;
  expander.Expand(0, templateText.size(), entry, 0, out);
  return out;
}

}  // namespace varn
