#include "wayland_fixed_size.h"

#include <qpa/qwindowsysteminterface.h>

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>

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

bool RunsOnWayland() {
  return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// One line on stderr, once per run: what the program cannot promise here.
void WarnOnce(const char* what) {
  static bool warned = false;
  if (warned) return;
  warned = true;
  std::fprintf(stderr, "%s: %s (Qt %s)\n", qPrintable(QCoreApplication::applicationName()), what,
               qVersion());
  std::fflush(stderr);
}

constexpr char kMaximiseUnguarded[] =
    "the window's fixed size is not lifted in time when the compositor maximises it, which may "
    "end the program";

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

class FixedSizeKeeper final : public QObject {
 public:
  explicit FixedSizeKeeper(QWidget* window)
      : QObject(window), window_(window), fixedSize_(window->maximumSize()) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != window_) return false;
    if (event->type() == QEvent::Show && !watchingRequests_) {
      if (!WaylandSafeApplication::Engages()) WarnOnce(kMaximiseUnguarded);
      WatchStateRequests();
    }
    if (event->type() == QEvent::WindowStateChange) StateChanged();
    if (event->type() == QEvent::Resize) Resized();
    return false;
  }

 private:
  // The window's own title bar asks for a state through the window handle,
  // outside any configure; the compositor's changes come inside one.
  void WatchStateRequests() {
    QWindow* handle = window_->windowHandle();
    if (handle == nullptr) return;
    watchingRequests_ = true;
    connect(handle, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
      if (IsWindowsOwnMaximise(state, WaylandSafeApplication::InPlatformWindowCall())) {
        undoNextMaximise_ = true;
      }
    });
  }

  void StateChanged() {
    const StateAnswer answer = AnswerStateChange({
        .maximised = window_->isMaximized(),
        .askedByWindow = undoNextMaximise_,
        .inConfigure = WaylandSafeApplication::InPlatformWindowCall(),
    });
    if (answer.tooLate) WarnOnce(kMaximiseUnguarded);
    if (answer.liftLimits) window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (window_->isMaximized()) undoNextMaximise_ = false;
    if (answer.askToRestore) {
      QTimer::singleShot(0, this, [this] {
        if (QWindow* handle = window_->windowHandle()) {
          handle->setWindowStates(handle->windowStates() & ~Qt::WindowMaximized);
        }
      });
    }
    if (answer.restoreLimits) {
      // The limits take effect with the surface's next commit, which nothing
      // else may bring soon: a repaint commits them at once.
      QTimer::singleShot(0, this, [this] {
        if (window_->isMaximized() || window_->maximumSize() == fixedSize_) return;
        window_->setMaximumSize(fixedSize_);
        window_->update();
      });
    }
  }

  WindowShape Shape() const {
    return {.maximised = window_->isMaximized(),
            .fullScreen = window_->isFullScreen(),
            .limitsFixed = window_->maximumSize() == fixedSize_,
            .sizeFixed = window_->size() == fixedSize_};
  }

  // A compositor that does not bound a drag on the window's edge by the
  // window's limits (weston 14 after a maximise and restore) configures it
  // larger; Qt 6.8 takes that size where Qt 6.4 bounded it.
  void Resized() {
    if (!ResizesBackToFixedSize(Shape())) return;
    QTimer::singleShot(0, this, [this] {
      if (ResizesBackToFixedSize(Shape())) window_->resize(fixedSize_);
    });
  }

  QWidget* window_;
  QSize fixedSize_;
  bool watchingRequests_ = false;
  bool undoNextMaximise_ = false;
};

}  // namespace

// A maximise the window asked for itself is undone once it is answered; the
// compositor's stays until the compositor restores the window. Either way the
// limits are lifted, in time only inside the configure or where the window
// asked. The fixed size comes back only after the restoring configure has
// been answered: shrinking earlier would commit the small size while the
// compositor still holds the window maximised.
StateAnswer AnswerStateChange(const StateChange& change) {
  if (!change.maximised) return {.restoreLimits = true};
  return {.liftLimits = true,
          .askToRestore = change.askedByWindow,
          .tooLate = !change.askedByWindow && !change.inConfigure};
}

bool IsWindowsOwnMaximise(Qt::WindowState state, bool inConfigure) {
  return state == Qt::WindowMaximized && !inConfigure;
}

bool ResizesBackToFixedSize(const WindowShape& shape) {
  return !shape.maximised && !shape.fullScreen && shape.limitsFixed && !shape.sizeFixed;
}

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

void KeepFixedSizeOnWayland(QWidget* window) {
  if (RunsOnWayland()) new FixedSizeKeeper(window);
}

}  // namespace decay
