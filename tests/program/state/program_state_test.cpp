// SPDX-License-Identifier: GPL-3.0-or-later
// The start values of the program state: the equation, the region, the flags
// and the remembered save answers.
#include "program/state/program_state.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>

namespace velmora::program {

namespace {

// Checks the start values that LoadDefaults gives to the single program state reached through
// State(). Tests overwrite the fields with other values, call LoadDefaults and read the same state
// again, so none relies on the order in which they run. The coefficients go through one
// parameterized test that picks the field by pointer to member, while region, flags and save
// answers are checked together. A separate test fixes the memory layout of the equation record.
struct CoefficientDefault {
  const char* name;
  Real CubicEquation::*field;
  double value;
};

void PrintTo(const CoefficientDefault& c, std::ostream* os) { *os << c.name << " = " << c.value; }

class EquationDefaults : public ::testing::TestWithParam<CoefficientDefault> {};

TEST_P(EquationDefaults, LoadDefaultsSetsTheCoefficient) {
  // The member access binds tighter than .*, so this reads as Equation.*(GetParam().field). The
  // stored 1234 matches no expected value, so a coefficient that LoadDefaults missed would show
  // up.
  State().Equation.*GetParam().field = 1234;
  LoadDefaults();
  EXPECT_EQ(State().Equation.*GetParam().field, Real(GetParam().value)) << GetParam().name;
}

// The last argument turns each name into the test's suffix, such as X3 or Const, so names must be
// unique and free of spaces and punctuation.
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
  // The order matters beyond this record: a brace list such as {c[0], ..., c[9]} fills the fields
  // by position, so moving one would silently swap coefficients.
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
  // Binding a reference matters: a copy would keep the values set here and never show what
  // LoadDefaults changed.
  ProgramState& s = State();
  // All seven region fields get the same 9, so their order in the list plays no part.
  s.Region = {9, 9, 9, 9, 9, 9, 9};
  s.DrawAxes = false;
  s.RowSweepDone = s.OverflowFlag = s.QuitFlag = true;
  s.SaveDir = "C:\\DISEGNI";
  s.NamesFileBase = "altri";

  LoadDefaults();

  // The two descriptions of the region agree at the start: centre 0 and radius 5 give 0 - 5 = -5
  // and 0 + 5 = 5 on both axes.
  EXPECT_EQ(s.Region.CentreX, Real(0));
  EXPECT_EQ(s.Region.CentreY, Real(0));
  EXPECT_EQ(s.Region.Radius, Real(5));
  EXPECT_EQ(s.Region.XMin, Real(-5));
  EXPECT_EQ(s.Region.XMax, Real(5));
  EXPECT_EQ(s.Region.YMin, Real(-5));
  EXPECT_EQ(s.Region.YMax, Real(5));
  EXPECT_TRUE(s.DrawAxes);
  EXPECT_FALSE(s.RowSweepDone);
  EXPECT_FALSE(s.OverflowFlag);
  EXPECT_FALSE(s.QuitFlag);
  EXPECT_EQ(s.SaveDir, "");
  EXPECT_EQ(s.NamesFileBase, "disegni");
}

}  // namespace

}  // namespace velmora::program
