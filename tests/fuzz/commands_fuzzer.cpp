// Runs one command on three arbitrary field texts and checks what it did.
//
// Input layout (FuzzedDataProvider): the last byte chooses the command (odd:
// CalcAmount, even: CalcElapsedTime); from the front, the amount and the
// half-life texts each end at a backslash followed by any character other
// than a backslash ("\\" stands for one backslash), and the rest is the
// elapsed-time text.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "calc_failure.h"
#include "field_commands.h"
#include "number_text.h"
#include "recording_fields.h"

namespace {

using decay::CalcFailure;
using decay::FieldIndex;
using decay::testing::RecordingFields;

void Check(bool condition) {
  if (!condition) std::abort();
}

bool IsDescription(const std::string& text) {
  const auto& kinds = decay::kAllFailureKinds;
  return std::any_of(kinds.begin(), kinds.end(),
                     [&](CalcFailure::Kind kind) { return text == decay::Description(kind); });
}

bool ReadsAsNumber(const std::string& text) {
  try {
    decay::TextToSingle(text);
    return true;
  } catch (const CalcFailure&) {
    return false;
  }
}

std::string Run(bool amount, const std::array<std::string, 3>& texts) {
  RecordingFields fields(texts[0], texts[1], texts[2]);
  const FieldIndex output = amount ? decay::kAmountField : decay::kElapsedTimeField;
  if (amount) {
    decay::CalcAmount(fields);
  } else {
    decay::CalcElapsedTime(fields);
  }
  // Only the output field is set, once; the two fields read are untouched.
  Check(fields.setFields() == std::vector<FieldIndex>{output});
  for (const FieldIndex index :
       {decay::kAmountField, decay::kHalfLifeField, decay::kElapsedTimeField}) {
    if (index != output) Check(fields[index] == texts[index]);
  }
  return fields[output];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  const bool amount = provider.ConsumeBool();
  std::array<std::string, 3> texts;
  texts[0] = provider.ConsumeRandomLengthString();
  texts[1] = provider.ConsumeRandomLengthString();
  texts[2] = provider.ConsumeRemainingBytesAsString();

  const std::string output = Run(amount, texts);
  Check(IsDescription(output) || ReadsAsNumber(output));
  Check(Run(amount, texts) == output);  // a pure function of the texts
  return 0;
}
