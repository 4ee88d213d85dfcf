// The headless command line of the editor.
#include <iostream>
#include <string>
#include <vector>

#include "cli/CommandLine.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  return varn::RunCommandLine(arguments, std::cout, std::cerr);
}
