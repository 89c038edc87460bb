// The pixel-tool view: construction, tool classes, cursors, tool changes and
// the live previews.
#include "imaging/ypbox.h"

#include "imaging/yadib_draw.h"
#include "window/ydc.h"
#include "window/ygdiobj.h"
#include "window/yresdll.h"

#include <algorithm>
#include <cstring>

namespace {

// The order must match the indices that CursorIndex returns.
constexpr const char* kToolCursorNames[YPBox::kCursorCount] = {
    "IDC_PENCIL",         "IDC_BRUSH",          "IDC_ERASER",
    "IDC_FILL",           "IDC_PENCIL_LINE",    "IDC_PENCIL_FRAME",
    "IDC_PENCIL_BOXFILL", "IDC_PENCIL_ELLIPSE", "IDC_PENCIL_ELLIPSEFILL"};

// The rectangle of the source into the scratch at (0, 0), row by row.
void CopyPart(const YDIB& source, YDIB* scratch, const YRect& part) {
    const int bpp = source.BitsPerPixel();
    const int w = part.right - part.left + 1;
    // Whole-byte pixels of equal depth are copied as row slices; at 32 bits a part starting at x =
    // 10 skips 40 bytes. Other depths go pixel by pixel. The part's edges are inclusive, and the
    // caller must make sure it fits the scratch.
    if (bpp % 8 == 0 && scratch->BitsPerPixel() == bpp) {
        const std::size_t bytes = static_cast<std::size_t>(w) * (bpp / 8);
        const std::size_t skip = static_cast<std::size_t>(part.left) * (bpp / 8);
        for (int y = part.top; y <= part.bottom; ++y)
            std::memcpy(scratch->RowBits(y - part.top), source.RowBits(y) + skip, bytes);
        return;
    }
    for (int y = part.top; y <= part.bottom; ++y)
        for (int x = part.left; x <= part.right; ++x)
            scratch->SetPixel(x - part.left, y - part.top, source.GetPixel(x, y));
}

} // namespace

YPBox::YPBox() {
    YPBox_ParseBitPattern("1111", &patternValue, &patternLength);
}

YPBox::~YPBox() = default;

// An id that is no pixel tool gives kClassNone, for which EndToolOperation defers to the base
// class and DrawToolPreview draws nothing.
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

// Callers must test for -1 before indexing toolCursors.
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
    // The first cursor stands for the whole set; while it is null, a call loads all nine again.
    if (toolCursors[0]) return;
    for (int i = 0; i < kCursorCount; ++i)
        toolCursors[i] = YResDll_Cursor(kToolCursorNames[i]);
}

void YPBox::CompositeLayers(int, int, int, int) {}

void YPBox::SetTool(int newTool, int newShown) {
    if (toolFlags & kFlagArmed) {
        // DrawToolPreview draws nothing without the feedback flag, so it is cleared before the old
        // footprint's cells are repainted. This happens before the base class changes the tool.
        toolFlags &= ~kFlagFeedback;
        SetFrameMode(0);
        const YRect r = SelectionCells();
        RepaintRect(r.left, r.top, r.right, r.bottom);
    }
    YDBase::SetTool(newTool, newShown);
    toolFlags &= ~kFlagArmed;
    // Brush and eraser show their footprint before a press, so the scratch, the selection state
    // and the feedback flag that DrawToolPreview requires are all set up here.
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
    // Shape tools skip the base class. The flag and state are cleared before the redraw so that it
    // shows no preview, and the scratch is freed last.
    toolFlags &= ~kFlagFeedback;
    selectionState = 0;
    Redraw();
    FreeFloating();
}

void YPBox::RepaintWithoutFeedback(const YRect& rect) {
    // All flags are saved and written back, so feedback that was already off stays off, but a flag
    // changed during the repaint would be lost.
    const std::uint16_t flags = toolFlags;
    toolFlags &= ~kFlagFeedback;
    RepaintRect(rect.left, rect.top, rect.right, rect.bottom);
    toolFlags = flags;
}

// ---- Previews --------------------------------------------------------------------------------

void YPBox::DrawToolPreview(YDC* dc, const YRect& shown, const YRect&, const YRect& repaint,
                            const YRect&) {
    const ToolClass kind = ClassOf(tool);
    if (selectionState != 1 || !(toolFlags & kFlagFeedback)) return;
    if (kind != kClassBrush && kind != kClassShape) return;
    // The eraser shows the background value with either button. Only the first plane's value is
    // used for the preview.
    const bool back = (behaviour & kBehRightPress) || tool == kToolEraser;
    const std::uint32_t colour = back ? background[0] : foreground[0];
    if (tool == kToolBoxFill && !DrawsInLayout()) {
        YBrush solid(static_cast<COLORREF>(colour));
        // FillRect leaves out the right and bottom edges, while shown includes them: 10 to 19
        // becomes 10 to 20 and fills ten pixels.
        const RECT rc{shown.left, shown.top, shown.right + 1, shown.bottom + 1};
        FillRect(dc->Handle(), &rc, static_cast<HBRUSH>(solid.Handle()));
        return;
    }
    YADIB* base = GetBaseImage();
    YDIB* scratch = Record() ? Record()->floating.D() : nullptr;
    if (!base || !base->D() || !scratch || !scratch->Bits()) return;
    // Only the part of the selection that this pass shows goes through the scratch.
    const YRect cells = LayoutReach(SelectionCells());
    const YRect visible = GetVisibleImageRect();
    // The overlap of selection, repaint area and visible picture, with inclusive edges; no overlap
    // makes w or h zero or less.
    const YRect part{std::max({cells.left, repaint.left, visible.left}),
                     std::max({cells.top, repaint.top, visible.top}),
                     std::min({cells.right, repaint.right, visible.right}),
                     std::min({cells.bottom, repaint.bottom, visible.bottom})};
    const int w = part.right - part.left + 1, h = part.bottom - part.top + 1;
    // A part larger than the scratch is not drawn at all, so the scratch must be made large enough
    // beforehand by SetTool or EnsureScratch.
    if (w <= 0 || h <= 0 || w > scratch->Width() || h > scratch->Height()) return;
    // The shape is drawn over a copy of the picture, so the picture itself stays unchanged.
    CopyPart(*base->D(), scratch, part);
    const int c = CellSize();
    // Moves picture coordinates to the scratch. The result may reach outside it: with the part
    // starting at x = 20, a shape from 5 to 40 runs from -15 to 20.
    const auto at = [&](const YRect& r) {
        return YRect{r.left - part.left, r.top - part.top, r.right - part.left,
                     r.bottom - part.top};
    };
    if (DrawsInLayout()) {
        PreviewInLayout(kind, scratch, colour, part);
    } else if (kind == kClassBrush) {
        const YPBox_Footprint& f = tool == kToolBrush ? brush : eraser;
        const YRect r = at(cells);
        YPBox_StampBrush(f.shape, scratch, colour, c, r.left, r.top, r.right, r.bottom);
    } else {
        DrawShape(tool, scratch, colour, at(shapeRect));
    }
    const int bx = ViewX(repaint.left), by = ViewY(repaint.top);
    // Relative to the repaint area's corner. The right edge is one before the next pixel's start,
    // so magnified pixels are covered whole: if ViewX(x) were 8x, pixels 10 to 12 with repaint
    // starting at 10 would span 0 to 23.
    const YRect dst{ViewX(part.left) - bx, ViewY(part.top) - by, ViewX(part.right + 1) - bx - 1,
                    ViewY(part.bottom + 1) - by - 1};
    DrawFloating(dc, 0, dst, {0, 0, w - 1, h - 1});
}

void YPBox::EnsureScratch(int width, int height) {
    const YRect visible = GetVisibleImageRect();
    const int margin = 4 * CellSize();
    // The preview never needs more than the visible part, so a huge shape does not cost a huge
    // scratch. With 10-pixel cells and 200 visible pixels, a width of 1000 is cut to 240.
    const int w = std::min(width, visible.right - visible.left + 1 + margin);
    const int h = std::min(height, visible.bottom - visible.top + 1 + margin);
    const YDIB* d = Record() ? Record()->floating.D() : nullptr;
    // A scratch that is already large enough is kept, which avoids making a new one on each call
    // as a shape changes size.
    if (d && d->Bits() && d->Width() >= w && d->Height() >= h) return;
    CreateFloating(w, h);
}
