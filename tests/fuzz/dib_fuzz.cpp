// libFuzzer target: packed DIBs as the clipboard hands them over, read by the
// window layer's YDIB and by the platform's checker and bitmap conversion.
#include "platform/clipboard/clip_dib.h"
#include "platform/wingdi.h"
#include "window/ydib.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Reads every pixel so that a row or table shorter than the header claims shows.
std::uint32_t Touch(const YDIB& dib) {
    std::uint32_t sum = 0;
    for (int y = 0; y < dib.Height(); ++y)
        for (int x = 0; x < dib.Width(); ++x)
            sum += dib.GetColor(x, y);
    return sum;
}

void ReadAsYDIB(const std::uint8_t* data, std::size_t size) {
    // A copy of exactly the input's size, so that any read past it is caught.
    const std::vector<std::uint8_t> block(data, data + size);
    const std::uint8_t* cursor = block.data();
    YDIB dib;
    if (!dib.ReadPacked(&cursor, block.size())) return;
    if (cursor < block.data() || cursor > block.data() + block.size()) __builtin_trap();
    volatile std::uint32_t sink = Touch(dib);
    (void)sink;
    std::vector<std::uint8_t> again(dib.PackedSize());
    std::uint8_t* out = again.data();
    if (dib.WritePacked(&out, again.size()) != again.size()) __builtin_trap();
    // The written block reads back to the same picture.
    const std::uint8_t* back = again.data();
    YDIB copy;
    if (!copy.ReadPacked(&back, again.size()) || back != again.data() + again.size() ||
        copy.Width() != dib.Width() || copy.Height() != dib.Height() || Touch(copy) != sink)
        __builtin_trap();
}

void ReadAsClipDib(const std::uint8_t* data, std::size_t size) {
    const std::vector<BYTE> block(data, data + size);
    if (!yplat::ReadPackedDib(block.data(), block.size(), nullptr)) return;
    yplat::ClipDib dib;
    if (!yplat::ReadPackedDib(block.data(), block.size(), &dib)) __builtin_trap();
    // Keep the conversion to small pictures; the size limit itself is checked above.
    if (static_cast<std::uint64_t>(dib.width) * static_cast<std::uint64_t>(dib.height) > 1 << 16)
        return;
    if (HBITMAP bitmap = yplat::BitmapFromDib(dib)) DeleteObject(bitmap);
    const std::vector<BYTE> packed = yplat::WritePackedDib(dib, size % 2 == 1);
    if (!yplat::ReadPackedDib(packed.data(), packed.size(), nullptr)) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReadAsYDIB(data, size);
    ReadAsClipDib(data, size);
    return 0;
}
