#include "chart/ystitch.h"

void YStitch::DrawOverlay(YDC*, const YRect&, const YRect&) {}

void YStitch::BuildLineKindPoints(YShapePoints& points, int lineKind, int variant) {
    YPBoxV::BuildLineKindPoints(points, lineKind, variant);
}
