// The floor for the Windows program's start-up: a plain Win32 window of the
// same size with the same eight controls and texts, the same manifest, and
// nothing else (no font choice, icon, DPI handling or wiring).
#include <windows.h>

namespace {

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

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  windowClass.lpszClassName = L"BareWindow";
  RegisterClassExW(&windowClass);
  const HWND window = CreateWindowExW(0, L"BareWindow", L"年代測定支援ソフト「ペポラ」(^^;)",
                                      WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 76,
                                      101, 414, 182, nullptr, nullptr, instance, nullptr);
  const wchar_t* captions[] = {L"物質の量（パーセンテージ）", L"半減期", L"経過時間"};
  const wchar_t* texts[] = {L"100", L"5730", L"5730"};
  for (int row = 0; row < 3; ++row) {
    Child(window, L"STATIC", captions[row], SS_CENTER, 8, 16 + 32 * row, 217, 17);
    Child(window, L"EDIT", texts[row], WS_TABSTOP | ES_AUTOHSCROLL, 240, 16 + 32 * row, 161, 24);
  }
  Child(window, L"BUTTON", L"経過時間計算", WS_TABSTOP, 16, 112, 161, 25);
  Child(window, L"BUTTON", L"物質の量計算", WS_TABSTOP, 200, 112, 161, 25);
  ShowWindow(window, showCommand);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (IsDialogMessageW(window, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
