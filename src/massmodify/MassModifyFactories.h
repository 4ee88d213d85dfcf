#pragma once

namespace varn {

struct WindowFactories;

// Fills the main window's hook for the mass modify window.
void InstallMassModifyFactories(WindowFactories& factories);

}  // namespace varn
