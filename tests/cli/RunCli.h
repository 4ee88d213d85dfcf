#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/CommandLine.h"

namespace varn::test {

// What a run of the command line gave: its exit status and what it printed.
struct CliResult {
  int Status;
  std::string Out;
  std::string Err;
};

inline CliResult RunCli(const std::vector<std::string>& arguments) {
  std::ostringstream out;
  std::ostringstream err;
  const int status = RunCommandLine(arguments, out, err);
  return {status, out.str(), err.str()};
}

}  // namespace varn::test
