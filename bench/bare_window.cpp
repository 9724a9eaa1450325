// The floor for the program's start-up: a plain Qt window of the same size
// with the same eight controls and texts, taken from the window's description,
// and nothing else (no font, icon, translation or wiring).
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "form1_layout.h"

namespace {

QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

int main(int argc, char* argv[]) {
  using namespace decay::form1;
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(Utf8(kTitle));
  window.setFixedSize(decay::TwipsToPixels(kClientSize.width),
                      decay::TwipsToPixels(kClientSize.height));
  for (const Control& control : kControls) {
    QWidget* widget = nullptr;
    switch (control.kind) {
      case ControlKind::TextBox:
        widget = new QLineEdit(Utf8(control.text), &window);
        break;
      case ControlKind::Label:
        widget = new QLabel(Utf8(control.text), &window);
        break;
      case ControlKind::PushButton:
        widget = new QPushButton(Utf8(control.text), &window);
        break;
    }
    widget->setGeometry(
        decay::TwipsToPixels(control.bounds.left), decay::TwipsToPixels(control.bounds.top),
        decay::TwipsToPixels(control.bounds.width), decay::TwipsToPixels(control.bounds.height));
  }
  window.show();
  return QApplication::exec();
}
