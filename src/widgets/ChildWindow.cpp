/*
 * Finds the QMdiSubWindow directly wrapping a child widget and hides or deletes that wrapper, or
 * the child itself when it has none.
 */
#include "widgets/ChildWindow.h"

#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QWidget>

namespace varn {

QMdiSubWindow* SubWindowOf(const QWidget* child) {
  return child == nullptr ? nullptr : qobject_cast<QMdiSubWindow*>(child->parentWidget());
}

void HideInsteadOfClosing(QWidget* child, QCloseEvent* event) {
  // Ignoring the event keeps the window alive; only the hide follows.
  event->ignore();
  if (QMdiSubWindow* sub = SubWindowOf(child)) {
    sub->hide();
  } else {
    child->hide();
  }
}

void UnloadChild(QWidget* child) {
  if (child == nullptr) return;
  if (QMdiSubWindow* sub = SubWindowOf(child)) {
    delete sub;  // takes the child with it
  } else {
    delete child;
  }
}

}  // namespace varn
