#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include "twips.h"

namespace decay {

// The layout's twips as Qt's device-independent pixels, which are 96 to the
// inch: Qt itself scales them on high-dpi screens.
constexpr QRect ToQRect(TwipsRect rect) {
  return QRect(TwipsToPixels(rect.left), TwipsToPixels(rect.top), TwipsToPixels(rect.width),
               TwipsToPixels(rect.height));
}
constexpr QSize ToQSize(TwipsSize size) {
  return QSize(TwipsToPixels(size.width), TwipsToPixels(size.height));
}
constexpr QPoint ToQPoint(TwipsPoint point) {
  return QPoint(TwipsToPixels(point.x), TwipsToPixels(point.y));
}

}  // namespace decay
