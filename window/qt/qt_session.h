#pragma once

#include <QtGlobal>
#include <string>

namespace decay {

// What the program sets up around Qt on Linux, from before the QApplication
// is made until after it is gone, so that a run leaves no file and no process
// behind and a display that cannot be opened ends in one line:
// - The session bus: where none runs (DBUS_SESSION_BUS_ADDRESS unset and no
//   bus socket at XDG_RUNTIME_DIR/bus, where libdbus looks next), libdbus
//   would autolaunch one for Qt (dbus-launch), which writes under the home
//   folder and outlives the program; the bus is disabled for this process
//   instead. Where one runs, Qt uses it as usual.
// - The runtime folder: with XDG_RUNTIME_DIR unset, Qt makes
//   $TMPDIR/runtime-$USER and leaves it; a private one is made instead and
//   removed at the end: when the session ends, at exit() (Qt's way out when
//   the X connection breaks), and on SIGTERM, SIGHUP or SIGINT. Only SIGKILL
//   and a crash leave it.
// - A display that cannot be opened: Qt's fatal error, which aborts, becomes
//   "PROGRAM: the display could not be opened" and exit status 1; Qt's
//   warnings before it are kept.
// - The character set: Qt works in UTF-8, and where the locale names another
//   character set (the bare "C" locale of a login without one) Qt switches to
//   C.UTF-8 itself with a warning of four lines; the program makes the same
//   switch quietly first. No number depends on the locale.
// One session at a time.
class QtSession {
 public:
  // programName goes into the one line; it must outlive the session.
  explicit QtSession(const char* programName);
  ~QtSession();
  QtSession(const QtSession&) = delete;
  QtSession& operator=(const QtSession&) = delete;

  // Undoes what the constructor set up; the destructor calls it. Idempotent.
  void End() noexcept;

 private:
  static void HandleMessage(QtMsgType type, const QMessageLogContext& context,
                            const QString& message);
  void RemoveRuntimeFolder() noexcept;

  const char* programName_;
  std::string runtimeFolder_;  // empty unless this session made it
  QtMessageHandler previousHandler_ = nullptr;
  bool ended_ = false;
};

}  // namespace decay
