#pragma once

namespace varn {

// A width and a height in twips.
struct TwipSize {
  int Width = 0;
  int Height = 0;
  bool operator==(const TwipSize&) const = default;
};

// The margins a resizable child window keeps between its outer size and its main control
// (the list of the project window, the text box of the plain-text window): measured once
// at load from the designed sizes, then applied on every resize. All in twips, so the
// arithmetic is the designed one and a test can check it without a window.
//
// The outer size counts the window's borders and caption as designed (FrameWidth,
// FrameHeight); the Qt frame around a child window differs, so the client area, which is
// what Qt lets a window size, converts to and from the designed outer size here.
class ResizeMargins {
 public:
  static constexpr int kFrameWidth = 120;
  static constexpr int kFrameHeight = 405;

  ResizeMargins() = default;
  // Margins of a window of the given outer size whose control has the given size.
  ResizeMargins(TwipSize window, TwipSize control)
      : widthMargin_(window.Width - control.Width), heightMargin_(window.Height - control.Height) {}

  int WidthMargin() const { return widthMargin_; }
  int HeightMargin() const { return heightMargin_; }

  // The control's size for a window of the given outer size: the window less the margins,
  // never below 1 twip.
  TwipSize ControlSize(TwipSize window) const;

  static TwipSize OuterFromClient(TwipSize client);
  static TwipSize ClientFromOuter(TwipSize outer);

 private:
  int widthMargin_ = 0;
  int heightMargin_ = 0;
};

}  // namespace varn
