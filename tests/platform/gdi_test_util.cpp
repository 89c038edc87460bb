/*
 * Gives tests a small memory bitmap to draw on and reads its pixels back as text rows or as a
 * count. The constructor builds the DIB section, selects it into its own DC and clears it to
 * white. Clearing and reading go through a guard that saves the DC state, switches to plain device
 * pixels without a clip and restores the state afterwards, so a test may leave its own mapping or
 * clip in place.
 */
#include "gdi_test_util.h"

#include <vector>

namespace gditest {

namespace {

// Undoes transform and clip for reading pixels back; restores them when it goes.
struct PlainView {
    explicit PlainView(HDC dc) : dc(dc), saved(SaveDC(dc)) {
        SetMapMode(dc, MM_TEXT);
        SetViewportOrgEx(dc, 0, 0, nullptr);
        SetWindowOrgEx(dc, 0, 0, nullptr);
        SelectClipRgn(dc, nullptr);
    }
    // Restores the exact level returned by SaveDC, so mapping mode, origins and clip come back
    // together.
    ~PlainView() { RestoreDC(dc, saved); }
    HDC dc;
    int saved;
};

} // namespace

Canvas::Canvas(int w, int h, int bpp, bool bottomUp) : width(w), height(h) {
    // The colour table follows the header in memory, so the buffer has room for the largest one,
    // 256 entries at 8 bits.
    std::vector<unsigned char> buffer(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    auto* info = reinterpret_cast<BITMAPINFO*>(buffer.data());
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = w;
    // A negative height makes the rows run from top to bottom.
    info->bmiHeader.biHeight = bottomUp ? h : -h;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = static_cast<WORD>(bpp);
    info->bmiHeader.biCompression = BI_RGB;
    if (bpp <= 8) {
        // Grey levels, black first and white last.
        const int n = 1 << bpp;
        for (int i = 0; i < n; ++i) {
            // Spreads the levels evenly over 0 to 255: at 1 bit they are 0 and 255, at 4 bits the
            // step is 17.
            const BYTE g = static_cast<BYTE>(i * 255 / (n - 1));
            info->bmiColors[i] = RGBQUAD{g, g, g, 0};
        }
    }
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateDIBSection(dc, info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // The DC's first bitmap is kept because the destructor must select it back before the DIB
    // section can be deleted.
    previous = SelectObject(dc, bitmap);
    Clear(RGB(255, 255, 255));
}

Canvas::~Canvas() {
    SelectObject(dc, previous);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

void Canvas::Clear(COLORREF color) {
    PlainView plain(dc);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            SetPixel(dc, x, y, color);
}

std::vector<std::string> Canvas::Picture(COLORREF ink) const {
    PlainView plain(dc);
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            const COLORREF c = GetPixel(dc, x, y);
            row += c == ink ? '#' : c == RGB(255, 255, 255) ? '.' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

int Canvas::Count(COLORREF color) const {
    PlainView plain(dc);
    int n = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            n += GetPixel(dc, x, y) == color;
    return n;
}

} // namespace gditest
