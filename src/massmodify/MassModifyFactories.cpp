#include "massmodify/MassModifyFactories.h"

#include "massmodify/frmMassModify.h"
#include "shell/WindowFactories.h"
#include "widgets/EditingForm.h"
#include "widgets/EntryEditorCommands.h"
#include "widgets/WindowHost.h"

namespace varn {

void InstallMassModifyFactories(WindowFactories& factories) {
  factories.RunMassModify = [](WindowHost& host, QWidget* editor,
                               const std::shared_ptr<Field>& defaultField) {
    auto* form = dynamic_cast<EditingForm*>(editor);
    const auto* commands = dynamic_cast<EntryEditorCommands*>(editor);
    if (form == nullptr || commands == nullptr || !commands->CanMassModify()) return;
    // One mass modify window at a time, a child of the main window: one already open is
    // set up again for this editor.
    frmMassModify* window = nullptr;
    if (auto* main = dynamic_cast<QWidget*>(&host)) {
      for (frmMassModify* open : main->findChildren<frmMassModify*>()) {
        if (!open->Unloading()) window = open;
      }
    }
    if (window == nullptr) window = new frmMassModify(host);
    window->Setup(*form, defaultField);
    window->Display();
  };
}

}  // namespace varn
