#pragma once

// A fixed-size window on native Wayland, as Qt's Wayland plugin runs it
// (tried with Qt 6.4 and 6.8).
//
// The window tells the compositor that its minimum and maximum sizes are
// equal, which compositors that respect size limits take to mean "cannot be
// resized or maximised". Others maximise it anyway (weston's Super+Shift+M, or
// the maximise button of a title bar that Qt draws itself, which ignores the
// window's flags; where the compositor offers no frame the program draws its
// own title bar instead, which has none: title_bar.h). A maximised configure
// demands exactly the size it names, and Qt bounds the window by its maximum
// size before answering, so a window whose maximum is its fixed size answers
// with the wrong size and the compositor ends the connection: the program dies
// and the fields are lost.
// Raising the maximum when the state change arrives is too late, since Qt has
// sized, acknowledged and committed the configure by then.
//
// What this file implements:
// - WaylandSafeApplication delivers the state change of a configure before Qt
//   sizes the window for it, so that KeepFixedSizeOnWayland can lift the
//   maximum first. This reaches into Qt's Wayland plugin (its windows' queued
//   calls, and Qt's private window-system interface), so it engages only on
//   the Qt versions it was tried with; on any other, and wherever a maximise
//   arrives that it did not see in time, the program says so on stderr once.
// - KeepFixedSizeOnWayland lets a maximised window take the size it is given
//   (its controls stay where they are; nothing stretches), puts the fixed size
//   back when the window is restored and commits it at once (size limits take
//   effect with the surface's next commit, and until then a drag on the
//   window's edge would resize it), and undoes a maximise that a title bar of
//   Qt's asked for (where a compositor offers to draw the frame and yet leaves
//   it to Qt), so that button changes nothing.
// What it does not: place the window (a Wayland client cannot choose where
// it opens), or change anything on X11. Which display the program opens is
// decided in qt_session.h.

#include <QApplication>

namespace decay {

class WaylandSafeApplication final : public QApplication {
 public:
  WaylandSafeApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

  // True while Qt's Wayland plugin works through a queued call of one of its
  // windows, which is where it applies what the compositor configured.
  static bool InPlatformWindowCall();
  // False on a Qt version whose Wayland plugin the early state change was not
  // tried with: there it stays out of the way.
  static bool Engages();
};

// Call on a top-level window after giving it its fixed size; does nothing
// unless the program runs on Wayland.
void KeepFixedSizeOnWayland(QWidget* window);

}  // namespace decay
