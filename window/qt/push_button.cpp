/*
 * Clicks on Return or keypad Enter itself; QPushButton handles other keys, Space included.
 */
#include "push_button.h"

#include <QKeyEvent>

namespace decay {

void PushButton::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    click();
    return;
  }
  QPushButton::keyPressEvent(event);
}

}  // namespace decay
