// HRGN objects and the DC clip.
#include "platform/gdi/gdi_raster.h"
#include "platform/gdi/gdi_vector.h"

#include <algorithm>

using namespace yplat;

namespace {

std::shared_ptr<RegionObject> GetRegion(HRGN handle) {
    return GetGdiObjectAs<RegionObject>(handle, GdiKind::Region);
}

// Accepts the corners in either order: (10, 0, 4, 8) becomes 4, 0, 10, 8.
Region OrderedRect(int left, int top, int right, int bottom) {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    return Region(left, top, right, bottom);
}

// The region the DC may draw in, in device coordinates.
Region DeviceVisible(DeviceContext& dc) {
    // The target clip is in target pixels; taking the origin off a copy gives device coordinates
    // and leaves the DC's own clip as it was.
    Region visible = dc.TargetClip();
    visible.Offset(-dc.Origin().x, -dc.Origin().y);
    return visible;
}

// Ends each change of the DC's clip in this code. The DC is told first, so that the complexity is
// computed from the clip now in force; it describes the visible area, not just the region that was
// selected.
int ClipResult(DeviceContext& dc) {
    dc.ClipChanged();
    return RegionComplexity(DeviceVisible(dc));
}

// The current clip, or the whole device when none is set.
Region CurrentClip(DeviceContext& dc) {
    // The combining operations need an actual region to start from, while an unset clip means no
    // restriction.
    if (dc.State().clip) return *dc.State().clip;
    const SIZE size = dc.DeviceSize();
    return Region(-dc.Origin().x, -dc.Origin().y, size.cx, size.cy);
}

// The region operation of an RGN_ combine mode other than RGN_COPY.
bool RegionOpOf(int mode, Region::Op* op) {
    switch (mode) {
    case RGN_AND:
        *op = Region::Op::Intersect;
        return true;
    case RGN_OR:
        *op = Region::Op::Union;
        return true;
    case RGN_XOR:
        *op = Region::Op::Xor;
        return true;
    case RGN_DIFF:
        *op = Region::Op::Subtract;
        return true;
    default:
        // `op` is left unset for RGN_COPY and unknown modes, so callers must test the result
        // before using it.
        return false;
    }
}

} // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    auto region = std::make_shared<RegionObject>();
    region->region = OrderedRect(left, top, right, bottom);
    return static_cast<HRGN>(AddGdiObject(region));
}

HRGN CreateRectRgnIndirect(const RECT* r) {
    return r ? CreateRectRgn(r->left, r->top, r->right, r->bottom) : nullptr;
}

// Replaces the contents of the existing object, so the handle stays the same.
BOOL SetRectRgn(HRGN handle, int left, int top, int right, int bottom) {
    auto region = GetRegion(handle);
    if (!region) return FALSE;
    region->region = OrderedRect(left, top, right, bottom);
    return TRUE;
}

// The destination must already be a region; its old contents are replaced, and are kept if the
// call returns ERROR.
int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode) {
    auto d = GetRegion(dest), a = GetRegion(src1);
    if (!d || !a) return ERROR;
    // Copying is handled before src2 is looked up, because that mode uses one source and src2 may
    // be null.
    if (mode == RGN_COPY) {
        d->region = a->region;
        return RegionComplexity(d->region);
    }
    auto b = GetRegion(src2);
    if (!b) return ERROR;
    Region::Op op;
    if (!RegionOpOf(mode, &op)) return ERROR;
    // The combination is complete before it is assigned, so the destination may also be one of the
    // sources.
    d->region = a->region.Combined(b->region, op);
    return RegionComplexity(d->region);
}

int OffsetRgn(HRGN handle, int dx, int dy) {
    auto region = GetRegion(handle);
    if (!region) return ERROR;
    region->region.Offset(dx, dy);
    return RegionComplexity(region->region);
}

BOOL PtInRegion(HRGN handle, int x, int y) {
    auto region = GetRegion(handle);
    return region && region->region.Contains(x, y) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN handle, const RECT* r) {
    auto region = GetRegion(handle);
    return region && r && region->region.Intersects(*r) ? TRUE : FALSE;
}

int GetRgnBox(HRGN handle, LPRECT out) {
    auto region = GetRegion(handle);
    if (!region || !out) return ERROR;
    *out = region->region.Bounds();
    return RegionComplexity(region->region);
}

// An invalid handle is equal to nothing, not even to itself.
BOOL EqualRgn(HRGN a, HRGN b) {
    auto ra = GetRegion(a), rb = GetRegion(b);
    return ra && rb && ra->region == rb->region ? TRUE : FALSE;
}

int SelectClipRgn(HDC hdc, HRGN region) {
    return ExtSelectClipRgn(hdc, region, RGN_COPY);
}

// The region is taken in device coordinates and is not mapped, unlike the rectangles of
// IntersectClipRect and ExcludeClipRect.
int ExtSelectClipRgn(HDC hdc, HRGN handle, int mode) {
    std::shared_ptr<DeviceContext> dc = LookupDC(hdc);
    if (!dc) return ERROR;
    DCState& s = dc->State();
    auto region = GetRegion(handle);
    if (!region) {
        // Only a null handle with RGN_COPY removes the clip. A non-null handle that is no region
        // is an error, so a stale handle cannot silently lift the restriction.
        if (mode != RGN_COPY || handle) return ERROR;
        s.clip.reset();
        return ClipResult(*dc);
    }
    if (mode == RGN_COPY) {
        // The DC gets its own copy, so changing or deleting the region later does not move the
        // clip.
        s.clip = region->region;
        return ClipResult(*dc);
    }
    Region::Op op;
    if (!RegionOpOf(mode, &op)) return ERROR;
    // With no clip set, RGN_DIFF cuts the region out of the device area that CurrentClip supplies.
    s.clip = CurrentClip(*dc).Combined(region->region, op);
    return ClipResult(*dc);
}

// Returns 1 with the clip copied into the region, 0 when no clip is set and -1 for a bad handle;
// the region is untouched in the last two cases. It reports the selected clip, not the visible
// area.
int GetClipRgn(HDC hdc, HRGN handle) {
    std::shared_ptr<DeviceContext> dc = LookupDC(hdc);
    auto region = GetRegion(handle);
    if (!dc || !region) return -1;
    if (!dc->State().clip) return 0;
    region->region = *dc->State().clip;
    return 1;
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    std::shared_ptr<DeviceContext> dc = LookupDC(hdc);
    if (!dc) return ERROR;
    // The clip is stored in device coordinates, so a later change of the mapping does not move
    // what was clipped here.
    const RECT r = DeviceRect(*dc, left, top, right, bottom);
    dc->State().clip = CurrentClip(*dc).Combined(Region(r), Region::Op::Intersect);
    return ClipResult(*dc);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
    std::shared_ptr<DeviceContext> dc = LookupDC(hdc);
    if (!dc) return ERROR;
    const RECT r = DeviceRect(*dc, left, top, right, bottom);
    dc->State().clip = CurrentClip(*dc).Combined(Region(r), Region::Op::Subtract);
    return ClipResult(*dc);
}

int OffsetClipRgn(HDC hdc, int dx, int dy) {
    std::shared_ptr<DeviceContext> dc = LookupDC(hdc);
    if (!dc) return ERROR;
    // The offsets are logical lengths and are scaled to device pixels. Without a clip there is
    // nothing to move, and the visible area's complexity is still returned.
    if (dc->State().clip) dc->State().clip->Offset(dc->ScaleWidth(dx), dc->ScaleHeight(dy));
    return ClipResult(*dc);
}

int GetClipBox(HDC hdc, LPRECT out) {
    std::shared_ptr<DeviceContext> dc = LookupDC(hdc);
    if (!dc || !out) return ERROR;
    const Region visible = DeviceVisible(*dc);
    const RECT b = visible.Bounds();
    POINT a = dc->ToLogical(POINT{b.left, b.top});
    POINT c = dc->ToLogical(POINT{b.right, b.bottom});
    // A mirrored axis turns the corners round: device rows 0 to 200 can map to logical 0 to -200,
    // which is returned as top -200 and bottom 0.
    if (a.x > c.x) std::swap(a.x, c.x);
    if (a.y > c.y) std::swap(a.y, c.y);
    *out = RECT{a.x, a.y, c.x, c.y};
    return RegionComplexity(visible);
}

BOOL PtVisible(HDC hdc, int x, int y) {
    std::shared_ptr<DeviceContext> dc = LookupDC(hdc);
    if (!dc) return FALSE;
    const POINT p = dc->ToDevice(POINT{x, y});
    // The target clip is in target pixels, so the origin has to be added to the device point.
    return dc->TargetClip().Contains(p.x + dc->Origin().x, p.y + dc->Origin().y) ? TRUE : FALSE;
}

BOOL RectVisible(HDC hdc, const RECT* r) {
    std::shared_ptr<DeviceContext> dc = LookupDC(hdc);
    if (!dc || !r) return FALSE;
    RECT d = DeviceRect(*dc, r->left, r->top, r->right, r->bottom);
    d.left += dc->Origin().x, d.right += dc->Origin().x;
    d.top += dc->Origin().y, d.bottom += dc->Origin().y;
    return dc->TargetClip().Intersects(d) ? TRUE : FALSE;
}

namespace {

// The brush of a region fill: the given one, else the DC's.
const BrushObject* PaintBrush(DeviceContext& dc, HBRUSH handle) {
    // The returned pointer owns nothing; the object table or the DC must keep the brush while it
    // is in use.
    auto brush = handle ? GetGdiObjectAs<BrushObject>(handle, GdiKind::Brush) : nullptr;
    return brush ? brush.get() : dc.State().brush.As<BrushObject>();
}

// Region coordinates count as logical here, so each rectangle is mapped before painting. The DC's
// ROP2 mode plays no part, and hatch backgrounds are opaque.
BOOL PaintRegion(HDC hdc, HRGN handle, HBRUSH brushHandle, bool invert) {
    std::shared_ptr<DeviceContext> dc = LookupDC(hdc);
    auto region = GetRegion(handle);
    if (!dc || !region) return FALSE;
    Paint paint;
    if (invert) {
        paint.none = false;
        // XOR with all value bits set flips each pixel, so inverting the same region twice
        // restores it.
        paint.raw = dc->Target().RawMask();
    } else {
        paint = BrushPaint(*dc, PaintBrush(*dc, brushHandle), false);
    }
    std::vector<RECT> rects;
    for (RECT r : region->region.Rects())
        rects.push_back(DeviceRect(*dc, r.left, r.top, r.right, r.bottom));
    if (VectorSink* vector = dc->Vector()) {
        // On a vector device an inversion draws nothing but still reports success.
        if (!invert) vector->FillRects(*dc, rects, PaintBrush(*dc, brushHandle), 0);
        return TRUE;
    }
    for (const RECT& r : rects)
        PaintRect(*dc, r, paint, invert ? R2_XORPEN : R2_COPYPEN);
    return TRUE;
}

} // namespace

BOOL FillRgn(HDC hdc, HRGN region, HBRUSH brush) {
    // Checked here because PaintRegion would fall back to the DC's brush for a bad handle.
    if (!GetGdiObjectAs<BrushObject>(brush, GdiKind::Brush)) return FALSE;
    return PaintRegion(hdc, region, brush, false);
}
BOOL PaintRgn(HDC hdc, HRGN region) {
    return PaintRegion(hdc, region, nullptr, false);
}
BOOL InvertRgn(HDC hdc, HRGN region) {
    return PaintRegion(hdc, region, nullptr, true);
}

BOOL FrameRgn(HDC hdc, HRGN handle, HBRUSH brush, int width, int height) {
    auto region = GetRegion(handle);
    // Positive sizes are also what ends the loops below, which step by width and height.
    if (!region || width <= 0 || height <= 0) return FALSE;
    // The frame is the region minus the region shrunk by the frame width and height.
    Region inner = region->region;
    // Intersects the region with itself shifted by each mix of -width, 0, width and -height, 0,
    // height. For a 10 by 10 square and a frame of 2, the shifts leave 2 to 8 on both axes, so the
    // frame is a ring 2 wide. A region only 3 wide leaves nothing inside and is filled whole.
    for (int dx = -width; dx <= width; dx += width)
        for (int dy = -height; dy <= height; dy += height) {
            Region moved = region->region;
            moved.Offset(dx, dy);
            inner.Combine(moved, Region::Op::Intersect);
        }
    auto frame = std::make_shared<RegionObject>();
    frame->region = region->region.Combined(inner, Region::Op::Subtract);
    // FillRgn takes a handle, so the frame is registered for the call and deleted whether or not
    // the fill succeeds.
    HRGN frameHandle = static_cast<HRGN>(AddGdiObject(frame));
    const BOOL ok = FillRgn(hdc, frameHandle, brush);
    DeleteObject(frameHandle);
    return ok;
}
