// The conversion between the edits' UTF-16 and the commands' UTF-8.

#include <string>

#include "form1_win32_fixture.h"

namespace decay {
namespace {

// One text in both encodings. A row whose utf8 is the invalid marker is checked in one direction
// only.
struct Utf16Case {
  const char* name;
  std::wstring utf16;
  std::string utf8;
};

TEST(Utf16TextTest, ConvertsValidTextAndMakesInvalidTextNoNumber) {
  // One unpaired surrogate anywhere replaces the whole result with this marker, so the digits
  // around it cannot pass for a number.
  const std::string invalid(kInvalidUtf16Text);
  const Utf16Case cases[] = {
      {"empty", L"", ""},
      {"ASCII", L"5730", "5730"},
      {"full-width", L"１２．５", "１２．５"},
      {"a description", Description16(Kind::Overflow), std::string(Description(Kind::Overflow))},
      {"a surrogate pair", L"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
      {"a lone high surrogate between digits",
       L"1\xD800"
       L"2",
       invalid},
      {"a lone high surrogate at the end", L"12\xD800", invalid},
      {"a lone low surrogate",
       L"\xDC00"
       L"12",
       invalid},
      {"a pair the wrong way round", L"\xDE00\xD83D", invalid},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8);
    // The marker does not hold the text it replaced, so there is no way back to compare.
    if (c.utf8 != invalid) {
      EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16);
    }
  }
  // Only the bad byte is replaced and its neighbours stay. The literal is split because a hex
  // escape would otherwise take in the 2 as well.
  EXPECT_EQ(Utf8ToUtf16("1\xFF"
                        "2"),
            L"1\uFFFD2");  // invalid UTF-8, which no command writes
}

}  // namespace
}  // namespace decay
