#include "window_font.h"

#include <QStringList>

#include "form1_layout.h"

namespace decay {

QFont WindowFont() {
  QStringList families;
  for (const std::string_view face : form1::kFontFaces) {
    families << QString::fromUtf8(face.data(), static_cast<qsizetype>(face.size()));
  }
  QFont font;
  font.setFamilies(families);
  font.setPointSize(form1::kFontPointSize);
  font.setWeight(QFont::Normal);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

}  // namespace decay
