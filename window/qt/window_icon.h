#pragma once

#include <QIcon>

namespace decay {

// The program's icon in its three images: 32 x 32 in two colours, 32 x 32 and
// 16 x 16 in 16 colours.
QIcon WindowIcon();

}  // namespace decay
