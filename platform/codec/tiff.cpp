// TIFF through libtiff over memory: the first directory. Strip images of one
// sample with a palette or grey levels of 1, 2, 4 or 8 bits keep their
// indices; everything else goes through libtiff's RGBA reader.
#include "platform/codec/codec.h"
#include "platform/kernel/ondemand_library.h"

#include <tiffio.h>

#include <cstdarg>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace yplat::codec {
namespace {

// Expanded twice, into the fields of Tiff and into the code that binds them, so a new libtiff
// function is added here alone.
#define Y_TIFF_FUNCTIONS(X)                                                                        \
    X(TIFFClientOpenExt)                                                                           \
    X(TIFFClose)                                                                                   \
    X(TIFFDefaultStripSize)                                                                        \
    X(TIFFFlush)                                                                                   \
    X(TIFFGetField)                                                                                \
    X(TIFFGetFieldDefaulted)                                                                       \
    X(TIFFIsTiled)                                                                                 \
    X(TIFFOpenOptionsAlloc)                                                                        \
    X(TIFFOpenOptionsFree)                                                                         \
    X(TIFFOpenOptionsSetErrorHandlerExtR)                                                          \
    X(TIFFOpenOptionsSetMaxSingleMemAlloc)                                                         \
    X(TIFFOpenOptionsSetWarningHandlerExtR)                                                        \
    X(TIFFRGBAImageOK)                                                                             \
    X(TIFFReadRGBAImageOriented)                                                                   \
    X(TIFFReadScanline)                                                                            \
    X(TIFFScanlineSize)                                                                            \
    X(TIFFSetField)                                                                                \
    X(TIFFWriteScanline)

// libtiff, loaded at the first TIFF read or written (Y_TIFF_LIBRARY, its soname).
struct Tiff {
    Y_TIFF_FUNCTIONS(Y_ONDEMAND_FIELD)
};

// Null when the library or one of its functions is missing: then no TIFF is read or written.
const Tiff* LoadTiff() {
    return LoadOnDemandTable<Tiff>(Y_TIFF_LIBRARY, [](void* handle, Tiff& table) {
        bool bound = true;
        Y_TIFF_FUNCTIONS(Y_ONDEMAND_BIND)
        return bound;
    });
}

// The library, once DecodeTiff or EncodeTiff has found it loaded.
const Tiff& Lib() {
    return *LoadTiff();
}

// A file in memory: read from the bytes given, or written into the writer.
struct MemFile {
    // Used with size when out is null; otherwise both come from the writer.
    const BYTE* data;
    size_t size;
    // Offset of the next read or write, shared by the callbacks below. When writing it may lie
    // past the end.
    size_t pos;
    // Not owned. Being set is what marks the file as one being written.
    ByteWriter* out;
};

const BYTE* FileBytes(const MemFile* f) {
    return f->out ? f->out->Data() : f->data;
}

size_t FileSize(const MemFile* f) {
    return f->out ? f->out->Size() : f->size;
}

// Serves files being written as well, since libtiff may read back what it wrote. Near the end the
// count is shortened: with size 100 and pos 96, a request for 10 bytes gives 4.
tmsize_t ReadProc(thandle_t h, void* buf, tmsize_t n) {
    auto* f = static_cast<MemFile*>(h);
    const size_t size = FileSize(f);
    // Also keeps size - f->pos below from wrapping when a seek has gone past the end.
    if (n <= 0 || f->pos >= size) return 0;
    const size_t take =
        static_cast<size_t>(n) < size - f->pos ? static_cast<size_t>(n) : size - f->pos;
    std::memcpy(buf, FileBytes(f) + f->pos, take);
    f->pos += take;
    return static_cast<tmsize_t>(take);
}

tmsize_t WriteProc(thandle_t h, void* buf, tmsize_t n) {
    auto* f = static_cast<MemFile*>(h);
    if (!f->out || n < 0) return -1;
    // Written at pos, not appended: libtiff goes back to fill in offsets once it knows where a
    // directory lies.
    f->out->PutAt(f->pos, buf, static_cast<size_t>(n));
    if (f->out->Failed()) return -1;
    f->pos += static_cast<size_t>(n);
    return n;
}

// Sets the position from the start, the current place or the end; for SEEK_SET the base stays 0.
// On failure pos is left alone.
toff_t SeekProc(thandle_t h, toff_t offset, int whence) {
    auto* f = static_cast<MemFile*>(h);
    uint64_t base = 0;
    if (whence == SEEK_CUR) base = f->pos;
    if (whence == SEEK_END) base = FileSize(f);
    const uint64_t target = base + offset;
    // The sum is unsigned, so a target below its base has wrapped. A file being read can be sought
    // up to its end, while one being written may go beyond it.
    if (target < base || target > (f->out ? SIZE_MAX / 2 : FileSize(f)))
        return static_cast<toff_t>(-1);
    f->pos = static_cast<size_t>(target);
    return target;
}

// Nothing to release: the MemFile lives in the caller, and EncodeTiff still needs the writer after
// TIFFClose.
int CloseProc(thandle_t) {
    return 0;
}

toff_t SizeProc(thandle_t h) {
    return FileSize(static_cast<MemFile*>(h));
}

// Lets libtiff read straight from the caller's bytes, which must outlive the TIFF handle. A file
// being written is refused, as its bytes and size still change; libtiff then uses the read and
// seek callbacks.
int MapProc(thandle_t h, void** base, toff_t* size) {
    auto* f = static_cast<MemFile*>(h);
    if (f->out) return 0;
    *base = const_cast<BYTE*>(f->data);
    *size = f->size;
    return 1;
}

void UnmapProc(thandle_t, void*, toff_t) {}

// A non-zero result tells libtiff that the message is dealt with, so its global handlers do not
// print it.
int Quiet(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

// Opens the memory file with its own handlers and limits, leaving libtiff's global settings
// untouched. The MemFile must outlive the handle; null means that the open failed.
TIFF* OpenMem(MemFile* file, const char* mode) {
    TIFFOpenOptions* options = Lib().TIFFOpenOptionsAlloc();
    if (!options) return nullptr;
    Lib().TIFFOpenOptionsSetErrorHandlerExtR(options, Quiet, nullptr);
    Lib().TIFFOpenOptionsSetWarningHandlerExtR(options, Quiet, nullptr);
    // No single allocation by libtiff may pass 512 MiB, whatever sizes the file claims.
    Lib().TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t{1} << 29);
    TIFF* tif = Lib().TIFFClientOpenExt("memory", mode, file, ReadProc, WriteProc, SeekProc,
                                        CloseProc, SizeProc, MapProc, UnmapProc, options);
    // Can be freed at once, whether or not the open worked, as libtiff keeps its own copy of the
    // settings.
    Lib().TIFFOpenOptionsFree(options);
    return tif;
}

// Closes the handle on each way out of DecodeTiff. It must be declared after the MemFile, so that
// it is destroyed first.
struct TiffCloser {
    TIFF* tif;
    ~TiffCloser() {
        if (tif) Lib().TIFFClose(tif);
    }
};

// Palette entries of 16 bits, or of 8 bits as some writers store them.
void ReadColourMap(TIFF* tif, UINT bps, CODECIMAGE* image) {
    // Set to arrays that belong to libtiff and are not freed here.
    uint16_t *r = nullptr, *g = nullptr, *b = nullptr;
    const UINT n = 1u << bps;
    image->colorCount = n;
    // A palette picture without a map is shown as grey levels instead of being refused.
    if (!Lib().TIFFGetField(tif, TIFFTAG_COLORMAP, &r, &g, &b) || !r || !g || !b) {
        SetGreyRamp(image, bps);
        return;
    }
    // One value above 255 in any channel proves 16-bit entries, whose high byte is kept: 0xFFFF
    // becomes 255. If there is none, the values are taken as bytes already.
    bool wide = false;
    for (UINT i = 0; i < n; ++i)
        wide = wide || r[i] > 255 || g[i] > 255 || b[i] > 255;
    const int shift = wide ? 8 : 0;
    for (UINT i = 0; i < n; ++i)
        image->colors[i] =
            RGBQUAD{static_cast<BYTE>(b[i] >> shift), static_cast<BYTE>(g[i] >> shift),
                    static_cast<BYTE>(r[i] >> shift), 0};
    MarkGreyRamp(image);
}

// Sets the palette first, then allocates the picture and fills it row by row with the stored
// indices.
int ReadIndexed(TIFF* tif, UINT bps, uint16_t photometric, CODECALLOCPROC alloc, void* context,
                CODECIMAGE* image, UINT width, UINT height) {
    // Two-bit pixels are widened to 4 bits; their values stay 0 to 3, so the palette is still
    // built for bps.
    const UINT bits = bps == 2 ? 4 : bps;
    if (photometric == PHOTOMETRIC_PALETTE) {
        ReadColourMap(tif, bps, image);
    } else {
        SetGreyRamp(image, bps);
        if (photometric == PHOTOMETRIC_MINISWHITE) {
            // White comes first here, so the palette is turned round and the indices stay as
            // stored: with 4 levels, 0 swaps with 3 and 1 with 2.
            const UINT n = image->colorCount;
            for (UINT i = 0; i < n / 2; ++i)
                std::swap(image->colors[i], image->colors[n - 1 - i]);
        }
    }
    const tmsize_t lineSize = Lib().TIFFScanlineSize(tif);
    const size_t packed = PackedRowBytes(width, bps);
    // The copy below takes packed bytes from the line, so a shorter scanline must be refused; a
    // longer one is harmless.
    if (lineSize <= 0 || static_cast<size_t>(lineSize) < packed) return CODEC_E_FORMAT;
    if (const int made = MakeImage(image, width, height, bits, alloc, context); made != CODEC_OK)
        return made;
    std::vector<BYTE> line(static_cast<size_t>(lineSize));
    for (UINT y = 0; y < height; ++y) {
        if (Lib().TIFFReadScanline(tif, line.data(), y, 0) < 0) return CODEC_E_FORMAT;
        BYTE* row = ImageRow(image, y);
        if (bps == 2) {
            // The leftmost pixel sits in the highest bits: x = 5 is in byte 1, shifted right by 4.
            for (UINT x = 0; x < width; ++x)
                PutIndex(row, x, 4, (line[x >> 2] >> (6 - 2 * (x & 3))) & 3);
        } else {
            // At 1, 4 and 8 bits the file packs pixels as the picture's rows do.
            std::memcpy(row, line.data(), packed);
        }
    }
    return CODEC_OK;
}

// Takes what ReadIndexed cannot: colour, tiles, separate planes and other sample depths. Grey
// photometrics become 8-bit grey pictures, the rest 24-bit.
int ReadRgba(TIFF* tif, uint16_t photometric, CODECALLOCPROC alloc, void* context,
             CODECIMAGE* image, UINT width, UINT height) {
    char message[1024];
    // Asks whether libtiff's RGBA reader supports this layout, before anything is allocated. The
    // message is required by the call but not used.
    if (!Lib().TIFFRGBAImageOK(tif, message)) return CODEC_E_FORMAT;
    const bool grey =
        photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE;
    if (grey) SetGreyRamp(image, 8);
    if (const int made = MakeImage(image, width, height, grey ? 8 : 24, alloc, context);
        made != CODEC_OK)
        return made;
    std::vector<uint32_t> raster;
    try {
        // Four bytes a pixel, on top of the picture itself, so running out of memory is caught and
        // reported as such.
        raster.resize(static_cast<size_t>(width) * height);
    } catch (const std::bad_alloc&) {
        return CODEC_E_MEMORY;
    }
    // Top-left orientation puts the top row first in the raster, and the last argument makes
    // libtiff stop at the first error.
    if (!Lib().TIFFReadRGBAImageOriented(tif, width, height, raster.data(), ORIENTATION_TOPLEFT, 1))
        return CODEC_E_FORMAT;
    for (UINT y = 0; y < height; ++y) {
        BYTE* row = ImageRow(image, y);
        const uint32_t* p = raster.data() + static_cast<size_t>(y) * width;
        for (UINT x = 0; x < width; ++x) {
            const UINT a = TIFFGetA(p[x]);
            if (grey) {
                // Red, green and blue are equal in a grey picture, so one of them is enough.
                row[x] = OverWhite(TIFFGetR(p[x]), a);
            } else {
                row[3 * x] = OverWhite(TIFFGetB(p[x]), a);
                row[3 * x + 1] = OverWhite(TIFFGetG(p[x]), a);
                row[3 * x + 2] = OverWhite(TIFFGetR(p[x]), a);
            }
        }
    }
    return CODEC_OK;
}

// Width and length from the first directory, read before libtiff so that a
// picture of size 0 or beyond the limits is told apart from a damaged file.
bool HeaderSize(const BYTE* data, size_t size, uint32_t* width, uint32_t* height) {
    if (size < 8 || data[0] != data[1] || (data[0] != 'I' && data[0] != 'M')) return false;
    const bool big = data[0] == 'M';
    // Joins n bytes in the file's order, so 01 02 is 0x0102 in an MM file and 0x0201 in an II
    // file. It checks no bounds; callers do that first.
    const auto at = [&](size_t pos, size_t n) {
        uint32_t v = 0;
        for (size_t i = 0; i < n; ++i)
            v |= static_cast<uint32_t>(data[pos + i]) << (8 * (big ? n - 1 - i : i));
        return v;
    };
    // BigTIFF has 43 here and a different layout, so it is left to libtiff.
    if (at(2, 2) != 42) return false;
    const size_t ifd = at(4, 4);
    // The entry count needs two bytes. The size is at least 8 by now, so the subtraction cannot
    // wrap.
    if (ifd > size - 2) return false;
    const size_t count = at(ifd, 2);
    int found = 0;
    // Entries are 12 bytes long: tag, type, count, then the value at offset 8. The search ends at
    // the last entry that lies wholly inside the data, so a cut directory is still used as far as
    // it goes.
    for (size_t i = 0; i < count && ifd + 2 + 12 * (i + 1) <= size; ++i) {
        const size_t entry = ifd + 2 + 12 * i;
        const uint32_t tag = at(entry, 2), type = at(entry + 2, 2);
        if ((tag != TIFFTAG_IMAGEWIDTH && tag != TIFFTAG_IMAGELENGTH) || (type != 3 && type != 4))
            continue;
        // A short fills the first two bytes of its field. In an MM file 00 64 00 00 is 100 as a
        // short, but would be 6553600 if read as a long.
        const uint32_t value = type == 3 ? at(entry + 8, 2) : at(entry + 8, 4);
        *(tag == TIFFTAG_IMAGEWIDTH ? width : height) = value;
        ++found;
    }
    return found == 2;
}

} // namespace

int DecodeTiff(const BYTE* data, size_t size, CODECALLOCPROC alloc, void* context,
               CODECIMAGE* image) {
    uint32_t width = 0, height = 0;
    // Needs no libtiff, so a size error is reported even where the library is missing. When the
    // header cannot be read this way, the checks below decide.
    if (HeaderSize(data, size, &width, &height))
        if (const int fit = SizeResult(width, height); fit != CODEC_OK) return fit;
    if (!LoadTiff()) return CODEC_E_FORMAT;
    MemFile file{data, size, 0, nullptr};
    TiffCloser closer{OpenMem(&file, "r")};
    TIFF* tif = closer.tif;
    if (!tif) return CODEC_E_FORMAT;
    if (!Lib().TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width) ||
        !Lib().TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height))
        return CODEC_E_FORMAT;
    // Checked again with libtiff's own values, as HeaderSize may have given up and the buffers are
    // sized from these.
    if (const int fit = SizeResult(width, height); fit != CODEC_OK) return fit;
    // Photometric has no default in libtiff. If the tag is missing, 0xFFFF stays, matches no
    // indexed kind and sends the picture to ReadRgba.
    uint16_t bps = 1, spp = 1, planar = PLANARCONFIG_CONTIG, photometric = 0xFFFF;
    Lib().TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bps);
    Lib().TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &spp);
    Lib().TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    Lib().TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    const bool indexed = photometric == PHOTOMETRIC_PALETTE ||
                         photometric == PHOTOMETRIC_MINISBLACK ||
                         photometric == PHOTOMETRIC_MINISWHITE;
    // ReadIndexed works by scanlines, which libtiff does not offer for tiles, and expects one
    // sample a pixel.
    if (indexed && !Lib().TIFFIsTiled(tif) && spp == 1 && planar == PLANARCONFIG_CONTIG &&
        (bps == 1 || bps == 2 || bps == 4 || bps == 8))
        return ReadIndexed(tif, bps, photometric, alloc, context, image, width, height);
    return ReadRgba(tif, photometric, alloc, context, image, width, height);
}

namespace {

// Sets the tags, then writes the rows from the top. The caller closes the handle, also after a
// failure.
int WriteTiff(TIFF* tif, const CODECIMAGE* image) {
    const UINT bits = image->bitCount;
    const bool grey =
        bits <= 8 && image->grey && CodecIsGreyRamp(image->colors, image->colorCount, bits);
    Lib().TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, image->width);
    Lib().TIFFSetField(tif, TIFFTAG_IMAGELENGTH, image->height);
    Lib().TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, bits == 24 ? 8 : bits);
    Lib().TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, bits == 24 ? 3 : 1);
    Lib().TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    Lib().TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    Lib().TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    Lib().TIFFSetField(tif, TIFFTAG_PHOTOMETRIC,
                       bits == 24 ? PHOTOMETRIC_RGB
                       : grey     ? PHOTOMETRIC_MINISBLACK
                                  : PHOTOMETRIC_PALETTE);
    if (bits <= 8 && !grey) {
        // Three arrays in one block, each with an entry for every index of the depth; those past
        // colorCount stay black.
        std::vector<uint16_t> map(3u << bits, 0);
        uint16_t* r = map.data();
        uint16_t* g = r + (1u << bits);
        uint16_t* b = g + (1u << bits);
        for (UINT i = 0; i < image->colorCount; ++i) {
            // Spreads 8 bits over 16: 255 becomes 65535 and 128 becomes 0x8080, whose high byte
            // gives 128 again in ReadColourMap.
            r[i] = static_cast<uint16_t>(image->colors[i].rgbRed * 257);
            g[i] = static_cast<uint16_t>(image->colors[i].rgbGreen * 257);
            b[i] = static_cast<uint16_t>(image->colors[i].rgbBlue * 257);
        }
        // Must follow TIFFTAG_BITSPERSAMPLE, from which libtiff takes the arrays' length. It
        // copies them, so map may go out of scope.
        Lib().TIFFSetField(tif, TIFFTAG_COLORMAP, r, g, b);
    }
    // Zero asks for libtiff's default, which it works out from the row size, so the size and
    // sample tags must be set by now.
    Lib().TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, Lib().TIFFDefaultStripSize(tif, 0));
    const size_t packed = PackedRowBytes(image->width, bits);
    std::vector<BYTE> line(packed);
    for (UINT y = 0; y < image->height; ++y) {
        const BYTE* row = ImageRow(image, y);
        if (bits == 24) {
            for (UINT x = 0; x < image->width; ++x) {
                // TIFF wants red first, the picture's rows have blue first.
                line[3 * x] = row[3 * x + 2];
                line[3 * x + 1] = row[3 * x + 1];
                line[3 * x + 2] = row[3 * x];
            }
        } else {
            // Copied because libtiff may change the buffer it is given, and the picture is const.
            std::memcpy(line.data(), row, packed);
        }
        if (Lib().TIFFWriteScanline(tif, line.data(), y, 0) < 0) return CODEC_E_ENCODE;
    }
    // Writes what is still held back and the directory. Done here because TIFFClose returns no
    // result.
    return Lib().TIFFFlush(tif) ? CODEC_OK : CODEC_E_ENCODE;
}

} // namespace

int EncodeTiff(const CODECIMAGE* image, CODECBUFFER* out) {
    if (!LoadTiff()) return CODEC_E_ENCODE;
    ByteWriter writer;
    MemFile file{nullptr, 0, 0, &writer};
    TIFF* tif = OpenMem(&file, "w");
    if (!tif) return CODEC_E_ENCODE;
    const int result = WriteTiff(tif, image);
    // Closed before the writer is examined or released, as closing can still write to it.
    Lib().TIFFClose(tif);
    // Comes first because a full writer makes libtiff fail too, and result would then hide the
    // cause behind CODEC_E_ENCODE.
    if (writer.Failed()) return CODEC_E_MEMORY;
    return result == CODEC_OK ? writer.Release(out) : result;
}

} // namespace yplat::codec
