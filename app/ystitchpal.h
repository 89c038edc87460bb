// The main window's thread palette: the palette grid of the current thread
// palette (control 201).
#pragma once

#include "imaging/ypalwin.h"

class YStitchPal : public YPalWin {};

class YMyWin;

// Palette markers: cells of the colour get 1, cells of a colour in the main
// window's colour list 2; other cells keep theirs.
void YStitchPal_MarkChartColors(YStitchPal* palette, const YMyWin& win, COLORREF colour);
