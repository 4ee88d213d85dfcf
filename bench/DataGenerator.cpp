#include "DataGenerator.h"

#include <filesystem>
#include <fstream>

namespace varn::bench {

namespace {

void Write(const std::string& name, const std::string& content) {
  std::ofstream out(name, std::ios::binary);
  out << content;
}

}  // namespace

std::string GenerateProject(const std::string& folder, int entries) {
  std::filesystem::create_directories(folder);
  Write(folder + "items.str",
        "0.1\r\n1\r\n0\t1\t0\t0\r\n"
        "COST\t1\t1\t0\t1\t0\t10\tCost\r\n"
        "PREREQ\t0\t0\t1\t1\titems.str\tITEM0\tPrerequisite\r\n"
        "TAG\t0\t0\t1\t1\t0\tx\tA free word\r\n"
        "STATS\t1\t1\t0\t1\t*stats.str\t0\tNested values\r\n"
        "FLAG\t0\t0\t0\t0\tA flag\r\n@\r\nPREREQ\r\nAllows\titems.str\tPREREQ\r\n@\r\n");
  Write(folder + "stats.str",
        "0.1\r\n1\r\n0\t0\t0\t0\r\nATTACK\t1\t1\t0\t1\t0\t1\tAttack\r\n"
        "DEFENSE\t1\t1\t0\t1\t0\t1\tDefence\r\n");
  Write(folder + "icons.str", "0.1\r\n1\r\n0\t0\t0\t1\r\nKEY\t1\t1\t0\t1\t0\tx\tKey\r\n");
  std::string data;
  for (int i = 0; i < entries; ++i) {
    data += "ITEM" + std::to_string(i) + " {\r\n COST " + std::to_string(10 + i % 90) + "\r\n";
    if (i > 0) data += " PREREQ ITEM" + std::to_string(i / 2) + "\r\n";
    if (i > 1) data += " PREREQ ITEM" + std::to_string(i - 1) + "\r\n";
    data += " TAG alpha\r\n TAG beta\r\n STATS  {\r\n  ATTACK " + std::to_string(i % 7) +
            "\r\n  DEFENSE 2\r\n}\r\n\r\n";
    if (i % 3 == 0) data += " FLAG\r\n";
    data += "}\r\n\r\n";
  }
  Write(folder + "items.txt", data);
  Write(folder + "icons.txt", "ICON_A {\r\n KEY GL_A\r\n}\r\n\r\n");
  const std::string project = "0.1\r\nB_\r\nBench\r\n%059\r\n%032%009\r\ngamefile.txt\r\n" +
                              folder + "\r\nnews.txt\r\n" + folder + "\r\nlib.txt\r\n" + folder +
                              "\r\n" + folder + "\r\nitems.str\r\n" + folder +
                              "\r\nitems.txt\r\nTrue\r\n0\r\n" + folder + "\r\nicons.str\r\n" +
                              folder + "\r\nicons.txt\r\nFalse\r\n0\r\n@\r\n";
  Write(folder + "bench.vep", project);
  return "bench.vep";
}

}  // namespace varn::bench
