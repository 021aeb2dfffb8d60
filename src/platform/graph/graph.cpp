// SPDX-License-Identifier: GPL-3.0-or-later
// The graphics library's control: linked drivers and their registration,
// adapter detection, entering and leaving graphics modes (and their
// history), the error code, mode queries and colours. Leans on the machine's
// configuration for the adapter (machine.h) and on the mode table
// (graph_modes.h).

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <cassert>
#include <cstdint>
#include <vector>

#include "platform/graph/graph_state.h"
#include "platform/machine.h"

// A driver image linked into the program and the driver numbers it serves.
struct BgiDriver {
  const char* name;
  int16_t drivers[4];
  int driver_count;
};

struct BgiFont {
  const char* name;
  uint16_t font;
};

const BgiDriver LinkedCgaDriver{"CGA", {CGA, MCGA}, 2};
const BgiDriver LinkedHercDriver{"HERC", {HercMono}, 1};
const BgiDriver LinkedEgaVgaDriver{"EGAVGA", {EGA, EGA64, EGAMono, VGA}, 4};
const BgiDriver Linked3270Driver{"PC3270", {PC3270}, 1};
const BgiDriver Linked8514Driver{"IBM8514", {IBM8514}, 1};
const BgiDriver LinkedAttDriver{"ATT", {ATT400}, 1};
const BgiFont LinkedTriplexFont{"TRIP", TriplexFont};

namespace vpc {

namespace {

const BgiDriver* const kLinkedDrivers[] = {&LinkedCgaDriver,    &LinkedHercDriver,
                                           &LinkedEgaVgaDriver, &Linked3270Driver,
                                           &Linked8514Driver,   &LinkedAttDriver};

// The driver image that serves a driver number, or nullptr.
const BgiDriver* ImageServing(int driver) {
  for (const BgiDriver* image : kLinkedDrivers) {
    for (int i = 0; i < image->driver_count; ++i) {
      if (image->drivers[i] == driver) return image;
    }
  }
  return nullptr;
}

// What each adapter runs: the driver that detection finds, and whether the
// CGA and MCGA drivers run on it too (they do on the EGA and VGA class).
struct AdapterDrivers {
  Adapter adapter;
  int16_t driver;
  bool runs_cga_and_mcga;
};

constexpr AdapterDrivers kAdapterDrivers[] = {
    {Adapter::Cga, CGA, false},        {Adapter::Mcga, MCGA, false},
    {Adapter::Ega, EGA, true},         {Adapter::Ega64, EGA64, true},
    {Adapter::EgaMono, EGAMono, true}, {Adapter::Herc, HercMono, false},
    {Adapter::Att400, ATT400, false},  {Adapter::Vga, VGA, true},
    {Adapter::Pc3270, PC3270, true},   {Adapter::Ibm8514, IBM8514, true},
};

const AdapterDrivers& DriversOf(Adapter adapter) {
  for (const AdapterDrivers& row : kAdapterDrivers) {
    if (row.adapter == adapter) return row;
  }
  return kAdapterDrivers[0];
}

bool AdapterRuns(const AdapterDrivers& adapter, int16_t driver) {
  if (driver == adapter.driver) return true;
  return adapter.runs_cga_and_mcga && (driver == CGA || driver == MCGA);
}

void Record(GraphEvent::Kind kind, const GraphModeInfo& info) {
  std::vector<GraphEvent>& history = Graph().history;
  if (history.size() == kGraphHistoryLength) history.erase(history.begin());
  history.push_back({kind, info.driver, info.mode});
}

void ResetDrawingState() {
  GraphLibrary& g = Graph();
  g.viewport = {0, 0, g.info->width_px - 1, g.info->height_px - 1, true};
  g.max_color = static_cast<uint16_t>(g.info->colors - 1);
  g.color = g.max_color;
  g.bk_color = 0;
  g.text = TextSettings{};
  UpdateClipBox();
}

// Asks Linux for the memory pages of `bytes` bytes at `start` in one call,
// where zeroing them would take a page fault for each: 75 faults for a
// 640x480 screen, a fourth of a headless run's (perf stat), and 150 us in a
// virtual machine against 100 us for one call (a loop of mmap and memset).
// A hint only: without it the pages come as they are touched.
void PopulatePages([[maybe_unused]] uint8_t* start, [[maybe_unused]] size_t bytes) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t first = (reinterpret_cast<uintptr_t>(start) + page - 1) & ~(page - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(start) + bytes) & ~(page - 1);
  if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#endif
}

// A framebuffer of `count` pixels of colour 0; a new one when the present
// one is too small, its pages populated at once.
void ClearFramebuffer(std::vector<uint8_t>& pixels, size_t count) {
  if (pixels.capacity() < count) {
    pixels = std::vector<uint8_t>();
    pixels.reserve(count);
    PopulatePages(pixels.data(), count);
  }
  pixels.assign(count, 0);
}

// Switches the display to the mode of the current driver: cleared
// framebuffer, the mode's palette, drawing settings at their defaults.
void EnterMode(const GraphModeInfo& info) {
  GraphLibrary& g = Graph();
  g.info = &info;
  VideoState& video = Video();
  video.width_px = info.width_px;
  video.height_px = info.height_px;
  ClearFramebuffer(video.pixels, static_cast<size_t>(info.width_px) * info.height_px);
  video.palette = GraphModePalette(info);
  video.driver = info.driver;
  video.mode = info.mode;
  video.graphics_mode = true;
  ++video.generation;
  ResetDrawingState();
}

// The text screen as a mode set leaves it: every cell blank, cursor home.
void ShowEmptyTextScreen() {
  VideoState& video = Video();
  video.cells.fill(TextCell{});
  video.cursor_col = 1;
  video.cursor_row = 1;
  video.graphics_mode = false;
  ++video.generation;
}

}  // namespace

const std::vector<GraphEvent>& GraphHistory() { return Graph().history; }

void UpdateClipBox() {
  GraphLibrary& g = Graph();
  if (g.info == nullptr) {
    g.clip = ScreenBox{};
    return;
  }
  const ViewPortType& v = g.viewport;
  if (v.Clip) {
    g.clip = {v.x1, v.y1, v.x2, v.y2};
  } else {
    g.clip = {0, 0, g.info->width_px - 1, g.info->height_px - 1};
  }
}

}  // namespace vpc

using vpc::Graph;

int16_t RegisterBGIdriver(const BgiDriver* driver) {
  for (const BgiDriver* image : vpc::kLinkedDrivers) {
    if (image != driver) continue;
    for (int i = 0; i < image->driver_count; ++i) {
      Graph().driver_registered[image->drivers[i]] = true;
    }
    return image->drivers[0];
  }
  vpc::SetGraphResult(grInvalidDriver);
  return grInvalidDriver;
}

int16_t RegisterBGIfont(const BgiFont* font) {
  if (font != &LinkedTriplexFont) {
    vpc::SetGraphResult(grInvalidFont);
    return grInvalidFont;
  }
  Graph().triplex_registered = true;
  return static_cast<int16_t>(font->font);
}

void InitGraph(int16_t& driver, int16_t& mode, const std::string& /*driver_path*/) {
  const vpc::AdapterDrivers& adapter = vpc::DriversOf(vpc::Config().adapter);
  int16_t wanted = driver;
  int16_t wanted_mode = mode;
  if (wanted == Detect) {
    wanted = adapter.driver;
    int16_t lo = 0;
    // Detection finds one of the drivers of the mode table.
    [[maybe_unused]] const bool known = vpc::GraphModeRange(wanted, lo, wanted_mode);
    assert(known);
  }
  int16_t error = grOk;
  const vpc::GraphModeInfo* info = nullptr;
  if (vpc::ImageServing(wanted) == nullptr) {
    error = grInvalidDriver;
  } else if (!vpc::AdapterRuns(adapter, wanted)) {
    error = grNotDetected;
  } else if (!Graph().driver_registered[wanted]) {
    // No driver file is read from driver_path: a driver that was not
    // registered cannot be found.
    error = grFileNotFound;
  } else if ((info = vpc::FindGraphMode(wanted, wanted_mode)) == nullptr) {
    error = grInvalidMode;
  }
  if (error != grOk) {
    vpc::SetGraphResult(error);
    driver = error;
    return;
  }
  driver = wanted;
  mode = wanted_mode;
  vpc::EnterMode(*info);
  vpc::Record(vpc::GraphEvent::Kind::InitGraph, *info);
}

int16_t GraphResult() {
  const int16_t result = Graph().result;
  Graph().result = grOk;
  return result;
}

void GetModeRange(int16_t driver, int16_t& lo_mode, int16_t& hi_mode) {
  if (!vpc::GraphModeRange(driver, lo_mode, hi_mode)) {
    lo_mode = hi_mode = -1;
    vpc::SetGraphResult(grInvalidDriver);
  }
}

void SetGraphMode(int16_t mode) {
  if (Graph().info == nullptr) {
    vpc::SetGraphResult(grNoInitGraph);
    return;
  }
  const vpc::GraphModeInfo* info = vpc::FindGraphMode(Graph().info->driver, mode);
  if (info == nullptr) {
    vpc::SetGraphResult(grInvalidMode);
    return;
  }
  vpc::EnterMode(*info);
  vpc::Record(vpc::GraphEvent::Kind::SetGraphMode, *info);
}

int16_t GetGraphMode() {
  if (Graph().info == nullptr) {
    vpc::SetGraphResult(grNoInitGraph);
    return -1;
  }
  return Graph().info->mode;
}

void RestoreCrtMode() {
  if (Graph().info == nullptr) {
    vpc::SetGraphResult(grNoInitGraph);
    return;
  }
  vpc::ShowEmptyTextScreen();
}

void CloseGraph() {
  if (Graph().info == nullptr) return;
  vpc::Record(vpc::GraphEvent::Kind::CloseGraph, *Graph().info);
  vpc::ShowEmptyTextScreen();
  vpc::VideoState& video = vpc::Video();
  video.width_px = video.height_px = 0;
  video.pixels.clear();
  Graph().info = nullptr;
  vpc::UpdateClipBox();
}

std::string GetModeName(int16_t mode) {
  if (Graph().info == nullptr) {
    vpc::SetGraphResult(grNoInitGraph);
    return "";
  }
  const vpc::GraphModeInfo* info = vpc::FindGraphMode(Graph().info->driver, mode);
  if (info == nullptr) {
    vpc::SetGraphResult(grInvalidMode);
    return "";
  }
  return info->name;
}

std::string GetDriverName() {
  if (Graph().info == nullptr) {
    vpc::SetGraphResult(grNoInitGraph);
    return "";
  }
  return vpc::ImageServing(Graph().info->driver)->name;
}

void GetAspectRatio(uint16_t& xasp, uint16_t& yasp) {
  yasp = 10000;
  xasp = 10000;
  if (Graph().info == nullptr) return;
  // A pixel of a 4:3 screen is 4 / width wide and 3 / height high.
  const int64_t w = Graph().info->width_px;
  const int64_t h = Graph().info->height_px;
  xasp = static_cast<uint16_t>((2 * 4 * h * yasp + 3 * w) / (2 * 3 * w));
}

int32_t GetMaxX() { return Graph().info ? Graph().info->width_px - 1 : 0; }
int32_t GetMaxY() { return Graph().info ? Graph().info->height_px - 1 : 0; }
uint16_t GetMaxColor() { return Graph().max_color; }

void SetColor(uint16_t color) { Graph().color = color & Graph().max_color; }
uint16_t GetColor() { return Graph().color; }

void SetBkColor(uint16_t color) {
  vpc::GraphLibrary& g = Graph();
  if (g.info == nullptr) return;
  const bool many_colors = g.info->colors > 16;
  g.bk_color = color & (many_colors ? 0xFF : 0x0F);
  // The background is colour number 0; this chooses how it looks.
  vpc::VideoState& video = vpc::Video();
  video.palette[0] =
      many_colors ? vpc::GraphModePalette(*g.info)[g.bk_color] : vpc::Ega16Colors()[g.bk_color];
  ++video.generation;
}
uint16_t GetBkColor() { return Graph().bk_color; }
