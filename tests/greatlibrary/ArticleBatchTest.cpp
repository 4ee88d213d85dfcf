/*
 * Tests ArticleBatch, which collects rewrites of keyed articles in a CR LF text file and writes
 * the result only on Commit. An article runs from a line "[KEY]" to a line "[END]". A table of
 * hand-made cases checks placement, separators and odd input. Two seeded random tests compare the
 * batch with RewriteLines, a model of one rewrite done on a list of lines: with the separator
 * mended for the batch, and without it for the single-article write of GreatLibraryText. A last
 * test checks when the batch reads the file and when it writes.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "greatlibrary/ArticleBatch.h"
#include "greatlibrary/GreatLibraryText.h"
#include "project/VarnProjectTestKit.h"
#include "support/ExpectError.h"
#include "support/TempDir.h"
#include "textio/FileAccess.h"
#include "textio/VarnError.h"

namespace varn::test {
namespace {

using Write = std::pair<std::string, std::string>;  // key, new article text

// Runs Writes through one batch over a file of Dir holding Content and gives the bytes
// written.
std::string Batched(const TempDir& dir, const std::string& content,
                    const std::vector<Write>& writes) {
  // Each call overwrites the same library.txt, so all cases can share one folder.
  dir.Write("library.txt", content);
  FileAccess library;
  library.SetFileByName("library.txt", dir.Path());
  // The batch is bound to library, which must outlive it; Commit is where the bytes reach the
  // file.
  ArticleBatch batch(library);
  for (const auto& [key, text] : writes) batch.SetGLEntry(key, text);
  batch.Commit();
  return dir.Read("library.txt");
}

// Each case gives the starting file, the writes in order and the whole file expected after one
// Commit.
TEST(ArticleBatchTest, RewritesArticlesInPlaceOrAtTheEnd) {
  struct Case {
    std::string Name;
    std::string File;
    std::vector<Write> Writes;
    std::string Expected;
  };
  // The table shows several rules. A key without "_" is never written. Keys match only in exact
  // letter case, so "[unit_a]" is not UNIT_A and a new article is appended. A lone CR in the text
  // breaks a line but a lone LF does not. An unterminated article ends at the next key line or at
  // the file end. Only the first matching key line is rewritten.
  const std::vector<Case> cases = {
      {"appended",
       CrLfLines({"Header", "[UNIT_A]", "a", "[END]"}),
       {{"UNIT_B", "new"}},
       CrLfLines({"Header", "[UNIT_A]", "a", "[END]", "[UNIT_B]", "new", "[END]", ""})},
      // The empty line after the old end line is the one the new article brings.
      {"replaced, its separator kept once",
       CrLfLines({"H", "[UNIT_A]", "old1", "old2", "[END]", "", "[UNIT_B]", "b", "[END]"}),
       {{"UNIT_A", "new"}},
       CrLfLines({"H", "[UNIT_A]", "new", "[END]", "", "[UNIT_B]", "b", "[END]"})},
      {"two empty lines after it stay two",
       CrLfLines({"[UNIT_A]", "old", "[END]", "", "", "[UNIT_B]", "b", "[END]"}),
       {{"UNIT_A", "new"}},
       CrLfLines({"[UNIT_A]", "new", "[END]", "", "", "[UNIT_B]", "b", "[END]"})},
      {"no empty line after it gains one",
       CrLfLines({"[UNIT_A]", "old", "[END]", "[UNIT_B]"}),
       {{"UNIT_A", "new"}},
       CrLfLines({"[UNIT_A]", "new", "[END]", "", "[UNIT_B]"})},
      {"rewritten many times, the file does not grow",
       CrLfLines({"[UNIT_A]", "a", "[END]", "", "[UNIT_B]", "b", "[END]", ""}),
       {{"UNIT_A", "1"}, {"UNIT_A", "2"}, {"UNIT_B", "x"}, {"UNIT_A", "3"}, {"UNIT_B", "b"}},
       CrLfLines({"[UNIT_A]", "3", "[END]", "", "[UNIT_B]", "b", "[END]", ""})},
      {"a new key written twice",
       CrLfLines({"H"}),
       {{"UNIT_C", "c1"}, {"UNIT_C", "c2"}},
       CrLfLines({"H", "[UNIT_C]", "c2", "[END]", ""})},
      {"quoted key",
       CrLfLines({"[UNIT_A]", "old", "[END]"}),
       {{"\"UNIT_A\"", "new"}},
       CrLfLines({"[UNIT_A]", "new", "[END]", ""})},
      {"empty text",
       CrLfLines({"[UNIT_A]", "old", "[END]"}),
       {{"UNIT_A", ""}},
       CrLfLines({"[UNIT_A]", "", "[END]", ""})},
      {"several lines, a lone CR breaks a line too",
       CrLfLines({"[UNIT_A]", "old", "[END]"}),
       {{"UNIT_A", "x\r\ny\rz\nw"}},
       CrLfLines({"[UNIT_A]", "x", "y", "z\nw", "[END]", ""})},
      {"empty file", "", {{"UNIT_A", "new"}}, CrLfLines({"", "[UNIT_A]", "new", "[END]", ""})},
      {"other letter case",
       CrLfLines({"[unit_a]", "x", "[END]"}),
       {{"UNIT_A", "new"}},
       CrLfLines({"[unit_a]", "x", "[END]", "[UNIT_A]", "new", "[END]", ""})},
      {"key line last, without a line break",
       "x\r\n[UNIT_A]",
       {{"UNIT_A", "new"}},
       CrLfLines({"x", "[UNIT_A]", "new", "[END]", ""})},
      {"first of two",
       CrLfLines({"[UNIT_A]", "one", "[END]", "[UNIT_A]", "two", "[END]"}),
       {{"UNIT_A", "new"}},
       CrLfLines({"[UNIT_A]", "new", "[END]", "", "[UNIT_A]", "two", "[END]"})},
      {"unterminated before another",
       CrLfLines({"[UNIT_A]", "a", "[UNIT_B]", "b", "[END]"}),
       {{"UNIT_A", "new"}},
       CrLfLines({"[UNIT_A]", "new", "[END]", "", "[UNIT_B]", "b", "[END]"})},
      {"unterminated at the end",
       CrLfLines({"[UNIT_A]", "a", "b"}),
       {{"UNIT_A", "new"}},
       CrLfLines({"[UNIT_A]", "new", "[END]", ""})},
      // A key line written inside an earlier article is the first one a later write finds.
      {"a key line inside an article text",
       CrLfLines({"[UNIT_A]", "a", "[END]", "", "[UNIT_B]", "b", "[END]", ""}),
       {{"UNIT_A", "x\r\n[UNIT_B]\r\ny"}, {"UNIT_B", "new"}},
       CrLfLines({"[UNIT_A]", "x", "[UNIT_B]", "new", "[END]", "", "[UNIT_B]", "b", "[END]", ""})},
      {"no underscore",
       CrLfLines({"[ARCHER]", "a", "[END]"}),
       {{"ARCHER", "new"}},
       CrLfLines({"[ARCHER]", "a", "[END]"})},
  };
  // The folder is shared by all cases; Batched rewrites library.txt for each one.
  const TempDir dir;
  for (const auto& c : cases) EXPECT_EQ(Batched(dir, c.File, c.Writes), c.Expected) << c.Name;
}

// The rewrite of one article done the plain way, on a list of lines, as a rewrite of the
// file does it. With Mend, the empty line after the old end line is dropped.
void RewriteLines(std::vector<std::string>& lines, const std::string& key, const std::string& text,
                  bool mend) {
  // A line ends an unterminated article when it is bracketed, longer than two characters, not
  // "[END]" and holds "_". So "[B]" from the random pieces never ends an article, while "[A_1]"
  // does.
  const auto isKeyLine = [](const std::string& line) {
    return line.size() > 2 && line.front() == '[' && line.back() == ']' && line != "[END]" &&
           line.find('_') != std::string::npos;
  };
  std::vector<std::string> article;
  std::size_t start = 0;
  // The text is split at CR LF only; the random texts join pieces only with CR LF and no piece
  // holds a CR, so this agrees with the batch.
  for (std::size_t cr; (cr = text.find("\r\n", start)) != std::string::npos; start = cr + 2) {
    article.push_back(text.substr(start, cr - start));
  }
  article.push_back(text.substr(start));
  // Each new article ends with "[END]" and one empty separator line, whether it replaces an old
  // one or is appended.
  article.push_back("[END]");
  article.push_back("");
  const std::string keyLine = "[" + key + "]";
  // Only the first line equal to the key line counts.
  std::size_t at = 0;
  while (at < lines.size() && lines[at] != keyLine) ++at;
  // With no key line the article is appended. An empty file first gets one empty line, as in the
  // "empty file" case.
  if (at == lines.size()) {
    if (lines.empty()) lines.push_back("");
    lines.push_back(keyLine);
    lines.insert(lines.end(), article.begin(), article.end());
    return;
  }
  // The old body ends just past "[END]", or just before the next key line, or at the end of the
  // file; the key line itself is kept.
  std::size_t end = at + 1;
  bool endDropped = false;
  while (end < lines.size()) {
    if (lines[end] == "[END]") {
      ++end;
      endDropped = true;
      break;
    }
    if (isKeyLine(lines[end])) break;
    ++end;
  }
  // Mending drops one empty line after the old "[END]" because the new article brings its own. For
  // example, "[END]", "", "" becomes the new "[END]", "" plus the one remaining "", so two empty
  // lines stay two.
  if (mend && endDropped && end < lines.size() && lines[end].empty()) ++end;
  lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at + 1),
              lines.begin() + static_cast<std::ptrdiff_t>(end));
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at + 1), article.begin(), article.end());
}

// Every line, the last included, gets CR LF, which matches the files the tests build with
// CrLfLines.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text;
}

// Random files and random runs of writes over a few keys, with article texts that hold
// key lines, end lines and empty lines, so every way the first key line can move is met.
struct RandomRun {
  // Lines is the starting file; Writes is the key and article text of each write in order.
  std::vector<std::string> Lines;
  std::vector<Write> Writes;
};

// Makes up to 11 lines drawn from the pieces and 1 to 6 writes to A_1, A_2 or A_3. One write in
// three joins two pieces with CR LF, so article texts can carry key lines, end lines and empty
// lines.
RandomRun MakeRun(std::mt19937& random) {
  const std::vector<std::string> pieces = {"[A_1]", "[A_2]", "[A_3]", "[END]", "", "text", "[B]"};
  const auto pick = [&](std::size_t count) { return static_cast<std::size_t>(random() % count); };
  RandomRun run;
  const std::size_t lines = pick(12);
  for (std::size_t i = 0; i < lines; ++i) run.Lines.push_back(pieces[pick(pieces.size())]);
  const std::size_t writes = 1 + pick(6);
  for (std::size_t i = 0; i < writes; ++i) {
    std::string text = pieces[pick(pieces.size())];
    if (pick(3) == 0) text += "\r\n" + pieces[pick(pieces.size())];
    run.Writes.push_back({"A_" + std::to_string(1 + pick(3)), text});
  }
  return run;
}

// The fixed seed makes each failing round repeatable; the round number is printed with the
// failure.
TEST(ArticleBatchTest, GivesTheBytesOfOneRewriteAfterAnotherWithTheSeparatorMended) {
  std::mt19937 random(11);
  const TempDir dir;
  for (int round = 0; round < 150; ++round) {
    const RandomRun run = MakeRun(random);
    std::vector<std::string> expected = run.Lines;
    for (const auto& [key, text] : run.Writes) RewriteLines(expected, key, text, true);
    ASSERT_EQ(Batched(dir, Joined(run.Lines), run.Writes), Joined(expected)) << "round " << round;
  }
}

// The plain rewrite above, without the mend, is what the single-article rewrite does.
TEST(ArticleBatchTest, ThePlainRewriteMatchesTheSingleArticleRewrite) {
  // Each write goes through its own GreatLibraryText on the project's Great_Library.txt, and after
  // all writes the file must equal the unmended model.
  std::mt19937 random(5);
  GameKit kit;
  auto project = kit.Load();
  for (int round = 0; round < 30; ++round) {
    const RandomRun run = MakeRun(random);
    kit.Dir.Write("game/Great_Library.txt", Joined(run.Lines));
    std::vector<std::string> expected = run.Lines;
    for (const auto& [key, text] : run.Writes) {
      RewriteLines(expected, key, text, false);
      GreatLibraryText(*project).SetGLEntry(key, text);
    }
    ASSERT_EQ(kit.Dir.Read("game/Great_Library.txt"), Joined(expected)) << "round " << round;
  }
}

TEST(ArticleBatchTest, ReadsOnTheFirstWriteAndWritesOnlyOnCommit) {
  TempDir dir;
  const std::string content = CrLfLines({"[UNIT_A]", "a", "[END]"});
  FileAccess library;
  library.SetFileByName("library.txt", dir.Path());

  // No file is needed until a key with "_" is written, and none is made.
  ArticleBatch batch(library);
  // "ARCHER" has no "_", so nothing becomes pending and Commit creates no file.
  batch.SetGLEntry("ARCHER", "x");
  EXPECT_FALSE(batch.Pending());
  batch.Commit();
  EXPECT_FALSE(dir.Exists("library.txt"));
  // The first write of a key with "_" reads the file. When it is missing, FileNotFound is raised
  // and no file is created.
  ExpectVarnError(ErrorNumber::FileNotFound, [&] { batch.SetGLEntry("UNIT_A", "x"); });
  EXPECT_FALSE(dir.Exists("library.txt"));

  dir.Write("library.txt", content);
  // The write is only pending: the file keeps its old bytes, and after Discard a Commit writes
  // nothing.
  batch.SetGLEntry("UNIT_A", "b");
  EXPECT_TRUE(batch.Pending());
  EXPECT_EQ(dir.Read("library.txt"), content);
  batch.Discard();
  batch.Commit();
  EXPECT_EQ(dir.Read("library.txt"), content);

  // After a commit the next write reads the file again.
  batch.SetGLEntry("UNIT_A", "b");
  batch.Commit();
  dir.Write("library.txt", CrLfLines({"changed meanwhile"}));
  batch.SetGLEntry("UNIT_B", "c");
  batch.Commit();
  EXPECT_EQ(dir.Read("library.txt"),
            CrLfLines({"changed meanwhile", "[UNIT_B]", "c", "[END]", ""}));
}

}  // namespace
}  // namespace varn::test
