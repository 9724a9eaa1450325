#include "qt_session.h"

#include <langinfo.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QGuiApplication>
#include <array>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "environment.h"
#include "qt_messages.h"

namespace decay {
namespace {

// libdbus refuses an address of a type it does not know, and then neither
// launches a bus nor says anything.
constexpr char kDisabledBusAddress[] = "disabled:";
constexpr char kRuntimeFolderTemplate[] = "/decay-calc-runtime-XXXXXX";
// The signals whose default action ends the program without a core dump: how
// a session, a terminal's hang-up and Ctrl+C end it.
constexpr std::array kEndingSignals{SIGTERM, SIGHUP, SIGINT};
constexpr std::size_t kLongestFolder = 4096;

QtSession* activeSession = nullptr;

// The runtime folder as the signal handler sees it: a fixed buffer, as a
// handler may not allocate.
std::array<char, kLongestFolder> signalFolder{};
volatile std::sig_atomic_t signalFolderSet = 0;
std::array<struct sigaction, kEndingSignals.size()> previousActions{};
bool signalsCaught = false;

using environment::IsSet;
using environment::SessionBusRuns;


// A new folder only this user can enter, in the temporary folder Qt would
// use; empty when it cannot be made.
std::string MakePrivateFolder() {
  std::string path = IsSet("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
  path += kRuntimeFolderTemplate;
  if (path.size() >= kLongestFolder || ::mkdtemp(path.data()) == nullptr) return {};
  return path;
}

// Where the locale that the environment names has no UTF-8 character set
// (or names no locale there is), C.UTF-8 takes its place, as Qt would take it.
void UseUtf8CharacterSet() {
  const char* locale = std::setlocale(LC_ALL, "");
  const char* codeset = nl_langinfo(CODESET);
  const bool utf8 = locale != nullptr && codeset != nullptr &&
                    (::strcasecmp(codeset, "UTF-8") == 0 || ::strcasecmp(codeset, "utf8") == 0);
  std::setlocale(LC_ALL, "C");
  if (!utf8) ::setenv("LC_ALL", "C.UTF-8", 1);
}

// Removes the runtime folder (Qt puts nothing in it), then ends the program
// by the signal as it would have ended without this handler.
void EndBySignal(int signal) {
  if (signalFolderSet != 0) ::rmdir(signalFolder.data());
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

// Catches the ending signals whose action is the default one; one that is
// ignored (nohup) stays ignored.
void CatchEndingSignals(const std::string& folder) {
  folder.copy(signalFolder.data(), signalFolder.size() - 1);
  signalFolderSet = 1;
  struct sigaction action {};
  action.sa_handler = EndBySignal;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    sigaction(kEndingSignals[i], nullptr, &previousActions[i]);
    if (previousActions[i].sa_handler == SIG_DFL) sigaction(kEndingSignals[i], &action, nullptr);
  }
  signalsCaught = true;
}

void RestoreEndingSignals() {
  if (!signalsCaught) return;
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    sigaction(kEndingSignals[i], &previousActions[i], nullptr);
  }
  signalsCaught = false;
  signalFolderSet = 0;
}

// Where the program ends by exit() with the session still alive.
void EndAtExit() {
  if (activeSession != nullptr) activeSession->End();
}

}  // namespace

QtSession::QtSession(const char* programName) : programName_(programName) {
  UseUtf8CharacterSet();
  if (!SessionBusRuns()) ::setenv("DBUS_SESSION_BUS_ADDRESS", kDisabledBusAddress, 1);
  if (!IsSet("XDG_RUNTIME_DIR")) {
    runtimeFolder_ = MakePrivateFolder();
    if (!runtimeFolder_.empty()) {
      ::setenv("XDG_RUNTIME_DIR", runtimeFolder_.c_str(), 1);
      CatchEndingSignals(runtimeFolder_);
    }
  }
  activeSession = this;
  previousHandler_ = qInstallMessageHandler(HandleMessage);
  static const bool atExitRegistered = std::atexit(EndAtExit) == 0;
  static_cast<void>(atExitRegistered);
}

QtSession::~QtSession() { End(); }

void QtSession::End() noexcept {
  if (ended_) return;
  ended_ = true;
  qInstallMessageHandler(previousHandler_);
  activeSession = nullptr;
  RemoveRuntimeFolder();
}

void QtSession::RemoveRuntimeFolder() noexcept {
  RestoreEndingSignals();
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
    // Not exit(): the QApplication is half made.
    std::_Exit(EXIT_FAILURE);
  }
  if (IsDroppedQtMessage(type, context, message)) return;
  if (session != nullptr && session->previousHandler_ != nullptr) {
    session->previousHandler_(type, context, message);
  }
}

}  // namespace decay
