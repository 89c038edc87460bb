// Drawing a DIB onto a device context, as it is or stretched.
#include "window/ydc.h"
#include "window/ydib.h"

#include <algorithm>
#include <cstdint>

namespace {

int Clamp32(std::int64_t v) {
    return static_cast<int>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

int Extent(int from, int to) {
    const std::int64_t d = std::int64_t{to} - from;
    return Clamp32((d < 0 ? -d : d) + 1);
}

// The first DIB scan line (counted from the bottom) of rows top to top + rows - 1.
int BottomRow(int height, int top, int rows) {
    return Clamp32(std::int64_t{height} - top - rows);
}

bool Usable(const YDC* dc) {
    return dc && dc->Handle();
}

} // namespace

// Blits from a memory device context holding the section. False when the section
// cannot be selected there (it is selected into another device context).
bool YDIB::DrawSection(YDC* target, const YRect& dst, const YRect& src, bool stretch) {
    YMemDC mem(target);
    if (!mem.Handle()) return false;
    mem.Select(this);
    if (GetCurrentObject(mem.Handle(), OBJ_BITMAP) != Handle()) return false;
    if (colorCount_) SetDIBColorTable(mem.Handle(), 0, static_cast<UINT>(colorCount_), colors_);
    if (stretch) return YDC::StretchBlt(target, dst, &mem, src, SRCCOPY);
    return YDC::BitBlt(target, dst.left, dst.top, &mem, src, SRCCOPY);
}

bool YDIB::Draw(YDC* target, int x, int y, const YRect& src) {
    if (!bits_ || !Usable(target)) return false;
    const int w = Extent(src.left, src.right);
    const int h = Extent(src.top, src.bottom);
    if (IsSection() && Handle() &&
        DrawSection(target,
                    {x, y, Clamp32(std::int64_t{x} + w - 1), Clamp32(std::int64_t{y} + h - 1)}, src,
                    false))
        return true;
    return SetDIBitsToDevice(target->Handle(), x, y, static_cast<DWORD>(w), static_cast<DWORD>(h),
                             src.left, BottomRow(height_, src.top, h), 0,
                             static_cast<UINT>(height_), bits_, Info(), DIB_RGB_COLORS) != 0;
}

bool YDIB::DrawAt(YDC* target, int x, int y) {
    return Draw(target, x, y, {0, 0, width_ - 1, height_ - 1});
}

bool YDIB::StretchDraw(YDC* target, const YRect& dst, const YRect& src) {
    if (!bits_ || !Usable(target)) return false;
    if (IsSection() && Handle() && DrawSection(target, dst, src, true)) return true;
    const int sw = Extent(src.left, src.right);
    const int sh = Extent(src.top, src.bottom);
    return StretchDIBits(target->Handle(), dst.left, dst.top, Extent(dst.left, dst.right),
                         Extent(dst.top, dst.bottom), src.left, BottomRow(height_, src.top, sh), sw,
                         sh, bits_, Info(), DIB_RGB_COLORS, SRCCOPY) != 0;
}
