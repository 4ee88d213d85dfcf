/*
 * Keeps the recent-projects list and the main window's layout in the user's INI configuration.
 * Projects and titles are stored as two parallel string lists under separate keys. StoredTitles
 * pairs them by position into a path-to-title map. SaveWithTitles rebuilds the titles list in the
 * order of a new project list, and every writer goes through it, which keeps the two lists
 * aligned. WithOpened is the pure list rule that NoteOpened applies to the loaded list before
 * saving.
 */
#include "shell/RecentProjects.h"

#include <QHash>
#include <QSettings>

#include "widgets/Latin.h"

namespace varn {

namespace {

const char* const kRecentKey = "RecentProjects";
// The projects' titles, each at the place of its project in the list.
const char* const kTitlesKey = "RecentProjectTitles";

// Each call builds its own settings object on the same user-scope INI file, so no settings object
// is shared between these functions.
QSettings UserConfiguration() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("VarnEditor"),
                   QStringLiteral("VarnEditor"));
}

QHash<QString, QString> StoredTitles() {
  const QSettings settings = UserConfiguration();
  const QStringList projects = settings.value(Latin(kRecentKey)).toStringList();
  const QStringList titles = settings.value(Latin(kTitlesKey)).toStringList();
  QHash<QString, QString> known;
  // Pairing stops at the shorter list. An empty title means none is known, so that project gets no
  // entry and TitleOf returns empty for it.
  for (qsizetype i = 0; i < projects.size() && i < titles.size(); ++i) {
    if (!titles[i].isEmpty()) known.insert(projects[i], titles[i]);
  }
  return known;
}

void SaveWithTitles(const QStringList& list, const QHash<QString, QString>& titles) {
  QStringList aligned;
  // A project with no known title gets an empty string, which keeps each title at its project's
  // position.
  for (const QString& project : list) aligned.push_back(titles.value(project));
  QSettings settings = UserConfiguration();
  settings.setValue(Latin(kRecentKey), list);
  settings.setValue(Latin(kTitlesKey), aligned);
}

QString ShownInMenu(QString text) { return text.replace(u'&', QStringLiteral("&&")); }

}  // namespace

// Example with list {a, b, c}, project b and limit 2: result starts as {b}, a is added, and the
// loop stops before c because the size has reached 2, giving {b, a}.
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
  QStringList list = UserConfiguration().value(Latin(kRecentKey)).toStringList();
  // Blanks are dropped before the cut, so a stored list with empty entries still yields up to
  // kLimit names.
  list.removeAll(QString());
  return list.mid(0, kLimit);
}

void RecentProjects::Save(const QStringList& list) { SaveWithTitles(list, StoredTitles()); }

void RecentProjects::NoteOpened(const QString& project, const QString& title) {
  QHash<QString, QString> titles = StoredTitles();
  if (!title.isEmpty()) titles.insert(project, title);
  // Titles of projects that fall off the end are not kept, because SaveWithTitles writes titles
  // only for the listed projects.
  SaveWithTitles(WithOpened(Load(), project), titles);
}

QString RecentProjects::TitleOf(const QString& project) { return StoredTitles().value(project); }

QString RecentProjects::MenuText(int number, const QString& project, const QString& title) {
  const QString path = ShownInMenu(project);
  // Example: number 3, project a&b.vep and title X give "&3 X (a&&b.vep)", so 3 is the shortcut
  // and both ampersands show as written.
  return QStringLiteral("&%1 ").arg(number) +
         (title.isEmpty() ? path : ShownInMenu(title) + QStringLiteral(" (") + path + u')');
}

void RecentProjects::Forget(const QString& project) {
  QStringList list = Load();
  list.removeAll(project);
  Save(list);
}

QByteArray RecentProjects::LoadLayout(const char* key) {
  return UserConfiguration().value(Latin(key)).toByteArray();
}

void RecentProjects::SaveLayout(const char* key, const QByteArray& layout) {
  UserConfiguration().setValue(Latin(key), layout);
}

}  // namespace varn
