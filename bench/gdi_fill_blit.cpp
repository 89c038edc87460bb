// layer: platform
// FillRect and BitBlt SRCCOPY of a 1920 x 1080 area against memset and memcpy of the same
// buffers.
#include "platform/wingdi.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
// The braces widen the first factor, so the whole product is computed as size_t. At 4 bytes a
// pixel the rows need no padding, so 8,294,400 bytes are the entire buffer.
constexpr size_t kBytes = size_t{kWidth} * kHeight * 4;

struct Section {
    Section() {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = kWidth;
        // A negative height makes the bitmap top-down, with row 0 first in memory.
        info.bmiHeader.biHeight = -kHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        dc = CreateCompatibleDC(nullptr);
        // The section allocates the pixels itself and returns their address in bits, which is
        // valid only until the bitmap is deleted.
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        old = SelectObject(dc, bitmap);
    }
    ~Section() {
        // The bitmap has to leave the DC before it is deleted, so the object saved by the
        // constructor goes back first.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    void* bits = nullptr;
};

void BM_Memset(benchmark::State& state) {
    Section s;
    for (auto _ : state) {
        std::memset(s.bits, 0x5A, kBytes);
        // Makes the compiler assume the memory is read, so the store cannot be dropped as unused.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBytes);
}

void BM_FillRect(benchmark::State& state) {
    Section s;
    HBRUSH brush = CreateSolidBrush(RGB(90, 90, 90));
    // Right and bottom are exclusive, so this covers every pixel.
    const RECT r{0, 0, kWidth, kHeight};
    for (auto _ : state) {
        FillRect(s.dc, &r, brush);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBytes);
    DeleteObject(brush);
}

void BM_Memcpy(benchmark::State& state) {
    // Two separate sections, because memcpy needs buffers that do not overlap.
    Section a, b;
    for (auto _ : state) {
        std::memcpy(b.bits, a.bits, kBytes);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBytes);
}

void BM_BitBltSrcCopy(benchmark::State& state) {
    Section a, b;
    for (auto _ : state) {
        BitBlt(b.dc, 0, 0, kWidth, kHeight, a.dc, 0, 0, SRCCOPY);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBytes);
}

BENCHMARK(BM_Memset)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillRect)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BitBltSrcCopy)->Unit(benchmark::kMicrosecond);

} // namespace
