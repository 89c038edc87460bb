// The editing view: construction, configuration, queries, layout and the
// mapping between client and picture coordinates.
#include "imaging/ydbase.h"

#include "imaging/yvaritem_yadib.h"
#include "window/ydc.h"
#include "window/yresdll.h"
#include "window/ywin.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// The clamp keeps the cast inside the range of int, since converting a larger double is undefined.
// The cast then drops the fraction toward zero, so -0.5 gives 0; callers that need rounding down
// apply floor first.
int Trunc(double v) {
    return static_cast<int>(std::clamp(v, -2147483648.0, 2147483647.0));
}

// Setup loads these by position into cursors, so their order must match CursorIndex.
const char* const kCursorNames[4] = {"IDC_HAND_OPEN", "IDC_HAND_GRASP", "IDC_RANGE_SEL",
                                     "IDC_PICKPIXEL"};

} // namespace

YDBase::YDBase() {
    autoScroll.target = this;
    undoList.limit = kUndoDepth;
    redoList.limit = kUndoDepth;
    YStr face;
    face.SetCStr("Arial");
    rulerFont_.Create(face, kRulerFontHeight);
}

// Auto scrolling stops first because its target is this view. The picture record goes last because
// the floating set is a member of it.
YDBase::~YDBase() {
    autoScroll.Stop();
    backBuffer_.Release();
    FreeFloating();
    planeCopy.Free();
    FreeLineMarks();
    undoList.Clear();
    redoList.Clear();
    delete image_;
}

// The record is made on first need and then kept, so code that may run before Setup must allow for
// a null image_.
YDBase_Image* YDBase::EnsureRecord() {
    if (!image_) image_ = new YDBase_Image;
    return image_;
}

void YDBase::Notify(std::uint16_t code, bool post) {
    YWin0* target = GetNotifyTarget();
    if (post)
        YWin0_PostCommand(target, code, this, Id());
    else
        YWin0_SendCommand(target, code, this, Id());
}

// ---- Window slots ----------------------------------------------------------------------------

void YDBase::OnAfterCreate() {
    YFrame::OnAfterCreate();
    const YSize size = GetImageSize();
    AllocLineMarks(size.width, size.height);
    ResetScrollRange();
    LayoutView();
}

// Applying the unchanged zoom again recomputes the scroll range and the layout for the new window
// size.
void YDBase::OnResize(int sizeState) {
    YFrame::OnResize(sizeState);
    ResizeBackBuffer();
    SetZoomXY(ZoomX(), ZoomY());
}

void YDBase::Redraw() {
    if (!Handle()) return;
    YClientDC dc(this);
    PaintAll(&dc);
}

// Both rectangles are ignored: each paint composes the whole view.
void YDBase::OnPaint(YDC* dc, YRect, YRect) {
    PaintAll(dc);
}

// ---- Configuration ---------------------------------------------------------------------------

void YDBase::Setup(int rulerMode) {
    EnsureRecord();
    for (int i = 0; i < 4; ++i)
        cursors[i] = YResDll_Cursor(kCursorNames[i]);
    viewOptions &= ~kViewModified;
    SetRulerMode(rulerMode);
    image_->base.Alloc(image_->planeMask);
    // The hook runs after the four standard cursors are loaded, so an override can replace them.
    LoadToolCursors();
}

void YDBase::SetRulerMode(int mode) {
    viewOptions = static_cast<std::uint16_t>((viewOptions & ~kRulerMask) |
                                             ((mode << kRulerShift) & kRulerMask));
    // Each row holds the left margin, the top margin and the strip height of one mode. In mode 2
    // the top margin of 44 is the strip's 20 plus 24 for a ruler band.
    static const int kMargins[3][3] = {{0, 0, 0}, {0, 24, kStripHeight}, {24, 44, kStripHeight}};
    if (mode < 0 || mode > 2) return;
    SetInnerMargins(kMargins[mode][0], kMargins[mode][1], 0, 0);
    stripHeight = static_cast<std::int16_t>(kMargins[mode][2]);
}

void YDBase::SetSnapMode(int mode) {
    // The mode is merged below without a mask, so a value outside 0 to 2 must not get past this
    // test or it would set other behaviour bits.
    if (mode < 0 || mode > 2) return;
    behaviour = static_cast<std::uint16_t>((behaviour & ~kSnapMask) | mode);
}

void YDBase::SetPixelGrid(bool on) {
    viewOptions = on ? (viewOptions | kViewGrid) : (viewOptions & ~kViewGrid);
}

void YDBase::SetHandOptions(bool handScrolls, bool rightIsHand) {
    viewOptions =
        handScrolls ? (viewOptions | kViewHandScrolls) : (viewOptions & ~kViewHandScrolls);
    behaviour = rightIsHand ? (behaviour | kBehRightHand) : (behaviour & ~kBehRightHand);
}

// Only the record's settings change here; the planes follow at the next Alloc or Create. Zero bits
// for B gives mask 3 (D and A), any other depth gives 7 (all three planes).
void YDBase::SetExtraPlanes(int bBits) {
    EnsureRecord();
    image_->aBits = 8;
    image_->bBits = static_cast<std::int16_t>(bBits);
    image_->planeMask = bBits ? 7 : 3;
}

// Mode 1 shifts columns and mode 2 shifts rows. A negative mode changes nothing, and zero also
// resets the parity, while a switch between positive modes keeps it.
void YDBase::SetHalfDropMode(int mode) {
    if (mode < 0) return;
    if (mode > 0) {
        halfDropMode = mode;
        behaviour = static_cast<std::uint16_t>((behaviour | kBehHalfDrop) & ~kBehHalfDropFree);
        return;
    }
    behaviour &= ~(kBehHalfDrop | kBehHalfDropFree);
    halfDropMode = 0;
    halfDropParity = 0;
}

void YDBase::SetVectorGridStep(double stepX, double stepY) {
    // Written as a negation so that NaN is refused too. Both steps must stay positive because
    // ClientToImage divides by them.
    if (!(stepX > 0)) return;
    gridStepX = stepX;
    gridStepY = stepY > 0 ? stepY : stepX;
}

void YDBase::SetFrameMode(int mode) {
    viewOptions = static_cast<std::uint16_t>((viewOptions & ~kFrameMask) |
                                             ((mode << kFrameShift) & kFrameMask));
}

void YDBase::FreeLineMarks() {
    delete[] rowMarks;
    delete[] columnMarks;
    rowMarks = nullptr;
    columnMarks = nullptr;
}

// Leaves either both arrays, zeroed and one entry longer than the picture side, or neither. An
// earlier pair is freed even when the new size is empty.
bool YDBase::AllocLineMarks(int width, int height) {
    FreeLineMarks();
    if (width <= 0 || height <= 0) return false;
    columnMarks = new (std::nothrow) std::uint8_t[static_cast<std::size_t>(width) + 1]();
    rowMarks = new (std::nothrow) std::uint8_t[static_cast<std::size_t>(height) + 1]();
    if (columnMarks && rowMarks) return true;
    FreeLineMarks();
    return false;
}

// ---- Hooks and base slots --------------------------------------------------------------------

void YDBase::LoadToolCursors() {}
bool YDBase::SelectLayer(int, int) {
    return false;
}
int YDBase::GetLayerId() {
    return 0;
}
void YDBase::LayersChanged() {}
void YDBase::CompositeLayers(int, int, int, int) {}
YADIB* YDBase::GetEditImage() {
    return GetBaseImage();
}
YADIB* YDBase::GetBaseImage() {
    return image_ ? &image_->base : nullptr;
}
YSize YDBase::GetImageSize() {
    return image_ ? image_->base.GetSize() : YSize{};
}
void YDBase::AfterPaint(const YRect&, const YRect&) {}
void YDBase::DrawToolPreview(YDC*, const YRect&, const YRect&, const YRect&, const YRect&) {}
void YDBase::DrawOverlay(YDC*, const YRect&, const YRect&) {}
void YDBase::DrawVectorLayer(YDC*, const YRect&, const YRect&, const YRect&, const YRect&) {}
int YDBase::GetShownTool() {
    return shownTool;
}
bool YDBase::CanPlaceCellCursor(int, int) {
    return true;
}
void YDBase::Reserved1() {}
void YDBase::Reserved2() {}
void YDBase::TraceBegin(const char*) {}
void YDBase::TraceEnd(const char*) {}

// False means either a failed allocation or an empty size; the latter sets up the planes by the
// mask again and repaints at once. After success the caller still has to update the scroll range,
// the layout and the window.
bool YDBase::CreateImage(int width, int height, int dBits) {
    EnsureRecord();
    MarkPlanesChanged();
    if (width > 0 && height > 0) {
        const bool planes = image_->planeMask != 0;
        image_->dBits = static_cast<std::int16_t>(dBits);
        if (!image_->base.Create(dBits, planes ? image_->aBits : 0, planes ? image_->bBits : 0,
                                 width, height))
            return false;
        image_->base.Fill(background[0], background[1], background[2]);
        return true;
    }
    image_->base.Alloc(image_->planeMask);
    SetZoomXY(ZoomX(), ZoomY());
    Redraw();
    return false;
}

bool YDBase::ResetScrollRange() {
    SetScrollFromPicture();
    Redraw();
    return true;
}

// Unlike SetZoomXY this leaves the layout alone, so origin and scroll_ keep their values until
// LayoutView runs.
void YDBase::SetScrollFromPicture() {
    const YSize size = GetImageSize();
    SetScrollSize(size.width, size.height, ZoomX(), ZoomY(), 0, {});
}

void YDBase::SetZoom(double zoom) {
    SetZoomXY(zoom, zoom);
}

// The scroll size must be set first, because LayoutView reads the zoom and scroll position that
// result from it. Nothing is repainted here.
void YDBase::SetZoomXY(double zoomX, double zoomY) {
    const YSize size = GetImageSize();
    SetScrollSize(size.width, size.height, zoomX, zoomY, 0, {});
    LayoutView();
}

void YDBase::ResizeBackBuffer() {
    if (!image_) return;
    const YRect inner = GetInnerRect();
    backBuffer_.Release();
    // The inner rectangle is inclusive, so right = 0 is still one pixel wide. With a negative side
    // the view is left without a buffer.
    if (inner.right >= 0 && inner.bottom >= 0)
        backBuffer_.CreateScreen(image_->dBits, inner.right + 1, inner.bottom + 1);
}

// ---- Queries ---------------------------------------------------------------------------------

YADIB* YDBase::GetFloatImage() {
    return image_ ? &image_->floating : nullptr;
}

// Returns 0 when there are no pixels, which is also black; GetValuesAtMouse can tell the two
// apart.
COLORREF YDBase::GetPixelColor(int x, int y) {
    YADIB* edit = GetEditImage();
    const YDIB* d = edit ? edit->D() : nullptr;
    return d && d->Bits() ? d->GetColor(x, y) : 0;
}

std::uint32_t YDBase::GetAValue(int x, int y) {
    YADIB* edit = GetEditImage();
    return edit && edit->A() ? edit->A()->GetPixel(x, y) : 0;
}

void YDBase::SetAValue(int x, int y, std::uint32_t value) {
    YADIB* edit = GetEditImage();
    if (edit && edit->A()) edit->A()->SetPixel(x, y, value);
    MarkPlanesChanged(x, y, x, y);
}

YPoint YDBase::GetMouseImagePos() {
    // SetHalfDropMode with a positive mode sets exactly this flag pattern. It matters only in snap
    // mode 1, where it turns cell snapping off.
    const bool free = (behaviour & (kBehHalfDrop | kBehHalfDropFree)) == kBehHalfDrop;
    return ClientToImage((viewOptions & kViewRoundPos) != 0, free, true, lastClient.x,
                         lastClient.y);
}

bool YDBase::GetValuesAtMouse(COLORREF* d, std::uint32_t* a, std::uint32_t* b) {
    YADIB* edit = GetEditImage();
    const YDIB* plane = edit ? edit->D() : nullptr;
    if (!plane || !plane->Bits()) return false;
    const YPoint p = GetMouseImagePos();
    const YSize size = edit->GetSize();
    // ClientToImage can return points off the picture, so this test must come before the pixel
    // reads.
    if (p.x < 0 || p.y < 0 || p.x >= size.width || p.y >= size.height) return false;
    if (d) *d = plane->GetColor(p.x, p.y);
    if (a && edit->A() && edit->A()->Bits()) *a = edit->A()->GetPixel(p.x, p.y);
    if (b && edit->B() && edit->B()->Bits()) *b = edit->B()->GetPixel(p.x, p.y);
    return true;
}

YRect YDBase::GetVisibleImageRect() {
    YRect r;
    GetVisibleRect(&r);
    const YSize size = GetImageSize();
    // Takes in one column and row more than GetVisibleRect reports, up to the last of the picture.
    // An empty picture gives right and bottom below 0 with left and top 0, so right - left + 1
    // never counts a column there.
    r.right = std::min(r.right + 1, size.width - 1);
    r.bottom = std::min(r.bottom + 1, size.height - 1);
    r.left = std::clamp(r.left, 0, std::max(size.width - 1, 0));
    r.top = std::clamp(r.top, 0, std::max(size.height - 1, 0));
    return r;
}

// An empty picture (the chart closed) carries no change mark.
void YDBase::RefreshView(bool modified) {
    const YSize size = GetImageSize();
    const bool empty = size.width <= 0 || size.height <= 0;
    viewOptions =
        modified && !empty ? (viewOptions | kViewModified) : (viewOptions & ~kViewModified);
    if (empty) return;
    DrawRulersToWindow();
}

// Blanks the outermost lines where shifted cells are cut by the picture edge. With mode 1, cell
// size 10 and parity 0, columns 10 to 19, 30 to 39 and so on lose their pixel in the first and
// last row.
void YDBase::ClearEdgeLine() {
    YADIB* edit = GetEditImage();
    if (!edit || halfDropMode == 0) return;
    const YSize size = edit->GetSize();
    const int c = CellSize();
    const auto clear = [&](int x, int y) {
        for (int i = 0; i < YADIB::kPlaneCount; ++i)
            if (edit->Plane(i)) edit->Plane(i)->SetPixel(x, y, background[i]);
    };
    if (halfDropMode == 1) {
        for (int x = 0; x < size.width; ++x)
            if (ShiftedLine(x / c)) {
                clear(x, 0);
                clear(x, size.height - 1);
            }
        // One mark covers the full row instead of one for each run of pixels, as only a few stale
        // rectangles are kept.
        MarkPlanesChanged(0, 0, size.width - 1, 0);
        MarkPlanesChanged(0, size.height - 1, size.width - 1, size.height - 1);
    } else {
        for (int y = 0; y < size.height; ++y)
            if (ShiftedLine(y / c)) {
                clear(0, y);
                clear(size.width - 1, y);
            }
        MarkPlanesChanged(0, 0, 0, size.height - 1);
        MarkPlanesChanged(size.width - 1, 0, size.width - 1, size.height - 1);
    }
}

// ---- Layout and coordinates ------------------------------------------------------------------

int YDBase::ViewX(double x) const {
    // Floor sends columns left of the scroll position to negative pixels. The small addend rescues
    // products that land just under a whole number: 100 * 0.29 is 28.999999999999996 in doubles
    // and would otherwise give 28.
    return Trunc(std::floor((x - scroll_.x) * ZoomX() + 1e-9));
}

int YDBase::ViewY(double y) const {
    return Trunc(std::floor((y - scroll_.y) * ZoomY() + 1e-9));
}

YRect YDBase::ImageViewRect() {
    const YSize size = GetImageSize();
    YRect r = GetVisibleImageRect();
    if (r.right - r.left + 1 >= size.width && r.bottom - r.top + 1 >= size.height)
        r = {0, 0, size.width - 1, size.height - 1};
    // The result holds sizes, not last pixels: 100 visible columns at zoom 2.5 give right = 250.
    const int w = Trunc((r.right - r.left + 1) * ZoomX());
    const int h = Trunc((r.bottom - r.top + 1) * ZoomY());
    return {0, 0, w, h};
}

void YDBase::LayoutView() {
    // ViewX and ViewY work from this stored position, so the layout must be redone after a scroll
    // before they are used.
    GetScrollPos(&scroll_.x, &scroll_.y);
    const YRect inner = GetInnerRect();
    const YRect view = ImageViewRect();
    const int w = view.right, h = view.bottom;
    origin = {innerLeft_, innerTop_};
    pictureRight = innerLeft_ + w;
    pictureBottom = innerTop_ + h;
    const int innerW = inner.right + 1, innerH = inner.bottom + 1;
    if (Centring() && (w < innerW - 1 || h < innerH - 1)) {
        // For example, an inner width of 500 and a picture width of 200 put the picture (500 -
        // 201) / 2 = 149 pixels in from the inner left edge.
        origin.x = (innerW - (w + 1)) / 2 + innerLeft_;
        origin.y = (innerH - (h + 1)) / 2 + stripHeight;
        pictureRight = origin.x + w + 1;
        pictureBottom = origin.y + h + 1;
    }
    pictureRect = {origin.x, origin.y, origin.x + w, origin.y + h};
}

bool YDBase::ShiftedLine(int index) const {
    // Parity 0 shifts the odd lines and parity 1 the even ones. Testing the low bit also works for
    // negative indexes: -1 counts as odd.
    return halfDropMode != 0 && (index & 1) != (halfDropParity & 1);
}

int YDBase::GridIndex(int pixel) const {
    const int c = std::max(CellSize(), 1);
    // Plain division would round negative pixels toward zero and put -1 in cell 0. With cell size
    // 10, -1 and -10 give -1, and -11 gives -2.
    return pixel >= 0 ? pixel / c : -((c - 1 - pixel) / c);
}

// With cell size 10, mode 1 and parity 0, cell (1, 2) starts at (10, 25). CellIndex must use the
// same half, rounded down for odd sizes, to stay the inverse of this.
YPoint YDBase::CellPlace(int column, int row) const {
    const int c = CellSize(), half = c / 2;
    const int dx = halfDropMode == 2 && ShiftedLine(row) ? half : 0;
    const int dy = halfDropMode == 1 && ShiftedLine(column) ? half : 0;
    return {c * column + dx, c * row + dy};
}

// The line that decides the shift is found first, since the other index depends on it. With cell
// size 10, mode 1 and parity 0, pixel (12, 3) is in shifted column 1, where 3 - 5 = -2 gives row
// -1: the half cell cut off at the top.
YPoint YDBase::CellIndex(int x, int y) const {
    const int half = CellSize() / 2;
    if (halfDropMode == 1) {
        const int column = GridIndex(x);
        return {column, GridIndex(y - (ShiftedLine(column) ? half : 0))};
    }
    if (halfDropMode == 2) {
        const int row = GridIndex(y);
        return {GridIndex(x - (ShiftedLine(row) ? half : 0)), row};
    }
    return {GridIndex(x), GridIndex(y)};
}

YPoint YDBase::CellOrigin(int x, int y) const {
    const YPoint cell = CellIndex(x, y);
    return CellPlace(cell.x, cell.y);
}

YPoint YDBase::LayoutCellAt(bool rounding, int x, int y) {
    const double zx = ZoomX(), zy = ZoomY();
    int ix = Trunc(std::floor(x / zx)), iy = Trunc(std::floor(y / zy));
    if (rounding) {
        // Past the middle of a zoomed pixel the next one is taken: at zoom 4, offset 11 gives 3,
        // while 10 lies exactly halfway and stays at 2.
        if (x - zx * ix > zx * 0.5) ++ix;
        if (y - zy * iy > zy * 0.5) ++iy;
    }
    int sx = 0, sy = 0;
    GetScrollPos(&sx, &sy);
    // The scroll position is added before the cell lookup because the shift depends on the line's
    // index in the picture, not in the window.
    return CellOrigin(ix + sx, iy + sy);
}

YPoint YDBase::ClientToImage(bool rounding, bool free, bool shift, int clientX, int clientY) {
    const int c = CellSize();
    const int snap = SnapMode();
    // Snap mode 0 always snaps to cells, mode 1 unless free is set, and mode 2 uses the vector
    // grid instead.
    const bool cells = !((free && snap == 1) || snap == 2);
    const int x = clientX - origin.x, y = clientY - origin.y;
    // Without cells to snap to, a pixel is the same pixel in any layout.
    if (shift && cells && halfDropMode != 0) return LayoutCellAt(rounding, x, y);
    double zx = ZoomX(), zy = ZoomY();
    // In this mode the point is counted in units of unitScale picture pixels, and the returned
    // position is in those units too.
    if (snap == 2) {
        zx *= unitScale;
        zy *= unitScale;
    }
    int ix = Trunc(x / zx), iy = Trunc(y / zy);
    if (rounding) {
        if (x - zx * ix > zx * 0.5) ++ix;
        if (y - zy * iy > zy * 0.5) ++iy;
    }
    if (cells) {
        ix = c * (ix / c);
        iy = c * (iy / c);
    }
    // Truncation puts offsets just before the origin into cell 0, so they are moved back by a
    // cell: at zoom 1 and cell size 10, y = -3 gives 0 and then -10, before the scroll position is
    // added.
    if (y < 0) iy -= c;
    if (x < 0) ix -= c;
    int sx = 0, sy = 0;
    GetScrollPos(&sx, &sy);
    if (snap == 2) {
        // The scroll position is converted to the same units so that the two can be added.
        sx = Trunc(sx / unitScale);
        sy = Trunc(sy / unitScale);
    }
    ix += sx;
    iy += sy;
    if (snap == 2) {
        // Rounds to a grid step, going up only from about 0.6 of one: with step 10, 25 gives 20
        // and 27 gives 30.
        ix = Trunc(std::floor(ix / gridStepX + 0.4) * gridStepX);
        iy = Trunc(std::floor(iy / gridStepY + 0.4) * gridStepY);
    }
    return {ix, iy};
}
