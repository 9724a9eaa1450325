#include "wayland_safe_application.h"

#include <qpa/qwindowsysteminterface.h>

#include <QEvent>

namespace decay {

namespace {

// The class of Qt's Wayland windows, whose queued calls apply configures.
constexpr char kWaylandPlatformWindowClass[] = "QtWaylandClient::QWaylandWindow";

// The Qt versions whose Wayland plugin applies a configure through a queued
// call of its window, with the state change first: those the early state
// change was tried with (6.4 and 6.8), and the versions between them.
constexpr int kKnownQtMajor = 6;
constexpr int kFirstKnownQtMinor = 4;
constexpr int kFirstUnknownQtMinor = 9;

int platformWindowCallDepth = 0;

// Only the first state change of the call is delivered at once: the events
// after it (size, expose) keep Qt's own order, since Qt holds a lock over
// the sizing that a synchronous repaint would wait for.
class SynchronousStateChange {
 public:
  SynchronousStateChange() { SetSynchronous(true); }
  ~SynchronousStateChange() { SetSynchronous(false); }
  SynchronousStateChange(const SynchronousStateChange&) = delete;
  SynchronousStateChange& operator=(const SynchronousStateChange&) = delete;

  static void SetSynchronous(bool synchronous) {
    active_ = synchronous;
    QWindowSystemInterface::setSynchronousWindowSystemEvents(synchronous);
  }
  static bool Active() { return active_; }

 private:
  static inline bool active_ = false;
};

}  // namespace

WaylandSafeApplication::WaylandSafeApplication(int& argc, char** argv)
    : QApplication(argc, argv),
      engages_(EngagesOn(QVersionNumber::fromString(QLatin1String(qVersion())))) {}

bool WaylandSafeApplication::EngagesOn(const QVersionNumber& qt) {
  return qt >= QVersionNumber(kKnownQtMajor, kFirstKnownQtMinor) &&
         qt < QVersionNumber(kKnownQtMajor, kFirstUnknownQtMinor);
}

bool WaylandSafeApplication::Engages() {
  const auto* application = dynamic_cast<WaylandSafeApplication*>(QCoreApplication::instance());
  return application != nullptr && application->engages_;
}

bool WaylandSafeApplication::notify(QObject* receiver, QEvent* event) {
  if (event->type() == QEvent::MetaCall && engages_ &&
      receiver->inherits(kWaylandPlatformWindowClass)) {
    const SynchronousStateChange synchronous;
    ++platformWindowCallDepth;
    const bool handled = QApplication::notify(receiver, event);
    --platformWindowCallDepth;
    return handled;
  }
  if (event->type() == QEvent::WindowStateChange && receiver->isWindowType() &&
      SynchronousStateChange::Active()) {
    SynchronousStateChange::SetSynchronous(false);
  }
  return QApplication::notify(receiver, event);
}

bool WaylandSafeApplication::InPlatformWindowCall() { return platformWindowCallDepth > 0; }

}  // namespace decay
