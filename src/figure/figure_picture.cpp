// The plain figure: the sweeps over pixel columns and rows with the sound
// real roots of numeric/line_roots.h (its families prepared once for the
// whole sweep), then the critical lines, the double
// line and the singular points of the exact analysis.
#include "figure/figure_picture.h"

#include <cmath>

namespace {

constexpr vpc::Rgb kPalette[] = {{255, 255, 255}, {0, 0, 0}, {0xA0, 0xA0, 0xA0}, {255, 0, 0}};

// The offsets of the ring around a singular point: the pixels at a distance
// of 2 to sqrt(5), a ring 5 pixels across.
constexpr int kRing[][2] = {{-2, -1}, {-2, 0}, {-2, 1}, {2, -1}, {2, 0}, {2, 1},
                            {-1, -2}, {0, -2}, {1, -2}, {-1, 2}, {0, 2}, {1, 2}};

struct Canvas {
  const FigureRequest& request;
  PalettePicture& picture;
  long double columns_per_x, rows_per_y;
  // The curve along the columns and along the rows, made ready once.
  PreparedLineFamily columns, rows;

  // The pixel column of x and row of y, nearest; far outside as -1.
  long Column(long double x) const {
    return Pixel((x - request.x_min) * columns_per_x, picture.width_px);
  }
  long Row(long double y) const {
    return Pixel((request.y_max - y) * rows_per_y, picture.height_px);
  }
  static long Pixel(long double u, int size) {
    if (!(u > -1 && u < size)) return -1;
    return std::lround(u);
  }
  long double ColumnX(int k) const {
    return request.x_min + k * (request.x_max - request.x_min) / (picture.width_px - 1);
  }
  long double RowY(int r) const {
    return request.y_max - r * (request.y_max - request.y_min) / (picture.height_px - 1);
  }
  void Set(long column, long row, uint8_t color) {
    if (column < 0 || row < 0 || column >= picture.width_px || row >= picture.height_px) return;
    picture.At(int(column), int(row)) = color;
  }
  void FillColumn(long column, uint8_t color) {
    for (long r = 0; r < picture.height_px; ++r) Set(column, r, color);
  }
  void FillRow(long row, uint8_t color) {
    for (long k = 0; k < picture.width_px; ++k) Set(k, row, color);
  }
};

// The curve on the column (or row) `line` at x (or y) = v: a black pixel at
// each real root, the whole line when the curve contains it. The roots are
// asked to a quarter of a pixel.
void SweepLineAt(Canvas& c, bool column, const PreparedLineFamily& family, long double v,
                 long line) {
  const FigureRequest& r = c.request;
  const long double span = column ? r.y_max - r.y_min : r.x_max - r.x_min;
  const int pixels = column ? c.picture.height_px : c.picture.width_px;
  LineRoots roots;
  if (!FindPreparedLineRoots(family, v, span / (pixels - 1) / 4, nullptr, 0, roots)) return;
  if (roots.IdenticallyZero)
    column ? c.FillColumn(line, kFigureBlack) : c.FillRow(line, kFigureBlack);
  for (int i = 0; i < roots.Count; ++i) {
    const long double t = roots.Roots[i].Value;
    column ? c.Set(line, c.Row(t), kFigureBlack) : c.Set(c.Column(t), line, kFigureBlack);
  }
}

void DrawAxes(Canvas& c) {
  const FigureRequest& r = c.request;
  if (r.y_min < 0 && r.y_max > 0) c.FillRow(c.Row(0), kFigureGrey);
  if (r.x_min < 0 && r.x_max > 0) c.FillColumn(c.Column(0), kFigureGrey);
}

// The rings first, so that the curve drawn afterwards stays black where it
// crosses them.
void DrawRings(Canvas& c, const CurveFacts& facts) {
  for (const SingularPoint& p : facts.singular_points) {
    const long column = c.Column(p.x), row = c.Row(p.y);
    if (column < 0 || row < 0) continue;
    for (const auto& d : kRing) c.Set(column + d[0], row + d[1], kFigureRed);
  }
}

// The critical lines at their exact positions, the points where the curve
// touches them, the double line, and the singular points.
void DrawFacts(Canvas& c, const CurveFacts& facts) {
  for (const CriticalLine& line : facts.critical_x) {
    const long column = c.Column(line.value);
    if (line.whole_line) c.FillColumn(column, kFigureBlack);
    SweepLineAt(c, true, c.columns, line.value, column);
    for (double y : line.touching) c.Set(column, c.Row(y), kFigureBlack);
  }
  if (c.request.rows) {
    for (const CriticalLine& line : facts.critical_y) {
      const long row = c.Row(line.value);
      if (line.whole_line) c.FillRow(row, kFigureBlack);
      SweepLineAt(c, false, c.rows, line.value, row);
      for (double x : line.touching) c.Set(c.Column(x), row, kFigureBlack);
    }
  }
  for (const SingularLine& line : facts.singular_lines) {
    // a x + b y + c = 0 on every column it is not parallel to, and on every row.
    if (line.b != 0) {
      for (int k = 0; k < c.picture.width_px; ++k) {
        c.Set(k, c.Row((-line.c - line.a * c.ColumnX(k)) / line.b), kFigureBlack);
      }
    }
    if (line.a != 0 && c.request.rows) {
      for (int r = 0; r < c.picture.height_px; ++r) {
        c.Set(c.Column((-line.c - line.b * c.RowY(r)) / line.a), r, kFigureBlack);
      }
    }
    if (line.b == 0) c.FillColumn(c.Column(-line.c / line.a), kFigureBlack);
  }
  for (const SingularPoint& p : facts.singular_points) {
    c.Set(c.Column(p.x), c.Row(p.y), kFigureBlack);
  }
}

}  // namespace

CurveCoefficients NearestCoefficients(const ExactCubic& cubic) {
  CurveCoefficients curve;
  long double* fields[kCoefficientCount] = {&curve.X3, &curve.XY2,  &curve.X2Y, &curve.Y3,
                                            &curve.X2, &curve.XY,   &curve.Y2,  &curve.X1,
                                            &curve.Y1, &curve.Const};
  for (int k = 0; k < kCoefficientCount; ++k) *fields[k] = NearestDouble(cubic.coefficients[k]);
  return curve;
}

PalettePicture DrawFigure(const FigureRequest& request) {
  PalettePicture picture;
  picture.width_px = request.width_px;
  picture.height_px = request.height_px;
  picture.indices.assign(size_t(request.width_px) * size_t(request.height_px), kFigureWhite);
  picture.palette.assign(std::begin(kPalette), std::end(kPalette));
  Canvas c{request,
           picture,
           (request.width_px - 1) / (request.x_max - request.x_min),
           (request.height_px - 1) / (request.y_max - request.y_min),
           {},
           {}};
  PrepareLineFamily(ColumnFamily(request.curve), c.columns);
  PrepareLineFamily(RowFamily(request.curve), c.rows);

  if (request.axes) DrawAxes(c);
  const bool facts = request.facts && request.curve_facts;
  if (facts) DrawRings(c, *request.curve_facts);

  for (int k = 0; k < request.width_px; ++k) SweepLineAt(c, true, c.columns, c.ColumnX(k), k);
  if (request.rows) {
    for (int r = 0; r < request.height_px; ++r) SweepLineAt(c, false, c.rows, c.RowY(r), r);
  }
  if (facts) DrawFacts(c, *request.curve_facts);
  return picture;
}
