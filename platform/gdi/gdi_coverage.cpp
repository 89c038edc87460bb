// Coverage runs laid down in one colour (wincoverage.h).
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_raster.h"
#include "platform/wincoverage.h"

#include <algorithm>
#include <vector>

namespace yplat {

namespace {

// The clip rectangle holding all of `box`, or null when the box needs clipping run by run.
const RECT* Holding(const std::vector<RECT>& clip, const RECT& box) {
    // Relies on the rectangles being sorted by top: once one starts below the box, no later one
    // can hold it. A box covered only by several rectangles together gives null.
    for (const RECT& c : clip) {
        if (c.top > box.top) break;
        if (c.left <= box.left && c.right >= box.right && c.bottom >= box.bottom) return &c;
    }
    return nullptr;
}

// A run of partial coverage, mixed through the clip as text is.
void MixRun(DeviceContext& dc, POINT at, const YCoverageRun& run, COLORREF color) {
    // Builds a one-row mask filled with the run's alpha. Positions are device coordinates without
    // the DC's origin, unlike those of FillRun.
    const int length = run.dx1 - run.dx0;
    const std::vector<std::uint8_t> mask(static_cast<size_t>(length), run.alpha);
    BlendCoverageMask(dc, at.x + run.dx0, at.y + run.dy, mask.data(), length, 1, length, color);
}

void FillRun(const PixelView& view, const std::vector<RECT>& clip, int y, int x0, int x1,
             const Paint& paint) {
    // The binary search needs the bottoms in ascending order. It skips the rectangles that end at
    // or above y; the loop then runs until one starts below y.
    auto it = std::lower_bound(clip.begin(), clip.end(), y,
                               [](const RECT& r, int v) { return r.bottom <= v; });
    for (; it != clip.end() && it->top <= y; ++it) {
        if (it->bottom <= y) continue;
        const int a = std::max<int>(x0, it->left), b = std::min<int>(x1, it->right);
        if (a < b) PaintTargetSpan(view, y, a, b, paint, R2_COPYPEN);
    }
}

} // namespace

} // namespace yplat

BOOL YCoverage_Fill(HDC hdc, int x, int y, int width, int height, const YCoverageRun* runs,
                    int count, COLORREF color) {
    using namespace yplat;
    std::shared_ptr<DeviceContext> dc = LookupDC(hdc);
    // FALSE is returned before anything has been drawn, so a caller can still draw the runs
    // another way.
    if (!dc || dc->Vector() || !dc->IsIdentityTransform() || dc->State().rop2 != R2_COPYPEN)
        return FALSE;
    const PixelView view = dc->Target();
    if (!view.Valid()) return FALSE;
    if (!runs || count <= 0 || width <= 0 || height <= 0) return TRUE;
    const POINT at = dc->ToDevice(POINT{x, y});
    const POINT o = dc->Origin();
    // Solid runs are painted straight on the target and need the origin added; MixRun is given the
    // point without it.
    const int tx = at.x + o.x, ty = at.y + o.y;
    const std::vector<RECT>& clip = dc->TargetClip().Rects();
    // When one clip rectangle holds the box, solid runs are painted with no further clipping, so
    // runs must stay within width by height.
    const RECT* whole = Holding(clip, RECT{tx, ty, tx + width, ty + height});
    const Paint paint = SolidPaint(view, color);
    for (const YCoverageRun* run = runs; run != runs + count; ++run) {
        if (run->alpha != 255) {
            MixRun(*dc, at, *run, color);
            continue;
        }
        if (whole)
            PaintTargetSpan(view, ty + run->dy, tx + run->dx0, tx + run->dx1, paint, R2_COPYPEN);
        else
            FillRun(view, clip, ty + run->dy, tx + run->dx0, tx + run->dx1, paint);
    }
    return TRUE;
}
