#include "field_commands.h"

#include "calc_failure.h"
#include "decay_formulas.h"
#include "number_text.h"

namespace decay {

namespace {

// Runs one command: the first failure in compute() abandons it, and its
// description replaces the output field's text instead of the result. The
// output field is set exactly once, and no failure outlives the command.
template <typename Compute>
void RunCommand(FieldArray& text1, FieldIndex output, Compute compute) {
  std::string outputText;
  try {
    outputText = SingleToText(compute());
  } catch (const CalcFailure& failure) {
    outputText = failure.description();
  }
  text1.SetText(output, outputText);
}

}  // namespace

void CalcElapsedTime(FieldArray& text1) {
  RunCommand(text1, kElapsedTimeField, [&] {
    const float amount = TextToSingle(text1.Text(kAmountField));
    const float halfLife = TextToSingle(text1.Text(kHalfLifeField));
    return ElapsedTime(amount, halfLife);
  });
}

void CalcAmount(FieldArray& text1) {
  RunCommand(text1, kAmountField, [&] {
    const float halfLife = TextToSingle(text1.Text(kHalfLifeField));
    const float elapsedTime = TextToSingle(text1.Text(kElapsedTimeField));
    return Amount(halfLife, elapsedTime);
  });
}

}  // namespace decay
