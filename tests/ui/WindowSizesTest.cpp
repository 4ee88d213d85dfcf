// Windows open large enough for what they hold, follow the user's resizing, remember their
// sizes, and can be shown as tabs: driven on the copied sample as a modder does.
#include <QAction>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <memory>

#include "editor/EditorLayout.h"
#include "greatlibrarywin/frmGreatLibrary.h"
#include "project/File.h"
#include "ui/EditorTestKit.h"
#include "widgets/ChildWindow.h"
#include "widgets/ListView.h"
#include "widgets/Twips.h"
#include "widgets/WindowSizes.h"
#include "windows/StandardWindows.h"

namespace varn::test {
namespace {

class WindowSizesTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    // The main window as on a 1280 x 1024 screen.
    Main->resize(1280, 980);
    QApplication::processEvents();
    Open("projects/demo.vep");
  }
  void TearDown() override {
    Library.reset();
    EditorTest::TearDown();
  }

  // A text shows whole in Box when it fits its width less the frame and the text margins.
  static bool ShowsWhole(const QWidget* box, const QString& text, int margins) {
    return box->fontMetrics().horizontalAdvance(text) + margins <= box->width();
  }
  // Every field control the panel shows lies inside it, above the scroll bar when one shows.
  static void ExpectFieldsInsidePanel(frmEditingEntriesAndFields* editor) {
    auto* panel = Child<QFrame>(editor, "framCurrentEntry");
    auto* bar = Child<QScrollBar>(editor, "scrlFields");
    const int foot = bar->isHidden() ? panel->height() : bar->y();
    for (QWidget* control : editor->FieldControls()) {
      if (control->isHidden() || control->x() < 0) continue;
      EXPECT_LE(control->geometry().bottom(), foot - 1) << control->objectName().toStdString();
      EXPECT_LE(control->geometry().right(), panel->width() - 1)
          << control->objectName().toStdString();
    }
  }
  // Starts the main window again, as a new run of the program on the same user's settings.
  void Restart() {
    Main.reset();
    auto ui = std::make_unique<ScriptedUserInterface>();
    Ui = ui.get();
    Main = std::make_unique<frmMain>(std::move(ui));
    InstallStandardWindows(Main->Factories());
    ASSERT_TRUE(Main->Start());
    Main->resize(1280, 980);
    Main->show();
  }
  // The Great Library window on the lore, its first entry selected.
  void OpenLibrary() {
    Library = std::make_unique<frmGreatLibrary>(*Main, Main.get());
    Library->Setup(nullptr, &FileOf("lore.str"));
    Library->show();
    if (!FileOf("lore.str").Imported) Child<QPushButton>(Library.get(), "cmdImport")->click();
    auto* list = Child<ListView>(Library.get(), "lstEntries");
    ASSERT_GT(list->topLevelItemCount(), 0);
    list->setCurrentItem(list->topLevelItem(0));
    list->topLevelItem(0)->setSelected(true);
    QApplication::processEvents();
  }

  std::unique_ptr<frmGreatLibrary> Library;
};

TEST_F(WindowSizesTest, TheEntryEditorOpensShowingWhatItHolds) {
  for (const char* file : {"lore.str", "units.str"}) {
    SCOPED_TRACE(file);
    auto* editor = OpenEditor(file);
    QMdiSubWindow* sub = SubWindowOf(editor);
    // Larger than designed, and inside the main window's area.
    EXPECT_GT(editor->width(), TwipsToPixels(EditorDesign::kOuterWidth));
    EXPECT_GT(editor->height(), TwipsToPixels(EditorDesign::kOuterHeight));
    EXPECT_TRUE(Main->MdiArea()->viewport()->rect().contains(sub->geometry()));
    // Every entry's fields in one column with room to spare: no scrolling, nothing cut.
    for (const std::string& name : ListTexts(editor)) {
      SCOPED_TRACE(name);
      ClickEntry(editor, name);
      EXPECT_TRUE(Child<QScrollBar>(editor, "scrlFields")->isHidden());
      ExpectFieldsInsidePanel(editor);
      for (QWidget* control : editor->FieldControls()) {
        EXPECT_LT(control->x(), TwipsToPixels(EditorDesign::kColumnWidth + 120))
            << control->objectName().toStdString();
      }
      // Each referenced-by line reads whole.
      auto* refs = Child<QListWidget>(editor, "lstRefs");
      for (int row = 0; row < refs->count(); ++row) {
        EXPECT_TRUE(ShowsWhole(refs->viewport(), refs->item(row)->text(), 8))
            << refs->item(row)->text().toStdString();
      }
    }
  }
  // The article of a lore entry shows whole in its box.
  auto* editor = OpenEditor("lore.str");
  ClickEntry(editor, "LORE_SILTING");
  auto* article = Child<QLineEdit>(editor, "txtArticle");
  ASSERT_FALSE(article->isHidden());
  ASSERT_GT(article->text().size(), 20);
  EXPECT_TRUE(ShowsWhole(article, article->text(), 10)) << article->text().toStdString();
}

TEST_F(WindowSizesTest, TheEditorFollowsItsWindowAndKeepsItsDesignedSizeAsTheLeast) {
  auto* editor = OpenEditor("units.str");
  ClickEntry(editor, "UNIT_SLINGER");
  QMdiSubWindow* sub = SubWindowOf(editor);
  auto* panel = Child<QFrame>(editor, "framCurrentEntry");
  const QSize panelBefore = panel->size();
  sub->resize(sub->size() + QSize(120, 90));
  EXPECT_EQ(panel->size(), panelBefore + QSize(120, 90));
  ExpectFieldsInsidePanel(editor);
  // Not smaller than designed (with the list as wide as it opened).
  sub->resize(50, 50);
  EXPECT_GE(editor->height(), TwipsToPixels(EditorDesign::kOuterHeight - 405));
  EXPECT_GE(panel->width(), TwipsToPixels(EditorDesign::kFrameWidth) - 1);
  ExpectFieldsInsidePanel(editor);
}

TEST_F(WindowSizesTest, AppendStaysInTheWindowAfterADividerDrag) {
  auto* editor = OpenEditor("lore.str");
  auto* divider = Child<QFrame>(editor, "picDrag");
  auto* append = Child<QPushButton>(editor, "cmdAppend");
  for (int drag : {900, 300, 60}) {
    SCOPED_TRACE(drag);
    QTest::mousePress(divider, Qt::LeftButton, Qt::NoModifier, QPoint(3, 10));
    QTest::mouseRelease(divider, Qt::LeftButton, Qt::NoModifier, QPoint(3 + drag, 10));
    EXPECT_LE(append->geometry().right(), editor->width() - 1);
    EXPECT_TRUE(append->isVisible());
  }
  // The window can no longer be made so narrow that Append leaves it.
  SubWindowOf(editor)->resize(50, 50);
  EXPECT_LE(append->geometry().right(), editor->width() - 1);
}

TEST_F(WindowSizesTest, EachWindowsSizeIsRememberedAcrossCloseAndOpen) {
  auto* editor = OpenEditor("lore.str");
  QMdiSubWindow* sub = SubWindowOf(editor);
  const QSize chosen = sub->size() - QSize(100, 60);
  sub->resize(chosen);
  Main->CloseAllWindows();
  editor = OpenEditor("lore.str");
  EXPECT_EQ(SubWindowOf(editor)->size(), chosen);
  // And in the next run of the program; the plain-text window keeps its own.
  Restart();
  Open("projects/demo.vep");
  EXPECT_EQ(SubWindowOf(OpenEditor("units.str"))->size(), chosen);
  EXPECT_FALSE(WindowSizes::Remembered(QStringLiteral("frmEditingNoStructure")).isValid());
}

TEST_F(WindowSizesTest, TabbedViewIsOfferedAndRemembered) {
  QAction* tabbed = Main->MenuItem(QStringLiteral("mnuWindowTabbed"));
  ASSERT_NE(tabbed, nullptr);
  EXPECT_TRUE(tabbed->isCheckable());
  EXPECT_FALSE(tabbed->isChecked());
  EXPECT_EQ(Main->MdiArea()->viewMode(), QMdiArea::SubWindowView);
  OpenEditor("lore.str");
  tabbed->trigger();
  EXPECT_EQ(Main->MdiArea()->viewMode(), QMdiArea::TabbedView);
  Restart();
  tabbed = Main->MenuItem(QStringLiteral("mnuWindowTabbed"));
  EXPECT_TRUE(tabbed->isChecked());
  EXPECT_EQ(Main->MdiArea()->viewMode(), QMdiArea::TabbedView);
  tabbed->trigger();
  EXPECT_EQ(Main->MdiArea()->viewMode(), QMdiArea::SubWindowView);
  EXPECT_FALSE(WindowSizes::TabbedView());
}

TEST_F(WindowSizesTest, TheGreatLibraryWindowResizesAndItsArticlesWrap) {
  OpenLibrary();
  auto* current = Child<QPlainTextEdit>(Library.get(), "txtCurrentGLEntry");
  auto* preview = Child<QPlainTextEdit>(Library.get(), "txtPreviewGLEntry");
  // Opens larger than designed, can be made larger still, never smaller than designed.
  EXPECT_EQ(Library->size(),
            TwipsToSize(frmGreatLibrary::kOpeningWidth, frmGreatLibrary::kOpeningHeight));
  EXPECT_EQ(Library->minimumSize(),
            TwipsToSize(frmGreatLibrary::kClientWidth, frmGreatLibrary::kClientHeight));
  EXPECT_GT(Library->maximumWidth(), Library->width());
  EXPECT_GE(current->width(), 300);
  // An article wraps at the box's edge: nothing to scroll sideways.
  ASSERT_FALSE(current->toPlainText().isEmpty());
  for (QPlainTextEdit* box : {current, preview}) {
    EXPECT_EQ(box->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(box->horizontalScrollBar()->maximum(), 0);
  }
  // The boxes follow the window.
  const QSize before = current->size();
  const QRect previewBefore = preview->geometry();
  Library->resize(Library->size() + QSize(200, 100));
  EXPECT_EQ(current->width(), before.width() + 110);
  EXPECT_EQ(current->height(), before.height() + 50);
  EXPECT_EQ(preview->geometry(), previewBefore.adjusted(90, 50, 200, 100));
  Library->resize(10, 10);
  EXPECT_EQ(Library->size(), Library->minimumSize());
  // Remembered when it closes, and the next one opens at that size.
  Library->resize(Library->minimumSize() + QSize(150, 40));
  Library->close();
  OpenLibrary();
  EXPECT_EQ(Library->size(), Library->minimumSize() + QSize(150, 40));
}

}  // namespace
}  // namespace varn::test
