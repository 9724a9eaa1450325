// The buttons' commands on the fields' texts, and the output field's text
// shown from its start and whole.

#include <windows.h>

#include <string>
#include <vector>

#include "form1_win32_fixture.h"

namespace decay {
namespace {

// Clicks the form's two buttons in a real window and compares the texts of its edits. Each case
// lists the texts in field order (amount, half-life, elapsed time): before is written to the
// fields, the chosen command runs, and after is compared with all three, so a changed input fails
// too. Command1 writes the elapsed time and command2 the amount. The later tests look at how the
// output edit displays a failure's description: scrolled to its start, and no wider than the edit.
struct CommandCase {
  const char* name;
  bool command1;
  std::vector<std::wstring> before;
  std::vector<std::wstring> after;
};

TEST_F(Form1Win32Test, ClicksRunTheirCommandsOnTheFields) {
  const std::wstring typeMismatch = Description16(Kind::TypeMismatch);
  // Split in two because a \x escape takes every hex digit that follows: in one piece, the 2 would
  // become part of the escape.
  const std::wstring loneSurrogate =
      L"1\xD800"
      L"2";
  // The amount is a percentage: 25 left is two half-lives, 2 * 5730 = 11460; 10 left is log2(10) =
  // 3.3219 of them, 19034.65; 12.5 left is three, 3 * 8 = 24. In each row the output's text before
  // differs from that after, so a click that does nothing fails.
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
    // All three are written each time, as the window still holds the previous case's texts.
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
    // Long enough to overflow the edit, so that moving the caret to the end scrolls it.
    SetField(kElapsedTimeField, std::wstring(200, L'8'));
    SetFocus(output);
    SendMessageW(output, EM_SETSEL, 200, 200);
    SendMessageW(output, EM_SCROLLCARET, 0, 0);
    // In a single-line edit this message gives the index of the first visible character. Were it 0
    // here, the check after the click would prove nothing.
    ASSERT_GT(SendMessageW(output, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    SetFocus(form1_->command1());
    // "abc" is not a number, and no finite time leaves an amount of 0.
    SetField(kAmountField, kind == Kind::TypeMismatch ? L"abc" : L"0");
    Click(form1_->command1());
    Pump();
    EXPECT_EQ(Field(kElapsedTimeField), Description16(kind));
    // Starting from 1 shows that the zeros below were written by the message.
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
    // The rectangle the edit draws its text in, which can be narrower than its client area.
    SendMessageW(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    const HDC dc = GetDC(edit);
    // A DC from GetDC starts with the system font, so the edit's own is selected to measure what
    // it really shows.
    const HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(edit, WM_GETFONT, 0, 0)));
    for (const Kind kind : kAllFailureKinds) {
      const std::wstring text = Description16(kind);
      SIZE size;
      ASSERT_TRUE(GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size));
      EXPECT_LE(size.cx, format.right - format.left)
          << Description(kind) << " at " << form1_->dpi() << " dpi";
    }
    // The edit's font must be out of the DC before the DC is released.
    SelectObject(dc, old);
    ReleaseDC(edit, dc);
  }
}

}  // namespace
}  // namespace decay
