#include "display_choice.h"

#include <dlfcn.h>
#include <gio/gio.h>
#include <poll.h>
#include <wayland-client.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "environment.h"

namespace decay {

namespace {

using environment::IsSet;
using environment::SessionBusRuns;

// Whether `name` is one of the ":"-separated names of XDG_CURRENT_DESKTOP,
// matched whole and in its case.
bool NamesDesktop(std::string_view desktops, std::string_view name) {
  std::size_t start = 0;
  while (start < desktops.size()) {
    const std::size_t end = std::min(desktops.find(':', start), desktops.size());
    if (desktops.substr(start, end - start) == name) return true;
    start = end + 1;
  }
  return false;
}

// The desktops whose compositor draws the window's frame and keeps its fixed
// size (KDE Plasma's KWin, sway): there native Wayland is sharp at any scale
// and loses only the opening position.
bool CompositorDrawsFixedFrame(const DisplayEnvironment& environment) {
  return environment.sway || NamesDesktop(environment.desktops, "KDE") ||
         NamesDesktop(environment.desktops, "sway");
}

bool IsGnome(std::string_view desktops) { return NamesDesktop(desktops, "GNOME"); }

// The feature with which mutter draws each output at its scale's size and
// scales an X11 window, drawn at scale 1, to it.
constexpr std::string_view kScaleMonitorFramebuffer = "scale-monitor-framebuffer";

// Whether the compositor would scale an X11 window's pixels: Xwayland draws at
// scale 1, except under mutter without scale-monitor-framebuffer, which gives
// X11 clients the output's whole scale. mutter's xwayland-native-scaling draws
// them at 2 and scales that down to 125 % or 150 %, which wl_output does not
// tell from 200 %, so it counts as scaled too. Not known: not scaled.
bool CompositorScalesX11(const DisplayEnvironment& environment) {
  if (environment.outputScale <= 1) return false;
  if (!IsGnome(environment.desktops)) return true;
  if (!environment.mutterFeatures) return false;
  const std::vector<std::string>& features = *environment.mutterFeatures;
  return std::find(features.begin(), features.end(), kScaleMonitorFramebuffer) != features.end();
}

// How long the compositor is given to answer, in all: it answers in well
// under a millisecond; a compositor that does not leaves today's choice.
constexpr std::chrono::milliseconds kAnswerWait{250};
// wl_output's version that sends the scale and the end of a description.
constexpr uint32_t kOutputVersion = 2;

struct Outputs {
  std::vector<wl_output*> bound;
  int largestScale = 0;
};

void NoteGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*,
                  const char*, int32_t) {}
void NoteMode(void*, wl_output*, uint32_t, int32_t, int32_t, int32_t) {}
void NoteDone(void*, wl_output*) {}
void NoteScale(void* data, wl_output* /*output*/, int32_t scale) {
  auto* outputs = static_cast<Outputs*>(data);
  outputs->largestScale = std::max(outputs->largestScale, static_cast<int>(scale));
}
// The name and description come from version 4 on.
constexpr wl_output_listener kOutputListener{NoteGeometry, NoteMode, NoteDone,
                                             NoteScale,    nullptr,  nullptr};

void NoteGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface,
                uint32_t version) {
  if (std::strcmp(interface, wl_output_interface.name) != 0 || version < kOutputVersion) return;
  auto* outputs = static_cast<Outputs*>(data);
  auto* output = static_cast<wl_output*>(
      wl_registry_bind(registry, name, &wl_output_interface, kOutputVersion));
  // An output that never sends its scale has scale 1.
  outputs->largestScale = std::max(outputs->largestScale, 1);
  outputs->bound.push_back(output);
  wl_output_add_listener(output, &kOutputListener, outputs);
}
void IgnoreGlobalRemoved(void*, wl_registry*, uint32_t) {}
constexpr wl_registry_listener kRegistryListener{NoteGlobal, IgnoreGlobalRemoved};

void NoteSyncDone(void* data, wl_callback* /*callback*/, uint32_t /*serial*/) {
  *static_cast<bool*>(data) = true;
}
constexpr wl_callback_listener kSyncListener{NoteSyncDone};

// wl_display_roundtrip, bounded by `deadline`: false where the compositor
// did not answer in time or the connection failed.
bool RoundTrip(wl_display* display, std::chrono::steady_clock::time_point deadline) {
  bool done = false;
  wl_callback* callback = wl_display_sync(display);
  wl_callback_add_listener(callback, &kSyncListener, &done);
  bool failed = false;
  while (!done && !failed) {
    while (wl_display_prepare_read(display) != 0) {
      if (wl_display_dispatch_pending(display) < 0) failed = true;
      if (done || failed) break;
    }
    if (done || failed) break;
    wl_display_flush(display);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd socket{.fd = wl_display_get_fd(display), .events = POLLIN, .revents = 0};
    if (left.count() <= 0 || ::poll(&socket, 1, static_cast<int>(left.count())) <= 0) {
      wl_display_cancel_read(display);
      failed = true;
    } else if (wl_display_read_events(display) < 0 || wl_display_dispatch_pending(display) < 0) {
      failed = true;
    }
  }
  wl_callback_destroy(callback);
  return done;
}

// The largest scale of WAYLAND_DISPLAY's outputs, on a short connection of
// the program's own (two round trips); 0 where it cannot be read. Its cost
// is in docs/design-notes.md.
int LargestOutputScale() {
  // libwayland would print an error for a relative socket name without a
  // runtime folder.
  const char* socket = std::getenv("WAYLAND_DISPLAY");
  if (socket == nullptr || (socket[0] != '/' && !IsSet("XDG_RUNTIME_DIR"))) return 0;
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return 0;
  const auto deadline = std::chrono::steady_clock::now() + kAnswerWait;
  Outputs outputs;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, &outputs);
  // The first round trip lists the globals and binds the outputs; the second
  // brings the outputs' descriptions.
  const bool answered = RoundTrip(display, deadline) && RoundTrip(display, deadline);
  for (wl_output* output : outputs.bound) wl_output_destroy(output);
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return answered ? outputs.largestScale : 0;
}

constexpr char kMutterSchema[] = "org.gnome.mutter";
constexpr char kMutterFeatures[] = "experimental-features";

// GIO, loaded only where mutter's settings are read: linked, it and five
// libraries more would load at every start (docs/design-notes.md). Its
// functions are found through it, GLib's and GObject's among them.
constexpr char kGioLibrary[] = "libgio-2.0.so.0";
struct Gio {
  decltype(&g_settings_schema_source_get_default) sourceGetDefault;
  decltype(&g_settings_schema_source_lookup) sourceLookup;
  decltype(&g_settings_schema_has_key) hasKey;
  decltype(&g_settings_schema_unref) schemaUnref;
  decltype(&g_settings_new_full) newFull;
  decltype(&g_settings_get_strv) getStrv;
  decltype(&g_strv_length) strvLength;
  decltype(&g_strfreev) strfreev;
  decltype(&g_object_unref) objectUnref;
};

template <typename Function>
void Find(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(::dlsym(library, name));
}

// GIO's functions; empty where the library or one of them is missing.
std::optional<Gio> LoadGio() {
  void* library = ::dlopen(kGioLibrary, RTLD_LAZY | RTLD_LOCAL);
  if (library == nullptr) return std::nullopt;
  Gio gio{};
  Find(library, "g_settings_schema_source_get_default", gio.sourceGetDefault);
  Find(library, "g_settings_schema_source_lookup", gio.sourceLookup);
  Find(library, "g_settings_schema_has_key", gio.hasKey);
  Find(library, "g_settings_schema_unref", gio.schemaUnref);
  Find(library, "g_settings_new_full", gio.newFull);
  Find(library, "g_settings_get_strv", gio.getStrv);
  Find(library, "g_strv_length", gio.strvLength);
  Find(library, "g_strfreev", gio.strfreev);
  Find(library, "g_object_unref", gio.objectUnref);
  const bool found = gio.sourceGetDefault && gio.sourceLookup && gio.hasKey && gio.schemaUnref &&
                     gio.newFull && gio.getStrv && gio.strvLength && gio.strfreev &&
                     gio.objectUnref;
  // GIO stays loaded: GLib's types cannot be unloaded.
  return found ? std::optional(gio) : std::nullopt;
}

// org.gnome.mutter experimental-features; empty where GIO or mutter's schema
// is not installed or no session bus runs (GSettings' dconf backend would
// autolaunch one).
std::optional<std::vector<std::string>> ReadMutterFeatures() {
  if (!SessionBusRuns()) return std::nullopt;
  const std::optional<Gio> gio = LoadGio();
  if (!gio) return std::nullopt;
  GSettingsSchemaSource* source = gio->sourceGetDefault();
  if (source == nullptr) return std::nullopt;
  GSettingsSchema* schema = gio->sourceLookup(source, kMutterSchema, TRUE);
  if (schema == nullptr) return std::nullopt;
  std::optional<std::vector<std::string>> read;
  if (gio->hasKey(schema, kMutterFeatures) != FALSE) {
    GSettings* settings = gio->newFull(schema, nullptr, nullptr);
    gchar** features = gio->getStrv(settings, kMutterFeatures);
    read.emplace(features, features + gio->strvLength(features));
    gio->strfreev(features);
    gio->objectUnref(settings);
  }
  gio->schemaUnref(schema);
  return read;
}

}  // namespace

DisplayChoice ChooseDisplay(const DisplayEnvironment& environment) {
  if (environment.qtPlatform) return DisplayChoice::LeftToQt;
  if (!environment.x11 && !environment.wayland) return DisplayChoice::NoDisplay;
  if (!environment.x11 || !environment.wayland) return DisplayChoice::LeftToQt;
  if (CompositorDrawsFixedFrame(environment)) return DisplayChoice::WaylandFirst;
  return CompositorScalesX11(environment) ? DisplayChoice::WaylandFirst : DisplayChoice::X11First;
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
  DisplayEnvironment environment{
      .qtPlatform = IsSet("QT_QPA_PLATFORM"),
      .x11 = IsSet("DISPLAY"),
      .wayland = IsSet("WAYLAND_DISPLAY"),
      .sway = IsSet("SWAYSOCK"),
      .desktops = desktops != nullptr ? desktops : "",
  };
  DisplayChoice choice = ChooseDisplay(environment);
  // Only a choice of X11 can change with the scale; mutter's settings matter
  // only on GNOME at a scale above 1.
  if (choice == DisplayChoice::X11First) {
    environment.outputScale = LargestOutputScale();
    if (environment.outputScale > 1 && IsGnome(environment.desktops)) {
      environment.mutterFeatures = ReadMutterFeatures();
    }
    choice = ChooseDisplay(environment);
  }
  if (const char* platform = QtPlatformFor(choice)) ::setenv("QT_QPA_PLATFORM", platform, 1);
  return choice != DisplayChoice::NoDisplay;
}

}  // namespace decay
