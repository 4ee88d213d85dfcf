/*
 * Fills the shell's window hooks with functions that create the problems list, the find window and
 * the comparison window for a host, and one that refreshes the problems list.
 */
#include "toolwin/ToolWindowFactories.h"

#include "shell/WindowFactories.h"
#include "toolwin/frmCompareWithGame.h"
#include "toolwin/frmFindInProject.h"
#include "toolwin/frmProblems.h"
#include "widgets/WindowHost.h"

namespace varn {

void InstallToolWindowFactories(WindowFactories& factories) {
  factories.CreateProblemsView = [](WindowHost& host) -> QWidget* { return new frmProblems(host); };
  factories.RefreshProblemsView = [](QWidget* view) {
    // A view that is not a problems list is ignored.
    if (auto* problems = dynamic_cast<frmProblems*>(view)) problems->Refresh();
  };
  factories.CreateFindWindow = [](WindowHost& host) -> QWidget* {
    return new frmFindInProject(host);
  };
  factories.CreateCompareWindow = [](WindowHost& host) -> QWidget* {
    return new frmCompareWithGame(host);
  };
}

}  // namespace varn
