/*
 * Builds a weighted B-spline over control points and follows it in short straight pieces, either
 * to draw it or to find its distance from a point. Init must succeed before SetPoint and Draw, and
 * it drops the earlier curve even when it refuses. Draw samples through Evaluate, which picks a
 * knot span and has Basis leave that span's factors in basis_.
 */
#include "imaging/yspline.h"

#include "window/ydraw.h"

#include <algorithm>
#include <cmath>

bool YSpline::Init(int n) {
    Free();
    if (n < kMinPoints) return false;
    n_ = n;
    k_ = n < 4 ? 3 : 4;
    knotCount_ = n + k_;
    knots_.assign(static_cast<std::size_t>(knotCount_), 0.0);
    // The first k_ knots are equal and so are the last k_, which makes the curve start at the
    // first point and end at the last: 5 points with k_ 4 give 0 0 0 0 1 2 2 2 2.
    for (int i = k_; i < knotCount_; ++i)
        knots_[static_cast<std::size_t>(i)] = std::min(i - k_ + 1, n - k_ + 1);
    basis_.assign(static_cast<std::size_t>(k_), 0.0);
    work_.assign(2 * static_cast<std::size_t>(k_), 0.0);
    points_.assign(static_cast<std::size_t>(n), Control{});
    return true;
}

void YSpline::SetPoint(int i, double x, double y, double weight) {
    if (i < 0 || i >= n_) return;
    points_[static_cast<std::size_t>(i)] = {x, y, weight};
}

void YSpline::Free() {
    knots_.clear();
    basis_.clear();
    points_.clear();
    work_.clear();
    k_ = knotCount_ = n_ = 0;
}

void YSpline::Basis(int j, double t) {
    // Cox-de Boor over the span, a zero denominator contributing nothing.
    double* left = work_.data();
    double* right = work_.data() + k_;
    basis_[0] = 1.0;
    // Each round raises the order by one in place, with saved carrying a share to the next entry.
    // For three points at t 0.5 the factors go from 1 to 0.5, 0.5 and then to 0.25, 0.5, 0.25.
    for (int r = 1; r < k_; ++r) {
        left[r] = t - knots_[static_cast<std::size_t>(j + 1 - r)];
        right[r] = knots_[static_cast<std::size_t>(j + r)] - t;
        double saved = 0.0;
        for (int s = 0; s < r; ++s) {
            const double denominator = right[s + 1] + left[r - s];
            const double part =
                denominator != 0.0 ? basis_[static_cast<std::size_t>(s)] / denominator : 0.0;
            basis_[static_cast<std::size_t>(s)] = saved + right[s + 1] * part;
            saved = left[r - s] * part;
        }
        basis_[static_cast<std::size_t>(r)] = saved;
    }
}

bool YSpline::Evaluate(double t, YDPoint& out) {
    int j = k_ - 1;
    // Stopping at n_ - 1 keeps a t at or past the end in the last span, within the knots and
    // points.
    while (j < n_ - 1 && !(t < knots_[static_cast<std::size_t>(j + 1)]))
        ++j;
    Basis(j, t);
    double sx = 0.0, sy = 0.0, sw = 0.0;
    for (int s = 0; s < k_; ++s) {
        const Control& c = points_[static_cast<std::size_t>(j - k_ + 1 + s)];
        const double b = basis_[static_cast<std::size_t>(s)];
        sx += b * c.x * c.weight;
        sy += b * c.y * c.weight;
        sw += b * c.weight;
    }
    if (sw == 0.0) return false;
    out = {sx / sw, sy / sw};
    return true;
}

double YSpline::Draw(YDC* dc, int mode, double px, double py) {
    if (n_ < kMinPoints) return kFar;
    const bool measure = !dc && mode == kModeDistance;
    const double step = dc ? drawStep_ : distanceStep_;
    const double end = knots_[static_cast<std::size_t>(n_)];
    const YDPoint target{px, py};
    double best = kFar;
    auto join = [&](YDPoint a, YDPoint b) {
        if (dc)
            YDC_DrawLineF(dc, a.x, a.y, b.x, b.y);
        else if (measure)
            best = std::min(best, YSpline_PointSegmentDistance({a.x, a.y, b.x, b.y}, target));
    };
    bool any = false;
    YDPoint last;
    const double start = knots_[static_cast<std::size_t>(k_ - 1)];
    // Samples stop short of the end, which the tail point closes exactly: a range of 2 with step
    // 0.25 gives 8 samples, t 0 to 1.75, then the join to the tail.
    const auto steps = static_cast<long long>(std::ceil((end - start) / step));
    for (long long i = 0; i < steps; ++i) {
        YDPoint p;
        if (!Evaluate(start + static_cast<double>(i) * step, p)) continue;
        if (any) join(last, p);
        last = p;
        any = true;
    }
    const Control& tail = points_.back();
    if (any) join(last, {tail.x, tail.y});
    return best;
}

double YSpline_PointSegmentDistance(const YDRect& s, YDPoint p) {
    const double dx = s.x2 - s.x1, dy = s.y2 - s.y1;
    const double toStart = std::hypot(p.x - s.x1, p.y - s.y1);
    const double toEnd = std::hypot(p.x - s.x2, p.y - s.y2);
    const double nearer = std::min(toStart, toEnd);
    const double squared = dx * dx + dy * dy;
    if (squared == 0.0) return nearer;
    const double along = ((p.x - s.x1) * dx + (p.y - s.y1) * dy) / squared;
    // Outside the segment's span the nearer end is the answer. For (0, 0) to (10, 0) and the point
    // (3, 4), along is 0.3, and the cross product 40 over the length 10 gives 4.
    if (!(along > 0.0 && along < 1.0)) return nearer;
    return std::min(nearer, std::fabs(dx * (p.y - s.y1) - dy * (p.x - s.x1)) / std::sqrt(squared));
}
