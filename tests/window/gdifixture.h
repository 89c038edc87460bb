// Helpers of the GDI wrapper and device-context tests: a memory device context
// over a 32-bit bitmap, and pixel reads.
#pragma once

#include "platform/headless.h"
#include "platform/wingdi.h"
#include "window/ybitmap.h"
#include "window/ydc.h"

#include <gtest/gtest.h>

namespace gditest {

// A memory device context holding a 32-bit bitmap of the given size, kept
// selected as the context's extra object.
class Canvas {
public:
    Canvas(int width, int height) {
        YClientDC screen(nullptr);
        dc.CreateCompatible(&screen);
        bitmap.CreateCompatible(&screen, width, height);
        dc.Select(bitmap);
        dc.SetExtraObject(&bitmap);
    }
    void Fill(COLORREF colour) {
        YBrush brush(colour);
        const RECT r{0, 0, bitmap.Width(), bitmap.Height()};
        FillRect(dc.Handle(), &r, static_cast<HBRUSH>(brush.Handle()));
    }
    void Put(int x, int y, COLORREF colour) { SetPixel(dc.Handle(), x, y, colour); }
    COLORREF At(int x, int y) const { return GetPixel(dc.Handle(), x, y); }

    YBitmap bitmap;
    YMemDC dc;
};

} // namespace gditest
