#pragma once

class QCloseEvent;
class QMdiSubWindow;
class QWidget;

namespace varn {

// The MDI sub-window holding Child, or null when Child is not placed in the main window.
QMdiSubWindow* SubWindowOf(const QWidget* child);

// For an editing window's closeEvent: refuses the close and hides the window (its
// sub-window) instead, so it stays registered. Call it as the whole closeEvent handler.
void HideInsteadOfClosing(QWidget* child, QCloseEvent* event);

// Deletes Child together with its sub-window (the unload of a child window).
void UnloadChild(QWidget* child);

}  // namespace varn
