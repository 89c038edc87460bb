// The empty columns and rows around a chart's content (stitches and back
// stitches), which the chart size dialog's fit button cuts away.
#pragma once

#include "foundation/ygeom.h"

class YStitch;

// The margins in picture pixels: left, top, right, bottom. A pixel counts as
// content when its colour differs from the view's background value; every
// line of the view counts with its box. All four are 0 for an empty chart or
// a view without a picture, and never below 0.
YRect YMyWin_GetContentMargins(YStitch& view);
