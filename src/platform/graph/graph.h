// SPDX-License-Identifier: GPL-3.0-or-later
// BGI-style graphics library of the virtual PC: drivers, modes, viewports
// with clipping, pixels, lines, bit-mapped and stroked text, image blocks.
// Coordinates are viewport-relative and 32-bit signed; a pixel outside the
// clip area is skipped, however far outside it lies.
#pragma once

#include <cstdint>
#include <string>

// Driver numbers; 0 asks InitGraph to detect the adapter.
constexpr int16_t Detect = 0;
constexpr int16_t CGA = 1;
constexpr int16_t MCGA = 2;
constexpr int16_t EGA = 3;
constexpr int16_t EGA64 = 4;
constexpr int16_t EGAMono = 5;
constexpr int16_t IBM8514 = 6;
constexpr int16_t HercMono = 7;
constexpr int16_t ATT400 = 8;
constexpr int16_t VGA = 9;
constexpr int16_t PC3270 = 10;

// GraphResult codes.
constexpr int16_t grOk = 0;
constexpr int16_t grNoInitGraph = -1;
constexpr int16_t grNotDetected = -2;
constexpr int16_t grFileNotFound = -3;
constexpr int16_t grInvalidDriver = -4;
constexpr int16_t grNoLoadMem = -5;
constexpr int16_t grFontNotFound = -8;
constexpr int16_t grInvalidMode = -10;
constexpr int16_t grError = -11;
constexpr int16_t grInvalidFont = -13;
constexpr int16_t grInvalidFontNum = -14;

// Fonts, directions and put operations.
constexpr uint16_t DefaultFont = 0;
constexpr uint16_t TriplexFont = 1;
constexpr uint16_t HorizDir = 0;
constexpr uint16_t NormalPut = 0;

struct ViewPortType {
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  bool Clip = false;
};

// Device drivers and the stroked font linked into the program; InitGraph can
// start a driver only once it has been registered.
struct BgiDriver;
struct BgiFont;
extern const BgiDriver LinkedCgaDriver;     // CGA and MCGA adapters
extern const BgiDriver LinkedHercDriver;    // Hercules
extern const BgiDriver LinkedEgaVgaDriver;  // EGA, EGA 64 KB, monochrome EGA, VGA
extern const BgiDriver Linked3270Driver;    // 3270 PC
extern const BgiDriver Linked8514Driver;    // IBM 8514
extern const BgiDriver LinkedAttDriver;     // AT&T 400
extern const BgiFont LinkedTriplexFont;     // font 1, "TRIP"

// Both return the driver or font number, or a negative error code.
int16_t RegisterBGIdriver(const BgiDriver* driver);
int16_t RegisterBGIfont(const BgiFont* font);

// driver 0 detects the adapter (writing its number into driver and its
// highest mode into mode); otherwise starts the given driver in the given
// mode. Enters graphics mode. Errors are left for GraphResult.
void InitGraph(int16_t& driver, int16_t& mode, const std::string& driver_path);
// The last error code (0 when none); reading it clears it.
int16_t GraphResult();
void GetModeRange(int16_t driver, int16_t& lo_mode, int16_t& hi_mode);
// Enters the mode: screen cleared; viewport, colour, background, text style
// and justification back to their defaults.
void SetGraphMode(int16_t mode);
int16_t GetGraphMode();
// Back to the text screen, which is then empty.
void RestoreCrtMode();
void CloseGraph();
std::string GetModeName(int16_t mode);
std::string GetDriverName();
// True pixel shape on a 4:3 screen; yasp is 10000.
void GetAspectRatio(uint16_t& xasp, uint16_t& yasp);

int32_t GetMaxX();
int32_t GetMaxY();
uint16_t GetMaxColor();
// Colour numbers above GetMaxColor are reduced by masking.
void SetColor(uint16_t color);
uint16_t GetColor();
void SetBkColor(uint16_t color);
uint16_t GetBkColor();

// Screen coordinates of the viewport; later coordinates are relative to (x1, y1).
void SetViewPort(int32_t x1, int32_t y1, int32_t x2, int32_t y2, bool clip);
void GetViewSettings(ViewPortType& viewport);
// Fills the viewport with the background colour; the current position goes to (0, 0).
void ClearViewPort();
// Clears the whole screen and resets the viewport to it.
void ClearDevice();

void PutPixel(int32_t x, int32_t y, uint16_t color);
uint16_t GetPixel(int32_t x, int32_t y);
void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// Text, left and top justified at (x, y), in the current colour.
void OutTextXY(int32_t x, int32_t y, const std::string& text);
void SetTextStyle(uint16_t font, uint16_t direction, uint16_t char_size);
void SetUserCharSize(uint16_t mult_x, uint16_t div_x, uint16_t mult_y, uint16_t div_y);
uint16_t TextWidth(const std::string& text);
uint16_t TextHeight(const std::string& text);

// Bytes of the image block of the rectangle: a 4-byte header (width - 1 and
// height - 1, 16-bit little-endian), then the rows packed at the mode's bits
// per pixel, leftmost pixel in the most significant bits, each row padded to
// a whole byte. 0, with an error for GraphResult, when above 65535.
uint16_t ImageSize(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void GetImage(int32_t x1, int32_t y1, int32_t x2, int32_t y2, void* bitmap);
void PutImage(int32_t x, int32_t y, const void* bitmap, uint16_t op);
