// The program's spine: start-up order, title sequence, main loop, options
// menu, overflow notice and the end.
#pragma once

// The whole program, from start-up to the end (exit code 0).
void RunVelmora();
void TitleSequence();
void StudyCubic();
void OptionsMenu();
void DrawOptionsMenu();
void OverflowNotice();
