#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QLineEdit;
class QPlainTextEdit;

namespace varn {

class UserInterface;

// Watches a text box and refuses characters the game's code page cannot hold: they are
// taken out again right after they were typed or pasted, and the user is told which ones
// (the rest of the typed text stays). Parented to the text box it watches.
class CodePageGuard : public QObject {
  Q_OBJECT

 public:
  static CodePageGuard* Watch(QLineEdit* edit, UserInterface& ui);
  static CodePageGuard* Watch(QPlainTextEdit* edit, UserInterface& ui);

  // Replaces the whole text of the watched text box with text made from the code page
  // (a file's own text), which needs no check: a large file is shown without a second
  // pass over it.
  void SetPlainText(const QString& text);

 private:
  CodePageGuard(QObject* parent, UserInterface& ui) : QObject(parent), ui_(ui) {}
  void CheckLineEdit();
  void NoteChange(int position, int removed, int added);
  void CheckPlainTextEdit();
  void Refuse(const QString& refused);

  UserInterface& ui_;
  QPointer<QLineEdit> lineEdit_;
  QPointer<QPlainTextEdit> plainEdit_;
  QString lastGood_;
  int changeStart_ = -1;
  int changeEnd_ = -1;
  bool fixing_ = false;
};

}  // namespace varn
