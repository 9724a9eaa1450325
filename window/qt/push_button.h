#pragma once

#include <QPushButton>

namespace decay {

// A plain push button that Enter and keypad Enter press when it has the
// focus, as Space does. QPushButton does that only when it is auto-default,
// and an auto-default button becomes the default button whenever it has the
// focus, even outside a dialog; this one never is either.
class PushButton final : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace decay
