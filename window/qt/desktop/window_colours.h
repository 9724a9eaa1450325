#pragma once

// The window in the colours that colour_scheme.h chooses: set once, and again
// whenever the desktop's colour scheme or the platform's palette changes.

#include <QObject>
#include <optional>

#include "colour_scheme.h"

class QEvent;
class QWidget;

namespace decay {

// Draws `window`, its controls, its own title bar and the popups its
// controls open in `colours`; given nothing, gives them back the platform's
// palette and style, so that the window is drawn exactly as Qt draws it.
void ApplyWindowColours(QWidget* window, const std::optional<WindowColours>& colours);

// The scheme Qt reports now: QStyleHints::colorScheme from Qt 6.5 on,
// Unknown before.
ColourScheme CurrentColourScheme();

// Keeps `window` (its parent) in the colours chosen for the desktop's scheme,
// `scheme` at first, and for the platform's palette, also when it changes
// while the program runs; from Qt 6.5 on it follows
// QStyleHints::colorSchemeChanged too. On Qt 6.4, which reports no scheme,
// it sets nothing and the window is Qt's.
class ColourSchemeFollower final : public QObject {
  Q_OBJECT

 public:
  explicit ColourSchemeFollower(QWidget* window, ColourScheme scheme = CurrentColourScheme());

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Follow(ColourScheme scheme);

  QWidget* window_;
  ColourScheme scheme_ = ColourScheme::Unknown;
  bool applied_ = false;  // the window is in colours of the program's own
};

}  // namespace decay
