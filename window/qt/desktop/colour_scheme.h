#pragma once

// Which colours the window is drawn with under the desktop's colour scheme,
// decided as a pure function of the scheme and of the platform's palette.
//
// Qt's default under a dark scheme is a light window: Fusion (the style on
// GNOME, weston and sway) keeps its light palette whatever the scheme says.
// A platform theme that follows the scheme itself (KDE's Breeze Dark, Qt's
// GTK theme with a dark GTK theme) already gives a dark palette, which stays.
// So the program sets colours of its own only where the scheme is dark and
// the platform's palette is light; everywhere else the window is Qt's.

#include <QPalette>
#include <QRgb>
#include <optional>

namespace decay {

// The desktop's colour scheme as Qt reports it (QStyleHints::colorScheme from
// Qt 6.5 on; Qt 6.4 reports none: Unknown).
enum class ColourScheme { Unknown, Light, Dark };

// The colours the program draws the window with where it sets its own.
struct WindowColours {
  QRgb window;           // the client area, behind the captions
  QRgb windowText;       // the captions
  QRgb base;             // inside a field
  QRgb text;             // a field's text
  QRgb button;           // a button's face (the style shades it)
  QRgb buttonText;       // a button's caption
  QRgb highlight;        // selected text's background
  QRgb highlightedText;  // selected text
  QRgb placeholderText;  // a field's placeholder, over base
  QRgb disabledText;     // any text of a disabled control
  QRgb border;           // the frame of a field or a button
  QRgb focus;            // that frame on the control with the focus
  QRgb titleBar;         // the program's own title bar (title_bar.h)
  QRgb titleBarText;     // its title and its buttons' symbols
};

// The dark colours: every text at least 4.5:1 against what it lies on, every
// border and the focus frame at least 3:1 against the window and the field
// (the figures: docs/design-notes.md).
extern const WindowColours kDarkColours;

// The colours to set, or nothing where the window keeps the platform's
// palette: the scheme is light or unknown, or the platform's palette is
// already dark (IsDarkPalette).
std::optional<WindowColours> ChooseWindowColours(ColourScheme scheme, bool platformPaletteIsDark);

// WCAG 2's relative luminance of an sRGB colour (its alpha ignored), 0 to 1.
double RelativeLuminance(QRgb colour);
// WCAG 2's contrast ratio of two colours, 1 to 21, the same either way round.
double ContrastRatio(QRgb first, QRgb second);

// A palette whose captions are lighter than its window.
bool IsDarkPalette(const QPalette& palette);

// The palettes that realise the colours: the window's, and its own title
// bar's (whose Window and WindowText are the bar's colours).
QPalette WindowPalette(const WindowColours& colours);
QPalette TitleBarPalette(const WindowColours& colours);

}  // namespace decay
