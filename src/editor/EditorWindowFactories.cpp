#include "editor/EditorWindowFactories.h"

#include "editor/frmEditingEntriesAndFields.h"
#include "editor/frmEditingNoStructure.h"
#include "shell/WindowFactories.h"

namespace varn {

void InstallEditorWindowFactories(WindowFactories& factories) {
  // Formats 0 and 2 are not split into entries: the plain-text window edits them whole.
  for (const int format : {0, 2}) {
    factories.CreateEditingWindow[format] = [](WindowHost& host) -> EditingForm* {
      return new frmEditingNoStructure(host);
    };
  }
  // Formats 1 and 3 are entries made of fields: the entry editor.
  for (const int format : {1, 3}) {
    factories.CreateEditingWindow[format] = [](WindowHost& host) -> EditingForm* {
      return new frmEditingEntriesAndFields(host);
    };
  }
}

}  // namespace varn
