// Helpers of the drawing-primitive tests: a canvas drawn on with GDI or with a
// bound GDI+ graphics, read back as a map of letters per colour.
#pragma once

#include "gdifixture.h"
#include "platform/wingdiplus.h"
#include "window/ygdiobj.h"
#include "window/ygraphics.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace drawtest {

enum class Backend { Gdi, GdiPlus };

inline const char* BackendName(Backend b) {
    return b == Backend::Gdi ? "GDI" : "GDI+";
}

constexpr COLORREF kPaper = RGB(255, 255, 255);
constexpr COLORREF kInk = RGB(200, 0, 0);
constexpr COLORREF kFill = RGB(0, 0, 200);

inline Gdiplus::ARGB Argb(COLORREF c) {
    return 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

// Closer to the colour than to white: antialiased pixels more than half covered.
inline bool Near(COLORREF pixel, COLORREF colour) {
    auto distance = [](COLORREF a, COLORREF b) {
        return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
               std::abs(GetBValue(a) - GetBValue(b));
    };
    return distance(pixel, colour) < distance(pixel, kPaper);
}

// GDI+ started for the fixture's lifetime.
class GdiPlusTest : public ::testing::Test {
protected:
    void SetUp() override {
        Gdiplus::GdiplusStartupInput input;
        ASSERT_EQ(Gdiplus::GdiplusStartup(&token_, &input, nullptr), Gdiplus::Ok);
    }
    void TearDown() override { Gdiplus::GdiplusShutdown(token_); }

private:
    ULONG_PTR token_ = 0;
};

// A white canvas. Under GDI the ink pen and fill brush are selected; under GDI+
// a binding carries a GDI+ pen and brush of the same colours.
class Surface {
public:
    Surface(int width, int height, Backend backend)
        : canvas_(width, height), width_(width), height_(height) {
        canvas_.Fill(kPaper);
        if (backend == Backend::Gdi) {
            canvas_.dc.Select(pen_);
            canvas_.dc.Select(brush_);
            return;
        }
        GdipCreatePen1(Argb(kInk), 1, Gdiplus::UnitWorld, &gpPen_);
        GdipCreateSolidFill(Argb(kFill), &gpBrush_);
        graphics_ = std::make_unique<YGraphics>(&canvas_.dc);
        graphics_->SetPen(gpPen_);
        graphics_->SetBrush(gpBrush_);
    }
    ~Surface() {
        graphics_.reset();
        if (gpPen_) GdipDeletePen(gpPen_);
        if (gpBrush_) GdipDeleteBrush(gpBrush_);
    }
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    YDC* dc() { return &canvas_.dc; }
    YGraphics* graphics() { return graphics_.get(); }
    YPen& pen() { return pen_; }

    COLORREF At(int x, int y) {
        Flush();
        return canvas_.At(x, y);
    }
    // One string per row; each colour named in `letters` gives its letter, white
    // gives '.', any other colour '?'.
    std::vector<std::string> Map(const std::map<COLORREF, char>& letters) {
        Flush();
        std::vector<std::string> rows;
        for (int y = 0; y < height_; ++y) {
            std::string row;
            for (int x = 0; x < width_; ++x) {
                const COLORREF c = canvas_.At(x, y);
                const auto it = letters.find(c);
                row += c == kPaper ? '.' : (it != letters.end() ? it->second : '?');
            }
            rows.push_back(row);
        }
        return rows;
    }
    // Pixels that are not white.
    int Marked() {
        int n = 0;
        for (const std::string& row : Map({}))
            for (char c : row)
                n += c != '.';
        return n;
    }
    // The smallest rectangle holding every non-white pixel.
    YRect Extent() {
        YRect r{width_, height_, -1, -1};
        const std::vector<std::string> rows = Map({});
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if (rows[y][x] != '.') {
                    r.left = std::min(r.left, x);
                    r.top = std::min(r.top, y);
                    r.right = std::max(r.right, x);
                    r.bottom = std::max(r.bottom, y);
                }
        return r;
    }

private:
    void Flush() {
        if (graphics_) GdipFlush(graphics_->Native(), Gdiplus::FlushIntentionFlush);
    }

    gditest::Canvas canvas_;
    int width_;
    int height_;
    YPen pen_{1, kInk};
    YBrush brush_{kFill};
    GpPen* gpPen_ = nullptr;
    GpSolidFill* gpBrush_ = nullptr;
    std::unique_ptr<YGraphics> graphics_;
};

} // namespace drawtest
