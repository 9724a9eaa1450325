/*
 * Supplies Qt's accessibility layer with its own interfaces for one marked window and the line
 * edits directly inside it. InstallForm1Accessibility marks the window and registers a factory; Qt
 * calls the factory when an interface is first asked for, and it declines all other objects. A
 * field's interface reads and edits the live line edit and takes its text pieces from the segment
 * functions. AnnounceFieldText speaks a result through Qt's announcement event or, before Qt 6.8,
 * through a notification object that the window's interface lists as an extra child.
 */
#include "form1_accessibility.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <QWindow>
#include <QtGlobal>
#include <algorithm>

#include "text_segments.h"

namespace decay {

namespace {

// The dynamic property that marks the window these interfaces stand for.
constexpr char kForm1Property[] = "decayForm1";

// An object without the property yields an invalid QVariant, which converts to false, so unmarked
// objects need no special case.
bool IsForm1(const QObject* object) {
  return object != nullptr && object->property(kForm1Property).toBool();
}

// A field of Form1: Qt's own line edit but for the text interface.
class FieldAccessible final : public QAccessibleWidget,
                              public QAccessibleTextInterface,
                              public QAccessibleEditableTextInterface {
 public:
  explicit FieldAccessible(QLineEdit* field)
      : QAccessibleWidget(field, QAccessible::EditableText) {}

  // ---- QAccessibleInterface

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) return field()->text();
    return QAccessibleWidget::text(kind);
  }
  void setText(QAccessible::Text kind, const QString& text) override {
    // Only the value of an editable field is handled here; a read-only field keeps its text, and
    // other kinds go to Qt.
    if (kind != QAccessible::Value || field()->isReadOnly()) {
      QAccessibleWidget::setText(kind, text);
      return;
    }
    field()->setText(text);
  }
  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    if (field()->isReadOnly()) {
      state.readOnly = true;
    } else {
      state.editable = true;
    }
    state.selectableText = true;
    return state;
  }
  // Qt's relations, and the buttons that name this field as the one they
  // are the controller for.
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match) const override {
    auto relations = QAccessibleWidget::relations(match);
    // The buttons are searched only when the caller's mask includes Controller, and only among the
    // field's siblings, since both sit directly in the same parent.
    if ((match & QAccessible::Controller) == 0 || field()->parentWidget() == nullptr) {
      return relations;
    }
    const auto buttons =
        field()->parentWidget()->findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly);
    for (QAbstractButton* button : buttons) {
      QAccessibleInterface* controller = QAccessible::queryAccessibleInterface(button);
      if (controller == nullptr) continue;
      // Each button is asked what it controls, and the answer is turned round. Comparing pointers
      // is enough because Qt caches one interface per object, so a target that is this field is
      // this very interface.
      for (const auto& [target, relation] : controller->relations(QAccessible::Controlled)) {
        if (target == this) relations.append({controller, QAccessible::Controller});
      }
    }
    return relations;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    // The cast to the exact base must come before the conversion to void*: with several base
    // classes their addresses differ, and the caller casts the void* straight back to the
    // interface it asked for.
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (type == QAccessible::EditableTextInterface) {
      return static_cast<QAccessibleEditableTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
  }

  // ---- QAccessibleTextInterface: the selection and the caret are Qt's.

  void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
    *startOffset = *endOffset = 0;
    // A line edit has at most one selection, so any other index, like no selection, reports the
    // empty range 0 to 0.
    if (selectionIndex != 0 || !field()->hasSelectedText()) return;
    *startOffset = field()->selectionStart();
    *endOffset = *startOffset + field()->selectionLength();
  }
  int selectionCount() const override { return field()->hasSelectedText() ? 1 : 0; }
  void addSelection(int startOffset, int endOffset) override {
    setSelection(0, startOffset, endOffset);
  }
  void removeSelection(int selectionIndex) override {
    if (selectionIndex == 0) field()->deselect();
  }
  void setSelection(int selectionIndex, int startOffset, int endOffset) override {
    if (selectionIndex != 0) return;
    const int size = characterCount();
    // Offsets come from outside and may lie beyond the text: with "5730", 1 to 9 becomes 1 to 4, a
    // length of 3. An end before the start gives a negative length, which QLineEdit accepts as a
    // selection made backwards.
    startOffset = std::clamp(startOffset, 0, size);
    endOffset = std::clamp(endOffset, 0, size);
    field()->setSelection(startOffset, endOffset - startOffset);
  }
  int cursorPosition() const override { return field()->cursorPosition(); }
  void setCursorPosition(int position) override { field()->setCursorPosition(position); }
  int characterCount() const override { return static_cast<int>(field()->text().size()); }
  QString text(int startOffset, int endOffset) const override {
    const QString text = field()->text();
    const qsizetype size = text.size();
    const qsizetype start = std::clamp<qsizetype>(startOffset, 0, size);
    // A negative end means the end of the text. Clamping the end to no less than the start keeps
    // the length from going negative: 3 to 1 in "5730" gives an empty string.
    const qsizetype end = endOffset < 0 ? size : std::clamp<qsizetype>(endOffset, start, size);
    return text.mid(start, end - start);
  }

  // ---- QAccessibleTextInterface: the pieces of the text are ours.

  QString textAtOffset(int offset, QAccessible::TextBoundaryType kind, int* startOffset,
                       int* endOffset) const override {
    return Piece(offset, kind, SegmentAt, startOffset, endOffset);
  }
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType kind, int* startOffset,
                           int* endOffset) const override {
    return Piece(offset, kind, SegmentBefore, startOffset, endOffset);
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType kind, int* startOffset,
                          int* endOffset) const override {
    return Piece(offset, kind, SegmentAfter, startOffset, endOffset);
  }
  // A field has one font and one colour: one run covers the whole text, and
  // it has no attributes beyond the field's own.
  QString attributes(int, int* startOffset, int* endOffset) const override {
    *startOffset = 0;
    *endOffset = characterCount();
    return QString();
  }

  // ---- QAccessibleTextInterface: geometry, from Qt's caret.

  // Qt gives the caret's rectangle, centred on the caret; the character's
  // place is measured from there along the text, which is drawn left to
  // right in the field's font.
  QRect characterRect(int offset) const override {
    const QString text = field()->text();
    // The offset just past the last character is allowed; it yields a rectangle of zero width
    // where the next character would go.
    if (offset < 0 || offset > text.size()) return {};
    const QRect caret = field()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QFontMetrics metrics(field()->font());
    const int cursor = field()->cursorPosition();
    // With "5730", the caret at 4 and offset 1, the place is the caret's centre less the width of
    // "730". Measuring from the caret takes in the field's scrolling, which the text alone does
    // not tell.
    const int x =
        caret.center().x() + (offset >= cursor
                                  ? metrics.horizontalAdvance(text.mid(cursor, offset - cursor))
                                  : -metrics.horizontalAdvance(text.mid(offset, cursor - offset)));
    // The whole character is measured, so combining marks and surrogate pairs count as part of one
    // width.
    const TextSegment character = SegmentAt(text, offset, QAccessible::CharBoundary);
    const int width =
        metrics.horizontalAdvance(text.mid(character.start, character.end - character.start));
    return {field()->mapToGlobal(QPoint(x, caret.top())), QSize(width, caret.height())};
  }
  int offsetAtPoint(const QPoint& point) const override {
    const QPoint local = field()->mapFromGlobal(point);
    if (!field()->rect().contains(local)) return -1;
    // Given a point, this query answers with the text position there instead of the caret's own,
    // so the caret does not move.
    return field()->inputMethodQuery(Qt::ImCursorPosition, QPointF(local)).toInt();
  }
  void scrollToSubstring(int startIndex, int endIndex) override {
    // Moving the caret is what scrolls the field. The start comes last, so that it is the visible
    // end when the range is wider than the field; the caret stays there, and a selection is lost.
    field()->setCursorPosition(endIndex);
    field()->setCursorPosition(startIndex);
  }

  // ---- QAccessibleEditableTextInterface: Qt's editing, with its undo.

  void deleteText(int startOffset, int endOffset) override {
    replaceText(startOffset, endOffset, {});
  }
  void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
  void replaceText(int startOffset, int endOffset, const QString& text) override {
    // deleteText and insertText both come through here, so this one test keeps a read-only field
    // unchanged for all three.
    if (field()->isReadOnly()) return;
    // insert() replaces the selection. For a plain insertion the range is empty, which only puts
    // the caret at the offset; for a deletion the new text is empty.
    setSelection(0, startOffset, endOffset);
    field()->insert(text);
  }

 private:
  // The cast holds because the constructor accepts nothing but a QLineEdit.
  QLineEdit* field() const { return static_cast<QLineEdit*>(widget()); }

  using Segmenter = TextSegment (*)(QStringView, qsizetype, QAccessible::TextBoundaryType);
  // Shared by the three offset queries, which differ only in the segmenter passed. The offsets
  // written back and the returned string come from the same copy of the text, so they agree.
  QString Piece(int offset, QAccessible::TextBoundaryType kind, Segmenter segmenter,
                int* startOffset, int* endOffset) const {
    const QString text = field()->text();
    if (offset == -2) offset = field()->cursorPosition();  // the caret, in IAccessible2's terms
    const TextSegment piece = segmenter(text, offset, kind);
    *startOffset = static_cast<int>(piece.start);
    *endOffset = static_cast<int>(piece.end);
    return text.mid(piece.start, piece.end - piece.start);
  }
};

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// The notification through which results are announced where Qt has no
// announcement event. It stands for a plain QObject of the window's, so that
// the window's widgets stay the eight controls.
class ResultNotification final : public QAccessibleObject {
 public:
  ResultNotification(QObject* carrier, QWidget* window)
      : QAccessibleObject(carrier), window_(window) {}

  // The name changes first, so that a screen reader that keeps names learns
  // the new one before the notification shows.
  void Show(const QString& text) {
    text_ = text;
    QAccessibleEvent renamed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&renamed);
    QAccessibleEvent shown(this, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
  }

  // The carrier is no widget and has no window of its own, so the notification lends that of
  // Form1; this is null until the native window exists.
  QWindow* window() const override { return window_->windowHandle(); }
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation) const override {
    return {};
  }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  // Must name the same window interface that lists this object as its child, so that walking up
  // and down the tree agrees.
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
#endif

// Form1 as a frame; before Qt 6.8, with the notification as its last child.
class Form1Accessible final : public QAccessibleWidget {
 public:
  // Before Qt 6.8 the carrier is a child of the window, so it is destroyed with it. Registering
  // the interface hands it to Qt's cache, which is why there is no delete here.
  explicit Form1Accessible(QWidget* form1) : QAccessibleWidget(form1, QAccessible::Window) {
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    auto* carrier = new QObject(form1);
    notification_ = new ResultNotification(carrier, form1);
    QAccessible::registerAccessibleInterface(notification_);  // freed with the carrier
#endif
  }

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
  void Announce(const QString& text) { notification_->Show(text); }

  // childCount, child and indexOfChild must change together: with eight widgets, 0 to 7 are Qt's
  // children and 8 is the notification.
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
#endif
};

// Returning nullptr lets Qt try its other factories, so every object but the marked window and its
// direct line edits keeps its usual interface. The widget test comes first because it makes the
// static_cast to QWidget valid.
QAccessibleInterface* Form1AccessibleFactory(const QString&, QObject* object) {
  if (!object->isWidgetType()) return nullptr;
  if (IsForm1(object)) return new Form1Accessible(static_cast<QWidget*>(object));
  if (auto* field = qobject_cast<QLineEdit*>(object);
      field != nullptr && IsForm1(field->parent())) {
    return new FieldAccessible(field);
  }
  return nullptr;
}

}  // namespace

// The property is set before the factory can run, since the factory knows the window by it. An
// interface that Qt had already created and cached would stay in use, so this has to precede any
// query. The static initialiser registers the factory once per process, while each call marks its
// own window.
void InstallForm1Accessibility(QWidget* form1) {
  form1->setProperty(kForm1Property, true);
  static const bool installed = [] {
    QAccessible::installFactory(Form1AccessibleFactory);
    return true;
  }();
  (void)installed;
}

void AnnounceFieldText(const QLineEdit* field) {
  // The label says which field it is; the field has no other name.
  const QString message = field->accessibleName() + QLatin1Char(' ') + field->text();
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
  // The event's constructor takes a non-const object; the field itself is not changed.
  QAccessibleAnnouncementEvent announcement(const_cast<QLineEdit*>(field), message);
  QAccessible::updateAccessibility(&announcement);
#else
  // The query creates the window's interface if there is none yet. It may give null or an
  // interface of another class; the cast turns both into null, and nothing is announced.
  auto* form1 =
      dynamic_cast<Form1Accessible*>(QAccessible::queryAccessibleInterface(field->window()));
  if (form1 != nullptr) form1->Announce(message);
#endif
}

}  // namespace decay
