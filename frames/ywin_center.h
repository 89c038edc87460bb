// Places a window centred over another window, or over the work area, so that
// it stays inside the work area.
#pragma once

class YWin0;

// Centres the window over the reference (the work area when null), shifted by
// dx, dy; pushed back inside the work area's right and bottom, then its left
// and top.
void YWin_CenterOver(YWin0* reference, YWin0* window, int dx, int dy);
