/*
 * Does set algebra on pixel areas held as sorted, non-overlapping rectangles grouped into
 * horizontal bands. Combined slices both operands at their top and bottom edges, turns each strip
 * into left-right spans, combines those spans and appends the result as a band. Touching spans and
 * matching neighbour bands are fused on the way, so the list stays as short as the banding allows.
 * The other methods read or shift that list directly and rely on this form being kept.
 */
#include "platform/gdi/region.h"

#include <algorithm>

namespace yplat {
namespace {

using Spans = std::vector<std::pair<LONG, LONG>>; // [left, right) pieces of one band

// The strip below top must not be crossed by a rectangle edge, so that its first row speaks for
// the whole strip. Spans come out left to right because rects is stored in that order.
Spans SpansAt(const std::vector<RECT>& rects, LONG top) {
    Spans spans;
    for (const RECT& r : rects)
        if (r.top <= top && top < r.bottom) spans.emplace_back(r.left, r.right);
    return spans;
}

bool Inside(const Spans& spans, LONG x) {
    for (const auto& [left, right] : spans)
        if (left <= x && x < right) return true;
    return false;
}

// Also asked about pieces that neither operand covers; each operation answers false there, so gaps
// stay out of the result.
bool Keep(bool a, bool b, Region::Op op) {
    switch (op) {
    case Region::Op::Union: return a || b;
    case Region::Op::Intersect: return a && b;
    case Region::Op::Subtract: return a && !b;
    case Region::Op::Xor: return a != b;
    }
    return false;
}

// Combines the spans of two bands by sweeping their edges.
Spans CombineSpans(const Spans& a, const Spans& b, Region::Op op) {
    std::vector<LONG> edges;
    for (const auto& s : a) edges.insert(edges.end(), {s.first, s.second});
    for (const auto& s : b) edges.insert(edges.end(), {s.first, s.second});
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    Spans out;
    // For a = [0,10) and b = [5,15) the edges are 0, 5, 10, 15. Xor keeps [0,5) and [10,15); Union
    // keeps three pieces, which the fusing step joins into [0,15).
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
        const LONG x = edges[i];
        // No span starts or ends between two neighbouring edges, so testing x decides the whole
        // piece.
        if (!Keep(Inside(a, x), Inside(b, x), op)) continue;
        if (!out.empty() && out.back().second == x) out.back().second = edges[i + 1];
        else out.emplace_back(x, edges[i + 1]);
    }
    return out;
}

// Bands must arrive from top to bottom. lastBandStart is the index of the first rectangle of the
// newest band and is moved here when a new one starts.
void AppendBand(std::vector<RECT>& rects, size_t& lastBandStart, LONG top, LONG bottom,
                const Spans& spans) {
    if (spans.empty()) return;
    // Merge with the band above when it touches and has the same spans.
    const size_t previousCount = rects.size() - lastBandStart;
    if (previousCount == spans.size() && previousCount > 0 && rects.back().bottom == top) {
        bool same = true;
        for (size_t i = 0; i < spans.size() && same; ++i) {
            const RECT& r = rects[lastBandStart + i];
            same = r.left == spans[i].first && r.right == spans[i].second;
        }
        if (same) {
            // The rectangles of a band share one bottom, so they grow together.
            for (size_t i = lastBandStart; i < rects.size(); ++i) rects[i].bottom = bottom;
            return;
        }
    }
    lastBandStart = rects.size();
    for (const auto& [left, right] : spans) rects.push_back(RECT{left, top, right, bottom});
}

} // namespace

Region::Region(const RECT& rect) {
    // Empty rectangles are dropped, which lets IsEmpty look at the list alone.
    if (!IsRectEmptyArea(rect)) rects_.push_back(rect);
}

Region::Region(LONG left, LONG top, LONG right, LONG bottom) : Region(RECT{left, top, right, bottom}) {}

RECT Region::Bounds() const {
    if (rects_.empty()) return RECT{0, 0, 0, 0};
    RECT box = rects_.front();
    for (const RECT& r : rects_) {
        box.left = std::min(box.left, r.left);
        box.top = std::min(box.top, r.top);
        box.right = std::max(box.right, r.right);
        box.bottom = std::max(box.bottom, r.bottom);
    }
    return box;
}

bool Region::Contains(LONG x, LONG y) const {
    for (const RECT& r : rects_)
        if (r.left <= x && x < r.right && r.top <= y && y < r.bottom) return true;
    return false;
}

bool Region::Intersects(const RECT& rect) const {
    for (const RECT& r : rects_)
        if (r.left < rect.right && rect.left < r.right && r.top < rect.bottom && rect.top < r.bottom)
            return true;
    return false;
}

bool Region::operator==(const Region& other) const {
    if (rects_.size() != other.rects_.size()) return false;
    // Comparing in order is enough, since fusing leaves one possible list for a given set of
    // pixels.
    for (size_t i = 0; i < rects_.size(); ++i) {
        const RECT& a = rects_[i];
        const RECT& b = other.rects_[i];
        if (a.left != b.left || a.top != b.top || a.right != b.right || a.bottom != b.bottom)
            return false;
    }
    return true;
}

// An equal shift for each rectangle keeps order and banding, so nothing is rebuilt.
void Region::Offset(LONG dx, LONG dy) {
    for (RECT& r : rects_) {
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
    }
}

Region Region::Combined(const Region& other, Op op) const {
    std::vector<LONG> ys;
    for (const RECT& r : rects_) ys.insert(ys.end(), {r.top, r.bottom});
    for (const RECT& r : other.rects_) ys.insert(ys.end(), {r.top, r.bottom});
    std::sort(ys.begin(), ys.end());
    // A repeated height would otherwise produce a strip with no rows.
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    // Built apart from both operands, so Combine can assign the result over this region, even when
    // other is the same object.
    Region out;
    size_t lastBandStart = 0;
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        const Spans spans = CombineSpans(SpansAt(rects_, ys[i]), SpansAt(other.rects_, ys[i]), op);
        AppendBand(out.rects_, lastBandStart, ys[i], ys[i + 1], spans);
    }
    return out;
}

} // namespace yplat
