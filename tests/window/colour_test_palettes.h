#pragma once

// What both colour tests hold the window's colours to, and the platform
// palettes they stand in for.

#include <QColor>
#include <QPalette>

namespace decay::testing {

constexpr double kTextContrast = 4.5;   // WCAG 2's AA for text
constexpr double kFrameContrast = 3.0;  // and for a control's boundary and focus

// Fusion's palette as Qt 6.4 and 6.8 give it.
inline QPalette LightFusionPalette() { return QPalette(QColor(0xef, 0xef, 0xef)); }

// A palette as KDE's Breeze Dark platform theme gives it.
inline QPalette BreezeDarkPalette() {
  QPalette palette(QColor(0x29, 0x2c, 0x30), QColor(0x20, 0x23, 0x26));
  palette.setColor(QPalette::WindowText, QColor(0xfc, 0xfc, 0xfc));
  palette.setColor(QPalette::Text, QColor(0xfc, 0xfc, 0xfc));
  palette.setColor(QPalette::ButtonText, QColor(0xfc, 0xfc, 0xfc));
  palette.setColor(QPalette::Base, QColor(0x14, 0x16, 0x18));
  return palette;
}

}  // namespace decay::testing
