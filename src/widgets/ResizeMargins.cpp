/*
 * Applies the margins and frame sizes in twips and clamps the results: a control never shrinks
 * below 1 twip, and a client area never below 0.
 */
#include "widgets/ResizeMargins.h"

#include "textio/Useful.h"

namespace varn {

TwipSize ResizeMargins::ControlSize(TwipSize window) const {
  return {Max(window.Width - widthMargin_, 1), Max(window.Height - heightMargin_, 1)};
}

TwipSize ResizeMargins::OuterFromClient(TwipSize client) {
  return {client.Width + kFrameWidth, client.Height + kFrameHeight};
}

TwipSize ResizeMargins::ClientFromOuter(TwipSize outer) {
  return {Max(outer.Width - kFrameWidth, 0), Max(outer.Height - kFrameHeight, 0)};
}

}  // namespace varn
