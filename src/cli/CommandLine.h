#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace varn {

// The headless command line: checks, rebuilds and reads a project the way the editor
// would, for scripts and CI. Out receives the command's result, Err the reasons and
// warnings. Returns the exit status: 0 nothing found, 1 problems printed, 2 the command
// could not run.
int RunCommandLine(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

}  // namespace varn
