#pragma once

#include <optional>

namespace varn {

// The entry editor's layout arithmetic, in twips, kept apart from the window so that it can
// be checked without one. H and W are the window's outer height and width.

// The designed places the layout starts from.
struct EditorDesign {
  static constexpr int kOuterWidth = 6855;
  static constexpr int kOuterHeight = 5340;
  static constexpr int kListWidth = 1935;
  static constexpr int kListHeight = 4935;
  static constexpr int kDragLeft = 1935;
  static constexpr int kDragWidth = 90;
  static constexpr int kFrameLeft = 2040;
  static constexpr int kFrameTop = 480;
  static constexpr int kFrameWidth = 4695;
  static constexpr int kFrameHeight = 4455;
  static constexpr int kNameLeft = 120;
  static constexpr int kNameWidth = 4455;
  static constexpr int kBoxHeight = 285;
  static constexpr int kArticleWidth = 615;
  static constexpr int kScrollHeight = 255;
  static constexpr int kPreqLeft = 120;
  static constexpr int kLinkTop = 600;
  static constexpr int kLinkHeight = 840;
  static constexpr int kLabelTop = 360;
  static constexpr int kLabelHeight = 255;
  static constexpr int kRowHeight = 285;
  static constexpr int kColumnWidth = 2000;
  static constexpr int kIndentStep = 120;
  static constexpr int kScrollLargeChange = 5;
  // The command buttons' right edge (cmdAppend's) before any divider drag.
  static constexpr int kButtonsRight = 5760 + 735;
};

// The size the window opens at, larger than designed so that a file's entries, their
// references, names and fields show whole on a 1280 x 1024 screen; the designed size stays
// the smallest the window can be made.
struct EditorOpening {
  static constexpr int kOuterWidth = 16500;
  static constexpr int kOuterHeight = 10200;
  // Wide enough for a referenced-by line ("DEMO_units.txt: UNIT_SLINGER: REQUIRES").
  static constexpr int kListWidth = 4200;
};

// What the window keeps between its outer size and its list, panel and name box, measured
// once at load from the designed sizes.
struct EditorMargins {
  int ListHeight = 0;
  int FrameHeight = 0;
  int FrameWidth = 0;
  int NameWidth = 0;
};

EditorMargins MeasureEditorMargins(int windowWidth, int windowHeight, int listWidth, int listHeight,
                                   int frameWidth, int frameHeight, int nameWidth);

// Sizes and places that the layout sets for a window of the given outer size.
struct EditorLayout {
  int ListHeight = 0;  // also the divider's
  int FrameWidth = 0;
  int FrameHeight = 0;
  int NameWidth = 0;
  bool ShowGLName = false;
  int GLNameLeft = 0;
  int GLNameWidth = 0;
  bool ShowArticle = false;
  int ArticleLeft = 0;
  int ArticleWidth = 0;
  int ScrollTop = 0;
  int ScrollWidth = 0;
  int LinkListWidth = 0;  // lstPreq and lstSubs
  int SubsLeft = 0;       // lstSubs and lblSubs
};

EditorLayout ComputeEditorLayout(int windowWidth, int windowHeight, int listWidth,
                                 const EditorMargins& margins, bool hasGL, bool hasArticle);

// Where the field controls start: below the link lists of a tree, else below the name box.
int FieldsTop(bool tree);

// The column grid of the field controls.
struct FieldGrid {
  int RowsPerColumn = 1;
  int Columns = 1;
  bool ScrollVisible = false;
  int ScrollMax = 0;
};

FieldGrid ArrangeFieldGrid(int panelWidth, int panelHeight, int fieldsTop, int controlCount);

// The place of the field control at 0-based Position with the given indent. Height is the
// row height, except for combo boxes, which keep their own (KeepsHeight).
struct FieldPlace {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  bool KeepsHeight = false;
};

FieldPlace PlaceFieldControl(int position, int indent, int rowsPerColumn, int scrollValue,
                             int fieldsTop, bool isCombo);

// How far a release at EndX moves the divider pressed at StartX (both in the divider's own
// coordinates), or nothing when the move would take the list below nothing or the border
// past the window's right edge. A move to the right goes at most as far as keeps the
// command buttons, whose right edge is at ButtonsRight, inside the window.
std::optional<int> DividerShift(double startX, double endX, int listWidth, int windowWidth,
                                int frameLeft, int buttonsRight);

}  // namespace varn
