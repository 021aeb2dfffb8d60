// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz harness: the number syntax of typed text on any bytes. A number that
// is accepted shows as a text that is accepted again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "numeric/real.h"
#include "program/screen/real_io.h"

using namespace velmora;
using namespace velmora::program;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  Real value;
  if (!TextToReal(text, value)) return 0;
  Real again;
  if (!TextToReal(RealToText(value), again)) std::abort();
  return 0;
}
