#pragma once

#include <QFont>

namespace decay {

// The window's font: "ＭＳ Ｐゴシック", 12 points, regular; where it is not
// installed, the first Japanese proportional gothic of the same size found in
// a list of common ones.
QFont WindowFont();

}  // namespace decay
