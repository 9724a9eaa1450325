/*
 * Drives a shown Form1 with synthetic keys, clicks, pastes, input-method events and native
 * resizes, and checks the texts, focus, cursor, geometry and font that result. A new window is
 * shown and activated before a test function or data row and destroyed after it, so a test starts
 * from 100, 5730 and 5730 with the focus in the amount. Many tests fill the three fields, trigger
 * a command by a button and read the fields back, with the texts ordered amount, half-life,
 * elapsed time. Measuring helpers work out which part of a text a box has in view, and an event
 * filter lets the window-size tests act while a resize is being delivered. The slowdown factor,
 * read once before the first test, is the state that outlives a window, and it stretches the
 * freeze limit.
 */
#include "form1.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRawFont>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWindow>
#include <QtTest>
#include <cmath>
#include <functional>

#include "calc_failure.h"
#include "qt_utf8.h"
#include "qt_twips.h"
#include "form1_layout.h"
#include "desktop/fixed_size.h"
#include "japanese_translation.h"
#include "text_box_fields.h"

namespace decay {

// The client area's fixed size at 96 dpi, as the description gives it.
const QSize kFixedSize = ToQSize(form1::kClientSize);

// Calls `seen` after each event of `type` that `watched` receives.
class EventSpy final : public QObject {
 public:
  // The spy watches from construction until it is destroyed, when QObject takes the filter off
  // again. Whatever `seen` captures by reference must therefore be declared before the spy.
  EventSpy(QObject* watched, QEvent::Type type, std::function<void()> seen)
      : type_(type), seen_(std::move(seen)) {
    watched->installEventFilter(this);
  }

 protected:
  // An event filter runs before the watched object's own handler. For a resize, the widget already
  // reports its new size at that point, so `seen` can compare `size()`.
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == type_) seen_();
    // False passes the event on. True would swallow it, and the window would never react to the
    // resize under test.
    return false;
  }

 private:
  QEvent::Type type_;
  std::function<void()> seen_;
};

// QtTest runs the private slots as tests, takes the rows for a slot from the slot of the same name
// ending in `_data`, and calls `init` and `cleanup` around each row. Rows therefore can't see one
// another's field texts.
class Form1Test : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<Form1> form1_;
  // How many times slower this run's programs are than natively: 1, or under
  // an emulator the factor that DECAY_SLOWDOWN_FILE holds, measured in the
  // same run (tests/lib/slowdown.sh).
  qint64 slowdown_ = 1;
  // A window that does not answer for five seconds is frozen to whoever uses
  // it.
  static constexpr qint64 kFrozenMs = 5'000;

  QLineEdit* text1(FieldIndex index) const { return form1_->text1(index); }
  // This member hides the free function of the same name, so the call inside needs `decay::` to
  // reach it. The bytes are decoded as UTF-8 by their length, which doesn't depend on a
  // terminating null.
  static QString Description(CalcFailure::Kind kind) {
    const auto text = decay::Description(kind);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  }
  // QLineEdit's `setText` moves the cursor to the end and clears the undo history. Tests about the
  // cursor or undo have to take this into account.
  void SetFields(const QString& amount, const QString& halfLife, const QString& elapsedTime) {
    text1(kAmountField)->setText(amount);
    text1(kHalfLifeField)->setText(halfLife);
    text1(kElapsedTimeField)->setText(elapsedTime);
  }
  QStringList FieldTexts() const {
    return {text1(kAmountField)->text(), text1(kHalfLifeField)->text(),
            text1(kElapsedTimeField)->text()};
  }
  static QList<CalcFailure::Kind> Kinds() {
    return {kAllFailureKinds.begin(), kAllFailureKinds.end()};
  }
  // Where QLineEdit lays out its text: the style's contents rectangle (the
  // box less its frame, asked with the option QLineEdit builds for itself),
  // less the text margins and QLineEdit's own fixed margin on each side.
  static QRect TextRoom(const QLineEdit* box) {
    // Follows the steps by which QLineEdit places its text, so a style with a wider frame gives a
    // narrower room. If the style's contents rectangle is 155 px wide and there are no text
    // margins, the room is 155 - 2 - 2 = 151 px.
    QStyleOptionFrame option;
    option.initFrom(box);
    option.lineWidth =
        box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    option.features = QStyleOptionFrame::None;
    const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
    return contents.marginsRemoved(box->textMargins())
        .adjusted(kLineEditMargin, 0, -kLineEditMargin, 0);
  }
  // The character under the left edge of the text room as the box last drew
  // itself: 0 when the text starts in view.
  static int FirstCharacterInView(QLineEdit* box) {
    box->grab();  // a paint is where QLineEdit scrolls its text to the cursor
    const QRect room = TextRoom(box);
    // `cursorPositionAt` gives the gap between characters nearest to the point. One pixel inside
    // the edge is in the left half of the first visible character, so an unscrolled text gives 0
    // and a scrolled one a larger number.
    return box->cursorPositionAt(QPoint(room.left() + 1, room.center().y()));
  }
  // QLineEdit's margin between its contents rectangle and its text on either
  // side (QLineEditPrivate::horizontalMargin, not public), and the pixel it
  // adds to a text's width for the cursor before deciding that the text fits.
  static constexpr int kLineEditMargin = 2;
  static constexpr int kCursorWidth = 1;

  // Takes the names without parentheses: "Text12" is field 2, and its last digit is the index. The
  // buttons must be matched first, because the final digit of "Command1" would otherwise be read
  // as an index too. A name that is neither a button nor a Text1 gives a label.
  QWidget* Control(const QString& name) const {
    if (name == "Command1") return form1_->command1();
    if (name == "Command2") return form1_->command2();
    const auto index = static_cast<FieldIndex>(name.back().digitValue());
    // The cast gives both branches a common type, as QLineEdit and QLabel pointers don't convert
    // to each other.
    return name.startsWith("Text1") ? static_cast<QWidget*>(text1(index)) : form1_->label1(index);
  }

 private slots:
  // QtTest calls this once, before the first `init`. With the variable unset or empty the factor
  // stays 1; a file that can't be read or holds no whole number of 1 or more fails the run instead
  // of falling back to 1.
  void initTestCase() {
    const QString file = qEnvironmentVariable("DECAY_SLOWDOWN_FILE");
    if (file.isEmpty()) return;
    QFile factor(file);
    QVERIFY2(factor.open(QIODevice::ReadOnly), qPrintable("cannot read " + file));
    bool ok = false;
    // Trimming allows for a line break at the end of the file. A file holding "12" and a line
    // break gives 12, and so an allowance of 5000 * 12 = 60000 ms.
    slowdown_ = QString::fromLatin1(factor.readAll()).trimmed().toLongLong(&ok);
    QVERIFY2(ok && slowdown_ >= 1, qPrintable(file + " holds no factor of 1 or more"));
    qInfo("under an emulator %lld times slower: the freeze allowance is %lld ms",
          static_cast<long long>(slowdown_), static_cast<long long>(kFrozenMs * slowdown_));
  }
  // The window has to be active before a test starts, since `QApplication::focusWidget()` is null
  // while no window of the program has the focus. A wait that times out fails here, and the test
  // body is then not run.
  void init() {
    form1_ = std::make_unique<Form1>();
    form1_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form1_.get()));
    form1_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form1_.get()));
  }
  // Also runs after a failed test, so a window left in an odd state is gone before the next is
  // made.
  void cleanup() { form1_.reset(); }

  void opensWithInitialTextsAndFocusInTheAmount() {
    // The texts as the description gives them (form1_layout_test holds them).
    QCOMPARE(form1_->windowTitle(), ToQString(form1::kTitle));
    QCOMPARE(FieldTexts(), (QStringList{"100", "5730", "5730"}));
    QCOMPARE(QApplication::focusWidget(), text1(kAmountField));
    for (const FieldIndex field : kFields) {
      QCOMPARE(form1_->label1(field)->text(), ToQString(form1::Label1(field).text));
    }
    QCOMPARE(form1_->command1()->text(), ToQString(form1::Command1().text));
    QCOMPARE(form1_->command2()->text(), ToQString(form1::Command2().text));
  }

  // The whole text is selected when the window opens, so the first key typed replaces it. Without
  // the selection the digits would be added to "100".
  void typingAtStartReplacesTheAmount() {
    QCOMPARE(text1(kAmountField)->selectedText(), QStringLiteral("100"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("25"));
    QCOMPARE(FieldTexts(), (QStringList{"25", "5730", "5730"}));
  }

  // The first loop starts in the amount and takes five steps; at step 5 the index 5 % 5 = 0 checks
  // the wrap from Command2 back to the amount. The second loop then goes backwards from the
  // amount, so its first step has to wrap to index 4, Command2.
  void tabCyclesThroughTheFiveFocusableControls() {
    const QList<QWidget*> order = {text1(kAmountField), text1(kHalfLifeField),
                                   text1(kElapsedTimeField), form1_->command1(),
                                   form1_->command2()};
    for (qsizetype step = 1; step <= order.size(); ++step) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), order[step % order.size()]);
    }
    // The signed `qsizetype` lets the loop end at -1; an unsigned index would wrap round and never
    // fail the test `step >= 0`.
    for (qsizetype step = order.size() - 1; step >= 0; --step) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
      QCOMPARE(QApplication::focusWidget(), order[step]);
    }
    for (auto* label : {form1_->label1(kAmountField), form1_->label1(kHalfLifeField),
                        form1_->label1(kElapsedTimeField)}) {
      QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    }
  }

  // The rows count from a starting amount of 100. An amount of 25 is two half-lives, 2 * 5730 =
  // 11460; 10 is log2(10) = 3.3219 half-lives, 19034.65; and after one half-life 50 is left. The
  // failure rows also show that the description goes into the output field and the other two keep
  // their texts.
  void clickRunsTheCommandIntoTheThirdField_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("elapsed time of a quarter")
        << "Command1" << QStringList{"25", "5730", "5730"} << QStringList{"25", "5730", "11460"};
    QTest::newRow("amount after one half-life")
        << "Command2" << QStringList{"100", "5730", "5730"} << QStringList{"50", "5730", "5730"};
    QTest::newRow("amount of ten percent")
        << "Command1" << QStringList{"10", "5730", ""} << QStringList{"10", "5730", "19034.65"};
    QTest::newRow("zero half-life")
        << "Command2" << QStringList{"100", "0", "5730"}
        << QStringList{Description(CalcFailure::Kind::DivisionByZero), "0", "5730"};
    QTest::newRow("no amount") << "Command1" << QStringList{"", "5730", "5730"}
                               << QStringList{"", "5730",
                                              Description(CalcFailure::Kind::TypeMismatch)};
  }
  void clickRunsTheCommandIntoTheThirdField() {
    QFETCH(QString, button);
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    SetFields(before[0], before[1], before[2]);
    QTest::mouseClick(Control(button), Qt::LeftButton);
    QCOMPARE(FieldTexts(), after);
  }

  // `keyClick` sends a press and a release, and a button acts on Space at the release. The elapsed
  // time starts empty, so 11460 can't be a leftover.
  void spaceOnTheFocusedButtonRunsItsCommand() {
    SetFields("25", "5730", "");
    form1_->command1()->setFocus();
    QTest::keyClick(form1_->command1(), Qt::Key_Space);
    QCOMPARE(text1(kElapsedTimeField)->text(), QString("11460"));
  }

  void enterOnTheFocusedButtonRunsItsCommand_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QStringList>("after");
    const QStringList elapsed{"25", "5730", "11460"};
    const QStringList amount{"50", "5730", "5730"};
    QTest::newRow("Return on Command1")
        << "Command1" << int(Qt::Key_Return) << int(Qt::NoModifier) << elapsed;
    QTest::newRow("keypad Enter on Command1")
        << "Command1" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << elapsed;
    QTest::newRow("Return on Command2")
        << "Command2" << int(Qt::Key_Return) << int(Qt::NoModifier) << amount;
    QTest::newRow("keypad Enter on Command2")
        << "Command2" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << amount;
  }
  // From 25, 5730, 5730 the two commands leave different texts: Command1 changes the third field
  // to 11460, Command2 the first to 50. Comparing all three fields thus shows that the focused
  // button ran and the other didn't.
  void enterOnTheFocusedButtonRunsItsCommand() {
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QStringList, after);
    SetFields("25", "5730", "5730");
    QWidget* focused = Control(button);
    focused->setFocus(Qt::TabFocusReason);
    QCOMPARE(QApplication::focusWidget(), focused);
    QTest::keyClick(focused, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(FieldTexts(), after);
    // Running a command by key must leave the focus on the button, so that the user can press it
    // again.
    QCOMPARE(QApplication::focusWidget(), focused);
  }

  void descriptionsFitTheTextBox_data() {
    QTest::addColumn<int>("kind");
    for (const auto kind : Kinds()) {
      QTest::newRow(qPrintable(Description(kind))) << static_cast<int>(kind);
    }
  }
  // Checks the fit twice, by measuring the text and by asking the box after it has drawn itself.
  // Both depend on the font and style in use, so the measurements are logged for when a
  // description doesn't fit.
  void descriptionsFitTheTextBox() {
    QFETCH(int, kind);
    const QString description = Description(static_cast<CalcFailure::Kind>(kind));
    QLineEdit* box = text1(kElapsedTimeField);
    const QRect room = TextRoom(box);
    // The fractional advance is kept and rounded up in the check below: a text 140.2 px wide needs
    // 141 px, and with the cursor 142 px of room.
    const qreal advance = QFontMetricsF(box->font()).horizontalAdvance(description);
    qInfo("%s in %s: %.2f px wide; the text box is %d px, its text room %d px (%s style)",
          qPrintable(description), qPrintable(QFontInfo(box->font()).family()), advance,
          box->width(), room.width(), qPrintable(box->style()->name()));
    // QLineEdit rounds the width to the nearest pixel; rounding up leaves no
    // doubt.
    QVERIFY2(std::ceil(advance) + kCursorWidth <= room.width(), qPrintable(description));
    // As QLineEdit itself sees it: even with the cursor at the end, the text
    // does not scroll.
    box->setText(description);
    // QLineEdit scrolls to keep the cursor in view, so the end of the text is the hardest place
    // for it. With the cursor at 0 even a text that is too wide would pass.
    box->setCursorPosition(static_cast<int>(description.size()));
    QCOMPARE(FirstCharacterInView(box), 0);
  }

  // The rows cover failures and a normal result, and both output fields, since the start has to be
  // in view whatever was written.
  void aCommandShowsTheStartOfWhatItWrites_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<int>("output");
    for (const char* amount : {"0", "", "1E+39"}) {
      QTest::newRow(qPrintable(QString("Command1 on amount '%1'").arg(amount)))
          << "Command1" << QStringList{amount, "5730", "5730"} << int(kElapsedTimeField);
    }
    QTest::newRow("Command1 with a result")
        << "Command1" << QStringList{"10", "5730", ""} << int(kElapsedTimeField);
    QTest::newRow("Command2 on half-life 0")
        << "Command2" << QStringList{"100", "0", "5730"} << int(kAmountField);
    QTest::newRow("Command2 on 0 / 0")
        << "Command2" << QStringList{"100", "0", "0"} << int(kAmountField);
  }
  // `setText` alone would leave the cursor at the end. A position of 0 therefore shows that the
  // command's write also moves it back to the start.
  void aCommandShowsTheStartOfWhatItWrites() {
    QFETCH(QString, button);
    QFETCH(QStringList, before);
    QFETCH(int, output);
    SetFields(before[0], before[1], before[2]);
    QTest::mouseClick(Control(button), Qt::LeftButton);
    QLineEdit* box = text1(static_cast<FieldIndex>(output));
    QCOMPARE(box->cursorPosition(), 0);
    QCOMPARE(FirstCharacterInView(box), 0);
  }

  // Writes through a second TextBoxFields over the window's own boxes, because the descriptions
  // fit the box and so can't show what happens to a longer text.
  void aTextWiderThanTheBoxIsShownFromItsStart() {
    // Whatever a command sets, however long, is read from its first character.
    TextBoxFields fields({text1(kAmountField), text1(kHalfLifeField), text1(kElapsedTimeField)});
    const std::string wide = "1234567890" +
                             std::string(decay::Description(CalcFailure::Kind::TypeMismatch)) +
                             std::string(40, '9');
    fields.SetText(kAmountField, wide);
    QLineEdit* box = text1(kAmountField);
    // Guards the test itself: if the text fitted after all, the checks on the cursor and the view
    // would say nothing about scrolling.
    QVERIFY(QFontMetrics(box->font()).horizontalAdvance(box->text()) > TextRoom(box).width());
    QCOMPARE(box->cursorPosition(), 0);
    QCOMPARE(FirstCharacterInView(box), 0);
  }

  // An amount of 0 leaves a description in the elapsed time, which is then typed over like any
  // text. The typed 11460 is what Command2 reads next: two half-lives of 5730 leave 25.
  void aFailureDescriptionIsOrdinaryEditableText() {
    SetFields("0", "5730", "5730");
    QTest::mouseClick(form1_->command1(), Qt::LeftButton);
    QLineEdit* output = text1(kElapsedTimeField);
    QCOMPARE(output->text(), Description(CalcFailure::Kind::InvalidArgument));
    QVERIFY(!output->isReadOnly());
    output->setFocus();
    output->selectAll();
    QTest::keyClicks(output, "11460");
    QCOMPARE(output->text(), QString("11460"));
    QTest::mouseClick(form1_->command2(), Qt::LeftButton);
    QCOMPARE(FieldTexts(), (QStringList{"25", "5730", "11460"}));
  }

  // Typing 5 at position 1 of "100" gives "1500" with the cursor at 2. A command that wrote its
  // input fields back with `setText`, even unchanged, would move the cursor to the end and clear
  // the undo history.
  void readFieldsKeepTheirCursorAndUndoHistory() {
    QLineEdit* amount = text1(kAmountField);
    amount->setFocus();
    amount->setCursorPosition(1);
    QTest::keyClicks(amount, "5");  // "1500"
    QTest::mouseClick(form1_->command1(), Qt::LeftButton);
    QCOMPARE(amount->cursorPosition(), 2);
    QVERIFY(amount->isUndoAvailable());
  }

  // A full-width 12.5 is an eighth of 100, three half-lives, so a half-life of 8 gives 24. In the
  // last row 200 is twice 100, which is minus one half-life, and the half-life of -5730 turns it
  // into 5730.
  void typesWhatAnInputMethodCommits_data() {
    QTest::addColumn<QString>("committed");
    QTest::addColumn<QString>("halfLife");
    QTest::addColumn<QString>("expected");
    QTest::newRow("full-width") << QString::fromUtf8("１２．５") << "8"
                                << "24";
    QTest::newRow("kana point") << QString::fromUtf8("１２。５") << "8"
                                << "24";
    QTest::newRow("kana minus") << QString::fromUtf8("２００") << QString::fromUtf8("ー５７３０")
                                << "5730";
  }
  // Input methods deliver text in an event of their own and not as key presses, so it is sent
  // directly. The box keeps the characters as committed; the conversion to a number happens when
  // the command reads them.
  void typesWhatAnInputMethodCommits() {
    QFETCH(QString, committed);
    QFETCH(QString, halfLife);
    QFETCH(QString, expected);
    QLineEdit* amount = text1(kAmountField);
    amount->setFocus();
    amount->clear();
    QInputMethodEvent commit;
    commit.setCommitString(committed);
    QApplication::sendEvent(amount, &commit);
    QCOMPARE(amount->text(), committed);
    text1(kHalfLifeField)->setText(halfLife);
    QTest::mouseClick(form1_->command1(), Qt::LeftButton);
    QCOMPARE(text1(kElapsedTimeField)->text(), expected);
  }

  void aPastedNumberMayEndInALineBreak_data() {
    QTest::addColumn<QString>("pasted");
    QTest::newRow("LF") << "25\n";
    QTest::newRow("CR LF") << "25\r\n";
    QTest::newRow("LF first") << "\n25";
    QTest::newRow("no-break spaces") << QString::fromUtf8("\u00A025\u00A0");
  }
  // The box must keep the pasted text exactly, line break included, while the command reads it as
  // 25 and gives 11460. Selecting everything first makes the paste replace "100" instead of adding
  // to it.
  void aPastedNumberMayEndInALineBreak() {
    QFETCH(QString, pasted);
    QApplication::clipboard()->setText(pasted);
    QLineEdit* amount = text1(kAmountField);
    amount->setFocus();
    amount->selectAll();
    amount->paste();
    QCOMPARE(amount->text(), pasted);
    QTest::mouseClick(form1_->command1(), Qt::LeftButton);
    QCOMPARE(text1(kElapsedTimeField)->text(), QString("11460"));
  }

  // From the opening texts either command would show: Command1 would turn the elapsed time into 0
  // and Command2 the amount into 50. Unchanged texts therefore mean that no key ran a command.
  void enterInAFieldAndEscapeDoNothing() {
    for (const FieldIndex field : kFields) {
      text1(field)->setFocus();
      QTest::keyClick(text1(field), Qt::Key_Return);
      QTest::keyClick(text1(field), Qt::Key_Enter, Qt::KeypadModifier);
      QTest::keyClick(text1(field), Qt::Key_Escape);
      QCOMPARE(FieldTexts(), (QStringList{"100", "5730", "5730"}));
    }
    for (auto* button : {form1_->command1(), form1_->command2()}) {
      button->setFocus(Qt::TabFocusReason);
      QTest::keyClick(button, Qt::Key_Escape);
      QCOMPARE(FieldTexts(), (QStringList{"100", "5730", "5730"}));
    }
    // Escape closes a QDialog, so the window must also still be there after all those keys.
    QVERIFY(form1_->isVisible());
  }

  void neitherButtonIsEverTheDefault() {
    // A push button that is auto-default becomes the default one whenever it
    // has the focus, even outside a dialog.
    for (QWidget* focused : form1_->FocusOrder()) {
      // The focus goes to each control in turn because the default button can change with it; a
      // default button would also answer Enter pressed in a field.
      focused->setFocus(Qt::TabFocusReason);
      QCOMPARE(QApplication::focusWidget(), focused);
      for (auto* button : {form1_->command1(), form1_->command2()}) {
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
      }
    }
  }

  // QLineEdit cuts its text at 32767 characters unless its limit is raised, so keeping all 100000
  // shows that the window raises it. A validator would limit what can be typed.
  void textBoxesTakeAnyLengthAndAnyText() {
    const QString pasted(100'000, QChar('9'));
    text1(kHalfLifeField)->setText(pasted);
    QCOMPARE(text1(kHalfLifeField)->text().size(), pasted.size());
    QVERIFY(text1(kHalfLifeField)->validator() == nullptr);
  }

  // Each text is a million characters long and takes a different way through the reading: a number
  // too large, a valid fraction and no number at all. The fraction is one third, so the elapsed
  // time is log2(300) = 8.2288 half-lives, 47151.13.
  void aMillionPastedCharactersDoNotFreezeTheWindow_data() {
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("expected");
    QTest::newRow("digits") << QString(1'000'000, QChar('9'))
                            << Description(CalcFailure::Kind::Overflow);
    QTest::newRow("fraction") << "0." + QString(999'998, QChar('3')) << "47151.13";
    QTest::newRow("letters") << QString(1'000'000, QChar(u'あ'))
                             << Description(CalcFailure::Kind::TypeMismatch);
  }
  void aMillionPastedCharactersDoNotFreezeTheWindow() {
    QFETCH(QString, pasted);
    QFETCH(QString, expected);
    QElapsedTimer timer;
    timer.start();
    QApplication::clipboard()->setText(pasted);
    QLineEdit* amount = text1(kAmountField);
    amount->setFocus();
    amount->selectAll();
    amount->paste();
    QApplication::processEvents();
    // `restart` returns the time so far and starts again from zero, so the click is timed apart
    // from the paste. The events are processed before each reading so that pending work they
    // caused, such as repainting, counts as well.
    const qint64 pasteMs = timer.restart();
    QTest::mouseClick(form1_->command1(), Qt::LeftButton);
    QApplication::processEvents();
    const qint64 clickMs = timer.elapsed();
    qInfo("paste of %lld characters: %lld ms; click: %lld ms",
          static_cast<long long>(pasted.size()), static_cast<long long>(pasteMs),
          static_cast<long long>(clickMs));
    // Each step takes well under a second here, and about a second under
    // AddressSanitizer on two busy cores; how fast they are is for
    // bench/paste_bench. Under an emulator, the allowance is its slowdown
    // times as long.
    const qint64 frozenMs = kFrozenMs * slowdown_;
    QVERIFY2(pasteMs < frozenMs, "the paste froze the window");
    QVERIFY2(clickMs < frozenMs, "the click froze the window");
    // A paste cut short would also be fast, so the length and the result are checked along with
    // the times.
    QCOMPARE(amount->text().size(), pasted.size());
    QCOMPARE(text1(kHalfLifeField)->text(), QString("5730"));
    QCOMPARE(text1(kElapsedTimeField)->text(), expected);
  }

  // The literal is split after `\xff` because a hex escape takes in all the hex digits that
  // follow, and the 5 would become part of it. The amount itself must stay as it was, with the
  // failure written to the elapsed time.
  void invalidUtf8ReachesTheCommandsAsText() {
    // Bytes that are no UTF-8 become U+FFFD in the text box, which is no digit.
    text1(kAmountField)
        ->setText(QString::fromUtf8("2\xff"
                                    "5"));
    QTest::mouseClick(form1_->command1(), Qt::LeftButton);
    QCOMPARE(text1(kElapsedTimeField)->text(), Description(CalcFailure::Kind::TypeMismatch));
    QCOMPARE(text1(kAmountField)->text(), QString::fromUtf8("2\xff"
                                                            "5"));
  }

  // Zero elapsed time over a zero half-life gives Overflow, whereas 5730 over 0 gives
  // DivisionByZero. The second click, from fresh texts, must give the plain 50, so nothing of the
  // failure may remain in the window.
  void aCommandAfterAFailureIsLikeTheFirst() {
    SetFields("100", "0", "0");
    QTest::mouseClick(form1_->command2(), Qt::LeftButton);
    QCOMPARE(text1(kAmountField)->text(), Description(CalcFailure::Kind::Overflow));
    SetFields("100", "5730", "5730");
    QTest::mouseClick(form1_->command2(), Qt::LeftButton);
    QCOMPARE(FieldTexts(), (QStringList{"50", "5730", "5730"}));
  }

  void controlsStandWhereTheLayoutPutsThem_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("Text1(0)") << "Text1(0)" << QRect(240, 16, 161, 24);
    QTest::newRow("Text1(1)") << "Text1(1)" << QRect(240, 48, 161, 24);
    QTest::newRow("Text1(2)") << "Text1(2)" << QRect(240, 80, 161, 24);
    QTest::newRow("Label1(0)") << "Label1(0)" << QRect(8, 16, 217, 17);
    QTest::newRow("Label1(1)") << "Label1(1)" << QRect(8, 48, 217, 17);
    QTest::newRow("Label1(2)") << "Label1(2)" << QRect(8, 80, 217, 17);
    QTest::newRow("Command1") << "Command1" << QRect(16, 112, 161, 25);
    QTest::newRow("Command2") << "Command2" << QRect(200, 112, 161, 25);
  }
  void controlsStandWhereTheLayoutPutsThem() {
    QFETCH(QString, control);
    QFETCH(QRect, geometry);
    // `remove` changes the string in place, turning "Text1(0)" into "Text10", whose last digit
    // `Control` uses as the index.
    QWidget* widget = Control(control.remove('(').remove(')'));
    QCOMPARE(widget->geometry(), geometry);
    // Catches a control that reaches past the client area, which its own rectangle alone wouldn't
    // show.
    QVERIFY(form1_->rect().contains(widget->geometry()));
    QCOMPARE(widget->font(), form1_->font());
  }

  // The buddy link ties a label to the field it stands beside, and the accessible name repeats the
  // label's text. Both are checked per index, so labels in the wrong order fail.
  void labelsAreCentredBuddiesThatNameTheirFields() {
    for (const FieldIndex field : kFields) {
      QLabel* label = form1_->label1(field);
      QCOMPARE(label->alignment(), Qt::AlignCenter);
      QCOMPARE(label->frameShape(), QFrame::NoFrame);
      QCOMPARE(label->buddy(), text1(field));
      QCOMPARE(text1(field)->accessibleName(), label->text());
    }
  }

  // Equal minimum and maximum sizes are what keep the window from being resized by its edges. The
  // icon sizes are compared as a list, so their order counts: 32 first, then 16.
  void windowIsFixedInSizeWithoutMaximise() {
    QCOMPARE(form1_->size(), kFixedSize);
    QCOMPARE(form1_->minimumSize(), kFixedSize);
    QCOMPARE(form1_->maximumSize(), kFixedSize);
    const Qt::WindowFlags flags = form1_->windowFlags();
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QCOMPARE(form1_->windowIcon().availableSizes(), (QList<QSize>{{32, 32}, {16, 16}}));
  }

  // A window manager that maximises the window, makes it full-screen or just
  // resizes it (as weston's X11 window manager does on Super+Shift+M) gets
  // the fixed window back at once, with the fields as they were.
  void getsItsFixedSizeBack_data() {
    QTest::addColumn<QString>("change");
    QTest::newRow("resized") << "resized";
    QTest::newRow("maximised") << "maximised";
    QTest::newRow("full screen") << "full screen";
  }
  void getsItsFixedSizeBack() {
    QFETCH(QString, change);
    // A half-life other than the opening 5730 shows that the window gets its size back without its
    // fields being reset.
    text1(kHalfLifeField)->setText("8");
    // The sign that a resize has come: the window at another size (a state is
    // set at once).
    bool changed = change != "resized";
    EventSpy resizes(form1_.get(), QEvent::Resize,
                     [&] { changed = changed || form1_->size() != kFixedSize; });
    // Resizes the native window, as a window manager would. `QWidget::resize` would hold the size
    // to the fixed minimum and maximum, and nothing would change.
    if (change == "resized") form1_->windowHandle()->resize(1012, 687);
    if (change == "maximised") form1_->showMaximized();
    if (change == "full screen") form1_->showFullScreen();
    // qWaitFor with its own timeout rather than QTRY_: Qt 6.8's QTRY_ macros
    // narrow a std::chrono count to int where they expand, which
    // -Wconversion turns into an error with GCC 14.
    QVERIFY(QTest::qWaitFor([&] { return changed; }));
    (void)QTest::qWaitFor([&] {
      // The result of the wait is dropped on purpose: after a timeout the comparisons below fail
      // and report which value was wrong.
      return form1_->windowState() == Qt::WindowNoState && form1_->size() == kFixedSize;
    });
    QCOMPARE(form1_->windowState(), Qt::WindowNoState);
    QCOMPARE(form1_->size(), kFixedSize);
    // The limits must be in force again too; a window with the right size but looser limits could
    // still be resized.
    QCOMPARE(form1_->maximumSize(), kFixedSize);
    QCOMPARE(FieldTexts(), (QStringList{"100", "8", "5730"}));
  }

  // A window manager that resizes the window again each time it gets its
  // fixed size back is asked three times, and then left alone: no endless
  // exchange.
  void aWindowManagerThatInsistsIsAskedThreeTimes() {
    const QSize larger(1012, 687);
    int asksGranted = 0;
    // Plays the window manager. When the window is back at its fixed size, that counts as one ask
    // granted and the larger size is set again; resizes to the larger size are passed over, or
    // they would be counted as asks.
    EventSpy insist(form1_.get(), QEvent::Resize, [&] {
      if (form1_->size() != kFixedSize) return;
      ++asksGranted;
      // The zero timer puts the resize off until the current resize event has been handled,
      // instead of nesting one inside the other. With the window as its context, the timer is
      // dropped if the window goes first.
      QTimer::singleShot(0, form1_.get(), [&] { form1_->windowHandle()->resize(larger); });
    });
    form1_->windowHandle()->resize(larger);
    QVERIFY(QTest::qWaitFor(
        [&] { return asksGranted == kMostRecentAsks && form1_->size() == larger; }));
    // Gives one more ask the chance to arrive. Without these rounds the count could be right
    // merely because the test looked too early.
    for (int round = 0; round < 20; ++round) QCoreApplication::processEvents();
    QCOMPARE(asksGranted, kMostRecentAsks);
    QCOMPARE(form1_->size(), larger);
  }

  void theFontIsAJapaneseGothicOfTwelvePoints() {
    const QFont font = form1_->font();
    QCOMPARE(font.pointSize(), 12);
    QCOMPARE(font.weight(), QFont::Normal);
    QVERIFY(!font.italic() && !font.underline() && !font.strikeOut());
    // QFontInfo names the family really used, while the font lists those asked for. When none of
    // them is installed, Qt substitutes another family that isn't in the list.
    const QString family = QFontInfo(font).family();
    QVERIFY2(font.families().contains(family), qPrintable("fell back to " + family));
  }

  void theFontHasEveryCharacterTheWindowShows() {
    QStringList texts = {form1_->windowTitle(), form1_->command1()->text(),
                         form1_->command2()->text()};
    for (const FieldIndex field : kFields) {
      texts << form1_->label1(field)->text();
    }
    for (const auto kind : kAllFailureKinds) {
      texts << Description(kind);
    }
    // A raw font is one physical font, so it doesn't borrow missing characters from other fonts as
    // ordinary text drawing does. That is what makes a missing glyph show here.
    const QRawFont rawFont = QRawFont::fromFont(form1_->font());
    QVERIFY(rawFont.isValid());
    for (const QString& text : texts) {
      // Going by code points keeps a surrogate pair together, as its halves have no glyphs of
      // their own.
      for (const char32_t character : text.toUcs4()) {
        QVERIFY2(rawFont.supportsCharacter(static_cast<quint32>(character)),
                 qPrintable(QString("missing glyph in %1 for %2").arg(rawFont.familyName(), text)));
      }
    }
  }

  // Looks up the context and source text that QLineEdit uses for Copy in its own menu, so no menu
  // has to be opened. The translation must be installed in the application first, or the English
  // text comes back.
  void contextMenusSpeakJapanese() {
    QVERIFY(InstallJapaneseTranslation(*QCoreApplication::instance()));
    QCOMPARE(QCoreApplication::translate("QLineEdit", "&Copy"), QString::fromUtf8("コピー(&C)"));
  }
};

}  // namespace decay

// Makes the QApplication that widgets need and runs the tests in it. The include after it brings
// in the meta-object code, needed because a class with Q_OBJECT is defined in a source file and
// not in a header.
QTEST_MAIN(decay::Form1Test)
#include "form1_test.moc"
