#pragma once

// The page's own texts, beside the description's: what it says where it
// cannot work, and the name of the Japanese face it brings. form1_export
// hands them to the tests with the description.

#include <string_view>

namespace decay::form1 {

// Without JavaScript (in <noscript>), and, through its script, without
// WebAssembly.
inline constexpr std::string_view kNeedsJavaScript = "このページには JavaScript が必要です。";
inline constexpr std::string_view kNeedsWebAssembly = "このページには WebAssembly が必要です。";
// The page's own face, named apart from the machine's faces, which stand
// before it.
inline constexpr std::string_view kEmbeddedFamily = "Noto Sans CJK JP subset";

}  // namespace decay::form1
