/* SPDX-License-Identifier: GPL-3.0-or-later */
/* The yardstick for the whole headless run: the start-up cubic drawn the
 * plain way, in double, on the same 640x480 screen with the same square plot
 * (the frame, both axes and the curve; no labels), then written as a 4-bit
 * palette PNG with libpng. Every column and every row is one cubic solved in
 * closed form, and every real root is one pixel; nothing checks the roots.
 * bench/headless_vs_plain.sh times it against velmora's headless run of the
 * same picture. Leans on libpng and libm only.
 * Usage: plain_sweep OUTPUT.png */
#include <math.h>
#include <png.h>
#include <stdio.h>
#include <string.h>

enum { kWidth = 640, kHeight = 480 };
static const double kPi = 3.14159265358979323846;

/* The screen's 16 colours, as in EGA/VGA text and graphics modes. */
static const png_color kPalette[16] = {
    {0, 0, 0},     {0, 0, 170},     {0, 170, 0},    {0, 170, 170},  {170, 0, 0},   {170, 0, 170},
    {170, 85, 0},  {170, 170, 170}, {85, 85, 85},   {85, 85, 255},  {85, 255, 85}, {85, 255, 255},
    {255, 85, 85}, {255, 85, 255},  {255, 255, 85}, {255, 255, 255}};

enum { kFrameColor = 11, kAxisColor = 15, kCurveColor = 15 };

static unsigned char screen[kHeight][kWidth];

/* The plot square at the right of the screen, as velmora lays it out for
 * ASPECT 1: rows 1..478, columns 161..638, a frame one pixel outside. */
static const int kPlotLeft = 161, kPlotTop = 1, kPlotRight = 638, kPlotBottom = 478;
static const int kLast = 477;
static const double kMin = -5, kMax = 5;

/* The start-up cubic x^3 + 3xy^2 - 2x^2y - y^3 + 4x^2 + 2xy - 6x + y + 0.1076. */
static const double X3 = 1, XY2 = 3, X2Y = -2, Y3 = -1, X2 = 4, XY = 2, Y2 = 0, X1 = -6, Y1 = 1,
                    Const = 0.1076;

/* A pixel of the plot viewport (column, row from its top left), clipped. */
static void PlotPixel(long column, long row, unsigned char color) {
  if (column < 0 || row < 0 || column > kPlotRight - kPlotLeft || row > kPlotBottom - kPlotTop)
    return;
  screen[kPlotTop + row][kPlotLeft + column] = color;
}

/* The real roots of a t^3 + b t^2 + c t + d in closed form: Cardano's formula
 * for one real root, the trigonometric form for three; lower degrees when the
 * leading coefficients vanish. Returns how many were written to t. */
static int SolveCubic(double a, double b, double c, double d, double t[3]) {
  if (a == 0) {
    if (b == 0) {
      if (c == 0) return 0;
      t[0] = -d / c;
      return 1;
    }
    const double disc = c * c - 4 * b * d;
    if (disc < 0) return 0;
    const double s = sqrt(disc);
    t[0] = (-c - s) / (2 * b);
    t[1] = (-c + s) / (2 * b);
    return 2;
  }
  const double p = b / a, q = c / a, r = d / a;
  const double shift = p / 3;
  const double depressed_p = q - p * p / 3;
  const double depressed_q = 2 * p * p * p / 27 - p * q / 3 + r;
  const double half_q = depressed_q / 2, third_p = depressed_p / 3;
  const double disc = half_q * half_q + third_p * third_p * third_p;
  if (disc > 0) {
    const double s = sqrt(disc);
    t[0] = cbrt(-half_q + s) + cbrt(-half_q - s) - shift;
    return 1;
  }
  if (third_p == 0) {
    t[0] = -shift;
    return 1;
  }
  const double m = 2 * sqrt(-third_p);
  double cosine = -half_q / (-third_p * sqrt(-third_p));
  if (cosine > 1) cosine = 1;
  if (cosine < -1) cosine = -1;
  const double angle = acos(cosine) / 3;
  for (int k = 0; k < 3; ++k) t[k] = m * cos(angle - 2 * kPi * k / 3) - shift;
  return 3;
}

static void DrawFrameAndAxes(double per_pixel) {
  for (int x = kPlotLeft - 1; x <= kPlotRight + 1; ++x) {
    screen[kPlotTop - 1][x] = kFrameColor;
    screen[kPlotBottom + 1][x] = kFrameColor;
  }
  for (int y = kPlotTop - 1; y <= kPlotBottom + 1; ++y) {
    screen[y][kPlotLeft - 1] = kFrameColor;
    screen[y][kPlotRight + 1] = kFrameColor;
  }
  const long axis = lround((0 - kMin) / per_pixel);
  for (long k = 0; k <= kLast; ++k) {
    PlotPixel(axis, k, kAxisColor);
    PlotPixel(k, kPlotBottom - axis, kAxisColor);
  }
}

/* Column k: the cubic in y at x; row k: the cubic in x at y. */
static void Sweeps(double per_pixel) {
  double roots[3];
  for (long k = 0; k <= kLast; ++k) {
    const double x = k * per_pixel + kMin;
    const int n = SolveCubic(Y3, XY2 * x + Y2, X2Y * x * x + XY * x + Y1,
                             X3 * x * x * x + X2 * x * x + X1 * x + Const, roots);
    for (int i = 0; i < n; ++i) {
      PlotPixel(k, kPlotBottom - lround((roots[i] - kMin) / per_pixel), kCurveColor);
    }
  }
  for (long k = 0; k <= kLast; ++k) {
    const double y = k * per_pixel + kMin;
    const int n = SolveCubic(X3, X2Y * y + X2, XY2 * y * y + XY * y + X1,
                             Y3 * y * y * y + Y2 * y * y + Y1 * y + Const, roots);
    for (int i = 0; i < n; ++i) {
      PlotPixel(lround((roots[i] - kMin) / per_pixel), kPlotBottom - k, kCurveColor);
    }
  }
}

static int WritePng(const char* path) {
  FILE* file = fopen(path, "wb");
  if (!file) {
    perror(path);
    return 1;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
  png_infop info = png ? png_create_info_struct(png) : NULL;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    fprintf(stderr, "%s: the PNG could not be written\n", path);
    png_destroy_write_struct(&png, &info);
    fclose(file);
    return 1;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, kWidth, kHeight, 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, kPalette, 16);
  png_write_info(png, info);
  png_set_packing(png);
  for (int y = 0; y < kHeight; ++y) png_write_row(png, screen[y]);
  png_write_end(png, NULL);
  png_destroy_write_struct(&png, &info);
  return fclose(file) == 0 ? 0 : 1;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
    return 2;
  }
  const double per_pixel = (kMax - kMin) / kLast;
  memset(screen, 0, sizeof screen);
  DrawFrameAndAxes(per_pixel);
  Sweeps(per_pixel);
  return WritePng(argv[1]);
}
