#include "imaging/ypatline.h"

#include "foundation/ycolor.h"
#include "imaging/ypatline_pens.h"
#include "window/ydc.h"
#include "window/ydraw.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using ypatline::LinePen;
using ypatline::PenState;

constexpr double kDefaultSegment = 4.0;
constexpr double kMaxPenWidthBase = 4096.0;
// Single-precision constants of the shaded line.
constexpr double kShadeNormal = static_cast<double>(1.6f);
constexpr double kShadeDark = static_cast<double>(0.7f);
constexpr double kShadeLight = 2.5;

struct Vec {
    double x = 0.0;
    double y = 0.0;
};

Vec operator+(Vec a, Vec b) {
    return {a.x + b.x, a.y + b.y};
}
Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y};
}
Vec operator*(Vec a, double f) {
    return {a.x * f, a.y * f};
}

int Trunc(double value) {
    if (std::isnan(value)) return 0;
    constexpr double lo = std::numeric_limits<int>::min();
    constexpr double hi = std::numeric_limits<int>::max();
    return static_cast<int>(std::trunc(std::clamp(value, lo, hi)));
}

void Line(YDC* dc, Vec a, Vec b) {
    YDC_DrawLine(dc, Trunc(a.x), Trunc(a.y), Trunc(b.x), Trunc(b.y));
}

// A line cut into n equal steps. Point k is computed from the whole difference so
// that point n is exactly the end.
class Steps {
public:
    Steps(YDC* dc, int x0, int y0, int x1, int y1)
        : p0_{static_cast<double>(x0), static_cast<double>(y0)}, d_{static_cast<double>(x1) - x0,
                                                                    static_cast<double>(y1) - y0},
          length_(std::hypot(d_.x, d_.y)), clipped_(ViewBox(dc, &box_)) {}

    bool Empty() const { return !(length_ > 0); }
    double Length() const { return length_; }
    // With a view box, limits the steps walked to those whose points lie within
    // reach of it; pieces wholly outside it would draw nothing.
    void Limit(double reach) {
        if (!clipped_) return;
        double t0 = 0.0, t1 = 1.0;
        const RECT& b = box_;
        const bool hit = Clip(p0_.x, d_.x, b.left - reach, b.right + reach, t0, t1) &&
                         Clip(p0_.y, d_.y, b.top - reach, b.bottom + reach, t0, t1);
        if (!hit) {
            begin_ = end_ = 0;
            return;
        }
        begin_ = static_cast<int>(std::clamp(std::floor(t0 * n_) - 1, 0.0, double(n_)));
        end_ = static_cast<int>(std::clamp(std::ceil(t1 * n_) + 1, 0.0, double(n_)));
    }
    // The steps to walk: [Begin, End) of 0 to n - 1.
    int Begin() const { return begin_; }
    int End() const { return end_; }
    // n = length / segment toward zero, at least 1 (1 for a segment not above 0);
    // each step at least one pixel long, and no more steps than the cap allows.
    void Divide(double segment) {
        const double q = segment > 0 ? length_ / segment : 0.0;
        SetCount(q >= 1 ? std::trunc(q) : 1.0);
    }
    // Steps of one pixel: n = the length toward zero.
    void DivideByLength() { SetCount(std::trunc(length_)); }
    int Count() const { return n_; }
    Vec Step() const { return d_ * (1.0 / n_); }
    // Half the step turned across the line.
    Vec HalfNormal() const {
        const Vec s = Step();
        return {s.y * 0.5, -s.x * 0.5};
    }
    Vec At(int k) const { return {p0_.x + d_.x * k / n_, p0_.y + d_.y * k / n_}; }
    Vec Middle(int k) const {
        const double t = 2.0 * k + 1.0, m = 2.0 * n_;
        return {p0_.x + d_.x * t / m, p0_.y + d_.y * t / m};
    }

private:
    void SetCount(double n) {
        const int cap = clipped_ ? kPatLineMaxClippedSteps : kPatLineMaxSteps;
        const double most = std::min(std::floor(length_), static_cast<double>(cap));
        n_ = static_cast<int>(std::max(1.0, std::min(n, most)));
        begin_ = 0;
        end_ = n_;
    }
    // Under GDI, the clip box when there is one. GDI+ (whose world transform
    // may map anywhere) has none, so its steps are all walked.
    static bool ViewBox(YDC* dc, RECT* box) {
        if (dc->Graphics()) return false;
        const int kind = GetClipBox(dc->Handle(), box);
        return kind == SIMPLEREGION || kind == COMPLEXREGION;
    }
    // Narrows [t0, t1] to where p + t d lies in [lo, hi]; false when nothing is left.
    static bool Clip(double p, double d, double lo, double hi, double& t0, double& t1) {
        if (d == 0) return p >= lo && p <= hi;
        double a = (lo - p) / d, b = (hi - p) / d;
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        return t0 <= t1;
    }

    Vec p0_;
    Vec d_;
    double length_ = 0.0;
    int n_ = 1;
    RECT box_{};
    bool clipped_ = false;
    int begin_ = 0;
    int end_ = 1;
};

double Norm(Vec v) {
    return std::hypot(v.x, v.y);
}

// The width of the device context's GDI pen, 1 when unknown.
int CurrentPenWidth(YDC* dc) {
    if (dc->Graphics()) return 1;
    LOGPEN pen{};
    const HGDIOBJ handle = GetCurrentObject(dc->Handle(), OBJ_PEN);
    if (!handle || GetObjectW(handle, sizeof pen, &pen) != sizeof pen) return 1;
    return std::max(1, static_cast<int>(pen.lopnWidth.x));
}

// One-sided zigzag from P0 through Qk = Pk + side for odd k and Pk for even k.
void Zigzag(YDC* dc, const Steps& st, Vec side) {
    auto point = [&](int k) { return k % 2 ? st.At(k) + side : st.At(k); };
    Vec previous = point(st.Begin());
    for (int k = st.Begin() + 1; k <= st.End(); ++k) {
        const Vec q = point(k);
        Line(dc, previous, q);
        previous = q;
    }
}

void Ticks(YDC* dc, const Steps& st, int type, Vec h) {
    for (int k = st.Begin(); k < st.End(); ++k) {
        const Vec a = st.At(k), b = st.At(k + 1);
        switch (type) {
        case 3: {
            const Vec m = st.Middle(k);
            Line(dc, a, b);
            Line(dc, m + h, m);
            Line(dc, m - h, m);
            break;
        }
        case 4:
            Line(dc, a + h, b - h);
            break;
        case 10:
            Line(dc, b, a + h);
            Line(dc, b, a - h);
            break;
        case 11:
            Line(dc, a, b);
            Line(dc, a + h, b - h);
            Line(dc, a - h, b + h);
            break;
        default:
            Line(dc, a + h, a - h);
            Line(dc, b - h, b + h);
            break;
        }
    }
}

int PenWidth(double base, double factor, int least) {
    return std::max(least, static_cast<int>(base * factor));
}

// Types 7 to 9: side lines and a centre line with a thin and a thick pen.
void TwoPenLines(YDC* dc, PenState& state, COLORREF colour, int type, double base, const Steps& st,
                 Vec h) {
    const bool narrow = type == 9;
    LinePen thin(dc, colour, PenWidth(base, narrow ? 0.17 : 0.25, 1));
    LinePen thick(dc, colour, PenWidth(base, narrow ? 0.34 : 0.5, 2));
    const Vec a = st.At(0), b = st.At(st.Count());
    if (type == 9) {
        state.Use(thick);
        Line(dc, a, b);
        state.Use(thin);
        Line(dc, a + h, b + h);
        Line(dc, a - h, b - h);
    } else {
        state.Use(type == 7 ? thin : thick);
        Line(dc, a + h, b + h);
        state.Use(type == 7 ? thick : thin);
        Line(dc, a - h, b - h);
    }
    state.Restore();
}

double PenWidthBase(double base) {
    if (!(base > 0)) return 0.0;
    return std::trunc(std::min(base, kMaxPenWidthBase));
}

COLORREF WithValue(COLORREF colour, double factor) {
    double h = 0, s = 0, v = 0;
    double r = GetRValue(colour) / 255.0, g = GetGValue(colour) / 255.0,
           b = GetBValue(colour) / 255.0;
    YColor_RGBToHSV(r, g, b, h, s, v);
    YColor_HSVToRGB(h, s, std::min(1.0, v * factor), r, g, b);
    auto byte = [](double c) {
        return static_cast<BYTE>(std::lround(std::clamp(c, 0.0, 1.0) * 255));
    };
    return RGB(byte(r), byte(g), byte(b));
}

// The strokes of a shaded line; stroke k takes the light pen for k mod 4 = 0,
// the base pen for 1 (and keeps it for 2), the dark pen for 3.
class ShadeStrokes {
public:
    ShadeStrokes(YDC* dc, PenState& state, LinePen& light, LinePen& base, LinePen& dark)
        : dc_(dc), state_(state), pens_{&light, &base, &base, &dark} {}
    void Stroke(long long k, Vec a, Vec b) {
        LinePen* pen = pens_[k % 4];
        if (pen != current_) state_.Use(*pen);
        current_ = pen;
        Line(dc_, a, b);
    }

private:
    YDC* dc_;
    PenState& state_;
    LinePen* pens_[4];
    LinePen* current_ = nullptr;
};

} // namespace

void YDC_DrawPatternLine(YDC* dc, COLORREF colour, int type, double penWidthBase, int x0, int y0,
                         int x1, int y1, double segmentLength, int penWidth) {
    if (!dc || !dc->Handle()) return;
    if (type == 0) {
        YDC_DrawLine(dc, x0, y0, x1, y1);
        return;
    }
    if (type < 0 || type > kPatLineMaxType) return;
    Steps st(dc, x0, y0, x1, y1);
    if (st.Empty()) return;
    st.Divide(segmentLength > 0 ? segmentLength : kDefaultSegment);
    const Vec h = st.HalfNormal();
    st.Limit(2 * Norm(st.Step()) + Norm(h) + 2);
    LinePen pen(dc, colour, std::max(penWidth, 1));
    PenState state(dc);
    state.Use(pen);
    const Vec a = st.At(0), b = st.At(st.Count());
    switch (type) {
    case 1:
        Zigzag(dc, st, h);
        break;
    case 2:
        Zigzag(dc, st, h);
        Zigzag(dc, st, h * -1.0);
        break;
    case 5:
        Line(dc, a + h, b + h);
        Line(dc, a - h, b - h);
        break;
    case 6:
        Line(dc, a, b);
        Line(dc, a + h, b + h);
        Line(dc, a - h, b - h);
        break;
    case 7:
    case 8:
    case 9:
        TwoPenLines(dc, state, colour, type, PenWidthBase(penWidthBase), st, h);
        break;
    default:
        Ticks(dc, st, type, h);
        break;
    }
}

void YDC_DrawDashLine(YDC* dc, std::uint32_t dashBits, int period, int x0, int y0, int x1, int y1,
                      double segmentLength) {
    if (!dc || !dc->Handle()) return;
    if (dashBits == 0) {
        YDC_DrawLine(dc, x0, y0, x1, y1);
        return;
    }
    Steps st(dc, x0, y0, x1, y1);
    if (st.Empty()) return;
    st.Divide(segmentLength);
    st.Limit(2 * Norm(st.Step()) + CurrentPenWidth(dc) + 2);
    // Step k uses bit k mod (period + 1), bit 0 throughout for a negative period;
    // bits from 32 on are gaps. Point n is the end point itself, so no piece is
    // left after the last step.
    const long long cycle = period < 0 ? 1 : static_cast<long long>(period) + 1;
    for (int k = st.Begin(); k < st.End(); ++k) {
        const long long index = k % cycle;
        if (index < 32 && (dashBits >> index) & 1u) Line(dc, st.At(k), st.At(k + 1));
    }
}

COLORREF YShadedLine_Light(COLORREF colour) {
    return WithValue(colour, kShadeLight);
}

COLORREF YShadedLine_Dark(COLORREF colour) {
    return WithValue(colour, kShadeDark);
}

void YDC_DrawShadedLine(YDC* dc, COLORREF colour, int x0, int y0, int x1, int y1) {
    if (!dc || !dc->Handle()) return;
    Steps st(dc, x0, y0, x1, y1);
    if (st.Empty()) return;
    LinePen base(dc, colour, 1);
    LinePen light(dc, YShadedLine_Light(colour), 1);
    LinePen dark(dc, YShadedLine_Dark(colour), 1);
    PenState state(dc);
    st.DivideByLength();
    const int count = st.Count();
    const Vec u = st.Step();
    const Vec n{u.y * kShadeNormal, -u.x * kShadeNormal};
    const Vec half = n * 0.5;
    ShadeStrokes strokes(dc, state, light, base, dark);
    const Vec p = st.At(0);
    strokes.Stroke(0, p - half, st.At(1) - n);
    strokes.Stroke(1, p, st.At(2) - n);
    strokes.Stroke(2, p + half, st.At(3) - n);
    // Body stroke j (stroke number 3 + j) runs from P(j) + n to P(j + 4) - n.
    const int body = count >= 4 ? count - 3 : 0;
    st.Limit(5 * Norm(u) + Norm(n) + 2);
    for (int j = st.Begin(); j < std::min(body, st.End()); ++j)
        strokes.Stroke(3 + j, st.At(j) + n, st.At(j + 4) - n);
    const long long k = 3LL + body;
    strokes.Stroke(k, st.At(body) + n, st.At(body + 3) - half);
    strokes.Stroke(k + 1, st.At(body + 1) + n, st.At(body + 3));
    strokes.Stroke(k + 2, st.At(body + 2) + n, st.At(body + 3) + n);
}
