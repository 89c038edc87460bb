// layer: platform
// A 1920 x 1080 surface full of 9-point text: about 5,000 short strings drawn with TextOutW
// once their glyphs are cached.
#include "platform/wingdi.h"
#include "platform/wingdi_font.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
// 1080 / 16 gives 67 whole rows, and 67 rows of 75 columns make 5,025 strings.
constexpr int kColumns = 75;
constexpr int kRowHeight = 16;

struct Screen {
    Screen() {
        dc = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = kWidth;
        info.bmiHeader.biHeight = -kHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        SelectObject(dc, bitmap);
        LOGFONTW lf{};
        lf.lfHeight = -12; // 9 points at 96 pixels per inch
        lf.lfQuality = CLEARTYPE_QUALITY;
        const std::u16string face = u"Segoe UI";
        // copy() writes no terminator; the zeroed LOGFONTW supplies it after the 8 characters.
        face.copy(lf.lfFaceName, face.size());
        font = CreateFontIndirectW(&lf);
        SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextAlign(dc, TA_BASELINE);
    }
    ~Screen() {
        // The DC goes first because the bitmap and the font are still selected into it; once it is
        // gone, both can be deleted.
        DeleteDC(dc);
        DeleteObject(bitmap);
        DeleteObject(font);
    }
    HDC dc;
    HBITMAP bitmap;
    HFONT font;
};

std::vector<std::u16string> Strings() {
    std::vector<std::u16string> out;
    const int rows = kHeight / kRowHeight;
    for (int i = 0; i < kColumns * rows; ++i) {
        // 97 and 13 share no factor, so a pair repeats only after 1,261 strings; i = 100 gives "R3
        // c9". The text uses just 13 different characters, so one untimed pass is enough to meet
        // every glyph.
        const std::string s = "R" + std::to_string(i % 97) + " c" + std::to_string(i % 13);
        out.emplace_back(s.begin(), s.end());
    }
    return out;
}

void DrawAll(HDC dc, const std::vector<std::u16string>& strings) {
    for (size_t i = 0; i < strings.size(); ++i) {
        // Multiplying before dividing keeps the 25.6-pixel column pitch: column 74 starts at 1894,
        // where a pitch cut to 25 would put it at 1850.
        const int x = static_cast<int>(i % kColumns) * kWidth / kColumns;
        // With TA_BASELINE y is the baseline, 12 pixels below the top of the row, which leaves 4
        // for descenders.
        const int y = static_cast<int>(i / kColumns) * kRowHeight + 12;
        TextOutW(dc, x, y, strings[i].data(), static_cast<int>(strings[i].size()));
    }
}

void BM_ScreenOfText(benchmark::State& state) {
    Screen screen;
    const std::vector<std::u16string> strings = Strings();
    DrawAll(screen.dc, strings); // fills the glyph cache
    for (auto _ : state)
        DrawAll(screen.dc, strings);
    state.counters["strings"] = static_cast<double>(strings.size());
}
BENCHMARK(BM_ScreenOfText)->Unit(benchmark::kMillisecond);

} // namespace
