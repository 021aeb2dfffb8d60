// SPDX-License-Identifier: GPL-3.0-or-later
// Whether this build checks its asserts: the death tests of documented
// preconditions skip themselves where NDEBUG turns the checks off.
#pragma once

#ifdef NDEBUG
constexpr bool kAssertsOn = false;
#else
constexpr bool kAssertsOn = true;
#endif
