// The caret's word moves in each field of the Qt window, by the keys, held
// to the words the field's accessible text reports and to the table of
// stops in field_word_rows.h; and the word rule itself with Qt's Unicode
// tables.
#include <QAccessible>
#include <QLineEdit>
#include <QtTest>
#include <memory>

#include "accessibility/text_segments.h"
#include "field_word_rows.h"
#include "field_word_stops.h"
#include "form1.h"

namespace decay {

namespace {

QString ToQString(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}
QList<int> ToList(const std::vector<std::size_t>& stops) {
  QList<int> list;
  for (const std::size_t stop : stops) list.append(static_cast<int>(stop));
  return list;
}

}  // namespace

class WordMovesTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<Form1> form1_;

  // The caret's stops as a key is pressed until it stays put (at most once
  // for each character, and once more).
  static QList<int> Stops(QLineEdit* field, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QList<int> stops;
    for (qsizetype i = 0; i <= field->text().size(); ++i) {
      const int before = field->cursorPosition();
      QTest::keyClick(field, key, modifiers);
      if (field->cursorPosition() == before) break;
      stops.append(field->cursorPosition());
    }
    return stops;
  }
  // Whether the field's accessible text has a word that is not blanks
  // start at `offset`, or `offset` is the start or the end of the text.
  static bool AccessibleWordStartsAt(QLineEdit* field, int offset) {
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(field)->textInterface();
    if (offset == 0 || offset == text->characterCount()) return true;
    int start = -1, end = -1;
    const QString word = text->textAtOffset(offset, QAccessible::WordBoundary, &start, &end);
    return start == offset && !word.trimmed().isEmpty();
  }

 private slots:
  void init() {
    form1_ = std::make_unique<Form1>();
    form1_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form1_.get()));
  }
  void cleanup() { form1_.reset(); }

  void rows_data() {
    QTest::addColumn<int>("row");
    const auto& rows = testing::FieldWordRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      QTest::newRow(rows[i].name) << static_cast<int>(i);
    }
  }

  // The rule alone, with Qt's character properties.
  void theRuleStopsAtTheTablesOffsets_data() { rows_data(); }
  void theRuleStopsAtTheTablesOffsets() {
    QFETCH(int, row);
    const testing::FieldWordRow& expected =
        testing::FieldWordRows().at(static_cast<std::size_t>(row));
    const testing::FieldWordStops stops = testing::RuleStops(expected.text, QtCharacterKind);
    QCOMPARE(ToList(stops.leftStops), ToList(expected.leftStops));
    QCOMPARE(ToList(stops.rightStops), ToList(expected.rightStops));
  }

  // End, then Ctrl+Left; Home, then Ctrl+Right; each field, each text.
  void ctrlArrowsStopWhereTheAccessibleWordsStart_data() { rows_data(); }
  void ctrlArrowsStopWhereTheAccessibleWordsStart() {
    QFETCH(int, row);
    const testing::FieldWordRow& expected =
        testing::FieldWordRows().at(static_cast<std::size_t>(row));
    for (const FieldIndex index : kFields) {
      QLineEdit* field = form1_->text1(index);
      field->setText(ToQString(expected.text));
      field->setFocus();
      QTest::keyClick(field, Qt::Key_End);
      const QList<int> left = Stops(field, Qt::Key_Left, Qt::ControlModifier);
      QTest::keyClick(field, Qt::Key_Home);
      const QList<int> right = Stops(field, Qt::Key_Right, Qt::ControlModifier);
      QCOMPARE(left, ToList(expected.leftStops));
      QCOMPARE(right, ToList(expected.rightStops));
      for (const int stop : left + right) {
        QVERIFY2(AccessibleWordStartsAt(field, stop), qPrintable(QString::number(stop)));
      }
      QVERIFY(!field->hasSelectedText());
    }
  }

  // With Shift, the selection grows from where it started by the same words,
  // and shrinks again the other way.
  void ctrlShiftArrowsSelectByTheSameWords_data() { rows_data(); }
  void ctrlShiftArrowsSelectByTheSameWords() {
    QFETCH(int, row);
    const testing::FieldWordRow& expected =
        testing::FieldWordRows().at(static_cast<std::size_t>(row));
    const int size = static_cast<int>(expected.text.size());
    for (const FieldIndex index : kFields) {
      QLineEdit* field = form1_->text1(index);
      field->setText(ToQString(expected.text));
      field->setFocus();
      QTest::keyClick(field, Qt::Key_Home);
      for (const std::size_t stop : expected.rightStops) {
        QTest::keyClick(field, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(field->selectionStart(), 0);
        QCOMPARE(field->selectionEnd(), static_cast<int>(stop));
        QCOMPARE(field->cursorPosition(), static_cast<int>(stop));
      }
      // Back from the end by the left stops: the selection shrinks to its
      // anchor, then grows to its left.
      QTest::keyClick(field, Qt::Key_End);
      QTest::keyClick(field, Qt::Key_Home, Qt::ShiftModifier);
      QTest::keyClick(field, Qt::Key_End);
      for (const std::size_t stop : expected.leftStops) {
        QTest::keyClick(field, Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(field->cursorPosition(), static_cast<int>(stop));
        QCOMPARE(field->selectedText(), ToQString(expected.text.substr(stop)));
      }
      QTest::keyClick(field, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
      const int back = expected.leftStops.size() > 1
                           ? static_cast<int>(expected.leftStops[expected.leftStops.size() - 2])
                           : size;
      QCOMPARE(field->cursorPosition(), back);
      QCOMPARE(field->selectedText(),
               ToQString(expected.text.substr(static_cast<std::size_t>(back))));
    }
  }

  // Ctrl+Delete at the start deletes the first word (and the blanks after
  // it), Ctrl+Backspace at the end the last; each is one step of undo.
  void ctrlDeleteAndBackspaceDeleteTheSameWords_data() { rows_data(); }
  void ctrlDeleteAndBackspaceDeleteTheSameWords() {
    QFETCH(int, row);
    const testing::FieldWordRow& expected =
        testing::FieldWordRows().at(static_cast<std::size_t>(row));
    const QString text = ToQString(expected.text);
    for (const FieldIndex index : kFields) {
      QLineEdit* field = form1_->text1(index);
      field->setText(text);
      field->setFocus();
      QTest::keyClick(field, Qt::Key_Home);
      QTest::keyClick(field, Qt::Key_Delete, Qt::ControlModifier);
      QCOMPARE(field->text(), text.mid(static_cast<qsizetype>(expected.rightStops.front())));
      QCOMPARE(field->cursorPosition(), 0);
      field->undo();
      QCOMPARE(field->text(), text);
      QTest::keyClick(field, Qt::Key_End);
      QTest::keyClick(field, Qt::Key_Backspace, Qt::ControlModifier);
      QCOMPARE(field->text(), text.left(static_cast<qsizetype>(expected.leftStops.front())));
      field->undo();
      QCOMPARE(field->text(), text);
    }
  }

  // A selection is what Ctrl+Delete and Ctrl+Backspace delete, whole, as in
  // a browser or a Windows edit (Qt 6.4 moves its caret end by a word first).
  void aSelectionIsDeletedWhole() {
    QLineEdit* field = form1_->text1(kHalfLifeField);
    field->setText("1.5E-3");
    field->setSelection(1, 3);
    QTest::keyClick(field, Qt::Key_Backspace, Qt::ControlModifier);
    QCOMPARE(field->text(), QString("1-3"));
    field->setSelection(1, 1);
    QTest::keyClick(field, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(field->text(), QString("13"));
  }
};

}  // namespace decay

QTEST_MAIN(decay::WordMovesTest)
#include "word_moves_test.moc"
