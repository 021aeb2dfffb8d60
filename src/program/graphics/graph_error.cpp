// SPDX-License-Identifier: GPL-3.0-or-later
// The one-line report of a graphics start-up that failed, then the end of
// the program. Leans on GraphResult, the text console and Halt.
#include "program/graphics/graph_error.h"

#include <string>

#include "platform/console/crt.h"
#include "platform/graph/graph.h"
#include "platform/runtime.h"
#include "program/screen/screen_kit.h"

namespace velmora::program {

namespace {

std::string GraphErrorText(int16_t error) {
  switch (error) {
    case grNoInitGraph:
      return "grafica non inizializzata";
    case grNotDetected:
      return "nessuna scheda grafica trovata";
    case grFileNotFound:
      return "driver grafico non trovato";
    case grInvalidDriver:
      return "driver grafico non valido";
    case grNoLoadMem:
      return "memoria insufficiente per il driver grafico";
    case grInvalidMode:
      return "modo grafico non valido per questa scheda";
    default:
      return "errore della grafica";
  }
}

}  // namespace

void StopOnGraphError() {
  const int16_t error = GraphResult();
  if (error == grOk) return;
  ClrScr();
  WriteLn("Impossibile avviare la grafica: " + GraphErrorText(error) + " (errore " +
          std::to_string(error) + ").");
  SetCursorVisible(true);
  Halt(kGraphErrorExitCode);
}

}  // namespace velmora::program
