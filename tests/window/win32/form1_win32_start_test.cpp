// Form1 at its start: its icon, the prefix's DPI, the frame at its place and
// never maximised, however it is started, and the top field's text selected.

#include <windows.h>

#include <string>

#include "form1_win32_fixture.h"

namespace decay {
namespace {

// The front end brings its icon with it (window_icon.rc): this test program,
// which has no resource of the app's, shows it in both sizes.
TEST_F(Form1Win32Test, HasTheFrontEndsIconInBothSizes) {
  for (const int size : {ICON_BIG, ICON_SMALL}) {
    SCOPED_TRACE(size == ICON_BIG ? "big" : "small");
    const LRESULT icon = SendMessageW(form1_->hwnd(), WM_GETICON, static_cast<WPARAM>(size), 0);
    EXPECT_NE(icon, 0);
  }
}

TEST_F(Form1Win32Test, RunsAtThePrefixsDpi) {
  if (ExpectedDpi() == 0) GTEST_SKIP() << "DECAY_WINE_DPI not set";
  EXPECT_EQ(form1_->dpi(), ExpectedDpi());
  EXPECT_EQ(GetDpiForWindow(form1_->hwnd()), ExpectedDpi());
  EXPECT_EQ(GetAwarenessFromDpiAwarenessContext(GetThreadDpiAwarenessContext()),
            DPI_AWARENESS_PER_MONITOR_AWARE);
}

TEST_F(Form1Win32Test, TheFrameOpensAtItsPlaceAndCanNeitherBeResizedNorMaximised) {
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(form1_->hwnd(), GWL_STYLE));
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_FALSE(style & WS_THICKFRAME);
  RECT frame;
  GetWindowRect(form1_->hwnd(), &frame);
  EXPECT_EQ(frame.left, ScaledTwips(form1::kOpeningPosition.x, form1_->dpi()));
  EXPECT_EQ(frame.top, ScaledTwips(form1::kOpeningPosition.y, form1_->dpi()));
  EXPECT_EQ(TextOf(form1_->hwnd()), Wide(form1::kTitle));
}

TEST_F(Form1Win32Test, AtStartTheTopFieldsWholeTextIsSelectedSoTypingReplacesIt) {
  ASSERT_TRUE(form1::kStartSelectsFocusedText);
  const auto selection = [&](FieldIndex field) {
    DWORD start = 0, end = 0;
    SendMessageW(form1_->text1(field), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    return std::pair{start, end};
  };
  EXPECT_EQ(GetFocus(), form1_->text1(kAmountField));
  EXPECT_EQ(selection(kAmountField), (std::pair<DWORD, DWORD>{0, 3}));  // "100"
  for (const WPARAM key : {WPARAM{'2'}, WPARAM{'5'}}) PressKey(key);
  EXPECT_EQ(Fields(), (std::vector<std::wstring>{L"25", L"5730", L"5730"}));
}

// Windows passes the start's show command to WinMain (start /max, a
// shortcut set to maximised, STARTUPINFO's wShowWindow).
TEST(Form1Win32StartTest, AMaximisedStartGetsTheNormalWindowAtItsPlace) {
  struct Row {
    const char* name;
    int showCommand;
    bool minimised;
  };
  const Row rows[] = {
      {"SW_SHOWMAXIMIZED (SW_MAXIMIZE)", SW_SHOWMAXIMIZED, false},
      {"SW_SHOWNORMAL", SW_SHOWNORMAL, false},
      {"SW_SHOWDEFAULT", SW_SHOWDEFAULT, false},
      {"SW_SHOW", SW_SHOW, false},
      {"SW_RESTORE", SW_RESTORE, false},
      {"SW_SHOWNOACTIVATE", SW_SHOWNOACTIVATE, false},
      {"SW_SHOWNA", SW_SHOWNA, false},
      {"SW_HIDE, which would leave no window to close", SW_HIDE, false},
      {"SW_SHOWMINIMIZED", SW_SHOWMINIMIZED, true},
      {"SW_MINIMIZE", SW_MINIMIZE, true},
      {"SW_SHOWMINNOACTIVE", SW_SHOWMINNOACTIVE, true},
      {"SW_FORCEMINIMIZE", SW_FORCEMINIMIZE, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto form1 = Form1::Create(GetModuleHandleW(nullptr));
    ASSERT_NE(form1, nullptr);
    const HWND hwnd = form1->hwnd();
    RECT expected;
    GetWindowRect(hwnd, &expected);
    form1->Show(row.showCommand);
    EXPECT_TRUE(IsWindowVisible(hwnd));
    EXPECT_FALSE(IsZoomed(hwnd));
    EXPECT_EQ(IsIconic(hwnd) != FALSE, row.minimised);
    // Asking again, as the system menu or a window manager would, changes
    // nothing either.
    SendMessageW(hwnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_FALSE(IsZoomed(hwnd));
    if (row.minimised) ShowWindow(hwnd, SW_RESTORE);
    RECT frame;
    GetWindowRect(hwnd, &frame);
    EXPECT_EQ(frame.left, ScaledTwips(form1::kOpeningPosition.x, form1->dpi()));
    EXPECT_EQ(frame.top, ScaledTwips(form1::kOpeningPosition.y, form1->dpi()));
    EXPECT_EQ(frame.right - frame.left, expected.right - expected.left);
    EXPECT_EQ(frame.bottom - frame.top, expected.bottom - expected.top);
  }
}

// A starter that asks for a maximised window in STARTUPINFO (a shortcut set to
// maximised): Windows may apply it to the program's first ShowWindow whatever
// that asks. This test starts itself so: the started copy shows the window
// as the program does and exits with what it found.
constexpr wchar_t kStartedCopy[] = L"DECAY_STARTED_COPY";
constexpr DWORD kZoomed = 1, kAwayFromItsPlace = 2, kNoWindow = 4;

TEST(Form1Win32StartTest, AStarterAskingForAMaximisedWindowGetsTheNormalOne) {
  if (GetEnvironmentVariableW(kStartedCopy, nullptr, 0) != 0) {
    STARTUPINFOW startup{};
    GetStartupInfoW(&startup);
    const auto form1 = Form1::Create(GetModuleHandleW(nullptr));
    if (form1 == nullptr) ExitProcess(kNoWindow);
    form1->Show(startup.wShowWindow);  // what WinMain is given
    RECT frame;
    GetWindowRect(form1->hwnd(), &frame);
    DWORD found = 0;
    if (IsZoomed(form1->hwnd())) found |= kZoomed;
    if (frame.left != ScaledTwips(form1::kOpeningPosition.x, form1->dpi()) ||
        frame.top != ScaledTwips(form1::kOpeningPosition.y, form1->dpi())) {
      found |= kAwayFromItsPlace;
    }
    ExitProcess(found);
  }
  wchar_t path[MAX_PATH] = {};
  ASSERT_GT(GetModuleFileNameW(nullptr, path, MAX_PATH), 0u);
  std::wstring commandLine = std::wstring(L"\"") + path +
                             L"\" --gtest_filter=Form1Win32StartTest."
                             L"AStarterAskingForAMaximisedWindowGetsTheNormalOne";
  ASSERT_TRUE(SetEnvironmentVariableW(kStartedCopy, L"1"));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWMAXIMIZED;
  PROCESS_INFORMATION started{};
  const BOOL created = CreateProcessW(path, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                      nullptr, &startup, &started);
  SetEnvironmentVariableW(kStartedCopy, nullptr);
  ASSERT_TRUE(created) << "error " << GetLastError();
  const DWORD waited = WaitForSingleObject(started.hProcess, 60'000);
  DWORD found = 0;
  GetExitCodeProcess(started.hProcess, &found);
  if (waited != WAIT_OBJECT_0) TerminateProcess(started.hProcess, 1);
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  ASSERT_EQ(waited, WAIT_OBJECT_0) << "the started copy did not end";
  EXPECT_EQ(found & kNoWindow, 0u);
  EXPECT_EQ(found & kZoomed, 0u) << "maximised";
  EXPECT_EQ(found & kAwayFromItsPlace, 0u);
}

}  // namespace
}  // namespace decay
