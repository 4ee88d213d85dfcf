#pragma once

namespace varn {

struct WindowFactories;

// Fills the main window's hook for the Great Library window.
void InstallGreatLibraryWindowFactories(WindowFactories& factories);

}  // namespace varn
