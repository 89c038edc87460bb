/*
 * Validates a packed bitmap's header, then adds up header, masks and colour table to locate the
 * pixels; 0 can signal failure because a real offset is at least 40.
 */
#include "platform/x11_bmp.h"

#include <cstdint>
#include <cstring>

namespace yplat::x11 {

namespace {

// Copies bytewise since offset may be unaligned; the caller checks bounds.
template <typename T> T At(const std::vector<BYTE>& bytes, size_t offset) {
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kBitFields = 3;

} // namespace

size_t PackedDibBitsOffset(const std::vector<BYTE>& dib) {
    if (dib.size() < 40) return 0;
    const auto headerSize = At<std::uint32_t>(dib, 0);
    const auto width = At<std::int32_t>(dib, 4);
    const auto height = At<std::int32_t>(dib, 8);
    const auto planes = At<std::uint16_t>(dib, 12);
    const auto bitCount = At<std::uint16_t>(dib, 14);
    const auto compression = At<std::uint32_t>(dib, 16);
    const auto colorsUsed = At<std::uint32_t>(dib, 32);
    if (headerSize < 40 || headerSize > dib.size() || width <= 0 || height == 0 || planes != 1)
        return 0;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
        bitCount != 32)
        return 0;
    const bool fields = compression == kBitFields && (bitCount == 16 || bitCount == 32);
    if (compression != kRgb && !fields) return 0;
    const std::uint64_t tableMax = bitCount <= 8 ? (1u << bitCount) : 0x10000;
    if (colorsUsed > tableMax) return 0;
    // Zero means a full table up to 8 bits: 8-bit gives 256 entries, so offset 40 + 1024 = 1064.
    const std::uint64_t colors = colorsUsed ? colorsUsed : (bitCount <= 8 ? tableMax : 0);
    const std::uint64_t offset = headerSize + (fields && headerSize == 40 ? 12 : 0) + colors * 4;
    // Rows pad to 4 bytes: width 3 at 24 bits takes 12, not 9.
    const std::uint64_t row = (static_cast<std::uint64_t>(width) * bitCount + 31) / 32 * 4;
    // Negative height means top-down rows; widening before negation keeps the minimum int32 from
    // overflowing.
    const std::uint64_t rows = height < 0 ? -static_cast<std::int64_t>(height) : height;
    if (offset + row * rows > dib.size()) return 0;
    return static_cast<size_t>(offset);
}

} // namespace yplat::x11
