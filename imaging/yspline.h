// A clamped uniform rational B-spline over control points, drawn as short lines or
// measured against a point.
#pragma once

#include "foundation/ygeom.h"

#include <vector>

class YDC;

class YSpline {
public:
    static constexpr int kMinPoints = 3;
    static constexpr double kFar = 1e10;
    enum Mode { kModeDraw = 0, kModeDistance = 1 };

    YSpline() = default;
    YSpline(const YSpline&) = delete;
    YSpline& operator=(const YSpline&) = delete;

    // Order 3 below four points, else 4, with clamped uniform knots and n control points
    // at (0, 0, weight 0). Fewer than three points make no spline (false).
    bool Init(int n);
    // Control point i, 0-based; ignored outside the spline.
    void SetPoint(int i, double x, double y, double weight);
    // With a dc, draws the curve in steps of 0.05; without one and in the distance mode,
    // the distance from (px, py) to the curve measured in steps of 0.1 (kFar when nothing
    // was measured). Either ends at the last control point.
    double Draw(YDC* dc, int mode, double px, double py);
    void Free();

    int Order() const { return k_; }
    int PointCount() const { return n_; }
    const std::vector<double>& Knots() const { return knots_; }

private:
    struct Control {
        double x = 0;
        double y = 0;
        double weight = 0;
    };
    // The k basis values at t over the span j into basis_.
    void Basis(int j, double t);
    // The curve point at t; false where the weights cancel.
    bool Evaluate(double t, YDPoint& out);

    int k_ = 0;
    int knotCount_ = 0;
    int n_ = 0;
    std::vector<double> knots_;
    std::vector<double> basis_;
    std::vector<Control> points_;
    std::vector<double> work_;
    double drawStep_ = 0.05;
    double distanceStep_ = 0.1;
};

// Distance from p to the segment (x1, y1)-(x2, y2).
double YSpline_PointSegmentDistance(const YDRect& segment, YDPoint p);
