#pragma once

#include <QRect>
#include <QSize>

namespace varn {

// Window layout is computed in twips (1/1440 inch) and converted at the widget boundary:
// 15 twips make one pixel at 96 dots per inch.
inline constexpr int kTwipsPerPixel = 15;

// Rounds to the nearest pixel (halves away from zero).
int TwipsToPixels(int twips);
int PixelsToTwips(int pixels);

// Left, top, width and height in twips as a pixel rectangle.
QRect TwipsToRect(int left, int top, int width, int height);
QSize TwipsToSize(int width, int height);

}  // namespace varn
