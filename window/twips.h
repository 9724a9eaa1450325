#pragma once

namespace decay {

// The window's layout is given in twips, 1440 to the inch. At 96 pixels to the
// inch a twip is 1/15 of a pixel.
inline constexpr int kTwipsPerInch = 1440;
inline constexpr int kStandardDpi = 96;
inline constexpr int kTwipsPerPixel = kTwipsPerInch / kStandardDpi;

struct TwipsPoint {
  int x;
  int y;
};

struct TwipsSize {
  int width;
  int height;
};

struct TwipsRect {
  int left;
  int top;
  int width;
  int height;

  constexpr int right() const { return left + width; }
  constexpr int bottom() const { return top + height; }
};

// Twips to pixels at a screen's dots per inch, rounded half away from zero as
// Win32's MulDiv does, so that both front ends place every control on the
// same pixel: at 96 dpi every length of the layout is a whole pixel, at 144
// dpi 2415 twips are 241.5 pixels and become 242.
constexpr int TwipsToPixels(int twips, int dpi = kStandardDpi) {
  const long long scaled = static_cast<long long>(twips) * dpi;
  const long long half = kTwipsPerInch / 2;
  return static_cast<int>(scaled >= 0 ? (scaled + half) / kTwipsPerInch
                                      : -((-scaled + half) / kTwipsPerInch));
}

}  // namespace decay
