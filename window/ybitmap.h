// Device-dependent bitmaps: monochrome, compatible with a device context, or
// loaded from the program's bitmap resources.
#pragma once

#include "window/ygdiobj.h"

#include <cstdint>

class YBitmap : public YGDIOBJ {
public:
    YBitmap();
    ~YBitmap() override = default;

    // Each returns whether a handle exists; the creators log error 0x2004 on failure.
    bool CreateMono(int width, int height);
    bool CreateCompatible(YDC* dc, int width, int height);
    // A 32-bit top-down DIB section; `bits` receives its first row (0x00RRGGBB pixels).
    bool CreateTopDown32(int width, int height, std::uint32_t** bits);
    bool Load(const char* name);

    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    bool TakeCreated(HBITMAP bitmap, int width, int height, int line);

    int width_ = 0;
    int height_ = 0;
};
