#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "shell/QtUserInterface.h"

namespace varn::test {
namespace {

// The real message box, answered by closing it as soon as it shows.
TEST(QtUserInterfaceTest, ShortMessageLeavesRoomForTheWholeCaption) {
  QtUserInterface ui;
  int shownWidth = 0;
  int captionWidth = 0;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    shownWidth = box->width();
    captionWidth = box->fontMetrics().horizontalAdvance(box->windowTitle());
    box->reject();
  });
  EXPECT_EQ(ui.MessageBox(QStringLiteral("No project loaded"), MsgButtons::OK, MsgIcon::None),
            MsgAnswer::OK);
  ASSERT_GT(captionWidth, 0);
  // A window frame puts an icon and three buttons beside the caption, about 120 pixels
  // (the box once came out 150 pixels wide for a 66-pixel caption).
  EXPECT_GE(shownWidth, captionWidth + 120);
}

}  // namespace
}  // namespace varn::test
