#pragma once

#include <QString>

#include "textio/Host.h"

namespace varn {

// What a file dialog is asked for. Filter is written as labels and patterns separated by
// vertical bars ("Project files (*.vep)|*.vep|All files (*.*)|*.*").
struct FileDialogRequest {
  QString Title;
  QString InitialFolder;
  QString FileName;
  QString Filter;
  QString DefaultExtension;  // ".vep"; added to a saved name that has none
};

// The dialogs every window takes from the platform: message box, input box, open and save
// file dialogs, and the busy pointer. Windows call these and never a Qt dialog directly,
// so tests can script the answers (see tests/ui/ScriptedUserInterface.h).
class UserInterface {
 public:
  virtual ~UserInterface() = default;

  // A modal message box captioned "Varn Editor"; returns the button pressed.
  virtual MsgAnswer MessageBox(const QString& text, MsgButtons buttons, MsgIcon icon) = 0;

  // The typed text; empty when cancelled. The dialog's caption is Title, or "Varn Editor"
  // when Title is empty.
  virtual QString InputBox(const QString& prompt, const QString& title,
                           const QString& defaultText = {}) = 0;

  // The full name of the chosen file; empty when cancelled.
  virtual QString OpenFileDialog(const FileDialogRequest& request) = 0;
  virtual QString SaveFileDialog(const FileDialogRequest& request) = 0;

  // The hourglass pointer while Busy is true; calls nest.
  virtual void SetBusy(bool busy) = 0;
};

// The vertical-bar filter as a Qt name filter list ("Label (pattern);;Label (pattern)").
// Several patterns of one label, separated by ";", become separated by spaces.
QString ToQtFileFilter(const QString& barFilter);

}  // namespace varn
