/*
 * Feeds the project loader, the strings-file link step and the Great Library text reader with
 * seeded random or mutated bytes, and checks that each one either works or raises VarnError.
 * RandomByte favours bytes that matter to these formats. RandomText builds whole strings from
 * those bytes, and Mutate makes a few edits to a valid text so that parsing gets further in. Each
 * test seeds its own mt19937 per round, so the seed shown by SCOPED_TRACE reproduces a failure.
 * The tests also check that loading leaves the project file's bytes as they were, and that an
 * entry written to the Great Library reads back through a garbage file.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "entries/Entries.h"
#include "entries/Entry.h"
#include "greatlibrary/GreatLibraryText.h"
#include "project/File.h"
#include "project/GreatLibraryNames.h"
#include "project/VarnProject.h"
#include "project/VarnProjectTestKit.h"
#include "textio/FileAccess.h"
#include "textio/VarnError.h"

namespace varn::test {
namespace {

// Bytes that mean something to these formats turn up more often than the others.
char RandomByte(std::mt19937& random) {
  static const std::string kMeaningful = "\t\r\n%/\"@_[]*<>0123456789 ";
  // A draw of 0 out of 0..3 (one in four) takes a byte from kMeaningful; the other three draws
  // take any byte from 0 to 255.
  std::uniform_int_distribution<int> pick(0, 3);
  if (pick(random) == 0) {
    std::uniform_int_distribution<std::size_t> at(0, kMeaningful.size() - 1);
    return kMeaningful[at(random)];
  }
  std::uniform_int_distribution<int> byte(0, 255);
  return static_cast<char>(byte(random));
}

std::string RandomText(std::mt19937& random, std::size_t maxLength) {
  // The length bound is inclusive and starts at 0, so an empty text can come out; RandomText(r, 0)
  // returns "".
  std::uniform_int_distribution<std::size_t> length(0, maxLength);
  std::string text(length(random), ' ');
  for (auto& c : text) c = RandomByte(random);
  return text;
}

// Text with a few of its bytes replaced, dropped or doubled.
std::string Mutate(std::mt19937& random, std::string text) {
  std::uniform_int_distribution<int> edits(1, 6);
  // Makes one to six edits. The loop stops early if erasures empty the text, because the position
  // range 0..size-1 needs at least one byte.
  for (int n = edits(random); n > 0 && !text.empty(); --n) {
    std::uniform_int_distribution<std::size_t> at(0, text.size() - 1);
    const std::size_t i = at(random);
    switch (std::uniform_int_distribution<int>(0, 2)(random)) {
      case 0:
        text[i] = RandomByte(random);
        break;
      case 1:
        text.erase(i, 1);
        break;
      default:
        text.insert(i, 1, RandomByte(random));
        break;
    }
  }
  return text;
}

// Loading either succeeds or raises VarnError; any other exception fails the test.
void LoadOrVarnError(GameKit& kit) {
  try {
    auto project = kit.Load("garbage.vep");
    // Destroy runs only after a load that succeeded, releasing that project's files before the
    // next seed.
    project->Destroy();
  } catch (const VarnError&) {
  }
}

TEST(VarnProjectGarbageTest, ProjectFileOfArbitraryBytes) {
  for (unsigned seed = 1; seed <= 150; ++seed) {
    std::mt19937 random(seed);
    GameKit kit;
    std::string text;
    // seed % 3 rotates through pure noise, a valid header followed by noise, and a mutated copy of
    // the base project, so the 150 seeds give 50 of each kind.
    switch (seed % 3) {
      case 0:
        text = RandomText(random, 600);
        break;
      case 1:
        text = GameKit::Header() + RandomText(random, 300);
        break;
      default:
        text = Mutate(random, GameKit::BaseProject());
        break;
    }
    kit.Dir.Write("prj/garbage.vep", text);
    SCOPED_TRACE(seed);
    LoadOrVarnError(kit);
    // Whatever the bytes were, loading them must not rewrite the project file.
    EXPECT_EQ(kit.Dir.Read("prj/garbage.vep"), text);
  }
}

TEST(VarnProjectGarbageTest, StringsFilesOfArbitraryBytes) {
  for (unsigned seed = 1; seed <= 150; ++seed) {
    std::mt19937 random(seed);
    GameKit kit;
    SCOPED_TRACE(seed);
    // The list of string files that the strings file's data file holds.
    kit.Dir.Write("prj/strings.txt", seed % 2 == 0 ? RandomText(random, 300)
                                                   : Mutate(random, CrLfLines({"\"gl_str.txt\""})));
    // A listing that the loader refuses ends this seed; only a project that loaded goes on to the
    // import.
    std::unique_ptr<VarnProject> project;
    try {
      project = kit.Load();
    } catch (const VarnError&) {
      continue;
    }
    // The Great Library strings file itself.
    const std::string strings = RandomText(random, 400);
    // The garbage strings file is written under whatever name the link step chose for the GL
    // strings file.
    kit.Dir.Write("game/data/english/" + project->GLStrFile()->FileName(), strings);
    const auto& units = project->Files().Item("units.str");
    Entries entries;
    // The keys include a lone quote and one without the units structure's prefix, so the import
    // meets odd names as well as ordinary ones.
    for (const char* name : {"ADV_A", "ADV_B", "\"", "_ART"}) {
      std::string key = name;
      entries.Add(units->Structure(), key)->Name = name;
    }
    try {
      GreatLibraryNames(*project).ImportGLNames(entries);
      // When the import does not raise, every entry must end up with a non-empty Great Library
      // name, including keys that matched nothing.
      for (const auto& entry : entries) EXPECT_FALSE(entry->GLName.empty());
    } catch (const VarnError&) {
    }
  }
}

TEST(VarnProjectGarbageTest, GreatLibraryTextOfArbitraryBytes) {
  GameKit kit;
  auto project = kit.Load();
  for (unsigned seed = 1; seed <= 100; ++seed) {
    std::mt19937 random(seed);
    SCOPED_TRACE(seed);
    kit.Dir.Write("game/Great_Library.txt", RandomText(random, 400));
    // A new GreatLibraryText is built after each seed's file is written.
    GreatLibraryText library(*project);
    // This first read's result is ignored; it only has to return without throwing, since nothing
    // here catches.
    library.GLEntry("UNIT_A");
    library.SetGLEntry("UNIT_A", "Text");
    EXPECT_EQ(library.GLEntry("UNIT_A"), "Text");
  }
}

}  // namespace
}  // namespace varn::test
