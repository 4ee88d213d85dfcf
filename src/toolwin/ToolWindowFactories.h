#pragma once

namespace varn {

struct WindowFactories;

// Fills the hooks of the problems list, the find in project window and the window comparing
// the project with the game.
void InstallToolWindowFactories(WindowFactories& factories);

}  // namespace varn
