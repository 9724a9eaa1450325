/*
 * Builds one Qt font from the layout's faces, earlier ones preferred.
 */
#include "window_font.h"

#include <QStringList>

#include "form1_layout.h"
#include "qt_utf8.h"

namespace decay {

QFont WindowFont() {
  QStringList families;
  for (const std::string_view face : form1::kFontFaces) {
    families << ToQString(face);
  }
  QFont font;
  font.setFamilies(families);
  font.setPointSize(form1::kFontPointSize);
  font.setWeight(QFont::Normal);
  // Steers Qt's choice of substitute when none of the families is installed.
  font.setStyleHint(QFont::SansSerif);
  return font;
}

}  // namespace decay
