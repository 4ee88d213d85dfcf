#include "editor/EditorLayout.h"

#include <algorithm>
#include <cmath>

#include "textio/NumericText.h"
#include "widgets/ResizeMargins.h"

namespace varn {

namespace {
int AtLeastOne(int twips) { return std::max(twips, 1); }
int Round(double value) { return static_cast<int>(RoundHalfEven(value)); }
}  // namespace

EditorMargins MeasureEditorMargins(int windowWidth, int windowHeight, int listWidth, int listHeight,
                                   int frameWidth, int frameHeight, int nameWidth) {
  EditorMargins margins;
  margins.ListHeight = windowHeight - listHeight;
  margins.FrameHeight = windowHeight - frameHeight;
  margins.FrameWidth = windowWidth - listWidth - frameWidth;
  margins.NameWidth = windowWidth - listWidth - nameWidth;
  return margins;
}

EditorLayout ComputeEditorLayout(int windowWidth, int windowHeight, int listWidth,
                                 const EditorMargins& margins, bool hasGL, bool hasArticle) {
  EditorLayout layout;
  layout.ListHeight = AtLeastOne(windowHeight - margins.ListHeight);
  layout.FrameHeight = AtLeastOne(windowHeight - margins.FrameHeight);
  layout.FrameWidth = AtLeastOne(windowWidth - listWidth - margins.FrameWidth);
  layout.NameWidth = AtLeastOne(windowWidth - listWidth - margins.NameWidth);
  if (hasGL) {
    // The name box takes the left half, the Great Library name box the right half.
    layout.ShowGLName = true;
    layout.GLNameWidth = layout.NameWidth / 2;
    layout.GLNameLeft = layout.GLNameWidth + EditorDesign::kNameLeft;
    layout.NameWidth = layout.GLNameWidth;
    if (hasArticle) {
      // The article box opens the right half, before the Great Library name box. An article
      // is a sentence and a display name a word or two: the article takes three quarters of
      // the half, never less than its designed width.
      layout.ShowArticle = true;
      layout.ArticleLeft = layout.GLNameLeft;
      layout.ArticleWidth = std::max(EditorDesign::kArticleWidth, layout.GLNameWidth * 3 / 4);
      layout.GLNameWidth = AtLeastOne(layout.GLNameWidth - layout.ArticleWidth);
      layout.GLNameLeft += layout.ArticleWidth;
    }
  }
  layout.ScrollWidth = layout.FrameWidth;
  layout.ScrollTop = layout.FrameHeight - EditorDesign::kScrollHeight;
  layout.LinkListWidth = (layout.FrameWidth - 360) / 2;
  layout.SubsLeft = layout.LinkListWidth + 240;
  return layout;
}

int FieldsTop(bool tree) { return tree ? 1440 : 285; }

FieldGrid ArrangeFieldGrid(int panelWidth, int panelHeight, int fieldsTop, int controlCount) {
  constexpr double kRow = EditorDesign::kRowHeight;
  // Only whole rows: a row rounded up would put its control past the panel's foot (or
  // under the scroll bar).
  const auto rowsIn = [&](int room) {
    return std::max(1, static_cast<int>(std::floor((room - fieldsTop - 120) / kRow)));
  };
  FieldGrid grid;
  grid.RowsPerColumn = rowsIn(panelHeight);
  grid.Columns = Round(static_cast<double>(controlCount) / grid.RowsPerColumn + 1);
  if (grid.Columns * EditorDesign::kColumnWidth + 120 > panelWidth) {
    // The scroll bar takes the bottom of the panel; the rows give it room.
    grid.RowsPerColumn = rowsIn(panelHeight - EditorDesign::kScrollHeight);
    grid.Columns = Round(static_cast<double>(controlCount) / grid.RowsPerColumn + 1);
    grid.ScrollMax =
        grid.Columns - Round(static_cast<double>(panelWidth - 120) / EditorDesign::kColumnWidth);
    grid.ScrollVisible = true;
  }
  return grid;
}

FieldPlace PlaceFieldControl(int position, int indent, int rowsPerColumn, int scrollValue,
                             int fieldsTop, bool isCombo) {
  FieldPlace place;
  place.KeepsHeight = isCombo;
  place.Height = EditorDesign::kRowHeight;
  place.Width = std::max(EditorDesign::kColumnWidth - indent, 1);
  const int row = position % rowsPerColumn;
  const int column = (position - row) / rowsPerColumn - scrollValue;
  place.Top = fieldsTop + row * EditorDesign::kRowHeight;
  place.Left = indent + column * EditorDesign::kColumnWidth + 120;
  return place;
}

std::optional<int> DividerShift(double startX, double endX, int listWidth, int windowWidth,
                                int frameLeft, int buttonsRight) {
  int shift = Round(endX - startX);
  if (shift <= -listWidth || shift >= windowWidth - frameLeft) return std::nullopt;
  if (shift > 0) {
    // Cmd Append pushed past the window's right edge could not be clicked.
    const int room = windowWidth - ResizeMargins::kFrameWidth - buttonsRight;
    shift = std::min(shift, std::max(room, 0));
    if (shift == 0) return std::nullopt;
  }
  return shift;
}

}  // namespace varn
