// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for the numeric tests: the spacing of six-byte reals, the
// neighbour just below a value, and closeness measured in six-byte steps.
#pragma once

#include <gtest/gtest.h>

#include "numeric/real.h"

namespace velmora {

// The distance between consecutive six-byte reals of the magnitude of x.
double SixByteStep(double x);
// The six-byte real next to x on the side of 0 (x > 0).
Real JustBelow(Real x);
// Success when actual lies within steps six-byte steps of expected; an
// expected 0 must be met exactly.
testing::AssertionResult NearInSteps(Real actual, double expected, double steps);

}  // namespace velmora
