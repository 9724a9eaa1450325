#include "focus_selection_events.h"

#include <QAccessible>
#include <QEvent>
#include <QLineEdit>
#include <QObject>

namespace decay {

namespace {

// The field handling its focus change, whose selection and caret events are
// held back meanwhile; nullptr at other times.
const QObject* fieldChangingFocus = nullptr;
QAccessible::UpdateHandler previousHandler = nullptr;

void SendOn(QAccessibleEvent* event) {
  if (previousHandler != nullptr) {
    previousHandler(event);
    return;
  }
  // Qt's own path to the platform's bridge is the one without a handler.
  QAccessible::UpdateHandler ours = QAccessible::installUpdateHandler(nullptr);
  QAccessible::updateAccessibility(event);
  QAccessible::installUpdateHandler(ours);
}

void HandleUpdate(QAccessibleEvent* event) {
  const bool selectionOrCaret = event->type() == QAccessible::TextSelectionChanged ||
                                event->type() == QAccessible::TextCaretMoved;
  if (selectionOrCaret && fieldChangingFocus != nullptr && event->object() == fieldChangingFocus) {
    return;
  }
  SendOn(event);
}

class FocusChange final : public QObject {
 public:
  explicit FocusChange(QLineEdit* field) : QObject(field), field_(field) {}

 protected:
  // The field handles its focus event here, inside the mark; the event goes
  // no further.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != field_ ||
        (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut) ||
        fieldChangingFocus != nullptr) {
      return false;
    }
    fieldChangingFocus = field_;
    static_cast<QObject*>(field_)->event(event);
    fieldChangingFocus = nullptr;
    return true;
  }

 private:
  QLineEdit* field_;
};

}  // namespace

void RaiseOnlyFocusOnFocusChange(QLineEdit* field) {
  // In front of whatever handler there is now (a test's listener, say), once.
  const QAccessible::UpdateHandler previous = QAccessible::installUpdateHandler(HandleUpdate);
  if (previous != HandleUpdate) previousHandler = previous;
  field->installEventFilter(new FocusChange(field));
}

}  // namespace decay
