#include "qt_session.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace decay {
namespace {

// libdbus refuses an address of a type it does not know, and then neither
// launches a bus nor says anything.
constexpr char kDisabledBusAddress[] = "disabled:";
constexpr char kRuntimeFolderTemplate[] = "/decay-calc-runtime-XXXXXX";

QtSession* activeSession = nullptr;

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

// The places libdbus looks for the session bus before it autolaunches one.
bool SessionBusRuns() {
  if (IsSet("DBUS_SESSION_BUS_ADDRESS")) return true;
  if (!IsSet("XDG_RUNTIME_DIR")) return false;
  const std::string socket = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/bus";
  struct stat status {};
  return ::stat(socket.c_str(), &status) == 0 && S_ISSOCK(status.st_mode) &&
         status.st_uid == ::getuid();
}

// A new folder only this user can enter, in the temporary folder Qt would
// use; empty when it cannot be made.
std::string MakePrivateFolder() {
  std::string path = IsSet("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
  path += kRuntimeFolderTemplate;
  if (::mkdtemp(path.data()) == nullptr) return {};
  return path;
}

}  // namespace

QtSession::QtSession(const char* programName) : programName_(programName) {
  if (!SessionBusRuns()) ::setenv("DBUS_SESSION_BUS_ADDRESS", kDisabledBusAddress, 1);
  if (!IsSet("XDG_RUNTIME_DIR")) {
    runtimeFolder_ = MakePrivateFolder();
    if (!runtimeFolder_.empty()) ::setenv("XDG_RUNTIME_DIR", runtimeFolder_.c_str(), 1);
  }
  activeSession = this;
  previousHandler_ = qInstallMessageHandler(HandleMessage);
}

QtSession::~QtSession() {
  qInstallMessageHandler(previousHandler_);
  activeSession = nullptr;
  RemoveRuntimeFolder();
}

void QtSession::RemoveRuntimeFolder() noexcept {
  if (runtimeFolder_.empty()) return;
  ::unsetenv("XDG_RUNTIME_DIR");
  std::error_code ignored;
  std::filesystem::remove_all(runtimeFolder_, ignored);
  runtimeFolder_.clear();
}

// Qt's one fatal error before it has a platform is that no platform plugin
// could be started: every display it tried could not be opened.
void QtSession::HandleMessage(QtMsgType type, const QMessageLogContext& context,
                              const QString& message) {
  QtSession* session = activeSession;
  if (type == QtFatalMsg && session != nullptr && QGuiApplication::platformName().isEmpty()) {
    session->RemoveRuntimeFolder();
    std::fprintf(stderr, "%s: the display could not be opened\n", session->programName_);
    std::fflush(stderr);
    // Not exit(): the QApplication is half made, and its static objects with it.
    std::_Exit(EXIT_FAILURE);
  }
  if (session != nullptr && session->previousHandler_ != nullptr) {
    session->previousHandler_(type, context, message);
  }
}

}  // namespace decay
