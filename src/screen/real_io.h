// Real numbers on the text screen: their short text, writing them, the
// entry field, and the number syntax of typed text.
#pragma once

#include <string>

#include "numeric/real.h"

// Trimmed fixed-point text of at most 13 characters.
std::string RealToText(Real x);
// Writes x at the cursor in RealToText form or in the 17-character exponent form.
void WriteReal(Real x);
// Entry field at the cursor; on return target holds a valid value (previous
// for an empty answer). The last valid value is offered on row 25.
void EditReal(Real& target, Real previous);
void EditRealInPlace(Real& target);
// The number syntax of typed text; false (value untouched) when the text is
// not a number or its value lies beyond the Real range.
bool TextToReal(const std::string& text, Real& value);
