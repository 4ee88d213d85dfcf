#pragma once

#include <CLI/App.hpp>
#include <memory>
#include <string>

namespace varn {

// The commands of varned-cli, each declared once here with its arguments, its options and
// the help text of each. Parsing fills nothing in: what was given is read back from the
// options. The global options (--ini, --yes) are the app's and may stand before or after
// the command; a command's options are its own.
std::unique_ptr<CLI::App> DeclareCommandLine();

// What --version prints.
std::string VersionText();

}  // namespace varn
