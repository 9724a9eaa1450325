// The title bar the program draws itself where the compositor draws no frame:
// the frame's buttons only, none of them a maximise button or in the focus
// order, each doing what the compositor's own would; and Form1 with and
// without it.
#include "desktop/title_bar.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>
#include <algorithm>

#include "form1.h"
#include "form1_layout.h"
#include "qt_twips.h"

namespace decay {

namespace {

// A top-level window that counts the close events it is sent.
class Window final : public QWidget {
 public:
  Window() { setFixedSize(ToQSize(form1::kClientSize) + QSize(0, TitleBar::kHeight)); }
  int closeEvents = 0;

 protected:
  void closeEvent(QCloseEvent* event) override {
    ++closeEvents;
    QWidget::closeEvent(event);
  }
};

// The bar's buttons, left to right.
QList<QToolButton*> Buttons(const TitleBar& bar) {
  QList<QToolButton*> buttons = bar.findChildren<QToolButton*>();
  std::sort(buttons.begin(), buttons.end(),
            [](const QToolButton* a, const QToolButton* b) { return a->x() < b->x(); });
  return buttons;
}

QStringList Names(const QList<QToolButton*>& buttons) {
  QStringList names;
  for (const QToolButton* button : buttons) names << button->accessibleName();
  return names;
}

}  // namespace

class TitleBarTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    window_ = std::make_unique<Window>();
    bar_ = new TitleBar(window_.get());
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  }
  void cleanup() { window_.reset(); }

  void liesAcrossTheTop() { QCOMPARE(bar_->geometry(), QRect(0, 0, 408, TitleBar::kHeight)); }

  // Those of the frame policy, at the bar's right end, inside it.
  void hasMinimiseAndCloseOnly() {
    const QList<QToolButton*> buttons = Buttons(*bar_);
    QCOMPARE(Names(buttons), QStringList({"最小化", "閉じる"}));
    for (const QToolButton* button : buttons) {
      QVERIFY2(bar_->rect().contains(button->geometry()), qPrintable(button->accessibleName()));
      QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    }
    QVERIFY(buttons.back()->geometry().right() > bar_->width() - TitleBar::kHeight);
  }

  void buttons_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("minimised");
    QTest::addColumn<int>("closeEvents");
    QTest::newRow("minimise") << "最小化" << true << 0;
    QTest::newRow("close") << "閉じる" << false << 1;
  }
  void buttons() {
    QFETCH(QString, name);
    QFETCH(bool, minimised);
    QFETCH(int, closeEvents);
    const QList<QToolButton*> buttons = Buttons(*bar_);
    const auto button = std::find_if(buttons.begin(), buttons.end(), [&](QToolButton* candidate) {
      return candidate->accessibleName() == name;
    });
    QVERIFY(button != buttons.end());
    QTest::mouseClick(*button, Qt::LeftButton);
    QCOMPARE(window_->isMinimized(), minimised);
    QCOMPARE(window_->closeEvents, closeEvents);
    QCOMPARE(window_->isVisible(), closeEvents == 0);
    QVERIFY(!window_->isMaximized());
  }

  // Neither a click nor a double-click on the title changes the window's
  // state, and neither gives a button the focus.
  void titleChangesNothing() {
    const QPoint title(bar_->width() / 3, TitleBar::kHeight / 2);
    QTest::mouseClick(bar_, Qt::LeftButton, {}, title);
    QTest::mouseDClick(bar_, Qt::LeftButton, {}, title);
    QCOMPARE(window_->windowState(), Qt::WindowNoState);
    QVERIFY(window_->isVisible());
    QCOMPARE(window_->closeEvents, 0);
    QVERIFY(qobject_cast<QToolButton*>(QApplication::focusWidget()) == nullptr);
  }

  // Form1 as each owner of the title bar makes it: with the program's bar,
  // the window is frameless, the bar lies across its top and the client area
  // below it; with the desktop's, the window is as it always was. The bar's
  // buttons stay out of the focus order either way.
  void form1_data() {
    QTest::addColumn<TitleBarOwner>("owner");
    QTest::addColumn<int>("barHeight");
    QTest::newRow("the desktop draws the title bar") << TitleBarOwner::Desktop << 0;
    QTest::newRow("the program draws the title bar") << TitleBarOwner::Program << 24;
  }
  void form1() {
    QFETCH(TitleBarOwner, owner);
    QFETCH(int, barHeight);
    Form1 form1(owner);
    form1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form1));
    const QList<TitleBar*> bars = form1.findChildren<TitleBar*>();
    QCOMPARE(bars.size(), barHeight > 0 ? 1 : 0);
    QCOMPARE(form1.windowFlags().testFlag(Qt::FramelessWindowHint), barHeight > 0);
    QCOMPARE(form1.size(), ToQSize(form1::kClientSize) + QSize(0, barHeight));
    QCOMPARE(form1.minimumSize(), form1.maximumSize());
    if (barHeight > 0) {
      QCOMPARE(bars.front()->geometry(), QRect(0, 0, 408, barHeight));
      QCOMPARE(Names(Buttons(*bars.front())), QStringList({"最小化", "閉じる"}));
    }
    for (const FieldIndex field : kFields) {
      QCOMPARE(form1.text1(field)->geometry(),
               ToQRect(form1::Text1(field).bounds).translated(0, barHeight));
      QCOMPARE(form1.label1(field)->geometry(),
               ToQRect(form1::Label1(field).bounds).translated(0, barHeight));
    }
    QCOMPARE(form1.command2()->geometry(),
             ToQRect(form1::Command2().bounds).translated(0, barHeight));
    QCOMPARE(QApplication::focusWidget(), form1.text1(kAmountField));
    // Tab goes round the window's own controls only.
    const std::vector<QWidget*> order = form1.FocusOrder();
    for (std::size_t step = 1; step <= order.size(); ++step) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), order.at(step % order.size()));
    }
  }

 private:
  std::unique_ptr<Window> window_;
  TitleBar* bar_ = nullptr;
};

}  // namespace decay

QTEST_MAIN(decay::TitleBarTest)
#include "title_bar_test.moc"
