#pragma once

// The title bar the program draws itself on native Wayland where the
// compositor draws no frame (weston, GNOME's mutter: no xdg-decoration
// manager). There Qt would draw its own title bar, whose maximise button
// ignores the window's flags and asks the compositor to maximise the
// fixed-size window; this one has only the buttons of the window's frame
// policy, so nothing on it can maximise the window.
//
// What it does: shows the window's title and the frame's minimise and close
// buttons (which take no keyboard focus, so the window's focus order stays
// its own), moves the window when dragged, and does nothing on a double-click.
// What it does not: resize (the window has a fixed size) or show a system
// menu. Where the compositor draws the frame (KWin, sway), on X11 and
// elsewhere, the program draws no bar and nothing changes. Its colours are
// its palette's: Window behind, WindowText for the title, the style's
// symbols; under a dark palette symbols of its own in ButtonText, as the
// style's come in greys of their own (Fusion's: 2.45:1 on the dark bar with
// Qt 6.8).

#include <QStringView>
#include <QStyle>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

#include "own_title_bar.h"

class QToolButton;

namespace decay {

// Who draws the window's title bar: the desktop (its window manager, or a
// Wayland compositor's decorations, or Qt's own bar where the compositor
// offers none), or the program itself (TitleBar).
enum class TitleBarOwner { Desktop, Program };

// The program draws its own bar on native Wayland (a Qt platform whose name
// begins with "wayland") where the compositor offers no server-side
// decorations. `compositorOffersDecorations` is asked only there; it answers
// true where it cannot ask, so that Qt's title bar stays.
TitleBarOwner ChooseTitleBarOwner(QStringView qtPlatform,
                                  const std::function<bool()>& compositorOffersDecorations);

// The choice for this process: Qt's platform, and the compositor of
// WAYLAND_DISPLAY asked on a short connection of its own (one round trip; its
// cost is in docs/design-notes.md). Call once the QApplication is made, and
// hand the answer to Form1.
TitleBarOwner ChooseTitleBarOwner();

class TitleBar final : public QWidget {
  Q_OBJECT

 public:
  // The bar's height in device-independent pixels.
  static constexpr int kHeight = own_title_bar::kHeight;

  // A bar across the top of the top-level window `window`, with the buttons
  // that the window's frame policy names.
  explicit TitleBar(QWidget* window);

 protected:
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  // Gives each button its symbol in the bar's palette.
  void ShowSymbols();

  std::vector<std::pair<QToolButton*, QStyle::StandardPixmap>> buttons_;
};

}  // namespace decay
