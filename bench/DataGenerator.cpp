/*
 * Writes a complete benchmark project to disk and reports the byte counts the benchmarks divide
 * by. GenerateProject makes the folders first, then the settings, structure, data, strings,
 * library, readme, game list and project files, all under the given folder, which must end in "/"
 * because every path is built by concatenation. One seeded Sequence drives every random choice, so
 * the same sizes give the same bytes on every run. WriteWideFile builds a separate 50-field file,
 * and WideKindOf keeps its structure and data loops in step.
 */
#include "DataGenerator.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace varn::bench {

namespace {

// Binary mode keeps the "\r\n" line ends exactly as written on every platform.
void Write(const std::string& name, const std::string& content) {
  std::ofstream out(name, std::ios::binary);
  out << content;
}

// A fixed pseudo-random sequence, so every run generates the same bytes.
class Sequence {
 public:
  // A 64-bit multiply-add that wraps as unsigned, then bits from 33 upward reduced modulo below,
  // so the result lies in [0, below); below must not be zero.
  unsigned Next(unsigned below) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<unsigned>((state_ >> 33) % below);
  }

 private:
  // Each new Sequence starts from this seed, so GenerateProject and WriteWideFile each begin the
  // same series.
  unsigned long long state_ = 8;
};

const char* const kTreeStructure =
    "// Research tree\r\n0.1\r\n1\r\n"
    "// Numbered, Tree, HasGL, HasArticle, IsGL\r\n0\t1\t1\t1\t0\r\n"
    "COST\t1\t1\t0\t1\t0\t10\tResearch points\r\n"
    "NEEDS\t0\t0\t1\t1\ttree.str\tLORE_0\tLore needed first\r\n"
    "ERA\t1\t1\t0\t1\t0\t1\tAge\r\n"
    "SECRET\t0\t0\t0\t0\tHidden until learned\r\n"
    "GLICON\t1\t1\t0\t1\ticons.str\tICON_0\tGreat Library icon\r\n"
    "@\r\nNEEDS\r\nneeded by\ttree.str\tNEEDS\r\ntrains\tunits.str\tREQUIRES\r\n@\r\n"
    "GLICON\r\nLORE_\r\nLore\r\n_NOTE\r\n";

const char* const kUnitStructure =
    "// Troops\r\n0.1\r\n1\r\n"
    "// Numbered, Tree, HasGL, HasArticle, IsGL\r\n0\t0\t1\t0\t0\r\n"
    "COST\t1\t1\t0\t1\t0\t30\tShells\r\n"
    "REQUIRES\t1\t1\t0\t1\ttree.str\tLORE_0\tLore needed\r\n"
    "BOAT\t0\t0\t0\t0\tMoves on water only\r\n"
    "GLICON\t1\t1\t0\t1\ticons.str\tICON_0\tGreat Library icon\r\n"
    "STATS\t1\t1\t0\t1\t*stats.str\t0\tFighting values\r\n"
    "@\r\nGLICON\r\nUNIT_*<1\r\nUnits\r\n";

const char* const kStatsStructure =
    "0.1\r\n1\r\n0\t0\t0\t0\r\n"
    "ATTACK\t1\t1\t0\t1\t0\t1\tAttack\r\n"
    "DEFENSE\t1\t1\t0\t1\t0\t1\tDefence\r\n"
    "MOVES\t1\t1\t0\t1\t0\t1\tMoves\r\n";

const char* const kIconStructure =
    "0.1\r\n1\r\n0\t0\t0\t1\r\n"
    "LIBRARY\t1\t1\t0\t1\t0\tLIB_%n\tArticle key\r\n";

const char* const kStringsStructure = "0.1\r\n2\r\ngl_str.txt\r\n%c\r\n%035\r\n%009\r\n";
const char* const kPlainStructure = "0.1\r\n0\r\n";

}  // namespace

GeneratedProject GenerateProject(const std::string& folder, const ProjectSizes& sizes) {
  const std::string game = folder + "game/";
  const std::string structures = folder + "structures/";
  // Write does not create folders, so these must exist before the first file is written.
  std::filesystem::create_directories(game);
  std::filesystem::create_directories(structures);
  std::filesystem::create_directories(folder + "tmp");

  Write(folder + "VarnEd.ini", "0.1\r\nLanguage\tEnglish\r\nVarnPath\t" + game +
                                   "\r\nProjectPath\t" + folder + "\r\nStructurePath\t" +
                                   structures + "\r\nTempPath\t" + folder +
                                   "tmp/\r\nDefaultProject\tbench.vep\r\n");
  Write(structures + "tree.str", kTreeStructure);
  Write(structures + "units.str", kUnitStructure);
  Write(structures + "stats.str", kStatsStructure);
  Write(structures + "icons.str", kIconStructure);
  Write(structures + "textdb.str", kStringsStructure);
  Write(structures + "readme.str", kPlainStructure);

  // One sequence serves icons, tree and units in turn, so adding or moving a Next call changes
  // every value drawn after it.
  Sequence random;
  std::string icons;
  for (int i = 0; i < sizes.Icons; ++i) {
    icons +=
        "ICON_" + std::to_string(i) + " {\r\n LIBRARY LIB_" + std::to_string(i) + "\r\n}\r\n\r\n";
  }
  Write(game + "icons.txt", icons);

  std::string tree;
  std::string names;
  std::string articles;
  for (int i = 0; i < sizes.TreeEntries; ++i) {
    const std::string name = "LORE_" + std::to_string(i);
    tree += name + " {\r\n COST " + std::to_string(10 + random.Next(90)) + "\r\n";
    // The first entry has nothing before it to need; every other entry gets 0, 1 or 2 needs.
    const int needs = i == 0 ? 0 : static_cast<int>(random.Next(3));
    for (int n = 0; n < needs; ++n) {
      // A need points back at most 50 entries: i - 1 - Next(span) lies in [i - span, i - 1]. For i
      // = 5 that is LORE_0 to LORE_4. Two draws may name the same entry.
      const int span = i < 50 ? i : 50;
      tree += " NEEDS LORE_" + std::to_string(i - 1 - static_cast<int>(random.Next(span))) + "\r\n";
    }
    tree += " ERA " + std::to_string(1 + random.Next(3)) + "\r\n";
    if (random.Next(10) == 0) tree += " SECRET\r\n";
    tree += " GLICON ICON_" + std::to_string(random.Next(sizes.Icons)) + "\r\n}\r\n\r\n";
    // Names and articles are gathered apart so the strings file lists all names, then all
    // articles.
    names += name + "\t\"Lore " + std::to_string(i) + "\"\r\n";
    articles += name + "_NOTE\t\"Lore number " + std::to_string(i) + " of the tree.\"\r\n";
  }
  std::string units;
  std::string unitNames;
  for (int i = 0; i < sizes.UnitEntries; ++i) {
    const std::string name = "UNIT_" + std::to_string(i);
    units += name + " {\r\n COST " + std::to_string(20 + random.Next(80)) + "\r\n REQUIRES LORE_" +
             std::to_string(random.Next(sizes.TreeEntries > 0 ? sizes.TreeEntries : 1)) + "\r\n";
    if (random.Next(5) == 0) units += " BOAT\r\n";
    units += " GLICON ICON_" + std::to_string(random.Next(sizes.Icons)) +
             "\r\n STATS  {\r\n  ATTACK " + std::to_string(random.Next(9)) + "\r\n  DEFENSE " +
             std::to_string(random.Next(9)) + "\r\n  MOVES " + std::to_string(1 + random.Next(4)) +
             "\r\n}\r\n\r\n\r\n}\r\n\r\n";
    unitNames += name + "\t\"Troop " + std::to_string(i) + "\"\r\n";
  }
  GeneratedProject result;
  result.TreeData = game + "tree.txt";
  result.UnitData = game + "units.txt";
  Write(result.TreeData, tree);
  Write(result.UnitData, units);
  // Only the two big data files count, matching the bytes_per_second the core benchmarks report.
  result.DataBytes = tree.size() + units.size();
  const std::string strings = "# Display names\r\n" + names + "\r\n" + articles + unitNames;
  Write(game + "gl_str.txt", strings);
  result.StringsBytes = strings.size();
  Write(game + "textdb.txt", "TEXT_TABLES {\r\n \"gl_str.txt\"\r\n}\r\n");
  // An article for every icon entry, as a finished modification has.
  std::string library;
  for (int i = 0; i < sizes.Icons; ++i) {
    library +=
        "[LIB_" + std::to_string(i) + "]\r\nArticle " + std::to_string(i) + ".\r\n[END]\r\n\r\n";
  }
  Write(game + "library.txt", library);
  Write(game + "newsprite.txt", "\r\n");
  std::string readme;
  readme.reserve(sizes.PlainTextBytes + 80);
  // Whole lines are appended until the size is reached, then resize cuts the text to exactly
  // PlainTextBytes. With the default 32, the first line is already longer, so the file is its
  // first 32 bytes; with 0 the loop never runs and the file is empty.
  for (std::size_t line = 1; readme.size() < sizes.PlainTextBytes; ++line) {
    readme +=
        "Line " + std::to_string(line) + " of the notes that come with the generated game.\r\n";
  }
  readme.resize(sizes.PlainTextBytes);
  Write(game + "readme.txt", readme);
  Write(game + "gamefile.txt",
        "tree.txt\r\nunits.txt\r\ntextdb.txt\r\nicons.txt\r\nBench\r\nnewsprite.txt\r\n");

  result.SettingsFile = folder + "VarnEd.ini";
  result.ProjectFile = folder + "bench.vep";
  Write(
      result.ProjectFile,
      "0.1\r\nBENCH_\r\nBench\r\n%059\r\n%032%009\r\ngamefile.txt\r\n%c\r\nnewsprite.txt\r\n%c\r\n"
      "library.txt\r\n%c\r\n"
      "%s\ttree.str\t%c\ttree.txt\tTrue\t0\r\n"
      "%s\tunits.str\t%c\tunits.txt\tTrue\t0\r\n"
      "%s\ttextdb.str\t%c\ttextdb.txt\tTrue\t0\r\n"
      "%s\treadme.str\t%c\treadme.txt\tTrue\t0\r\n"
      "%s\ticons.str\t%c\ticons.txt\tTrue\t0\r\n@\r\n");
  return result;
}

namespace {

// The kind of field I (1 to 50) of the wide file.
enum class WideKind { Number, Word, Flag, Repeating, Nested };
// 50 and 49 are tested before the modulo rules; that leaves 5 Word fields (3, 13, ..., 43), 5 Flag
// fields (7, ..., 47) and 38 Number fields.
WideKind WideKindOf(int i) {
  if (i == 50) return WideKind::Nested;
  if (i == 49) return WideKind::Repeating;
  if (i % 10 == 3) return WideKind::Word;
  if (i % 10 == 7) return WideKind::Flag;
  return WideKind::Number;
}

// Two digits only, so valid for 0 to 99: 7 gives "F07", 50 gives "F50".
std::string WideName(int i) {
  std::string name = "F00";
  name[1] = static_cast<char>('0' + i / 10);
  name[2] = static_cast<char>('0' + i % 10);
  return name;
}

}  // namespace

std::size_t WriteWideFile(const std::string& folder, int entries) {
  std::string structure = "// A wide file\r\n0.1\r\n1\r\n0\t0\t0\t0\r\n";
  // The structure loop and the data loop below both walk 1 to 50 through WideKindOf, so every data
  // field has a structure line of the same kind.
  for (int i = 1; i <= 50; ++i) {
    const std::string name = WideName(i);
    switch (WideKindOf(i)) {
      case WideKind::Number:
        structure += name + "\t1\t1\t0\t1\t0\t0\tA number\r\n";
        break;
      case WideKind::Word:
        structure += name + "\t0\t0\t0\t1\t0\tnone\tA word\r\n";
        break;
      case WideKind::Flag:
        structure += name + "\t0\t0\t0\t0\tA mark\r\n";
        break;
      case WideKind::Repeating:
        structure += name + "\t0\t0\t1\t1\t0\tt\tTags\r\n";
        break;
      case WideKind::Nested:
        structure += name + "\t1\t1\t0\t1\t*wstats.str\t0\tNested values\r\n";
        break;
    }
  }
  Write(folder + "wide.str", structure);
  Write(folder + "wstats.str",
        "0.1\r\n1\r\n0\t0\t0\t0\r\nA\t1\t1\t0\t1\t0\t1\tA\r\nB\t1\t1\t0\t1\t0\t1\tB\r\n"
        "C\t0\t0\t0\t1\t0\t1\tC\r\n");
  Sequence random;
  std::string data;
  // Room for about 600 bytes per entry, to avoid repeated growth of the string.
  data.reserve(static_cast<std::size_t>(entries) * 600);
  for (int e = 1; e <= entries; ++e) {
    std::string name = std::to_string(e);
    // Zero-padded to five digits: entry 42 gives "W_00042"; from 100000 on, min leaves no padding
    // and the digits stand as they are.
    name = "W_" + std::string(5 - std::min<std::size_t>(5, name.size()), '0') + name;
    data += name + " {\r\n";
    for (int i = 1; i <= 50; ++i) {
      const std::string field = " " + WideName(i);
      switch (WideKindOf(i)) {
        case WideKind::Number:
          data += field + " " + std::to_string(random.Next(500)) + "\r\n";
          break;
        case WideKind::Word:
          data += field + " word" + std::to_string(random.Next(40)) + "\r\n";
          break;
        case WideKind::Flag:
          // Flags appear only in odd entries, so half the entries lack each flag field.
          if (e % 2 == 1) data += field + "\r\n";
          break;
        case WideKind::Repeating:
          // The repeating field is written twice in every entry.
          data += field + " red\r\n" + field + " blue\r\n";
          break;
        case WideKind::Nested:
          data += field + "  {\r\n  A " + std::to_string(random.Next(20)) + "\r\n  B " +
                  std::to_string(random.Next(20)) + "\r\n}\r\n";
          break;
      }
    }
    data += "}\r\n\r\n";
  }
  Write(folder + "wide.txt", data);
  // The size of wide.txt alone; the two structure files are not counted.
  return data.size();
}

}  // namespace varn::bench
