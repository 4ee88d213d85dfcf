#include "windows/StandardWindows.h"

#include "editor/EditorWindowFactories.h"
#include "greatlibrarywin/GreatLibraryWindowFactories.h"
#include "massmodify/MassModifyFactories.h"
#include "projectwin/ProjectWindowFactories.h"
#include "tablewin/TableWindowFactories.h"
#include "toolwin/ToolWindowFactories.h"
#include "treegraph/TreeGraphFactories.h"

namespace varn {

// A window part joins by adding its installer here; until then its hooks stay empty and
// the main window says the window is not available rather than pretending to have it.
void InstallStandardWindows(WindowFactories& factories) {
  InstallProjectWindowFactories(factories);
  InstallEditorWindowFactories(factories);
  InstallMassModifyFactories(factories);
  InstallGreatLibraryWindowFactories(factories);
  InstallToolWindowFactories(factories);
  InstallTreeGraphFactories(factories);
  InstallTableWindowFactories(factories);
}

}  // namespace varn
