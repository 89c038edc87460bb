// The pixel-tool view: construction, tool classes, cursors, tool changes and
// the live previews.
#include "imaging/ypbox.h"

#include "imaging/yadib_draw.h"
#include "window/ydc.h"
#include "window/ygdiobj.h"
#include "window/yresdll.h"

#include <algorithm>

namespace {

constexpr const char* kToolCursorNames[YPBox::kCursorCount] = {
    "IDC_PENCIL",         "IDC_BRUSH",          "IDC_ERASER",
    "IDC_FILL",           "IDC_PENCIL_LINE",    "IDC_PENCIL_FRAME",
    "IDC_PENCIL_BOXFILL", "IDC_PENCIL_ELLIPSE", "IDC_PENCIL_ELLIPSEFILL"};

} // namespace

YPBox::YPBox() {
    toolFlags &= ~0xF;
    YPBox_ParseBitPattern("1111", &patternValue, &patternLength);
}

YPBox::~YPBox() = default;

YPBox::ToolClass YPBox::ClassOf(int id) {
    switch (id) {
    case kToolPencil:
        return kClassPencil;
    case kToolBrush:
    case kToolEraser:
        return kClassBrush;
    case kToolLine:
    case kToolBoxFill:
    case kToolFrame:
    case kToolEllipseFill:
    case kToolEllipse:
        return kClassShape;
    case kToolFill:
        return kClassFill;
    default:
        return kClassNone;
    }
}

int YPBox::CursorIndex(int id) {
    switch (id) {
    case kToolPencil:
        return 0;
    case kToolBrush:
        return 1;
    case kToolEraser:
        return 2;
    case kToolFill:
        return 3;
    case kToolLine:
        return 4;
    case kToolFrame:
        return 5;
    case kToolBoxFill:
        return 6;
    case kToolEllipse:
        return 7;
    case kToolEllipseFill:
        return 8;
    default:
        return -1;
    }
}

void YPBox::LoadToolCursors() {
    if (toolCursors[0]) return;
    for (int i = 0; i < kCursorCount; ++i)
        toolCursors[i] = YResDll_Cursor(kToolCursorNames[i]);
}

void YPBox::CompositeLayers(int, int, int, int) {}

void YPBox::SetTool(int newTool, int newShown) {
    if (toolFlags & kFlagArmed) {
        toolFlags &= ~kFlagFeedback;
        SetFrameMode(0);
        const YRect r = SelectionCells();
        RepaintRect(r.left, r.top, r.right, r.bottom);
    }
    YDBase::SetTool(newTool, newShown);
    toolFlags &= ~kFlagArmed;
    if (ClassOf(newTool) == kClassBrush) {
        CreateFloating(90, 90);
        selectionState = 1;
        SetFrameMode(2);
        toolFlags |= kFlagFeedback | kFlagArmed;
    }
    toolFlags &= ~kFlagLineConstraint;
    if (newTool == kToolLine) toolFlags |= kFlagLineConstraint;
}

void YPBox::EndToolOperation(int endedTool) {
    if (ClassOf(endedTool) != kClassShape) {
        YDBase::EndToolOperation(endedTool);
        return;
    }
    toolFlags &= ~kFlagFeedback;
    selectionState = 0;
    Redraw();
    FreeFloating();
}

void YPBox::RepaintWithoutFeedback(const YRect& rect) {
    const std::uint16_t flags = toolFlags;
    toolFlags &= ~kFlagFeedback;
    RepaintRect(rect.left, rect.top, rect.right, rect.bottom);
    toolFlags = flags;
}

// ---- Previews --------------------------------------------------------------------------------

void YPBox::DrawToolPreview(YDC* dc, const YRect& shown, const YRect&, const YRect&, const YRect&) {
    const ToolClass kind = ClassOf(tool);
    if (selectionState != 1 || !(toolFlags & kFlagFeedback)) return;
    if (kind != kClassBrush && kind != kClassShape) return;
    const bool back = (behaviour & kBehRightPress) || tool == kToolEraser;
    const std::uint32_t colour = back ? background[0] : foreground[0];
    if (tool == kToolBoxFill) {
        YBrush solid(static_cast<COLORREF>(colour));
        const RECT rc{shown.left, shown.top, shown.right + 1, shown.bottom + 1};
        FillRect(dc->Handle(), &rc, static_cast<HBRUSH>(solid.Handle()));
        return;
    }
    YADIB* base = GetBaseImage();
    YDIB* scratch = Record() ? Record()->floating.D() : nullptr;
    if (!base || !base->D() || !scratch || !scratch->Bits()) return;
    const int c = CellSize();
    const YRect cells = SelectionCells();
    const int w = cells.right - cells.left + 1, h = cells.bottom - cells.top + 1;
    if (w > scratch->Width() || h > scratch->Height()) return;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            scratch->SetPixel(x, y, base->D()->GetPixel(cells.left + x, cells.top + y));
    if (kind == kClassBrush) {
        const YPBox_Footprint& f = tool == kToolBrush ? brush : eraser;
        YPBox_StampBrush(f.shape, scratch, colour, c, 0, 0, w - 1, h - 1);
    } else {
        const YRect at{shapeRect.left - cells.left, shapeRect.top - cells.top,
                       shapeRect.right - cells.left, shapeRect.bottom - cells.top};
        DrawShape(tool, scratch, colour, at);
    }
    DrawFloating(dc, 0, shown, {0, 0, w - 1, h - 1});
}
