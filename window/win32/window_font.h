#pragma once

#include <windows.h>

#include <string>

namespace decay {

// The face the window uses: the first face of form1::kFontFaces that is
// installed with the Japanese (Shift-JIS) character set, as
// EnumFontFamiliesExW lists them; empty when none is, and the font mapper
// then picks a Shift-JIS face. Asking CreateFontW for an absent face by name
// is not enough: Wine then gives the fixed-pitch IPAGothic.
std::wstring ChooseWindowFontFace();

// The window's font for a DPI: that face, 12 points, regular, Shift-JIS.
// The caller deletes it.
HFONT CreateWindowFont(const std::wstring& face, UINT dpi);

}  // namespace decay
