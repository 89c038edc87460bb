// Helpers for GDI pixel tests: DIB sections in memory DCs and ASCII pictures of their pixels.
#pragma once

#include "platform/wingdi.h"

#include <string>
#include <vector>

namespace gditest {

// A memory DC with a top-down 32-bit DIB section of the given size selected, cleared to white.
struct Canvas {
    Canvas(int width, int height, int bpp = 32, bool bottomUp = false);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // One string per row; a pixel of colour `ink` is '#', white is '.', anything else '?'.
    std::vector<std::string> Picture(COLORREF ink = RGB(0, 0, 0)) const;
    int Count(COLORREF color) const;
    void Clear(COLORREF color);

    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ previous = nullptr;
    void* bits = nullptr;
    int width = 0;
    int height = 0;
};

} // namespace gditest
