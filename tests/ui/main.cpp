// The UI tests need a QApplication; without a display they draw off screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // What the editor keeps in the user's configuration goes to a folder of the run's own.
  QTemporaryDir configuration;
  QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, configuration.path());
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
