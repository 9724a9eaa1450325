#pragma once

// What the Win32 front end's tests share: text and place helpers, and the
// fixture that shows Form1 with the focus at its start, and pumps its
// messages as the program's loop does. Run under Wine at the DPI of the Wine
// prefix (96, and 144 in a prefix of its own).

#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc_failure.h"
#include "form1.h"
#include "form1_layout.h"
#include "twips.h"
#include "utf16_text.h"

namespace decay {

using Kind = CalcFailure::Kind;

inline constexpr auto kSettleTime = std::chrono::seconds(3);

inline std::wstring Wide(std::string_view utf8) { return Utf8ToUtf16(utf8); }
inline std::wstring Description16(Kind kind) { return Wide(Description(kind)); }

inline std::wstring TextOf(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

inline std::string ClassOf(HWND window) {
  char name[64] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

// The DPI the test run expects of its Wine prefix; 0 when not told.
inline UINT ExpectedDpi() {
  const char* dpi = std::getenv("DECAY_WINE_DPI");
  return dpi == nullptr ? 0 : static_cast<UINT>(std::atoi(dpi));
}

inline RECT ClientRectOf(HWND control) {
  RECT r;
  GetWindowRect(control, &r);
  MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

// MulDiv(twips, dpi, 1440): the layout at 144 dpi is the 96-dpi layout at 1.5
// times, each length rounded as Windows rounds it.
inline int ScaledTwips(int twips, UINT dpi) {
  return MulDiv(twips, static_cast<int>(dpi), kTwipsPerInch);
}

// Win events received on this thread.
inline std::vector<std::pair<DWORD, HWND>> g_events;
inline void CALLBACK RecordEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child,
                                 DWORD, DWORD) {
  if (object == OBJID_CLIENT && child == CHILDID_SELF) g_events.emplace_back(event, hwnd);
}

class Form1Win32Test : public ::testing::Test {
 protected:
  void SetUp() override {
    form1_ = Form1::Create(GetModuleHandleW(nullptr));
    ASSERT_NE(form1_, nullptr) << "error " << GetLastError();
    form1_->Show(SW_SHOWNORMAL);
    PumpUntil([&] { return GetFocus() == form1_->text1(kAmountField); });
  }
  void TearDown() override {
    form1_.reset();
    Pump();
  }

  // Handles the messages waiting, as the program's loop does.
  void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message != WM_QUIT) HandleLoopMessage(*form1_, message);
    }
  }
  // Handles messages until the condition holds (or a few seconds pass: the
  // window manager answers asynchronously); returns the condition.
  bool PumpUntil(const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + kSettleTime;
    while (!condition() && std::chrono::steady_clock::now() < end) {
      Pump();
      Sleep(10);
    }
    return condition();
  }

  void SetField(FieldIndex field, const std::wstring& text) {
    SetWindowTextW(form1_->text1(field), text.c_str());
  }
  std::wstring Field(FieldIndex field) { return TextOf(form1_->text1(field)); }
  // The button's own notice of a click.
  void Click(HWND button) {
    SendMessageW(form1_->hwnd(), WM_COMMAND,
                 MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(button)), BN_CLICKED),
                 reinterpret_cast<LPARAM>(button));
  }
  // A key as the keyboard delivers it: posted to the focused control and
  // handled by the loop.
  // With the key's scan code, as the keyboard sends it: TranslateMessage
  // finds the character by it, and scan code 0 is some other key.
  void PressKey(WPARAM key) {
    const auto scanCode =
        static_cast<LPARAM>(MapVirtualKeyW(static_cast<UINT>(key), MAPVK_VK_TO_VSC)) << 16;
    PostMessageW(GetFocus(), WM_KEYDOWN, key, scanCode | 1);
    PostMessageW(GetFocus(), WM_KEYUP, key, scanCode | static_cast<LPARAM>(0xC000'0001u));
    Pump();
  }
  std::vector<std::wstring> Fields() {
    return {Field(kAmountField), Field(kHalfLifeField), Field(kElapsedTimeField)};
  }
  // The events of an action as a screen reader receives them, up to a marker
  // raised after it: what has not arrived by then was never raised.
  std::vector<std::pair<DWORD, HWND>> EventsOf(const std::function<void()>& action) {
    const HWINEVENTHOOK hook = SetWinEventHook(
        EVENT_OBJECT_VALUECHANGE, EVENT_OBJECT_LIVEREGIONCHANGED, nullptr, RecordEvent,
        GetCurrentProcessId(), GetCurrentThreadId(), WINEVENT_OUTOFCONTEXT);
    EXPECT_NE(hook, nullptr);
    g_events.clear();
    action();
    const std::pair<DWORD, HWND> marker{EVENT_OBJECT_HELPCHANGE, form1_->hwnd()};
    NotifyWinEvent(marker.first, marker.second, OBJID_CLIENT, CHILDID_SELF);
    EXPECT_TRUE(PumpUntil([&] { return !g_events.empty() && g_events.back() == marker; }))
        << "the marker never arrived";
    if (hook != nullptr) UnhookWinEvent(hook);
    return g_events;
  }

  std::unique_ptr<Form1> form1_;
};

}  // namespace decay
