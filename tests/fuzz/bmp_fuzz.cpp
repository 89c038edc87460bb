// libFuzzer target: the BMP reader; what it reads is written again and must
// read back the same.
#include "imaging/ybmpfile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

std::int64_t Le(const std::uint8_t* p, int n) {
    std::int64_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

// Pictures declared over a million pixels are left out so that each input stays quick.
bool Small(const std::uint8_t* data, std::size_t size) {
    if (size < 26) return true;
    const bool core = Le(data + 14, 4) == 12;
    const std::int64_t w = core ? Le(data + 18, 2) : static_cast<std::int32_t>(Le(data + 18, 4));
    const std::int64_t h = core ? Le(data + 20, 2) : static_cast<std::int32_t>(Le(data + 22, 4));
    return std::llabs(w) * std::llabs(h) <= (1 << 20);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!Small(data, size)) return 0;
    const std::vector<std::uint8_t> block(data, data + size);
    YDIB picture;
    int status = 0;
    if (!YBmpFile_Decode(&picture, block.data(), block.size(), &status)) return 0;
    std::vector<std::uint8_t> again;
    if (!YBmpFile_Encode(picture, &again, &status)) __builtin_trap();
    YDIB back;
    if (!YBmpFile_Decode(&back, again.data(), again.size(), &status) ||
        back.Width() != picture.Width() || back.Height() != picture.Height())
        __builtin_trap();
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            if (back.GetColor(x, y) != picture.GetColor(x, y)) __builtin_trap();
    return 0;
}
