#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

namespace varn {

class FileAccess;

// The key of an article given as EntryName: one double quote at its start and one at its
// end removed.
std::string ArticleKey(const std::string& entryName);
// True for the key line of some article: "[" + a key holding "_" + "]", other than the end
// line "[END]". An article that lacks its "[END]" ends before the next key line, so a
// rewrite never swallows the articles after it.
bool IsArticleKeyLine(const std::string& line);

// Rewrites any number of articles of the Great Library text file with one read and one
// write. Each SetGLEntry changes the lines in memory exactly as a rewrite of the file
// would: the article under the first key line "[KEY]" gets the new text, "[END]" and one
// empty line, or a new article is appended when there is no such key line. The empty line
// that followed the old "[END]" is the one the new article brings, so rewriting an
// article with its own text leaves the file as it was. Commit writes the result in one
// go through the safe-write path.
class ArticleBatch {
 public:
  // Library is the Great Library text file; it is read on the first SetGLEntry.
  explicit ArticleBatch(FileAccess& library);

  // Replaces (or appends) the article under EntryName, as GreatLibraryText::SetGLEntry
  // does; a key without "_" changes nothing.
  void SetGLEntry(const std::string& entryName, const std::string& newEntry);
  // True when a rewrite waits for Commit.
  bool Pending() const { return pending_; }
  // The whole file as a Commit now would write it.
  std::string Text() const;
  // Writes the file when a rewrite is pending, and starts over.
  void Commit();
  // Forgets the pending rewrites; the file stays as it is on disk.
  void Discard();

 private:
  struct Line {
    std::string Text;
    std::uint64_t Order = 0;  // grows along the file, for telling which key line is first
  };
  using Position = std::list<Line>::iterator;

  void Load();
  Position Insert(Position before, const std::vector<std::string>& texts);
  Position Erase(Position line);
  void Renumber();

  FileAccess& library_;
  bool loaded_ = false;
  bool pending_ = false;
  std::list<Line> lines_;
  // Every line that could be a key line ("[" ... "]"), by its text.
  std::unordered_map<std::string, std::vector<Position>> keyLines_;
};

}  // namespace varn
