// The window's colours under the desktop's colour scheme, as rows: which
// scheme and platform palette give colours of the program's own, the contrast
// of each of its texts, borders and the focus frame against what they lie on,
// and the palettes that carry them. No window is shown.
#include "desktop/colour_scheme.h"

#include <QtTest>

#include "colour_test_palettes.h"

namespace decay {

using testing::BreezeDarkPalette;
using testing::kFrameContrast;
using testing::kTextContrast;
using testing::LightFusionPalette;

// Qt Test runs each private slot as a test, and a slot with a companion named like it plus "_data"
// runs once for each row that the companion adds. QFETCH finds a cell by its column's name and
// type, so these must agree with addColumn, and the values streamed into a row must follow the
// order of the columns.
class ColourSchemeTest : public QObject {
  Q_OBJECT

 private slots:
  // The desktop's scheme and whether the platform's palette is already dark.
  void choice_data() {
    QTest::addColumn<ColourScheme>("scheme");
    QTest::addColumn<bool>("platformPaletteIsDark");
    QTest::addColumn<bool>("programColours");
    // The six rows pair each of the three schemes with both kinds of platform palette. Only a dark
    // scheme over a palette that is not dark expects the program's own colours; in the other five
    // the platform's palette stands.
    QTest::newRow("no scheme reported (Qt 6.4, no portal)")
        << ColourScheme::Unknown << false << false;
    QTest::newRow("light scheme, Fusion's palette") << ColourScheme::Light << false << false;
    QTest::newRow("dark scheme, Fusion's light palette (GNOME)")
        << ColourScheme::Dark << false << true;
    QTest::newRow("dark scheme, a dark platform palette (Breeze Dark)")
        << ColourScheme::Dark << true << false;
    QTest::newRow("light scheme, a dark platform palette (the user's)")
        << ColourScheme::Light << true << false;
    QTest::newRow("no scheme, a dark platform palette") << ColourScheme::Unknown << true << false;
  }
  void choice() {
    QFETCH(ColourScheme, scheme);
    QFETCH(bool, platformPaletteIsDark);
    QFETCH(bool, programColours);
    const std::optional<WindowColours> colours = ChooseWindowColours(scheme, platformPaletteIsDark);
    QCOMPARE(colours.has_value(), programColours);
    // Rows without colours have nothing to compare. The condition cannot hide a missing result,
    // because a failed QCOMPARE above has already left the slot.
    if (colours) QCOMPARE(colours->window, kDarkColours.window);
  }

  // The helper against WCAG's own figures.
  void contrastRatio_data() {
    QTest::addColumn<QRgb>("first");
    QTest::addColumn<QRgb>("second");
    QTest::addColumn<double>("ratio");
    // White has luminance 1 and black 0, so the ratio is (1 + 0.05) / (0 + 0.05) = 21. The next
    // row swaps the two and expects the same figure: the lighter colour is the numerator whichever
    // argument it is.
    QTest::newRow("black on white") << qRgb(0, 0, 0) << qRgb(255, 255, 255) << 21.0;
    QTest::newRow("white on black") << qRgb(255, 255, 255) << qRgb(0, 0, 0) << 21.0;
    QTest::newRow("a colour on itself") << qRgb(0x30, 0x8c, 0xc6) << qRgb(0x30, 0x8c, 0xc6) << 1.0;
    QTest::newRow("#777 on white, just short of 4.5")
        << qRgb(0x77, 0x77, 0x77) << qRgb(255, 255, 255) << 4.478;
    // Red alone has luminance 0.2126, so 1.05 / 0.2626 = 3.998; green alone has 0.7152, so 0.7652
    // / 0.05 = 15.304. Unequal weights show up a mix-up of the channels, which the grey rows
    // cannot.
    QTest::newRow("pure red on white") << qRgb(255, 0, 0) << qRgb(255, 255, 255) << 3.998;
    QTest::newRow("pure green on black") << qRgb(0, 255, 0) << qRgb(0, 0, 0) << 15.304;
    QTest::newRow("alpha is ignored") << qRgba(0, 0, 0, 0) << qRgb(255, 255, 255) << 21.0;
  }
  void contrastRatio() {
    QFETCH(QRgb, first);
    QFETCH(QRgb, second);
    QFETCH(double, ratio);
    // The expected figures are rounded to three decimals and so may be off by up to 0.0005; the
    // tolerance leaves room for that.
    QVERIFY2(std::abs(ContrastRatio(first, second) - ratio) < 0.001,
             qPrintable(QString::number(ContrastRatio(first, second), 'f', 4)));
  }

  // Each text, border and the focus frame of the dark colours against each
  // colour it lies on.
  void darkContrast_data() {
    QTest::addColumn<QRgb>("foreground");
    QTest::addColumn<QRgb>("background");
    QTest::addColumn<double>("least");
    const WindowColours& c = kDarkColours;
    const double text = kTextContrast;
    const double frame = kFrameContrast;
    QTest::newRow("captions on the window") << c.windowText << c.window << text;
    QTest::newRow("a field's text") << c.text << c.base << text;
    QTest::newRow("a button's caption") << c.buttonText << c.button << text;
    QTest::newRow("selected text") << c.highlightedText << c.highlight << text;
    QTest::newRow("a placeholder") << c.placeholderText << c.base << text;
    // Disabled texts are held to the full minimum for text, although WCAG exempts inactive
    // controls. The one disabled colour has to reach it on the window, in a field and on a button
    // alike.
    QTest::newRow("a disabled caption") << c.disabledText << c.window << text;
    QTest::newRow("a disabled field's text") << c.disabledText << c.base << text;
    QTest::newRow("a disabled button's caption") << c.disabledText << c.button << text;
    QTest::newRow("the title on the own title bar") << c.titleBarText << c.titleBar << text;
    QTest::newRow("a border on the window") << c.border << c.window << frame;
    QTest::newRow("a border inside a field") << c.border << c.base << frame;
    QTest::newRow("a border on the title bar") << c.border << c.titleBar << frame;
    QTest::newRow("the focus frame on the window") << c.focus << c.window << frame;
    QTest::newRow("the focus frame inside a field") << c.focus << c.base << frame;
    // The same pair as the title's row, here as a graphic with the lower minimum of 3.
    QTest::newRow("the title bar's symbols") << c.titleBarText << c.titleBar << frame;
  }
  void darkContrast() {
    QFETCH(QRgb, foreground);
    QFETCH(QRgb, background);
    QFETCH(double, least);
    const double ratio = ContrastRatio(foreground, background);
    // Logged before the check, so that the ratio of a passing row can be read as well. The check
    // takes the unrounded ratio: 4.497 is shown as 4.50 and still fails against 4.5.
    qInfo("%s on %s: %.2f:1", qPrintable(QColor(foreground).name()),
          qPrintable(QColor(background).name()), ratio);
    QVERIFY2(ratio >= least, qPrintable(QString::number(ratio, 'f', 2)));
  }

  void darkPalette_data() {
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<bool>("dark");
    QTest::newRow("Fusion's light palette") << LightFusionPalette() << false;
    QTest::newRow("Breeze Dark") << BreezeDarkPalette() << true;
    // The program's own palettes must count as dark by the same test as a platform's, the title
    // bar's as well as the window's.
    QTest::newRow("the program's dark colours") << WindowPalette(kDarkColours) << true;
    QTest::newRow("the program's title bar") << TitleBarPalette(kDarkColours) << true;
  }
  void darkPalette() {
    QFETCH(QPalette, palette);
    QFETCH(bool, dark);
    QCOMPARE(IsDarkPalette(palette), dark);
  }

  // The palette carries each colour in every colour group; a disabled
  // control's texts are the disabled colour.
  void windowPalette_data() {
    // "colour" is expected in both the active and the inactive group of the window's palette,
    // "disabled" in its disabled group, and "titleBar" in the active group of the title bar's
    // palette.
    QTest::addColumn<QPalette::ColorRole>("role");
    QTest::addColumn<QRgb>("colour");
    QTest::addColumn<QRgb>("disabled");
    QTest::addColumn<QRgb>("titleBar");
    const WindowColours& c = kDarkColours;
    // The title bar's palette differs from the window's in three roles, Window, WindowText and
    // ButtonText; the other rows expect the same active colour in both.
    QTest::newRow("Window") << QPalette::Window << c.window << c.window << c.titleBar;
    QTest::newRow("WindowText") << QPalette::WindowText << c.windowText << c.disabledText
                                << c.titleBarText;
    QTest::newRow("Base") << QPalette::Base << c.base << c.base << c.base;
    QTest::newRow("Text") << QPalette::Text << c.text << c.disabledText << c.text;
    QTest::newRow("Button") << QPalette::Button << c.button << c.button << c.button;
    QTest::newRow("ButtonText") << QPalette::ButtonText << c.buttonText << c.disabledText
                                << c.titleBarText;
    QTest::newRow("Highlight") << QPalette::Highlight << c.highlight << c.highlight << c.highlight;
    // The exception among the texts: selected text keeps its colour when disabled, as the
    // highlight behind it does, so the pair checked for contrast stays together.
    QTest::newRow("HighlightedText")
        << QPalette::HighlightedText << c.highlightedText << c.highlightedText << c.highlightedText;
    QTest::newRow("PlaceholderText")
        << QPalette::PlaceholderText << c.placeholderText << c.disabledText << c.placeholderText;
  }
  void windowPalette() {
    QFETCH(QPalette::ColorRole, role);
    QFETCH(QRgb, colour);
    QFETCH(QRgb, disabled);
    QFETCH(QRgb, titleBar);
    const QPalette window = WindowPalette(kDarkColours);
    // QPalette holds a colour for each group separately, so one group can be right while another
    // is not. rgba() includes the alpha, so a colour that lost its opacity fails too.
    QCOMPARE(window.color(QPalette::Active, role).rgba(), colour);
    QCOMPARE(window.color(QPalette::Inactive, role).rgba(), colour);
    QCOMPARE(window.color(QPalette::Disabled, role).rgba(), disabled);
    QCOMPARE(TitleBarPalette(kDarkColours).color(QPalette::Active, role).rgba(), titleBar);
  }
};

}  // namespace decay

// Gives a main without an application object, since the palettes are only built and read. The
// class is defined in a .cpp file, so the moc output has to be included after it.
QTEST_APPLESS_MAIN(decay::ColourSchemeTest)
#include "colour_scheme_test.moc"
