// What the program knows of the display: detected adapter, current driver
// and mode, the offered resolutions, ASPECT, text scale and frame colours.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "numeric/real.h"

extern int16_t DetectedDriver;
extern int16_t GraphDriver;
extern int16_t GraphMode;
extern int16_t LoMode, HiMode;
extern int16_t LastEntry;
extern int16_t TextScaleX, TextScaleY;
extern Real ASPECT;
// Names of the resolution menu's entries, at most 25 characters each.
extern std::array<std::string, 9> ModeNames;
extern uint16_t FrameColor;
extern uint16_t DrawColor;

void RegisterLinkedDrivers();
void RegisterLinkedFont();
void SetUpGraphics();
void SelectMode(int16_t mode);
void StartDriver(int16_t driver);
Real DefaultAspect();
void ChooseColors();
void SetPlotTextStyle();

// Whether the adapter runs the CGA and MCGA drivers as well as its own, so
// that the resolution menu offers those emulations (EGA, EGA 64 KB,
// monochrome EGA, IBM 8514, VGA, 3270 PC).
bool OffersEmulation(int16_t driver);
