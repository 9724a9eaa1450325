/*
 * Converts text between UTF-16 and UTF-8 with two Win32 calls each way: the first measures, the
 * second fills a string of exactly that size.
 */
#include "utf16_text.h"

#include <windows.h>

#include <limits>

namespace decay {

namespace {

// Win32 counts text lengths in int.
int LengthOf(std::size_t size) {
  // -1 marks a size beyond int; callers must stop there, since Win32 would take -1 as
  // null-terminated text, which a view need not be.
  return size > static_cast<std::size_t>(std::numeric_limits<int>::max()) ? -1
                                                                          : static_cast<int>(size);
}

}  // namespace

std::string Utf16ToUtf8(std::wstring_view utf16) {
  // Win32 fails on a length of 0, which would turn an empty field into kInvalidUtf16Text.
  if (utf16.empty()) return {};
  const int length = LengthOf(utf16.size());
  if (length < 0) return std::string(kInvalidUtf16Text);
  // Strict: without WC_ERR_INVALID_CHARS some versions of Windows drop a lone
  // surrogate, and "1", U+D800, "2" would read as the number 12.
  const int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16.data(), length, nullptr,
                                       0, nullptr, nullptr);
  if (size <= 0) return std::string(kInvalidUtf16Text);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, utf16.data(), length, utf8.data(), size,
                      nullptr, nullptr);
  return utf8;
}

std::wstring Utf8ToUtf16(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int length = LengthOf(utf8.size());
  if (length < 0) return L"\uFFFD";
  // No terminator is counted in or out: the three bytes of one kana give 1.
  const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
  if (size <= 0) return L"\uFFFD";
  std::wstring utf16(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, utf16.data(), size);
  return utf16;
}

}  // namespace decay
