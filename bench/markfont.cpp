// layer: window
// A screen of chart marks: 200 x 100 cells of 12 pixels (the mark boxes of zoom
// 8), every cell one mark glyph in turn, with GDI and with a bound GDI+ graphics,
// GDI glyphs laid down from their cached coverage or drawn straight.
#include "window/ybitmap.h"
#include "window/ydc.h"
#include "window/ygraphics.h"
#include "window/ymarkfont.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kColumns = 200;
constexpr int kRows = 100;
constexpr int kCell = 12;

struct Screen {
    Screen() {
        YClientDC screen(nullptr);
        dc.CreateCompatible(&screen);
        bitmap.CreateCompatible(&screen, kColumns * kCell, kRows * kCell);
        dc.Select(bitmap);
        dc.SetExtraObject(&bitmap);
        SetTextColor(dc.Handle(), RGB(20, 20, 20));
    }
    YBitmap bitmap;
    YMemDC dc;
};

struct GdiplusSession {
    GdiplusSession() {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&token, &input, nullptr);
    }
    ~GdiplusSession() { Gdiplus::GdiplusShutdown(token); }
    ULONG_PTR token = 0;
};

void DrawScreen(YMarkFont& font) {
    font.SetSize(kCell, kCell);
    int code = YMarkFont::kFirstCode;
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            font.DrawGlyph(code, column * kCell, row * kCell);
            code = code == YMarkFont::kLastCode ? YMarkFont::kFirstCode : code + 1;
        }
}

// `cached`: glyphs laid down from their coverage; otherwise drawn straight.
void BM_ScreenOfMarksGdi(benchmark::State& state) {
    Screen s;
    YMarkFont font(&s.dc);
    font.UseCache(state.range(0) != 0);
    for (auto _ : state) {
        DrawScreen(font);
        GdiFlush();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kColumns * kRows);
}

// `smooth`: the binding's own antialiasing; otherwise the printer's aliased settings.
void BM_ScreenOfMarksGdiplus(benchmark::State& state) {
    GdiplusSession session;
    Screen s;
    YGraphics g(&s.dc);
    if (state.range(0) == 0) GdipSetSmoothingMode(g.Native(), Gdiplus::SmoothingModeNone);
    YMarkFont font(&s.dc);
    for (auto _ : state) {
        DrawScreen(font);
        GdipFlush(g.Native(), Gdiplus::FlushIntentionFlush);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kColumns * kRows);
}

} // namespace

BENCHMARK(BM_ScreenOfMarksGdi)->ArgName("cached")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenOfMarksGdiplus)
    ->ArgName("smooth")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond);
