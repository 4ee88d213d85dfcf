/*
 * Scripts the dialogs of a test and records each one. Every call first records what was shown,
 * then takes the next answer from its own queue; an empty queue fails the test and gets a
 * cancel-like answer. RunModal also requires the queued script to name the dialog that came and to
 * close it. The destructor reports every queued item no call used.
 */
#include "ui/ScriptedUserInterface.h"

#include <gtest/gtest.h>

#include <QDialog>

namespace varn::test {

// Runs when the interface is destroyed, at the end of the test that drove it. Answers, file
// choices and inputs are reported as counts, but each leftover modal script is reported by its
// dialog's name.
ScriptedUserInterface::~ScriptedUserInterface() {
  EXPECT_TRUE(Answers.empty()) << Answers.size() << " scripted answers were never asked for";
  EXPECT_TRUE(FileChoices.empty())
      << FileChoices.size() << " scripted file choices were never asked for";
  EXPECT_TRUE(Inputs.empty()) << Inputs.size() << " scripted inputs were never asked for";
  for (const ModalScript& script : Modals) {
    ADD_FAILURE() << "The dialog " << script.Name.toStdString() << " never came";
  }
}

// The message is recorded before anything else, so even an unexpected question shows up in
// MessageTexts and Showed. An OK-only message never takes an answer from the queue. With the queue
// empty, a Yes/No/Cancel question gets Cancel and any other gets No.
MsgAnswer ScriptedUserInterface::MessageBox(const QString& text, MsgButtons buttons, MsgIcon icon) {
  Messages.push_back({text, buttons, icon});
  if (buttons == MsgButtons::OK) return MsgAnswer::OK;
  if (Answers.empty()) {
    ADD_FAILURE() << "Unexpected question: " << text.toStdString();
    return buttons == MsgButtons::YesNoCancel ? MsgAnswer::Cancel : MsgAnswer::No;
  }
  const MsgAnswer answer = Answers.front();
  Answers.pop_front();
  return answer;
}

// Title and default text are ignored. Prompts and Completions grow together, so the prompt at
// index i goes with the completions at index i.
QString ScriptedUserInterface::InputBox(const QString& prompt, const QString&, const QString&,
                                        const QStringList& completions) {
  Prompts << prompt;
  Completions.push_back(completions);
  if (Inputs.empty()) {
    ADD_FAILURE() << "Unexpected input box: " << prompt.toStdString();
    return {};
  }
  const QString input = Inputs.front();
  Inputs.pop_front();
  return input;
}

// Open and save dialogs share one queue, so their choices must be queued in the order the dialogs
// come; the Save flag records which kind each was. An empty queue yields "", the same value a
// queued cancel gives.
QString ScriptedUserInterface::NextChoice(bool save, const FileDialogRequest& request) {
  Dialogs.push_back({save, request});
  if (FileChoices.empty()) {
    ADD_FAILURE() << "Unexpected file dialog: " << request.Title.toStdString();
    return {};
  }
  const QString choice = FileChoices.front();
  FileChoices.pop_front();
  return choice;
}

QString ScriptedUserInterface::OpenFileDialog(const FileDialogRequest& request) {
  return NextChoice(false, request);
}

QString ScriptedUserInterface::SaveFileDialog(const FileDialogRequest& request) {
  return NextChoice(true, request);
}

// The name is recorded before any check, so an unscripted dialog still appears in ModalsShown. The
// script is taken off the queue before the names are compared, so a mismatch discards it.
int ScriptedUserInterface::RunModal(QDialog& dialog) {
  const QString name = dialog.objectName();
  ModalsShown << name;
  if (Modals.empty()) {
    ADD_FAILURE() << "Unexpected dialog: " << name.toStdString();
    return QDialog::Rejected;
  }
  const ModalScript script = Modals.front();
  Modals.pop_front();
  if (script.Name != name) {
    ADD_FAILURE() << "The dialog " << name.toStdString() << " came instead of "
                  << script.Name.toStdString();
    return QDialog::Rejected;
  }
  // The result starts as Rejected, so a script that only hides the dialog gives Rejected; accept()
  // or reject() inside the script overwrites it.
  dialog.setResult(QDialog::Rejected);
  dialog.show();
  script.Act(dialog);
  if (dialog.isVisible()) {
    ADD_FAILURE() << "The dialog " << name.toStdString() << " was left open";
    dialog.hide();
    return QDialog::Rejected;
  }
  return dialog.result();
}

QStringList ScriptedUserInterface::MessageTexts() const {
  QStringList texts;
  for (const Shown& shown : Messages) texts << shown.Text;
  return texts;
}

// Case-sensitive substring search over every message, questions included; it stops at the first
// match.
bool ScriptedUserInterface::Showed(const QString& part) const {
  for (const Shown& shown : Messages) {
    if (shown.Text.contains(part)) return true;
  }
  return false;
}

// Only the record is cleared; the queues and BusyDepth stay, so answers still queued must be used
// before the end of the test.
void ScriptedUserInterface::ClearRecord() {
  Messages.clear();
  Dialogs.clear();
  Prompts.clear();
  Completions.clear();
  ModalsShown.clear();
}

}  // namespace varn::test
