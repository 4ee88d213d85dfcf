/*
 * Converts twip layouts to pixel rectangles and sizes, rounding each value separately.
 */
#include "widgets/Twips.h"

namespace varn {

namespace {
int RoundedDivision(int value, int divisor) {
  // With 15 twips to a pixel: 7 gives 0, 8 gives 1 and -22 gives -1; a negative value rounds as
  // its magnitude does.
  return value >= 0 ? (value + divisor / 2) / divisor : -((-value + divisor / 2) / divisor);
}
}  // namespace

int TwipsToPixels(int twips) { return RoundedDivision(twips, kTwipsPerPixel); }

int PixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

QRect TwipsToRect(int left, int top, int width, int height) {
  return {TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height)};
}

QSize TwipsToSize(int width, int height) { return {TwipsToPixels(width), TwipsToPixels(height)}; }

}  // namespace varn
