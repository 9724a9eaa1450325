// The floor for the program's start-up: a plain Qt window of the same size
// with the same eight controls and texts, and nothing else (no font, icon,
// translation or wiring).
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QString::fromUtf8("年代測定支援ソフト「ペポラ」(^^;)"));
  window.setFixedSize(408, 153);
  const char* captions[] = {"物質の量（パーセンテージ）", "半減期", "経過時間"};
  const char* texts[] = {"100", "5730", "5730"};
  for (int row = 0; row < 3; ++row) {
    (new QLineEdit(QString::fromUtf8(texts[row]), &window))
        ->setGeometry(240, 16 + 32 * row, 161, 24);
    (new QLabel(QString::fromUtf8(captions[row]), &window))->setGeometry(8, 16 + 32 * row, 217, 17);
  }
  (new QPushButton(QString::fromUtf8("経過時間計算"), &window))->setGeometry(16, 112, 161, 25);
  (new QPushButton(QString::fromUtf8("物質の量計算"), &window))->setGeometry(200, 112, 161, 25);
  window.show();
  return QApplication::exec();
}
