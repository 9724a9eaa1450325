// What a screen reader is given: the window as a frame named by its title,
// and a notification that carries each result a command writes.
#include <QAccessible>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "calc_failure.h"
#include "form1.h"

namespace decay {

class Form1AccessibilityTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<Form1> form1_;

  QAccessibleInterface* Window() const {
    return QAccessible::queryAccessibleInterface(form1_.get());
  }
  QAccessibleInterface* Notification() const {
    QAccessibleInterface* window = Window();
    for (int i = 0; i < window->childCount(); ++i) {
      if (window->child(i)->role() == QAccessible::Notification) return window->child(i);
    }
    return nullptr;
  }
  static QString Utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  }

 private slots:
  void init() {
    form1_ = std::make_unique<Form1>();
    form1_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form1_.get()));
  }
  void cleanup() { form1_.reset(); }

  void theWindowIsAFrameNamedByItsTitle() {
    QCOMPARE(Window()->role(), QAccessible::Window);
    QCOMPARE(Window()->text(QAccessible::Name), form1_->windowTitle());
  }

  // Every child is found again by its index, and knows the window as its
  // parent: a screen reader walks the tree both ways.
  void theTreeIsConsistentBothWays() {
    QAccessibleInterface* window = Window();
    QCOMPARE(window->childCount(), 9);  // the eight controls and the notification
    for (int i = 0; i < window->childCount(); ++i) {
      QAccessibleInterface* child = window->child(i);
      QVERIFY(child != nullptr);
      QCOMPARE(window->indexOfChild(child), i);
      QCOMPARE(child->parent(), window);
    }
    QVERIFY(window->child(window->childCount()) == nullptr);
  }

  void theNotificationIsSilentBeforeTheFirstCommand() {
    QAccessibleInterface* notification = Notification();
    QVERIFY(notification != nullptr);
    QCOMPARE(notification->text(QAccessible::Name), QString());
    QVERIFY(notification->state().invisible);
  }

  void eachCommandAnnouncesTheFieldItWrote_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("halfLife");
    QTest::addColumn<QString>("announcement");
    QTest::newRow("Command1 writes the elapsed time") << "Command1"
                                                      << "5730" << QString::fromUtf8("経過時間 0");
    QTest::newRow("Command2 writes the amount")
        << "Command2"
        << "5730" << QString::fromUtf8("物質の量（パーセンテージ） 50");
    QTest::newRow("a failure is announced as the text it leaves")
        << "Command2"
        << "0"
        << QString::fromUtf8("物質の量（パーセンテージ） ") +
               Utf8(Description(CalcFailure::Kind::DivisionByZero));
  }
  void eachCommandAnnouncesTheFieldItWrote() {
    QFETCH(QString, button);
    QFETCH(QString, halfLife);
    QFETCH(QString, announcement);
    form1_->text1(kHalfLifeField)->setText(halfLife);
    QTest::mouseClick(button == "Command1" ? form1_->command1() : form1_->command2(),
                      Qt::LeftButton);
    QCOMPARE(Notification()->text(QAccessible::Name), announcement);
    QVERIFY(!Notification()->state().invisible);
  }

  // Only what a command writes is announced, not what the user types.
  void typingAnnouncesNothing() {
    QTest::mouseClick(form1_->command2(), Qt::LeftButton);
    const QString afterCommand = Notification()->text(QAccessible::Name);
    QLineEdit* amount = form1_->text1(kAmountField);
    amount->setFocus();
    QTest::keyClicks(amount, "12");
    QCOMPARE(Notification()->text(QAccessible::Name), afterCommand);
  }
};

}  // namespace decay

QTEST_MAIN(decay::Form1AccessibilityTest)
#include "form1_accessibility_test.moc"
