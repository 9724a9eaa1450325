#pragma once

// The window's fixed size, kept against a window manager or compositor that
// maximises or resizes it anyway (tried with Qt 6.4 and 6.8).
//
// The window tells the desktop that its minimum and maximum sizes are equal,
// which window managers and compositors that respect size limits take to mean
// "cannot be resized or maximised" (openbox, KWin, mutter, sway). Others
// change it all the same: weston's X11 window manager ignores the size hints
// and, on Super+Shift+M or a double-click on its title, simply resizes the
// window, with no _NET_WM_STATE; weston on Wayland maximises it with
// Super+Shift+M; a maximise asked for through EWMH sets _NET_WM_STATE; and
// the maximise button of a title bar that Qt draws itself ignores the
// window's flags (where the compositor offers no frame the program draws its
// own title bar instead, which has none: title_bar.h).
// The rule, the same on every path: a maximised or full-screen state is
// undone, and a resize to another size is answered by asking for the fixed
// size again; at most kMostRecentAsks times within kAsksRemembered, so that
// a window manager that insists gets no endless exchange. The user sees at
// most a brief flash of the larger window.
//
// On Wayland a maximised configure demands exactly the size it names, and Qt
// bounds the window by its maximum size before answering, so a window whose
// maximum is its fixed size would answer with the wrong size and the
// compositor would end the connection: the program would die and the fields
// be lost. Raising the maximum when the state change arrives is too late,
// since Qt has sized, acknowledged and committed the configure by then.
//
// What this file implements, with WaylandSafeApplication
// (wayland_safe_application.h), which delivers the state change of a
// configure before Qt sizes the window for it, so that the keeper can lift
// the maximum first:
// - KeepFixedSize: on Wayland, lets a maximised window take the size it is
//   given (its controls stay where they are; nothing stretches) and asks at
//   once to be restored; puts the fixed size back when the window is restored
//   and commits it at once (size limits take effect with the surface's next
//   commit, and until then a drag on the window's edge would resize it). On
//   X11 (and any other platform), asks to be restored and for the fixed size.
// What it does not: place the window (a Wayland client cannot choose where
// it opens). Which display the program opens is decided in display_choice.h.

#include <QWidget>

namespace decay {

// A window manager that refuses the fixed size is asked again at most this
// often within this time; an ask longer ago is forgotten.
inline constexpr int kMostRecentAsks = 3;
inline constexpr int kAsksRememberedMs = 2000;

// What the window does when its state changes, as the desktop or the window
// itself changed it.
struct StateChange {
  bool wayland = false;  // on native Wayland
  bool maximised = false;
  bool fullScreen = false;
  // The window asked for the maximise itself, outside any configure (the
  // maximise button of a title bar of Qt's, on Wayland).
  bool askedByWindow = false;
  // It arrives inside the call that applies a configure, before Qt sizes the
  // window (WaylandSafeApplication): a compositor's change, seen in time.
  bool inConfigure = false;
  // The asks for the fixed size or the restored state made within
  // kAsksRememberedMs.
  int recentAsks = 0;
};
struct StateAnswer {
  // Lift the maximum size at once, so that Qt answers the configure with the
  // size it demands (Wayland).
  bool liftLimits = false;
  // Once the change is answered, ask to unset the maximised and full-screen
  // states.
  bool askToRestore = false;
  // Once the restoring configure is answered, put the fixed size back and
  // commit it (Wayland).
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
  int recentAsks = 0;        // as in StateChange
};
// True where a resize is answered by asking for the fixed size again: a
// window that is neither maximised nor full-screen (those are undone first)
// and holds its fixed limits, but has another size, while the window manager
// has not refused kMostRecentAsks asks already.
bool AsksForFixedSize(const WindowShape& shape);

// Call on a top-level window after giving it its fixed size.
void KeepFixedSize(QWidget* window);

}  // namespace decay
