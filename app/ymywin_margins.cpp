#include "app/ymywin_margins.h"

#include "chart/ystitch.h"
#include "imaging/yadib.h"
#include "imaging/yshape.h"

#include <algorithm>
#include <cmath>

namespace {

// The inclusive bounds found so far; empty until the first content.
struct Bounds {
    bool any = false;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    void Add(int l, int t, int r, int b) {
        if (!any) {
            *this = {true, l, t, r, b};
            return;
        }
        left = std::min(left, l);
        top = std::min(top, t);
        right = std::max(right, r);
        bottom = std::max(bottom, b);
    }
};

int Trunc(double v) {
    constexpr double kLimit = 1e9;
    return static_cast<int>(std::clamp(v, -kLimit, kLimit));
}

// The first and last columns of a row whose colour differs from the background.
bool RowContent(const YDIB& plane, int y, COLORREF background, int* first, int* last) {
    const int w = plane.Width();
    const bool rgb = plane.BitsPerPixel() == 24;
    auto differs = [&](int x) {
        return (rgb ? plane.GetRGB24(x, y) : plane.GetColor(x, y)) != background;
    };
    int x = 0;
    while (x < w && !differs(x))
        ++x;
    if (x == w) return false;
    int r = w - 1;
    while (!differs(r))
        --r;
    *first = x;
    *last = r;
    return true;
}

void AddPixels(const YDIB& plane, COLORREF background, Bounds& bounds) {
    for (int y = 0; y < plane.Height(); ++y) {
        int first = 0;
        int last = 0;
        if (RowContent(plane, y, background, &first, &last)) bounds.Add(first, y, last, y);
    }
}

// Each line's box from its two corners, in pixels; its right and bottom are
// the last pixels before the far corner, never left of its near ones.
void AddLines(YStitch& view, Bounds& bounds) {
    const YShapeSet& set = *view.GetShapeSet();
    // Pixels per line unit.
    const double v = view.vectorUnit * (view.unitScale > 0.0 ? view.unitScale : 1.0);
    for (const YListNode* node = set.shapes.GetHead(); node; node = node->next) {
        const double* f = static_cast<const YShape*>(node->item)->frame;
        const YDRect box = YDRect_FromCorners(f[0], f[1], f[0] + f[2] + f[4], f[1] + f[3] + f[5]);
        const int l = Trunc(box.x1 * v);
        const int t = Trunc(box.y1 * v);
        bounds.Add(l, t, std::max(l, Trunc(box.x2 * v) - 1), std::max(t, Trunc(box.y2 * v) - 1));
    }
}

} // namespace

YRect YMyWin_GetContentMargins(YStitch& view) {
    YADIB* planes = view.GetEditImage();
    const YDIB* plane = planes ? planes->D() : nullptr;
    if (!plane || plane->Width() <= 0 || plane->Height() <= 0) return {};
    const int w = plane->Width();
    const int h = plane->Height();
    Bounds bounds;
    AddPixels(*plane, view.background[0], bounds);
    AddLines(view, bounds);
    if (!bounds.any) return {};
    const int left = std::clamp(bounds.left, 0, w - 1);
    const int top = std::clamp(bounds.top, 0, h - 1);
    const int right = std::clamp(bounds.right, left, w - 1);
    const int bottom = std::clamp(bounds.bottom, top, h - 1);
    return {left, top, w - right - 1, h - bottom - 1};
}
