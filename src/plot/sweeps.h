// The column and row sweeps that draw the curve point by point.
#pragma once

// On the plot viewport of the frame just set up, for each pixel column from
// the left: the equation as a cubic in y at that column's x, one pixel in
// colour 15 for every real root that has a pixel. The keyboard is read once
// per column; Esc stops the sweep there, any other character is dropped.
void SweepColumns();
// The same for each pixel row from the bottom, the cubic in x at that row's
// y. Sets RowSweepDone when it ran to the end, not when Esc stopped it.
void SweepRows();
