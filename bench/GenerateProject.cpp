// Writes the benchmark project to a folder, so the command line can be timed on it:
//   varn_generate FOLDER [TREE_ENTRIES [UNIT_ENTRIES]]
#include <cstdlib>
#include <iostream>
#include <string>

#include "DataGenerator.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 4) {
    std::cerr << "usage: varn_generate FOLDER [TREE_ENTRIES [UNIT_ENTRIES]]\n";
    return 2;
  }
  std::string folder = argv[1];
  if (folder.back() != '/') folder += '/';
  varn::bench::ProjectSizes sizes;
  if (argc > 2) sizes.TreeEntries = std::atoi(argv[2]);
  if (argc > 3) sizes.UnitEntries = std::atoi(argv[3]);
  if (sizes.TreeEntries < 1 || sizes.UnitEntries < 0) {
    std::cerr << "varn_generate: the tree needs at least one entry\n";
    return 2;
  }
  const auto project = varn::bench::GenerateProject(folder, sizes);
  std::cout << project.ProjectFile << '\n' << project.TreeData << '\n' << project.UnitData << '\n';
  return 0;
}
