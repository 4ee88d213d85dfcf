/*
 * Keeps per-user window sizes, table header layouts, a tabbed-view flag and a
 * review-before-writing flag in a user-scope INI file through QSettings. No QSettings object lives
 * between calls: every accessor opens its own. Sizes and layouts sit under the "WindowSizes/" and
 * "TableLayouts/" groups, so Forget can drop each group with one remove. SizeFollower stores each
 * control's geometry when Follow is called, then Arrange adds fractions of the window's extra size
 * to those stored rectangles.
 */
#include "widgets/WindowSizes.h"

#include <QSettings>
#include <QWidget>
#include <algorithm>
#include <cmath>

#include "widgets/Latin.h"

namespace varn {

namespace {

QSettings UserConfiguration() {
  return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("VarnEditor"),
                   QStringLiteral("VarnEditor"));
}

// For example, window "MainWindow" is stored under "WindowSizes/MainWindow".
QString SizeKey(const QString& window) { return QStringLiteral("WindowSizes/") + window; }

QString TableKey(const QString& structure) { return QStringLiteral("TableLayouts/") + structure; }

const char* const kTabbedKey = "TabbedView";
const char* const kReviewKey = "ReviewBeforeWriting";

}  // namespace

QSize WindowSizes::Remembered(const QString& window) {
  // A missing key converts to an invalid QSize, so the check below returns an empty size for it
  // too.
  const QSize size = UserConfiguration().value(SizeKey(window)).toSize();
  // A size from a hand-edited file that no screen could show is not taken.
  if (!size.isValid() || size.width() > 20000 || size.height() > 20000) return {};
  return size;
}

void WindowSizes::Remember(const QString& window, const QSize& size) {
  // An empty name would write to the bare group key, and an invalid size could not be read back,
  // so both are dropped.
  if (window.isEmpty() || !size.isValid()) return;
  UserConfiguration().setValue(SizeKey(window), size);
}

void WindowSizes::Forget() {
  QSettings configuration = UserConfiguration();
  // Removing a group key in QSettings also removes every key under it.
  configuration.remove(QStringLiteral("WindowSizes"));
  configuration.remove(QStringLiteral("TableLayouts"));
  configuration.remove(Latin(kTabbedKey));
  configuration.remove(Latin(kReviewKey));
}

QByteArray WindowSizes::TableLayout(const QString& structure) {
  return UserConfiguration().value(TableKey(structure)).toByteArray();
}

void WindowSizes::SetTableLayout(const QString& structure, const QByteArray& state) {
  if (structure.isEmpty()) return;
  UserConfiguration().setValue(TableKey(structure), state);
}

bool WindowSizes::TabbedView() {
  return UserConfiguration().value(Latin(kTabbedKey), false).toBool();
}

void WindowSizes::SetTabbedView(bool tabbed) {
  UserConfiguration().setValue(Latin(kTabbedKey), tabbed);
}

bool WindowSizes::ReviewBeforeWriting() {
  return UserConfiguration().value(Latin(kReviewKey), true).toBool();
}

void WindowSizes::SetReviewBeforeWriting(bool review) {
  UserConfiguration().setValue(Latin(kReviewKey), review);
}

void SizeFollower::Follow(QWidget* control, Share share) {
  followed_.push_back({control, control->geometry(), share});
}

void SizeFollower::Arrange(const QSize& extra) const {
  // A window smaller than designed gives a negative extra, which is clamped to 0, so controls
  // never shrink below their designed rectangle.
  const double across = std::max(0, extra.width());
  const double down = std::max(0, extra.height());
  const auto grow = [](double amount, double share) {
    // Rounds half away from zero: extra width 101 with share 0.5 gives lround(50.5) = 51 pixels.
    return static_cast<int>(std::lround(amount * share));
  };
  for (const Followed& each : followed_) {
    const QRect& at = each.Designed;
    each.Control->setGeometry(
        at.x() + grow(across, each.Shares.Left), at.y() + grow(down, each.Shares.Top),
        at.width() + grow(across, each.Shares.Width), at.height() + grow(down, each.Shares.Height));
  }
}

}  // namespace varn
