// Painting the line layer into the back buffer: the lines, the line being
// drawn, the template, the rubber band and the selection handles.
#include "imaging/ypboxv.h"

#include "window/ydc.h"
#include "window/ydraw.h"
#include "window/ygdiobj.h"
#include "window/ygraphics.h"

#include <algorithm>

namespace {

YRect Inset(const YShape_Sels& h, int d) {
    return {h.left + d, h.top + d, h.right - d, h.bottom - d};
}

} // namespace

void YPBoxV::DrawVectorLayer(YDC* dc, const YRect&, const YRect&, const YRect& repaint,
                             const YRect& buffer) {
    const double u = unitScale > 0 ? unitScale : 1.0;
    // The owner's flags (shaded lines) stay; the frame mode is the paint's own.
    const std::uint16_t kept = drawParams.flags & ~YShape_DrawParams::kFrameModeMask;
    drawParams = YShape_DrawParams{};
    drawParams.flags = kept;
    drawParams.originX = static_cast<int>(repaint.left / u);
    drawParams.originY = static_cast<int>(repaint.top / u);
    drawParams.SetZoom(ScaledZoomX(), ScaledZoomY());
    drawParams.unit = vectorUnit;
    drawParams.penFactor = 1.0;
    drawParams.referenceScale = unitScale;
    drawParams.clipLeft = buffer.left;
    drawParams.clipTop = buffer.top;
    drawParams.clipRight = buffer.right;
    drawParams.clipBottom = buffer.bottom;
    // Binding the graphics takes every object out of the device context, the
    // bitmap of a memory context too; it goes back in for the GDI parts below.
    YGDIOBJ* bitmap = dc ? dc->SlotObject(YDC::kSlotBitmap) : nullptr;
    {
        YGraphics graphics(dc);
        shapes.Draw(dc, drawParams);
        if ((toolFlags & kFlagFeedback) && current) {
            YShape_DrawParams framed = drawParams;
            framed.flags =
                static_cast<std::uint16_t>((framed.flags & ~YShape_DrawParams::kFrameModeMask) | 1);
            current->Draw(dc, framed);
        }
        if ((lineFlags & kLineTemplate) && templateShape && !templateAway_)
            templateShape->Draw(dc, drawParams);
    }
    if (!dc) return;
    if (bitmap) dc->Select(bitmap);
    // Band and handles are in view pixels; the buffer starts at the repaint's corner.
    const int bx = ViewX(repaint.left), by = ViewY(repaint.top);
    if (lineFlags & kLineBand) {
        const YRect v = ImageToClientRect(shapeRect);
        const RECT band{std::min(v.left, v.right) - bx, std::min(v.top, v.bottom) - by,
                        std::max(v.left, v.right) - bx + 1, std::max(v.top, v.bottom) - by + 1};
        YDC_DrawFocusRect(dc, 0, band);
    }
    if (handles.GetCount() == 0) return;
    YPen white(1, 0xFFFFFF), black(1, 0);
    YBrush blackBrush(0), nullBrush;
    for (YListNode* node = handles.GetHead(); node; node = node->next) {
        YShape_Sels h = *static_cast<const YShape_Sels*>(node->item);
        h.left -= bx;
        h.right -= bx;
        h.top -= by;
        h.bottom -= by;
        DrawHandles(h, dc, &white, &black, &blackBrush, &nullBrush);
    }
    dc->DeselectSlot(YDC::kSlotPen);
    dc->DeselectSlot(YDC::kSlotBrush);
}

void YPBoxV::DrawHandles(const YShape_Sels& h, YDC* dc, YPen* white, YPen* black,
                         YBrush* blackBrush, YBrush* nullBrush) {
    switch (h.kind) {
    case kHandleSingle:
    case kHandleEach:
        for (int i = 0; i < 3; ++i) {
            dc->Select(i == 1 ? black : white);
            YDC_DrawFrame(dc, Inset(h, i));
        }
        break;
    case kHandleBox:
        dc->Select(white);
        YDC_DrawFrame(dc, Inset(h, 0));
        dc->Select(blackBrush);
        YDC_FillRect(dc, Inset(h, 1));
        break;
    case kHandleLastLine:
        dc->Select(nullBrush);
        for (int i = 0; i < 3; ++i) {
            dc->Select(i == 1 ? black : white);
            YDC_DrawEllipse(dc, Inset(h, i));
        }
        break;
    default:
        break;
    }
}
