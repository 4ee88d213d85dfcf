#include "greatlibrary/ArticleBatch.h"

#include <algorithm>
#include <limits>

#include "textio/FileAccess.h"
#include "textio/Useful.h"

namespace varn {

namespace {

constexpr const char* kEndLine = "[END]";
// The room left between neighbouring lines when they are numbered, so lines inserted
// between them seldom force a renumbering.
constexpr std::uint64_t kGap = std::uint64_t{1} << 32;

bool IsBracketed(const std::string& line) {
  return line.size() >= 2 && line.front() == '[' && line.back() == ']';
}

// The lines a text becomes when it is written and read back: it breaks at CR LF and at a
// lone CR, as the reader does.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const auto cr = text.find('\r', start);
    if (cr == std::string::npos) {
      lines.push_back(text.substr(start));
      return lines;
    }
    lines.push_back(text.substr(start, cr - start));
    start = cr + 1;
    if (start < text.size() && text[start] == '\n') ++start;
  }
}

}  // namespace

std::string ArticleKey(const std::string& entryName) {
  std::string key = entryName;
  if (!key.empty() && key.front() == '"') key.erase(0, 1);
  if (!key.empty() && key.back() == '"') key.pop_back();
  return key;
}

bool IsArticleKeyLine(const std::string& line) {
  return line.size() > 2 && IsBracketed(line) && line != kEndLine &&
         line.find('_') != std::string::npos;
}

ArticleBatch::ArticleBatch(FileAccess& library) : library_(library) {}

void ArticleBatch::Load() {
  library_.OpenFileForInput();
  std::vector<std::string> texts;
  try {
    while (!library_.EOfF()) texts.push_back(library_.ReadLine());
  } catch (...) {
    library_.CloseFile();
    throw;
  }
  library_.CloseFile();
  lines_.clear();
  keyLines_.clear();
  Insert(lines_.end(), texts);
  loaded_ = true;
}

ArticleBatch::Position ArticleBatch::Insert(Position before,
                                            const std::vector<std::string>& texts) {
  if (texts.empty()) return before;
  const std::uint64_t low = before == lines_.begin() ? 0 : std::prev(before)->Order;
  const std::uint64_t count = texts.size();
  std::uint64_t step = kGap;
  if (before != lines_.end()) {
    step = (before->Order - low) / (count + 1);
  } else if (low > std::numeric_limits<std::uint64_t>::max() - (count + 1) * kGap) {
    step = 0;
  }
  Position first = before;
  std::uint64_t order = low;
  for (const auto& text : texts) {
    order += step;
    const Position line = lines_.insert(before, Line{text, order});
    if (first == before) first = line;
    if (IsBracketed(text)) keyLines_[text].push_back(line);
  }
  if (step == 0) Renumber();
  return first;
}

ArticleBatch::Position ArticleBatch::Erase(Position line) {
  if (IsBracketed(line->Text)) {
    auto& positions = keyLines_[line->Text];
    positions.erase(std::find(positions.begin(), positions.end(), line));
  }
  return lines_.erase(line);
}

void ArticleBatch::Renumber() {
  std::uint64_t order = 0;
  for (auto& line : lines_) line.Order = order += kGap;
}

void ArticleBatch::SetGLEntry(const std::string& entryName, const std::string& newEntry) {
  const std::string key = ArticleKey(entryName);
  if (key.find('_') == std::string::npos) return;
  if (!loaded_) Load();
  const std::string keyLine = "[" + key + "]";

  std::vector<std::string> article = SplitLines(newEntry);
  article.push_back(kEndLine);
  article.push_back("");

  // The first key line of the file, wherever it stands.
  Position found = lines_.end();
  if (const auto at = keyLines_.find(keyLine); at != keyLines_.end()) {
    for (const Position line : at->second) {
      if (found == lines_.end() || line->Order < found->Order) found = line;
    }
  }

  if (found == lines_.end()) {
    // Appended at the end; an empty file is read as one empty line first.
    if (lines_.empty()) Insert(lines_.end(), {""});
    Insert(lines_.end(), {keyLine});
    Insert(lines_.end(), article);
  } else {
    // Drop the old text and its end line; the empty line after that end line is the
    // separator the new article brings.
    Position next = std::next(found);
    bool endDropped = false;
    while (next != lines_.end()) {
      if (next->Text == kEndLine) {
        next = Erase(next);
        endDropped = true;
        break;
      }
      if (IsArticleKeyLine(next->Text)) break;
      next = Erase(next);
    }
    if (endDropped && next != lines_.end() && next->Text.empty()) next = Erase(next);
    Insert(next, article);
  }
  pending_ = true;
}

std::string ArticleBatch::Text() const {
  std::string text;
  std::size_t size = 0;
  for (const auto& line : lines_) size += line.Text.size() + 2;
  text.reserve(size);
  for (const auto& line : lines_) {
    text += line.Text;
    text += kCrLf;
  }
  return text;
}

void ArticleBatch::Commit() {
  if (!pending_) return;
  const std::string text = Text();
  library_.OpenFileForOutput();
  library_.WriteWord(text);
  library_.CloseFile();
  Discard();
}

void ArticleBatch::Discard() {
  pending_ = false;
  loaded_ = false;
  lines_.clear();
  keyLines_.clear();
}

}  // namespace varn
