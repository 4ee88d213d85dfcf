#include "greatlibrarywin/GreatLibraryWindowFactories.h"

#include "greatlibrarywin/frmGreatLibrary.h"
#include "shell/WindowFactories.h"
#include "widgets/EditingForm.h"
#include "widgets/EntryEditorCommands.h"
#include "widgets/WindowHost.h"

namespace varn {

void InstallGreatLibraryWindowFactories(WindowFactories& factories) {
  factories.RunGreatLibrary = [](WindowHost& host, QWidget* activeChild) {
    // Only an entry editor hands its file (and its selection) to the window.
    EditingForm* editor = dynamic_cast<EntryEditorCommands*>(activeChild) != nullptr
                              ? dynamic_cast<EditingForm*>(activeChild)
                              : nullptr;
    frmGreatLibrary window(host, dynamic_cast<QWidget*>(&host));
    window.Setup(editor, nullptr);
    window.exec();
  };
}

}  // namespace varn
