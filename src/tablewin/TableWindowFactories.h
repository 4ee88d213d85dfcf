#pragma once

namespace varn {

struct WindowFactories;

// Fills the hook of the table of a file's entries.
void InstallTableWindowFactories(WindowFactories& factories);

}  // namespace varn
