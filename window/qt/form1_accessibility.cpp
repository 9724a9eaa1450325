/*
 * Gives Form1 its own accessible interface, with one extra child through which results are spoken.
 * Once the factory is installed, Qt calls it when an object's interface is first asked for.
 * AnnounceFieldText reaches that interface through the field's window and hands label and text to
 * the notification, which keeps them and raises a show event.
 */
#include "form1_accessibility.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QLineEdit>
#include <QWindow>

#include "form1.h"

namespace decay {

namespace {

// The notification through which results are announced. It stands for a
// plain QObject of the window's, so that the window's widgets stay the
// eight controls.
class ResultNotification final : public QAccessibleObject {
 public:
  ResultNotification(QObject* carrier, QWidget* window)
      : QAccessibleObject(carrier), window_(window) {}

  // The text is stored before the event goes out, because name and state are both read from it.
  void Show(const QString& text) {
    text_ = text;
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
  }

  QWindow* window() const override { return window_->windowHandle(); }
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation) const override {
    return {};
  }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(window_);
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QString text(QAccessible::Text kind) const override {
    return kind == QAccessible::Name ? text_ : QString();
  }
  QAccessible::Role role() const override { return QAccessible::Notification; }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.readOnly = true;
    state.invisible = text_.isEmpty();  // nothing to say before the first result
    return state;
  }

 private:
  QWidget* window_;
  QString text_;
};

// Form1 as a frame, with the notification as its last child.
class Form1Accessible final : public QAccessibleWidget {
 public:
  explicit Form1Accessible(QWidget* form1) : QAccessibleWidget(form1, QAccessible::Window) {
    auto* carrier = new QObject(form1);
    notification_ = new ResultNotification(carrier, form1);
    QAccessible::registerAccessibleInterface(notification_);  // freed with the carrier
  }

  void Announce(const QString& text) { notification_->Show(text); }

  // The notification sits just past the widget's own children: with eight of those, the count is 9
  // and child(8) is the notification. childCount, child and indexOfChild must keep to the same
  // index.
  int childCount() const override { return QAccessibleWidget::childCount() + 1; }
  QAccessibleInterface* child(int index) const override {
    return index == QAccessibleWidget::childCount() ? notification_
                                                    : QAccessibleWidget::child(index);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    return child == notification_ ? QAccessibleWidget::childCount()
                                  : QAccessibleWidget::indexOfChild(child);
  }

 private:
  ResultNotification* notification_;
};

QAccessibleInterface* Form1AccessibleFactory(const QString& className, QObject* object) {
  // Qt tries the class names up the inheritance chain, so an exact match is enough; null lets it
  // go on looking. The widget test makes the cast below valid.
  if (className == QLatin1String(Form1::staticMetaObject.className()) && object->isWidgetType()) {
    return new Form1Accessible(static_cast<QWidget*>(object));
  }
  return nullptr;
}

}  // namespace

void InstallForm1Accessibility() {
  // The static's initialiser runs once, so a repeated call installs no second factory.
  static const bool installed = [] {
    QAccessible::installFactory(Form1AccessibleFactory);
    return true;
  }();
  (void)installed;
}

void AnnounceFieldText(const QLineEdit* field) {
  // The cast gives null both for no interface and for a window of another kind; the text then goes
  // unannounced.
  auto* form1 =
      dynamic_cast<Form1Accessible*>(QAccessible::queryAccessibleInterface(field->window()));
  if (form1 == nullptr) return;
  // The label says which field it is; the field has no other name.
  form1->Announce(field->accessibleName() + QLatin1Char(' ') + field->text());
}

}  // namespace decay
