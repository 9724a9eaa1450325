// The floor for the Windows program's start-up: a plain Win32 window of the
// same size with the same eight controls and texts, taken from the window's
// description, the same manifest, and nothing else (no font choice, icon, DPI
// handling or wiring).
#include <windows.h>

#include <string>
#include <string_view>

#include "form1_layout.h"

namespace {

// Ends the program's message loop when the window is destroyed: PostQuitMessage queues the WM_QUIT
// on which GetMessageW returns 0. Without it the process would stay alive with no window.
LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

void Child(HWND parent, const wchar_t* windowClass, const wchar_t* text, DWORD style, int x, int y,
           int width, int height) {
  CreateWindowExW(0, windowClass, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent,
                  nullptr, nullptr, nullptr);
}

// Converts in two passes: the first call has no output buffer and only returns the length needed,
// the second fills a string of that length. Because the size is passed explicitly, no terminator
// is counted. An empty text gets 0 from both calls and stays empty.
std::wstring Wide(std::string_view utf8) {
  const int size = static_cast<int>(utf8.size());
  const int wideSize = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(wideSize), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), wideSize);
  return wide;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  // A system colour brush belongs to the system, so nothing here deletes it.
  windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  windowClass.lpszClassName = L"BareWindow";
  RegisterClassExW(&windowClass);
  using namespace decay::form1;
  // The style has no WS_THICKFRAME, so the user cannot resize the window, and no WS_VISIBLE, so it
  // stays hidden until ShowWindow, after its controls exist. The 414 by 182 is the outer size,
  // caption and borders included.
  const HWND window = CreateWindowExW(0, L"BareWindow", Wide(kTitle).c_str(),
                                      WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 76,
                                      101, 414, 182, nullptr, nullptr, instance, nullptr);
  for (const Control& control : kControls) {
    const wchar_t* controlClass = L"BUTTON";
    // WS_TABSTOP marks a control as a stop for the Tab key, which IsDialogMessageW handles in the
    // loop below; labels drop it.
    DWORD style = WS_TABSTOP;
    if (control.kind == ControlKind::TextBox) {
      controlClass = L"EDIT";
      style = WS_TABSTOP | ES_AUTOHSCROLL;
    } else if (control.kind == ControlKind::Label) {
      controlClass = L"STATIC";
      style = SS_CENTER;
    }
    // The temporary string from Wide lives until the call returns, so the pointer stays valid
    // while the control copies its text.
    Child(window, controlClass, Wide(control.text).c_str(), style,
          decay::TwipsToPixels(control.bounds.left), decay::TwipsToPixels(control.bounds.top),
          decay::TwipsToPixels(control.bounds.width), decay::TwipsToPixels(control.bounds.height));
  }
  ShowWindow(window, showCommand);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    // A message handled here has already been dispatched, so it must not go through
    // DispatchMessageW again.
    if (IsDialogMessageW(window, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
