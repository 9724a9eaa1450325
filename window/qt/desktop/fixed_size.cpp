#include "fixed_size.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>

#include "desktop/wayland_safe_application.h"

namespace decay {

namespace {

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

class FixedSizeKeeper final : public QObject {
 public:
  explicit FixedSizeKeeper(QWidget* window)
      : QObject(window),
        window_(window),
        fixedSize_(window->maximumSize()),
        wayland_(RunsOnWayland()) {
    window->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != window_) return false;
    if (event->type() == QEvent::Show && wayland_ && !watchingRequests_) {
      if (!WaylandSafeApplication::Engages()) WarnOnce(kMaximiseUnguarded);
      WatchStateRequests();
    }
    if (event->type() == QEvent::WindowStateChange) StateChanged();
    if (event->type() == QEvent::Resize) Resized();
    return false;
  }

 private:
  // On Wayland, the window's own title bar asks for a state through the
  // window handle, outside any configure; the compositor's changes come
  // inside one.
  void WatchStateRequests() {
    QWindow* handle = window_->windowHandle();
    if (handle == nullptr) return;
    watchingRequests_ = true;
    connect(handle, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
      if (IsWindowsOwnMaximise(state, WaylandSafeApplication::InPlatformWindowCall())) {
        askedByWindow_ = true;
      }
    });
  }

  // The asks made within kAsksRememberedMs; older ones are forgotten.
  int RecentAsks() {
    if (recentAsks_ > 0 && lastAsk_.hasExpired(kAsksRememberedMs)) recentAsks_ = 0;
    return recentAsks_;
  }
  void NoteAsk() {
    ++recentAsks_;
    lastAsk_.start();
  }

  void StateChanged() {
    const StateAnswer answer = AnswerStateChange({
        .wayland = wayland_,
        .maximised = window_->isMaximized(),
        .fullScreen = window_->isFullScreen(),
        .askedByWindow = askedByWindow_,
        .inConfigure = WaylandSafeApplication::InPlatformWindowCall(),
        .recentAsks = RecentAsks(),
    });
    if (answer.tooLate) WarnOnce(kMaximiseUnguarded);
    if (answer.liftLimits) window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (window_->isMaximized()) askedByWindow_ = false;
    if (answer.askToRestore) {
      NoteAsk();
      // Once the change is answered (on Wayland, the maximised configure).
      QTimer::singleShot(0, this, [this] {
        if (QWindow* handle = window_->windowHandle()) {
          handle->setWindowStates(handle->windowStates() &
                                  ~(Qt::WindowMaximized | Qt::WindowFullScreen));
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

  WindowShape Shape() {
    return {.maximised = window_->isMaximized(),
            .fullScreen = window_->isFullScreen(),
            .limitsFixed = window_->maximumSize() == fixedSize_,
            .sizeFixed = window_->size() == fixedSize_,
            .recentAsks = RecentAsks()};
  }

  // weston's X11 window manager resizes the window on Super+Shift+M and a
  // double-click on its title; a compositor that does not bound a drag on the
  // window's edge by the window's limits (weston 14 after a maximise and
  // restore) configures it larger, and Qt 6.8 takes that size where Qt 6.4
  // bounded it.
  void Resized() {
    if (!AsksForFixedSize(Shape())) return;
    QTimer::singleShot(0, this, [this] {
      if (!AsksForFixedSize(Shape())) return;
      NoteAsk();
      window_->resize(fixedSize_);
    });
  }

  QWidget* window_;
  QSize fixedSize_;
  bool wayland_;
  bool watchingRequests_ = false;
  bool askedByWindow_ = false;
  int recentAsks_ = 0;
  QElapsedTimer lastAsk_;
};

}  // namespace

// A maximised or full-screen state is undone once it is answered, on every
// path, unless the window manager has refused too often of late. On Wayland
// the limits are lifted for a maximise, in time only inside the configure or
// where the window asked; and the fixed size comes back only after the
// restoring configure has been answered: shrinking earlier would commit the
// small size while the compositor still holds the window maximised.
StateAnswer AnswerStateChange(const StateChange& change) {
  if (!change.maximised && !change.fullScreen) return {.restoreLimits = change.wayland};
  const bool waylandMaximise = change.wayland && change.maximised;
  return {.liftLimits = waylandMaximise,
          .askToRestore = change.recentAsks < kMostRecentAsks,
          .tooLate = waylandMaximise && !change.askedByWindow && !change.inConfigure};
}

bool IsWindowsOwnMaximise(Qt::WindowState state, bool inConfigure) {
  return state == Qt::WindowMaximized && !inConfigure;
}

bool AsksForFixedSize(const WindowShape& shape) {
  return !shape.maximised && !shape.fullScreen && shape.limitsFixed && !shape.sizeFixed &&
         shape.recentAsks < kMostRecentAsks;
}

void KeepFixedSize(QWidget* window) { new FixedSizeKeeper(window); }

}  // namespace decay
