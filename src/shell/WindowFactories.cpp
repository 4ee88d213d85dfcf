#include "shell/WindowFactories.h"

// Each window part of the UI library offers an installer for its hooks. A part that is not
// in the tree yet leaves its hooks empty, and the main window says that the window is
// not available rather than pretending to have it.
#if __has_include("projectwin/ProjectWindowFactories.h")
#include "projectwin/ProjectWindowFactories.h"
#define VARN_HAVE_PROJECT_WINDOWS 1
#endif
#if __has_include("editor/EditorWindowFactories.h")
#include "editor/EditorWindowFactories.h"
#define VARN_HAVE_EDITOR_WINDOWS 1
#endif
#if __has_include("massmodify/MassModifyFactories.h")
#include "massmodify/MassModifyFactories.h"
#define VARN_HAVE_MASS_MODIFY 1
#endif
#if __has_include("greatlibrary/ui/GreatLibraryFactories.h")
#include "greatlibrary/ui/GreatLibraryFactories.h"
#define VARN_HAVE_GREAT_LIBRARY_WINDOW 1
#endif

namespace varn {

void InstallStandardWindows([[maybe_unused]] WindowFactories& factories) {
#ifdef VARN_HAVE_PROJECT_WINDOWS
  InstallProjectWindowFactories(factories);
#endif
#ifdef VARN_HAVE_EDITOR_WINDOWS
  InstallEditorWindowFactories(factories);
#endif
#ifdef VARN_HAVE_MASS_MODIFY
  InstallMassModifyFactories(factories);
#endif
#ifdef VARN_HAVE_GREAT_LIBRARY_WINDOW
  InstallGreatLibraryFactories(factories);
#endif
}

}  // namespace varn
