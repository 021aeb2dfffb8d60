// SPDX-License-Identifier: GPL-3.0-or-later
// The DOS error numbers in words, for the messages that a headless run
// writes on the host.
#include <string>

#include "platform/dos/dos.h"

std::string DosErrorText(uint16_t error) {
  switch (error) {
    case dosOk:
      return "no error";
    case dosFileNotFound:
      return "file not found";
    case dosPathNotFound:
      return "path not found";
    case dosTooManyOpenFiles:
      return "too many open files";
    case dosAccessDenied:
      return "access denied";
    case dosNoMoreFiles:
      return "no more files";
    case dosWriteFault:
      return "write fault";
    case dosReadFault:
      return "read fault";
    case dosGeneralFailure:
      return "general failure";
    case dosHandleEof:
      return "end of file";
    case dosDiskFull:
      return "disk full";
    case dosFileExists:
      return "file exists";
    default:
      return "DOS error " + std::to_string(error);
  }
}
