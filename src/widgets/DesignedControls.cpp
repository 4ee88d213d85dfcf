#include "widgets/DesignedControls.h"

#include <QFontMetrics>
#include <QPushButton>
#include <QWidget>

namespace varn {

namespace {
// The room a button's frame and padding take from its caption, in pixels.
constexpr int kButtonPadding = 8;
}  // namespace

void UseDesignFont(QWidget* window) {
  QFont font = window->font();
  font.setPointSize(kDesignPointSize);
  window->setFont(font);
}

QPushButton* NamedButton(QWidget* parent, const char* name, const char* caption,
                         const char* accessible) {
  auto* button = new QPushButton(Latin(caption), parent);
  button->setObjectName(Latin(name));
  button->setAccessibleName(Latin(accessible));
  return button;
}

void WrapCaption(QPushButton* button) {
  const QFontMetrics metrics(button->font());
  const QString caption = button->text();
  QString shown = caption;
  shown.remove(QLatin1Char('&'));
  const int room = button->width() - kButtonPadding;
  if (metrics.horizontalAdvance(shown) <= room || button->height() < 2 * metrics.height()) return;
  // The last space whose first line still fits; the first space when none does.
  qsizetype breakAt = -1;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    if (caption[i] != QLatin1Char(' ')) continue;
    QString first = caption.left(i);
    first.remove(QLatin1Char('&'));
    if (breakAt < 0 || metrics.horizontalAdvance(first) <= room) breakAt = i;
  }
  if (breakAt < 0) return;
  QString wrapped = caption;
  wrapped[breakAt] = QLatin1Char('\n');
  button->setText(wrapped);
}

}  // namespace varn
