/*
 * Creates GDI bitmaps and keeps their size beside the handle. Each creator drops the old handle
 * and zeroes the size first, so a failed call leaves a 0 by 0 bitmap; TakeCreated then stores the
 * size only for an adopted handle. Load does not go through it and reports failure without
 * logging.
 */
#include "window/ybitmap.h"

#include "foundation/yerrorlog.h"
#include "platform/winres.h"
#include "window/ydc.h"
#include "window/ywin0.h"

YBitmap::YBitmap() : YGDIOBJ(YDC::kSlotBitmap) {}

// The line is the caller's own, so the log tells which creator failed.
bool YBitmap::TakeCreated(HBITMAP bitmap, int width, int height, int line) {
    if (!Adopt(bitmap)) {
        YErrorLog(kErrBitmapCreate, "ybitmap", line);
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

bool YBitmap::CreateMono(int width, int height) {
    Release();
    width_ = height_ = 0;
    return TakeCreated(CreateBitmap(width, height, 1, 1, nullptr), width, height, __LINE__);
}

bool YBitmap::CreateCompatible(YDC* dc, int width, int height) {
    Release();
    width_ = height_ = 0;
    HBITMAP bitmap =
        dc && dc->Handle() ? CreateCompatibleBitmap(dc->Handle(), width, height) : nullptr;
    return TakeCreated(bitmap, width, height, __LINE__);
}

bool YBitmap::CreateTopDown32(int width, int height, std::uint32_t** bits) {
    Release();
    width_ = height_ = 0;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the top row the first in memory; 32-bit rows have no padding, so
    // pixel (x, y) is at bits[y * width + x].
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* memory = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &memory, nullptr, 0);
    *bits = static_cast<std::uint32_t*>(memory);
    return TakeCreated(bitmap, width, height, __LINE__);
}

bool YBitmap::Load(const char* name) {
    Release();
    width_ = height_ = 0;
    if (!Adopt(LoadBitmapA(YWin0_Instance(), name))) return false;
    BITMAP bm{};
    // If the size can't be read, the bitmap still counts as loaded, with size 0 by 0.
    if (GetObjectW(Handle(), sizeof bm, &bm) == static_cast<int>(sizeof bm)) {
        width_ = bm.bmWidth;
        height_ = bm.bmHeight;
    }
    return true;
}
