#include "window_font.h"

#include <utility>

#include "form1_layout.h"
#include "utf16_text.h"

namespace decay {

namespace {

constexpr int kPointsPerInch = 72;

int CALLBACK NoteFace(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return FALSE;  // one is enough
}

bool InstalledWithShiftJis(HDC dc, const std::wstring& face) {
  LOGFONTW query{};
  query.lfCharSet = SHIFTJIS_CHARSET;
  face.copy(query.lfFaceName, LF_FACESIZE - 1);
  bool found = false;
  EnumFontFamiliesExW(dc, &query, NoteFace, reinterpret_cast<LPARAM>(&found), 0);
  return found;
}

}  // namespace

std::wstring ChooseWindowFontFace() {
  // One query per face, in the list's order: cheaper than listing every
  // family when an early face is installed.
  const HDC screen = GetDC(nullptr);
  std::wstring chosen;
  for (const std::string_view face : form1::kFontFaces) {
    std::wstring wide = Utf8ToUtf16(face);
    if (InstalledWithShiftJis(screen, wide)) {
      chosen = std::move(wide);
      break;
    }
  }
  ReleaseDC(nullptr, screen);
  return chosen;
}

HFONT CreateWindowFont(const std::wstring& face, UINT dpi) {
  LOGFONTW font{};
  // Negative: the character height, not the cell height, is 12 points.
  font.lfHeight = -MulDiv(form1::kFontPointSize, static_cast<int>(dpi), kPointsPerInch);
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = SHIFTJIS_CHARSET;
  font.lfOutPrecision = OUT_DEFAULT_PRECIS;
  font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  font.lfQuality = DEFAULT_QUALITY;
  font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  face.copy(font.lfFaceName, LF_FACESIZE - 1);
  return CreateFontIndirectW(&font);
}

}  // namespace decay
