// SPDX-License-Identifier: GPL-3.0-or-later
// BIOS services: the cursor shape of the video service and print screen.
#include "platform/bios/bios.h"

#include "platform/bios/printer.h"
#include "platform/display/render.h"
#include "platform/machine.h"
#include "platform/video/video.h"

namespace {

constexpr uint8_t kVideoService = 0x10;
constexpr uint8_t kPrintScreen = 0x05;
constexpr uint8_t kSetCursorShape = 0x01;

}  // namespace

void Intr(uint8_t interrupt_number, Registers& regs) {
  if (interrupt_number == kVideoService && (regs.AX >> 8) == kSetCursorShape) {
    vpc::Video().cursor_shape = regs.CX;
    ++vpc::Video().generation;
  } else if (interrupt_number == kPrintScreen) {
    vpc::PrintImage(vpc::RenderScreenColors(vpc::Video()), vpc::Config().print_command);
  }
}
