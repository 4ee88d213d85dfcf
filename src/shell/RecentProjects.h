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
  // Stores List; the titles known of its projects are kept with them.
  static void Save(const QStringList& list);
  // Puts Project first in the stored list, with its Title when one is given.
  static void NoteOpened(const QString& project, const QString& title = {});
  // The title Project had when it was last opened; empty when none is known.
  static QString TitleOf(const QString& project);
  // The menu item for the Number-th recent project: its title and path, or the path alone
  // when no title is known; an "&" of either shows as itself, not as a shortcut key.
  static QString MenuText(int number, const QString& project, const QString& title);
  // Takes Project off the stored list.
  static void Forget(const QString& project);

  static QByteArray LoadLayout(const char* key);
  static void SaveLayout(const char* key, const QByteArray& layout);
};

}  // namespace varn
