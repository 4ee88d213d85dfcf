#pragma once

namespace varn {

struct WindowFactories;

// Fills the hooks of the problems list and the find in project window.
void InstallToolWindowFactories(WindowFactories& factories);

}  // namespace varn
