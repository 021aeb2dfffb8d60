// SPDX-License-Identifier: GPL-3.0-or-later
// The start values of the equation and of every shared setting.
#include "program/shell/equation.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>

namespace {

// Checks that LoadDefaults puts the equation and the shared settings back to their start values,
// whatever they held before. Each of those tests first stores values that differ from the expected
// ones, then calls LoadDefaults and compares. The settings are globals, so this also keeps a test
// independent of what an earlier one left behind. One parameterized body serves the ten
// coefficients, reaching each through a pointer to member; the layout test only looks at field
// offsets.
struct CoefficientDefault {
  const char* name;
  Real CubicEquation::*field;
  double value;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct; without it a failing parameter is printed as raw bytes.
void PrintTo(const CoefficientDefault& c, std::ostream* os) { *os << c.name << " = " << c.value; }

class EquationDefaults : public ::testing::TestWithParam<CoefficientDefault> {};

TEST_P(EquationDefaults, LoadDefaultsSetsTheCoefficient) {
  // 1234 is no coefficient's default. Y2 shows the need: its default is 0, which a zeroed global
  // would hold even if LoadDefaults skipped it.
  Equation.*GetParam().field = 1234;
  LoadDefaults();
  // The expected double is converted to Real first, so 0.1076 is compared after the same rounding
  // as a stored coefficient.
  EXPECT_EQ(Equation.*GetParam().field, Real(GetParam().value)) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Coefficients, EquationDefaults,
                         ::testing::Values(CoefficientDefault{"X3", &CubicEquation::X3, 1},
                                           CoefficientDefault{"XY2", &CubicEquation::XY2, 3},
                                           CoefficientDefault{"X2Y", &CubicEquation::X2Y, -2},
                                           CoefficientDefault{"Y3", &CubicEquation::Y3, -1},
                                           CoefficientDefault{"X2", &CubicEquation::X2, 4},
                                           CoefficientDefault{"XY", &CubicEquation::XY, 2},
                                           CoefficientDefault{"Y2", &CubicEquation::Y2, 0},
                                           CoefficientDefault{"X1", &CubicEquation::X1, -6},
                                           CoefficientDefault{"Y1", &CubicEquation::Y1, 1},
                                           CoefficientDefault{"Const", &CubicEquation::Const,
                                                              0.1076}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EquationRecord, HoldsTheTenCoefficientsInTermOrder) {
  // x^3, xy^2, x^2y, y^3, x^2, xy, y^2, x, y, constant
  const std::size_t step = sizeof(Real);
  // Offsets are counted in whole Reals, so swapped fields or padding between them both fail here.
  EXPECT_EQ(offsetof(CubicEquation, X3), 0 * step);
  EXPECT_EQ(offsetof(CubicEquation, XY2), 1 * step);
  EXPECT_EQ(offsetof(CubicEquation, X2Y), 2 * step);
  EXPECT_EQ(offsetof(CubicEquation, Y3), 3 * step);
  EXPECT_EQ(offsetof(CubicEquation, X2), 4 * step);
  EXPECT_EQ(offsetof(CubicEquation, XY), 5 * step);
  EXPECT_EQ(offsetof(CubicEquation, Y2), 6 * step);
  EXPECT_EQ(offsetof(CubicEquation, X1), 7 * step);
  EXPECT_EQ(offsetof(CubicEquation, Y1), 8 * step);
  EXPECT_EQ(offsetof(CubicEquation, Const), 9 * step);
}

TEST(SharedSettings, LoadDefaultsSetsEveryStartValue) {
  // 9 is none of the numbers expected below (0, 5 and -5), and each flag gets the opposite of its
  // default.
  CentreX = CentreY = 9;
  Radius = XMin = XMax = YMin = YMax = 9;
  DrawAxes = false;
  RowSweepDone = OverflowFlag = QuitFlag = true;
  SaveDir = "C:\\DISEGNI";
  NamesFileBase = "altri";

  LoadDefaults();

  EXPECT_EQ(CentreX, Real(0));
  EXPECT_EQ(CentreY, Real(0));
  EXPECT_EQ(Radius, Real(5));
  EXPECT_EQ(XMin, Real(-5));
  EXPECT_EQ(XMax, Real(5));
  EXPECT_EQ(YMin, Real(-5));
  EXPECT_EQ(YMax, Real(5));
  EXPECT_TRUE(DrawAxes);
  EXPECT_FALSE(RowSweepDone);
  EXPECT_FALSE(OverflowFlag);
  EXPECT_FALSE(QuitFlag);
  EXPECT_EQ(SaveDir, "");
  EXPECT_EQ(NamesFileBase, "disegni");
}

}  // namespace
