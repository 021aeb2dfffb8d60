// SPDX-License-Identifier: GPL-3.0-or-later
// Real numbers on the text screen: their short text, writing them, the
// entry field, and the number syntax of typed text.
#pragma once

#include <string>

#include "numeric/real.h"

namespace velmora::program {

// The text of x in at most 13 characters: fixed notation cut to 13
// characters with its trailing zeros dropped, the short exponent form when
// the integer part alone is too long, "OVERFLOW" for the out-of-range marker.
std::string RealToText(Real x);
// Writes x at the cursor: in the 17-character exponent form when x is not 0
// and |x| is below Epsilon or above 9 999 999 999 900, else in RealToText form.
void WriteReal(Real x);
// Entry field at the cursor; on return target holds a valid value (previous
// for an empty answer). The last valid value is offered on row 25.
void EditReal(Real& target, Real previous);
// EditReal with target's own value as the previous one.
void EditRealInPlace(Real& target);
// The number syntax of typed text; false (value untouched) when the text is
// not a number or its value lies beyond the Real range.
[[nodiscard]] bool TextToReal(const std::string& text, Real& value);

}  // namespace velmora::program
