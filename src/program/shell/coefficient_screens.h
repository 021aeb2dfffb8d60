// SPDX-License-Identifier: GPL-3.0-or-later
// The coefficient entry and view screens of the equation in State().
#pragma once

namespace velmora::program {

// The coefficient entry screen: y^3 and the constant term are entered, the
// other eight shown; returns once the user confirms with S or Enter, with the
// cursor hidden.
void EnterCoefficients();
// Shows the ten coefficients and returns after one key press.
void ViewCoefficients();

}  // namespace velmora::program
