#pragma once

namespace varn {

struct WindowFactories;

// Fills the hooks of every window part present in this build. The program calls it on its
// main window's factories before Start; UI tests that use the real windows do the same.
void InstallStandardWindows(WindowFactories& factories);

}  // namespace varn
