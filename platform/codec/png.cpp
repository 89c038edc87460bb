// PNG through libpng's row interface: palettes keep their indices (their alpha
// entries laid over white), grey files read as grey ramps, alpha and a
// transparent grey or RGB value are laid over white.
#include "platform/codec/codec.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <vector>

namespace yplat::codec {
namespace {

// Decoding first checks the size in the header chunk, then offers the file to DecodePngRows, and
// hands it to libpng only if that declines. libpng works on memory through callbacks: ReadBytes
// draws from a PngSource, WriteBytes appends to a ByteWriter. Its errors arrive as a jump from
// OnError to the setjmp at the head of ReadPng or WritePng, which turn them into result codes.
// DecodePng and EncodePng own the libpng structures and the buffers outside those functions, so
// that they are released after success and failure alike.
struct PngSource {
    const BYTE* data;
    size_t size;
    size_t pos;
};

// libpng requires that an error handler never return, so this one jumps to the setjmp point of the
// running ReadPng or WritePng.
void OnError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

// Being empty, it lets work go on after a warning and keeps libpng's default message off stderr.
void OnWarning(png_structp, png_const_charp) {}

void ReadBytes(png_structp png, png_bytep out, size_t n) {
    auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
    // pos never passes size, so the subtraction cannot wrap, whereas pos + n could. png_error does
    // not return, so the copy below runs only when all n bytes are there.
    if (n > src->size - src->pos) png_error(png, "cut short");
    std::memcpy(out, src->data + src->pos, n);
    src->pos += n;
}

void WriteBytes(png_structp png, png_bytep bytes, size_t n) {
    auto* out = static_cast<ByteWriter*>(png_get_io_ptr(png));
    out->Put(bytes, n);
    if (out->Failed()) png_error(png, "out of memory");
}

// Memory needs no flushing, but a null callback would make libpng fall back to its own, which
// treats the io pointer as a FILE.
void Flush(png_structp) {}

uint32_t BigEndian32(const BYTE* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

// Width and height from the header chunk, read before libpng so that a picture
// of size 0 or beyond the limits is told apart from a damaged file.
int HeaderSizeResult(const BYTE* data, size_t size) {
    // After the 8-byte signature come the chunk's length, its type at 12, width at 16 and height
    // at 20, hence 24 bytes. A file without these passes as OK here and is left for the readers to
    // refuse.
    if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0) return CODEC_OK;
    return SizeResult(BigEndian32(data + 16), BigEndian32(data + 20));
}

enum class Convert { None, TwoToFour, GreyAlpha, Bgra };

// Turns one row as libpng delivers it into the image's layout. None does nothing, since such rows
// are read straight into the image.
void ConvertRow(Convert kind, const BYTE* src, BYTE* dst, UINT width) {
    switch (kind) {
    case Convert::TwoToFour:
        // Four pixels share a byte, leftmost in the top bits: pixel 5 is in byte 1, shifted down
        // by 6 - 2 * 1 = 4. The index keeps its value of 0 to 3.
        for (UINT x = 0; x < width; ++x)
            PutIndex(dst, x, 4, (src[x >> 2] >> (6 - 2 * (x & 3))) & 3);
        break;
    case Convert::GreyAlpha:
        for (UINT x = 0; x < width; ++x)
            dst[x] = OverWhite(src[2 * x], src[2 * x + 1]);
        break;
    case Convert::Bgra:
        for (UINT x = 0; x < width; ++x) {
            const BYTE* p = src + 4 * x;
            dst[3 * x] = OverWhite(p[0], p[3]);
            dst[3 * x + 1] = OverWhite(p[1], p[3]);
            dst[3 * x + 2] = OverWhite(p[2], p[3]);
        }
        break;
    case Convert::None:
        break;
    }
}

// Lives in DecodePng's frame because the error jump out of ReadPng runs no destructors there.
// Anything else that owns memory during reading belongs here too, not among ReadPng's locals.
struct ReadState {
    PngSource source;
    std::vector<BYTE> buffer;
};

int ReadPng(png_structp png, png_infop info, ReadState* state, CODECALLOCPROC alloc, void* context,
            CODECIMAGE* image) {
    // Every later libpng error in this function comes back here as a nonzero return. It must
    // precede the first call that can fail.
    if (setjmp(png_jmpbuf(png))) return CODEC_E_FORMAT;
    png_set_read_fn(png, &state->source, ReadBytes);
    // Lifts libpng's own default limits on width and height, so that SizeResult alone decides what
    // is too large.
    png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
    png_read_info(png, info);
    const UINT width = png_get_image_width(png, info);
    const UINT height = png_get_image_height(png, info);
    const int depth = png_get_bit_depth(png, info);
    const int colourType = png_get_color_type(png, info);
    if (const int fit = SizeResult(width, height); fit != CODEC_OK) return fit;
    // A grey or RGB file's transparent value becomes an alpha channel.
    const bool transparent =
        colourType != PNG_COLOR_TYPE_PALETTE && png_get_valid(png, info, PNG_INFO_tRNS);
    if (transparent) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_strip_16(png);
    // 7 for an interlaced file, otherwise 1; this also makes libpng spread each pass over
    // full-size rows.
    const int passes = png_set_interlace_handling(png);

    UINT bits = 24;
    Convert convert = Convert::None;
    switch (colourType) {
    case PNG_COLOR_TYPE_PALETTE: {
        // 2-bit pixels are stored in a 4-bit image and widened by ConvertRow; other depths are
        // kept.
        bits = depth == 2 ? 4 : static_cast<UINT>(depth);
        png_colorp palette = nullptr;
        int count = 0;
        if (!png_get_PLTE(png, info, &palette, &count)) return CODEC_E_FORMAT;
        // A palette may list more colours than the depth can index; the surplus is dropped.
        image->colorCount = static_cast<UINT>(count) < (1u << bits) ? count : 1u << bits;
        for (UINT i = 0; i < image->colorCount; ++i)
            image->colors[i] = RGBQUAD{palette[i].blue, palette[i].green, palette[i].red, 0};
        png_bytep alpha = nullptr;
        int alphaCount = 0;
        if (png_get_tRNS(png, info, &alpha, &alphaCount, nullptr) && alpha)
            ColoursOverWhite(image->colors, alpha,
                             std::min(static_cast<UINT>(alphaCount), image->colorCount));
        if (depth == 2) convert = Convert::TwoToFour;
        break;
    }
    case PNG_COLOR_TYPE_GRAY:
        // With the transparent value turned into alpha, libpng delivers grey and alpha bytes even
        // for files below 8 bits, so the image is 8-bit whatever the depth.
        if (transparent) {
            bits = 8;
            SetGreyRamp(image, 8);
            convert = Convert::GreyAlpha;
            break;
        }
        // depth is still the file's own, so 16 means samples that libpng now strips to 8 bits. For
        // 2-bit files the ramp is asked for at 2 bits although the image has 4, since the indices
        // still run only from 0 to 3.
        bits = depth == 2 ? 4 : depth == 16 ? 8 : static_cast<UINT>(depth);
        SetGreyRamp(image, depth == 2 ? 2 : bits);
        if (depth == 2) convert = Convert::TwoToFour;
        break;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        bits = 8;
        SetGreyRamp(image, 8);
        convert = Convert::GreyAlpha;
        break;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        png_set_bgr(png);
        convert = Convert::Bgra;
        break;
    default:
        // The image keeps blue first. A transparent value adds a fourth sample, which Bgra then
        // lays over white.
        png_set_bgr(png);
        if (transparent) convert = Convert::Bgra;
        break;
    }
    // Must follow all the png_set calls above, as the row size depends on them: 100 RGB pixels
    // take 300 bytes, but 400 once alpha is added.
    png_read_update_info(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    if (const int made = MakeImage(image, width, height, bits, alloc, context); made != CODEC_OK)
        return made;

    // Each pass fills in only some pixels and leaves the rest of the row as it was, so every pass
    // must be given the same image row.
    if (convert == Convert::None) {
        for (int pass = 0; pass < passes; ++pass)
            for (UINT y = 0; y < height; ++y)
                png_read_row(png, ImageRow(image, y), nullptr);
    } else if (passes == 1) {
        state->buffer.resize(rowBytes);
        for (UINT y = 0; y < height; ++y) {
            png_read_row(png, state->buffer.data(), nullptr);
            ConvertRow(convert, state->buffer.data(), ImageRow(image, y), width);
        }
    } else {
        // Interlaced rows need the whole picture buffered: later passes add to the unconverted
        // pixels, so conversion has to wait for the last one.
        state->buffer.resize(rowBytes * height);
        for (int pass = 0; pass < passes; ++pass)
            for (UINT y = 0; y < height; ++y)
                png_read_row(png, state->buffer.data() + rowBytes * y, nullptr);
        for (UINT y = 0; y < height; ++y)
            ConvertRow(convert, state->buffer.data() + rowBytes * y, ImageRow(image, y), width);
    }
    if (colourType == PNG_COLOR_TYPE_PALETTE) MarkGreyRamp(image);
    return CODEC_OK;
}

int WritePng(png_structp png, png_infop info, ByteWriter* out, const CODECIMAGE* image) {
    // WriteBytes raises an error when the writer has failed, so the writer's state tells lack of
    // memory from other failures.
    if (setjmp(png_jmpbuf(png))) return out->Failed() ? CODEC_E_MEMORY : CODEC_E_ENCODE;
    png_set_write_fn(png, out, WriteBytes, Flush);
    // A third of the default level's time for nearly the same size on photographs.
    png_set_compression_level(png, 3);
    if (image->filter == CODEC_FILTER_UP) png_set_filter(png, 0, PNG_FILTER_UP);
    const UINT bits = image->bitCount;
    if (bits == 24) {
        png_set_IHDR(png, info, image->width, image->height, 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    } else if (image->grey && CodecIsGreyRamp(image->colors, image->colorCount, bits)) {
        png_set_IHDR(png, info, image->width, image->height, static_cast<int>(bits),
                     PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
    } else {
        // A palette file must have at least one colour.
        if (!image->colorCount) return CODEC_E_DEPTH;
        png_color palette[256];
        for (UINT i = 0; i < image->colorCount; ++i)
            palette[i] = png_color{image->colors[i].rgbRed, image->colors[i].rgbGreen,
                                   image->colors[i].rgbBlue};
        png_set_IHDR(png, info, image->width, image->height, static_cast<int>(bits),
                     PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                     PNG_FILTER_TYPE_DEFAULT);
        png_set_PLTE(png, info, palette, static_cast<int>(image->colorCount));
    }
    // Writes the chunks that precede the image data, so the header and palette must be set by now.
    png_write_info(png, info);
    if (bits == 24) png_set_bgr(png);
    for (UINT y = 0; y < image->height; ++y)
        png_write_row(png, ImageRow(image, y));
    png_write_end(png, info);
    return CODEC_OK;
}

} // namespace

int DecodePng(const BYTE* data, size_t size, CODECALLOCPROC alloc, void* context,
              CODECIMAGE* image) {
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0) return CODEC_E_FORMAT;
    if (const int fit = HeaderSizeResult(data, size); fit != CODEC_OK) return fit;
    // True means the file was handled, even if result holds an error; libpng is tried only after
    // false.
    if (int result = CODEC_OK; DecodePngRows(data, size, alloc, context, image, &result))
        return result;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (!png) return CODEC_E_MEMORY;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return CODEC_E_MEMORY;
    }
    // Starts at 0, not past the signature: the check above consumed nothing, and libpng reads
    // those 8 bytes itself.
    ReadState state{{data, size, 0}, {}};
    const int result = ReadPng(png, info, &state, alloc, context, image);
    png_destroy_read_struct(&png, &info, nullptr);
    return result;
}

int EncodePng(const CODECIMAGE* image, CODECBUFFER* out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (!png) return CODEC_E_MEMORY;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return CODEC_E_MEMORY;
    }
    ByteWriter writer;
    const int result = WritePng(png, info, &writer, image);
    png_destroy_write_struct(&png, &info);
    // The writer's bytes are handed over only on success; after a failure out is not touched here.
    return result == CODEC_OK ? writer.Release(out) : result;
}

} // namespace yplat::codec
