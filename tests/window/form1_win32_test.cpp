// The Win32 front end realising Form1's description, run under Wine at the
// DPI of the Wine prefix (96, and 144 in a prefix of its own).
#include <gtest/gtest.h>
#include <windows.h>
#include <oleauto.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "calc_failure.h"
#include "edit_fields.h"
#include "edit_word_breaks.h"
#include "field_word_rows.h"
#include "field_word_stops.h"
#include "field_words.h"
#include "form1.h"
#include "form1_layout.h"
#include "result_announcer.h"
#include "twips.h"
#include "utf16_text.h"

namespace decay {
namespace {

using Kind = CalcFailure::Kind;

// The longest PumpUntil waits. A condition that already holds costs nothing, since it is tested
// before the first pump, while one that stays false costs the full three seconds.
constexpr auto kSettleTime = std::chrono::seconds(3);

std::wstring Wide(std::string_view utf8) { return Utf8ToUtf16(utf8); }
std::wstring Description16(Kind kind) { return Wide(Description(kind)); }

// The text length leaves out the terminating null, so the buffer is one longer, and the count
// GetWindowTextW returns cuts it off again. "100" has length 3, needs a buffer of 4 and comes back
// as 3 characters; an empty window gives an empty string.
std::wstring TextOf(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The buffer starts zeroed, so a failed call gives an empty name, which matches no class a test
// expects.
std::string ClassOf(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

// The DPI the test run expects of its Wine prefix; 0 when not told.
UINT ExpectedDpi() {
  // atoi gives 0 for text that is no number, so such a value counts as not told, and the DPI test
  // is skipped.
  const char* dpi = std::getenv("DECAY_WINE_DPI");
  return dpi == nullptr ? 0 : static_cast<UINT>(std::atoi(dpi));
}

// The control's rectangle in its parent's client coordinates, the ones the layout is described in.
// GetWindowRect answers in screen coordinates, and MapWindowPoints converts the RECT as two
// points, its top-left and bottom-right corners.
RECT ClientRectOf(HWND control) {
  RECT r;
  GetWindowRect(control, &r);
  MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// Win events received on this thread.
std::vector<std::pair<DWORD, HWND>> g_events;
// With an out-of-context hook Windows calls this on the thread that set the hook, while that
// thread handles messages, so g_events needs no lock and stays as it is until someone pumps. The
// filter drops events about a window's other parts, such as its caret; the marker in EventsOf is
// raised with these same two ids so that it passes.
void CALLBACK RecordEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD,
                          DWORD) {
  if (object == OBJID_CLIENT && child == CHILDID_SELF) g_events.emplace_back(event, hwnd);
}

// Gives each test a new window, shown and focused, with the fields at their starting texts "100",
// "5730" and "5730". The tests drive it through real window messages on this one thread, so posted
// input and win events take effect only when Pump or PumpUntil runs.
class Form1Win32Test : public ::testing::Test {
 protected:
  void SetUp() override {
    form1_ = Form1::Create(GetModuleHandleW(nullptr));
    ASSERT_NE(form1_, nullptr) << "error " << GetLastError();
    form1_->Show(SW_SHOWNORMAL);
    // Focus arrives with activation, which may come after Show returns. The result is not checked
    // here; tests that start from the focused field check it themselves.
    PumpUntil([&] { return GetFocus() == form1_->text1(kAmountField); });
  }
  void TearDown() override {
    form1_.reset();
    Pump();
  }

  // Handles the messages waiting, as the program's loop does.
  void Pump() {
    // Runs until the queue is empty. WM_QUIT is taken off the queue but neither handled nor
    // allowed to end the loop, so messages behind it are still dealt with.
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message != WM_QUIT) HandleLoopMessage(*form1_, message);
    }
  }
  // Handles messages until the condition holds (or a few seconds pass: the
  // window manager answers asynchronously); returns the condition.
  bool PumpUntil(const std::function<bool()>& condition) {
    // The steady clock keeps the limit right if the system time is changed meanwhile. The short
    // sleep between rounds gives other processes, such as the window manager, time to answer.
    const auto end = std::chrono::steady_clock::now() + kSettleTime;
    while (!condition() && std::chrono::steady_clock::now() < end) {
      Pump();
      Sleep(10);
    }
    // Tested once more, so a condition that came true in the last pump before the limit still
    // counts.
    return condition();
  }

  // Writes straight to the edit and not through a command, so the texts a test sets up are
  // replaced only by what the command under test writes.
  void SetField(FieldIndex field, const std::wstring& text) {
    SetWindowTextW(form1_->text1(field), text.c_str());
  }
  std::wstring Field(FieldIndex field) { return TextOf(form1_->text1(field)); }
  // The button's own notice of a click.
  void Click(HWND button) {
    // SendMessageW returns after the command has run, so the fields can be read at once without
    // pumping. Unlike a real mouse click it does not move the focus; a test that needs the focus
    // on the button sets it first.
    SendMessageW(form1_->hwnd(), WM_COMMAND,
                 MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(button)), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
  }
  // A key as the keyboard delivers it: posted to the focused control and
  // handled by the loop.
  // With the key's scan code, as the keyboard sends it: TranslateMessage
  // finds the character by it, and scan code 0 is some other key.
  void PressKey(WPARAM key) {
    // Bits 16 to 23 of a key message's lParam hold the scan code, hence the shift by 16.
    const auto scanCode =
        static_cast<LPARAM>(MapVirtualKeyW(static_cast<UINT>(key), MAPVK_VK_TO_VSC)) << 16;
    // The low word is the repeat count, 1. Both messages are posted before the pump, so the key-up
    // goes to the control that had the focus at the key-down even if the key moves the focus, as
    // Tab does.
    PostMessageW(GetFocus(), WM_KEYDOWN, key, scanCode | 1);
    // Bits 30 and 31 say that the key was down before and is now being released. Tab, with scan
    // code 0x0F, gives 0x000F0001 for the press and 0xC00F0001 for the release.
    PostMessageW(GetFocus(), WM_KEYUP, key, scanCode | static_cast<LPARAM>(0xC000'0001u));
    Pump();
  }
  // In the order amount, half-life, elapsed time, which is also the order of the expected vectors
  // in the tests.
  std::vector<std::wstring> Fields() {
    return {Field(kAmountField), Field(kHalfLifeField), Field(kElapsedTimeField)};
  }
  // The events of an action as a screen reader receives them, up to a marker
  // raised after it: what has not arrived by then was never raised.
  std::vector<std::pair<DWORD, HWND>> EventsOf(const std::function<void()>& action) {
    // The range runs from value change to live region change and takes in the help change used as
    // the marker. Limiting the hook to this process and thread keeps other programs' events out of
    // the list.
    const HWINEVENTHOOK hook = SetWinEventHook(
        EVENT_OBJECT_VALUECHANGE, EVENT_OBJECT_LIVEREGIONCHANGED, nullptr, RecordEvent,
        GetCurrentProcessId(), GetCurrentThreadId(), WINEVENT_OUTOFCONTEXT);
    EXPECT_NE(hook, nullptr);
    // Cleared before the action, so events recorded for an earlier action cannot be taken for this
    // one's.
    g_events.clear();
    action();
    // Events are delivered in the order they were raised, so once the marker is at the back of the
    // list everything the action raised stands before it. This is what lets a test claim that an
    // event was not raised without waiting out a fixed time.
    const std::pair<DWORD, HWND> marker{EVENT_OBJECT_HELPCHANGE, form1_->hwnd()};
    NotifyWinEvent(marker.first, marker.second, OBJID_CLIENT, CHILDID_SELF);
    EXPECT_TRUE(PumpUntil([&] { return !g_events.empty() && g_events.back() == marker; }))
        << "the marker never arrived";
    if (hook != nullptr) UnhookWinEvent(hook);
    // A copy, with the marker as its last entry; callers look for particular events, so the marker
    // does not disturb them.
    return g_events;
  }

  std::unique_ptr<Form1> form1_;
};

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
  // Compared with Windows' own answer as well, since the form's figure is what its layout is
  // scaled by and the two must agree.
  EXPECT_EQ(GetDpiForWindow(form1_->hwnd()), ExpectedDpi());
  // A per-monitor version 2 context also gives this value, so the test holds for either version.
  EXPECT_EQ(GetAwarenessFromDpiAwarenessContext(GetThreadDpiAwarenessContext()),
            DPI_AWARENESS_PER_MONITOR_AWARE);
}

// MulDiv(twips, dpi, 1440): the layout at 144 dpi is the 96-dpi layout at 1.5
// times, each length rounded as Windows rounds it.
int ScaledTwips(int twips, UINT dpi) { return MulDiv(twips, static_cast<int>(dpi), kTwipsPerInch); }

TEST_F(Form1Win32Test, ClientAreaAndEveryControlAtTheWindowsDpi) {
  const UINT dpi = form1_->dpi();
  RECT client;
  GetClientRect(form1_->hwnd(), &client);
  EXPECT_EQ(client.right, ScaledTwips(form1::kClientSize.width, dpi));
  EXPECT_EQ(client.bottom, ScaledTwips(form1::kClientSize.height, dpi));
  if (dpi == kStandardDpi) {
    // Plain numbers beside the scaled ones, so a change to the described size is noticed as well:
    // 408 by 153 pixels are 6120 by 2295 twips at 96 dpi.
    EXPECT_EQ(client.right, 408);
    EXPECT_EQ(client.bottom, 153);
  }
  const auto expectAt = [&](HWND control, const form1::Control& description) {
    SCOPED_TRACE(std::string(description.name) + "(" + std::to_string(description.index) + ")");
    const RECT r = ClientRectOf(control);
    const TwipsRect& b = description.bounds;
    EXPECT_EQ(r.left, ScaledTwips(b.left, dpi));
    EXPECT_EQ(r.top, ScaledTwips(b.top, dpi));
    // The right and bottom edges are scaled as positions, not as a scaled width added to the left.
    // At 96 dpi a left of 8 and a width of 8 twips give edges at pixels 1 and 1, where adding the
    // rounded width would give 2.
    EXPECT_EQ(r.right, ScaledTwips(b.right(), dpi));
    EXPECT_EQ(r.bottom, ScaledTwips(b.bottom(), dpi));
    EXPECT_EQ(TextOf(control), Wide(description.text));
  };
  for (const FieldIndex field : kFields) {
    expectAt(form1_->text1(field), form1::Text1(field));
    expectAt(form1_->label1(field), form1::Label1(field));
  }
  expectAt(form1_->command1(), form1::Command1());
  expectAt(form1_->command2(), form1::Command2());
}

TEST_F(Form1Win32Test, TheFrameOpensAtItsPlaceAndCanNeitherBeResizedNorMaximised) {
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(form1_->hwnd(), GWL_STYLE));
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_FALSE(style & WS_THICKFRAME);
  RECT frame;
  // The whole frame with its title bar: the opening position is that of the frame, not of the
  // client area.
  GetWindowRect(form1_->hwnd(), &frame);
  EXPECT_EQ(frame.left, ScaledTwips(form1::kOpeningPosition.x, form1_->dpi()));
  EXPECT_EQ(frame.top, ScaledTwips(form1::kOpeningPosition.y, form1_->dpi()));
  EXPECT_EQ(TextOf(form1_->hwnd()), Wide(form1::kTitle));
}

TEST_F(Form1Win32Test, AtStartTheTopFieldsWholeTextIsSelectedSoTypingReplacesIt) {
  // What follows holds only while the description asks for the selection at start, so the test
  // stops here if that is switched off.
  ASSERT_TRUE(form1::kStartSelectsFocusedText);
  const auto selection = [&](FieldIndex field) {
    DWORD start = 0, end = 0;
    // The offsets are taken through the pointers because the message's return value packs both
    // into 16 bits each.
    SendMessageW(form1_->text1(field), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    return std::pair{start, end};
  };
  EXPECT_EQ(GetFocus(), form1_->text1(kAmountField));
  EXPECT_EQ(selection(kAmountField), (std::pair<DWORD, DWORD>{0, 3}));  // "100"
  // For digits the virtual key code is the character's own code. The "2" replaces the selected
  // "100", and the "5" is then added after it, which gives "25".
  for (const WPARAM key : {WPARAM{'2'}, WPARAM{'5'}}) PressKey(key);
  EXPECT_EQ(Fields(), (std::vector<std::wstring>{L"25", L"5730", L"5730"}));
}

// Windows passes the start's show command to WinMain (start /max, a
// shortcut set to maximised, STARTUPINFO's wShowWindow).
TEST(Form1Win32StartTest, AMaximisedStartGetsTheNormalWindowAtItsPlace) {
  struct Row {
    const char* name;
    int showCommand;
    // Whether the window is expected to be minimised after Show; in the other rows it must be
    // visible in its normal state, whatever the command asked for.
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
    // Taken before Show, so the size compared at the end is the one Create gave the window.
    GetWindowRect(hwnd, &expected);
    form1->Show(row.showCommand);
    EXPECT_TRUE(IsWindowVisible(hwnd));
    EXPECT_FALSE(IsZoomed(hwnd));
    EXPECT_EQ(IsIconic(hwnd) != FALSE, row.minimised);
    // Asking again, as the system menu or a window manager would, changes
    // nothing either.
    SendMessageW(hwnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_FALSE(IsZoomed(hwnd));
    // A minimised window's rectangle is not that of its normal frame, so it is restored before the
    // place and size are compared.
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
// Bits of the started copy's exit code, so one number can report several findings: 3 means
// maximised and also away from its place.
constexpr DWORD kZoomed = 1, kAwayFromItsPlace = 2, kNoWindow = 4;

// Plays two parts, chosen by an environment variable. The first run starts this same program with
// the variable set and waits for it; the started copy comes in here again, takes the first branch
// and ends there, so it starts no further copy.
TEST(Form1Win32StartTest, AStarterAskingForAMaximisedWindowGetsTheNormalOne) {
  // With no buffer the call returns the size needed, counting the terminating null: 2 for the
  // value "1", and 0 when the variable is not set.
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
    // Ends the copy inside the test, so the exit code is the set of bits found and not the test
    // framework's own result.
    ExitProcess(found);
  }
  wchar_t path[MAX_PATH] = {};
  ASSERT_GT(GetModuleFileNameW(nullptr, path, MAX_PATH), 0u);
  // Kept in a string of its own because CreateProcessW may write to the command line it is given.
  // The path is quoted in case it holds spaces, and the filter makes the copy run this test alone.
  std::wstring commandLine = std::wstring(L"\"") + path +
                             L"\" --gtest_filter=Form1Win32StartTest."
                             L"AStarterAskingForAMaximisedWindowGetsTheNormalOne";
  // The copy inherits this process's environment, so the variable is set just for the call that
  // creates it. Left in place, it would make a repeated run of this test in the same process act
  // as the copy and exit.
  ASSERT_TRUE(SetEnvironmentVariableW(kStartedCopy, L"1"));
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // Without this flag Windows ignores wShowWindow and the copy would get an ordinary start, which
  // tests nothing.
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
  // A copy still running after a minute is ended so that it does not outlive the test. Its exit
  // code then reads 259 (STILL_ACTIVE), whose low bits would pass for findings, so the wait is
  // asserted before the bits are looked at.
  if (waited != WAIT_OBJECT_0) TerminateProcess(started.hProcess, 1);
  CloseHandle(started.hThread);
  CloseHandle(started.hProcess);
  ASSERT_EQ(waited, WAIT_OBJECT_0) << "the started copy did not end";
  EXPECT_EQ(found & kNoWindow, 0u);
  EXPECT_EQ(found & kZoomed, 0u) << "maximised";
  EXPECT_EQ(found & kAwayFromItsPlace, 0u);
}

TEST_F(Form1Win32Test, EachLabelIsCreatedJustBeforeItsTextBox) {
  // The z-order, from which screen readers name each edit by its caption.
  const std::vector<HWND> expected = {form1_->label1(kAmountField),
                                      form1_->text1(kAmountField),
                                      form1_->label1(kHalfLifeField),
                                      form1_->text1(kHalfLifeField),
                                      form1_->label1(kElapsedTimeField),
                                      form1_->text1(kElapsedTimeField),
                                      form1_->command1(),
                                      form1_->command2()};
  std::vector<HWND> children;
  // Walks the children from the top of the z-order to the bottom. Comparing the whole list also
  // shows that the window has no further child.
  for (HWND child = GetWindow(form1_->hwnd(), GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    children.push_back(child);
  }
  EXPECT_EQ(children, expected);
  for (const FieldIndex field : kFields) {
    EXPECT_EQ(ClassOf(form1_->label1(field)), "Static");
    EXPECT_EQ(ClassOf(form1_->text1(field)), "Edit");
  }
  EXPECT_EQ(ClassOf(form1_->command1()), "Button");
  // No control answers to IDOK or IDCANCEL, which Enter and Escape send.
  for (const HWND child : children) {
    EXPECT_NE(GetDlgCtrlID(child), IDOK);
    EXPECT_NE(GetDlgCtrlID(child), IDCANCEL);
  }
}

TEST_F(Form1Win32Test, ControlStyles) {
  for (const FieldIndex field : kFields) {
    const auto edit = static_cast<DWORD>(GetWindowLongPtrW(form1_->text1(field), GWL_STYLE));
    EXPECT_TRUE(edit & ES_AUTOHSCROLL);
    EXPECT_FALSE(edit & (ES_MULTILINE | ES_NUMBER | ES_READONLY));
    // The limit of a single-line edit that has been told to take as much as it can; one left at
    // its default would stop the user's typing at 32,767 characters.
    EXPECT_GE(SendMessageW(form1_->text1(field), EM_GETLIMITTEXT, 0, 0), 0x7FFF'FFFE);
    const auto label = static_cast<DWORD>(GetWindowLongPtrW(form1_->label1(field), GWL_STYLE));
    // The label's type is a number held in the low bits, not a flag, so it is masked out and
    // compared whole.
    EXPECT_EQ(label & SS_TYPEMASK, static_cast<DWORD>(SS_CENTER));
    EXPECT_FALSE(label & WS_TABSTOP);
  }
  for (const HWND button : {form1_->command1(), form1_->command2()}) {
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(button, GWL_STYLE));
    // BS_PUSHBUTTON is 0, so it can be recognised only by comparing the masked type; testing it
    // with & would be false for any button.
    EXPECT_EQ(style & BS_TYPEMASK, static_cast<DWORD>(BS_PUSHBUTTON));  // not a default button
  }
}

TEST_F(Form1Win32Test, TabAndShiftTabVisitTheFiveControlsInOrder) {
  const std::vector<HWND> order = {form1_->text1(kAmountField), form1_->text1(kHalfLifeField),
                                   form1_->text1(kElapsedTimeField), form1_->command1(),
                                   form1_->command2()};
  EXPECT_EQ(GetFocus(), order.front());
  for (std::size_t i = 0; i < order.size(); ++i) {
    // Wraps round: after the last control, index 4, comes index 0.
    const HWND next = order[(i + 1) % order.size()];
    EXPECT_EQ(GetNextDlgTabItem(form1_->hwnd(), order[i], FALSE), next) << i;
    EXPECT_EQ(GetNextDlgTabItem(form1_->hwnd(), next, TRUE), order[i]) << i;
  }
  // Tab through the loop, as the keyboard sends it.
  for (std::size_t i = 1; i <= order.size(); ++i) {
    PressKey(VK_TAB);
    EXPECT_EQ(GetFocus(), order[i % order.size()]) << i;
  }
}

TEST_F(Form1Win32Test, EnterAndEscapeInAFieldDoNothing) {
  // With the starting texts Command2 would put "50" into the amount, so a key that pressed it by
  // mistake would show in the comparison.
  const auto before = Fields();
  for (const FieldIndex field : kFields) {
    SetFocus(form1_->text1(field));
    PressKey(VK_RETURN);
    PressKey(VK_ESCAPE);
    EXPECT_EQ(Fields(), before);
    EXPECT_TRUE(IsWindowVisible(form1_->hwnd()));
  }
  // Escape on a button does nothing either.
  SetFocus(form1_->command2());
  PressKey(VK_ESCAPE);
  EXPECT_EQ(Fields(), before);
  EXPECT_TRUE(IsWindowVisible(form1_->hwnd()));
}

TEST_F(Form1Win32Test, EnterAndSpaceOnAFocusedButtonPressOnlyThatButton) {
  struct Row {
    WPARAM key;
    bool command1;
  };
  for (const Row row :
       {Row{VK_RETURN, true}, Row{VK_RETURN, false}, Row{VK_SPACE, true}, Row{VK_SPACE, false}}) {
    SCOPED_TRACE(std::to_string(row.key) + (row.command1 ? " Command1" : " Command2"));
    // Set again for each row, with values for which the two commands leave different marks.
    // Command1 writes two half-lives, 11460, into the elapsed time, as 25 is a quarter of 100;
    // Command2 writes 50 into the amount, as one half-life has passed. Pressing the wrong button,
    // or both, fails the comparison.
    SetField(kAmountField, L"25");
    SetField(kHalfLifeField, L"5730");
    SetField(kElapsedTimeField, L"5730");
    SetFocus(row.command1 ? form1_->command1() : form1_->command2());
    PressKey(row.key);
    if (row.command1) {
      EXPECT_EQ(Fields(), (std::vector<std::wstring>{L"25", L"5730", L"11460"}));
    } else {
      EXPECT_EQ(Fields(), (std::vector<std::wstring>{L"50", L"5730", L"5730"}));
    }
  }
}

// One click: the fields before it and after it, both indexed by FieldIndex. The flag picks
// Command1, which writes the elapsed time, or Command2, which writes the amount.
struct CommandCase {
  const char* name;
  bool command1;
  std::vector<std::wstring> before;
  std::vector<std::wstring> after;
};

TEST_F(Form1Win32Test, ClicksRunTheirCommandsOnTheFields) {
  const std::wstring typeMismatch = Description16(Kind::TypeMismatch);
  // The literal is split because a hex escape takes in the hex digits that follow it; joined up,
  // the "2" would become part of the escape.
  const std::wstring loneSurrogate =
      L"1\xD800"
      L"2";
  // Command1's times are the half-life times log2(100 / amount): a quarter left gives 5730 × 2 =
  // 11460, a tenth gives 5730 × 3.3219 = 19034.65, and 12.5 with a half-life of 8 gives 8 × 3 =
  // 24. In the failing rows the description goes into the output field alone, and the inputs stay
  // as typed, full-width digits and lone surrogates included.
  const CommandCase cases[] = {
      {"one half-life", false, {L"100", L"5730", L"5730"}, {L"50", L"5730", L"5730"}},
      {"a quarter left", true, {L"25", L"5730", L"5730"}, {L"25", L"5730", L"11460"}},
      {"a tenth left", true, {L"10", L"5730", L"0"}, {L"10", L"5730", L"19034.65"}},
      {"full-width digits", true, {L"１２．５", L"8", L"0"}, {L"１２．５", L"8", L"24"}},
      {"a lone surrogate is no number",
       true,
       {loneSurrogate, L"5730", L"0"},
       {loneSurrogate, L"5730", typeMismatch}},
      {"a lone low surrogate", false, {L"0", L"\xDC00", L"0"}, {typeMismatch, L"\xDC00", L"0"}},
      {"a surrogate pair is text, not a number",
       false,
       {L"0", L"5730", L"\xD83D\xDE00"},
       {typeMismatch, L"5730", L"\xD83D\xDE00"}},
      {"zero half-life",
       false,
       {L"0", L"0", L"5730"},
       {Description16(Kind::DivisionByZero), L"0", L"5730"}},
      {"a description read back",
       true,
       {typeMismatch, L"5730", L"0"},
       {typeMismatch, L"5730", typeMismatch}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const FieldIndex field : kFields) {
      SetField(field, c.before[field]);
    }
    Click(c.command1 ? form1_->command1() : form1_->command2());
    EXPECT_EQ(Fields(), c.after);
  }
}

TEST_F(Form1Win32Test, AFieldSetByACommandShowsTheStartOfItsText) {
  // The output field scrolled to the end of a long text first.
  const HWND output = form1_->text1(kElapsedTimeField);
  for (const Kind kind : {Kind::TypeMismatch, Kind::InvalidArgument}) {
    // Far more text than the field can show, so moving the caret to its end must scroll it.
    SetField(kElapsedTimeField, std::wstring(200, L'8'));
    SetFocus(output);
    SendMessageW(output, EM_SETSEL, 200, 200);
    SendMessageW(output, EM_SCROLLCARET, 0, 0);
    // For a single-line edit this message gives the index of the first visible character. The
    // assertion makes sure that the field really is scrolled; otherwise the check for 0 at the end
    // would pass without the command having done anything.
    ASSERT_GT(SendMessageW(output, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    SetFocus(form1_->command1());
    // Each amount leads to one of the two failures: "abc" is no number, and "0" is a number for
    // which no time can be found.
    SetField(kAmountField, kind == Kind::TypeMismatch ? L"abc" : L"0");
    Click(form1_->command1());
    Pump();
    EXPECT_EQ(Field(kElapsedTimeField), Description16(kind));
    // Started at 1, so the zeros checked below must have been written by the edit.
    DWORD start = 1, end = 1;
    SendMessageW(output, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 0u);
    EXPECT_EQ(SendMessageW(output, EM_GETFIRSTVISIBLELINE, 0, 0), 0);  // the first character
  }
}

TEST_F(Form1Win32Test, EachFailureDescriptionFitsTheEditWholly) {
  for (const FieldIndex field : {kAmountField, kElapsedTimeField}) {  // the output fields
    const HWND edit = form1_->text1(field);
    RECT format;
    // The formatting rectangle is the part of the edit that text is drawn in, so it is the width a
    // description has to fit, not that of the whole control.
    SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    const HDC dc = GetDC(edit);
    // A device context from GetDC starts with a default font, so the edit's own is selected before
    // measuring. The old one is put back before the context is released.
    const HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(edit, WM_GETFONT, 0, 0)));
    for (const Kind kind : kAllFailureKinds) {
      const std::wstring text = Description16(kind);
      SIZE size;
      ASSERT_TRUE(GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size));
      EXPECT_LE(size.cx, format.right - format.left)
          << Description(kind) << " at " << form1_->dpi() << " dpi";
    }
    SelectObject(dc, old);
    ReleaseDC(edit, dc);
  }
}

bool Raised(const std::vector<std::pair<DWORD, HWND>>& events, DWORD event, HWND hwnd) {
  return std::find(events.begin(), events.end(), std::pair{event, hwnd}) != events.end();
}

// The notification as this Windows (or Wine) has it; nullptr where absent.
ResultAnnouncer::RaiseNotification SystemNotification() {
  // Finds the library only if it is already loaded in this process and does not load it. A missing
  // library and a library without the function give the same answer, nullptr.
  const HMODULE module = GetModuleHandleW(L"uiautomationcore.dll");
  return module == nullptr ? nullptr
                           : reinterpret_cast<ResultAnnouncer::RaiseNotification>(
                                 reinterpret_cast<void*>(
                                     GetProcAddress(module, "UiaRaiseNotificationEvent")));
}

TEST_F(Form1Win32Test, ScreenReadersAreToldOfTheResult) {
  const auto events = EventsOf([&] { Click(form1_->command2()); });
  const HWND output = form1_->text1(kAmountField);
  EXPECT_TRUE(Raised(events, EVENT_OBJECT_VALUECHANGE, output));
  // A notification where the system has one (Wine 10's is a stub that
  // succeeds), the live region's event where not (Wine 8): never both.
  const bool notified = SystemNotification() != nullptr;
  // Puts into the test report which of the two ways this run covered, since that depends on the
  // system it ran on.
  RecordProperty("notification", notified ? "UiaRaiseNotificationEvent" : "none");
  EXPECT_EQ(Raised(events, EVENT_OBJECT_LIVEREGIONCHANGED, output), !notified);
  // Nothing for the fields the command only read.
  for (const FieldIndex field : {kHalfLifeField, kElapsedTimeField}) {
    EXPECT_FALSE(Raised(events, EVENT_OBJECT_VALUECHANGE, form1_->text1(field))) << field;
    EXPECT_FALSE(Raised(events, EVENT_OBJECT_LIVEREGIONCHANGED, form1_->text1(field))) << field;
  }
}

// What a notification carried.
struct Notification {
  // Just whether a provider was passed. The pointer itself is not kept, as nothing here holds a
  // reference to it.
  bool hadProvider;
  int kind;
  int processing;
  std::wstring display;
  std::wstring activity;
};
// Globals because the announcer takes a plain function pointer, which leaves no room for a test
// object. The test resets both before each use.
std::vector<Notification> g_notifications;
HRESULT g_notificationResult = S_OK;
// Stands in for the system's function. The strings are copied, since they belong to the caller,
// and the result returned is the one the current row asks for.
HRESULT WINAPI RecordNotification(IRawElementProviderSimple* provider, int kind, int processing,
                                  BSTR display, BSTR activity) {
  g_notifications.push_back({provider != nullptr, kind, processing,
                             std::wstring(display, SysStringLen(display)),
                             std::wstring(activity, SysStringLen(activity))});
  return g_notificationResult;
}

TEST_F(Form1Win32Test, AResultIsAnnouncedOnceWithItsLabelThroughTheNotificationOrTheLiveRegion) {
  struct Row {
    const char* name;
    ResultAnnouncer::RaiseNotification raise;
    HRESULT result;
    // Whether the notification counts as delivered. One that returns a failure does not, so the
    // live region's event must then be raised in its place.
    bool notified;
  };
  const Row rows[] = {
      {"a notification", &RecordNotification, S_OK, true},
      {"a notification that fails (E_NOTIMPL)", &RecordNotification, E_NOTIMPL, false},
      {"no notification (Windows 10 1607, Wine 8)", nullptr, S_OK, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (const FieldIndex field : {kAmountField, kElapsedTimeField}) {  // the commands' outputs
      SCOPED_TRACE(field);
      // A new announcer for each field, so nothing it may remember from an earlier result can
      // affect this one.
      ResultAnnouncer announcer(row.raise);
      g_notifications.clear();
      g_notificationResult = row.result;
      const HWND edit = form1_->text1(field);
      // Works on the form's own edits but with the announcer of this row, where the form's
      // commands would use the form's own.
      EditFields fields({form1_->text1(kAmountField), form1_->text1(kHalfLifeField),
                         form1_->text1(kElapsedTimeField)},
                        announcer);
      const auto events = EventsOf([&] { fields.SetText(field, Description(Kind::Overflow)); });
      EXPECT_EQ(Field(field), Description16(Kind::Overflow));
      EXPECT_TRUE(Raised(events, EVENT_OBJECT_VALUECHANGE, edit));
      EXPECT_EQ(Raised(events, EVENT_OBJECT_LIVEREGIONCHANGED, edit), !row.notified);
      if (row.raise == nullptr) {
        EXPECT_TRUE(g_notifications.empty());
        // With no function to call there is no notification to examine; the live region's event
        // has already been checked above.
        continue;
      }
      // Asserted because front() on an empty list is undefined. The count also shows that a
      // failing notification is tried once and not repeated.
      ASSERT_EQ(g_notifications.size(), 1u);
      const Notification& n = g_notifications.front();
      EXPECT_TRUE(n.hadProvider);
      EXPECT_EQ(n.kind, ResultAnnouncer::kNotificationKindActionCompleted);
      EXPECT_EQ(n.processing, ResultAnnouncer::kNotificationProcessingImportantMostRecent);
      // "経過時間 オーバーフロー": the label, a space, the field's new text.
      EXPECT_EQ(n.display, Wide(form1::Label1(field).text) + L" " + Description16(Kind::Overflow));
      EXPECT_EQ(n.activity, ResultAnnouncer::kActivityId);
    }
  }
}

TEST_F(Form1Win32Test, TheFocusIsKeptOverMinimiseAndRestore) {
  // A button and a field other than the first, so a window that merely put the focus back on its
  // top field would fail.
  for (const HWND control : {form1_->command2(), form1_->text1(kHalfLifeField)}) {
    SetFocus(control);
    // As the title bar's button and the taskbar do.
    SendMessageW(form1_->hwnd(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    // Without this a window that had not been minimised yet would still have its focus, and the
    // check after the restore would prove nothing.
    ASSERT_TRUE(PumpUntil([&] { return IsIconic(form1_->hwnd()) != FALSE; }));
    SendMessageW(form1_->hwnd(), WM_SYSCOMMAND, SC_RESTORE, 0);
    // The focus returns when the window is activated, so it is brought to the front here and not
    // left to how the restore happens to end.
    SetForegroundWindow(form1_->hwnd());
    EXPECT_TRUE(PumpUntil([&] { return GetFocus() == control; }))
        << GetFocus() << " active " << GetActiveWindow() << " fg " << GetForegroundWindow()
        << " hwnd " << form1_->hwnd() << " control " << control;
    EXPECT_EQ(Fields(), (std::vector<std::wstring>{L"100", L"5730", L"5730"}));
  }
}

// Whether GDI's font mapper, asked for FACE in Shift-JIS, draws with that
// face itself rather than a stand-in: a route to "installed" other than the
// enumeration that the window uses to choose.
bool DrawnAsItself(const std::wstring& face) {
  LOGFONTW query{};
  query.lfHeight = -16;
  query.lfCharSet = SHIFTJIS_CHARSET;
  // Copies at most 31 characters. The structure was zeroed, so the name stays terminated even when
  // it is cut.
  face.copy(query.lfFaceName, LF_FACESIZE - 1);
  const HFONT font = CreateFontIndirectW(&query);
  const HDC screen = GetDC(nullptr);
  const HGDIOBJ old = SelectObject(screen, font);
  wchar_t drawn[LF_FACESIZE] = {};
  // Gives the name of the face GDI really selected, which differs from the one asked for when the
  // mapper took another.
  GetTextFaceW(screen, LF_FACESIZE, drawn);
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  DeleteObject(font);
  return face == drawn;
}

TEST_F(Form1Win32Test, TheFontIsTheFirstInstalledFaceOfTheListAt12Points) {
  std::wstring firstInstalled;
  // The order of the list decides: the search stops at the first face that is installed, even if
  // later ones are too.
  for (const std::string_view face : form1::kFontFaces) {
    if (DrawnAsItself(Wide(face))) {
      firstInstalled = Wide(face);
      break;
    }
  }
  ASSERT_FALSE(firstInstalled.empty()) << "no face of the list is installed";
  EXPECT_EQ(form1_->fontFace(), firstInstalled);

  LOGFONTW font{};
  ASSERT_EQ(GetObjectW(form1_->font(), sizeof font, &font), static_cast<int>(sizeof font));
  // A negative height asks for the character height without the internal leading. 12 points are 16
  // pixels at 96 dpi and 24 at 144.
  EXPECT_EQ(font.lfHeight, -MulDiv(form1::kFontPointSize, static_cast<int>(form1_->dpi()), 72));
  EXPECT_EQ(font.lfWeight, FW_NORMAL);
  EXPECT_EQ(font.lfCharSet, SHIFTJIS_CHARSET);
  EXPECT_FALSE(font.lfItalic || font.lfUnderline || font.lfStrikeOut);
  // What GDI realises: that face, proportional.
  const HDC dc = GetDC(form1_->hwnd());
  const HGDIOBJ old = SelectObject(dc, form1_->font());
  wchar_t face[LF_FACESIZE] = {};
  GetTextFaceW(dc, LF_FACESIZE, face);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(form1_->hwnd(), dc);
  EXPECT_EQ(std::wstring(face), form1_->fontFace());
  EXPECT_TRUE(metrics.tmPitchAndFamily & TMPF_FIXED_PITCH);  // set means variable pitch
  EXPECT_EQ(metrics.tmCharSet, SHIFTJIS_CHARSET);

  for (HWND child = GetWindow(form1_->hwnd(), GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    // Compares the handle itself, so the controls share the form's one font and do not hold equal
    // copies.
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0)), form1_->font());
  }
}

TEST_F(Form1Win32Test, ADpiChangeLaysTheWindowOutAgain) {
  const UINT original = form1_->dpi();
  // The window's own DPI comes last, both to check that it finds its way back from the larger
  // layouts and because the client area can be compared exactly there.
  for (const UINT dpi : {144u, 192u, original}) {
    SCOPED_TRACE(dpi);
    RECT suggested;
    // The current frame is passed as the rectangle Windows suggests with the message, so the
    // window's place is expected not to move while its contents are laid out anew.
    GetWindowRect(form1_->hwnd(), &suggested);
    SendMessageW(form1_->hwnd(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                 reinterpret_cast<LPARAM>(&suggested));
    EXPECT_EQ(form1_->dpi(), dpi);
    RECT frame;
    GetWindowRect(form1_->hwnd(), &frame);
    EXPECT_EQ(frame.left, suggested.left);
    EXPECT_EQ(frame.top, suggested.top);
    // Only a real move to another monitor changes the title bar's own size,
    // so the client area is exact at the window's real DPI only.
    if (dpi == original) {
      RECT client;
      GetClientRect(form1_->hwnd(), &client);
      EXPECT_EQ(client.right, ScaledTwips(form1::kClientSize.width, dpi));
      EXPECT_EQ(client.bottom, ScaledTwips(form1::kClientSize.height, dpi));
    }
    const RECT button = ClientRectOf(form1_->command2());
    EXPECT_EQ(button.left, ScaledTwips(form1::Command2().bounds.left, dpi));
    EXPECT_EQ(button.bottom, ScaledTwips(form1::Command2().bounds.bottom(), dpi));
    LOGFONTW font{};
    // The font is asked of the control, to show that the new one has reached it and not just the
    // form.
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(form1_->text1(kAmountField), WM_GETFONT, 0, 0)),
               sizeof font, &font);
    EXPECT_EQ(font.lfHeight, -MulDiv(form1::kFontPointSize, static_cast<int>(dpi), 72));
  }
}

TEST(TwipsToPixelsTest, RoundsAsMulDivDoes) {
  for (const UINT dpi : {96u, 120u, 144u, 168u, 192u, 240u, 288u}) {
    // Negative lengths are included because rounding differs there between methods: MulDiv rounds
    // halves away from zero, so at 120 dpi 6 twips, half a pixel, become 1 and -6 become -1. The
    // assertion stops at the first mismatch, which saves thousands of repeated messages.
    for (int twips = -3000; twips <= 7000; ++twips) {
      ASSERT_EQ(TwipsToPixels(twips, static_cast<int>(dpi)), ScaledTwips(twips, dpi))
          << twips << " twips at " << dpi;
    }
  }
}

struct Utf16Case {
  const char* name;
  std::wstring utf16;
  std::string utf8;
};

TEST(Utf16TextTest, ConvertsValidTextAndMakesInvalidTextNoNumber) {
  // Text with an unpaired surrogate anywhere is replaced as a whole by this one text, so the
  // digits around the bad unit cannot be read as a number.
  const std::string invalid(kInvalidUtf16Text);
  const Utf16Case cases[] = {
      {"empty", L"", ""},
      {"ASCII", L"5730", "5730"},
      {"full-width", L"１２．５", "１２．５"},
      {"a description", Description16(Kind::Overflow), std::string(Description(Kind::Overflow))},
      {"a surrogate pair", L"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
      {"a lone high surrogate between digits",
       L"1\xD800"
       L"2",
       invalid},
      {"a lone high surrogate at the end", L"12\xD800", invalid},
      {"a lone low surrogate",
       L"\xDC00"
       L"12",
       invalid},
      {"a pair the wrong way round", L"\xDE00\xD83D", invalid},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8);
    // The way back is checked for valid text only, since the replacement no longer says what it
    // replaced.
    if (c.utf8 != invalid) {
      EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16);
    }
  }
  // Here the bad byte alone is replaced, and the characters beside it stay. The literal is split
  // so that the "2" is not read as part of the hex escape.
  EXPECT_EQ(Utf8ToUtf16("1\xFF"
                        "2"),
            L"1\uFFFD2");  // invalid UTF-8, which no command writes
}

// ---- word moves: the caret's offset after each key, held to the table of
// stops that the Qt fields are held to too (field_word_rows.h).

std::wstring WideOf(std::u16string_view text) { return {text.begin(), text.end()}; }

// The selection of an edit: its anchor and its caret, as the test made it.
std::pair<DWORD, DWORD> SelectionOf(HWND edit) {
  DWORD start = 0, end = 0;
  // The edit gives the lower offset first, wherever the caret is. After selecting leftwards from
  // the end, the caret is therefore the first value; with no selection the two are equal.
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {start, end};
}

class WordMovesWin32Test : public Form1Win32Test {
 protected:
  // A key with Ctrl (and Shift) held, as the edit reads them: from the
  // thread's key state.
  void PressWithModifiers(WPARAM key, bool shift) {
    // Starts from the current state, so the other keys keep theirs. The high bit, 0x80, marks a
    // key as down, and it is set for the general code and the left-hand one alike.
    BYTE state[256] = {};
    GetKeyboardState(state);
    state[VK_CONTROL] = state[VK_LCONTROL] = 0x80;
    if (shift) state[VK_SHIFT] = state[VK_LSHIFT] = 0x80;
    SetKeyboardState(state);
    PressKey(key);
    // Released after PressKey has pumped the messages: earlier, the edit would see a plain arrow
    // key; not at all, the next Home or End would count as pressed with Ctrl.
    state[VK_CONTROL] = state[VK_LCONTROL] = state[VK_SHIFT] = state[VK_LSHIFT] = 0;
    SetKeyboardState(state);
  }
  // The caret's offsets as Ctrl+key is pressed until it stays put.
  std::vector<std::size_t> Stops(HWND edit, WPARAM key, std::size_t size) {
    std::vector<std::size_t> stops;
    // At most size + 1 presses: a caret that moves by one unit or more reaches the other end in
    // size presses, and one more finds it standing still. The bound also ends the loop if the
    // caret should go back and forth.
    for (std::size_t i = 0; i <= size; ++i) {
      const DWORD before = SelectionOf(edit).second;
      PressWithModifiers(key, false);
      const auto [start, end] = SelectionOf(edit);
      EXPECT_EQ(start, end) << "Ctrl+arrow left a selection";
      // The press that moves nothing is not recorded, so an empty field gives an empty list.
      if (end == before) break;
      stops.push_back(end);
    }
    return stops;
  }
};

// Applies the rule to the texts without any window. If this passes while the caret tests fail, the
// cause lies in how the edit uses the rule and not in the rule or the character types.
TEST(FieldWordsWin32Test, TheRuleStopsAtTheTablesOffsetsWithWindowsCharacterTypes) {
  for (const testing::FieldWordRow& row : testing::FieldWordRows()) {
    SCOPED_TRACE(row.name);
    const testing::FieldWordStops stops = testing::RuleStops(row.text, Win32CharacterKind);
    EXPECT_EQ(stops.leftStops, row.leftStops);
    EXPECT_EQ(stops.rightStops, row.rightStops);
  }
}

TEST_F(WordMovesWin32Test, CtrlArrowsStopWhereTheFieldsWordsStart) {
  for (const testing::FieldWordRow& row : testing::FieldWordRows()) {
    SCOPED_TRACE(row.name);
    for (const FieldIndex field : kFields) {
      const HWND edit = form1_->text1(field);
      SetField(field, WideOf(row.text));
      SetFocus(edit);
      // Without Ctrl, End puts the caret behind the last character, where the leftward stops start
      // from.
      PressKey(VK_END);
      EXPECT_EQ(Stops(edit, VK_LEFT, row.text.size()), row.leftStops);
      PressKey(VK_HOME);
      EXPECT_EQ(Stops(edit, VK_RIGHT, row.text.size()), row.rightStops);
    }
  }
}

TEST_F(WordMovesWin32Test, CtrlShiftArrowsSelectByTheSameWords) {
  for (const testing::FieldWordRow& row : testing::FieldWordRows()) {
    SCOPED_TRACE(row.name);
    const auto size = static_cast<DWORD>(row.text.size());
    for (const FieldIndex field : kFields) {
      const HWND edit = form1_->text1(field);
      SetField(field, WideOf(row.text));
      SetFocus(edit);
      PressKey(VK_HOME);
      for (const std::size_t stop : row.rightStops) {
        PressWithModifiers(VK_RIGHT, true);
        // The anchor stays at 0 while each press moves the caret on to the next stop, so the
        // selection grows from the start of the text.
        EXPECT_EQ(SelectionOf(edit), (std::pair<DWORD, DWORD>{0, static_cast<DWORD>(stop)}));
      }
      // Without Shift this drops the selection and makes the end of the text the anchor for the
      // leftward presses.
      PressKey(VK_END);
      for (const std::size_t stop : row.leftStops) {
        PressWithModifiers(VK_LEFT, true);
        // Now the caret is the lower end and the anchor, at the text's size, the upper one.
        EXPECT_EQ(SelectionOf(edit), (std::pair<DWORD, DWORD>{static_cast<DWORD>(stop), size}));
      }
    }
  }
}

}  // namespace
}  // namespace decay
