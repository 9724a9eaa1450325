#include "title_bar.h"

#include <wayland-client.h>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QWindow>
#include <cstring>
#include <string_view>
#include <vector>

#include "colour_scheme.h"
#include "form1_layout.h"
#include "qt_utf8.h"

namespace decay {

namespace {

static_assert(!form1::kFrame.maximizeButton, "the bar has no maximise button");

// The global through which a compositor offers to draw windows' frames.
constexpr char kDecorationManager[] = "zxdg_decoration_manager_v1";

constexpr std::string_view kMinimiseName = "最小化";
constexpr std::string_view kCloseName = "閉じる";

// The buttons' size and the room between them, in pixels: about those of
// Windows' classic caption buttons.
constexpr QSize kButtonSize{16, 16};
constexpr int kButtonGap = 2;
constexpr int kTitleIndent = 6;
// The symbols drawn on a dark bar: their strokes, and their room from the
// button's edges.
constexpr int kSymbolStroke = 2;
constexpr int kSymbolInset = 4;

void NoteGlobal(void* data, wl_registry* /*registry*/, uint32_t /*name*/, const char* interface,
                uint32_t /*version*/) {
  if (std::strcmp(interface, kDecorationManager) == 0) *static_cast<bool*>(data) = true;
}
void IgnoreGlobalRemoved(void* /*data*/, wl_registry* /*registry*/, uint32_t /*name*/) {}

// Asks the compositor of WAYLAND_DISPLAY on a short connection of its own.
// Qt's connection is public from Qt 6.5 on (QNativeInterface::
// QWaylandApplication), but not in Qt 6.4; and asking there would need an
// event queue of the program's own beside Qt's, to keep Qt's events out of
// the round trip. A second connection is plain Wayland and costs the same on
// every Qt (tried with 6.4 and 6.8), so it is used on all, ungated.
bool CompositorOffersDecorations() {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return true;
  bool offered = false;
  static constexpr wl_registry_listener kListener{NoteGlobal, IgnoreGlobalRemoved};
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kListener, &offered);
  const bool answered = wl_display_roundtrip(display) >= 0;
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return offered || !answered;
}

QToolButton* MakeButton(QWidget* bar, std::string_view name) {
  auto* button = new QToolButton(bar);
  button->setAutoRaise(true);
  button->setFocusPolicy(Qt::NoFocus);
  button->setAccessibleName(ToQString(name));
  button->resize(kButtonSize);
  return button;
}

// The frame's symbol drawn in `colour`, for a dark bar: minimise a bar at
// the foot, close a cross, in strokes of kSymbolStroke pixels.
QIcon DrawnSymbol(QStyle::StandardPixmap symbol, QColor colour) {
  QIcon icon;
  for (const int scale : {1, 2}) {
    QPixmap pixmap(kButtonSize * scale);
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QPen(colour, kSymbolStroke, Qt::SolidLine, Qt::FlatCap));
    const QRect box = QRect(QPoint(), kButtonSize)
                          .adjusted(kSymbolInset, kSymbolInset, -kSymbolInset, -kSymbolInset);
    if (symbol == QStyle::SP_TitleBarCloseButton) {
      painter.drawLine(box.topLeft(), box.bottomRight());
      painter.drawLine(box.topRight(), box.bottomLeft());
    } else {
      painter.drawLine(box.bottomLeft(), box.bottomRight());
    }
    painter.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace

TitleBarOwner ChooseTitleBarOwner(QStringView qtPlatform,
                                  const std::function<bool()>& compositorOffersDecorations) {
  const bool nativeWayland = qtPlatform.startsWith(QLatin1String("wayland"));
  return nativeWayland && !compositorOffersDecorations() ? TitleBarOwner::Program
                                                         : TitleBarOwner::Desktop;
}

TitleBarOwner ChooseTitleBarOwner() {
  return ChooseTitleBarOwner(QGuiApplication::platformName(), CompositorOffersDecorations);
}

TitleBar::TitleBar(QWidget* window) : QWidget(window) {
  setGeometry(0, 0, window->width(), kHeight);
  // Left to right, as a screen reader reads them: minimise, then close.
  if (form1::kFrame.minimizeButton) {
    buttons_.emplace_back(MakeButton(this, kMinimiseName), QStyle::SP_TitleBarMinButton);
    connect(buttons_.back().first, &QToolButton::clicked, window, &QWidget::showMinimized);
  }
  if (form1::kFrame.closeButton) {
    buttons_.emplace_back(MakeButton(this, kCloseName), QStyle::SP_TitleBarCloseButton);
    // As the compositor's close would: the window's close event decides.
    connect(buttons_.back().first, &QToolButton::clicked, window, &QWidget::close);
  }
  int right = width();
  for (auto button = buttons_.rbegin(); button != buttons_.rend(); ++button) {
    right -= kButtonGap + button->first->width();
    button->first->move(right, (kHeight - button->first->height()) / 2);
  }
  ShowSymbols();
}

void TitleBar::ShowSymbols() {
  for (const auto& [button, symbol] : buttons_) {
    button->setIcon(IsDarkPalette(palette())
                        ? DrawnSymbol(symbol, palette().color(QPalette::ButtonText))
                        : style()->standardIcon(symbol, nullptr, button));
  }
}

void TitleBar::changeEvent(QEvent* event) {
  if (event->type() == QEvent::PaletteChange) ShowSymbols();
  QWidget::changeEvent(event);
}

void TitleBar::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  // The window's own colour unless the bar's palette has a colour of its own.
  painter.fillRect(rect(), palette().color(QPalette::Window));
  // From the bar's left end to its buttons.
  const int end = children().isEmpty() ? width() : childrenRect().left();
  const QRect room(kTitleIndent, 0, end - 2 * kTitleIndent, kHeight);
  const QString title =
      fontMetrics().elidedText(window()->windowTitle(), Qt::ElideRight, room.width());
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter, title);
}

void TitleBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  if (QWindow* handle = window()->windowHandle()) handle->startSystemMove();
}

// Not a press again, as QWidget would take it, and no maximise.
void TitleBar::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

}  // namespace decay
