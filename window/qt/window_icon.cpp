#include "window_icon.h"

#include <QPixmap>

namespace decay {

QIcon WindowIcon() {
  QIcon icon;
  // Added in order of preference: QIcon picks the first image of a size, so
  // the 16-colour 32 x 32 comes before the two-colour one.
  icon.addPixmap(QPixmap(QStringLiteral(":/icons/decay-calc-32.xpm")));
  icon.addPixmap(QPixmap(QStringLiteral(":/icons/decay-calc-16.xpm")));
  icon.addPixmap(QPixmap(QStringLiteral(":/icons/decay-calc-32-mono.xpm")));
  return icon;
}

}  // namespace decay
