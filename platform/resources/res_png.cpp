/*
 * Decodes a PNG held in memory into premultiplied 32-bit pixels through libpng's simplified read
 * API.
 */
#include "platform/winres.h"

#include <png.h>

namespace yplat {
namespace {

constexpr png_uint_32 kMaxSide = 4096;

std::uint32_t Premultiply(const png_byte* p) {
    const unsigned a = p[3];
    // Adding 127 before dividing rounds to the nearest value: c = 3 with a = 128 gives (384 + 127)
    // / 255 = 2, where plain division would give 1.
    auto scale = [a](unsigned c) { return (c * a + 127) / 255; };
    return scale(p[0]) | (scale(p[1]) << 8) | (scale(p[2]) << 16) | (a << 24);
}

} // namespace

bool DecodePng(const unsigned char* bytes, std::size_t size, DecodedImage& image) {
    if (!bytes || size < 8 || png_sig_cmp(bytes, 0, 8) != 0) return false;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes, size)) return false;
    // The sides are checked before the buffer is sized, which caps it at 4096 * 4096 * 4 bytes, or
    // 64 MiB.
    if (png.width == 0 || png.height == 0 || png.width > kMaxSide || png.height > kMaxSide) {
        png_image_free(&png);
        return false;
    }
    png.format = PNG_FORMAT_BGRA;
    std::vector<png_byte> buffer(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, buffer.data(), 0, nullptr)) {
        png_image_free(&png);
        return false;
    }
    // The output is first touched here, so a failed decode leaves the caller's image as it was.
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.pixels.resize(static_cast<size_t>(png.width) * png.height);
    for (size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = Premultiply(&buffer[i * 4]);
    return true;
}

} // namespace yplat
