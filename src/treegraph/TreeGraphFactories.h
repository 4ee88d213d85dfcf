#pragma once

namespace varn {

struct WindowFactories;

// Fills the hook of the tree graph window.
void InstallTreeGraphFactories(WindowFactories& factories);

}  // namespace varn
