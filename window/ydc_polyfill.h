// Filled triangles and quadrilaterals: polygons of three and four points
// through YDC_FillPolygon, with the current brush (GDI) or the binding's brush
// (GDI+).
#pragma once

#include "platform/wingdi.h"

class YDC;

void YDC_FillTriangle(YDC* dc, POINT p1, POINT p2, POINT p3);
void YDC_FillQuad(YDC* dc, POINT p1, POINT p2, POINT p3, POINT p4);
