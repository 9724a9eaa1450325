// The Qt front end's decisions that depend on the platform, as rows: which
// display the program opens, who draws the title bar, whether the early state
// change engages on a Qt version, and how the window answers a state change
// and a resize, on Wayland and on X11. Each row names the desktop or the case it stands for.
#include <QtTest>
#include <string>

#include "desktop/display_choice.h"
#include "desktop/fixed_size.h"
#include "desktop/title_bar.h"
#include "desktop/wayland_safe_application.h"

namespace decay {

// Checks the platform decisions as plain functions: rows feed in what the program would have read
// from its surroundings, and the answers are compared, with no window or display opened. QtTest
// pairs the slots by name: it calls the one ending in _data first to fill a table, then runs its
// partner once for each row. A row's values must follow the order and types of the columns, and
// each partner fetches them by the column's name, so a renamed column or slot has to change in
// both places.
class PlatformDecisionsTest : public QObject {
  Q_OBJECT

 private slots:
  // The environment of each desktop as it starts its programs, and the
  // variables that choose all the same.
  void display_data() {
    QTest::addColumn<bool>("qtPlatform");
    QTest::addColumn<bool>("x11");
    QTest::addColumn<bool>("wayland");
    QTest::addColumn<bool>("sway");
    QTest::addColumn<QString>("desktops");
    QTest::addColumn<DisplayChoice>("choice");
    // The platform string expected for the choice; an empty one means that no string is given.
    QTest::addColumn<QString>("qtPlatformSet");
    const auto none = DisplayChoice::NoDisplay;
    const auto qt = DisplayChoice::LeftToQt;
    const auto wayland = DisplayChoice::WaylandFirst;
    const auto x11 = DisplayChoice::X11First;
    // Without either display the answer is NoDisplay, and the next row shows that a desktop's name
    // does not change that.
    QTest::newRow("no display") << false << false << false << false << "" << none << "";
    QTest::newRow("no display, a desktop named")
        << false << false << false << false << "KDE" << none << "";
    // QT_QPA_PLATFORM comes before the other checks: here neither display is there, and the choice
    // is still left to Qt instead of being NoDisplay.
    QTest::newRow("QT_QPA_PLATFORM alone") << true << false << false << false << "" << qt << "";
    QTest::newRow("QT_QPA_PLATFORM over KDE") << true << true << true << false << "KDE" << qt << "";
    QTest::newRow("QT_QPA_PLATFORM over GNOME")
        << true << true << true << false << "GNOME" << qt << "";
    // With a single display there is nothing to put first, so Qt is left to find it. That holds
    // for KDE on X11 and for GNOME on Wayland too, whose names matter only when both displays are
    // there.
    QTest::newRow("X11 only (an X session, openbox)")
        << false << true << false << false << "" << qt << "";
    QTest::newRow("X11 only, KDE on X11") << false << true << false << false << "KDE" << qt << "";
    QTest::newRow("Wayland only (no Xwayland)")
        << false << false << true << false << "GNOME" << qt << "";
    QTest::newRow("KDE Plasma") << false << true << true << false << "KDE" << wayland
                                << "wayland;xcb";
    QTest::newRow("sway by XDG_CURRENT_DESKTOP")
        << false << true << true << false << "sway" << wayland << "wayland;xcb";
    // The flag is enough without a name, as the name is enough without the flag in the row before.
    QTest::newRow("sway by SWAYSOCK alone")
        << false << true << true << true << "" << wayland << "wayland;xcb";
    // The list is split at its colons and each entry compared: X-Generic:KDE gives X-Generic and
    // KDE, and the second matches. The place in the list does not matter, as the next row shows.
    QTest::newRow("KDE later in the list")
        << false << true << true << false << "X-Generic:KDE" << wayland << "wayland;xcb";
    QTest::newRow("KDE first in the list")
        << false << true << true << false << "KDE:X-Generic" << wayland << "wayland;xcb";
    QTest::newRow("GNOME") << false << true << true << false << "GNOME" << x11 << "xcb;wayland";
    QTest::newRow("Ubuntu's GNOME")
        << false << true << true << false << "ubuntu:GNOME" << x11 << "xcb;wayland";
    // X11 first is what remains when both displays are there and no entry is KDE or sway; an
    // unnamed desktop falls here as GNOME does.
    QTest::newRow("weston (no desktop named)")
        << false << true << true << false << "" << x11 << "xcb;wayland";
    QTest::newRow("weston named") << false << true << true << false << "weston" << x11
                                  << "xcb;wayland";
    // Entries are compared whole. A search for KDE within the text would find it in both KDEX and
    // XKDE and wrongly put Wayland first.
    QTest::newRow("a name that holds KDE is not KDE")
        << false << true << true << false << "KDEX:XKDE" << x11 << "xcb;wayland";
    QTest::newRow("names are matched in their case")
        << false << true << true << false << "kde:Sway" << x11 << "xcb;wayland";
    // Two colons give only empty entries, which must match no desktop and leave the choice where
    // an empty list leaves it.
    QTest::newRow("an empty name in the list")
        << false << true << true << false << "::" << x11 << "xcb;wayland";
  }
  // Checks two steps in turn: the choice from the environment, then the platform string from that
  // choice. The output scale and mutter's features are not set here, so these rows show the choice
  // with both left at their defaults.
  void display() {
    QFETCH(bool, qtPlatform);
    QFETCH(bool, x11);
    QFETCH(bool, wayland);
    QFETCH(bool, sway);
    QFETCH(QString, desktops);
    QFETCH(DisplayChoice, choice);
    QFETCH(QString, qtPlatformSet);
    // The named string lives to the end of the method, so the text stays valid whether the
    // environment copies it or only refers to it.
    const std::string names = desktops.toStdString();
    const DisplayChoice chosen = ChooseDisplay({.qtPlatform = qtPlatform,
                                                .x11 = x11,
                                                .wayland = wayland,
                                                .sway = sway,
                                                .desktops = names});
    QCOMPARE(chosen, choice);
    const char* platform = QtPlatformFor(chosen);
    // The string may be null, and building a row's text needs something to compare, so null is
    // turned into the empty string that the rows without a preference expect.
    QCOMPARE(QString::fromLatin1(platform != nullptr ? platform : ""), qtPlatformSet);
  }

  // What decides sharpness where both displays are there: the largest output
  // scale as wl_output gives it (0: not read) and mutter's experimental
  // features on GNOME (not read where the list is null). Native Wayland
  // wherever the compositor would scale an X11 window; X11 wherever it would
  // not, or nothing could be read.
  void sharpness_data() {
    QTest::addColumn<bool>("qtPlatform");
    QTest::addColumn<QString>("desktops");
    QTest::addColumn<int>("outputScale");
    // Keeps apart two cases that an empty list alone would merge: features read and none enabled,
    // and features not read at all.
    QTest::addColumn<bool>("featuresRead");
    QTest::addColumn<QStringList>("features");
    QTest::addColumn<DisplayChoice>("choice");
    const auto qt = DisplayChoice::LeftToQt;
    const auto wayland = DisplayChoice::WaylandFirst;
    const auto x11 = DisplayChoice::X11First;
    // Here none is an empty feature list, whereas in the display rows the same name stands for a
    // choice.
    const QStringList none;
    const QStringList framebuffer{"scale-monitor-framebuffer"};
    const QStringList native{"xwayland-native-scaling"};
    const QStringList both{"scale-monitor-framebuffer", "xwayland-native-scaling"};
    // GNOME: mutter gives 125 % and 150 % to wl_output as 2, as it does 200 %.
    QTest::newRow("GNOME 100 %") << false << "GNOME" << 1 << true << none << x11;
    // The feature alone does not bring Wayland: at scale 1 the choice stays with X11, and the same
    // feature at scale 2 turns it below.
    QTest::newRow("GNOME 100 %, scale-monitor-framebuffer")
        << false << "GNOME" << 1 << true << framebuffer << x11;
    QTest::newRow("GNOME 200 %: X11 drawn at 2") << false << "GNOME" << 2 << true << none << x11;
    // On GNOME it is scale-monitor-framebuffer that turns the choice at scale 2. With
    // xwayland-native-scaling alone X11 stays first; with both features Wayland comes first.
    QTest::newRow("GNOME 200 %, xwayland-native-scaling alone")
        << false << "GNOME" << 2 << true << native << x11;
    QTest::newRow("GNOME 200 %, 150 %, 125 %, scale-monitor-framebuffer: X11 scaled up")
        << false << "GNOME" << 2 << true << framebuffer << wayland;
    QTest::newRow("GNOME 125 %, 150 %, both features: X11 scaled down from 2")
        << false << "GNOME" << 2 << true << both << wayland;
    QTest::newRow("GNOME 300 %, scale-monitor-framebuffer")
        << false << "GNOME" << 3 << true << framebuffer << wayland;
    QTest::newRow("Ubuntu's GNOME 150 %, scale-monitor-framebuffer")
        << false << "ubuntu:GNOME" << 2 << true << framebuffer << wayland;
    // A scale of 2 is not enough on GNOME without the list. Elsewhere the same scale with no list
    // read gives Wayland, as the weston rows show.
    QTest::newRow("GNOME 200 %, the features not read (no schema, no session bus)")
        << false << "GNOME" << 2 << false << none << x11;
    // A scale of 0 counts as unknown and not as a small scale, so X11 stays first even with the
    // feature enabled.
    QTest::newRow("GNOME, the scale not read")
        << false << "GNOME" << 0 << true << framebuffer << x11;
    // weston and any other compositor but mutter: Xwayland draws at scale 1.
    QTest::newRow("weston --scale=1") << false << "" << 1 << false << none << x11;
    QTest::newRow("weston --scale=2: X11 scaled up")
        << false << "" << 2 << false << none << wayland;
    QTest::newRow("weston --scale=3") << false << "" << 3 << false << none << wayland;
    QTest::newRow("weston named, --scale=2") << false << "weston" << 2 << false << none << wayland;
    QTest::newRow("weston, the scale not read") << false << "" << 0 << false << none << x11;
    // GNOME-Flashback is not the entry GNOME, so the features are passed over and the scale of 2
    // decides for Wayland. The same scale and empty list under GNOME give X11.
    QTest::newRow("mutter's features count on GNOME only")
        << false << "GNOME-Flashback" << 2 << true << none << wayland;
    // What chose before still chooses.
    QTest::newRow("QT_QPA_PLATFORM over weston --scale=2")
        << true << "" << 2 << false << none << qt;
    QTest::newRow("QT_QPA_PLATFORM over GNOME 150 %, scale-monitor-framebuffer")
        << true << "GNOME" << 2 << true << framebuffer << qt;
    // KDE is settled by its name before the scale counts: at scale 1 it still gets Wayland, where
    // weston gets X11.
    QTest::newRow("KDE Plasma at 100 %") << false << "KDE" << 1 << false << none << wayland;
  }
  // Both displays are present in these rows, since the scale only matters when there is a choice
  // between them.
  void sharpness() {
    QFETCH(bool, qtPlatform);
    QFETCH(QString, desktops);
    QFETCH(int, outputScale);
    QFETCH(bool, featuresRead);
    QFETCH(QStringList, features);
    QFETCH(DisplayChoice, choice);
    const std::string names = desktops.toStdString();
    // The designated fields must keep the order in which the struct declares them. The sway flag
    // is left out and keeps its default.
    DisplayEnvironment environment{.qtPlatform = qtPlatform,
                                   .x11 = true,
                                   .wayland = true,
                                   .desktops = names,
                                   .outputScale = outputScale};
    // Creating the list even when the row names no feature makes it present but empty, which means
    // read and nothing enabled. A list left null means not read, and on GNOME at scale 2 that case
    // has a row of its own.
    if (featuresRead) {
      environment.mutterFeatures.emplace();
      for (const QString& feature : features) {
        environment.mutterFeatures->push_back(feature.toStdString());
      }
    }
    QCOMPARE(ChooseDisplay(environment), choice);
  }

  // The title bar: the program's own only on native Wayland where the
  // compositor offers no decorations (weston, GNOME's mutter); the compositor
  // is asked there only.
  void titleBar_data() {
    QTest::addColumn<QString>("qtPlatform");
    QTest::addColumn<bool>("offersDecorations");
    QTest::addColumn<TitleBarOwner>("owner");
    // How many times the compositor must have been asked. The owner alone would not show a
    // needless question, as on X11 with decorations offered, where the answer is the desktop
    // either way.
    QTest::addColumn<int>("asked");
    const auto desktop = TitleBarOwner::Desktop;
    const auto program = TitleBarOwner::Program;
    // The offer is false here, so a choice that heeded it on X11 would wrongly name the program as
    // owner.
    QTest::newRow("X11") << "xcb" << false << desktop << 0;
    QTest::newRow("X11, decorations offered") << "xcb" << true << desktop << 0;
    QTest::newRow("offscreen") << "offscreen" << false << desktop << 0;
    QTest::newRow("weston, mutter") << "wayland" << false << program << 1;
    QTest::newRow("KWin, sway") << "wayland" << true << desktop << 1;
    // The platform name wayland-egl counts as native Wayland just as wayland does; a comparison
    // with the one name alone would miss it.
    QTest::newRow("weston, mutter, through EGL") << "wayland-egl" << false << program << 1;
    QTest::newRow("KWin, sway, through EGL") << "wayland-egl" << true << desktop << 1;
  }
  void titleBar() {
    QFETCH(QString, qtPlatform);
    QFETCH(bool, offersDecorations);
    QFETCH(TitleBarOwner, owner);
    QFETCH(int, asked);
    int times = 0;
    // The question is handed over as a callable and not as a ready value, so the choice can do
    // without it. The callable counts its calls by reference, and the count is compared only after
    // the choice has returned.
    QCOMPARE(ChooseTitleBarOwner(qtPlatform,
                                 [&] {
                                   ++times;
                                   return offersDecorations;
                                 }),
             owner);
    QCOMPARE(times, asked);
  }

  // The Qt versions whose Wayland plugin the early state change was tried with
  // (6.4 and 6.8), and those between them.
  void engages_data() {
    QTest::addColumn<QString>("qt");
    QTest::addColumn<bool>("engages");
    // The rows stand on both sides of each bound: 6.3.2 and 6.9.0 are out, 6.4.0 and 6.8.99 are
    // in. The upper bound goes by the minor version, so a later patch release of 6.8 still
    // engages.
    QTest::newRow("Qt 5.15") << "5.15.8" << false;
    QTest::newRow("Qt 6.3, the last before") << "6.3.2" << false;
    QTest::newRow("Qt 6.4.0, the first tried") << "6.4.0" << true;
    QTest::newRow("Qt 6.4.2 (Debian 12)") << "6.4.2" << true;
    QTest::newRow("Qt 6.6, between") << "6.6.1" << true;
    QTest::newRow("Qt 6.8.2 (Debian 13)") << "6.8.2" << true;
    QTest::newRow("Qt 6.8.99, the last of 6.8") << "6.8.99" << true;
    QTest::newRow("Qt 6.9, not tried") << "6.9.0" << false;
    QTest::newRow("Qt 7") << "7.0.0" << false;
  }
  void engages() {
    QFETCH(QString, qt);
    QFETCH(bool, engages);
    // The version is parsed from the row's text and passed in, so the answer does not depend on
    // the Qt that the test itself runs with.
    QCOMPARE(WaylandSafeApplication::EngagesOn(QVersionNumber::fromString(qt)), engages);
  }

  // A state change: on which path, who made it, whether it came in time, and
  // how often the window has asked of late.
  void stateChange_data() {
    QTest::addColumn<bool>("wayland");
    QTest::addColumn<bool>("maximised");
    QTest::addColumn<bool>("fullScreen");
    QTest::addColumn<bool>("askedByWindow");
    QTest::addColumn<bool>("inConfigure");
    QTest::addColumn<int>("recentAsks");
    QTest::addColumn<StateAnswer>("answer");
    // Fields not named here stay at their defaults, and they are compared too, so each answer also
    // says what must not happen.
    const StateAnswer restoreLimits{.restoreLimits = true};
    const StateAnswer liftAndRestore{.liftLimits = true, .askToRestore = true};
    const StateAnswer restore{.askToRestore = true};
    // Native Wayland.
    QTest::newRow("Wayland: restored by the compositor")
        << true << false << false << false << true << 0 << restoreLimits;
    // A restore gives the limits back whether or not it arrives in a configure, and it is not
    // marked as late.
    QTest::newRow("Wayland: restored, after the window asked")
        << true << false << false << false << false << 1 << restoreLimits;
    QTest::newRow("Wayland: maximised by the compositor (weston's Super+Shift+M)")
        << true << true << false << false << true << 0 << liftAndRestore;
    QTest::newRow("Wayland: maximised by Qt's title bar, applied in the configure")
        << true << true << false << true << true << 0 << liftAndRestore;
    // Outside a configure, what tells this row from the late one below is who asked: a maximise by
    // the window itself is still in time.
    QTest::newRow("Wayland: maximised by Qt's title bar, before the configure")
        << true << true << false << true << false << 0 << liftAndRestore;
    // The answer is the same as in time, with limits lifted and a restore asked for; tooLate only
    // adds that the change was seen outside a configure without the window having asked.
    QTest::newRow("Wayland: maximised by the compositor, seen too late")
        << true << true << false << false << false << 0
        << StateAnswer{.liftLimits = true, .askToRestore = true, .tooLate = true};
    // Full screen leaves the limits alone and only asks to be restored, unlike a maximise on
    // Wayland.
    QTest::newRow("Wayland: full screen (no size is demanded)")
        << true << false << true << false << true << 0 << restore;
    // Two recent asks still allow one more, and the next row, with three, allows none. Together
    // they fix the bound at three.
    QTest::newRow("Wayland: maximised again, the third ask")
        << true << true << false << false << true << 2 << liftAndRestore;
    // Only the asking stops after three asks. The limits are still lifted, since the window stays
    // maximised.
    QTest::newRow("Wayland: a compositor that insists")
        << true << true << false << false << true << 3 << StateAnswer{.liftLimits = true};
    // X11: no configure to see early, no limits lifted.
    QTest::newRow("X11: restored")
        << false << false << false << false << false << 0 << StateAnswer{};
    QTest::newRow("X11: maximised through EWMH (_NET_WM_STATE)")
        << false << true << false << false << false << 0 << restore;
    QTest::newRow("X11: full screen through EWMH")
        << false << false << true << false << false << 0 << restore;
    QTest::newRow("X11: maximised and full screen")
        << false << true << true << false << false << 0 << restore;
    // With three recent asks nothing is left to do on X11: no limits were to be lifted, and the
    // restore is no longer asked for.
    QTest::newRow("X11: a window manager that insists")
        << false << true << false << false << false << 3 << StateAnswer{};
  }
  void stateChange() {
    QFETCH(bool, wayland);
    QFETCH(bool, maximised);
    QFETCH(bool, fullScreen);
    QFETCH(bool, askedByWindow);
    QFETCH(bool, inConfigure);
    QFETCH(int, recentAsks);
    QFETCH(StateAnswer, answer);
    const StateAnswer given = AnswerStateChange({.wayland = wayland,
                                                 .maximised = maximised,
                                                 .fullScreen = fullScreen,
                                                 .askedByWindow = askedByWindow,
                                                 .inConfigure = inConfigure,
                                                 .recentAsks = recentAsks});
    // The fields are compared one by one so that a failure names the field that differs. A failed
    // comparison ends the row, and the fields after it are then not compared.
    QCOMPARE(given.liftLimits, answer.liftLimits);
    QCOMPARE(given.askToRestore, answer.askToRestore);
    QCOMPARE(given.restoreLimits, answer.restoreLimits);
    QCOMPARE(given.tooLate, answer.tooLate);
  }

  // Which states the window's handle reports count as its own maximise.
  void ownMaximise_data() {
    QTest::addColumn<Qt::WindowState>("state");
    QTest::addColumn<bool>("inConfigure");
    QTest::addColumn<bool>("own");
    // Both conditions are needed: the state must be maximised and the report must come outside a
    // configure. The next row changes only the second and the rest only the first.
    QTest::newRow("maximised, outside a configure") << Qt::WindowMaximized << false << true;
    QTest::newRow("maximised, inside a configure") << Qt::WindowMaximized << true << false;
    QTest::newRow("restored, outside a configure") << Qt::WindowNoState << false << false;
    QTest::newRow("minimised, outside a configure") << Qt::WindowMinimized << false << false;
    QTest::newRow("full screen, outside a configure") << Qt::WindowFullScreen << false << false;
  }
  void ownMaximise() {
    QFETCH(Qt::WindowState, state);
    QFETCH(bool, inConfigure);
    QFETCH(bool, own);
    QCOMPARE(IsWindowsOwnMaximise(state, inConfigure), own);
  }

  // A resize: answered by asking for the fixed size again only where the
  // window is neither maximised nor full-screen, holds its fixed limits and
  // has another size, and the window manager has not refused three asks
  // within the last two seconds.
  void resize_data() {
    QTest::addColumn<bool>("maximised");
    QTest::addColumn<bool>("fullScreen");
    QTest::addColumn<bool>("limitsFixed");
    QTest::addColumn<bool>("sizeFixed");
    QTest::addColumn<int>("recentAsks");
    QTest::addColumn<bool>("asks");
    // The one case that asks: neither maximised nor full screen, limits fixed, size different and
    // fewer than three recent asks. The other rows mostly break one of these conditions or move
    // the count.
    QTest::newRow("resized by weston's X11 window manager, or by weston 14's edge drag")
        << false << false << true << false << 0 << true;
    QTest::newRow("resized again, the third ask") << false << false << true << false << 2 << true;
    QTest::newRow("a window manager that insists") << false << false << true << false << 3 << false;
    QTest::newRow("at its fixed size") << false << false << true << true << 0 << false;
    QTest::newRow("maximised") << true << false << false << false << 0 << false;
    // The limits are still fixed and the size differs, so the maximised state alone has to hold
    // the ask back.
    QTest::newRow("maximised, limits not yet lifted")
        << true << false << true << false << 0 << false;
    QTest::newRow("full screen") << false << true << true << false << 0 << false;
    // The window is no longer maximised, but its limits are not yet fixed again, and that alone
    // holds the ask back until they are.
    QTest::newRow("restored, limits not yet back")
        << false << false << false << false << 0 << false;
  }
  void resize() {
    QFETCH(bool, maximised);
    QFETCH(bool, fullScreen);
    QFETCH(bool, limitsFixed);
    QFETCH(bool, sizeFixed);
    QFETCH(int, recentAsks);
    QFETCH(bool, asks);
    QCOMPARE(AsksForFixedSize({.maximised = maximised,
                               .fullScreen = fullScreen,
                               .limitsFixed = limitsFixed,
                               .sizeFixed = sizeFixed,
                               .recentAsks = recentAsks}),
             asks);
  }
};

}  // namespace decay

// Runs the slots without creating an application object, which suits them because they call plain
// decisions and open no window. The moc file included below must follow the class, as it holds the
// meta-object code for a Q_OBJECT class defined in a source file.
QTEST_APPLESS_MAIN(decay::PlatformDecisionsTest)
#include "platform_decisions_test.moc"
