// The controls as Win32 has them: their order, classes and styles.

#include <windows.h>

#include <vector>

#include "form1_win32_fixture.h"

namespace decay {
namespace {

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
    EXPECT_GE(SendMessageW(form1_->text1(field), EM_GETLIMITTEXT, 0, 0), 0x7FFF'FFFE);
    const auto label = static_cast<DWORD>(GetWindowLongPtrW(form1_->label1(field), GWL_STYLE));
    EXPECT_EQ(label & SS_TYPEMASK, static_cast<DWORD>(SS_CENTER));
    EXPECT_FALSE(label & WS_TABSTOP);
  }
  for (const HWND button : {form1_->command1(), form1_->command2()}) {
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(button, GWL_STYLE));
    EXPECT_EQ(style & BS_TYPEMASK, static_cast<DWORD>(BS_PUSHBUTTON));  // not a default button
  }
}

}  // namespace
}  // namespace decay
