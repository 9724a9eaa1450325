#pragma once

#include <QRect>
#include <QSize>

namespace decay {

// The window's layout is given in twips, 1440 to the inch. At 96 pixels to the
// inch a twip is 1/15 of a pixel; Qt's device-independent pixels then scale
// the layout on high-dpi screens.
inline constexpr int kTwipsPerPixel = 15;

constexpr int TwipsToPixels(int twips) { return twips / kTwipsPerPixel; }

constexpr QRect TwipsRect(int left, int top, int width, int height) {
  return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width),
               TwipsToPixels(height));
}

constexpr QSize TwipsSize(int width, int height) {
  return QSize(TwipsToPixels(width), TwipsToPixels(height));
}

}  // namespace decay
