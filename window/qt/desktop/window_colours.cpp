#include "window_colours.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleHints>
#include <QStyleOption>

#include "title_bar.h"

namespace decay {

namespace {

// The platform's style with the frames of fields and buttons drawn in the
// program's border and focus colours. Fusion derives its frames from the
// window's colour (40 % darker), which on a dark window is all but invisible.
class FrameStyle final : public QProxyStyle {
 public:
  FrameStyle(const QString& styleName, QRgb border, QRgb focus)
      : QProxyStyle(styleName), border_(border), focus_(focus) {}

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if (element == PE_FrameLineEdit) {
      DrawFrame(*option, painter);
      return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if (element == PE_PanelButtonCommand) DrawFrame(*option, painter);
  }

 private:
  void DrawFrame(const QStyleOption& option, QPainter* painter) const {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QColor(option.state.testFlag(State_HasFocus) ? focus_ : border_));
    painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    painter->restore();
  }

  QRgb border_;
  QRgb focus_;
};

// What the program's colours need beside the window's palette, alive while
// they are set: the frame style for its fields and buttons, and the palette
// for the popups its controls open (a field's context menu), which as
// windows of their own inherit none.
class ProgramColours final : public QObject {
 public:
  static constexpr char kName[] = "decay-program-colours";

  ProgramColours(QWidget* window, const WindowColours& colours)
      : QObject(window),
        window_(window),
        palette_(WindowPalette(colours)),
        style_(QApplication::style()->name(), colours.border, colours.focus) {
    setObjectName(QLatin1String(kName));
    QCoreApplication::instance()->installEventFilter(this);
  }

  QStyle* frameStyle() { return &style_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Polish && watched->isWidgetType()) {
      auto* popup = static_cast<QWidget*>(watched);
      if (popup->isWindow() && OpenedFromWindow(popup)) popup->setPalette(palette_);
    }
    return false;
  }

 private:
  bool OpenedFromWindow(const QWidget* popup) const {
    for (const QWidget* parent = popup->parentWidget(); parent != nullptr;
         parent = parent->parentWidget()) {
      if (parent == window_) return true;
    }
    return false;
  }

  QWidget* window_;
  QPalette palette_;
  FrameStyle style_;
};

// The controls whose frames FrameStyle draws.
QList<QWidget*> FramedControls(QWidget* window) {
  QList<QWidget*> controls;
  for (QLineEdit* field : window->findChildren<QLineEdit*>()) controls << field;
  for (QPushButton* button : window->findChildren<QPushButton*>()) controls << button;
  return controls;
}

#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
ColourScheme FromQt(Qt::ColorScheme scheme) {
  switch (scheme) {
    case Qt::ColorScheme::Light:
      return ColourScheme::Light;
    case Qt::ColorScheme::Dark:
      return ColourScheme::Dark;
    case Qt::ColorScheme::Unknown:
      break;
  }
  return ColourScheme::Unknown;
}
#endif

}  // namespace

void ApplyWindowColours(QWidget* window, const std::optional<WindowColours>& colours) {
  QObject* const previous =
      window->findChild<QObject*>(QLatin1String(ProgramColours::kName), Qt::FindDirectChildrenOnly);
  ProgramColours* const current = colours ? new ProgramColours(window, *colours) : nullptr;
  for (QWidget* control : FramedControls(window)) {
    control->setStyle(current != nullptr ? current->frameStyle() : nullptr);
  }
  // An empty palette sets no role: the widget takes the platform's again.
  window->setPalette(colours ? WindowPalette(*colours) : QPalette());
  for (TitleBar* bar : window->findChildren<TitleBar*>()) {
    bar->setPalette(colours ? TitleBarPalette(*colours) : QPalette());
  }
  delete previous;
}

ColourScheme CurrentColourScheme() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
  return FromQt(QGuiApplication::styleHints()->colorScheme());
#else
  return ColourScheme::Unknown;
#endif
}

ColourSchemeFollower::ColourSchemeFollower(QWidget* window, ColourScheme scheme)
    : QObject(window), window_(window) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
  connect(QGuiApplication::styleHints(), &QStyleHints::colorSchemeChanged, this,
          [this](Qt::ColorScheme changed) { Follow(FromQt(changed)); });
#endif
  // A platform theme may change its palette with the scheme, or after it;
  // QApplication tells every widget, the window among them.
  window->installEventFilter(this);
  Follow(scheme);
}

bool ColourSchemeFollower::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && event->type() == QEvent::ApplicationPaletteChange) {
    Follow(scheme_);
  }
  return false;
}

void ColourSchemeFollower::Follow(ColourScheme scheme) {
  scheme_ = scheme;
  const std::optional<WindowColours> colours =
      ChooseWindowColours(scheme, IsDarkPalette(QGuiApplication::palette()));
  // Only a change of choice touches the window: a light one is left as Qt made it.
  if (colours.has_value() == applied_) return;
  applied_ = colours.has_value();
  ApplyWindowColours(window_, colours);
}

}  // namespace decay
