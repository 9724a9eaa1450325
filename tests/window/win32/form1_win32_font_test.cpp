// The window's font: the first installed face of the description's list, at
// its size, on every control.

#include <windows.h>

#include <string>
#include <string_view>

#include "form1_win32_fixture.h"

namespace decay {
namespace {

// Whether GDI's font mapper, asked for FACE in Shift-JIS, draws with that
// face itself rather than a stand-in: a route to "installed" other than the
// enumeration that the window uses to choose.
bool DrawnAsItself(const std::wstring& face) {
  LOGFONTW query{};
  query.lfHeight = -16;
  query.lfCharSet = SHIFTJIS_CHARSET;
  face.copy(query.lfFaceName, LF_FACESIZE - 1);
  const HFONT font = CreateFontIndirectW(&query);
  const HDC screen = GetDC(nullptr);
  const HGDIOBJ old = SelectObject(screen, font);
  wchar_t drawn[LF_FACESIZE] = {};
  GetTextFaceW(screen, LF_FACESIZE, drawn);
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  DeleteObject(font);
  return face == drawn;
}

TEST_F(Form1Win32Test, TheFontIsTheFirstInstalledFaceOfTheListAt12Points) {
  std::wstring firstInstalled;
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
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0)), form1_->font());
  }
}

}  // namespace
}  // namespace decay
