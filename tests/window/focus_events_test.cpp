// What a screen reader is told as Tab moves the focus between the fields:
// the focus event, and no selection or caret event of the field left or of
// the field reached while the focus moves; at other times, every one.
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QtTest>
#include <memory>

#include "form1.h"

namespace decay {

namespace {

struct Heard {
  QAccessible::Event type;
  QObject* object;
};
QList<Heard> heard;
void Listen(QAccessibleEvent* event) { heard.append({event->type(), event->object()}); }

}  // namespace

class FocusEventsTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<Form1> form1_;

  static int Count(QAccessible::Event type, QObject* object) {
    int count = 0;
    for (const Heard& event : heard) count += event.type == type && event.object == object;
    return count;
  }
  static qsizetype IndexOf(QAccessible::Event type, QObject* object) {
    for (qsizetype i = 0; i < heard.size(); ++i) {
      if (heard[i].type == type && heard[i].object == object) return i;
    }
    return -1;
  }

 private slots:
  void init() {
    heard.clear();
    QAccessible::setActive(true);
    QAccessible::installUpdateHandler(Listen);
    form1_ = std::make_unique<Form1>();
    form1_->show();
    form1_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form1_.get()));
    // A platform plugin without accessibility (offscreen before Qt 6.8)
    // sends no events at all.
    if (!QAccessible::isActive()) QSKIP("no accessibility events on this platform plugin");
  }
  void cleanup() {
    form1_.reset();
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::setActive(false);
  }

  // Tab and Shift+Tab from field to field: each field reached gets the
  // focus event with its text selected, and neither field's selection nor
  // caret is told of while the focus moves.
  void tabRaisesTheFocusAndNoSelectionOfEitherField() {
    const QList<std::pair<FieldIndex, FieldIndex>> moves = {{kAmountField, kHalfLifeField},
                                                            {kHalfLifeField, kElapsedTimeField},
                                                            {kElapsedTimeField, kHalfLifeField}};
    for (const auto& [from, to] : moves) {
      QLineEdit* left = form1_->text1(from);
      QLineEdit* reached = form1_->text1(to);
      QVERIFY(QTest::qWaitFor([left] { return left->hasFocus(); }));
      heard.clear();
      QTest::keyClick(left, Qt::Key_Tab, to > from ? Qt::NoModifier : Qt::ShiftModifier);
      QVERIFY(reached->hasFocus());
      QCOMPARE(reached->selectedText(), reached->text());
      QCOMPARE(Count(QAccessible::Focus, reached), 1);
      for (QLineEdit* field : {left, reached}) {
        QCOMPARE(Count(QAccessible::TextSelectionChanged, field), 0);
        QCOMPARE(Count(QAccessible::TextCaretMoved, field), 0);
      }
    }
  }

  // Within a field, the selection and the caret are told of as ever.
  void selectionAndCaretInAFieldAreStillRaised() {
    QLineEdit* field = form1_->text1(kAmountField);
    QVERIFY(QTest::qWaitFor([field] { return field->hasFocus(); }));
    heard.clear();
    QTest::keyClick(field, Qt::Key_End);
    QVERIFY(Count(QAccessible::TextCaretMoved, field) >= 1);
    QVERIFY(Count(QAccessible::TextSelectionChanged, field) >= 1);  // the selection gone
    heard.clear();
    QTest::keyClick(field, Qt::Key_Home, Qt::ShiftModifier);
    QVERIFY(Count(QAccessible::TextSelectionChanged, field) >= 1);
    QVERIFY(IndexOf(QAccessible::TextCaretMoved, field) >= 0);
  }
};

}  // namespace decay

QTEST_MAIN(decay::FocusEventsTest)
#include "focus_events_test.moc"
