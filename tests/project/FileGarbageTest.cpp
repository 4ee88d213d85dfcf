#include <gtest/gtest.h>

#include <random>

#include "project/File.h"
#include "project/FileTestKit.h"
#include "structure/Structure.h"
#include "textio/FileAccess.h"
#include "textio/FileSystem.h"
#include "textio/VarnError.h"

namespace varn {
namespace {

using test::FileKit;

// Pseudo-random data text over the words of the structures below, with arbitrary bytes
// mixed in.
std::string GarbageData(unsigned seed) {
  static const char* pieces[] = {
      "{", "}", "{", "}",  "ATTACK", "FLAG", "TAG", "W", "V", "INNER", "RANGE", "VALUE", "5",
      "x", " ", " ", "\t", "\r\n",   "\r",   "\n",  ";", "2", "-3",    "Sword", "attack"};
  std::mt19937 random(seed);
  std::string text;
  const int length = static_cast<int>(random() % 80);
  for (int i = 0; i < length; ++i) {
    if (random() % 6 == 0) {
      text += static_cast<char>(random() % 256);
    } else {
      text += pieces[random() % (sizeof pieces / sizeof *pieces)];
    }
  }
  return text;
}

// A lone LF does not end a line, but the reader trims it from the ends of a line, so a word
// that begins or ends with one cannot keep it through a round trip.
bool HasLoneLineFeed(const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return true;
  }
  return false;
}

// Every data file either imports (then exports in a form that reads back to the same
// export) or stops with a reported problem or a VarnError; nothing crashes or hangs.
TEST(FileGarbage, ImportsReportsOrRaisesForAnyBytes) {
  FileKit kit;
  const std::string entries = std::string(VARN_FIXTURES) + "/entries/";
  kit.Host.Values.StructurePath = entries;
  std::vector<std::shared_ptr<File>> files;
  int number = 0;
  for (const char* structure : {"sword.str", "value.str", "deep.str", "mark.str"}) {
    const std::string key = "s" + std::to_string(number) + ".str";
    auto file = kit.Add(key, FileSystem::ReadAll(entries + structure),
                        "d" + std::to_string(number++) + ".txt", nullptr);
    files.push_back(file);
  }
  // A numbered copy of the first structure reads the count word too.
  auto numbered = kit.Add(
      "n.str",
      "0.1\r\n1\r\n1\r\n0\r\n0\r\n0\r\n" + FileSystem::ReadAll(entries + "sword.str").substr(20),
      "n.txt", nullptr);
  ASSERT_TRUE(numbered->Structure()->Numbered);
  files.push_back(numbered);

  int roundTrips = 0;
  for (unsigned seed = 1; seed <= 300; ++seed) {
    for (const auto& file : files) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << " " << file->Key);
      const std::string name = file->DataSource().FileName();
      const std::string garbage = GarbageData(seed);
      kit.Dir.Write(name, garbage);
      kit.Events.clear();
      file->Imported = false;
      try {
        file->Import(nullptr);
      } catch (const VarnError&) {
        continue;
      }
      // Exports are slow (each is written safely to disk), so a sample of them is enough.
      if (!file->Imported || !kit.Events.empty() || HasLoneLineFeed(garbage) || roundTrips >= 40) {
        continue;
      }
      file->Export(nullptr);
      const std::string written = kit.Dir.Read(name);
      file->Import(nullptr);
      ASSERT_TRUE(file->Imported);
      ASSERT_TRUE(kit.Events.empty()) << ImportWarningText(kit.Events.front());
      file->Export(nullptr);
      EXPECT_EQ(kit.Dir.Read(name), written);
      ++roundTrips;
    }
  }
  EXPECT_EQ(roundTrips, 40);
}

}  // namespace
}  // namespace varn
