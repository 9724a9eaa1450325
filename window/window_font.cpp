/*
 * Builds the window's Qt font from a list of families in order of preference: Qt takes the first
 * one it finds installed.
 */
#include "window_font.h"

#include <QStringList>

namespace decay {

namespace {

constexpr int kPointSize = 12;

}  // namespace

QFont WindowFont() {
  QFont font;
  font.setFamilies(QStringList{
      QString::fromUtf8("ＭＳ Ｐゴシック"),
      QStringLiteral("MS PGothic"),
      QStringLiteral("IPAPGothic"),  // Debian's fonts-ipafont-gothic
      QStringLiteral("IPAexGothic"),
      QStringLiteral("Noto Sans CJK JP"),
      QStringLiteral("Source Han Sans JP"),
      QStringLiteral("VL PGothic"),
      QStringLiteral("Takao PGothic"),
      QStringLiteral("Hiragino Sans"),
      QStringLiteral("Yu Gothic UI"),
      QStringLiteral("Meiryo UI"),
  });
  font.setPointSize(kPointSize);
  font.setWeight(QFont::Normal);
  // Matters when no listed family is installed: Qt then looks for a sans-serif substitute.
  font.setStyleHint(QFont::SansSerif);
  return font;
}

}  // namespace decay
