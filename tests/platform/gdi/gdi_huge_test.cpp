// Shapes far larger than the device: each primitive draws only what the device
// and the clip show, quickly, and the same pixels as a modest shape that the
// device cuts the same way.
#include "tests/platform/gdi_test_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace gdihuge {

using gditest::Canvas;

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define Y_HUGE_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define Y_HUGE_SANITIZED 1
#endif

// The time limit holds in the optimised build only.
#if defined(NDEBUG) && !defined(Y_HUGE_SANITIZED)
constexpr bool kTimed = true;
#else
constexpr bool kTimed = false;
#endif

constexpr int kDevice = 2000;
constexpr int kHuge = 100'000'000;
constexpr double kLimitMs = 50;

using Draw = std::function<void(HDC, const RECT&)>;

struct Primitive {
    const char* name;
    Draw draw;
    bool ellipse = false; // compared with a rectangle on the ellipse boxes
};

struct Geometry {
    const char* name;
    RECT huge;
    RECT modest;
    RECT ellipse; // for the ellipse: a box whose visible rows cover the device
    RECT ellipseModest;
};

HBRUSH Black() {
    return static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
}

void Box(HDC dc, const RECT& r) {
    Rectangle(dc, r.left, r.top, r.right, r.bottom);
}

// The corners of the rectangle, and the first again when `closed`.
std::vector<POINT> Corners(const RECT& r, bool closed) {
    std::vector<POINT> points{
        {r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    if (closed) points.push_back(points.front());
    return points;
}

const Primitive kPrimitives[] = {
    {"focus frame", [](HDC dc, const RECT& r) { DrawFocusRect(dc, &r); }},
    {"frame", [](HDC dc, const RECT& r) { FrameRect(dc, &r, Black()); }},
    {"rectangle", Box},
    {"ellipse", [](HDC dc, const RECT& r) { Ellipse(dc, r.left, r.top, r.right, r.bottom); }, true},
    {"line",
     [](HDC dc, const RECT& r) {
         MoveToEx(dc, r.left, r.top, nullptr);
         LineTo(dc, r.right, r.bottom);
     }},
    {"polyline", [](HDC dc, const RECT& r) { Polyline(dc, Corners(r, true).data(), 5); }},
    {"round rectangle",
     [](HDC dc, const RECT& r) { RoundRect(dc, r.left, r.top, r.right, r.bottom, 40, 30); }},
    {"polygon", [](HDC dc, const RECT& r) { Polygon(dc, Corners(r, false).data(), 4); }},
    {"inverted rectangle", [](HDC dc, const RECT& r) { InvertRect(dc, &r); }},
    {"filled rectangle", [](HDC dc, const RECT& r) { FillRect(dc, &r, Black()); }},
};

double CpuMs(const std::function<void()>& f) {
    const std::clock_t start = std::clock();
    f();
    return 1000.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

// White, with a grey brush, and clipped when asked.
void Prepare(Canvas& c, bool clipped) {
    SelectClipRgn(c.dc, nullptr);
    const RECT all{0, 0, kDevice, kDevice};
    FillRect(c.dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SelectObject(c.dc, GetStockObject(GRAY_BRUSH));
    if (clipped) IntersectClipRect(c.dc, 150, 250, 1850, 1750);
}

size_t Bytes() {
    return size_t{kDevice} * kDevice * 4;
}

bool SamePixels(const Canvas& a, const Canvas& b) {
    return std::memcmp(a.bits, b.bits, Bytes()) == 0;
}

bool AllWhite(const Canvas& c) {
    const auto* p = static_cast<const unsigned char*>(c.bits);
    return std::all_of(p, p + Bytes(), [](unsigned char v) { return v == 0xFF; });
}

TEST(GdiHugeShapes, DrawOnlyWhatTheDeviceShows) {
    // The huge rectangles begin on the device and end far beyond it, or the other way round;
    // the ellipse's box is as wide and tall, but only its flat top or bottom is on the device.
    const int mid = kDevice / 2, half = kHuge / 2;
    const Geometry geometries[] = {
        {"from the device to far beyond",
         {300, 400, 300 + kHuge, 400 + kHuge},
         {300, 400, 2400, 2500},
         {mid - half, 400, mid + half, 400 + kHuge},
         {-10, 400, kDevice + 10, 2600}},
        {"from far before to the device",
         {1500 - kHuge, 1600 - kHuge, 1500, 1600},
         {-300, -200, 1500, 1600},
         {mid - half, 1600 - kHuge, mid + half, 1600},
         {-10, -200, kDevice + 10, 1600}},
    };
    Canvas huge(kDevice, kDevice), modest(kDevice, kDevice);
    for (const Primitive& p : kPrimitives)
        for (const Geometry& g : geometries)
            for (bool clipped : {false, true}) {
                SCOPED_TRACE(std::string(p.name) + ", " + g.name + (clipped ? ", clipped" : ""));
                Prepare(huge, clipped);
                Prepare(modest, clipped);
                const double ms = CpuMs([&] { p.draw(huge.dc, p.ellipse ? g.ellipse : g.huge); });
                (p.ellipse ? Draw(Box) : p.draw)(modest.dc, p.ellipse ? g.ellipseModest : g.modest);
                if (kTimed) {
                    EXPECT_LT(ms, kLimitMs);
                }
                EXPECT_FALSE(AllWhite(huge)) << "nothing drawn";
                EXPECT_TRUE(SamePixels(huge, modest));
            }
}

} // namespace gdihuge
