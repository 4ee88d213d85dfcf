#pragma once

namespace varn {

struct WindowFactories;

// Fills the main window's hooks for the project window and the project properties dialog.
void InstallProjectWindowFactories(WindowFactories& factories);

}  // namespace varn
