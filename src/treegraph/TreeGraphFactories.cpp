/*
 * Sets the tree graph hook so that it builds an frmTreeGraph for the given host and file.
 */
#include "treegraph/TreeGraphFactories.h"

#include "shell/WindowFactories.h"
#include "treegraph/frmTreeGraph.h"

namespace varn {

void InstallTreeGraphFactories(WindowFactories& factories) {
  factories.CreateTreeGraph = [](WindowHost& host, File& file) -> QWidget* {
    return new frmTreeGraph(host, file);
  };
}

}  // namespace varn
