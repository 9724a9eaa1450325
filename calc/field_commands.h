#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace decay {

// Indexes of the field array Text1, from the top of the window.
enum FieldIndex : std::size_t {
  kAmountField = 0,       // amount left, as a percentage of the starting amount
  kHalfLifeField = 1,     // half-life
  kElapsedTimeField = 2,  // elapsed time, in the half-life's unit
};
inline constexpr std::size_t kFieldCount = 3;
// Text1 from the top, for walking every field.
inline constexpr std::array<FieldIndex, kFieldCount> kFields{kAmountField, kHalfLifeField,
                                                             kElapsedTimeField};

// The three field texts of Text1 (UTF-8), as the commands see them. The window
// binds this to its text boxes; a command reads two fields and sets only the
// third, so a text box that is read keeps its cursor and undo history.
class FieldArray {
 public:
  virtual std::string Text(FieldIndex index) const = 0;
  virtual void SetText(FieldIndex index, std::string_view text) = 0;

 protected:
  ~FieldArray() = default;
};

// Reads the amount (Text1(0)), then the half-life (Text1(1)), and sets the
// elapsed time (Text1(2)) to the result or to the description of the first
// failure.
void CalcElapsedTime(FieldArray& text1);

// Reads the half-life (Text1(1)), then the elapsed time (Text1(2)), and sets
// the amount (Text1(0)) to the result or to the description of the first
// failure.
void CalcAmount(FieldArray& text1);

// A command as the window wires it to a button: its name, the one field that
// it sets, and the routine that runs it.
struct FieldCommand {
  std::string_view name;
  FieldIndex output;
  void (*run)(FieldArray& text1);
};
inline constexpr FieldCommand kElapsedTimeCommand{"CalcElapsedTime", kElapsedTimeField,
                                                  &CalcElapsedTime};
inline constexpr FieldCommand kAmountCommand{"CalcAmount", kAmountField, &CalcAmount};

}  // namespace decay
