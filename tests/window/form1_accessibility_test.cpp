// What a screen reader is given: the window as a frame named by its title,
// fields whose text it can walk in every way without the program hanging,
// buttons that name the field they write, and each result announced.
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "calc_failure.h"
#include "form1.h"
#include "form1_layout.h"

namespace decay {

// QStringLiteral as u"..."_s (Qt 6.4 and later; Qt 6.8 deprecates the older _qs).
using namespace Qt::StringLiterals;

namespace {

QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Every kind of piece a screen reader asks for, with a name for messages.
constexpr std::pair<QAccessible::TextBoundaryType, const char*> kBoundaries[] = {
    {QAccessible::CharBoundary, "character"},    {QAccessible::WordBoundary, "word"},
    {QAccessible::SentenceBoundary, "sentence"}, {QAccessible::ParagraphBoundary, "paragraph"},
    {QAccessible::LineBoundary, "line"},         {QAccessible::NoBoundary, "no boundary"}};

// Ends the test program when one call runs for longer than its limit: a call
// that never returns (as Qt 6.4's own line edit does at the end of its text)
// fails the test with the call named, instead of hanging it.
class Watchdog {
 public:
  explicit Watchdog(std::chrono::milliseconds limit)
      : limit_(limit), thread_([this] { Watch(); }) {}
  ~Watchdog() {
    stop_ = true;
    thread_.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  void Enter(const char* call, const char* boundary, qsizetype offset, qsizetype size) {
    call_ = call;
    boundary_ = boundary;
    offset_ = offset;
    size_ = size;
    started_ = Now();
  }
  void Leave() { started_ = 0; }

 private:
  static std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
               .count() +
           1;  // never 0, which stands for no call
  }
  void Watch() {
    while (!stop_) {
      const std::int64_t started = started_;
      if (started != 0 && Now() - started > limit_.count()) {
        std::fprintf(stderr,
                     "FAIL: %s(%lld, %s) on a text of %lld characters has run for over %lld ms\n",
                     call_.load(), static_cast<long long>(offset_.load()), boundary_.load(),
                     static_cast<long long>(size_.load()), static_cast<long long>(limit_.count()));
        std::fflush(stderr);
        std::_Exit(1);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  const std::chrono::milliseconds limit_;
  std::atomic<const char*> call_{""};
  std::atomic<const char*> boundary_{""};
  std::atomic<qsizetype> offset_{0};
  std::atomic<qsizetype> size_{0};
  std::atomic<std::int64_t> started_{0};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

struct Piece {
  QString text;
  int start = -1;
  int end = -1;
};

// The offsets a walk asks at: every one of a short text; of a long one, the
// first and last few and a spread between them, since each answer about a
// long word or line holds the whole text.
constexpr int kEveryOffsetUpTo = 2000;

QList<int> WalkOffsets(int size) {
  constexpr int kEnds = 4;
  constexpr int kStride = 24989;
  QList<int> offsets;
  if (size <= kEveryOffsetUpTo) {
    for (int offset = 0; offset <= size; ++offset) offsets.append(offset);
    return offsets;
  }
  for (int offset = 0; offset < kEnds; ++offset) offsets.append(offset);
  for (int offset = kEnds; offset < size - kEnds; offset += kStride) offsets.append(offset);
  for (int offset = size - kEnds; offset <= size; ++offset) offsets.append(offset);
  return offsets;
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
// The messages announced, as a screen reader hears them.
QStringList heard;

void Listen(QAccessibleEvent* event) {
  if (event->type() == QAccessible::Announcement) {
    heard.append(static_cast<QAccessibleAnnouncementEvent*>(event)->message());
  }
}
#endif

}  // namespace

class Form1AccessibilityTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<Form1> form1_;

  QAccessibleInterface* Window() const {
    return QAccessible::queryAccessibleInterface(form1_.get());
  }
  QAccessibleInterface* Field(FieldIndex index) const {
    return QAccessible::queryAccessibleInterface(form1_->text1(index));
  }
  QPushButton* Button(const QString& name) const {
    return name == "Command1" ? form1_->command1() : form1_->command2();
  }
  static QList<QAccessibleInterface*> Targets(QAccessibleInterface* from,
                                              QAccessible::Relation kind) {
    QList<QAccessibleInterface*> targets;
    for (const auto& [target, relation] : from->relations(kind)) {
      if (relation == kind) targets.append(target);
    }
    return targets;
  }

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
  // Qt hands every event to the update handler, whether or not a platform
  // bridge is active: offscreen has none, and the listener hears them all.
  static QStringList Heard() { return heard; }
#else
  QAccessibleInterface* Notification() const {
    QAccessibleInterface* window = Window();
    for (int i = 0; i < window->childCount(); ++i) {
      if (window->child(i)->role() == QAccessible::Notification) return window->child(i);
    }
    return nullptr;
  }
  // The notification shows the last result; before the first it is hidden.
  QStringList Heard() const {
    QAccessibleInterface* notification = Notification();
    if (notification == nullptr || notification->state().invisible) return {};
    return {notification->text(QAccessible::Name)};
  }
#endif

  // The piece of `kind` at, before or after `offset`, with the call watched.
  enum class Call { kAt, kBefore, kAfter };
  static Piece Ask(Watchdog& watchdog, QAccessibleTextInterface* text, Call call,
                   QAccessible::TextBoundaryType kind, const char* kindName, int offset, int size) {
    Piece piece;
    switch (call) {
      case Call::kAt:
        watchdog.Enter("textAtOffset", kindName, offset, size);
        piece.text = text->textAtOffset(offset, kind, &piece.start, &piece.end);
        break;
      case Call::kBefore:
        watchdog.Enter("textBeforeOffset", kindName, offset, size);
        piece.text = text->textBeforeOffset(offset, kind, &piece.start, &piece.end);
        break;
      case Call::kAfter:
        watchdog.Enter("textAfterOffset", kindName, offset, size);
        piece.text = text->textAfterOffset(offset, kind, &piece.start, &piece.end);
        break;
    }
    watchdog.Leave();
    return piece;
  }

  // The pieces of `kind` from the start to the end, each asked where the
  // one before ended.
  static QStringList Pieces(QAccessibleTextInterface* text, QAccessible::TextBoundaryType kind) {
    Watchdog watchdog(std::chrono::seconds(2));
    QStringList pieces;
    const int size = text->characterCount();
    for (int offset = 0; offset < size;) {
      const Piece piece = Ask(watchdog, text, Call::kAt, kind, "", offset, size);
      if (piece.end <= offset) return pieces << QStringLiteral("(no progress)");
      pieces.append(piece.text);
      offset = piece.end;
    }
    return pieces;
  }

 private slots:
  void init() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // As while a screen reader listens: events go out, and the interfaces
    // are made as the window is built.
    heard.clear();
    QAccessible::setActive(true);
    QAccessible::installUpdateHandler(Listen);
#endif
    form1_ = std::make_unique<Form1>();
    form1_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form1_.get()));
  }
  void cleanup() {
    form1_.reset();
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::setActive(false);
#endif
  }

  void theWindowIsAFrameNamedByItsTitle() {
    QCOMPARE(Window()->role(), QAccessible::Window);
    QCOMPARE(Window()->text(QAccessible::Name), form1_->windowTitle());
  }

  // Every child is found again by its index, and knows the window as its
  // parent: a screen reader walks the tree both ways.
  void theTreeIsConsistentBothWays() {
    QAccessibleInterface* window = Window();
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QCOMPARE(window->childCount(), 8);  // the eight controls
#else
    QCOMPARE(window->childCount(), 9);  // the eight controls and the notification
#endif
    for (int i = 0; i < window->childCount(); ++i) {
      QAccessibleInterface* child = window->child(i);
      QVERIFY(child != nullptr);
      QCOMPARE(window->indexOfChild(child), i);
      QCOMPARE(child->parent(), window);
    }
    QVERIFY(window->child(window->childCount()) == nullptr);
  }

  // The fields keep all that Qt gives a line edit around the text.
  void eachFieldIsAnEditableTextNamedByItsLabel() {
    for (const FieldIndex index : kFields) {
      QAccessibleInterface* field = Field(index);
      QCOMPARE(field->role(), QAccessible::EditableText);
      QCOMPARE(field->text(QAccessible::Name), form1_->label1(index)->text());
      QCOMPARE(field->text(QAccessible::Value), form1_->text1(index)->text());
      QVERIFY(field->state().editable);
      QVERIFY(field->state().focusable);
      QVERIFY(field->textInterface() != nullptr);
      QVERIFY(field->editableTextInterface() != nullptr);
      QCOMPARE(Targets(field, QAccessible::Label),
               QList{QAccessible::queryAccessibleInterface(form1_->label1(index))});
    }
  }

  // Editing through the interface is the line edit's own, with its undo.
  void editingThroughTheInterfaceIsUndone() {
    QLineEdit* amount = form1_->text1(kAmountField);
    QAccessibleEditableTextInterface* editable = Field(kAmountField)->editableTextInterface();
    editable->replaceText(1, 3, "23");
    QCOMPARE(amount->text(), QString("123"));
    editable->insertText(0, "-");
    QCOMPARE(amount->text(), QString("-123"));
    editable->deleteText(0, 1);
    QCOMPARE(amount->text(), QString("123"));
    amount->undo();
    amount->undo();
    amount->undo();
    QCOMPARE(amount->text(), QString("100"));
  }

  void theCaretAndSelectionAreTheFieldsOwn() {
    QLineEdit* halfLife = form1_->text1(kHalfLifeField);
    QAccessibleTextInterface* text = Field(kHalfLifeField)->textInterface();
    text->setSelection(0, 1, 3);
    QCOMPARE(halfLife->selectedText(), QString("73"));
    int start = 0, end = 0;
    text->selection(0, &start, &end);
    QCOMPARE(std::pair(start, end), std::pair(1, 3));
    QCOMPARE(text->selectionCount(), 1);
    text->removeSelection(0);
    QCOMPARE(text->selectionCount(), 0);
    text->setCursorPosition(2);
    QCOMPARE(halfLife->cursorPosition(), 2);
    QCOMPARE(text->cursorPosition(), 2);
  }

  // Each character's rectangle lies inside the field, left to right.
  void charactersArePlacedInTheField() {
    QLineEdit* amount = form1_->text1(kAmountField);
    QAccessibleTextInterface* text = Field(kAmountField)->textInterface();
    const QRect field(amount->mapToGlobal(QPoint(0, 0)), amount->size());
    int previousRight = field.left();
    for (int offset = 0; offset < text->characterCount(); ++offset) {
      const QRect character = text->characterRect(offset);
      QVERIFY2(field.contains(character), qPrintable(QString::number(offset)));
      QVERIFY(character.left() >= previousRight - 1);
      previousRight = character.right();
      QCOMPARE(text->offsetAtPoint(character.center()), offset);
    }
  }

  // The texts a field shows or is given, walked through every kind of
  // piece at every offset: each call returns, the pieces tile the text, and
  // the words and sentences are the ones a listener expects.
  void textsAreWalkedInEveryWay_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QStringList>("sentences");
    const auto row = [](const char* name, const QString& text, const QStringList& words) {
      QTest::newRow(name) << text << words << (text.isEmpty() ? QStringList{} : QStringList{text});
    };
    row("empty", "", {});
    row("one character", "1", {"1"});
    row("the opening amount", "100", {"100"});
    row("the opening half-life", "5730", {"5730"});
    row("a negative result", "-5730", {"-", "5730"});
    row("a result in exponent form", "1.234568E+07", {"1.234568E", "+", "07"});
    for (const CalcFailure::Kind kind : kAllFailureKinds) {
      const QString description = Utf8(Description(kind));
      QTest::newRow(qPrintable(description))
          << description << QStringList{description} << QStringList{description};
    }
    row("full-width digits and point", u"１２．５"_s, {u"１２．５"_s});
    row("an ideographic full stop as the point", u"１２。５"_s, {u"１２。５"_s});
    row("blanks around", u" \t100\u3000"_s, {" \t", "100", u"\u3000"_s});
    QTest::newRow("two sentences")
        << u"数値です。 Next."_s << QStringList{u"数値です"_s, u"。"_s, " ", "Next", "."}
        << QStringList{u"数値です。 "_s, "Next."};
    QString longText;
    for (int i = 0; i < 10000; ++i) longText += "0123456789";
    row("100000 characters", longText, {longText});
  }
  void textsAreWalkedInEveryWay() {
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    QFETCH(QStringList, sentences);
    form1_->text1(kElapsedTimeField)->setText(text);
    QAccessibleTextInterface* field = Field(kElapsedTimeField)->textInterface();
    const int size = static_cast<int>(text.size());
    QCOMPARE(field->characterCount(), size);

    Watchdog watchdog(std::chrono::seconds(2));
    for (const auto& [kind, kindName] : kBoundaries) {
      for (const int offset : WalkOffsets(size)) {
        const Piece at = Ask(watchdog, field, Call::kAt, kind, kindName, offset, size);
        const Piece before = Ask(watchdog, field, Call::kBefore, kind, kindName, offset, size);
        const Piece after = Ask(watchdog, field, Call::kAfter, kind, kindName, offset, size);
        const QString where = QString("%1 at %2").arg(kindName).arg(offset);
        for (const Piece& piece : {at, before, after}) {
          QVERIFY2(0 <= piece.start && piece.start <= piece.end && piece.end <= size,
                   qPrintable(where));
          QVERIFY2(piece.text == text.mid(piece.start, piece.end - piece.start), qPrintable(where));
        }
        // The piece at an offset holds it; at the end of the text it is the
        // last piece, or for a character the empty one at the end.
        if (offset < size) {
          QVERIFY2(at.start <= offset && offset < at.end, qPrintable(where));
        } else if (kind == QAccessible::CharBoundary) {
          QVERIFY2(at.start == size && at.end == size, qPrintable(where));
        } else {
          QVERIFY2(at.end == size && (size == 0 || at.start < size), qPrintable(where));
        }
        if (kind == QAccessible::LineBoundary || kind == QAccessible::ParagraphBoundary ||
            kind == QAccessible::NoBoundary) {
          QVERIFY2(at.start == 0 && at.end == size, qPrintable(where));
        }
        // The pieces before and after touch it, or are empty at the ends.
        if (at.start > 0) {
          QVERIFY2(before.end == at.start && before.start < before.end, qPrintable(where));
        } else {
          QVERIFY2(before.start == 0 && before.end == 0, qPrintable(where));
        }
        if (at.end < size) {
          QVERIFY2(after.start == at.end && after.start < after.end, qPrintable(where));
        } else {
          QVERIFY2(after.start == size && after.end == size, qPrintable(where));
        }
      }
    }
    QCOMPARE(Pieces(field, QAccessible::WordBoundary), words);
    QCOMPARE(Pieces(field, QAccessible::SentenceBoundary), sentences);
    if (size <= kEveryOffsetUpTo) {
      QCOMPARE(Pieces(field, QAccessible::CharBoundary).join(QString()), text);
    }

    // One run of text attributes covers the text: an empty run (from n to
    // n) is where Orca 43 cut the value it spoke.
    for (const int offset : WalkOffsets(size)) {
      int start = -1, end = -1;
      field->attributes(offset, &start, &end);
      QCOMPARE(std::pair(start, end), std::pair(0, size));
    }
  }

  // A character is a code point with the marks that follow it: the halves
  // of a surrogate pair, or a letter and its accent, are never split.
  void aCharacterIsNeverSplit() {
    const QString text = u"e\u0301\U0001F600x"_s;
    form1_->text1(kAmountField)->setText(text);
    QAccessibleTextInterface* field = Field(kAmountField)->textInterface();
    QCOMPARE(Pieces(field, QAccessible::CharBoundary),
             (QStringList{u"e\u0301"_s, u"\U0001F600"_s, "x"}));
    QCOMPARE(Pieces(field, QAccessible::WordBoundary),
             (QStringList{u"e\u0301"_s, u"\U0001F600"_s, "x"}));
  }

  // Each button is the controller for the field its command writes, and
  // that field is controlled by it; the half-life is written by neither.
  void eachButtonControlsTheFieldItWrites_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("field");
    QTest::newRow("Command1") << "Command1" << int{form1::Command1().command->output};
    QTest::newRow("Command2") << "Command2" << int{form1::Command2().command->output};
  }
  void eachButtonControlsTheFieldItWrites() {
    QFETCH(QString, button);
    QFETCH(int, field);
    QAccessibleInterface* controller = QAccessible::queryAccessibleInterface(Button(button));
    QAccessibleInterface* controlled = Field(static_cast<FieldIndex>(field));
    QCOMPARE(Targets(controller, QAccessible::Controlled), QList{controlled});
    QCOMPARE(Targets(controlled, QAccessible::Controller), QList{controller});
    QVERIFY(Targets(Field(kHalfLifeField), QAccessible::Controller).isEmpty());
  }

  void eachCommandAnnouncesTheFieldItWrote_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("halfLife");
    QTest::addColumn<QString>("announcement");
    QTest::newRow("Command1 writes the elapsed time") << "Command1"
                                                      << "5730" << Utf8(form1::Label1(kElapsedTimeField).text) + " 0";
    QTest::newRow("Command2 writes the amount")
        << "Command2"
        << "5730" << Utf8(form1::Label1(kAmountField).text) + " 50";
    QTest::newRow("a failure is announced as the text it leaves")
        << "Command2"
        << "0"
        << Utf8(form1::Label1(kAmountField).text) + " " +
               Utf8(Description(CalcFailure::Kind::DivisionByZero));
  }
  void eachCommandAnnouncesTheFieldItWrote() {
    QFETCH(QString, button);
    QFETCH(QString, halfLife);
    QFETCH(QString, announcement);
    QCOMPARE(Heard(), QStringList{});
    form1_->text1(kHalfLifeField)->setText(halfLife);
    QTest::mouseClick(Button(button), Qt::LeftButton);
    QCOMPARE(Heard(), QStringList{announcement});
  }

  // Each command is heard with its own result, never the one before.
  void aSecondCommandIsHeardWithItsOwnResult() {
    form1_->text1(kAmountField)->setText("25");
    QTest::mouseClick(form1_->command1(), Qt::LeftButton);
    QCOMPARE(Heard().last(), Utf8(form1::Label1(kElapsedTimeField).text) + " 11460");
    QTest::mouseClick(form1_->command2(), Qt::LeftButton);
    QCOMPARE(Heard().last(), Utf8(form1::Label1(kAmountField).text) + " 25");
  }

  // Only what a command writes is announced, not what the user types.
  void typingAnnouncesNothing() {
    QTest::mouseClick(form1_->command2(), Qt::LeftButton);
    const QStringList afterCommand = Heard();
    QLineEdit* amount = form1_->text1(kAmountField);
    amount->setFocus();
    QTest::keyClicks(amount, "12");
    QCOMPARE(Heard(), afterCommand);
  }
};

}  // namespace decay

QTEST_MAIN(decay::Form1AccessibilityTest)
#include "form1_accessibility_test.moc"
