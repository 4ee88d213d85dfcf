/*
 * Carries out the UserInterface operations with Qt dialogs parented to the window in parent_.
 * busyDepth_ counts nested busy spans. MessageBox reads that count to show an arrow over the wait
 * cursor while it waits.
 */
#include "shell/QtUserInterface.h"

#include <QApplication>
#include <QCompleter>
#include <QDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpacerItem>

namespace varn {

namespace {

const QString kCaption = QStringLiteral("Varn Editor");

QMessageBox::Icon ToQtIcon(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::Exclamation:
      return QMessageBox::Warning;
    case MsgIcon::Information:
      return QMessageBox::Information;
    case MsgIcon::Question:
      return QMessageBox::Question;
    case MsgIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

// Shared by the open and save dialogs: open accepts only an existing file, save accepts any name.
// The filter is split on ";;" into name filters. A default extension ".txt" becomes the suffix
// "txt". Cancelling, or accepting with nothing selected, gives an empty string.
QString RunFileDialog(QWidget* parent, const FileDialogRequest& request, bool save) {
  QFileDialog dialog(parent, request.Title, request.InitialFolder);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  const QString filter = ToQtFileFilter(request.Filter);
  if (!filter.isEmpty()) dialog.setNameFilters(filter.split(QStringLiteral(";;")));
  QString extension = request.DefaultExtension;
  if (extension.startsWith(QLatin1Char('.'))) extension.remove(0, 1);
  if (!extension.isEmpty()) dialog.setDefaultSuffix(extension);
  if (!request.FileName.isEmpty()) dialog.selectFile(request.FileName);
  if (dialog.exec() != QDialog::Accepted) return {};
  const QStringList chosen = dialog.selectedFiles();
  return chosen.isEmpty() ? QString() : chosen.front();
}

}  // namespace

MsgAnswer QtUserInterface::MessageBox(const QString& text, MsgButtons buttons, MsgIcon icon) {
  // The core ends its lines in CR LF; a label wants LF alone.
  QString shown = text;
  shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  QMessageBox box(ToQtIcon(icon), kCaption, shown, QMessageBox::NoButton, parent_);
  switch (buttons) {
    case MsgButtons::OK:
      box.setStandardButtons(QMessageBox::Ok);
      break;
    case MsgButtons::YesNo:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      box.setEscapeButton(QMessageBox::No);
      break;
    case MsgButtons::YesNoCancel:
      box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
      box.setEscapeButton(QMessageBox::Cancel);
      break;
  }
  // A short text ("No project loaded") makes a box so narrow that its title bar cuts the
  // caption off; a spacer under the text keeps room for the caption and the frame's buttons.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    const int captionRoom = box.fontMetrics().horizontalAdvance(kCaption) + 160;
    // The spacer goes in a new last row spanning every column, so it widens the box without moving
    // the text.
    grid->addItem(new QSpacerItem(captionRoom, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
  }
  // The pointer must not stay an hourglass while the user is asked something.
  const bool busy = busyDepth_ > 0;
  // The arrow is pushed above the wait cursor and popped right after, leaving the busy state as it
  // was.
  if (busy) QApplication::setOverrideCursor(Qt::ArrowCursor);
  const int answer = box.exec();
  if (busy) QApplication::restoreOverrideCursor();
  switch (answer) {
    case QMessageBox::Yes:
      return MsgAnswer::Yes;
    case QMessageBox::No:
      return MsgAnswer::No;
    case QMessageBox::Cancel:
      return MsgAnswer::Cancel;
    default:
      break;
  }
  // A box closed without a button falls back to the declining answer: Cancel with three buttons,
  // No with two, OK with one.
  return buttons == MsgButtons::YesNoCancel ? MsgAnswer::Cancel
         : buttons == MsgButtons::YesNo     ? MsgAnswer::No
                                            : MsgAnswer::OK;
}

QString QtUserInterface::InputBox(const QString& prompt, const QString& title,
                                  const QString& defaultText, const QStringList& completions) {
  QInputDialog dialog(parent_);
  dialog.setObjectName(QStringLiteral("dlgInputBox"));
  dialog.setWindowTitle(title.isEmpty() ? kCaption : title);
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setLabelText(prompt);
  dialog.setTextValue(defaultText);
  if (auto* edit = dialog.findChild<QLineEdit*>()) {
    edit->setAccessibleName(prompt);
    if (!completions.isEmpty()) {
      auto* completer = new QCompleter(completions, edit);
      completer->setCaseSensitivity(Qt::CaseInsensitive);
      completer->setFilterMode(Qt::MatchContains);
      edit->setCompleter(completer);
    }
  }
  // Cancel gives an empty string, the same as accepting an empty text.
  return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

QString QtUserInterface::OpenFileDialog(const FileDialogRequest& request) {
  return RunFileDialog(parent_, request, false);
}

QString QtUserInterface::SaveFileDialog(const FileDialogRequest& request) {
  return RunFileDialog(parent_, request, true);
}

int QtUserInterface::RunModal(QDialog& dialog) { return dialog.exec(); }

// Each true pushes a wait cursor and each false pops one. A false at depth zero is ignored.
void QtUserInterface::SetBusy(bool busy) {
  if (busy) {
    ++busyDepth_;
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else if (busyDepth_ > 0) {
    --busyDepth_;
    QApplication::restoreOverrideCursor();
  }
}

}  // namespace varn
