#include "form1.h"

#include <cstdlib>

#include "edit_fields.h"
#include "edit_word_breaks.h"
#include "form1_layout.h"
#include "resource_ids.h"
#include "twips.h"
#include "utf16_text.h"
#include "window_font.h"

namespace decay {

namespace {

constexpr wchar_t kWindowClass[] = L"DecayCalcForm1";
// The frame from the description's policy: a single-line border, and
// WS_THICKFRAME only for a resizable window; the system menu carries close.
constexpr DWORD FrameStyle(const form1::FramePolicy& frame) {
  DWORD style = WS_OVERLAPPED | WS_CAPTION;
  if (frame.closeButton) style |= WS_SYSMENU;
  if (frame.minimizeButton) style |= WS_MINIMIZEBOX;
  if (frame.maximizeButton) style |= WS_MAXIMIZEBOX;
  if (frame.resizable) style |= WS_THICKFRAME;
  return style;
}
constexpr DWORD kFrameStyle = FrameStyle(form1::kFrame);
constexpr DWORD kFrameExStyle = 0;
// Control ids; none is IDOK (1) or IDCANCEL (2), which IsDialogMessageW sends
// for Enter and Escape.
constexpr int kFirstTextBoxId = 100;
constexpr int kFirstLabelId = 200;
constexpr int kCommand1Id = 300;
constexpr int kCommand2Id = 301;
// The low four bits of a WM_SYSCOMMAND are Windows' own.
constexpr WPARAM kSysCommandMask = 0xFFF0;

RECT PixelRect(const TwipsRect& bounds, UINT dpi) {
  const int d = static_cast<int>(dpi);
  return {TwipsToPixels(bounds.left, d), TwipsToPixels(bounds.top, d),
          TwipsToPixels(bounds.right(), d), TwipsToPixels(bounds.bottom(), d)};
}

HMENU ControlId(int id) { return reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)); }

// A control at its place for a DPI, in the window's font.
HWND CreateControl(HWND parent, HINSTANCE instance, const wchar_t* windowClass, DWORD style,
                   DWORD exStyle, const form1::Control& control, int id, UINT dpi, HFONT font) {
  const RECT r = PixelRect(control.bounds, dpi);
  const HWND hwnd = CreateWindowExW(exStyle, windowClass, Utf8ToUtf16(control.text).c_str(),
                                    WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                                    r.bottom - r.top, parent, ControlId(id), instance, nullptr);
  if (hwnd != nullptr) SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return hwnd;
}

// The outer frame whose client area is Form1's at a DPI, at the opening
// position: that of the outer frame, as on Linux.
RECT FrameRect(UINT dpi) {
  const int d = static_cast<int>(dpi);
  RECT frame{0, 0, TwipsToPixels(form1::kClientSize.width, d),
             TwipsToPixels(form1::kClientSize.height, d)};
  // At that DPI: plain AdjustWindowRectEx sizes the frame for the system DPI.
  AdjustWindowRectExForDpi(&frame, kFrameStyle, FALSE, kFrameExStyle, dpi);
  OffsetRect(&frame, TwipsToPixels(form1::kOpeningPosition.x, d) - frame.left,
             TwipsToPixels(form1::kOpeningPosition.y, d) - frame.top);
  return frame;
}

// What the start's show command becomes for a window that cannot be
// maximised: a minimised start stays minimised; any other, maximised, hidden
// or default, shows the normal window.
int StartShowCommand(int requested) {
  switch (requested) {
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
      return requested;
    case SW_FORCEMINIMIZE:  // meant for another thread's window
      return SW_SHOWMINNOACTIVE;
    default:
      return SW_SHOWNORMAL;
  }
}

HICON LoadWindowIcon(HINSTANCE instance, int widthMetric, int heightMetric, UINT dpi) {
  return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(DECAY_ICON_ID), IMAGE_ICON,
                                       GetSystemMetricsForDpi(widthMetric, dpi),
                                       GetSystemMetricsForDpi(heightMetric, dpi), LR_DEFAULTCOLOR));
}

}  // namespace

std::unique_ptr<Form1> Form1::Create(HINSTANCE instance) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = &Form1::WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  windowClass.lpszClassName = kWindowClass;
  if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    return nullptr;
  }

  std::unique_ptr<Form1> form1(new Form1(instance));
  // Made at the system DPI (that of the main monitor, where the window opens)
  // and placed again should the monitor's own DPI differ.
  const UINT guessedDpi = GetDpiForSystem();
  const RECT frame = FrameRect(guessedDpi);
  const HWND hwnd =
      CreateWindowExW(kFrameExStyle, kWindowClass, Utf8ToUtf16(form1::kTitle).c_str(), kFrameStyle,
                      frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
                      nullptr, nullptr, instance, form1.get());
  if (hwnd == nullptr) return nullptr;
  form1->dpi_ = GetDpiForWindow(hwnd);
  form1->fontFace_ = ChooseWindowFontFace();
  form1->font_ = CreateWindowFont(form1->fontFace_, form1->dpi_);
  if (!form1->CreateControls()) return nullptr;
  form1->SetIcons();
  if (form1->dpi_ != guessedDpi) form1->PlaceFrame(FrameRect(form1->dpi_));
  // The focus starts in the first control of the focus order.
  static_assert(form1::kFocusOrder.front() == &form1::Text1(kAmountField));
  form1->focusWhenInactive_ = form1->text1_[kAmountField];
  // The edit keeps its selection until it has the focus, and shows it then.
  if (form1::kStartSelectsFocusedText) {
    SendMessageW(form1->focusWhenInactive_, EM_SETSEL, 0, -1);
  }
  return form1;
}

Form1::~Form1() {
  if (hwnd_ != nullptr) {
    announcer_.Forget();
    DestroyWindow(hwnd_);
  }
  if (font_ != nullptr) DeleteObject(font_);
  if (bigIcon_ != nullptr) DestroyIcon(bigIcon_);
  if (smallIcon_ != nullptr) DestroyIcon(smallIcon_);
}

bool Form1::CreateControls() {
  // Screen readers name an edit by the static text just before it in the
  // z-order, which is the order of creation: each label goes just before its
  // text box. Tab follows the same order over the controls that take the
  // focus, so it still runs Text1(0), Text1(1), Text1(2), Command1, Command2.
  for (const form1::Control& control : form1::kControls) {
    switch (control.kind) {
      case form1::ControlKind::TextBox: {
        const auto field = static_cast<FieldIndex>(control.index);
        label1_[field] = CreateControl(hwnd_, instance_, L"STATIC", SS_CENTER | SS_NOPREFIX, 0,
                                       form1::Label1(field),
                                       kFirstLabelId + static_cast<int>(field), dpi_, font_);
        text1_[field] = CreateControl(
            hwnd_, instance_, L"EDIT", WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE,
            control, kFirstTextBoxId + static_cast<int>(field), dpi_, font_);
        if (label1_[field] == nullptr || text1_[field] == nullptr) return false;
        SendMessageW(text1_[field], EM_SETLIMITTEXT, 0, 0);  // 0: no limit on length
        UseFieldWordBreaks(text1_[field]);
        break;
      }
      case form1::ControlKind::Label:  // created with its text box
        break;
      case form1::ControlKind::PushButton: {
        const bool first = control.id == form1::Command1().id;
        HWND& button = first ? command1_ : command2_;
        button = CreateControl(hwnd_, instance_, L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0, control,
                               first ? kCommand1Id : kCommand2Id, dpi_, font_);
        if (button == nullptr) return false;
        break;
      }
    }
  }
  return true;
}

void Form1::ApplyDpi(UINT dpi) {
  dpi_ = dpi;
  const HFONT font = CreateWindowFont(fontFace_, dpi);
  const auto place = [&](HWND control, const form1::Control& description) {
    const RECT r = PixelRect(description.bounds, dpi);
    SetWindowPos(control, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  };
  for (const FieldIndex field : kFields) {
    place(label1_[field], form1::Label1(field));
    place(text1_[field], form1::Text1(field));
  }
  place(command1_, form1::Command1());
  place(command2_, form1::Command2());
  if (font_ != nullptr) DeleteObject(font_);
  font_ = font;
  SetIcons();
}

void Form1::SetIcons() {
  const HICON bigIcon = LoadWindowIcon(instance_, SM_CXICON, SM_CYICON, dpi_);
  const HICON smallIcon = LoadWindowIcon(instance_, SM_CXSMICON, SM_CYSMICON, dpi_);
  SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon));
  SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon));
  if (bigIcon_ != nullptr) DestroyIcon(bigIcon_);
  if (smallIcon_ != nullptr) DestroyIcon(smallIcon_);
  bigIcon_ = bigIcon;
  smallIcon_ = smallIcon;
}

void Form1::PlaceFrame(const RECT& frame) {
  SetWindowPos(hwnd_, nullptr, frame.left, frame.top, frame.right - frame.left,
               frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form1::Show(int showCommand) {
  ShowWindow(hwnd_, StartShowCommand(showCommand));
  // Windows may take the first show command of a program from its starter's
  // STARTUPINFO instead (a shortcut set to maximised).
  if (IsZoomed(hwnd_)) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(hwnd_, &placement);
    placement.showCmd = SW_SHOWNORMAL;
    SetWindowPlacement(hwnd_, &placement);
  }
  UpdateWindow(hwnd_);
  if (GetActiveWindow() == hwnd_) SetFocus(text1_[kAmountField]);
}

LRESULT CALLBACK Form1::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* form1 = static_cast<Form1*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    form1->hwnd_ = hwnd;
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form1));
  }
  auto* form1 = reinterpret_cast<Form1*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (form1 == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    form1->hwnd_ = nullptr;
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  return form1->HandleMessage(message, wParam, lParam);
}

LRESULT Form1::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      OnCommand(wParam, lParam);
      return 0;
    case WM_ACTIVATE:
      if (OnActivate(wParam)) return 0;
      break;
    case WM_SYSCOMMAND:
      // Minimising takes the focus away before the window is deactivated.
      if ((wParam & kSysCommandMask) == SC_MINIMIZE) KeepFocus();
      // The frame has no maximise button, but the command can still be sent.
      if ((wParam & kSysCommandMask) == SC_MAXIMIZE) return 0;
      break;
    case WM_DPICHANGED: {
      ApplyDpi(HIWORD(wParam));
      // Where Windows suggests, with the client area exact at the new DPI.
      const auto* suggested = reinterpret_cast<const RECT*>(lParam);
      RECT frame = FrameRect(dpi_);
      OffsetRect(&frame, suggested->left - frame.left, suggested->top - frame.top);
      PlaceFrame(frame);
      return 0;
    }
    case WM_DESTROY:
      announcer_.Forget();  // while the edits still exist
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(hwnd_, message, wParam, lParam);
}

void Form1::OnCommand(WPARAM wParam, LPARAM lParam) {
  const auto control = reinterpret_cast<HWND>(lParam);
  if (control == nullptr) {
    // From IsDialogMessageW: Enter is IDOK, Escape IDCANCEL. A plain window
    // has no default button, so Enter presses the focused button if a button
    // has the focus and does nothing in a field; Escape does nothing.
    if (LOWORD(wParam) == IDOK) {
      const HWND focus = GetFocus();
      if (focus == command1_) Command1_Click();
      if (focus == command2_) Command2_Click();
    }
    return;
  }
  if (HIWORD(wParam) != BN_CLICKED) return;
  if (control == command1_) Command1_Click();
  if (control == command2_) Command2_Click();
}

void Form1::KeepFocus() {
  const HWND focus = GetFocus();
  if (focus != nullptr && IsChild(hwnd_, focus)) focusWhenInactive_ = focus;
}

bool Form1::OnActivate(WPARAM wParam) {
  // A plain window, unlike a dialog, forgets the focused control when it is
  // deactivated or minimised; keep it and give it back once the window is
  // active again and no longer minimised.
  if (LOWORD(wParam) == WA_INACTIVE) {
    KeepFocus();
    return false;
  }
  if (HIWORD(wParam) != 0 || focusWhenInactive_ == nullptr) return false;  // still minimised
  SetFocus(focusWhenInactive_);
  return true;
}

// Each button runs the command that the description names for it.
void Form1::Command1_Click() {
  EditFields fields(text1_, announcer_);
  form1::Command1().command->run(fields);
}

void Form1::Command2_Click() {
  EditFields fields(text1_, announcer_);
  form1::Command2().command->run(fields);
}

void HandleLoopMessage(const Form1& form1, MSG& message) {
  if (form1.hwnd() != nullptr && IsDialogMessageW(form1.hwnd(), &message)) return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

int RunMessageLoop(const Form1& form1) {
  MSG message;
  for (;;) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) return static_cast<int>(message.wParam);  // WM_QUIT
    if (got == -1) return EXIT_FAILURE;
    HandleLoopMessage(form1, message);
  }
}

}  // namespace decay
