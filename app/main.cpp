#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "desktop/display_choice.h"
#include "desktop/title_bar.h"
#include "desktop/wayland_safe_application.h"
#include "desktop/window_colours.h"
#include "form1.h"
#include "japanese_translation.h"
#include "qt_session.h"

int main(int argc, char* argv[]) {
  // Qt aborts when it finds no display; say what is missing instead.
  if (!decay::ChooseDisplay()) {
    std::fprintf(stderr, "%s: a display is needed (set DISPLAY or WAYLAND_DISPLAY)\n",
                 argc > 0 ? argv[0] : DECAY_PROGRAM_NAME);
    return EXIT_FAILURE;
  }
  // The program ignores its command line: Qt is handed the program's name only,
  // so that options such as -stylesheet or -style cannot act on it.
  char programName[] = DECAY_PROGRAM_NAME;
  char* qtArgv[] = {programName, nullptr};
  int qtArgc = 1;
  const decay::QtSession session(argc > 0 ? argv[0] : DECAY_PROGRAM_NAME);  // outlives Qt
  decay::WaylandSafeApplication application(qtArgc, qtArgv);
  QApplication::setApplicationName(QStringLiteral(DECAY_PROGRAM_NAME));
  QApplication::setApplicationVersion(QStringLiteral(DECAY_VERSION_TEXT));
  // The window's app id (Wayland) and desktop file (X11) name the installed
  // desktop entry, whose icon the desktop then shows.
  QGuiApplication::setDesktopFileName(QStringLiteral(DECAY_APP_ID));
  decay::InstallJapaneseTranslation(application);

  decay::Form1 form1(decay::ChooseTitleBarOwner());
  new decay::ColourSchemeFollower(&form1);  // the window's child
  form1.show();
  return QApplication::exec();
}
