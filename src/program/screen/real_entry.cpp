// SPDX-License-Identifier: GPL-3.0-or-later
// The entry field for a Real: the last valid value offered on row 25, an
// empty answer keeping it, invalid text cleared and read again.
#include "numeric/complex.h"
#include "platform/console/crt.h"
#include "program/screen/real_io.h"
#include "program/screen/screen_kit.h"

namespace velmora::program {

namespace {

constexpr int kMessageRow = 25;
constexpr std::size_t kMaxFieldLength = 80;

void ClearMessageRow() {
  GotoXY(1, kMessageRow);
  ClrEol();
}

}  // namespace

void EditReal(Real& target, Real previous) {
  const int field_column = WhereX();
  const int field_row = WhereY();

  const std::string message = "Ultimo valore valido inserito: " + RealToText(previous);
  ClearMessageRow();
  GotoXY(CenterColumn(message), kMessageRow);
  Write(message);

  for (;;) {
    GotoXY(field_column, field_row);
    ClrEol();
    const std::string typed = ReadLn().substr(0, kMaxFieldLength);
    if (typed.empty()) {
      target = previous;
      GotoXY(field_column, field_row);
      WriteReal(target);
      break;
    }
    Real value;
    if (TextToReal(typed, value)) {
      // The typed text stays in the field as the user wrote it.
      target = Abs(value) < Epsilon ? Real(0) : value;
      break;
    }
  }
  ClearMessageRow();
}

void EditRealInPlace(Real& target) { EditReal(target, target); }

}  // namespace velmora::program
