#pragma once

#include <string>
#include <string_view>

namespace decay {

// What a field holds when its UTF-16 text is not valid UTF-16 (a lone
// surrogate, say): U+FFFD in UTF-8, which never reads as a number, so the
// command reports TypeMismatch instead of reading the rest of the text.
inline constexpr std::string_view kInvalidUtf16Text = "\xEF\xBF\xBD";

// UTF-16 of an edit to the UTF-8 the commands read; kInvalidUtf16Text for
// text that is not valid UTF-16.
std::string Utf16ToUtf8(std::wstring_view utf16);

// UTF-8 from the commands to the UTF-16 of an edit; invalid UTF-8 (which no
// command writes) becomes U+FFFD.
std::wstring Utf8ToUtf16(std::string_view utf8);

}  // namespace decay
