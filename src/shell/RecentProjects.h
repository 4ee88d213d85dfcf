#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace varn {

// The projects opened last, newest first, and the main window's layout: kept in the
// user's own configuration (an INI file of the user's configuration folder), never in the
// settings file of the game folder.
class RecentProjects {
 public:
  static constexpr int kLimit = 8;

  // List with Project put first (once) and cut to Limit names.
  static QStringList WithOpened(const QStringList& list, const QString& project,
                                int limit = kLimit);

  static QStringList Load();
  static void Save(const QStringList& list);
  // Puts Project first in the stored list.
  static void NoteOpened(const QString& project);
  // Takes Project off the stored list.
  static void Forget(const QString& project);

  static QByteArray LoadLayout(const char* key);
  static void SaveLayout(const char* key, const QByteArray& layout);
};

}  // namespace varn
