#include <gtest/gtest.h>

#include <algorithm>

#include "editor/EditorLayout.h"

namespace varn::test {
namespace {

using D = EditorDesign;

EditorMargins DesignMargins() {
  return MeasureEditorMargins(D::kOuterWidth, D::kOuterHeight, D::kListWidth, D::kListHeight,
                              D::kFrameWidth, D::kFrameHeight, D::kNameWidth);
}

TEST(EditorLayoutTest, MarginsMeasuredFromTheDesignedSizes) {
  const EditorMargins margins = DesignMargins();
  EXPECT_EQ(margins.ListHeight, 405);
  EXPECT_EQ(margins.FrameHeight, 885);
  EXPECT_EQ(margins.FrameWidth, 225);
  EXPECT_EQ(margins.NameWidth, 465);
}

TEST(EditorLayoutTest, AtTheDesignedSizeEveryControlHasItsDesignedSize) {
  const EditorLayout layout = ComputeEditorLayout(D::kOuterWidth, D::kOuterHeight, D::kListWidth,
                                                  DesignMargins(), false, false);
  EXPECT_EQ(layout.ListHeight, D::kListHeight);
  EXPECT_EQ(layout.FrameWidth, D::kFrameWidth);
  EXPECT_EQ(layout.FrameHeight, D::kFrameHeight);
  EXPECT_EQ(layout.NameWidth, D::kNameWidth);
  EXPECT_FALSE(layout.ShowGLName);
  EXPECT_FALSE(layout.ShowArticle);
  EXPECT_EQ(layout.ScrollTop, D::kFrameHeight - D::kScrollHeight);
  EXPECT_EQ(layout.ScrollWidth, D::kFrameWidth);
  // 120 twips on both sides of the link lists and between them.
  EXPECT_EQ(layout.LinkListWidth, 2167);
  EXPECT_EQ(layout.SubsLeft, 2407);
}

TEST(EditorLayoutTest, GreatLibraryBoxesShareTheNameRow) {
  const EditorLayout names = ComputeEditorLayout(D::kOuterWidth, D::kOuterHeight, D::kListWidth,
                                                 DesignMargins(), true, false);
  EXPECT_EQ(names.NameWidth, 2227);
  EXPECT_EQ(names.GLNameWidth, 2227);
  EXPECT_EQ(names.GLNameLeft, 2347);
  EXPECT_FALSE(names.ShowArticle);

  const EditorLayout articles = ComputeEditorLayout(D::kOuterWidth, D::kOuterHeight, D::kListWidth,
                                                    DesignMargins(), true, true);
  EXPECT_EQ(articles.NameWidth, 2227);
  EXPECT_EQ(articles.ArticleLeft, 2347);
  // The article takes three quarters of the half, never less than its designed width.
  EXPECT_EQ(articles.ArticleWidth, 1670);
  EXPECT_EQ(articles.GLNameLeft, 2347 + 1670);
  EXPECT_EQ(articles.GLNameWidth, 2227 - 1670);

  const EditorLayout narrow = ComputeEditorLayout(D::kOuterWidth - 3000, D::kOuterHeight,
                                                  D::kListWidth, DesignMargins(), true, true);
  EXPECT_EQ(narrow.ArticleWidth, D::kArticleWidth);
}

TEST(EditorLayoutTest, AWindowSmallerThanItsMarginsGivesOneTwip) {
  const EditorLayout layout =
      ComputeEditorLayout(10, 10, D::kListWidth, DesignMargins(), true, true);
  EXPECT_EQ(layout.ListHeight, 1);
  EXPECT_EQ(layout.FrameHeight, 1);
  EXPECT_EQ(layout.FrameWidth, 1);
  EXPECT_EQ(layout.GLNameWidth, 1);
}

struct GridCase {
  const char* Name;
  int Width, Height, Top, Count;
  FieldGrid Expected;
};

void PrintTo(const GridCase& c, std::ostream* os) { *os << c.Name; }

class FieldGridTest : public testing::TestWithParam<GridCase> {};

TEST_P(FieldGridTest, RowsColumnsAndScrollBar) {
  const GridCase& c = GetParam();
  const FieldGrid grid = ArrangeFieldGrid(c.Width, c.Height, c.Top, c.Count);
  EXPECT_EQ(grid.RowsPerColumn, c.Expected.RowsPerColumn);
  EXPECT_EQ(grid.Columns, c.Expected.Columns);
  EXPECT_EQ(grid.ScrollVisible, c.Expected.ScrollVisible);
  EXPECT_EQ(grid.ScrollMax, c.Expected.ScrollMax);
}

INSTANTIATE_TEST_SUITE_P(
    EditorLayoutTest, FieldGridTest,
    testing::Values(
        // 14 rows below the name box; 10 controls fit in two columns.
        GridCase{"FitsWithoutScrolling", 4695, 4455, 285, 10, {14, 2, false, 0}},
        // Below the link lists of a tree there is room for 10 rows.
        GridCase{"TreeLeavesFewerRows", 4695, 4455, 1440, 10, {10, 2, false, 0}},
        // Too many columns: the scroll bar takes a row's worth of room.
        GridCase{"ScrollBarTakesARow", 4695, 4455, 285, 40, {13, 4, true, 2}},
        // Columns round half to even: 3 controls in 2 rows are 2.5 columns, 2; 5 are 3.5, 4.
        GridCase{"HalfColumnRoundsDown", 100000, 975, 285, 3, {2, 2, false, 0}},
        GridCase{"HalfColumnRoundsUp", 100000, 975, 285, 5, {2, 4, false, 0}},
        // Only whole rows: 10.6 rows' room holds 10 (an eleventh would reach past the foot).
        GridCase{"OnlyWholeRows", 100000, 3426, 285, 5, {10, 2, false, 0}},
        // A panel lower than one row still has one row.
        GridCase{"AtLeastOneRow", 100000, 10, 285, 3, {1, 4, false, 0}}),
    [](const testing::TestParamInfo<GridCase>& info) { return std::string(info.param.Name); });

// At any panel height, the last row's control (a combo box, the tallest) ends inside the
// panel and above the scroll bar when the bar shows.
TEST(EditorLayoutTest, EveryRowLiesInsideThePanel) {
  constexpr int kComboHeight = 315;
  for (int top : {FieldsTop(false), FieldsTop(true)}) {
    for (int height = top + 120 + 2 * D::kRowHeight; height < 9000; height += 37) {
      for (int count : {3, 40}) {
        SCOPED_TRACE(testing::Message() << top << " " << height << " " << count);
        const FieldGrid grid = ArrangeFieldGrid(4695, height, top, count);
        const int last = std::min(count, grid.RowsPerColumn) - 1;
        const FieldPlace place = PlaceFieldControl(last, 0, grid.RowsPerColumn, 0, top, true);
        const int foot = grid.ScrollVisible ? height - D::kScrollHeight : height;
        EXPECT_LE(place.Top + kComboHeight, foot);
      }
    }
  }
}

TEST(EditorLayoutTest, FieldControlsFillColumnsTopToBottom) {
  struct Case {
    int Position, Indent, Scroll;
    bool Combo;
    FieldPlace Expected;
  };
  for (const Case& c : {Case{0, 0, 0, false, {120, 285, 2000, 285, false}},
                        Case{15, 120, 0, false, {2240, 570, 1880, 285, false}},
                        Case{15, 120, 1, true, {240, 570, 1880, 285, true}},
                        Case{0, 0, 2, false, {-3880, 285, 2000, 285, false}},
                        Case{3, 2400, 0, false, {2520, 1140, 1, 285, false}}}) {
    const FieldPlace place = PlaceFieldControl(c.Position, c.Indent, 14, c.Scroll, 285, c.Combo);
    EXPECT_EQ(place.Left, c.Expected.Left) << c.Position << "/" << c.Indent << "/" << c.Scroll;
    EXPECT_EQ(place.Top, c.Expected.Top) << c.Position;
    EXPECT_EQ(place.Width, c.Expected.Width) << c.Indent;
    EXPECT_EQ(place.KeepsHeight, c.Expected.KeepsHeight);
  }
}

TEST(EditorLayoutTest, DividerMovesUnlessTheListOrPanelWouldVanish) {
  // List 1935 wide, window 12000, panel at 2040, buttons ending at 6495.
  const int buttons = D::kButtonsRight;
  EXPECT_EQ(DividerShift(45, 545.4, 1935, 12000, 2040, buttons), 500);
  EXPECT_EQ(DividerShift(45, 45.5, 1935, 12000, 2040, buttons), 0);  // halves to the even
  EXPECT_EQ(DividerShift(45, 46.5, 1935, 12000, 2040, buttons), 2);
  EXPECT_EQ(DividerShift(0, -1934, 1935, 12000, 2040, buttons), -1934);
  EXPECT_EQ(DividerShift(0, -1935, 1935, 12000, 2040, buttons), std::nullopt);
  EXPECT_EQ(DividerShift(0, 9960, 1935, 12000, 2040, buttons), std::nullopt);
}

TEST(EditorLayoutTest, DividerStopsWhereAppendMeetsTheWindowsEdge) {
  // At the designed width the client area ends at 6735: 240 twips right of Append.
  EXPECT_EQ(DividerShift(0, 500, 1935, 6855, 2040, D::kButtonsRight), 240);
  EXPECT_EQ(DividerShift(0, 4814, 1935, 6855, 2040, D::kButtonsRight), 240);
  EXPECT_EQ(DividerShift(0, 100, 1935, 6855, 2040, D::kButtonsRight), 100);
  // Already at the edge: a drag to the right does nothing, one to the left still moves.
  EXPECT_EQ(DividerShift(0, 300, 2175, 6855, 2280, D::kButtonsRight + 240), std::nullopt);
  EXPECT_EQ(DividerShift(300, 0, 2175, 6855, 2280, D::kButtonsRight + 240), -300);
}

}  // namespace
}  // namespace varn::test
