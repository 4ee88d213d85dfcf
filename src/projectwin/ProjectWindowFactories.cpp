/*
 * Fills a WindowFactories with lambdas that create and refresh the project window, run the
 * properties and restore-backup dialogs modally over the host, and review changes through
 * frmReviewChanges::Review.
 */
#include "projectwin/ProjectWindowFactories.h"

#include "projectwin/frmProject.h"
#include "projectwin/frmProjectProperties.h"
#include "projectwin/frmRestoreBackup.h"
#include "projectwin/frmReviewChanges.h"
#include "shell/WindowFactories.h"
#include "widgets/UserInterface.h"
#include "widgets/WindowHost.h"

namespace varn {

void InstallProjectWindowFactories(WindowFactories& factories) {
  factories.CreateProjectWindow = [](WindowHost& host) -> QWidget* { return new frmProject(host); };
  factories.UpdateProjectWindow = [](QWidget* window) {
    // Windows that are not a frmProject are left untouched.
    if (auto* project = dynamic_cast<frmProject*>(window)) project->Update();
  };
  factories.RunProjectProperties = [](WindowHost& host) {
    // The dialog stands over the host's window when the host is one (the main window).
    frmProjectProperties dialog(host, dynamic_cast<QWidget*>(&host));
    host.UI().RunModal(dialog);
  };
  factories.RunRestoreBackup = [](WindowHost& host) {
    // The parent is null when the host is not a widget.
    frmRestoreBackup dialog(host, dynamic_cast<QWidget*>(&host));
    host.UI().RunModal(dialog);
  };
  factories.ReviewChanges = &frmReviewChanges::Review;
}

}  // namespace varn
