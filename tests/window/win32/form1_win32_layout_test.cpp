// The client area and every control at the twips of the description, at the
// window's DPI and after a change of it, rounded as MulDiv rounds.

#include <windows.h>

#include <string>

#include "form1_win32_fixture.h"

namespace decay {
namespace {

TEST_F(Form1Win32Test, ClientAreaAndEveryControlAtTheWindowsDpi) {
  const UINT dpi = form1_->dpi();
  RECT client;
  GetClientRect(form1_->hwnd(), &client);
  EXPECT_EQ(client.right, ScaledTwips(form1::kClientSize.width, dpi));
  EXPECT_EQ(client.bottom, ScaledTwips(form1::kClientSize.height, dpi));
  // The checks above take their lengths from the same table as the window. These literals pin the
  // table too: at 96 dpi a pixel is 15 twips, so 408 pixels are about 6120 twips.
  if (dpi == kStandardDpi) {
    EXPECT_EQ(client.right, 408);
    EXPECT_EQ(client.bottom, 153);
  }
  const auto expectAt = [&](HWND control, const form1::Control& description) {
    SCOPED_TRACE(std::string(description.name) + "(" + std::to_string(description.index) + ")");
    const RECT r = ClientRectOf(control);
    const TwipsRect& b = description.bounds;
    EXPECT_EQ(r.left, ScaledTwips(b.left, dpi));
    EXPECT_EQ(r.top, ScaledTwips(b.top, dpi));
    // The right edge is scaled as an edge, not as left plus a scaled width, which can differ by a
    // pixel. At 96 dpi, left 10 and width 10 twips would each round to 1 and add up to 2, while
    // the edge at 20 twips rounds to 1.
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

TEST_F(Form1Win32Test, ADpiChangeLaysTheWindowOutAgain) {
  const UINT original = form1_->dpi();
  // The original DPI comes last, so the final pass also checks the way back from a foreign DPI.
  for (const UINT dpi : {144u, 192u, original}) {
    SCOPED_TRACE(dpi);
    RECT suggested;
    // The window's present rectangle serves as the suggestion. Only its left and top are compared
    // afterwards, as the size has to follow the DPI.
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
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(form1_->text1(kAmountField), WM_GETFONT, 0, 0)),
               sizeof font, &font);
    // Negative, because lfHeight then means the character height without internal leading. A
    // 12-point font gives -24 at 144 dpi and -32 at 192.
    EXPECT_EQ(font.lfHeight, -MulDiv(form1::kFontPointSize, static_cast<int>(dpi), 72));
  }
}

TEST(TwipsToPixelsTest, RoundsAsMulDivDoes) {
  for (const UINT dpi : {96u, 120u, 144u, 168u, 192u, 240u, 288u}) {
    // Negative lengths are included because MulDiv rounds halves away from zero: at 144 dpi a
    // pixel is 10 twips, so 5 gives 1 and -5 gives -1. Plain truncating division would fail on
    // both.
    for (int twips = -3000; twips <= 7000; ++twips) {
      // ASSERT ends the test at the first mismatch instead of reporting thousands.
      ASSERT_EQ(TwipsToPixels(twips, static_cast<int>(dpi)), ScaledTwips(twips, dpi))
          << twips << " twips at " << dpi;
    }
  }
}

}  // namespace
}  // namespace decay
