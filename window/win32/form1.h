#pragma once

// The Win32 front end: the window Form1 realised from form1_layout.h with
// wide-character Win32 calls only.
//
// It does: the fixed frame (minimise and close, no maximise or resize) sized
// for the client area at the window's own DPI and re-laid out on
// WM_DPICHANGED (per-monitor v2, declared in the manifest); the font chosen
// by name and Shift-JIS character set; each label created just before its
// edit, so screen readers name the edit by its caption; Tab and Shift+Tab
// through IsDialogMessageW; Enter pressing a focused button and otherwise,
// like Escape, doing nothing; the focus kept over minimise and restore; the
// window's icon in both sizes; at start, the whole text of the focused field
// selected, so that typing replaces it; a start asking for a maximised window
// given the normal one at its place; each result announced to screen readers
// (result_announcer.h).
// It does not: keep settings, handle the command line, or own any state but
// its controls.
//
// Its workarounds: the symptom, the program's answer, the gate, the versions tried.
//
// symptom                      | answer (where)             | gate             | tried with
// -----------------------------+----------------------------+------------------+-------------------
// Asked for an absent face by  | the face looked for among  | none: on Windows | Wine 8, 10
// name, Wine gives the         | the installed Shift-JIS    | the search finds |
// fixed-pitch IPAGothic        | faces (window_font.h)      | the face or      |
//                              |                            | leaves it to the |
//                              |                            | font mapper      |
//
// Windows before 10 1709, and | a live region's event      | the function's   | Wine 8, 10
// Wine, have no                | instead                    | presence, at run |
// UiaRaiseNotificationEvent    | (result_announcer.h)       | time             |
//
// Wine 8's IAccPropServices    | the event goes out all     | none: Windows'   | Wine 8
// refuses the live region's    | the same                   | own way, free    |
// mark                         | (result_announcer.cpp)     | where it fails   |

#include <windows.h>

#include <array>
#include <memory>
#include <string>

#include "field_commands.h"
#include "result_announcer.h"

namespace decay {

class Form1 {
 public:
  // Creates the window, not yet shown, with its eight controls; nullptr when
  // Windows refuses.
  static std::unique_ptr<Form1> Create(HINSTANCE instance);
  ~Form1();
  Form1(const Form1&) = delete;
  Form1& operator=(const Form1&) = delete;

  // Shows the window as the start asks (showCommand from WinMain), but never
  // maximised: a minimised start stays minimised, any other shows the normal
  // window at its place. The keyboard focus goes to Text1(0).
  void Show(int showCommand);

  HWND hwnd() const { return hwnd_; }
  HWND text1(FieldIndex index) const { return text1_.at(index); }
  HWND label1(FieldIndex index) const { return label1_.at(index); }
  HWND command1() const { return command1_; }
  HWND command2() const { return command2_; }
  UINT dpi() const { return dpi_; }
  HFONT font() const { return font_; }
  const std::wstring& fontFace() const { return fontFace_; }

 private:
  explicit Form1(HINSTANCE instance) : instance_(instance) {}
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  bool CreateControls();
  // Font, icons and the place of every control at a new DPI.
  void ApplyDpi(UINT dpi);
  // The window's icons in Windows' large and small sizes at the window's DPI.
  void SetIcons();
  void PlaceFrame(const RECT& frame);
  void OnCommand(WPARAM wParam, LPARAM lParam);
  // Gives the focus back on activation; true when it did.
  bool OnActivate(WPARAM wParam);
  void KeepFocus();
  void Command1_Click();
  void Command2_Click();

  HINSTANCE instance_;
  HWND hwnd_ = nullptr;
  std::array<HWND, kFieldCount> text1_{};
  std::array<HWND, kFieldCount> label1_{};
  HWND command1_ = nullptr;
  HWND command2_ = nullptr;
  // The control that had the focus when the window was last deactivated.
  HWND focusWhenInactive_ = nullptr;
  UINT dpi_ = USER_DEFAULT_SCREEN_DPI;
  std::wstring fontFace_;
  HFONT font_ = nullptr;
  HICON bigIcon_ = nullptr;
  HICON smallIcon_ = nullptr;
  ResultAnnouncer announcer_;
};

// Handles one message of the loop: Tab, Shift+Tab, Enter and Escape as in a
// dialog (IsDialogMessageW), anything else dispatched.
void HandleLoopMessage(const Form1& form1, MSG& message);

// Runs the message loop until the window is closed; returns the program's
// exit status.
int RunMessageLoop(const Form1& form1);

}  // namespace decay
