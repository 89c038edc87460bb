// The editing view's paint pipeline: every layer composed in the back buffer,
// then one copy to the window. Columns, rows, grid lines and frames are placed
// from the scroll origin, so a partial repaint gives the pixels of a whole one.
#include "imaging/ydbase.h"

#include "window/ydc.h"
#include "window/yuicolors.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// PaintAll refreshes the layout, fills the margins and hands the visible part to PaintRect;
// RepaintRect enters at the same point for a smaller area. PaintRect has PreparePaintRect turn
// picture pixels into a buffer rectangle and a window position, then ComposeLayers draws from the
// picture upward into backBuffer_. The drawing steps share two inclusive rectangles, repaint in
// picture pixels and buffer in back buffer pixels, and go from one to the other by subtracting
// ViewX and ViewY of repaint's top left corner. scroll_ must be current before any of this,
// because both the clipping and the source lookup read it.
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kLightGrey = 0xC0C0C0;
constexpr COLORREF kGrey = 0x808080;
constexpr COLORREF kGreen = 0x008000;

// YRect includes its right and bottom pixels while FillRect leaves them out, hence the + 1 on
// both. A rectangle with right equal to left is one pixel wide; one with right below left is empty
// and is skipped, which lets PaintBackground pass margins of no width.
void FillBrush(YDC* dc, const YRect& r, unsigned colour) {
    if (r.right < r.left || r.bottom < r.top) return;
    const RECT rc{r.left, r.top, r.right + 1, r.bottom + 1};
    YBrush* brush = YUIColors_Brush(colour);
    FillRect(dc->Handle(), &rc, static_cast<HBRUSH>(brush ? brush->Handle() : nullptr));
}

// Source column (or row) of every buffer column: view pixel v shows picture
// pixel floor(v / zoom) from the scroll position.
std::vector<int> SourceMap(int first, int count, double zoom, int scroll, int limit) {
    std::vector<int> map(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        // The tiny addend keeps a quotient that should be whole, but comes out a hair low in
        // floating point, from falling to the previous pixel. At zoom 4 and scroll 10, view pixels
        // 8 to 11 give 2 + 10, picture pixel 12.
        const int v = static_cast<int>(std::floor((first + i + 1e-9) / zoom)) + scroll;
        // The clamp keeps lookups inside the picture when the view runs past its edge. limit must
        // be at least 1, since std::clamp needs a low bound no greater than the high one.
        map[static_cast<std::size_t>(i)] = std::clamp(v, 0, limit - 1);
    }
    return map;
}

// Dotted line pixel: white on even view positions, light grey on odd ones.
COLORREF Dotted(int v) {
    return (v & 1) ? kLightGrey : kWhite;
}

// Dashed line pixel: two white, two of the colour.
COLORREF Dashed(int v, COLORREF colour) {
    // Positions 0 and 1 are white, 2 and 3 coloured, 4 and 5 white again. Callers pass view
    // positions, not buffer positions, so the dashes join up across separate repaints.
    return ((v >> 1) & 1) ? colour : kWhite;
}

} // namespace

// Draws a frame two pixels thick inside r, whose right and bottom are included. The dash phase is
// counted from the start of each run, so the pattern travels with the rectangle instead of staying
// fixed to the view.
void YDIB_DashFrame(YDIB* picture, const YRect& r, COLORREF colour) {
    const auto row = [&](int y, int from, int to) {
        for (int x = from; x <= to; ++x)
            picture->SetPixel(x, y, (((x - from) >> 1) & 1) ? kWhite : colour);
    };
    const auto column = [&](int x, int from, int to) {
        for (int y = from; y <= to; ++y)
            picture->SetPixel(x, y, (((y - from) >> 1) & 1) ? kWhite : colour);
    };
    // Neighbouring runs start one pixel apart, which slants the dashes. Runs overlap at the
    // corners and the later one wins, so another order changes the corner pixels.
    row(r.top, r.left + 1, r.right);
    row(r.top + 1, r.left, r.right);
    column(r.left + 1, r.top, r.bottom);
    column(r.left, r.top + 1, r.bottom);
    column(r.right - 1, r.top + 1, r.bottom);
    column(r.right, r.top, r.bottom);
    row(r.bottom - 1, r.left + 1, r.right);
    row(r.bottom, r.left, r.right);
}

void YDBase::PaintAll(YDC* dc) {
    // Cleared first, so that the path for an empty picture, which returns before
    // DrawRulersToWindow, leaves it false.
    rulers_.shown = false;
    SetICMMode(dc->Handle(), (paint & kPaintICM) ? ICM_ON : ICM_OFF);
    LayoutView();
    const YRect visible = GetVisibleImageRect();
    const YSize size = GetImageSize();
    if (size.width <= 0 || size.height <= 0) {
        // With no picture PaintRect fills the whole inner rectangle with the outside colour, so
        // PaintBackground is not needed here.
        PaintRect(dc, visible.left, visible.top, visible.right, visible.bottom, false);
        return;
    }
    PaintBackground(dc);
    PaintRect(dc, visible.left, visible.top, visible.right, visible.bottom, false);
    DrawRulersToWindow();
}

// Fills just the margins, so the picture area is not wiped before it is painted. pictureRight and
// pictureBottom are the first pixels past the picture: the right and lower strips start there and
// the others stop one short, so the strips meet without overlapping.
void YDBase::PaintBackground(YDC* dc) {
    const YRect inner = GetInnerRect();
    const int top = Centring() ? stripHeight : innerTop_;
    FillBrush(dc, {pictureRight, top, inner.right, inner.bottom}, kColourOutside);
    FillBrush(dc, {innerLeft_, pictureBottom, pictureRight - 1, inner.bottom}, kColourOutside);
    if (!Centring()) return;
    FillBrush(dc, {innerLeft_, top, origin.x - 1, pictureBottom - 1}, kColourOutside);
    FillBrush(dc, {origin.x, top, pictureRight - 1, origin.y - 1}, kColourOutside);
}

// Takes picture pixels and paints at once through a client device context. The margins and rulers
// are not redrawn; a change that moves the picture's edges needs PaintAll.
void YDBase::RepaintRect(int x0, int y0, int x1, int y1) {
    if (!Handle()) return;
    YClientDC dc(this);
    LayoutView();
    PaintRect(&dc, x0, y0, x1, y1, false);
}

// Accepts corners in either order, widens the area to whole cells plus one more cell on each side,
// then clips it to the scroll position and the picture. With 8-pixel cells, 20 to 30 becomes 8 to
// 39. The extra cell takes in the selection frame, whose right and bottom edges lie one view pixel
// past the selected cells.
YRect YDBase::PreparePaintRect(const YRect& rect, YRect* buffer, YPoint* window) {
    const int c = CellSize();
    const YSize size = GetImageSize();
    int x0 = std::min(rect.left, rect.right), x1 = std::max(rect.left, rect.right);
    int y0 = std::min(rect.top, rect.bottom), y1 = std::max(rect.top, rect.bottom);
    x0 = c * (x0 / c) - c;
    y0 = c * (y0 / c) - c;
    x1 = c * (x1 / c) + 2 * c - 1;
    y1 = c * (y1 / c) + 2 * c - 1;
    x0 = std::max({x0, scroll_.x, 0});
    y0 = std::max({y0, scroll_.y, 0});
    x1 = std::min(x1, size.width - 1);
    y1 = std::min(y1, size.height - 1);
    if (x1 < x0 || y1 < y0) {
        *buffer = {};
        *window = origin;
        return {};
    }
    // The far edge is measured from the start of pixel x1 + 1, less one, so the last picture pixel
    // gets its full zoomed width. Three picture columns at zoom 4 give buffer columns 0 to 11.
    const int bx = ViewX(x0), by = ViewY(y0);
    *buffer = {0, 0, ViewX(x1 + 1) - bx - 1, ViewY(y1 + 1) - by - 1};
    *window = {origin.x + bx, origin.y + by};
    return {x0, y0, x1, y1};
}

// Returns false when there is no picture and true otherwise, even if nothing needed drawing. keep
// holds the caller's rectangle where kPaintWhole would widen it to the visible picture.
bool YDBase::PaintRect(YDC* dc, int x0, int y0, int x1, int y1, bool keep) {
    // Must come before PreparePaintRect, which clips to scroll_, and before DrawImage, which picks
    // source pixels from it.
    GetScrollPos(&scroll_.x, &scroll_.y);
    YRect rect{x0, y0, x1, y1};
    if (!keep && (paint & kPaintWhole)) rect = GetVisibleImageRect();
    YRect buffer;
    YPoint window;
    const YRect repaint = PreparePaintRect(rect, &buffer, &window);
    YADIB* base = GetBaseImage();
    const YSize size = GetImageSize();
    const bool picture = base && size.width > 0 && size.height > 0;
    if (!picture) {
        rulers_.shown = false;
        FillBrush(dc, GetInnerRect(), kColourOutside);
        return false;
    }
    // Without a back buffer the picture goes straight to the window and the other layers are left
    // out.
    if (!backBuffer_.Bits()) {
        if (base->D()) base->D()->Draw(dc, window.x, window.y, repaint);
        return true;
    }
    if (buffer.right < 0 || buffer.bottom < 0) return true;
    {
        // The inner scope ends the memory context's use of the back buffer before Draw copies from
        // it; GDI allows a bitmap to be selected into one device context at a time.
        YMemDC mem(dc);
        mem.Select(&backBuffer_);
        ComposeLayers(&mem, repaint, buffer);
        mem.DeselectAll(false);
    }
    // The repaint area is clipped to the picture, not to the buffer, so it can be larger than
    // backBuffer_ and is trimmed here.
    const YRect shown{0, 0, std::min(buffer.right, backBuffer_.Width() - 1),
                      std::min(buffer.bottom, backBuffer_.Height() - 1)};
    backBuffer_.Draw(dc, window.x, window.y, shown);
    return true;
}

// Later layers overwrite earlier ones, so the call order is the stacking order. inclusive ends on
// the selection's last view pixel and frame one pixel further right and down. At zoom 4 with no
// offset, cells 2 to 5 end at 23 in inclusive and at 24 in frame.
void YDBase::ComposeLayers(YDC* mem, const YRect& repaint, const YRect& buffer) {
    const int bx = ViewX(repaint.left), by = ViewY(repaint.top);
    const YRect cells = SelectionCells();
    const YRect inclusive{ViewX(cells.left) - bx, ViewY(cells.top) - by,
                          ViewX(cells.right + 1) - bx - 1, ViewY(cells.bottom + 1) - by - 1};
    const YRect frame{inclusive.left, inclusive.top, ViewX(cells.right + 1) - bx,
                      ViewY(cells.bottom + 1) - by};
    // Fills the buffer itself when it has no picture to draw.
    DrawImage(mem, buffer, repaint);
    if (viewOptions & kViewLayers) {
        DrawToolPreview(mem, inclusive, frame, repaint, buffer);
        DrawOverlay(mem, buffer, repaint);
        if (tool == kToolRange && selectionState >= 2 && (viewOptions & kViewFloatingShown)) {
            const int w = cells.right - cells.left, h = cells.bottom - cells.top;
            // The source starts at 0, 0 because the floating picture has its own coordinates; w
            // and h are its last column and row, not its size.
            DrawFloating(mem, 0, inclusive, {0, 0, w, h});
        }
    }
    const bool zoomed = ZoomX() > 1 || ZoomY() > 1;
    // A grid line takes one view pixel of the cell it starts. Unzoomed, with one-pixel cells, the
    // lines would cover the whole picture.
    if ((viewOptions & kViewGrid) && zoomed) {
        DrawPixelGrid(repaint, buffer);
        DrawMarkedLines(repaint, buffer);
    }
    if (paint & kPaintCentreMark) DrawCentreMark(mem, repaint);
    DrawVectorLayer(mem, inclusive, frame, repaint, buffer);
    const int mode = FrameMode();
    // Mode 1 also needs kPaintDragged: StartRange sets the mode and clears that flag, so a press
    // shows no frame until the pointer is dragged.
    if (mode == 2 || (mode == 1 && (paint & kPaintDragged)))
        YDIB_DashFrame(&backBuffer_, frame, FrameColour());
}

// Sets the first row pixel by pixel and copies it down, which works at any pixel depth.
void YDBase::FillBuffer(const YRect& buffer, COLORREF colour) {
    const int bw = std::min(buffer.right, backBuffer_.Width() - 1) + 1;
    const int bh = std::min(buffer.bottom, backBuffer_.Height() - 1) + 1;
    if (bw <= 0 || bh <= 0) return;
    for (int x = 0; x < bw; ++x)
        backBuffer_.SetPixel(x, 0, colour);
    // Rounds up to whole bytes for depths below 8 bits: 5 pixels at 1 bit need (5 + 7) / 8 = 1
    // byte.
    const std::size_t bytes = (static_cast<std::size_t>(bw) * backBuffer_.BitsPerPixel() + 7) / 8;
    for (int y = 1; y < bh; ++y)
        std::memcpy(backBuffer_.RowBits(y), backBuffer_.RowBits(0), bytes);
}

// The disabled state is tested first, so it wins over the green frame; otherwise the frame is
// black.
COLORREF YDBase::FrameColour() const {
    if (!IsEnabled()) return kLightGrey;
    return (behaviour & kBehGreenFrame) ? kGreen : 0;
}

// Writes directly into backBuffer_ by looking up a source pixel for each buffer pixel. With layers
// switched off or no picture bits it fills the area with background[0], so old buffer content does
// not show through.
void YDBase::DrawImage(YDC*, const YRect& buffer, const YRect& repaint) {
    YADIB* base = GetBaseImage();
    const YDIB* d = base ? base->D() : nullptr;
    const int bw = std::min(buffer.right, backBuffer_.Width() - 1) + 1;
    const int bh = std::min(buffer.bottom, backBuffer_.Height() - 1) + 1;
    if (!(viewOptions & kViewLayers) || !d || !d->Bits() || bw <= 0 || bh <= 0) {
        FillBuffer(buffer, background[0]);
        return;
    }
    const int bx = ViewX(repaint.left), by = ViewY(repaint.top);
    const std::vector<int> cols = SourceMap(bx, bw, ZoomX(), scroll_.x, d->Width());
    const std::vector<int> rows = SourceMap(by, bh, ZoomY(), scroll_.y, d->Height());
    const bool raw24 = d->BitsPerPixel() == 24 && backBuffer_.BitsPerPixel() == 24;
    // Unzoomed columns follow one another: whole row spans.
    const bool contiguous = cols.back() - cols.front() == bw - 1;
    int lastRow = -1;
    for (int y = 0; y < bh; ++y) {
        std::uint8_t* out = backBuffer_.RowBits(y);
        const int sy = rows[static_cast<std::size_t>(y)];
        // When zoomed in, successive rows often share a source row and the row just written is
        // copied: at zoom 4, three rows in four. The copy assumes 3 bytes a pixel, so lastRow
        // stays at -1, which no clamped source row equals, unless both bitmaps are 24-bit.
        if (sy == lastRow) {
            std::memcpy(out, backBuffer_.RowBits(y - 1), static_cast<std::size_t>(bw) * 3);
            continue;
        }
        lastRow = raw24 ? sy : -1;
        if (raw24 && contiguous) {
            std::memcpy(out, d->RowBits(sy) + 3 * static_cast<std::size_t>(cols[0]),
                        static_cast<std::size_t>(bw) * 3);
            continue;
        }
        if (raw24) {
            const std::uint8_t* in = d->RowBits(sy);
            for (int x = 0; x < bw; ++x)
                std::memcpy(out + 3 * x, in + 3 * cols[static_cast<std::size_t>(x)], 3);
            continue;
        }
        for (int x = 0; x < bw; ++x)
            backBuffer_.SetPixel(x, y, d->GetColor(cols[static_cast<std::size_t>(x)], sy));
    }
}

// The mask is used only when transparency is on and a mask exists; otherwise the floating picture
// covers what lies beneath it.
void YDBase::DrawFloating(YDC* dc, int, const YRect& dst, const YRect& src) {
    if (!(viewOptions & kViewLayers) || !image_) return;
    YDIB* d = image_->floating.D();
    if (!d || !d->Bits()) return;
    if ((behaviour & kBehTransparent) && image_->mask) {
        YDIB_MaskedBlit(dc, image_->mask, dst, d, src);
        return;
    }
    d->StretchDraw(dc, dst, src);
}

void YDBase::DrawPixelGrid(const YRect& repaint, const YRect& buffer) {
    const int c = CellSize();
    const int bx = ViewX(repaint.left), by = ViewY(repaint.top);
    // bw and bh are the last column and row here, so loops run up to and including them; in
    // DrawImage the same names are counts.
    const int bw = std::min(buffer.right, backBuffer_.Width() - 1);
    const int bh = std::min(buffer.bottom, backBuffer_.Height() - 1);
    const bool twice = (paint & kPaintDoubleGrid) != 0;
    // In double mode each line becomes two, half a picture pixel either side of the cell boundary:
    // at zoom 5 they lie 2 view pixels before and after it.
    const int dx = static_cast<int>(std::floor(0.5 * ZoomX()));
    const int dy = static_cast<int>(std::floor(0.5 * ZoomY()));
    // A dotted row to copy horizontal lines from, on 24-bit buffers.
    const bool rows24 = backBuffer_.BitsPerPixel() == 24 && bw >= 0;
    std::vector<std::uint8_t> dotted(rows24 ? 3 * static_cast<std::size_t>(bw + 1) : 0);
    for (int x = 0; rows24 && x <= bw; ++x) {
        const COLORREF colour = Dotted(x + bx);
        dotted[3 * x] = GetBValue(colour);
        dotted[3 * x + 1] = GetGValue(colour);
        dotted[3 * x + 2] = GetRValue(colour);
    }
    const auto hline = [&](int y, int x0, int x1) {
        const auto one = [&](int yy) {
            const int from = std::max(x0, 0), to = std::min(x1, bw);
            std::uint8_t* out = rows24 && yy <= bh ? backBuffer_.RowBits(yy) : nullptr;
            if (out && to >= from) {
                // Source and target start at the same offset, so a clipped line keeps its dots on
                // the same view columns.
                std::memcpy(out + 3 * from, dotted.data() + 3 * from,
                            3 * static_cast<std::size_t>(to - from + 1));
                return;
            }
            for (int x = from; x <= to; ++x)
                backBuffer_.SetPixel(x, yy, Dotted(x + bx));
        };
        if (!twice) return one(y);
        one(y - dy);
        one(y + dy);
    };
    const auto vline = [&](int x, int y0, int y1) {
        const auto one = [&](int xx) {
            for (int y = std::max(y0, 0); y <= std::min(y1, bh); ++y)
                backBuffer_.SetPixel(xx, y, Dotted(y + by));
        };
        if (!twice) return one(x);
        one(x - dx);
        one(x + dx);
    };
    const int k0x = repaint.left / c, k1x = (repaint.right + c) / c;
    const int k0y = repaint.top / c, k1y = (repaint.bottom + c) / c;
    // Half-drop mode 1 shifts every other cell column down, mode 2 every other row right.
    if (rows24 && halfDropMode != 2) {
        // Full vertical lines row by row: one colour a row, three bytes a line.
        std::vector<int> xs;
        for (int k = k0x; k <= k1x; ++k) {
            const int x = ViewX(k * c) - bx;
            // In single mode second is -1, which the range test below drops.
            const int first = twice ? x - dx : x, second = twice ? x + dx : -1;
            if (first >= 0 && first <= bw) xs.push_back(first);
            if (second >= 0 && second <= bw) xs.push_back(second);
        }
        for (int y = 0; y <= bh; ++y) {
            std::uint8_t* out = backBuffer_.RowBits(y);
            const COLORREF colour = Dotted(y + by);
            for (int x : xs) {
                out[3 * x] = GetBValue(colour);
                out[3 * x + 1] = GetGValue(colour);
                out[3 * x + 2] = GetRValue(colour);
            }
        }
    }
    // Skipped when the row-by-row pass above has already drawn the vertical lines. In mode 2 a
    // line is broken into one piece per cell row, each at the x that CellPlace gives for that row.
    for (int k = k0x; k <= k1x && !(rows24 && halfDropMode != 2); ++k) {
        const int x = ViewX(k * c) - bx;
        if (halfDropMode != 2) {
            vline(x, 0, bh);
            continue;
        }
        for (int r = k0y; r <= k1y; ++r)
            vline(ViewX(CellPlace(k, r).x) - bx, ViewY(r * c) - by, ViewY((r + 1) * c) - by - 1);
    }
    // Horizontal lines come second and so set the colour where lines cross.
    for (int k = k0y; k <= k1y; ++k) {
        const int y = ViewY(k * c) - by;
        if (halfDropMode != 1) {
            hline(y, 0, bw);
            continue;
        }
        for (int col = k0x; col <= k1x; ++col)
            hline(ViewY(CellPlace(col, k).y) - by, ViewX(col * c) - bx,
                  ViewX((col + 1) * c) - bx - 1);
    }
}

// Draws over chosen grid lines in dashes, so it has to run after DrawPixelGrid. These lines lie on
// the cell boundary itself, even when the grid is doubled.
void YDBase::DrawMarkedLines(const YRect& repaint, const YRect& buffer) {
    const int c = CellSize();
    const YSize size = GetImageSize();
    const int bx = ViewX(repaint.left), by = ViewY(repaint.top);
    const int bw = std::min(buffer.right, backBuffer_.Width() - 1);
    const int bh = std::min(buffer.bottom, backBuffer_.Height() - 1);
    const int r0 = (gridMarks & kMarkFromCentre) ? (size.height / c) / 2 : 0;
    const int c0 = (gridMarks & kMarkFromCentre) ? (size.width / c) / 2 : 0;
    const auto colourOf = [&](const std::uint8_t* marks, int k, int limit, int from,
                              COLORREF* colour) {
        // An explicit mark wins over a tenth line. The index can reach limit, so the mark array
        // needs limit + 1 entries.
        if ((gridMarks & kMarkLines) && marks && marks[std::clamp(k, 0, limit)]) {
            *colour = kGreen;
            return true;
        }
        if ((gridMarks & kMarkTenth) && (k - from) % 10 == 0) {
            *colour = kGrey;
            return true;
        }
        return false;
    };
    const int k0x = repaint.left / c, k1x = (repaint.right + c) / c;
    const int k0y = repaint.top / c, k1y = (repaint.bottom + c) / c;
    const auto hline = [&](double y, int x0, int x1, COLORREF colour) {
        const int yy = ViewY(y) - by;
        for (int x = std::max(x0, 0); x <= std::min(x1, bw); ++x)
            backBuffer_.SetPixel(x, yy, Dashed(x + bx, colour));
    };
    const auto vline = [&](double x, int y0, int y1, COLORREF colour) {
        const int xx = ViewX(x) - bx;
        for (int y = std::max(y0, 0); y <= std::min(y1, bh); ++y)
            backBuffer_.SetPixel(xx, y, Dashed(y + by, colour));
    };
    // Marked lines follow the grid: across the shifted columns (half-drop mode
    // 1) or rows (mode 2) they lie half a cell on.
    for (int k = k0y; k <= k1y; ++k) {
        COLORREF colour;
        if (!colourOf(rowMarks, k, size.height, r0, &colour)) continue;
        if (halfDropMode != 1) {
            hline(k * c, 0, bw, colour);
            continue;
        }
        for (int col = k0x; col <= k1x; ++col)
            hline(CellPlace(col, k).y, ViewX(col * c) - bx, ViewX((col + 1) * c) - bx - 1, colour);
    }
    // Vertical lines are drawn last and win at crossings, the reverse of DrawPixelGrid.
    for (int k = k0x; k <= k1x; ++k) {
        COLORREF colour;
        if (!colourOf(columnMarks, k, size.width, c0, &colour)) continue;
        if (halfDropMode != 2) {
            vline(k * c, 0, bh, colour);
            continue;
        }
        for (int row = k0y; row <= k1y; ++row)
            vline(CellPlace(k, row).x, ViewY(row * c) - by, ViewY((row + 1) * c) - by - 1, colour);
    }
}

// Outlines a box around the picture's centre, reaching half a zoomed cell plus 2 pixels each way.
void YDBase::DrawCentreMark(YDC*, const YRect& repaint) {
    const int c = CellSize();
    const YSize size = GetImageSize();
    double rx = c * ZoomX() * 0.5 + 2, ry = c * ZoomY() * 0.5 + 2;
    // Small cells get a fixed reach of 4 instead: a one-pixel cell at zoom 8 gives 6, which
    // becomes 4, while zoom 16 gives 10 and is kept. Each axis is decided separately.
    if (rx < 8) rx = 4;
    if (ry < 8) ry = 4;
    const int cx = ViewX(size.width / 2) - ViewX(repaint.left);
    const int cy = ViewY(size.height / 2) - ViewY(repaint.top);
    const int x0 = static_cast<int>(cx - rx), x1 = static_cast<int>(cx + rx);
    const int y0 = static_cast<int>(cy - ry), y1 = static_cast<int>(cy + ry);
    for (int x = x0; x <= x1; ++x) {
        backBuffer_.SetPixel(x, y0, kGrey);
        backBuffer_.SetPixel(x, y1, kGrey);
    }
    for (int y = y0; y <= y1; ++y) {
        backBuffer_.SetPixel(x0, y, kGrey);
        backBuffer_.SetPixel(x1, y, kGrey);
    }
}
