// The column and row sweeps that draw the curve point by point.
#pragma once

void SweepColumns();
void SweepRows();
