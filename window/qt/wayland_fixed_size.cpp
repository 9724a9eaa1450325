#include "wayland_fixed_size.h"

#include <qpa/qwindowsysteminterface.h>

#include <QEvent>
#include <QTimer>
#include <QVersionNumber>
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
  std::fprintf(stderr, "%s: %s (Qt %s)\n", qPrintable(QCoreApplication::applicationName()),
               what, qVersion());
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
      if (state == Qt::WindowMaximized && !WaylandSafeApplication::InPlatformWindowCall()) {
        undoNextMaximise_ = true;
      }
    });
  }

  void StateChanged() {
    if (window_->isMaximized()) {
      // A maximise that the compositor made arrives inside the call that
      // applies its configure, before Qt sizes the window; after it, Qt has
      // already bounded the window by its fixed size.
      if (!undoNextMaximise_ && !WaylandSafeApplication::InPlatformWindowCall()) {
        WarnOnce(kMaximiseUnguarded);
      }
      window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
      if (undoNextMaximise_) {
        undoNextMaximise_ = false;
        // Once the maximised configure is answered, ask to be restored.
        QTimer::singleShot(0, this, [this] {
          if (QWindow* handle = window_->windowHandle()) {
            handle->setWindowStates(handle->windowStates() & ~Qt::WindowMaximized);
          }
        });
      }
      return;
    }
    // The fixed size comes back only after the restoring configure has been
    // answered: shrinking earlier would commit the small size while the
    // compositor still holds the window maximised.
    // The limits take effect with the surface's next commit, which nothing
    // else may bring soon: a repaint commits them at once.
    QTimer::singleShot(0, this, [this] {
      if (window_->isMaximized() || window_->maximumSize() == fixedSize_) return;
      window_->setMaximumSize(fixedSize_);
      window_->update();
    });
  }

  // A compositor that does not bound a drag on the window's edge by the
  // window's limits (weston 14 after a maximise and restore) configures it
  // larger; Qt 6.8 takes that size where Qt 6.4 bounded it. The fixed size is
  // the answer: a window that is neither maximised nor full-screen may take a
  // smaller size than it is configured to.
  void Resized() {
    if (window_->isMaximized() || window_->isFullScreen()) return;
    if (window_->maximumSize() != fixedSize_ || window_->size() == fixedSize_) return;
    QTimer::singleShot(0, this, [this] {
      if (window_->isMaximized() || window_->isFullScreen()) return;
      if (window_->maximumSize() == fixedSize_ && window_->size() != fixedSize_) {
        window_->resize(fixedSize_);
      }
    });
  }

  QWidget* window_;
  QSize fixedSize_;
  bool watchingRequests_ = false;
  bool undoNextMaximise_ = false;
};

}  // namespace

WaylandSafeApplication::WaylandSafeApplication(int& argc, char** argv)
    : QApplication(argc, argv) {}

bool WaylandSafeApplication::Engages() {
  static const bool engages = [] {
    const QVersionNumber running = QVersionNumber::fromString(QLatin1String(qVersion()));
    return running >= QVersionNumber(kKnownQtMajor, kFirstKnownQtMinor) &&
           running < QVersionNumber(kKnownQtMajor, kFirstUnknownQtMinor);
  }();
  return engages;
}

bool WaylandSafeApplication::notify(QObject* receiver, QEvent* event) {
  if (event->type() == QEvent::MetaCall && Engages() &&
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
