/*
 * Decides whether the window needs dark colours of its own and turns a set of colours into Qt
 * palettes. IsDarkPalette compares luminances to give the answer that ChooseWindowColours takes as
 * its flag; the colours chosen there can then go through WindowPalette, on which TitleBarPalette
 * builds. The functions keep no state, so they can be called in any order.
 */
#include "colour_scheme.h"

#include <algorithm>
#include <cmath>

namespace decay {

// Greys about those of GNOME's own dark style, with its blue for the
// selection and the focus.
const WindowColours kDarkColours{
    .window = qRgb(0x24, 0x24, 0x24),
    .windowText = qRgb(0xff, 0xff, 0xff),
    .base = qRgb(0x1e, 0x1e, 0x1e),
    .text = qRgb(0xff, 0xff, 0xff),
    .button = qRgb(0x3a, 0x3a, 0x3a),
    .buttonText = qRgb(0xff, 0xff, 0xff),
    .highlight = qRgb(0x1a, 0x5f, 0xb4),
    .highlightedText = qRgb(0xff, 0xff, 0xff),
    .placeholderText = qRgb(0xa0, 0xa0, 0xa0),
    .disabledText = qRgb(0xb0, 0xb0, 0xb0),
    .border = qRgb(0x80, 0x80, 0x80),
    .focus = qRgb(0x78, 0xae, 0xed),
    .titleBar = qRgb(0x30, 0x30, 0x30),
    .titleBarText = qRgb(0xff, 0xff, 0xff),
};

std::optional<WindowColours> ChooseWindowColours(ColourScheme scheme, bool platformPaletteIsDark) {
  if (scheme == ColourScheme::Dark && !platformPaletteIsDark) return kDarkColours;
  return std::nullopt;
}

namespace {

// An sRGB channel, 0 to 255, as linear light.
double LinearChannel(int channel) {
  const double value = channel / 255.0;
  // The straight part covers channels 0 to 10 (10 / 255 is about 0.039); from 11 up the power
  // curve applies.
  return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

}  // namespace

double RelativeLuminance(QRgb colour) {
  return 0.2126 * LinearChannel(qRed(colour)) + 0.7152 * LinearChannel(qGreen(colour)) +
         0.0722 * LinearChannel(qBlue(colour));
}

double ContrastRatio(QRgb first, QRgb second) {
  // WCAG's allowance for the light reflected off a screen.
  constexpr double kFlare = 0.05;
  const double a = RelativeLuminance(first);
  const double b = RelativeLuminance(second);
  // The lighter colour goes on top, so the order of the arguments does not matter: white on black
  // gives 1.05 / 0.05 = 21, equal colours give 1.
  return (std::max(a, b) + kFlare) / (std::min(a, b) + kFlare);
}

bool IsDarkPalette(const QPalette& palette) {
  // Strictly greater: a palette with equal luminances counts as light.
  return RelativeLuminance(palette.color(QPalette::WindowText).rgb()) >
         RelativeLuminance(palette.color(QPalette::Window).rgb());
}

// The border and focus colours get no palette role here, so code that draws frames must take them
// from the colours.
QPalette WindowPalette(const WindowColours& colours) {
  // The style's shades (Light, Mid, Dark, Shadow) from the button and window.
  QPalette palette{QColor(colours.button), QColor(colours.window)};
  const auto all = [&palette](QPalette::ColorRole role, QRgb colour) {
    palette.setColor(role, QColor(colour));
  };
  all(QPalette::Window, colours.window);
  all(QPalette::WindowText, colours.windowText);
  all(QPalette::Base, colours.base);
  all(QPalette::AlternateBase, colours.base);
  all(QPalette::Text, colours.text);
  all(QPalette::Button, colours.button);
  all(QPalette::ButtonText, colours.buttonText);
  all(QPalette::BrightText, colours.text);
  all(QPalette::Highlight, colours.highlight);
  all(QPalette::HighlightedText, colours.highlightedText);
  all(QPalette::PlaceholderText, colours.placeholderText);
  all(QPalette::ToolTipBase, colours.base);
  all(QPalette::ToolTipText, colours.text);
  // This must follow the calls above, which set each role for the disabled group too and would
  // overwrite these.
  for (const QPalette::ColorRole role :
       {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::PlaceholderText}) {
    palette.setColor(QPalette::Disabled, role, QColor(colours.disabledText));
  }
  return palette;
}

QPalette TitleBarPalette(const WindowColours& colours) {
  QPalette palette = WindowPalette(colours);
  palette.setColor(QPalette::Window, QColor(colours.titleBar));
  // Set for every group, so disabled text in these two roles loses WindowPalette's disabled
  // colour.
  palette.setColor(QPalette::WindowText, QColor(colours.titleBarText));
  palette.setColor(QPalette::ButtonText, QColor(colours.titleBarText));
  return palette;
}

}  // namespace decay
