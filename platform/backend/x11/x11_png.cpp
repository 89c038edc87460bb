/*
 * Converts pictures between packed DIBs and PNG files in memory, with 24-bit blue-green-red rows
 * as the common form. On the way out GDI first brings the DIB to that form, whatever its own
 * depth, and libpng then encodes the rows. On the way in libpng decodes straight into the space
 * behind a new DIB header. Both directions keep the rows bottom-up and give libpng a negative
 * stride, so no row is moved by hand.
 */
#include "platform/backend/x11/x11_png.h"
#include "platform/clipboard/clip_dib.h"
#include "platform/wingdi.h"

#include <png.h>

#include <cstring>

namespace yplat::x11 {

namespace {

// DIB rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16.
size_t Stride24(png_uint_32 width) {
    return (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
}

// The DIB's colours as 24-bit bottom-up rows, through a bitmap made from it.
bool Rows24(const std::vector<BYTE>& dib, int& width, int& height, std::vector<BYTE>& rows) {
    ClipDib parsed;
    if (!ReadPackedDib(dib.data(), dib.size(), &parsed)) return false;
    HBITMAP bitmap = BitmapFromDib(parsed);
    if (!bitmap) return false;
    width = parsed.width;
    height = parsed.height;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A positive height asks GetDIBits for bottom-up rows, which the negative stride in PngOfDib
    // depends on.
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    rows.assign(Stride24(static_cast<png_uint_32>(width)) * static_cast<size_t>(height), 0);
    HDC dc = CreateCompatibleDC(nullptr);
    const int lines =
        GetDIBits(dc, bitmap, 0, static_cast<UINT>(height), rows.data(), &info, DIB_RGB_COLORS);
    DeleteDC(dc);
    DeleteObject(bitmap);
    return lines == height;
}

} // namespace

std::vector<unsigned char> PngOfDib(const std::vector<BYTE>& dib) {
    int width = 0, height = 0;
    std::vector<BYTE> rows;
    if (!Rows24(dib, width, height, rows)) return {};
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_BGR;
    const auto stride = static_cast<png_int_32>(Stride24(image.width));
    png_alloc_size_t size = 0;
    // With no buffer the call only reports the size needed; the second call writes the file, and
    // the vector is then cut to the bytes really written.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rows.data(), -stride, nullptr))
        return {};
    std::vector<unsigned char> file(size);
    if (!png_image_write_to_memory(&image, file.data(), &size, 0, rows.data(), -stride, nullptr))
        return {};
    file.resize(size);
    return file;
}

std::vector<BYTE> DibOfPng(const std::vector<unsigned char>& png) {
    if (png.size() < 8 || png_sig_cmp(png.data(), 0, 8) != 0) return {};
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return {};
    // The header's dimensions are checked before the pixel buffer is allocated, in 64 bits so that
    // the product cannot wrap. Leaving before the read is finished means the image's state must be
    // freed here.
    if (image.width == 0 || image.height == 0 ||
        static_cast<std::uint64_t>(image.width) * image.height > kMaxClipboardPixels) {
        png_image_free(&image);
        return {};
    }
    image.format = PNG_FORMAT_BGR;
    const size_t stride = Stride24(image.width);
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = static_cast<LONG>(image.width);
    header.biHeight = static_cast<LONG>(image.height);
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    std::vector<BYTE> dib(sizeof header + stride * image.height, 0);
    std::memcpy(dib.data(), &header, sizeof header);
    // The output format has no alpha, so libpng blends transparent pixels with this colour.
    const png_color white{255, 255, 255};
    if (!png_image_finish_read(&image, &white, dib.data() + sizeof header,
                               -static_cast<png_int_32>(stride), nullptr)) {
        png_image_free(&image);
        return {};
    }
    return dib;
}

} // namespace yplat::x11
