#include "display_choice.h"

#include <algorithm>
#include <cstdlib>

#include "environment.h"

namespace decay {

namespace {

using environment::IsSet;

// The desktops whose compositor draws the window's frame and keeps its fixed
// size (KDE Plasma's KWin, sway): there native Wayland is sharp at any scale
// and loses only the opening position.
bool CompositorDrawsFixedFrame(const DisplayEnvironment& environment) {
  if (environment.sway) return true;
  const std::string_view desktops = environment.desktops;
  std::size_t start = 0;
  while (start < desktops.size()) {
    const std::size_t end = std::min(desktops.find(':', start), desktops.size());
    const std::string_view desktop = desktops.substr(start, end - start);
    if (desktop == "KDE" || desktop == "sway") return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

DisplayChoice ChooseDisplay(const DisplayEnvironment& environment) {
  if (environment.qtPlatform) return DisplayChoice::LeftToQt;
  if (!environment.x11 && !environment.wayland) return DisplayChoice::NoDisplay;
  if (!environment.x11 || !environment.wayland) return DisplayChoice::LeftToQt;
  return CompositorDrawsFixedFrame(environment) ? DisplayChoice::WaylandFirst
                                                : DisplayChoice::X11First;
}

const char* QtPlatformFor(DisplayChoice choice) {
  switch (choice) {
    case DisplayChoice::WaylandFirst:
      return "wayland;xcb";
    case DisplayChoice::X11First:
      return "xcb;wayland";
    case DisplayChoice::NoDisplay:
    case DisplayChoice::LeftToQt:
      break;
  }
  return nullptr;
}

bool ChooseDisplay() {
  const char* desktops = std::getenv("XDG_CURRENT_DESKTOP");
  const DisplayEnvironment environment{
      .qtPlatform = IsSet("QT_QPA_PLATFORM"),
      .x11 = IsSet("DISPLAY"),
      .wayland = IsSet("WAYLAND_DISPLAY"),
      .sway = IsSet("SWAYSOCK"),
      .desktops = desktops != nullptr ? desktops : "",
  };
  const DisplayChoice choice = ChooseDisplay(environment);
  if (const char* platform = QtPlatformFor(choice)) ::setenv("QT_QPA_PLATFORM", platform, 1);
  return choice != DisplayChoice::NoDisplay;
}

}  // namespace decay
