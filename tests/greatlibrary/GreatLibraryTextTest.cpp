/*
 * Tests GreatLibraryText reading and writing one article of the Great Library text file, where an
 * article runs from a "[KEY]" line to an "[END]" line. It also tests Entry::GLEntry following a
 * unit's Great Library field to an icon entry. Each case builds its own GameKit, writes the
 * library file into the kit's folder, loads a project and calls GLEntry or SetGLEntry on a new
 * GreatLibraryText over that project. Reads are checked to leave the file as written, and writes
 * are checked against the whole resulting file text, including the blank lines they add.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "entries/Entries.h"
#include "entries/Entry.h"
#include "entries/FieldInstances.h"
#include "greatlibrary/GreatLibraryText.h"
#include "project/File.h"
#include "project/VarnProject.h"
#include "project/VarnProjectTestKit.h"
#include "structure/Fields.h"
#include "structure/Structure.h"
#include "support/ExpectError.h"
#include "textio/VarnError.h"

namespace varn::test {
namespace {

// Path of the library file relative to the kit's folder, used with the Dir helpers and also
// appended to Dir.Path() for std::filesystem calls.
const char* kLibrary = "game/Great_Library.txt";

TEST(GreatLibraryTextTest, ReadsTheArticleUnderItsKey) {
  // One file text, the key passed to GLEntry and the article expected back; an empty Text covers
  // both an empty article and no match at all.
  struct Case {
    std::string Name;
    std::string File;
    std::string Key;
    std::string Text;
  };
  // Shared file holding one two-line article; the article comes back with its inner CR LF and
  // without the line break before "[END]".
  const std::string ab = CrLfLines({"[UNIT_A]", "Line one", "Line two", "[END]"});
  // These cases show several rules. A leading double quote on the key is dropped before the
  // lookup, even without a closing one. The key line is matched with its letter case. Only the
  // first of two same-named articles is read. A key line with nothing after it gives "".
  const std::vector<Case> cases = {
      {"plain", ab, "UNIT_A", "Line one\r\nLine two"},
      {"quoted key", ab, "\"UNIT_A\"", "Line one\r\nLine two"},
      {"quote at the start only", ab, "\"UNIT_A", "Line one\r\nLine two"},
      {"other letter case", CrLfLines({"[unit_a]", "x", "[END]"}), "UNIT_A", ""},
      {"no such key", ab, "UNIT_B", ""},
      {"empty article", CrLfLines({"[UNIT_A]", "[END]"}), "UNIT_A", ""},
      {"blank lines kept", CrLfLines({"[UNIT_A]", "", "x", "", "[END]"}), "UNIT_A", "\r\nx\r\n"},
      {"first of two", CrLfLines({"[UNIT_A]", "one", "[END]", "[UNIT_A]", "two", "[END]"}),
       "UNIT_A", "one"},
      {"key line last", CrLfLines({"x", "[UNIT_A]"}), "UNIT_A", ""},
      {"among others",
       CrLfLines({"header", "[UNIT_B]", "b", "[END]", "", "[UNIT_A]", "a", "[END]", ""}), "UNIT_A",
       "a"},
      // An article without "[END]" keeps its last line and ends before the next article.
      {"unterminated at the end", CrLfLines({"[UNIT_A]", "a", "b"}), "UNIT_A", "a\r\nb"},
      {"unterminated at the end without line break", "[UNIT_A]\r\na\r\nb", "UNIT_A", "a\r\nb"},
      {"unterminated before another", CrLfLines({"[UNIT_A]", "a", "[UNIT_B]", "b", "[END]"}),
       "UNIT_A", "a"},
      {"empty file", "", "UNIT_A", ""},
      // Saved with lone LF line ends: the key line is found, and the article is given
      // with the CR LF line ends that the editor writes.
      {"line feeds only", "[UNIT_B]\nb\n[END]\n[UNIT_A]\none\ntwo\n[END]\n", "UNIT_A",
       "one\r\ntwo"},
  };
  // Each case gets a fresh kit, so no file or project state carries over from the case before.
  for (const auto& c : cases) {
    GameKit kit;
    kit.Dir.Write(kLibrary, c.File);
    auto project = kit.Load();
    EXPECT_EQ(GreatLibraryText(*project).GLEntry(c.Key), c.Text) << c.Name;
    // A read must leave every byte of the file as it was, line ends included.
    EXPECT_EQ(kit.Dir.Read(kLibrary), c.File) << c.Name;
  }
}

// The file is deleted after loading, so any attempt to open it fails. A "" result, no thrown error
// and no new file show that neither call touched the file for "ARCHER".
TEST(GreatLibraryTextTest, KeyWithoutUnderscoreNeverOpensTheFile) {
  GameKit kit;
  auto project = kit.Load();
  std::filesystem::remove(kit.Dir.Path() + kLibrary);
  EXPECT_EQ(GreatLibraryText(*project).GLEntry("ARCHER"), "");
  // A write with a key lacking "_" is silently dropped, as the "no underscore" write case also
  // shows.
  GreatLibraryText(*project).SetGLEntry("ARCHER", "text");
  EXPECT_FALSE(kit.Dir.Exists(kLibrary));
  // A key with "_" does open it.
  ExpectVarnError(ErrorNumber::FileNotFound, [&] { GreatLibraryText(*project).GLEntry("UNIT_A"); });
}

TEST(GreatLibraryTextTest, WritesTheArticleInPlaceOrAtTheEnd) {
  struct Case {
    std::string Name;
    std::string File;
    std::string Key;
    std::string NewEntry;
    std::string Expected;
  };
  // A rewrite puts the new text between the key line and a fresh "[END]", then adds one empty
  // line, and keeps whatever followed the old "[END]". An unterminated article is cut at the next
  // "[...]" line or at the file's end. A missing key is appended as "[KEY]", the text and "[END]";
  // on an empty file the appended text starts with a line break.
  const std::vector<Case> cases = {
      {"appended", CrLfLines({"Header", "[UNIT_A]", "a", "[END]"}), "UNIT_B", "new",
       CrLfLines({"Header", "[UNIT_A]", "a", "[END]", "[UNIT_B]", "new", "[END]", ""})},
      {"replaced between its key line and its end",
       CrLfLines({"H", "[UNIT_A]", "old1", "old2", "[END]", "", "[UNIT_B]", "b", "[END]"}),
       "UNIT_A", "new",
       CrLfLines({"H", "[UNIT_A]", "new", "[END]", "", "", "[UNIT_B]", "b", "[END]"})},
      {"quoted key", CrLfLines({"[UNIT_A]", "old", "[END]"}), "\"UNIT_A\"", "new",
       CrLfLines({"[UNIT_A]", "new", "[END]", ""})},
      {"empty text", CrLfLines({"[UNIT_A]", "old", "[END]"}), "UNIT_A", "",
       CrLfLines({"[UNIT_A]", "", "[END]", ""})},
      {"several lines", CrLfLines({"[UNIT_A]", "old", "[END]"}), "UNIT_A", "x\r\ny",
       CrLfLines({"[UNIT_A]", "x", "y", "[END]", ""})},
      {"empty file", "", "UNIT_A", "new", CrLfLines({"", "[UNIT_A]", "new", "[END]", ""})},
      {"other letter case", CrLfLines({"[unit_a]", "x", "[END]"}), "UNIT_A", "new",
       CrLfLines({"[unit_a]", "x", "[END]", "[UNIT_A]", "new", "[END]", ""})},
      {"key line last", CrLfLines({"x", "[UNIT_A]"}), "UNIT_A", "new",
       CrLfLines({"x", "[UNIT_A]", "new", "[END]", ""})},
      {"first of two", CrLfLines({"[UNIT_A]", "one", "[END]", "[UNIT_A]", "two", "[END]"}),
       "UNIT_A", "new", CrLfLines({"[UNIT_A]", "new", "[END]", "", "[UNIT_A]", "two", "[END]"})},
      {"unterminated before another", CrLfLines({"[UNIT_A]", "a", "[UNIT_B]", "b", "[END]"}),
       "UNIT_A", "new", CrLfLines({"[UNIT_A]", "new", "[END]", "", "[UNIT_B]", "b", "[END]"})},
      {"unterminated at the end", CrLfLines({"[UNIT_A]", "a", "b"}), "UNIT_A", "new",
       CrLfLines({"[UNIT_A]", "new", "[END]", ""})},
      {"no underscore", CrLfLines({"[ARCHER]", "a", "[END]"}), "ARCHER", "new",
       CrLfLines({"[ARCHER]", "a", "[END]"})},
  };
  for (const auto& c : cases) {
    GameKit kit;
    kit.Dir.Write(kLibrary, c.File);
    auto project = kit.Load();
    // SetGLEntry accepts the key in the same quoted or bare forms as GLEntry.
    GreatLibraryText(*project).SetGLEntry(c.Key, c.NewEntry);
    EXPECT_EQ(kit.Dir.Read(kLibrary), c.Expected) << c.Name;
  }
}

TEST(GreatLibraryTextTest, TwoRewritesInARow) {
  GameKit kit;
  kit.Dir.Write(kLibrary, CrLfLines({"[UNIT_A]", "a", "[END]", "", "[UNIT_B]", "b", "[END]"}));
  auto project = kit.Load();
  GreatLibraryText(*project).SetGLEntry("UNIT_A", "first");
  GreatLibraryText(*project).SetGLEntry("UNIT_A", "second");
  // Each rewrite adds its own empty line after "[END]" and keeps the one that followed.
  EXPECT_EQ(kit.Dir.Read(kLibrary),
            CrLfLines({"[UNIT_A]", "second", "[END]", "", "", "", "[UNIT_B]", "b", "[END]"}));
  // Both articles are still found after the extra empty lines, so the gap does not disturb the
  // lookup of the article that follows.
  EXPECT_EQ(GreatLibraryText(*project).GLEntry("UNIT_A"), "second");
  EXPECT_EQ(GreatLibraryText(*project).GLEntry("UNIT_B"), "b");

  // The first call appends UNIT_C at the end; the second finds it and rewrites it in place, which
  // leaves one more empty line at the file's end.
  GreatLibraryText(*project).SetGLEntry("UNIT_C", "c1");
  GreatLibraryText(*project).SetGLEntry("UNIT_C", "c2");
  EXPECT_EQ(kit.Dir.Read(kLibrary),
            CrLfLines({"[UNIT_A]", "second", "[END]", "", "", "", "[UNIT_B]", "b", "[END]",
                       "[UNIT_C]", "c2", "[END]", "", ""}));
  EXPECT_EQ(GreatLibraryText(*project).GLEntry("UNIT_C"), "c2");
}

// The file is deleted after the project loads, so a write with a key containing "_" must raise
// FileNotFound.
TEST(GreatLibraryTextTest, MissingFileIsNotCreatedByAWrite) {
  GameKit kit;
  auto project = kit.Load();
  std::filesystem::remove(kit.Dir.Path() + kLibrary);
  ExpectVarnError(ErrorNumber::FileNotFound,
                  [&] { GreatLibraryText(*project).SetGLEntry("UNIT_A", "text"); });
  // The failed write must not create the file as a side effect.
  EXPECT_FALSE(kit.Dir.Exists(kLibrary));
}

TEST(GreatLibraryTextTest, EntryGLEntryFollowsTheGreatLibraryField) {
  GameKit kit;
  auto project = kit.Load();
  const auto& iconFile = project->Files().Item("icon.str");
  const auto& unitsFile = project->Files().Item("units.str");

  std::string iconKey = "ICON_A";
  const auto icon = iconFile->Entries().Add(iconFile->Structure(), iconKey);
  icon->Name = "ICON_A";

  // The units structure must declare a Great Library field, or the lookups below would test
  // nothing.
  const auto& glField = unitsFile->Structure()->GLField();
  ASSERT_TRUE(glField);
  // Builds a units entry. A null glValue leaves the Great Library field without an instance; a
  // non-null one adds an instance keyed by the field's Key holding that value.
  auto makeUnit = [&](const std::string& name, const std::string* glValue) {
    std::string key = name;
    const auto unit = unitsFile->Entries().Add(unitsFile->Structure(), key);
    unit->Name = name;
    if (glValue != nullptr) {
      unit->FieldInstances().Add(glField.get(), glField->Key)->SetValue(*glValue);
    }
    return unit;
  };
  const std::string named = "ICON_A";
  const std::string unknown = "ICON_Z";
  // EXPECT_EQ on the shared pointers compares identity, so the result must be the very icon entry
  // added above.
  EXPECT_EQ(makeUnit("ADV_A", &named)->GLEntry(project.get()), icon);
  EXPECT_EQ(makeUnit("ADV_B", &unknown)->GLEntry(project.get()), nullptr);
  EXPECT_EQ(makeUnit("ADV_C", nullptr)->GLEntry(project.get()), nullptr);
  // An icon entry has no Great Library field of its own.
  EXPECT_EQ(icon->GLEntry(project.get()), nullptr);
}

}  // namespace
}  // namespace varn::test
