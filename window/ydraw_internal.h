// Helpers shared by the drawing primitives' sources.
#pragma once

#include "platform/wingdi.h"
#include "platform/wingdiplus.h"
#include "window/ygdiobj.h"

class YDC;
class YGraphics;

namespace ydraw {

// The device context's GDI+ binding, null when it draws with GDI.
YGraphics* Binding(YDC* dc);
bool CanDraw(YDC* dc);
// Toward zero, clamped into the int range (NaN gives 0).
int Truncate(double value);
Gdiplus::ARGB ToArgb(COLORREF colour);

// The temporary border pen of a GDI fill: width 1 in the selected brush's
// colour; when it goes, the pen slot holds its initial pen again.
class FillPen {
public:
    explicit FillPen(YDC* dc);

private:
    YPen pen_;
};

} // namespace ydraw
