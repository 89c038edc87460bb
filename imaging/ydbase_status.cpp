// The editing view's status strip and rulers, drawn into the back buffer at
// client positions and copied to the window.
#include "imaging/ydbase.h"

#include "foundation/yfmt.h"
#include "window/ydc.h"
#include "window/ygdiobj.h"
#include "window/ytextruns.h"
#include "window/ytextstyle.h"
#include "window/yuicolors.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr COLORREF kDarkGrey = 0x404040;
constexpr COLORREF kGrey = 0x808080;
constexpr COLORREF kGreen = 0x008000;

// YRect includes its right and bottom pixels while FillRect leaves out the RECT's, hence the added
// 1: {0, 0, 9, 4} fills 10 by 5 pixels.
void Fill(YDC* dc, const YRect& r, unsigned colour) {
    if (r.right < r.left || r.bottom < r.top) return;
    const RECT rc{r.left, r.top, r.right + 1, r.bottom + 1};
    YBrush* brush = YUIColors_Brush(colour);
    FillRect(dc->Handle(), &rc, static_cast<HBRUSH>(brush ? brush->Handle() : nullptr));
}

// LineTo does not draw its end point, so callers pass one pixel past the last one they want.
void Line(YDC* dc, int x0, int y0, int x1, int y1) {
    MoveToEx(dc->Handle(), x0, y0, nullptr);
    LineTo(dc->Handle(), x1, y1);
}

// A small filled arrow pointing down (top ruler) or right (left ruler) at p.
void Arrow(YDC* dc, int x, int y, bool down) {
    // Four rows of 7, 5, 3 and 1 pixels, the last being the tip at (x, y). ArrowRect has to cover
    // exactly these pixels, or old arrows would leave traces.
    for (int i = 0; i < 4; ++i)
        for (int j = -(3 - i); j <= 3 - i; ++j) {
            if (down)
                SetPixel(dc->Handle(), x + j, y + i - 3, kDarkGrey);
            else
                SetPixel(dc->Handle(), x + i - 3, y + j, kDarkGrey);
        }
}

// A ruler number with its baseline at y, starting at x or ending at x.
void RulerText(YDC* dc, int x, int y, int number, bool right) {
    const YStr text = YStr_FromFmt(YFmtArg_Decimal(number));
    SetTextAlign(dc->Handle(), TA_BASELINE | (right ? TA_RIGHT : TA_LEFT));
    TextOutA(dc->Handle(), x, y, text.CStr(), text.Count());
}

// The frame around the arrow over the mouse cell, from p0 to p1 along the ruler
// and the band's last rows across it.
YRect MarkFrameRect(int p0, int p1, int edge, bool top) {
    constexpr int kDepth = 8;
    constexpr int kMinSpan = 9;
    // A short cell is widened to 9 pixels around its centre, to span the 7-pixel arrow: 100 to 103
    // has centre 101 and becomes 97 to 105.
    if (p1 - p0 + 1 < kMinSpan) {
        const int centre = (p0 + p1) / 2;
        p0 = centre - kMinSpan / 2;
        p1 = p0 + kMinSpan - 1;
    }
    return top ? YRect{p0, edge - kDepth + 1, p1, edge} : YRect{edge - kDepth + 1, p0, edge, p1};
}

void MarkFrame(YDC* dc, const YRect& f) {
    const RECT r{f.left, f.top, f.right + 1, f.bottom + 1};
    YBrush green(kGreen);
    FrameRect(dc->Handle(), &r, static_cast<HBRUSH>(green.Handle()));
}

// The pixels an arrow at (x, y) covers.
YRect ArrowRect(int x, int y, bool down) {
    return down ? YRect{x - 3, y - 3, x + 3, y} : YRect{x - 3, y - 3, x, y + 3};
}

bool IsEmpty(const YRect& r) {
    return r.right < r.left || r.bottom < r.top;
}

bool Same(const YRect& a, const YRect& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// An empty side is ignored, so the {0, 0, -1, -1} of an absent mark does not stretch the result to
// the window's corner.
YRect Union(const YRect& a, const YRect& b) {
    if (IsEmpty(a)) return b;
    if (IsEmpty(b)) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// Without overlap the result is inverted, which IsEmpty recognises; callers have to test it.
YRect Intersect(const YRect& a, const YRect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

} // namespace

void YDBase::FormatStatus(YStr& out) {
    const int c = CellSize();
    out.Clear();
    out.SetCStr((viewOptions & kViewModified) ? "* " : "  ");
    const int d = c != 0 ? c : 1;
    if (selectionState != 0) {
        // Cells are counted from 1. With 16-pixel cells the selection {16, 32, 48, 32} gives (2,3)
        // and (4,3) and a size of 3 by 1; abs allows either drag order.
        const YPoint a{selection.left / d + 1, selection.top / d + 1};
        const YPoint b{selection.right / d + 1, selection.bottom / d + 1};
        YStr_AppendFormat(out, a.Format("(%x,%y)"));
        out.SetText("-", true);
        YStr_AppendFormat(out, b.Format("(%x,%y)"));
        const int w = std::abs(b.x - a.x) + 1, h = std::abs(b.y - a.y) + 1;
        out.SetText(" ", true);
        YStr_AppendFormat(out, YSize{w, h}.Format("[%w,%h]"));
    } else {
        YStr_AppendFormat(out, YFmtArg_Spec("(%3d", mouseImage.x / d + 1));
        YStr_AppendFormat(out, YFmtArg_Spec(",%3d)", mouseImage.y / d + 1));
    }
    const YSize size = GetImageSize();
    out.SetText("    : ", true);
    YStr_AppendFormat(out, YFmtArg_Spec("%d x ", size.width / d));
    YStr_AppendFormat(out, YFmtArg_Spec("%d ", size.height / d));
}

void YDBase::DrawRulersToWindow() {
    if (!Handle() || !backBuffer_.Bits() || RulerMode() == 0) return;
    // The layout compared in KeepRulerGround includes the scroll position, so it is read first.
    GetScrollPos(&scroll_.x, &scroll_.y);
    // Room for the worst case: two changed areas, each clipped to two bands, and the strip.
    YRect shown[5];
    int count = 0;
    {
        YClientDC screen(this);
        const int kept = KeepRulerGround(&screen);
        YMemDC mem(&screen);
        mem.Select(&backBuffer_);
        if (kept < 0) {
            DrawRulers(&mem, &shown[0], &shown[1], &shown[2]);
            count = 3;
        } else {
            const bool whole = kept > 0 || !rulers_.shown;
            if (RulerMode() == 2) count = UpdateRulerBands(&mem, whole, shown);
            if (UpdateStrip(&mem, whole, &shown[count])) ++count;
        }
        // The back buffer leaves the memory context before it is copied to the window: GDI allows
        // a bitmap in one device context at a time.
        mem.DeselectAll(false);
    }
    rulers_.shown = true;
    YClientDC dc(this);
    for (int i = 0; i < count; ++i)
        if (!IsEmpty(shown[i])) backBuffer_.Draw(&dc, shown[i].left, shown[i].top, shown[i]);
}

void YDBase::DrawRulers(YDC* dc, YRect* strip, YRect* top, YRect* left) {
    *strip = *top = *left = {0, 0, -1, -1};
    const int mode = RulerMode();
    // Mode 1 has the strip alone, mode 2 the bands as well; in other modes the three rectangles
    // stay empty and the caller copies nothing.
    if (mode == 2) DrawRulerBands(dc, top, left);
    if (mode == 1 || mode == 2) DrawStrip(dc, strip);
}

// The bands' ticks and the strip's ground, redrawn into the kept picture when
// their layout changed: 1 then, 0 when they stand, -1 when there is no room.
int YDBase::KeepRulerGround(YDC* screen) {
    YDIB& ground = rulers_.ground;
    std::vector<double> layout = RulerLayout();
    if (ground.Width() == backBuffer_.Width() && ground.Height() == backBuffer_.Height() &&
        ground.BitsPerPixel() == backBuffer_.BitsPerPixel() && layout == rulers_.layout)
        return 0;
    // The layout is emptied first and stored again only after the drawing is done. If CreateScreen
    // fails, the next call finds no match and tries again.
    rulers_.layout.clear();
    ground.Release();
    if (!ground.CreateScreen(backBuffer_.BitsPerPixel(), backBuffer_.Width(), backBuffer_.Height()))
        return -1;
    YMemDC mem(screen);
    mem.Select(&ground);
    if (RulerMode() == 2) {
        YRect top, left;
        RulerBandRects(&top, &left);
        DrawRulerTicks(&mem, top, left);
    }
    DrawStripGround(&mem, StripRect());
    mem.DeselectAll(false);
    rulers_.layout = std::move(layout);
    return 1;
}

// The back buffer takes the kept ground over every area whose mouse marks
// changed, the marks are drawn over it, and those areas are the ones to show.
int YDBase::UpdateRulerBands(YDC* dc, bool whole, YRect* shown) {
    YRect top, left;
    RulerBandRects(&top, &left);
    YRect marks[2];
    MouseMarkRects(top, left, marks);
    YRect changed[2];
    int areas = 0;
    if (whole) {
        changed[areas++] = top;
        changed[areas++] = left;
    } else {
        // Each changed area joins the old mark with the new one, so the old pixels are wiped too:
        // an arrow going from x = 40 to 48 gives columns 37 to 51.
        for (int i = 0; i < 2; ++i)
            if (!Same(marks[i], rulers_.marks[i]))
                changed[areas++] = Union(marks[i], rulers_.marks[i]);
    }
    rulers_.marks[0] = marks[0];
    rulers_.marks[1] = marks[1];
    int count = 0;
    for (int i = 0; i < areas; ++i)
        for (const YRect& band : {top, left}) {
            // The left marks can reach into the top band, so one area may yield two pieces.
            // Clipping also keeps the ground from being copied over the picture area.
            const YRect r = Intersect(changed[i], band);
            if (IsEmpty(r)) continue;
            rulers_.ground.CopyPixelsTo(&backBuffer_, r.left, r.top, r);
            shown[count++] = r;
        }
    if (count > 0) DrawMouseMarks(dc, top, left);
    return count;
}

// A changed text is drawn over the kept ground; what is shown reaches as far
// right as the ink of the old text or the new one.
bool YDBase::UpdateStrip(YDC* dc, bool whole, YRect* shown) {
    YStr text;
    FormatStatus(text);
    // An unchanged text needs no drawing, so mouse moves within one cell cost only the formatting.
    if (!whole && YStr::Equals(text, rulers_.stripText)) return false;
    const YRect strip = StripRect();
    if (IsEmpty(strip)) return false;
    rulers_.ground.CopyPixelsTo(&backBuffer_, strip.left, strip.top, strip);
    DrawStripText(dc, text);
    const int ink = InkRight(strip);
    // A shorter text must also wipe the end of the old one in the window: with old ink to column
    // 300 and new ink to 250, columns up to 300 are copied.
    const int right = whole ? strip.right : std::max(ink, rulers_.stripInk);
    rulers_.stripText = text;
    rulers_.stripInk = ink;
    *shown = {strip.left, strip.top, right, strip.bottom};
    return right >= strip.left;
}

// The last column of the rectangle where the back buffer differs from the kept
// ground, or -1.
int YDBase::InkRight(const YRect& r) const {
    const int bits = backBuffer_.BitsPerPixel();
    const int bytes = ((r.right + 1) * bits + 7) / 8;
    int last = -1;
    for (int y = r.top; y <= r.bottom; ++y) {
        const std::uint8_t* shown = backBuffer_.RowBits(y);
        const std::uint8_t* kept = rulers_.ground.RowBits(y);
        if (!shown || !kept) continue;
        // Each row is scanned from the right and only down to the best byte so far, as a byte
        // further left could not change the result.
        for (int i = bytes - 1; i > last; --i)
            if (shown[i] != kept[i]) {
                last = i;
                break;
            }
    }
    if (last < 0) return -1;
    // Turns the byte index into the last pixel that byte touches: byte 10 at 24 bits gives 111 /
    // 24 - 1 = 3, whose bytes are 9 to 11.
    return std::min(r.right, ((last + 1) * 8 + bits - 1) / bits - 1);
}

// With stripHeight 20 and innerTop_ 24 the bottom is 19 in mode 2, where the bands take the rows
// below, and 23 otherwise.
YRect YDBase::StripRect() const {
    // The strip also covers the rows between it and the picture area.
    return {0, 0, GetInnerRect().right,
            std::max<int>(stripHeight, RulerMode() == 2 ? 0 : innerTop_) - 1};
}

// Draws the strip without the kept ground and leaves the text and ink in rulers_ alone. Once a
// ground can be made, KeepRulerGround returns 1 and UpdateStrip redraws the whole strip.
void YDBase::DrawStrip(YDC* dc, YRect* strip) {
    *strip = StripRect();
    YStr text;
    FormatStatus(text);
    DrawStripGround(dc, *strip);
    DrawStripText(dc, text);
}

void YDBase::DrawStripGround(YDC* dc, const YRect& strip) {
    Fill(dc, strip, kColourStrip);
    YPen* pen = YUIColors_Pen(kColourStripLine);
    if (pen) dc->Select(pen);
    // The line lies on the strip's own last row, even when the filled area goes further down.
    Line(dc, 0, stripHeight - 1, strip.right + 1, stripHeight - 1);
    dc->DeselectSlot(YDC::kSlotPen);
}

void YDBase::DrawStripText(YDC* dc, const YStr& text) {
    // The text background must stay transparent: InkRight takes each byte that differs from the
    // ground as ink.
    SetBkMode(dc->Handle(), TRANSPARENT);
    ::SetTextColor(dc->Handle(), 0);
    YTextStyle style(dc);
    style.SetPointSize(9);
    style.EnsureTools();
    YRichText::DrawRuns(dc, 4, stripHeight - 5, YSubStr::Of(text), &style, true);
}

void YDBase::DrawRulerBands(YDC* dc, YRect* top, YRect* left) {
    GetScrollPos(&scroll_.x, &scroll_.y);
    RulerBandRects(top, left);
    // DrawRulerTicks fills both bands, so the marks have to come after it.
    DrawRulerTicks(dc, *top, *left);
    DrawMouseMarks(dc, *top, *left);
}

void YDBase::RulerBandRects(YRect* top, YRect* left) const {
    const YRect inner = GetInnerRect();
    // The top band takes the corner above the left band too.
    *top = {0, stripHeight, inner.right, innerTop_ - 1};
    *left = {0, innerTop_, innerLeft_ - 1, inner.bottom};
}

// Everything the ticks, numbers and centre arrow depend on.
std::vector<double> YDBase::RulerLayout() {
    // KeepRulerGround compares this list to decide whether the kept ground still holds. Anything
    // new that the ticks or the strip's ground depend on has to be added, or an outdated ruler
    // stays on screen. The mouse position is left out because the marks are drawn over the ground.
    const YRect inner = GetInnerRect();
    const YSize size = GetImageSize();
    return {double(inner.right),
            double(inner.bottom),
            double(stripHeight),
            double(innerLeft_),
            double(innerTop_),
            double(scroll_.x),
            double(scroll_.y),
            double(origin.x),
            double(origin.y),
            ZoomX(),
            ZoomY(),
            double(CellSize()),
            double(size.width),
            double(size.height),
            double(rulerNumberStep),
            double(IsEnabled()),
            double(behaviour & kBehCentreArrow),
            double(RulerMode()),
            double(YUIColors_Color(kColourRuler)),
            double(YUIColors_Color(kColourStrip)),
            double(YUIColors_Color(kColourStripLine)),
            double(reinterpret_cast<std::uintptr_t>(rulerFont_.Handle()))};
}

void YDBase::DrawRulerTicks(YDC* dc, const YRect& top, const YRect& left) {
    const YRect inner = GetInnerRect();
    const int c = CellSize();
    const YSize size = GetImageSize();
    Fill(dc, top, kColourRuler);
    Fill(dc, left, kColourRuler);
    YPen grey(1, kGrey);
    dc->Select(grey);
    SetBkMode(dc->Handle(), TRANSPARENT);
    ::SetTextColor(dc->Handle(), IsEnabled() ? 0 : kGrey);
    int step = rulerNumberStep;
    // At a zoom below 9 the numbers stand at least 10 cells apart; a step of 0 or less becomes 10
    // too, which also keeps the modulo below defined.
    if (ZoomX() < 9 && step < 10) step = 10;
    if (step <= 0) step = 10;
    // Font and alignment are saved to be put back at the end, so rulerFont_ does not stay selected
    // in the caller's context.
    const HGDIOBJ oldFont = SelectObject(dc->Handle(), rulerFont_.Handle());
    const UINT oldAlign = GetTextAlign(dc->Handle());
    const int middleTop = (top.top + top.bottom) / 2;
    const int columns = c > 0 ? size.width / c : 0;
    for (int i = scroll_.x / c; i < columns; ++i) {
        const int x = ViewX(i * c) + origin.x;
        if (x > inner.right) break;
        if (x < innerLeft_) continue;
        if (i % 10 == 0)
            Line(dc, x, top.top + 4, x, top.bottom + 1);
        else if (i % 5 == 0)
            Line(dc, x, middleTop + 4, x, top.bottom + 1);
        // Numbers count cells from 1 while ticks stand at a cell's start: with step 10 the cells
        // 1, 10, 20 and the last are numbered, and the long ticks start cells 1, 11 and 21.
        if (i == 0 || (i + 1) % step == 0 || i == columns - 1)
            RulerText(dc, x + 1, top.bottom - 2, i + 1, false);
    }
    const int middleLeft = (left.left + left.right) / 2;
    const int rowsCount = c > 0 ? size.height / c : 0;
    for (int i = scroll_.y / c; i < rowsCount; ++i) {
        const int y = ViewY(i * c) + origin.y;
        if (y > inner.bottom) break;
        if (y < innerTop_) continue;
        if (i % 10 == 0)
            Line(dc, left.left + 4, y, left.right + 1, y);
        else if (i % 5 == 0)
            Line(dc, middleLeft + 4, y, left.right + 1, y);
        if (i == 0 || (i + 1) % step == 0 || i == rowsCount - 1)
            RulerText(dc, innerLeft_ - 1, y + 10, i + 1, true);
    }
    if (behaviour & kBehCentreArrow) {
        // An even size has its centre on a cell boundary; an odd one needs half a cell more. With
        // 1-pixel cells, width 5, zoom 8 and no scroll or origin: 16 + 4 = 20, half of 40.
        const double halfX = c * ZoomX() / 2, halfY = c * ZoomY() / 2;
        const int cx = ViewX(size.width / 2) + origin.x + ((size.width & 1) ? int(halfX) : 0);
        const int cy = ViewY(size.height / 2) + origin.y + ((size.height & 1) ? int(halfY) : 0);
        if (cx >= innerLeft_) Arrow(dc, cx, top.bottom, true);
        if (cy >= innerTop_) Arrow(dc, left.right, cy, false);
    }
    SetTextAlign(dc->Handle(), oldAlign);
    SelectObject(dc->Handle(), oldFont);
    dc->DeselectSlot(YDC::kSlotPen);
}

// The areas of the arrows over the mouse cell and their frames, in the top band
// and in the left band (whose marks may reach into the top band's corner).
void YDBase::MouseMarkRects(const YRect& top, const YRect& left, YRect marks[2]) {
    const YRect inner = GetInnerRect();
    const int c = CellSize();
    // The same sums as in DrawMouseMarks: both must change together, as UpdateRulerBands restores
    // and shows just the areas given here.
    const int mx = ViewX(mouseImage.x) + origin.x + int(c * ZoomX() / 2);
    const int my = ViewY(mouseImage.y) + origin.y + int(c * ZoomY() / 2);
    const bool frames = (gridMarks & kMarkLines) != 0;
    marks[0] = marks[1] = {0, 0, -1, -1};
    if (mx >= innerLeft_ && mx <= inner.right) {
        marks[0] = ArrowRect(mx, top.bottom, true);
        if (frames)
            marks[0] = Union(marks[0], MarkFrameRect(ViewX(mouseImage.x) + origin.x,
                                                     ViewX(mouseImage.x + c) + origin.x - 1,
                                                     top.bottom, true));
    }
    if (my >= innerTop_ && my <= inner.bottom) {
        marks[1] = ArrowRect(left.right, my, false);
        if (frames)
            marks[1] = Union(marks[1], MarkFrameRect(ViewY(mouseImage.y) + origin.y,
                                                     ViewY(mouseImage.y + c) + origin.y - 1,
                                                     left.right, false));
    }
}

void YDBase::DrawMouseMarks(YDC* dc, const YRect& top, const YRect& left) {
    const YRect inner = GetInnerRect();
    const int c = CellSize();
    const int mx = ViewX(mouseImage.x) + origin.x + int(c * ZoomX() / 2);
    const int my = ViewY(mouseImage.y) + origin.y + int(c * ZoomY() / 2);
    const bool frames = (gridMarks & kMarkLines) != 0;
    if (mx >= innerLeft_ && mx <= inner.right) {
        if (frames)
            MarkFrame(dc, MarkFrameRect(ViewX(mouseImage.x) + origin.x,
                                        ViewX(mouseImage.x + c) + origin.x - 1, top.bottom, true));
        // Drawn after the frame, so the arrow stays on top where they meet.
        Arrow(dc, mx, top.bottom, true);
    }
    if (my >= innerTop_ && my <= inner.bottom) {
        if (frames)
            MarkFrame(dc, MarkFrameRect(ViewY(mouseImage.y) + origin.y,
                                        ViewY(mouseImage.y + c) + origin.y - 1, left.right, false));
        Arrow(dc, left.right, my, false);
    }
}
