// Drawing on a half-drop picture: a tool draws into a mask on the unshifted
// grid of cells, and each cell it drew is written where the layout places it,
// the shifted columns (mode 1) or rows (mode 2) half a cell on.
#include "imaging/yadib_draw.h"
#include "imaging/ypbox.h"
#include "window/ydib.h"

#include <algorithm>

// A cell of one pixel has no half to shift by (1 / 2 = 0), so such a picture is drawn on the plain
// grid even with a half-drop mode set.
bool YPBox::DrawsInLayout() const {
    return halfDropMode != 0 && CellSize() / 2 > 0;
}

// Gives the first pixel of the cell on the unshifted grid. The two axes are rounded apart, so no
// shift of the layout enters here.
YPoint YPBox::GridCell(int x, int y) const {
    const int c = CellSize();
    return {c * GridIndex(x), c * GridIndex(y)};
}

// Right and bottom are the starts of the last cells, not their last pixels, as DrawShape expects.
// The order of the corners is kept, so a line keeps its direction.
YRect YPBox::GridRect(const YRect& r) const {
    const YPoint a = GridCell(r.left, r.top), b = GridCell(r.right, r.bottom);
    return {a.x, a.y, b.x, b.y};
}

// Moves a grid position to where its cell lies in the layout and keeps its offset within the cell.
YPoint YPBox::LayoutOf(int x, int y) const {
    const int c = CellSize();
    const int column = GridIndex(x), row = GridIndex(y);
    const YPoint at = CellPlace(column, row);
    return {at.x + x - c * column, at.y + y - c * row};
}

// Widens by half a cell on both sides, without asking which lines are shifted. With cells of 2 in
// mode 1, rows 4 to 7 become 3 to 8.
YRect YPBox::LayoutReach(const YRect& r) const {
    const int half = DrawsInLayout() ? CellSize() / 2 : 0;
    const int dx = halfDropMode == 2 ? half : 0, dy = halfDropMode == 1 ? half : 0;
    return {std::min(r.left, r.right) - dx, std::min(r.top, r.bottom) - dy,
            std::max(r.left, r.right) + dx, std::max(r.top, r.bottom) + dy};
}

// The mask covers whole cells: with c = 2, cell starts from 4 to 8 need 8 - 4 + 2 = 6 pixels. On
// failure draw is not called and the origin is not set.
bool YPBox::LayoutMask(const YRect& area, const LayoutDraw& draw, YDIB* mask, YPoint* origin) {
    const int c = CellSize();
    const YPoint a = GridCell(std::min(area.left, area.right), std::min(area.top, area.bottom));
    const YPoint b = GridCell(std::max(area.left, area.right), std::max(area.top, area.bottom));
    if (!mask->Allocate(8, b.x - a.x + c, b.y - a.y + c)) return false;
    // PutLayoutCells takes any pixel other than 0 as drawn, so the mask must be cleared first.
    mask->Fill(0);
    *origin = a;
    draw(mask, a.x, a.y);
    return true;
}

YRect YPBox::PutLayoutCells(const YDIB& mask, YPoint origin, YDIB* target, YPoint targetOrigin,
                            std::uint32_t value) const {
    const int c = CellSize();
    YRect written{0, 0, -1, -1};
    for (int y = 0; y + c <= mask.Height(); y += c)
        for (int x = 0; x + c <= mask.Width(); x += c) {
            bool drawn = false;
            // One drawn pixel is enough to write the whole cell. q runs through its pixels row by
            // row; with c = 2, q = 3 is the pixel at 1,1.
            for (int q = 0; q < c * c && !drawn; ++q)
                drawn = mask.GetPixel(x + q % c, y + q / c) != 0;
            if (!drawn) continue;
            const YPoint at = LayoutOf(origin.x + x, origin.y + y);
            YADIB_PlotDot(target, value, at.x - targetOrigin.x, at.y - targetOrigin.y, c);
            const YRect cell{at.x, at.y, at.x + c - 1, at.y + c - 1};
            // The first cell replaces the empty rectangle instead of joining it, which would
            // stretch the result to the origin. The result is not clipped to the picture.
            written = written.right < written.left ? cell
                                                   : YRect{std::min(written.left, cell.left),
                                                           std::min(written.top, cell.top),
                                                           std::max(written.right, cell.right),
                                                           std::max(written.bottom, cell.bottom)};
        }
    return written;
}

YRect YPBox::DrawInLayout(const YRect& area, const std::uint32_t* values, const LayoutDraw& draw) {
    YADIB* edit = GetEditImage();
    YDIB mask;
    YPoint origin{};
    if (!edit || !LayoutMask(area, draw, &mask, &origin)) return {0, 0, -1, -1};
    YRect written{0, 0, -1, -1};
    // The planes share one mask and origin, so the written area is the same for each and the last
    // result serves for all.
    for (int i = 0; i < YADIB::kPlaneCount; ++i)
        if (YDIB* plane = edit->Plane(i))
            written = PutLayoutCells(mask, origin, plane, {}, values[i]);
    const YSize size = GetImageSize();
    // Cells shifted over the edge are cut off here; an empty rectangle stays empty.
    written = {std::max(written.left, 0), std::max(written.top, 0),
               std::min(written.right, size.width - 1), std::min(written.bottom, size.height - 1)};
    for (int i = 0; i < YADIB::kPlaneCount; ++i)
        if (written.right >= written.left && written.bottom >= written.top)
            FixHalfDropEdge(i, written);
    return written;
}

// Uses the mask path of the real drawing, so the preview shows shifted cells too. The scratch
// image starts at the top left of part, which is taken off each position.
void YPBox::PreviewInLayout(ToolClass kind, YDIB* scratch, std::uint32_t colour,
                            const YRect& part) {
    const int c = CellSize();
    YRect area = GridRect(shapeRect);
    // area is captured by reference: the offsets are worked out when LayoutMask calls this.
    LayoutDraw draw = [&](YDIB* mask, int ox, int oy) {
        DrawShape(tool, mask, 1,
                  {area.left - ox, area.top - oy, area.right - ox, area.bottom - oy});
    };
    if (kind == kClassBrush) {
        const YPBox_Footprint& f = tool == kToolBrush ? brush : eraser;
        // Adding the left and top extents undoes BrushRectAtMouse and gives back the mouse cell,
        // which is then rounded to the grid.
        const YPoint at = GridCell(selection.left + c * f.left, selection.top + c * f.top);
        area = FootprintRect(f, at.x, at.y);
        draw = [&](YDIB* mask, int ox, int oy) {
            YPBox_StampBrush(f.shape, mask, 1, c, area.left - ox, area.top - oy, area.right - ox,
                             area.bottom - oy);
        };
    }
    YDIB mask;
    YPoint origin{};
    if (LayoutMask(area, draw, &mask, &origin))
        PutLayoutCells(mask, origin, scratch, {part.left, part.top}, colour);
}
