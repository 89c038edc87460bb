// Footprints of the brush and the eraser, the half-drop edge fix and the
// pencil, brush and eraser strokes.
#include "imaging/yadib_draw.h"
#include "imaging/ypbox.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Goes into both pattern arguments of YADIB_DrawLine, so strokes ignore patternValue and
// patternLength, which DrawShape passes for the shape tools.
constexpr std::uint32_t kSolid = 0xFFFFFFFFu;

// Rounds towards minus infinity where plain division rounds towards zero, so positions left of or
// above the origin keep to the cell grid: -1 over 2 gives -((1 + 1) / 2) = -1, not 0. The divisor
// must be positive.
int FloorDiv(int v, int c) {
    return v >= 0 ? v / c : -((-v + c - 1) / c);
}

// The extents count cells on either side of the cell that starts at x, y; the result is in pixels,
// with right and bottom inclusive. With c = 2, left = 0 and right = 1, x = 10 gives 10 to 13.
YRect FootprintAt(int c, int left, int top, int right, int bottom, int x, int y) {
    return {x - c * left, y - c * top, x + c * (right + 1) - 1, y + c * (bottom + 1) - 1};
}

// Both rectangles must be in order and non-empty: an empty {0, 0, -1, -1} would still pull the
// result towards the origin.
YRect Union(const YRect& a, const YRect& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

} // namespace

// The corners are inclusive pixels. Shapes 2 and 3 are the two diagonals, and an unknown shape
// falls back to the full box.
void YPBox_StampBrush(int shape, YDIB* plane, std::uint32_t value, int cellSize, int x1, int y1,
                      int x2, int y2) {
    switch (shape) {
    case 1:
        YADIB_FillEllipse(plane, value, cellSize, x1, y1, x2, y2);
        break;
    case 2:
        YADIB_DrawLine(plane, value, cellSize, kSolid, kSolid, x2, y1, x1, y2);
        break;
    case 3:
        YADIB_DrawLine(plane, value, cellSize, kSolid, kSolid, x1, y1, x2, y2);
        break;
    case 4: {
        // A single-row footprint keeps its line on that row.
        const int y = std::max(y1, y1 + (y2 - y1 + 1) / 2 - 1);
        YADIB_DrawLine(plane, value, cellSize, kSolid, kSolid, x1, y, x2, y);
        break;
    }
    case 5: {
        // Four columns from 0 to 3 give 0 + 4 / 2 - 1 = 1. A single column would give x1 - 1,
        // outside the footprint, so the max holds it at x1.
        const int x = std::max(x1, x1 + (x2 - x1 + 1) / 2 - 1);
        YADIB_DrawLine(plane, value, cellSize, kSolid, kSolid, x, y1, x, y2);
        break;
    }
    default:
        YADIB_FillBox(plane, value, x1, y1, x2, y2);
        break;
    }
}

// Steps along the longer axis and stamps the whole footprint at each step, so a fast drag leaves
// no gaps. The plane may also be a mask, with positions relative to its origin.
void YPBox_StrokeBrush(int cellSize, YDIB* plane, std::uint32_t value, int shape, int left, int top,
                       int right, int bottom, int fromX, int fromY, int toX, int toY) {
    const int c = cellSize == 2 ? 2 : 1;
    const auto stamp = [&](int x, int y) {
        const YRect r = FootprintAt(c, left, top, right, bottom, x, y);
        YPBox_StampBrush(shape, plane, value, c, r.left, r.top, r.right, r.bottom);
    };
    // A stroke without length is one stamp at the given position, which is not rounded to a cell
    // here.
    if (fromX == toX && fromY == toY) {
        stamp(fromX, fromY);
        return;
    }
    const int dx = std::abs(toX - fromX), dy = std::abs(toY - fromY);
    const int sx = toX >= fromX ? 1 : -1, sy = toY >= fromY ? 1 : -1;
    const int major = std::max(dx, dy);
    int x = fromX, y = fromY;
    // Starting at half the longer distance centres the steps of the shorter axis. From 0,0 to 4,2
    // the stamps fall on 0,0 1,0 2,1 3,1 and 4,2; the loop runs to major inclusive so that the end
    // point is stamped too.
    int error = major / 2;
    for (int i = 0; i <= major; ++i) {
        // The walk goes pixel by pixel but stamps on cell starts, so with c = 2 successive steps
        // may stamp one cell twice.
        stamp(c * FloorDiv(x, c), c * FloorDiv(y, c));
        if (dx >= dy) {
            x += sx;
            error -= dy;
            if (error < 0) {
                y += sy;
                error += dx;
            }
        } else {
            y += sy;
            error -= dx;
            if (error < 0) {
                x += sx;
                error += dy;
            }
        }
    }
}

// Sizes outside 1 to 4 are clamped. An even size cannot be centred and takes its extra cell to the
// right and below: size 4 gives left 1 and right 2.
YPBox_Footprint YPBox::FootprintOfSize(int shape, int size) {
    const int s = std::clamp(size, 1, 4);
    YPBox_Footprint f;
    f.shape = shape;
    f.left = f.top = (s - 1) / 2;
    f.right = f.bottom = (s - 1) - f.left;
    return f;
}

YRect YPBox::FootprintRect(const YPBox_Footprint& f, int x, int y) const {
    return FootprintAt(CellSize(), f.left, f.top, f.right, f.bottom, x, y);
}

// Puts the background back on the outermost pixels of the shifted lines: top and bottom for mode
// 1, left and right for the other mode. It must run after the plane is painted, since painting may
// have covered them. The corners of rect may come in either order.
void YPBox::FixHalfDropEdge(int plane, const YRect& rect) {
    YADIB* edit = GetEditImage();
    YDIB* p = edit ? edit->Plane(plane) : nullptr;
    if (!p || halfDropMode == 0) return;
    const YSize size = edit->GetSize();
    const int c = CellSize();
    const std::uint32_t value = background[plane];
    if (halfDropMode == 1) {
        const int x0 = std::max(std::min(rect.left, rect.right), 0);
        const int x1 = std::min(std::max(rect.left, rect.right), size.width - 1);
        // The edge pixels are reset across the whole span of columns, even where rect itself does
        // not reach the top or bottom. x is clamped to 0 or more, so plain division finds the
        // right column.
        for (int x = x0; x <= x1; ++x)
            if (ShiftedLine(x / c)) {
                p->SetPixel(x, 0, value);
                p->SetPixel(x, size.height - 1, value);
            }
        // The edges may lie outside the area that the caller reports as changed, so they are
        // marked here.
        MarkPlanesChanged(x0, 0, x1, 0);
        MarkPlanesChanged(x0, size.height - 1, x1, size.height - 1);
        return;
    }
    const int y0 = std::max(std::min(rect.top, rect.bottom), 0);
    const int y1 = std::min(std::max(rect.top, rect.bottom), size.height - 1);
    for (int y = y0; y <= y1; ++y)
        if (ShiftedLine(y / c)) {
            p->SetPixel(0, y, value);
            p->SetPixel(size.width - 1, y, value);
        }
    MarkPlanesChanged(0, y0, 0, y1);
    MarkPlanesChanged(size.width - 1, y0, size.width - 1, y1);
}

// Returns the member array itself, to be indexed by plane number.
const std::uint32_t* YPBox::ValuesFor(bool useForeground) const {
    return useForeground ? foreground : background;
}

// Takes inclusive corners. The flag tells OnToolUp that a repeated press did paint and needs an
// undo record; the layers are composited before the repaint that shows them.
void YPBox::FinishEdit(const YRect& changed) {
    strokePainted_ = true;
    MarkPlanesChanged(changed.left, changed.top, changed.right, changed.bottom);
    CompositeLayers(changed.left, changed.top, changed.right, changed.bottom);
    RepaintRect(changed.left, changed.top, changed.right, changed.bottom);
    RefreshView(true);
}

// In snap mode 1 the pencil converts the last client position itself, because it then plots single
// pixels instead of cells.
YPoint YPBox::PencilImagePos() {
    if (SnapMode() != 1) return GetMouseImagePos();
    return ClientToImage((viewOptions & kViewRoundPos) != 0, true, false, lastClient.x,
                         lastClient.y);
}

void YPBox::PlotStroke(const YMouseEvent& event, bool forced) {
    const YPoint p = PencilImagePos();
    const YSize size = GetImageSize();
    YADIB* edit = GetEditImage();
    if (!edit || p.x < 0 || p.y < 0 || p.x >= size.width || p.y >= size.height) {
        // Forgetting the last point makes a stroke that comes back into the picture start with a
        // dot, not with a line from where it left.
        lastPoint = {-1, -1};
        return;
    }
    const int c = CellSize();
    const bool free = SnapMode() == 1;
    const int dot = free ? 1 : c;
    if (lastPoint.x == -1 && lastPoint.y == -1) forced = true;
    const bool moved = p.x != lastPoint.x || p.y != lastPoint.y;
    if (!moved && !forced) return;
    const bool left = event.IsLeftDown() || event.GetEventButton() == YMouseEvent::kEventLeft;
    const std::uint32_t* values = ValuesFor(left);
    // Lines join the points on a plain cell grid. In snap mode 1 and on half-drop pictures the
    // pencil plots a dot at each reported position instead.
    const bool line = moved && !forced && !free && halfDropMode == 0;
    YRect changed{p.x, p.y, p.x + dot - 1, p.y + dot - 1};
    if (line)
        changed =
            Union(changed, {lastPoint.x, lastPoint.y, lastPoint.x + c - 1, lastPoint.y + c - 1});
    for (int i = 0; i < YADIB::kPlaneCount; ++i) {
        YDIB* plane = edit->Plane(i);
        if (!plane) continue;
        if (line)
            YADIB_DrawLine(plane, values[i], c, kSolid, kSolid, lastPoint.x, lastPoint.y, p.x, p.y);
        else
            YADIB_PlotDot(plane, values[i], p.x, p.y, dot);
        FixHalfDropEdge(i, changed);
    }
    FinishEdit(changed);
    // Set after the loop, because every plane draws its line from the old point.
    lastPoint = p;
}

void YPBox::BrushStroke(bool erase, int shape, bool forced, const YRect& footprint,
                        const YMouseEvent& event) {
    const YPoint p = GetMouseImagePos();
    const YSize size = GetImageSize();
    YADIB* edit = GetEditImage();
    const int c = CellSize();
    // The footprint comes from BrushRectAtMouse, whose right and bottom are the starts of the last
    // cells; c - 1 takes them to the last pixel.
    const YRect pixels{footprint.left, footprint.top, footprint.right + c - 1,
                       footprint.bottom + c - 1};
    const bool touches = pixels.right >= 0 && pixels.bottom >= 0 && pixels.left < size.width &&
                         pixels.top < size.height;
    // A footprint partly over the edge still paints. One wholly outside leaves lastPoint alone, so
    // the stroke later goes on from the last point that touched the picture.
    if (!edit || !touches) return;
    if (lastPoint.x == -1 && lastPoint.y == -1) forced = true;
    const bool moved = p.x != lastPoint.x || p.y != lastPoint.y;
    if (!moved && !forced) return;
    const bool right = event.IsRightDown() || event.GetEventButton() == YMouseEvent::kEventRight;
    // The eraser uses the background with either button, the brush with the right one.
    const std::uint32_t* values = ValuesFor(!erase && !right);
    const YPBox_Footprint& f = erase ? eraser : brush;
    const bool stroke = moved && !forced;
    if (DrawsInLayout()) {
        BrushStrokeInLayout(f, shape, stroke, p, values);
        return;
    }
    YRect touched = pixels;
    // The stamps between the two ends stay within the box around both end footprints, so this
    // covers the whole stroke.
    if (stroke) touched = Union(touched, FootprintRect(f, lastPoint.x, lastPoint.y));
    for (int i = 0; i < YADIB::kPlaneCount; ++i) {
        YDIB* plane = edit->Plane(i);
        if (!plane) continue;
        if (stroke) {
            YPBox_StrokeBrush(c, plane, values[i], shape, f.left, f.top, f.right, f.bottom,
                              lastPoint.x, lastPoint.y, p.x, p.y);
            FixHalfDropEdge(i, touched);
        } else {
            YPBox_StampBrush(shape, plane, values[i], c, pixels.left, pixels.top, pixels.right,
                             pixels.bottom);
            FixHalfDropEdge(i, pixels);
        }
    }
    FinishEdit(touched);
    lastPoint = p;
}

// Strokes into a mask on the unshifted grid with value 1; DrawInLayout then puts in the value of
// each plane. Both ends are moved by the mask's origin.
void YPBox::BrushStrokeInLayout(const YPBox_Footprint& f, int shape, bool stroke, YPoint p,
                                const std::uint32_t* values) {
    const int c = CellSize();
    const YPoint to = GridCell(p.x, p.y), from = GridCell(lastPoint.x, lastPoint.y);
    YRect area = FootprintRect(f, to.x, to.y);
    if (stroke) area = Union(area, FootprintRect(f, from.x, from.y));
    const YRect written = DrawInLayout(area, values, [&](YDIB* mask, int ox, int oy) {
        if (stroke) {
            YPBox_StrokeBrush(c, mask, 1, shape, f.left, f.top, f.right, f.bottom, from.x - ox,
                              from.y - oy, to.x - ox, to.y - oy);
            return;
        }
        const YRect r = FootprintRect(f, to.x - ox, to.y - oy);
        YPBox_StampBrush(shape, mask, 1, c, r.left, r.top, r.right, r.bottom);
    });
    // An empty result, with right below left, changes no pixels and needs no repaint, but the
    // point still moves on.
    if (written.right >= written.left) FinishEdit(written);
    lastPoint = p;
}
