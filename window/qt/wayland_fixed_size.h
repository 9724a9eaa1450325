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
#include <QVersionNumber>

namespace decay {

class WaylandSafeApplication final : public QApplication {
 public:
  // Engages on the running Qt where EngagesOn says so.
  WaylandSafeApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

  // True while Qt's Wayland plugin works through a queued call of one of its
  // windows, which is where it applies what the compositor configured.
  static bool InPlatformWindowCall();
  // Whether the early state change engages with the Qt version `qt`: only on
  // those whose Wayland plugin it was tried with (6.4 and 6.8) and the
  // versions between them. Elsewhere it stays out of the way.
  static bool EngagesOn(const QVersionNumber& qt);
  // The answer of EngagesOn for the running Qt, where the application is a
  // WaylandSafeApplication; false otherwise.
  static bool Engages();

 private:
  const bool engages_;
};

// What the window does when its state changes on Wayland, as the compositor
// or the window itself changed it.
struct StateChange {
  bool maximised = false;
  // The window asked for the maximise itself, outside any configure (the
  // maximise button of a title bar of Qt's).
  bool askedByWindow = false;
  // It arrives inside the call that applies a configure, before Qt sizes the
  // window (WaylandSafeApplication): a compositor's change, seen in time.
  bool inConfigure = false;
};
struct StateAnswer {
  // Lift the maximum size at once, so that Qt answers the configure with the
  // size it demands.
  bool liftLimits = false;
  // Once the configure is answered, ask the compositor to unset the maximised
  // state.
  bool askToRestore = false;
  // Once the restoring configure is answered, put the fixed size back and
  // commit it.
  bool restoreLimits = false;
  // A compositor's maximise that Qt sized before the limits could be lifted:
  // say so.
  bool tooLate = false;
  friend bool operator==(const StateAnswer&, const StateAnswer&) = default;
};
StateAnswer AnswerStateChange(const StateChange& change);

// Whether a state that the window's handle reports counts as the window's own
// request for a maximise (StateChange::askedByWindow).
bool IsWindowsOwnMaximise(Qt::WindowState state, bool inConfigure);

// The window as a resize leaves it.
struct WindowShape {
  bool maximised = false;
  bool fullScreen = false;
  bool limitsFixed = false;  // its minimum and maximum are the fixed size
  bool sizeFixed = false;    // it has the fixed size
};
// True where a resize is answered by resizing the window to its fixed size: a
// window that is neither maximised nor full-screen may take a smaller size
// than it is configured to.
bool ResizesBackToFixedSize(const WindowShape& shape);

// Call on a top-level window after giving it its fixed size; does nothing
// unless the program runs on Wayland.
void KeepFixedSizeOnWayland(QWidget* window);

}  // namespace decay
