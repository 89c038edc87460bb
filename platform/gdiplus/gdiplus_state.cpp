// Saved graphics states and intersected clip rectangles.
#include "platform/gdiplus/gdiplus_canvas.h"

#include <algorithm>
#include <cmath>

using namespace Gdiplus;
using yplat::gdip::ClipQuad;
using yplat::gdip::Record;
using yplat::gdip::UsableGraphics;

namespace {

// Edges of an upright rectangle. BoxOf fills it so that left <= right and top <= bottom, whichever
// corner the quad starts from.
struct Box {
    double left, top, right, bottom;
};

// The box of an axis-aligned quadrilateral, in either winding.
bool BoxOf(const ClipQuad& q, Box* box) {
    // The first form has a horizontal edge from corner 0 to 1, the second a vertical one. The
    // comparison is exact, so a slightly tilted quad is refused. Corners 0 and 2 are opposite in
    // both forms, so three corners give the extremes.
    const bool aligned =
        (q.y[0] == q.y[1] && q.x[1] == q.x[2] && q.y[2] == q.y[3] && q.x[3] == q.x[0]) ||
        (q.x[0] == q.x[1] && q.y[1] == q.y[2] && q.x[2] == q.x[3] && q.y[3] == q.y[0]);
    if (!aligned) return false;
    *box = {std::min({q.x[0], q.x[1], q.x[2]}), std::min({q.y[0], q.y[1], q.y[2]}),
            std::max({q.x[0], q.x[1], q.x[2]}), std::max({q.y[0], q.y[1], q.y[2]})};
    return true;
}

} // namespace

namespace yplat::gdip {

bool IntersectClip(const ClipQuad& a, const ClipQuad& b, ClipQuad* result) {
    Box p{}, q{};
    if (!BoxOf(a, &p) || !BoxOf(b, &q)) return false;
    const double left = std::max(p.left, q.left), top = std::max(p.top, q.top);
    // An empty intersection keeps its corner with no width or height.
    const double right = std::max(left, std::min(p.right, q.right));
    const double bottom = std::max(top, std::min(p.bottom, q.bottom));
    *result = ClipQuad{{left, right, right, left}, {top, top, bottom, bottom}};
    return true;
}

} // namespace yplat::gdip

GpStatus GdipSaveGraphics(GpGraphics* graphics, GraphicsState* state) {
    GpStatus status;
    GpGraphics* g = UsableGraphics(graphics, &status);
    if (!g) return status;
    if (!state) return Record(g, InvalidParameter);
    GpSavedGraphics saved;
    saved.id = g->nextState++;
    saved.smoothing = g->smoothing;
    saved.pixelOffset = g->pixelOffset;
    saved.textHint = g->textHint;
    saved.interpolation = g->interpolation;
    saved.pageUnit = g->pageUnit;
    saved.pageScale = g->pageScale;
    saved.world = g->world;
    saved.hasClip = g->hasClip;
    saved.clip = g->clip;
    g->saved.push_back(saved);
    *state = saved.id;
    return Ok;
}

GpStatus GdipRestoreGraphics(GpGraphics* graphics, GraphicsState state) {
    GpStatus status;
    GpGraphics* g = UsableGraphics(graphics, &status);
    if (!g) return status;
    const auto it = std::find_if(g->saved.begin(), g->saved.end(),
                                 [state](const GpSavedGraphics& s) { return s.id == state; });
    // An unknown or already restored state is no error and changes nothing.
    if (it == g->saved.end()) return Ok;
    g->smoothing = it->smoothing;
    g->pixelOffset = it->pixelOffset;
    g->textHint = it->textHint;
    g->interpolation = it->interpolation;
    g->pageUnit = it->pageUnit;
    g->pageScale = it->pageScale;
    g->world = it->world;
    g->hasClip = it->hasClip;
    g->clip = it->clip;
    // The context may still carry the clip set before the restore, so it must not count as
    // applied.
    g->clipApplied = false;
    // Drops this state and those saved after it: with 1, 2 and 3 saved, restoring 2 leaves only 1.
    // It comes last because erasing invalidates `it`.
    g->saved.erase(it, g->saved.end());
    return Ok;
}
