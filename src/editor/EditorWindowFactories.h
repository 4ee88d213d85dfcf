#pragma once

namespace varn {

struct WindowFactories;

// Fills the main window's hooks for the editing windows, by structure format.
void InstallEditorWindowFactories(WindowFactories& factories);

}  // namespace varn
