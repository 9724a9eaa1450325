// The word rule of the fields (field_words.h) on its own, with character
// kinds of the test's own for the characters of its texts: the table of
// caret stops that the Qt and Win32 fields are held to (field_word_rows.h),
// the words that tile each text, the numbers' joiners and the code points.
#include "field_words.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "field_word_rows.h"
#include "field_word_stops.h"

namespace decay::field_words {
namespace {

// The kinds of the characters that the texts below use, as Unicode gives
// them; a surrogate is kOther, as the contract asks.
CharacterKind TestKind(char32_t c) {
  // Both ends are included. The comparison is on whole code points, so a range beyond the first
  // plane works like any other.
  const auto in = [c](char32_t first, char32_t last) { return first <= c && c <= last; };
  if (in(U'0', U'9') || in(U'０', U'９')) return CharacterKind::kDigit;
  if (c == U' ' || c == U'\t' || c == U'\u3000') return CharacterKind::kBlank;
  if (in(U'A', U'Z') || in(U'a', U'z') || c == U'_' || c == U'\u0301' ||  // a combining mark
      in(U'\u3041', U'\u30FF') ||                                         // kana
      in(U'\u4E00', U'\u9FFF') || in(U'\U00020000', U'\U0002A6DF')) {     // ideographs
    return CharacterKind::kWordCharacter;
  }
  // Points, commas, signs and the ideographic full stop U+3002, which lies just below the kana
  // range, all end here. Only the rule for joiners can then make one of them part of a number.
  return CharacterKind::kOther;
}

// Cuts the text into words by asking for the word at 0 and then at each word's end. The loop ends
// only if every word reaches past the offset asked for. Each slice begins at the word's own start,
// so a word that reached back over the one before would show in the result. The views point into
// the text, which must outlive them.
std::vector<std::u16string_view> Words(std::u16string_view text) {
  std::vector<std::u16string_view> words;
  for (std::size_t at = 0; at < text.size();) {
    const Span word = WordAt(text, at, TestKind);
    words.push_back(text.substr(word.start, word.end - word.start));
    at = word.end;
  }
  return words;
}

TEST(FieldWordsTest, TheCaretStopsAtTheTablesOffsets) {
  for (const testing::FieldWordRow& row : testing::FieldWordRows()) {
    SCOPED_TRACE(row.name);
    const testing::FieldWordStops stops = testing::RuleStops(row.text, TestKind);
    // Whole lists are compared, so a stop too many fails as well as a wrong one. In "12. 5" the
    // caret goes left from 5 to 4, 2 and 0, and right from 0 to 2, 4 and 5: the blank at 3 is
    // passed over both ways.
    EXPECT_EQ(stops.leftStops, row.leftStops);
    EXPECT_EQ(stops.rightStops, row.rightStops);
  }
}

TEST(FieldWordsTest, WordsAreRunsOfOneClassWithTheNumbersJoiners) {
  struct Case {
    const char* name;
    std::u16string_view text;
    std::vector<std::u16string_view> words;
  };
  // Digits and word characters form one class, so "1.234568E" is a single word, while "+" stands
  // alone and "07" begins anew. In "1..2" each point has a digit on one side only, so neither
  // joins. The literals with a lone surrogate are split because a hex escape takes in every hex
  // digit after it: "\xD800" directly followed by "2" would be read as one number.
  const Case cases[] = {
      {"empty", u"", {}},
      {"a number with its point", u"19034.65", {u"19034.65"}},
      {"a comma between digits", u"1,000", {u"1,000"}},
      {"full-width point and comma", u"１，２．５", {u"１，２．５"}},
      {"both full stops between digits", u"１２。５ 1｡5", {u"１２。５", u" ", u"1｡5"}},
      {"exponent form", u"1.234568E+07", {u"1.234568E", u"+", u"07"}},
      {"a point after the digits", u"12. 5", {u"12", u".", u" ", u"5"}},
      {"a point before the digits", u"x .5", {u"x", u" ", u".", u"5"}},
      {"a point between letters", u"a.b", {u"a", u".", u"b"}},
      {"a point between a letter and a digit", u"E.5", {u"E", u".", u"5"}},
      {"a colon between digits joins nothing", u"1:2", {u"1", u":", u"2"}},
      {"a sentence's full stop", u"数値です。 Next.", {u"数値です", u"。", u" ", u"Next", u"."}},
      {"two points in a row", u"1..2", {u"1", u".", u".", u"2"}},
      {"others stand alone", u"--", {u"-", u"-"}},
      {"blanks of every kind run together", u" \t\u3000x", {u" \t\u3000", u"x"}},
      {"a mark belongs to its word", u"e\u0301x y", {u"e\u0301x", u" ", u"y"}},
      {"a pair beyond the first plane", u"\U0002000Bx", {u"\U0002000Bx"}},
      {"a lone high surrogate",
       u"1\xD800"
       u"2",
       {u"1", u"\xD800", u"2"}},
      {"a lone low surrogate",
       u"\xDC00"
       u"a",
       {u"\xDC00", u"a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Words(c.text), c.words);
  }
}

// Every offset lies in the word WordAt gives for it, which ends where the
// next begins; at or past the end it is the last word.
TEST(FieldWordsTest, WordAtEachOffsetHoldsItAndTheWordsTile) {
  for (const testing::FieldWordRow& row : testing::FieldWordRows()) {
    SCOPED_TRACE(row.name);
    const std::size_t size = row.text.size();
    for (std::size_t offset = 0; offset < size; ++offset) {
      const Span word = WordAt(row.text, offset, TestKind);
      EXPECT_LE(word.start, offset) << offset;
      EXPECT_LT(offset, word.end) << offset;
      // At the very end WordAt falls back to the last word, whose start is not the text's size, so
      // the check for a next word must leave the last one out.
      if (word.end < size) {
        EXPECT_EQ(WordAt(row.text, word.end, TestKind).start, word.end);
      }
    }
    // No row's text is empty, so size - 1 does not wrap round; a row with an empty text would
    // break this. The empty text is checked after the loop, where there is no last word to fall
    // back on and a default Span is expected.
    const Span last = WordAt(row.text, size - 1, TestKind);
    EXPECT_EQ(WordAt(row.text, size, TestKind), last);
    EXPECT_EQ(WordAt(row.text, size + 5, TestKind), last);
    EXPECT_EQ(last.end, size);
  }
  EXPECT_EQ(WordAt(u"", 0, TestKind), Span{});
  EXPECT_EQ(WordAt(u"", 3, TestKind), Span{});
}

// The caret never stops inside a surrogate pair, and an offset past the end
// is taken as the end.
TEST(FieldWordsTest, MovesFromAnyOffsetKeepPairsWholeAndStayInTheText) {
  const std::u16string_view text = u"\U0002000B \U0002000B";  // units 0-1, 2, 3-4
  EXPECT_EQ(WordAt(text, 1, TestKind), (Span{0, 2}));
  EXPECT_EQ(WordAt(text, 4, TestKind), (Span{3, 5}));
  // Unit 1 is the low half of the first pair. The move leaves that word at 2 and passes the blank,
  // so it stops at 3.
  EXPECT_EQ(NextWordStart(text, 1, TestKind), 3u);
  EXPECT_EQ(NextWordStart(text, 4, TestKind), 5u);
  EXPECT_EQ(NextWordStart(text, 9, TestKind), 5u);
  // From inside a word the move goes to that word's own start; from 3, which already is a start,
  // it crosses the blank to the word before, at 0.
  EXPECT_EQ(PreviousWordStart(text, 4, TestKind), 3u);
  EXPECT_EQ(PreviousWordStart(text, 3, TestKind), 0u);
  EXPECT_EQ(PreviousWordStart(text, 9, TestKind), 3u);
  EXPECT_EQ(PreviousWordStart(text, 0, TestKind), 0u);
  EXPECT_EQ(NextWordStart(u"", 0, TestKind), 0u);
  EXPECT_EQ(PreviousWordStart(u"", 2, TestKind), 0u);
}

TEST(FieldWordsTest, JoinersStandBetweenTwoDigits) {
  struct Case {
    std::u16string_view text;
    std::size_t at;
    bool joins;
  };
  // A joiner needs a digit directly on both sides, so a point at either end of the text or beside
  // another point does not join. "12.34" at 0 asks about a digit, which is no joiner itself.
  const Case cases[] = {
      {u"1.5", 1, true},    {u"1,5", 1, true},   {u"１．５", 1, true}, {u"１，５", 1, true},
      {u"１。５", 1, true}, {u"1｡5", 1, true},   {u"1:5", 1, false},   {u"1-5", 1, false},
      {u"1 5", 1, false},   {u"1x5", 1, false},  {u"1.", 1, false},    {u".5", 0, false},
      {u"a.5", 1, false},   {u"1.a", 1, false},  {u"1..5", 1, false},  {u"1..5", 2, false},
      {u"12.34", 0, false}, {u"12.34", 2, true},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // These cases have no names, so a failure is traced by its index, counted from 0: case 10 is
    // "1.".
    SCOPED_TRACE("case " + std::to_string(i));
    EXPECT_EQ(JoinsDigits(cases[i].text, cases[i].at, TestKind), cases[i].joins);
  }
}

TEST(FieldWordsTest, CodePointsKeepPairsWholeAndLoneSurrogatesApart) {
  struct Case {
    const char* name;
    std::u16string_view text;
    std::size_t unit;
    std::size_t start;  // CodePointStart(unit)
    std::size_t end;    // CodePointEnd(start)
    char32_t codePoint;
  };
  // U+2000B is the pair D840 DC0B, so in "x\U0002000By" the units 1 and 2 both lead to start 1 and
  // end 3. A surrogate without its partner is a code point of one unit with its own value, and two
  // high halves in a row do not pair.
  const Case cases[] = {
      {"a letter", u"ab", 1, 1, 2, U'b'},
      {"a pair, its high half", u"x\U0002000By", 1, 1, 3, U'\U0002000B'},
      {"a pair, its low half", u"x\U0002000By", 2, 1, 3, U'\U0002000B'},
      {"a pair at the end", u"\U0001F600", 1, 0, 2, U'\U0001F600'},
      {"a lone high surrogate at the end", u"a\xD800", 1, 1, 2, 0xD800},
      {"a lone high surrogate before a letter",
       u"\xD800"
       u"a",
       0, 0, 1, 0xD800},
      {"a lone low surrogate at the start",
       u"\xDC00"
       u"a",
       0, 0, 1, 0xDC00},
      {"a low surrogate after a letter", u"a\xDC00", 1, 1, 2, 0xDC00},
      {"two high surrogates", u"\xD800\xD800", 1, 1, 2, 0xD800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CodePointStart(c.text, c.unit), c.start);
    // The end and the code point are asked for at the expected start, not at the one just
    // computed, so a wrong CodePointStart fails on its own line alone.
    EXPECT_EQ(CodePointEnd(c.text, c.start), c.end);
    EXPECT_EQ(CodePointAt(c.text, c.start), c.codePoint);
  }
}

}  // namespace
}  // namespace decay::field_words
