// The graphical editor: the main window over the current folder's VarnEd.ini.
#include <QApplication>

#include "shell/frmMain.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Varn Editor"));
  varn::frmMain window;
  // Without a settings file (the user gave up locating it) or with one of the wrong
  // version the program ends before its window is shown.
  if (!window.Start()) return 0;
  window.showMaximized();
  return QApplication::exec();
}
