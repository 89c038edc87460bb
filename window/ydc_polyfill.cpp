/*
 * Gathers the corners in the order given and hands them to YDC_FillPolygon with their count.
 */
#include "window/ydc_polyfill.h"

#include "window/ydraw.h"

void YDC_FillTriangle(YDC* dc, POINT p1, POINT p2, POINT p3) {
    const POINT points[] = {p1, p2, p3};
    YDC_FillPolygon(dc, points, 3);
}

void YDC_FillQuad(YDC* dc, POINT p1, POINT p2, POINT p3, POINT p4) {
    const POINT points[] = {p1, p2, p3, p4};
    YDC_FillPolygon(dc, points, 4);
}
