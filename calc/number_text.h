#pragma once

#include <string>
#include <string_view>

namespace decay {

// Reads a field text as a single.
//
// Accepted: blanks (space, tab, LF, CR, U+00A0 no-break space, U+3000
// ideographic space) around an optional sign "+" or "-", then digits with an
// optional "." and fraction digits (the digits before the point may be absent
// when digits follow it), then an optional exponent "E" or "e" with an
// optional sign and digits. The full-width forms of the digits, the point,
// the signs and the E count as their ASCII forms, and so do the marks that a
// Japanese input method's kana modes type: U+3002 and U+FF61 as the point,
// U+30FC, U+FF70 and U+2212 (minus sign) as "-". A blank inside a number is
// refused. Nothing else is accepted: no group separators, no decimal comma,
// no other radix, no "inf" or "nan". The text is UTF-8; invalid UTF-8 is
// simply not a number.
//
// The decimal value is rounded once, to the nearest single (ties to even);
// subnormals are kept and a magnitude too small for a single gives a signed
// zero. Independent of the process locale; linear in the length of the text.
//
// Throws CalcFailure: TypeMismatch for an empty text or one that is not a
// number, Overflow for a number whose magnitude rounds beyond the largest
// finite single.
float TextToSingle(std::string_view text);

// Writes a finite single as a field text: 7 significant digits rounded from
// the exact binary value (ties to even), "." as the point whatever the
// locale, trailing fraction zeros and a bare point dropped, "-" in front of a
// negative value, no blanks. Magnitudes from 0.0001 up to ten million (after
// rounding to 7 digits) are written in fixed form with "0" in front of a
// point that starts the number ("0.25"); others as "d.ddddddE+XX" ("1E+07",
// "2.5E-10"). A zero is "0" whatever its sign. TextToSingle reads every text
// this gives back. Never fails; a non-finite value (which no computation
// passes here) is written as "inf", "-inf" or "nan".
std::string SingleToText(float value);

}  // namespace decay
