#pragma once

// The caret's stops that the word rule alone gives for a text, with a front
// end's character kinds, in the form of field_word_rows.h: from the end,
// PreviousWordStart until the start; from the start, NextWordStart until the
// end.

#include <cstddef>
#include <string_view>
#include <vector>

#include "field_words.h"

namespace decay::testing {

struct FieldWordStops {
  std::vector<std::size_t> leftStops;
  std::vector<std::size_t> rightStops;
};

inline FieldWordStops RuleStops(std::u16string_view text, field_words::KindOf kindOf) {
  FieldWordStops stops;
  for (std::size_t at = text.size(); at > 0;) {
    at = field_words::PreviousWordStart(text, at, kindOf);
    stops.leftStops.push_back(at);
  }
  for (std::size_t at = 0; at < text.size();) {
    at = field_words::NextWordStart(text, at, kindOf);
    stops.rightStops.push_back(at);
  }
  return stops;
}

}  // namespace decay::testing
