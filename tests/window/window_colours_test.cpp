// The window in the desktop's colour scheme, on Qt's offscreen platform: in
// the dark colours every control, caption and the own title bar drawn dark
// and readable; in the light and unknown schemes, and after going back to
// one, the window exactly as Qt draws it, pixel for pixel; a platform
// palette that turns dark taking the program's colours' place; and (Qt 6.5
// on) a change of the scheme while the window is shown repainting it.
#include "desktop/window_colours.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStyleHints>
#include <QToolButton>
#include <QtTest>
#include <map>

#include "colour_test_palettes.h"
#include "desktop/title_bar.h"
#include "form1.h"

namespace decay {

namespace {

using testing::BreezeDarkPalette;
using testing::kFrameContrast;
using testing::kTextContrast;
// Inside a control, clear of its frame: where its face and text are.
constexpr int kFrameWidth = 3;

// The colour most pixels of `area` have: a control's face or background.
QRgb CommonColour(const QImage& image, QRect area) {
  std::map<QRgb, int> counts;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) ++counts[image.pixel(x, y)];
  }
  return std::max_element(counts.begin(), counts.end(),
                          [](const auto& a, const auto& b) { return a.second < b.second; })
      ->first;
}

// The pixel of `area` that stands out most from `background`: the core of a
// text's strokes or of a symbol, in the colour they are drawn with.
QRgb StandOut(const QImage& image, QRect area, QRgb background) {
  QRgb most = background;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (ContrastRatio(image.pixel(x, y), background) > ContrastRatio(most, background)) {
        most = image.pixel(x, y);
      }
    }
  }
  return most;
}

QImage Grab(QWidget& widget) {
  return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A window shown until the end of the scope, its image grabbed once it is
// exposed and its focus frame drawn.
QImage GrabShown(Form1& form1) {
  form1.show();
  if (!QTest::qWaitForWindowActive(&form1)) return {};
  return Grab(form1);
}

QString Name(QRgb colour) { return QColor(colour).name(); }

}  // namespace

class WindowColoursTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QVERIFY(!IsDarkPalette(QApplication::palette())); }

  void owner_data() {
    QTest::addColumn<TitleBarOwner>("owner");
    QTest::newRow("the desktop draws the title bar") << TitleBarOwner::Desktop;
    QTest::newRow("the program draws the title bar") << TitleBarOwner::Program;
  }

  // Each control in the dark colours: its face the table's, its frame the
  // border (the focus colour on the focused field, then on a button reached
  // by Tab), its text in the table's colour and at least 4.5:1 against its
  // face; the own title bar in its colours, its symbols in the title's.
  void darkWindow_data() { owner_data(); }
  void darkWindow() {
    QFETCH(TitleBarOwner, owner);
    const WindowColours& c = kDarkColours;
    Form1 form1(owner);
    ApplyWindowColours(&form1, c);
    const QImage image = GrabShown(form1);
    QVERIFY(!image.isNull());
    const int top = owner == TitleBarOwner::Program ? TitleBar::kHeight : 0;
    QCOMPARE(Name(image.pixel(1, top + 1)), Name(c.window));
    for (const FieldIndex field : kFields) {
      const QLabel* label = form1.label1(field);
      QCOMPARE(Name(CommonColour(image, label->geometry())), Name(c.window));
      const QRgb caption = StandOut(image, label->geometry(), c.window);
      QCOMPARE(Name(caption), Name(c.windowText));
      QVERIFY2(ContrastRatio(caption, c.window) >= kTextContrast, qPrintable(label->text()));

      const QLineEdit* box = form1.text1(field);
      const QRect inside =
          box->geometry().adjusted(kFrameWidth, kFrameWidth, -kFrameWidth, -kFrameWidth);
      const QRgb face = CommonColour(image, inside);
      const QRgb frame = image.pixel(box->x(), box->y() + box->height() / 2);
      QVERIFY2(face == c.base || face == c.highlight, qPrintable(Name(face)));
      QCOMPARE(Name(frame), Name(box->hasFocus() ? c.focus : c.border));
      const QRgb text = StandOut(image, inside, face);
      QCOMPARE(Name(text), Name(face == c.base ? c.text : c.highlightedText));
      QVERIFY2(ContrastRatio(text, face) >= kTextContrast, qPrintable(box->text()));
    }
    for (QPushButton* button : {form1.command1(), form1.command2()}) {
      const QRect inside =
          button->geometry().adjusted(kFrameWidth, kFrameWidth, -kFrameWidth, -kFrameWidth);
      const QRgb face = CommonColour(image, inside);
      // Fusion shades the face from Button: darker than the frames.
      QVERIFY2(RelativeLuminance(face) < RelativeLuminance(c.border), qPrintable(Name(face)));
      QCOMPARE(Name(image.pixel(button->x(), button->y() + button->height() / 2)), Name(c.border));
      const QRgb caption = StandOut(image, inside, face);
      QCOMPARE(Name(caption), Name(c.buttonText));
      const double ratio = ContrastRatio(caption, face);
      qInfo("%s: face %s, caption %.2f:1", qPrintable(button->text()), qPrintable(Name(face)),
            ratio);
      QVERIFY2(ratio >= kTextContrast, qPrintable(button->text()));
    }
    // The focus frame moves with the keyboard focus.
    QPushButton* const button = form1.command1();
    while (QApplication::focusWidget() != button) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    const QImage focused = Grab(form1);
    QCOMPARE(Name(focused.pixel(button->x(), button->y() + button->height() / 2)), Name(c.focus));
    if (owner == TitleBarOwner::Program) {
      const TitleBar* bar = form1.findChild<TitleBar*>();
      QVERIFY(bar != nullptr);
      QCOMPARE(Name(CommonColour(image, bar->geometry())), Name(c.titleBar));
      const QRgb title = StandOut(image, QRect(0, 0, bar->width() / 2, bar->height()), c.titleBar);
      QCOMPARE(Name(title), Name(c.titleBarText));
      QVERIFY(ContrastRatio(title, c.titleBar) >= kTextContrast);
      // The symbols in the title's colour, whatever colour the style gives them.
      for (const QToolButton* symbol : bar->findChildren<QToolButton*>()) {
        const QRgb core = StandOut(image, symbol->geometry().translated(bar->pos()), c.titleBar);
        const double ratio = ContrastRatio(core, c.titleBar);
        qInfo("%s: %s, %.2f:1", qPrintable(symbol->accessibleName()), qPrintable(Name(core)),
              ratio);
        QCOMPARE(Name(core), Name(c.titleBarText));
        QVERIFY2(ratio >= kFrameContrast, qPrintable(symbol->accessibleName()));
      }
    }
  }

  // Where the program sets no colours of its own, the window is Qt's to the
  // pixel: light and unknown schemes, a dark scheme over a dark platform
  // palette, and a window that was dark and is given the platform's back.
  void unchanged_data() {
    QTest::addColumn<TitleBarOwner>("owner");
    QTest::addColumn<ColourScheme>("scheme");
    QTest::addColumn<bool>("darkBefore");
    for (const auto& [name, owner] : {std::pair{"desktop's bar", TitleBarOwner::Desktop},
                                      {"own bar", TitleBarOwner::Program}}) {
      QTest::addRow("light, %s", name) << owner << ColourScheme::Light << false;
      QTest::addRow("unknown, %s", name) << owner << ColourScheme::Unknown << false;
      QTest::addRow("dark then light, %s", name) << owner << ColourScheme::Light << true;
    }
  }
  void unchanged() {
    QFETCH(TitleBarOwner, owner);
    QFETCH(ColourScheme, scheme);
    QFETCH(bool, darkBefore);
    QImage asQtDrawsIt;
    {
      Form1 plain(owner);
      asQtDrawsIt = GrabShown(plain);
    }
    Form1 form1(owner);
    if (darkBefore) {
      ApplyWindowColours(&form1, kDarkColours);
      QVERIFY(GrabShown(form1) != asQtDrawsIt);
    }
    // While shown, as the scheme changes under a running window.
    ApplyWindowColours(&form1, ChooseWindowColours(scheme, IsDarkPalette(QApplication::palette())));
    const QImage image = darkBefore ? Grab(form1) : GrabShown(form1);
    QVERIFY(!image.isNull());
    QVERIFY(image == asQtDrawsIt);
  }

  // A field's context menu, a window of its own, in the window's colours.
  void contextMenu_data() {
    QTest::addColumn<bool>("dark");
    QTest::newRow("dark") << true;
    QTest::newRow("light") << false;
  }
  void contextMenu() {
    QFETCH(bool, dark);
    const WindowColours& c = kDarkColours;
    Form1 form1;
    ApplyWindowColours(&form1, dark ? std::optional(c) : std::nullopt);
    QVERIFY(!GrabShown(form1).isNull());
    const std::unique_ptr<QMenu> menu(form1.text1(kAmountField)->createStandardContextMenu());
    menu->popup(form1.mapToGlobal(QPoint(0, 0)));
    QVERIFY(QTest::qWaitForWindowExposed(menu.get()));
    if (!dark) {
      QCOMPARE(menu->palette(), QApplication::palette(menu.get()));
      return;
    }
    // Fusion draws the menu's face from Base, a shade lighter.
    const QImage image = Grab(*menu);
    const QRgb face = CommonColour(image, image.rect());
    const QRgb text = StandOut(image, image.rect(), face);
    QCOMPARE(Name(text), Name(c.text));
    const double ratio = ContrastRatio(text, face);
    qInfo("the context menu: face %s, text %.2f:1", qPrintable(Name(face)), ratio);
    QVERIFY2(RelativeLuminance(face) < RelativeLuminance(c.border), qPrintable(Name(face)));
    QVERIFY2(ratio >= kTextContrast, qPrintable(Name(face)));
  }

  // Where the bar's palette is light, the bar is what Qt draws for any
  // widget: the window's colour, and on its buttons the style's own symbols.
  void lightTitleBar() {
    Form1 form1(TitleBarOwner::Program);
    const QImage image = GrabShown(form1);
    const TitleBar* bar = form1.findChild<TitleBar*>();
    QVERIFY(bar != nullptr);
    QCOMPARE(Name(CommonColour(image, bar->geometry())),
             Name(QApplication::palette().color(QPalette::Window).rgb()));
    const std::map<QString, QStyle::StandardPixmap> symbols{
        {"最小化", QStyle::SP_TitleBarMinButton}, {"閉じる", QStyle::SP_TitleBarCloseButton}};
    for (const QToolButton* button : bar->findChildren<QToolButton*>()) {
      const QSize size = button->iconSize();
      const QIcon style =
          bar->style()->standardIcon(symbols.at(button->accessibleName()), nullptr, button);
      QCOMPARE(button->icon().pixmap(size).toImage(), style.pixmap(size).toImage());
    }
  }

  // The follower sets nothing for the scheme this platform reports (none).
  void followerLeavesQtsWindow() {
    QVERIFY(CurrentColourScheme() != ColourScheme::Dark);
    QImage asQtDrawsIt;
    {
      Form1 plain;
      asQtDrawsIt = GrabShown(plain);
    }
    Form1 form1;
    new ColourSchemeFollower(&form1);
    QVERIFY(GrabShown(form1) == asQtDrawsIt);
  }

  // A scheme change while the window is shown repaints it: what the screen
  // shows (not a fresh grab) turns dark, and light again.
  void followsChanges() {
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    QSKIP("Qt 6.4 reports no colour scheme and sends no change");
#else
    Form1 form1;
    new ColourSchemeFollower(&form1);
    form1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form1));
    const QPoint background(1, 1);
    const auto shown = [&form1, background] {
      return Name(form1.screen()->grabWindow(form1.winId()).toImage().pixel(background));
    };
    const QString light = Name(QApplication::palette().color(QPalette::Window).rgb());
    QTRY_COMPARE(shown(), light);
    // Qt's offscreen platform has no scheme of its own to change: the signal
    // is sent as a platform theme sends it.
    QStyleHints* hints = QGuiApplication::styleHints();
    emit hints->colorSchemeChanged(Qt::ColorScheme::Dark);
    QTRY_COMPARE(shown(), Name(kDarkColours.window));
    emit hints->colorSchemeChanged(Qt::ColorScheme::Light);
    QTRY_COMPARE(shown(), light);
    emit hints->colorSchemeChanged(Qt::ColorScheme::Dark);
    QTRY_COMPARE(shown(), Name(kDarkColours.window));
    emit hints->colorSchemeChanged(Qt::ColorScheme::Unknown);
    QTRY_COMPARE(shown(), light);
#endif
  }

  // Under a dark scheme (given here, as Qt 6.4 reports none), a platform
  // palette that turns dark takes the place of the program's colours, and
  // gives it back when it turns light again.
  void followsPlatformPalette() {
    Form1 form1;
    new ColourSchemeFollower(&form1, ColourScheme::Dark);
    form1.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form1));
    const auto shown = [&form1] {
      return Name(form1.screen()->grabWindow(form1.winId()).toImage().pixel(1, 1));
    };
    QTRY_COMPARE(shown(), Name(kDarkColours.window));
    const QPalette platform = QApplication::palette();
    QApplication::setPalette(BreezeDarkPalette());
    QTRY_COMPARE(shown(), Name(BreezeDarkPalette().color(QPalette::Window).rgb()));
    QCOMPARE(form1.text1(kAmountField)->palette().color(QPalette::Base),
             BreezeDarkPalette().color(QPalette::Base));
    QApplication::setPalette(platform);
    QTRY_COMPARE(shown(), Name(kDarkColours.window));
  }
};

}  // namespace decay

QTEST_MAIN(decay::WindowColoursTest)
#include "window_colours_test.moc"
