#include "window_font.h"

#include <algorithm>
#include <vector>

#include "form1_layout.h"
#include "utf16_text.h"

namespace decay {

namespace {

constexpr int kPointsPerInch = 72;

int CALLBACK CollectFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM faces) {
  reinterpret_cast<std::vector<std::wstring>*>(faces)->emplace_back(font->lfFaceName);
  return TRUE;  // go on
}

}  // namespace

std::wstring ChooseWindowFontFace() {
  std::vector<std::wstring> installed;
  LOGFONTW query{};
  query.lfCharSet = SHIFTJIS_CHARSET;  // and an empty face name: every family
  const HDC screen = GetDC(nullptr);
  EnumFontFamiliesExW(screen, &query, CollectFace, reinterpret_cast<LPARAM>(&installed), 0);
  ReleaseDC(nullptr, screen);
  for (const std::string_view face : form1::kFontFaces) {
    std::wstring wide = Utf8ToUtf16(face);
    if (std::find(installed.begin(), installed.end(), wide) != installed.end()) return wide;
  }
  return {};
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
