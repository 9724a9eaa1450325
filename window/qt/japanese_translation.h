#pragma once

class QCoreApplication;

namespace decay {

// Installs Qt's own Japanese translation (the text boxes' context menu and
// the like). Returns false when it is not installed; the window then works
// with Qt's English texts for those.
bool InstallJapaneseTranslation(QCoreApplication& application);

}  // namespace decay
