#pragma once

#include <functional>
#include <map>
#include <memory>

#include "widgets/WindowHost.h"

class QWidget;

namespace varn {

class EditingForm;
class Field;
class File;

// How the main window makes the windows that live in other parts of the UI library
// (project windows, editing windows, mass modify, Great Library). Each part offers an
// installer that fills its hooks, and InstallStandardWindows (windows/StandardWindows.h),
// which sits above every window part, calls every installer:
//   projectwin/ProjectWindowFactories.h  void InstallProjectWindowFactories(WindowFactories&);
//   editor/EditorWindowFactories.h       void InstallEditorWindowFactories(WindowFactories&);
//   massmodify/MassModifyFactories.h     void InstallMassModifyFactories(WindowFactories&);
//   greatlibrarywin/GreatLibraryWindowFactories.h
//                                        void InstallGreatLibraryWindowFactories(WindowFactories&);
//   toolwin/ToolWindowFactories.h        void InstallToolWindowFactories(WindowFactories&);
//   treegraph/TreeGraphFactories.h       void InstallTreeGraphFactories(WindowFactories&);
//   tablewin/TableWindowFactories.h      void InstallTableWindowFactories(WindowFactories&);
// A hook left empty means that window is not part of this build, and the main window says so
// instead of pretending.
// Tests may replace hooks on frmMain::Factories().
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

  // Project > Restore from backup: the backups of the open project's files, modally.
  std::function<void(WindowHost&)> RunRestoreBackup;

  // The review of the changes files are about to undergo (WindowHost::ReviewChanges);
  // without it nothing is reviewed.
  std::function<ReviewAnswer(WindowHost&, ReviewPurpose, const ComparisonMaker&)> ReviewChanges;

  // Editing windows by structure format (0 and 2: frmEditingNoStructure; 1 and 3:
  // frmEditingEntriesAndFields). Each returns a new, unparented window; the registry owns it.
  std::map<int, std::function<EditingForm*(WindowHost&)>> CreateEditingWindow;

  // The mass modify window for an editor (Tools > Mass modify with the active child window
  // and no field, or the field menu's "Mass modify..." with its field); does nothing unless
  // the window is an entry editor of an editable file.
  std::function<void(WindowHost&, QWidget* editor, const std::shared_ptr<Field>& defaultField)>
      RunMassModify;
  // Tools > Great Library (modal) with the active child window or null.
  std::function<void(WindowHost&, QWidget* activeChild)> RunGreatLibrary;

  // The problems list (View > Problems), unparented; the main window docks it. Refreshed
  // on demand and after files were imported or exported while it is shown.
  std::function<QWidget*(WindowHost&)> CreateProblemsView;
  std::function<void(QWidget*)> RefreshProblemsView;
  // The find in project window (Edit > Find in project), unparented, placed with ShowChild.
  std::function<QWidget*(WindowHost&)> CreateFindWindow;
  // The window comparing the project's files with the game's (View > Compare with game),
  // unparented, placed with ShowChild.
  std::function<QWidget*(WindowHost&)> CreateCompareWindow;
  // The tree graph of File, whose structure is a tree (View > Tree graph), unparented,
  // placed with ShowChild.
  std::function<QWidget*(WindowHost&, File&)> CreateTreeGraph;
  // The table of the entries of File, whose entries have a structure (View > Table, the
  // entry editor's Table button), unparented, placed with ShowChild.
  std::function<QWidget*(WindowHost&, File&)> CreateTableWindow;
};

}  // namespace varn
