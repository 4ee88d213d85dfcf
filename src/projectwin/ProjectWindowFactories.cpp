#include "projectwin/ProjectWindowFactories.h"

#include "projectwin/frmProject.h"
#include "projectwin/frmProjectProperties.h"
#include "shell/WindowFactories.h"
#include "shell/frmMain.h"

namespace varn {

void InstallProjectWindowFactories(WindowFactories& factories) {
  factories.CreateProjectWindow = [](frmMain& main) -> QWidget* { return new frmProject(main); };
  factories.UpdateProjectWindow = [](QWidget* window) {
    if (auto* project = dynamic_cast<frmProject*>(window)) project->Update();
  };
  factories.RunProjectProperties = [](frmMain& main) {
    frmProjectProperties dialog(main, &main);
    dialog.exec();
  };
}

}  // namespace varn
