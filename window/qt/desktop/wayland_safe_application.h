#pragma once

// The application of the Linux program: Qt's, but for the state change of a
// Wayland configure, which it delivers before Qt sizes the window for it, so
// that the window's fixed-size keeper can lift the maximum first
// (fixed_size.h says why).
//
// This reaches into Qt's Wayland plugin (its windows' queued calls, and Qt's
// private window-system interface), so it engages only on the Qt versions it
// was tried with; on any other, and wherever a maximise arrives that it did
// not see in time, the program says so on stderr once (fixed_size.cpp).

#include <QApplication>
#include <QVersionNumber>

namespace decay {

class WaylandSafeApplication final : public QApplication {
 public:
  // Engages on the running Qt where EngagesOn says so.
  WaylandSafeApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

  // True while Qt's Wayland plugin works through a queued call of one of its
  // windows, which is where it applies what the compositor configured.
  static bool InPlatformWindowCall();
  // Whether the early state change engages with the Qt version `qt`: only on
  // those whose Wayland plugin it was tried with (6.4 and 6.8) and the
  // versions between them. Elsewhere it stays out of the way.
  static bool EngagesOn(const QVersionNumber& qt);
  // The answer of EngagesOn for the running Qt, where the application is a
  // WaylandSafeApplication; false otherwise.
  static bool Engages();

 private:
  const bool engages_;
};

}  // namespace decay
