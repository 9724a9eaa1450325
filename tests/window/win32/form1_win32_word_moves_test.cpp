// Word moves: the caret's offset after each key, held to the table of stops
// that the Qt fields are held to too (field_word_rows.h).

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "edit_word_breaks.h"
#include "field_word_rows.h"
#include "../field_word_stops.h"
#include "field_words.h"
#include "form1_win32_fixture.h"

namespace decay {
namespace {

std::wstring WideOf(std::u16string_view text) { return {text.begin(), text.end()}; }

// The selection of an edit: its anchor and its caret, as the test made it.
std::pair<DWORD, DWORD> SelectionOf(HWND edit) {
  DWORD start = 0, end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {start, end};
}

class WordMovesWin32Test : public Form1Win32Test {
 protected:
  // A key with Ctrl (and Shift) held, as the edit reads them: from the
  // thread's key state.
  void PressWithModifiers(WPARAM key, bool shift) {
    BYTE state[256] = {};
    GetKeyboardState(state);
    state[VK_CONTROL] = state[VK_LCONTROL] = 0x80;
    if (shift) state[VK_SHIFT] = state[VK_LSHIFT] = 0x80;
    SetKeyboardState(state);
    PressKey(key);
    state[VK_CONTROL] = state[VK_LCONTROL] = state[VK_SHIFT] = state[VK_LSHIFT] = 0;
    SetKeyboardState(state);
  }
  // The caret's offsets as Ctrl+key is pressed until it stays put.
  std::vector<std::size_t> Stops(HWND edit, WPARAM key, std::size_t size) {
    std::vector<std::size_t> stops;
    for (std::size_t i = 0; i <= size; ++i) {
      const DWORD before = SelectionOf(edit).second;
      PressWithModifiers(key, false);
      const auto [start, end] = SelectionOf(edit);
      EXPECT_EQ(start, end) << "Ctrl+arrow left a selection";
      if (end == before) break;
      stops.push_back(end);
    }
    return stops;
  }
};

TEST(FieldWordsWin32Test, TheRuleStopsAtTheTablesOffsetsWithWindowsCharacterTypes) {
  for (const testing::FieldWordRow& row : testing::FieldWordRows()) {
    SCOPED_TRACE(row.name);
    const testing::FieldWordStops stops = testing::RuleStops(row.text, Win32CharacterKind);
    EXPECT_EQ(stops.leftStops, row.leftStops);
    EXPECT_EQ(stops.rightStops, row.rightStops);
  }
}

TEST_F(WordMovesWin32Test, CtrlArrowsStopWhereTheFieldsWordsStart) {
  for (const testing::FieldWordRow& row : testing::FieldWordRows()) {
    SCOPED_TRACE(row.name);
    for (const FieldIndex field : kFields) {
      const HWND edit = form1_->text1(field);
      SetField(field, WideOf(row.text));
      SetFocus(edit);
      PressKey(VK_END);
      EXPECT_EQ(Stops(edit, VK_LEFT, row.text.size()), row.leftStops);
      PressKey(VK_HOME);
      EXPECT_EQ(Stops(edit, VK_RIGHT, row.text.size()), row.rightStops);
    }
  }
}

TEST_F(WordMovesWin32Test, CtrlShiftArrowsSelectByTheSameWords) {
  for (const testing::FieldWordRow& row : testing::FieldWordRows()) {
    SCOPED_TRACE(row.name);
    const auto size = static_cast<DWORD>(row.text.size());
    for (const FieldIndex field : kFields) {
      const HWND edit = form1_->text1(field);
      SetField(field, WideOf(row.text));
      SetFocus(edit);
      PressKey(VK_HOME);
      for (const std::size_t stop : row.rightStops) {
        PressWithModifiers(VK_RIGHT, true);
        EXPECT_EQ(SelectionOf(edit), (std::pair<DWORD, DWORD>{0, static_cast<DWORD>(stop)}));
      }
      PressKey(VK_END);
      for (const std::size_t stop : row.leftStops) {
        PressWithModifiers(VK_LEFT, true);
        EXPECT_EQ(SelectionOf(edit), (std::pair<DWORD, DWORD>{static_cast<DWORD>(stop), size}));
      }
    }
  }
}

}  // namespace
}  // namespace decay
