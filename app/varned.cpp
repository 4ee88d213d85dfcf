// The graphical editor: the main window over the current folder's VarnEd.ini, with the
// project file given as the first argument open (varned PROJECT.vep).
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QScreen>
#include <cstdio>
#include <cstring>

#include "project/Settings.h"
#include "shell/frmMain.h"
#include "textio/FileSystem.h"
#include "widgets/TextCodec.h"
#include "windows/StandardWindows.h"

namespace {

const char* const kSettingsFile = "VarnEd.ini";

// --version and --help are answered before any window exists, so they need no display.
bool AnsweredWithoutWindow(int argc, char* argv[]) {
  if (argc != 2) return false;
  if (std::strcmp(argv[1], "--version") == 0) {
    std::printf("varned %s\n", VARN_VERSION);
  } else if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
    std::printf(
        "Usage: varned [PROJECT.vep]\n"
        "Opens the Varn Editor with the project file PROJECT.vep, or with its start page.\n"
        "The settings file %s is read from the current folder; when it is not there and a\n"
        "project is given, from the project's folder or the nearest folder above it.\n"
        "  --version   print the version\n"
        "  --help      print this help\n",
        kSettingsFile);
  } else {
    return false;
  }
  return true;
}

// A project opened from a file manager starts the editor in some other folder (often the
// user's home). The folders a project names are relative to the folder of its settings
// file, so the editor moves there when the current folder has none.
void MoveBesideSettingsOf(const QString& projectFullName) {
  if (!varn::FileSystem::FileAbsent("", kSettingsFile)) return;
  const std::string folder = varn::SettingsFolderAbove(
      varn::TextCodec::PathFromQString(projectFullName), kSettingsFile);
  if (!folder.empty()) QDir::setCurrent(varn::TextCodec::PathToQString(folder));
}

}  // namespace

int main(int argc, char* argv[]) {
  if (AnsweredWithoutWindow(argc, argv)) return 0;
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Varn Editor"));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/varned.svg")));
  const QStringList arguments = QApplication::arguments();
  // Absolute before the current folder may change.
  const QString project =
      arguments.size() > 1 ? QFileInfo(arguments.at(1)).absoluteFilePath() : QString();
  if (!project.isEmpty()) MoveBesideSettingsOf(project);
  varn::frmMain window;
  varn::InstallStandardWindows(window.Factories());
  // Without a settings file (the user gave up locating it) or with one of the wrong
  // version the program ends before its window is shown.
  if (!window.Start()) return 0;
  // Covering the screen first keeps the window full size where no window manager
  // honours the maximised state.
  if (QScreen* screen = window.screen()) window.setGeometry(screen->availableGeometry());
  window.showMaximized();
  if (!project.isEmpty()) window.OpenProjectFile(project);
  return QApplication::exec();
}
