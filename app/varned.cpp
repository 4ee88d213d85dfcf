// The graphical editor: the main window over the current folder's VarnEd.ini, with the
// project file given as the first argument open (varned PROJECT.vep).
#include <QApplication>
#include <QScreen>

#include "shell/frmMain.h"
#include "windows/StandardWindows.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Varn Editor"));
  varn::frmMain window;
  varn::InstallStandardWindows(window.Factories());
  // Without a settings file (the user gave up locating it) or with one of the wrong
  // version the program ends before its window is shown.
  if (!window.Start()) return 0;
  // Covering the screen first keeps the window full size where no window manager
  // honours the maximised state.
  if (QScreen* screen = window.screen()) window.setGeometry(screen->availableGeometry());
  window.showMaximized();
  const QStringList arguments = QApplication::arguments();
  if (arguments.size() > 1) window.OpenProjectFile(arguments.at(1));
  return QApplication::exec();
}
