#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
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

// The real input box, typed into and accepted as soon as it shows.
TEST(QtUserInterfaceTest, AnInputBoxOffersItsCompletionsWhereverTheTypedTextFalls) {
  QtUserInterface ui;
  const QString prompt = QStringLiteral("Enter name of entry to connect to");
  const QStringList names{QStringLiteral("LORE_FIRE"), QStringLiteral("LORE_POLING"),
                          QStringLiteral("UNIT_POLER")};
  struct Seen {
    bool HasCompleter = false;
    QStringList Offered;
    QString AccessibleName;
  };
  const auto answer = [](const QString& typed, Seen& seen) {
    QTimer::singleShot(0, [typed, &seen] {
      auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) {
        ADD_FAILURE() << "no input box";
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        return;
      }
      auto* edit = dialog->findChild<QLineEdit*>();
      if (edit != nullptr) {
        seen.AccessibleName = edit->accessibleName();
        QTest::keyClicks(edit, typed);
        if (QCompleter* completer = edit->completer()) {
          seen.HasCompleter = true;
          for (int row = 0; completer->setCurrentRow(row); ++row)
            seen.Offered << completer->currentCompletion();
          completer->popup()->hide();
        }
      }
      dialog->accept();
    });
  };
  Seen seen;
  answer(QStringLiteral("pol"), seen);
  EXPECT_EQ(ui.InputBox(prompt, {}, {}, names), QStringLiteral("pol"));
  EXPECT_TRUE(seen.HasCompleter);
  EXPECT_EQ(seen.Offered,
            (QStringList{QStringLiteral("LORE_POLING"), QStringLiteral("UNIT_POLER")}));
  EXPECT_EQ(seen.AccessibleName, prompt);

  Seen plain;
  answer(QStringLiteral("x"), plain);
  EXPECT_EQ(ui.InputBox(prompt, {}), QStringLiteral("x"));
  EXPECT_FALSE(plain.HasCompleter);
}

}  // namespace
}  // namespace varn::test
