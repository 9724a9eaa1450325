#pragma once

// Which display Qt opens, decided in this one place before the QApplication
// is made. An environment variable counts as set when it is not empty
// (environment.h).
//
// Where a session offers both: native Wayland where the compositor draws the
// frame and keeps the fixed size (KDE Plasma, sway), sharp at any scale, and
// where the compositor would scale an X11 window's pixels up (weston and
// others at a scale above 1; GNOME at one with mutter's
// scale-monitor-framebuffer); X11 elsewhere, for the opening position and the
// desktop's own frame. The reasons and figures: docs/desktops.md,
// docs/design-notes.md.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace decay {

// What the choice reads from the environment.
struct DisplayEnvironment {
  bool qtPlatform = false;  // QT_QPA_PLATFORM is set
  bool x11 = false;         // DISPLAY is set
  bool wayland = false;     // WAYLAND_DISPLAY is set
  bool sway = false;        // SWAYSOCK is set: sway gives it to its own clients
  // XDG_CURRENT_DESKTOP: the desktops' names, separated by ":".
  std::string_view desktops;
  // The largest scale among the Wayland compositor's outputs, a whole number
  // as wl_output gives it (mutter gives 125 % and 150 % as 2); 0 where it was
  // not read.
  int outputScale = 0;
  // GNOME's org.gnome.mutter experimental-features, such as
  // "scale-monitor-framebuffer"; empty where they were not read.
  std::optional<std::vector<std::string>> mutterFeatures = std::nullopt;
};

enum class DisplayChoice {
  NoDisplay,     // no display is named: Qt would abort
  LeftToQt,      // QT_QPA_PLATFORM names it, or only one display is there
  WaylandFirst,  // both: Wayland, or X11 where Wayland cannot be opened
  X11First,      // both: X11, or Wayland where X11 cannot be opened
};

DisplayChoice ChooseDisplay(const DisplayEnvironment& environment);

// The QT_QPA_PLATFORM that realises a choice of both displays (the second is
// taken where the first cannot be opened, as without qt6-wayland); nullptr
// where the choice leaves QT_QPA_PLATFORM as it is.
const char* QtPlatformFor(DisplayChoice choice);

// The choice for this process's environment, set into QT_QPA_PLATFORM.
// Where the variables alone would give X11, the compositor's outputs are read
// on a short Wayland connection, and on GNOME mutter's settings; whatever
// cannot be read leaves the choice to the variables, silently. Returns false
// where no display is named.
bool ChooseDisplay();

}  // namespace decay
