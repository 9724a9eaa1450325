/*
 * Checks the form's layout table as plain data, without opening a window. The tests walk kControls
 * for what must hold for each entry, then use Text1(), Label1(), Command1() and Command2() to see
 * that the lookups reach the right entries. Bounds are in twips here, and the last test covers
 * TwipsToPixels(), which turns twips into pixels for a given dpi.
 */
#include "form1_layout.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace decay::form1 {
namespace {

// Text boxes share one name and so do labels, so the index is added to tell them apart, as in
// Text1(2). A button's name is already unique and stays bare.
std::string NameOf(const Control& control) {
  if (control.kind == ControlKind::PushButton) return std::string(control.name);
  return std::string(control.name) + "(" + std::to_string(control.index) + ")";
}

TEST(Form1LayoutTest, EveryControlLiesWhollyInsideTheClientArea) {
  for (const Control& control : kControls) {
    SCOPED_TRACE(NameOf(control));
    EXPECT_GE(control.bounds.left, 0);
    EXPECT_GE(control.bounds.top, 0);
    EXPECT_GT(control.bounds.width, 0);
    EXPECT_GT(control.bounds.height, 0);
    EXPECT_LE(control.bounds.right(), kClientSize.width);
    EXPECT_LE(control.bounds.bottom(), kClientSize.height);
  }
  // Two fixed edges keep the range checks from passing on a table that has merely shrunk: at 96
  // dpi, 2055 twips is pixel 137 and 6015 twips is pixel 401.
  EXPECT_EQ(Command1().bounds.bottom(), 2055);
  EXPECT_EQ(Text1(kAmountField).bounds.right(), 6015);
}

TEST(Form1LayoutTest, ControlsAreListedInTabOrderWithEachIndexOnce) {
  std::set<std::string> names;
  for (std::size_t i = 0; i < kControls.size(); ++i) {
    EXPECT_EQ(kControls[i].tabIndex, static_cast<int>(i));
    // The set drops duplicates, so two entries with the same name and index would leave seven
    // names and fail the comparison with eight.
    names.insert(NameOf(kControls[i]));
  }
  EXPECT_EQ(names, (std::set<std::string>{"Text1(0)", "Text1(1)", "Text1(2)", "Label1(0)",
                                          "Label1(1)", "Label1(2)", "Command1", "Command2"}));
  for (const FieldIndex field : kFields) {
    EXPECT_EQ(Text1(field).kind, ControlKind::TextBox);
    EXPECT_EQ(Text1(field).index, field);
    EXPECT_EQ(Label1(field).kind, ControlKind::Label);
    EXPECT_EQ(Label1(field).index, field);
  }
  EXPECT_EQ(Command1().name, "Command1");
  EXPECT_EQ(Command2().name, "Command2");
}

TEST(Form1LayoutTest, IdsNameTheControlAndItsRow) {
  const std::string_view expected[] = {"Text1_0",  "Text1_1",  "Text1_2",  "Label1_0",
                                       "Label1_1", "Label1_2", "Command1", "Command2"};
  for (std::size_t i = 0; i < kControls.size(); ++i) {
    EXPECT_EQ(kControls[i].id, expected[i]);
    EXPECT_TRUE(kControls[i].id.starts_with(kControls[i].name)) << kControls[i].id;
  }
  EXPECT_EQ(Text1(kElapsedTimeField).id, "Text1_2");
  EXPECT_EQ(Label1(kHalfLifeField).id, "Label1_1");
}

TEST(Form1LayoutTest, FocusRunsOverTheFieldsThenTheButtonsAndStartsSelectingTheAmount) {
  std::vector<std::string_view> order;
  order.reserve(kFocusOrder.size());
  for (const Control* control : kFocusOrder) order.push_back(control->id);
  EXPECT_EQ(order, (std::vector<std::string_view>{"Text1_0", "Text1_1", "Text1_2", "Command1",
                                                  "Command2"}));
  EXPECT_TRUE(kStartSelectsFocusedText);
}

TEST(Form1LayoutTest, EachButtonRunsTheCommandThatFillsItsField) {
  for (const Control& control : kControls) {
    // Comparing the two truth values checks both directions: a button without a command fails, and
    // so does a label or text box that has one.
    EXPECT_EQ(control.command != nullptr, control.kind == ControlKind::PushButton) << control.id;
  }
  EXPECT_EQ(Command1().command->name, "CalcElapsedTime");
  EXPECT_EQ(Command1().command->output, kElapsedTimeField);
  // The address is compared as well, since the name and the output field could be right while
  // another function is run.
  EXPECT_EQ(Command1().command->run, &CalcElapsedTime);
  EXPECT_EQ(Command2().command->name, "CalcAmount");
  EXPECT_EQ(Command2().command->output, kAmountField);
  EXPECT_EQ(Command2().command->run, &CalcAmount);
}

TEST(Form1LayoutTest, TheFrameIsFixedWithMinimiseAndCloseOnly) {
  EXPECT_FALSE(kFrame.resizable);
  EXPECT_TRUE(kFrame.minimizeButton);
  EXPECT_FALSE(kFrame.maximizeButton);
  EXPECT_TRUE(kFrame.closeButton);
}

TEST(Form1LayoutTest, EachLabelStandsLevelWithItsTextBoxToItsLeft) {
  for (const FieldIndex field : kFields) {
    SCOPED_TRACE(field);
    EXPECT_EQ(Label1(field).bounds.top, Text1(field).bounds.top);
    EXPECT_LT(Label1(field).bounds.right(), Text1(field).bounds.left);
  }
  EXPECT_LT(Text1(kAmountField).bounds.top, Text1(kHalfLifeField).bounds.top);
  EXPECT_LT(Text1(kHalfLifeField).bounds.top, Text1(kElapsedTimeField).bounds.top);
  // The left button fills the bottom field, the right one the top field.
  EXPECT_LT(Command1().bounds.right(), Command2().bounds.left);
}

TEST(Form1LayoutTest, TextsAndCaptions) {
  EXPECT_EQ(kTitle, "年代測定支援ソフト「ペポラ」(^^;)");
  EXPECT_EQ(Text1(kAmountField).text, "100");
  EXPECT_EQ(Text1(kHalfLifeField).text, "5730");
  EXPECT_EQ(Text1(kElapsedTimeField).text, "5730");
  EXPECT_EQ(Label1(kAmountField).text, "物質の量（パーセンテージ）");
  EXPECT_EQ(Label1(kHalfLifeField).text, "半減期");
  EXPECT_EQ(Label1(kElapsedTimeField).text, "経過時間");
  EXPECT_EQ(Command1().text, "経過時間計算");
  EXPECT_EQ(Command2().text, "物質の量計算");
  EXPECT_EQ(kFontFaces.front(), "ＭＳ Ｐゴシック");
  EXPECT_EQ(kFontPointSize, 12);
}

struct PixelCase {
  int twips;
  int dpi;
  int pixels;
};

TEST(TwipsTest, ConvertsAtTheScreensDpiRoundingHalvesAwayFromZero) {
  // The pixel count is twips * dpi / 1440. At 144 dpi 2295 twips is 229.5 and rounds to 230; at 96
  // dpi 7 twips is 0.47 and gives 0, while 8 twips is 0.53 and gives 1, with -7 and -8 mirrored.
  const PixelCase cases[] = {
      {6120, 96, 408}, {2295, 96, 153}, {2415, 96, 161},  {255, 96, 17},    {375, 96, 25},
      {1140, 96, 76},  {1515, 96, 101}, {2295, 144, 230}, {2415, 144, 242}, {255, 144, 26},
      {7, 96, 0},      {8, 96, 1},      {-8, 96, -1},     {-7, 96, 0},      {1440, 192, 192},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.twips) + " twips at " + std::to_string(c.dpi));
    EXPECT_EQ(TwipsToPixels(c.twips, c.dpi), c.pixels);
  }
}

}  // namespace
}  // namespace decay::form1
