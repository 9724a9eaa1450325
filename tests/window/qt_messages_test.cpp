// Which of Qt's messages the program drops: Qt's warning for the AT-SPI
// event name "Window:Destroy:", matched whole; every other goes on to the
// handler before the program's.
#include "qt_messages.h"

#include <QLoggingCategory>
#include <QtTest>

#include "qt_session.h"

namespace decay {

namespace {

// Checks the filter at two levels. A table calls IsDroppedQtMessage with a hand-made context for
// each row, changing the type, category or text of the one dropped message in turn. The second
// test logs through the categories below while a QtSession is alive, and reads what got past it
// from the list that Record fills.
Q_LOGGING_CATEGORY(atspiCategory, "qt.accessibility.atspi")
Q_LOGGING_CATEGORY(otherCategory, "qt.accessibility.other")

QStringList passed;
// qInstallMessageHandler takes a plain function pointer, which can't carry state, so the texts go
// to a list at file level. Only the text is kept, not the category or type.
void Record(QtMsgType, const QMessageLogContext&, const QString& message) {
  passed.append(message);
}

}  // namespace

class QtMessagesTest : public QObject {
  Q_OBJECT

 private slots:
  void onlyTheOneWarningIsDropped_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<QByteArray>("category");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("dropped");
    const QString warning = R"(Subscription string not handled: "Window:Destroy:")";
    // The streamed types must match the columns exactly, hence the cast to int, which the test
    // function casts back.
    const auto row = [](const char* name, QtMsgType type, const char* category,
                        const QString& message, bool dropped) {
      QTest::newRow(name) << static_cast<int>(type) << QByteArray(category) << message << dropped;
    };
    row("Qt's warning", QtWarningMsg, "qt.accessibility.atspi", warning, true);
    row("another subscription string", QtWarningMsg, "qt.accessibility.atspi",
        R"(Subscription string not handled: "Window:Create:")", false);
    row("without the quotes", QtWarningMsg, "qt.accessibility.atspi",
        "Subscription string not handled: Window:Destroy:", false);
    // Fails a filter that compares only the start of the text.
    row("with more after it", QtWarningMsg, "qt.accessibility.atspi", warning + " again", false);
    row("another category", QtWarningMsg, "qt.accessibility.other", warning, false);
    row("no category", QtWarningMsg, "", warning, false);
    row("a critical message", QtCriticalMsg, "qt.accessibility.atspi", warning, false);
    row("a debug message", QtDebugMsg, "qt.accessibility.atspi", warning, false);
    row("another warning", QtWarningMsg, "qt.qpa.wayland",
        "Wayland does not support QWindow::requestActivate()", false);
  }
  void onlyTheOneWarningIsDropped() {
    QFETCH(int, type);
    QFETCH(QByteArray, category);
    QFETCH(QString, message);
    QFETCH(bool, dropped);
    // The context keeps the bare pointer, so category has to outlive it. An empty category becomes
    // a null pointer, the form the filter gets in the "no category" row.
    const QMessageLogContext context("file.cpp", 1, "function",
                                     category.isEmpty() ? nullptr : category.constData());
    QCOMPARE(IsDroppedQtMessage(static_cast<QtMsgType>(type), context, message), dropped);
  }

  // Through the program's message handler (that of its Qt session): the
  // warning goes nowhere, and the others reach the handler before it.
  void theSessionsHandlerDropsItAndPassesTheRest() {
    passed.clear();
    // Record has to be installed before the session is made, so that it is the handler the session
    // finds and passes messages on to.
    const QtMessageHandler before = qInstallMessageHandler(Record);
    {
      const QtSession session("qt_messages_tests");
      // QDebug puts a space between the items and quotes round a QString, though not round a char
      // literal, which gives exactly the text matched: Subscription string not handled:
      // "Window:Destroy:".
      qCWarning(atspiCategory) << "Subscription string not handled:" << QString("Window:Destroy:");
      qCWarning(atspiCategory) << "Subscription string not handled:" << QString("Window:Create:");
      qCWarning(otherCategory) << "Subscription string not handled:" << QString("Window:Destroy:");
      qWarning("a warning of the program's own");
    }
    qInstallMessageHandler(before);
    // Four messages went in and three come out. The "Window:Destroy:" text here is the one logged
    // under otherCategory.
    QCOMPARE(passed, (QStringList{R"(Subscription string not handled: "Window:Create:")",
                                  R"(Subscription string not handled: "Window:Destroy:")",
                                  "a warning of the program's own"}));
  }
};

}  // namespace decay

QTEST_GUILESS_MAIN(decay::QtMessagesTest)
#include "qt_messages_test.moc"
