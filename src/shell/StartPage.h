#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class QListWidget;
class QPushButton;

namespace varn {

// What the main window shows while no project is open: the projects opened last (title
// and path; a double-click or Enter opens one), "Open project...", "New project from the
// game..." and, when the settings' project folder holds the sample's project, "Open the
// sample project".
class StartPage : public QWidget {
  Q_OBJECT

 public:
  struct Commands {
    std::function<void(const QString& project)> OpenRecent;
    std::function<void()> Open;
    std::function<void()> New;
    std::function<void()> OpenSample;
  };
  StartPage(Commands commands, QWidget* parent = nullptr);

  // Lists the recent projects again; Sample is the sample's project file, or "" when the
  // settings in use are not the sample's.
  void Refresh(const QString& sample);

 private:
  void OpenCurrent();

  Commands commands_;
  QListWidget* lstRecent_ = nullptr;
  QPushButton* cmdSample_ = nullptr;
};

}  // namespace varn
