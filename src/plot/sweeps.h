// The column and row sweeps that draw the curve point by point.
#pragma once

// On the plot viewport of the frame just set up, for each pixel column from
// the left: the equation as a cubic in y at that column's x, solved in closed
// form and soundly (numeric/line_roots.h). Each closed-form real root within
// a pixel of a sound root gets its pixel in colour 15, each sound root with no
// such closed-form root gets its own, closed-form roots with no sound root
// near are dropped, and a column on which the equation vanishes identically
// is drawn whole. The keyboard is read once per column; Esc stops the sweep
// there, any other character is dropped.
void SweepColumns();
// The same for each pixel row from the bottom, the cubic in x at that row's
// y. Sets RowSweepDone when it ran to the end, not when Esc stopped it.
void SweepRows();
