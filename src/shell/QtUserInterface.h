/*
 * Declares the Qt-backed UserInterface. Its parent window can be replaced with SetParent after
 * construction.
 */
#pragma once

#include <QPointer>
#include <QWidget>

#include "widgets/UserInterface.h"

namespace varn {

// The user-interface operations done with Qt's own dialogs, parented to one window.
class QtUserInterface : public UserInterface {
 public:
  explicit QtUserInterface(QWidget* parent = nullptr) : parent_(parent) {}
  void SetParent(QWidget* parent) { parent_ = parent; }

  MsgAnswer MessageBox(const QString& text, MsgButtons buttons, MsgIcon icon) override;
  QString InputBox(const QString& prompt, const QString& title, const QString& defaultText = {},
                   const QStringList& completions = {}) override;
  QString OpenFileDialog(const FileDialogRequest& request) override;
  QString SaveFileDialog(const FileDialogRequest& request) override;
  int RunModal(QDialog& dialog) override;
  void SetBusy(bool busy) override;

 private:
  // A QPointer reads as null once the parent window is deleted, and dialogs then open without a
  // parent.
  QPointer<QWidget> parent_;
  // The number of SetBusy(true) calls not yet matched by a false.
  int busyDepth_ = 0;
};

}  // namespace varn
