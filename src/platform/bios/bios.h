// SPDX-License-Identifier: GPL-3.0-or-later
// BIOS services of the virtual PC reached through software interrupts:
// 10h function 01h (set cursor shape: CH start line, CL end line; bit 5 of CH
// hides the cursor) and 05h (print screen: renders what the display shows to
// a PNG and hands it to the printer). Other services are ignored.
#pragma once

#include <cstdint>

struct Registers {
  uint16_t AX = 0, BX = 0, CX = 0, DX = 0;
};

void Intr(uint8_t interrupt_number, Registers& regs);
