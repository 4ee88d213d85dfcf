#include <gtest/gtest.h>

#include <random>

#include "entries/DefaultEntry.h"
#include "entries/Entry.h"
#include "structure/Structure.h"
#include "structure/StructureTestKit.h"
#include "support/ScriptedHost.h"
#include "support/TempDir.h"
#include "textio/VarnError.h"

namespace varn {
namespace {

using test::LoadStructureFile;
using test::ScriptedHost;
using test::TempDir;

// Pseudo-random structure text: mostly the pieces of the grammar (so the reader gets deep
// into it), with arbitrary bytes mixed in.
std::string GarbageStructure(unsigned seed) {
  static const char* pieces[] = {
      "0.1",       "1",  "0", "3", "2", "\t", "\t",  "\r\n", "\r\n", "@",  "*g.str", "*other.str",
      "units.str", "//", "F", "A", "B", "-1", "1e9", " ",    "\r",   "\n", "0x",     "9999999999"};
  std::mt19937 random(seed);
  std::string text = random() % 4 == 0 ? "" : "0.1\r\n";
  const int length = static_cast<int>(random() % 60);
  for (int i = 0; i < length; ++i) {
    if (random() % 5 == 0) {
      text += static_cast<char>(random() % 256);
    } else {
      text += pieces[random() % (sizeof pieces / sizeof *pieces)];
    }
  }
  return text;
}

TEST(StructureGarbage, LoadsOrRaisesForAnyBytes) {
  ScriptedHost host;
  TempDir dir;
  host.Values.StructurePath = dir.Path();
  dir.Write("other.str", "0.1\r\n3\r\nV\t0\t1\t0\t1\t0\t0\tv\r\n");
  int loaded = 0;
  for (unsigned seed = 1; seed <= 400; ++seed) {
    SCOPED_TRACE(seed);
    // g.str is the structure under test, so "*g.str" makes a field hold its own structure.
    dir.Write("g.str", GarbageStructure(seed));
    try {
      auto structure = LoadStructureFile(dir.Path(), "g.str");
      ++loaded;
      // Whatever loaded must also give a default entry or a clear error.
      try {
        DefaultEntry(*structure);
      } catch (const VarnError&) {
      }
    } catch (const VarnError& error) {
      EXPECT_NE(error.Number(), 0);
    }
  }
  // The generator must reach past the header, or the test shows little.
  EXPECT_GT(loaded, 10);
}

}  // namespace
}  // namespace varn
