#pragma once

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

#include "widgets/UserInterface.h"

namespace varn::test {

// The dialogs of a UI test: every question is answered from a queue and recorded, so a
// test scripts the user and then checks what the user was shown. A question that finds
// its queue empty fails the test (it was not expected) and is answered as a cancel; an
// answer still queued when the dialogs go fails the test too (a question never came).
class ScriptedUserInterface : public UserInterface {
 public:
  ~ScriptedUserInterface() override;

  struct Shown {
    QString Text;
    MsgButtons Buttons;
    MsgIcon Icon;
  };
  struct Dialog {
    bool Save;
    FileDialogRequest Request;
  };
  // What the user does in a modal dialog of the program, found by its object name: the
  // action must end with the dialog closed (its own Close or OK button, say).
  struct ModalScript {
    QString Name;
    std::function<void(QDialog&)> Act;
  };

  std::deque<MsgAnswer> Answers;    // for questions (not for OK-only messages)
  std::deque<QString> FileChoices;  // for open and save dialogs; "" is a cancel
  std::deque<QString> Inputs;       // for input boxes
  std::deque<ModalScript> Modals;   // for the program's modal dialogs, in the order they come

  std::vector<Shown> Messages;  // every message box, questions included
  std::vector<Dialog> Dialogs;  // every file dialog
  QStringList Prompts;          // every input box prompt
  std::vector<QStringList> Completions;  // what each input box offered as the user typed
  QStringList ModalsShown;      // the object name of every modal dialog
  int BusyDepth = 0;

  MsgAnswer MessageBox(const QString& text, MsgButtons buttons, MsgIcon icon) override;
  QString InputBox(const QString& prompt, const QString& title, const QString& defaultText = {},
                   const QStringList& completions = {}) override;
  QString OpenFileDialog(const FileDialogRequest& request) override;
  QString SaveFileDialog(const FileDialogRequest& request) override;
  // Shows the dialog and runs the next script on it; a dialog nobody scripted, another one
  // than the script names, or one the script leaves open fails the test and is rejected.
  int RunModal(QDialog& dialog) override;
  void SetBusy(bool busy) override { BusyDepth += busy ? 1 : -1; }

  // The texts of the messages shown so far, and whether one contains Part.
  QStringList MessageTexts() const;
  bool Showed(const QString& part) const;
  // Forgets what was shown.
  void ClearRecord();

 private:
  QString NextChoice(bool save, const FileDialogRequest& request);
};

}  // namespace varn::test
