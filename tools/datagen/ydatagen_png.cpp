/*
 * Describes raw pixels in a CODECIMAGE and has the platform codec turn them into PNG bytes. The
 * image only points at the pixels, so each public function keeps its local copy alive until Encode
 * returns. The input must hold the full width times height pixels.
 */
#include "tools/datagen/ydatagen_png.h"

#include "platform/wincodec.h"

#include <stdexcept>

namespace {

std::string Encode(const CODECIMAGE& image) {
    CODECBUFFER out{};
    const int result = CodecEncode(CODEC_PNG, &image, 0, &out);
    if (result != CODEC_OK)
        throw std::runtime_error("PNG encoding failed (" + std::to_string(result) + ")");
    // The bytes are copied out before the codec's buffer is released.
    std::string bytes(reinterpret_cast<const char*>(out.data), out.size);
    CodecFreeBuffer(&out);
    return bytes;
}

CODECIMAGE Image(int width, int height, UINT bits) {
    CODECIMAGE image{};
    image.width = static_cast<UINT>(width);
    image.height = static_cast<UINT>(height);
    image.bitCount = bits;
    return image;
}

} // namespace

std::string YDataGen_EncodePngRGB(int width, int height, const std::vector<std::uint8_t>& rgb) {
    std::vector<BYTE> bgr(rgb.size());
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3) {
        // The codec gets blue first, so red and blue change places: 1, 2, 3 becomes 3, 2, 1.
        bgr[i] = rgb[i + 2];
        bgr[i + 1] = rgb[i + 1];
        bgr[i + 2] = rgb[i];
    }
    CODECIMAGE image = Image(width, height, 24);
    image.bits = bgr.data();
    // Rows follow each other without padding: 64 pixels make a stride of 192.
    image.stride = static_cast<ptrdiff_t>(width) * 3;
    return Encode(image);
}

std::string YDataGen_EncodePngGrey(int width, int height, const std::vector<std::uint8_t>& grey) {
    std::vector<BYTE> pixels(grey.begin(), grey.end());
    CODECIMAGE image = Image(width, height, 8);
    image.grey = TRUE;
    image.colorCount = 256;
    for (int i = 0; i < 256; ++i) {
        const BYTE v = static_cast<BYTE>(i);
        // Entry v is grey v, so the pixel bytes serve as palette indexes unchanged.
        image.colors[i] = RGBQUAD{v, v, v, 0};
    }
    image.bits = pixels.data();
    image.stride = width;
    return Encode(image);
}
