#pragma once

#include <QString>
#include <QStringList>

#include "textio/Host.h"

class QDialog;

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
// file dialogs, the program's own modal dialogs, and the busy pointer. Windows call these
// and never run a dialog themselves, so tests can script the answers (see
// tests/ui/ScriptedUserInterface.h) and no test waits for a dialog to come up.
class UserInterface {
 public:
  virtual ~UserInterface() = default;

  // A modal message box captioned "Varn Editor"; returns the button pressed.
  virtual MsgAnswer MessageBox(const QString& text, MsgButtons buttons, MsgIcon icon) = 0;

  // The typed text; empty when cancelled. The dialog's caption is Title, or "Varn Editor"
  // when Title is empty. Completions, when given, are offered as the user types (any
  // letter case, anywhere in the text); the user may still type something else.
  virtual QString InputBox(const QString& prompt, const QString& title,
                           const QString& defaultText = {},
                           const QStringList& completions = {}) = 0;

  // The full name of the chosen file; empty when cancelled.
  virtual QString OpenFileDialog(const FileDialogRequest& request) = 0;
  virtual QString SaveFileDialog(const FileDialogRequest& request) = 0;

  // Shows Dialog modally until it is closed; returns its result (QDialog::Accepted or
  // QDialog::Rejected).
  virtual int RunModal(QDialog& dialog) = 0;

  // The hourglass pointer while Busy is true; calls nest.
  virtual void SetBusy(bool busy) = 0;
};

// The vertical-bar filter as a Qt name filter list ("Label (pattern);;Label (pattern)").
// Several patterns of one label, separated by ";", become separated by spaces.
QString ToQtFileFilter(const QString& barFilter);

}  // namespace varn
