#pragma once

#include <functional>
#include <map>

class QWidget;

namespace varn {

class EditingForm;
class WindowHost;

// How the main window makes the windows that live in other parts of the UI library
// (project windows, editing windows, mass modify, Great Library). Each part offers an
// installer that fills its hooks, and InstallStandardWindows (windows/StandardWindows.h),
// which sits above every window part, calls every installer:
//   projectwin/ProjectWindowFactories.h  void InstallProjectWindowFactories(WindowFactories&);
//   editor/EditorWindowFactories.h       void InstallEditorWindowFactories(WindowFactories&);
// Parts still to come (the entry editor for formats 1 and 3, mass modify, the Great
// Library window) add their hooks the same way. A hook left empty means that window is
// not part of this build, and the main window says so instead of pretending. Tests may
// replace hooks on frmMain::Factories().
struct WindowFactories {
  // Creates the project window, unparented and not yet shown (frmMain places it with
  // ShowChild). Called when the window is needed and none is open.
  std::function<QWidget*(WindowHost&)> CreateProjectWindow;
  // Refreshes the project window created above (frmProject::Update).
  std::function<void(QWidget*)> UpdateProjectWindow;

  // Shows the project properties dialog for the open project, modally; returns when it
  // has closed (it has then applied its changes, run the missing-files dialog and
  // written the project file).
  std::function<void(WindowHost&)> RunProjectProperties;

  // Editing windows by structure format (0 and 2: frmEditingNoStructure; 1 and 3:
  // frmEditingEntriesAndFields). Each returns a new, unparented window; the registry owns it.
  std::map<int, std::function<EditingForm*(WindowHost&)>> CreateEditingWindow;

  // Tools > Mass modify for the active child window (does nothing unless it is an entry
  // editor), and Tools > Great Library (modal) with the active child window or null.
  std::function<void(WindowHost&, QWidget* activeChild)> RunMassModify;
  std::function<void(WindowHost&, QWidget* activeChild)> RunGreatLibrary;
};

}  // namespace varn
