#include "shell/RecentProjects.h"

#include <QSettings>

namespace varn {

namespace {

const char* const kRecentKey = "RecentProjects";

QSettings UserConfiguration() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("VarnEditor"),
                   QStringLiteral("VarnEditor"));
}

}  // namespace

QStringList RecentProjects::WithOpened(const QStringList& list, const QString& project, int limit) {
  QStringList result{project};
  for (const QString& name : list) {
    if (result.size() >= limit) break;
    if (name.isEmpty() || name == project) continue;
    result.push_back(name);
  }
  return result;
}

QStringList RecentProjects::Load() {
  QStringList list = UserConfiguration().value(QString::fromLatin1(kRecentKey)).toStringList();
  list.removeAll(QString());
  return list.mid(0, kLimit);
}

void RecentProjects::Save(const QStringList& list) {
  UserConfiguration().setValue(QString::fromLatin1(kRecentKey), list);
}

void RecentProjects::NoteOpened(const QString& project) { Save(WithOpened(Load(), project)); }

void RecentProjects::Forget(const QString& project) {
  QStringList list = Load();
  list.removeAll(project);
  Save(list);
}

QByteArray RecentProjects::LoadLayout(const char* key) {
  return UserConfiguration().value(QString::fromLatin1(key)).toByteArray();
}

void RecentProjects::SaveLayout(const char* key, const QByteArray& layout) {
  UserConfiguration().setValue(QString::fromLatin1(key), layout);
}

}  // namespace varn
