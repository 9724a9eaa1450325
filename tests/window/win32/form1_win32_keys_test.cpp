// The keyboard: Tab's order, Enter and Escape in a field, Enter and Space
// on a button, and the focus kept over minimise and restore.

#include <windows.h>

#include <string>
#include <vector>

#include "form1_win32_fixture.h"

namespace decay {
namespace {

// The order is a ring of five: index 4, Command2, is followed by index 0, the amount field,
// through the modulo. The ring is checked twice, by asking the dialog manager and by real key
// presses.
TEST_F(Form1Win32Test, TabAndShiftTabVisitTheFiveControlsInOrder) {
  const std::vector<HWND> order = {form1_->text1(kAmountField), form1_->text1(kHalfLifeField),
                                   form1_->text1(kElapsedTimeField), form1_->command1(),
                                   form1_->command2()};
  EXPECT_EQ(GetFocus(), order.front());
  for (std::size_t i = 0; i < order.size(); ++i) {
    const HWND next = order[(i + 1) % order.size()];
    EXPECT_EQ(GetNextDlgTabItem(form1_->hwnd(), order[i], FALSE), next) << i;
    // Asked from next, so Shift+Tab is checked as the exact reverse of each step, the wrap
    // included.
    EXPECT_EQ(GetNextDlgTabItem(form1_->hwnd(), next, TRUE), order[i]) << i;
  }
  // Tab through the loop, as the keyboard sends it.
  for (std::size_t i = 1; i <= order.size(); ++i) {
    // The fixture leaves the focus on order[0], so press i must land on order[i], and the fifth
    // press on order[0] again.
    PressKey(VK_TAB);
    EXPECT_EQ(GetFocus(), order[i % order.size()]) << i;
  }
}

TEST_F(Form1Win32Test, EnterAndEscapeInAFieldDoNothing) {
  const auto before = Fields();
  for (const FieldIndex field : kFields) {
    SetFocus(form1_->text1(field));
    PressKey(VK_RETURN);
    PressKey(VK_ESCAPE);
    // PressKey pumps the queue before it returns, so whatever the keys set off has already reached
    // the fields here.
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
    // Set afresh for each row, since the press before has overwritten one of the fields.
    SetField(kAmountField, L"25");
    SetField(kHalfLifeField, L"5730");
    SetField(kElapsedTimeField, L"5730");
    SetFocus(row.command1 ? form1_->command1() : form1_->command2());
    PressKey(row.key);
    if (row.command1) {
      // Command1 rewrites the elapsed time: 25 is a quarter of 100, two half-lives, so 2 x 5730 =
      // 11460.
      EXPECT_EQ(Fields(), (std::vector<std::wstring>{L"25", L"5730", L"11460"}));
    } else {
      // Command2 rewrites the amount: 5730 is one half-life, so 100 falls to 50.
      EXPECT_EQ(Fields(), (std::vector<std::wstring>{L"50", L"5730", L"5730"}));
    }
  }
}

TEST_F(Form1Win32Test, TheFocusIsKeptOverMinimiseAndRestore) {
  for (const HWND control : {form1_->command2(), form1_->text1(kHalfLifeField)}) {
    SetFocus(control);
    // As the title bar's button and the taskbar do.
    SendMessageW(form1_->hwnd(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    // Without this wait the restore could be sent before the window is minimised, and the test
    // would prove nothing.
    ASSERT_TRUE(PumpUntil([&] { return IsIconic(form1_->hwnd()) != FALSE; }));
    SendMessageW(form1_->hwnd(), WM_SYSCOMMAND, SC_RESTORE, 0);
    // GetFocus reports a control only while this thread holds the keyboard focus, which a restore
    // alone may not bring back.
    SetForegroundWindow(form1_->hwnd());
    EXPECT_TRUE(PumpUntil([&] { return GetFocus() == control; }))
        << GetFocus() << " active " << GetActiveWindow() << " fg " << GetForegroundWindow()
        << " hwnd " << form1_->hwnd() << " control " << control;
    EXPECT_EQ(Fields(), (std::vector<std::wstring>{L"100", L"5730", L"5730"}));
  }
}

}  // namespace
}  // namespace decay
