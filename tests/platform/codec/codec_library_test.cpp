// Files written by the libraries themselves, in the kinds our encoders do not
// write: progressive, interlaced, tiled, with alpha, of 2 or 16 bits.
#include "tests/platform/codec/codec_fixture.h"

#include <cstdio>

#include <gif_lib.h>
#include <jpeglib.h>
#include <openjpeg.h>
#include <png.h>
#include <tiffio.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

namespace codectest {
namespace {

// ---- JPEG ------------------------------------------------------------------------------------

Bytes LibJpeg(UINT width, UINT height, J_COLOR_SPACE space, int components, bool progressive) {
    // The codec reads cinfo.err from the first call on, so the error manager is attached before
    // jpeg_create_compress.
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr err{};
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    // Starting from null and zero makes jpeg_mem_dest allocate the buffer itself; it belongs to
    // this function, which releases it with free once the bytes are copied.
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = components;
    cinfo.in_color_space = space;
    // The defaults depend on in_color_space, so that field must be set first.
    // jpeg_simple_progression in turn builds its scan script from the components these defaults
    // set up, so it has to follow.
    jpeg_set_defaults(&cinfo);
    if (progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(static_cast<size_t>(width) * components);
    while (cinfo.next_scanline < height) {
        // Samples rise by 3 along the row and by 1 per row and wrap at 256: in row 0 of a 33 pixel
        // RGB image the last sample, i = 98, is 294 and is stored as 38.
        for (size_t i = 0; i < row.size(); ++i)
            row[i] = static_cast<JSAMPLE>(i * 3 + cinfo.next_scanline);
        JSAMPROW p = row.data();
        // This call advances next_scanline, which both ends the loop and shifts the pattern of the
        // next row.
        jpeg_write_scanlines(&cinfo, &p, 1);
    }
    // Finishing flushes the last data and stores the final pointer and size in out and size, so
    // neither may be read before this call.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    Bytes bytes(out, out + size);
    std::free(out);
    return bytes;
}

TEST(CodecLibraryFiles, JpegKinds) {
    TestImage image;
    // Four-component CMYK is refused with a status, although the file itself is complete. The same
    // TestImage then takes the next decodes, so a refusal must not spoil later ones.
    EXPECT_EQ(image.Decode(CODEC_JPEG, LibJpeg(20, 10, JCS_CMYK, 4, false)), CODEC_E_FORMAT);
    ASSERT_EQ(image.Decode(CODEC_JPEG, LibJpeg(33, 17, JCS_RGB, 3, true)), CODEC_OK);
    EXPECT_EQ(image.info.bitCount, 24u);
    EXPECT_EQ(image.info.width, 33u);
    // One component must stay 8 bits and be reported as grey, not widened to 24 bits like the RGB
    // file above.
    ASSERT_EQ(image.Decode(CODEC_JPEG, LibJpeg(8, 8, JCS_GRAYSCALE, 1, false)), CODEC_OK);
    EXPECT_EQ(image.info.bitCount, 8u);
    EXPECT_TRUE(image.info.grey);
}

TEST(CodecLibraryFiles, JpegCutShortEndsAsIfComplete) {
    const Bytes whole = LibJpeg(64, 64, JCS_RGB, 3, false);
    TestImage image;
    // Only the first half of the bytes is kept, yet the decode must succeed with the full height
    // of 64. Cut PNG, GIF and TGA rows, by contrast, are expected to give CODEC_E_FORMAT in the
    // table of damaged files.
    const Bytes half(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2));
    ASSERT_EQ(image.Decode(CODEC_JPEG, half), CODEC_OK);
    EXPECT_EQ(image.info.height, 64u);
}

// ---- GIF -------------------------------------------------------------------------------------

int PutBytes(GifFileType* gif, const GifByteType* bytes, int n) {
    // UserData is the pointer handed to EGifOpen. giflib takes a returned count other than n as a
    // failed write, so the full count is returned.
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), bytes, bytes + n);
    return n;
}

// A 6 x 9 screen with background index 1 and an interlaced 4 x 9 frame at x = 1
// whose local table has four colours; frame pixel (x, y) holds y % 4.
Bytes LibGif() {
    Bytes out;
    int err = 0;
    GifFileType* gif = EGifOpen(&out, PutBytes, &err);
    GifColorType global[2] = {{0, 0, 0}, {9, 9, 9}};
    GifColorType local[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    // GifMakeMapObject copies the colours and accepts only a power of two as their count. The
    // screen and image calls below copy the maps again, so both objects stay owned here and are
    // freed at the end.
    ColorMapObject* globalMap = GifMakeMapObject(2, global);
    ColorMapObject* localMap = GifMakeMapObject(4, local);
    // The arguments after the size are the colour resolution, 8, and the background index, 1. That
    // index is what the columns outside the frame must show after decoding.
    EGifPutScreenDesc(gif, 6, 9, 8, 1, globalMap);
    // The true only sets the interlace flag in the frame's descriptor; giflib does not reorder
    // rows, so the loop below has to supply them in pass order.
    EGifPutImageDesc(gif, 1, 0, 4, 9, true, localMap);
    // Interlaced rows are written in pass order.
    for (int pass = 0; pass < 4; ++pass) {
        // With nine rows the passes give 0 and 8, then 4, then 2 and 6, then 1, 3, 5 and 7, which
        // is each row once.
        static const int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
        for (int y = kStart[pass]; y < 9; y += kStep[pass]) {
            GifPixelType line[4];
            // The value follows the row's place in the picture, not its place in the file, so that
            // a decoder which skips the reordering is caught.
            std::memset(line, y % 4, 4);
            EGifPutLine(gif, line, 4);
        }
    }
    // Closing writes the trailer and frees gif, so out is complete only after this call.
    EGifCloseFile(gif, &err);
    GifFreeMapObject(globalMap);
    GifFreeMapObject(localMap);
    return out;
}

TEST(CodecLibraryFiles, GifInterlacedFrameOnTheScreen) {
    TestImage image;
    ASSERT_EQ(image.Decode(CODEC_GIF, LibGif()), CODEC_OK);
    // The width is that of the screen, 6, not that of the frame, 4. The four colours are those of
    // the frame's local table, and they are held at 4 bits per pixel.
    EXPECT_EQ(image.info.width, 6u);
    EXPECT_EQ(image.info.bitCount, 4u);
    EXPECT_EQ(image.info.colorCount, 4u);
    for (UINT y = 0; y < 9; ++y) {
        // Columns 0 and 5 lie outside the frame, which covers x = 1 to 4, and must be filled with
        // the background index.
        EXPECT_EQ(image.Pixel(0, y), 1u) << y;
        EXPECT_EQ(image.Pixel(5, y), 1u) << y;
        // If the rows stayed in file order, row 1 would hold what was written for row 8, value 0
        // instead of 1.
        for (UINT x = 1; x < 5; ++x)
            ASSERT_EQ(image.Pixel(x, y), y % 4) << x << "," << y;
    }
}

// ---- TIFF ------------------------------------------------------------------------------------

struct TiffOut {
    // The file grows here as it is written; the JPEG 2000 callbacks further down use the same
    // struct.
    Bytes bytes;
    // One position serves reads, writes and seeks. It may lie past the end of bytes: a read there
    // yields 0 bytes and a write first fills the gap.
    size_t pos = 0;
};

tmsize_t TRead(thandle_t h, void* buf, tmsize_t n) {
    auto* t = static_cast<TiffOut*>(h);
    // The inner minimum keeps the subtraction from wrapping when pos is past the end. With 10
    // bytes, pos 8 and n = 4, 2 bytes are taken; with pos 12 the rest is 10 - 10 = 0.
    const size_t take =
        std::min(static_cast<size_t>(n), t->bytes.size() - std::min(t->pos, t->bytes.size()));
    std::memcpy(buf, t->bytes.data() + t->pos, take);
    t->pos += take;
    return static_cast<tmsize_t>(take);
}
tmsize_t TWrite(thandle_t h, void* buf, tmsize_t n) {
    auto* t = static_cast<TiffOut*>(h);
    // The buffer grows only when the write passes its end, and resize fills a skipped gap with
    // zeros. A write at an earlier position overwrites in place, which libtiff needs to fill in
    // the directory offset in the header afterwards.
    if (t->pos + n > t->bytes.size()) t->bytes.resize(t->pos + n);
    std::memcpy(t->bytes.data() + t->pos, buf, static_cast<size_t>(n));
    t->pos += static_cast<size_t>(n);
    return n;
}
toff_t TSeek(thandle_t h, toff_t off, int whence) {
    auto* t = static_cast<TiffOut*>(h);
    // A whence other than SEEK_SET and SEEK_CUR counts from the end. The result is not limited to
    // the size, so seeking beyond the end and then writing extends the file.
    t->pos = static_cast<size_t>(whence == SEEK_SET   ? off
                                 : whence == SEEK_CUR ? t->pos + off
                                                      : t->bytes.size() + off);
    return t->pos;
}
int TClose(thandle_t) {
    // There is nothing to release, as the TiffOut lives on the stack of LibTiff and its bytes are
    // still needed after TIFFClose.
    return 0;
}
toff_t TSize(thandle_t h) {
    return static_cast<TiffOut*>(h)->bytes.size();
}

// Each value selects the layout, the sample format and the pixel pattern that LibTiff writes;
// TiffKinds relies on exactly those patterns.
enum class TiffKind { RgbaStrips, Grey16, TiledPalette, MinIsWhite1 };

// A 16 x 16 TIFF of one kind.
Bytes LibTiff(TiffKind kind) {
    TiffOut out;
    // The library keeps the address of out and reaches it through the callbacks, so out must
    // outlive the handle up to TIFFClose.
    TIFF* tif =
        TIFFClientOpen("t", "w", &out, TRead, TWrite, TSeek, TClose, TSize, nullptr, nullptr);
    const UINT n = 16;
    // The tags that describe the layout must be set before the first scanline or tile is written,
    // because libtiff refuses to change them afterwards.
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, n);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, n);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    std::vector<BYTE> buffer(n * n * 8);
    switch (kind) {
    case TiffKind::RgbaStrips: {
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 4);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        // This declares the fourth sample as alpha that is not multiplied into the colours, so red
        // stays 200 even where alpha is 0.
        const uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, extra);
        // Four rows to a strip split the 16 rows into four strips, so the reader has to cross
        // strip borders.
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 4);
        for (UINT y = 0; y < n; ++y) {
            BYTE* row = buffer.data();
            for (UINT x = 0; x < n; ++x) {
                row[4 * x] = 200;
                row[4 * x + 1] = 0;
                row[4 * x + 2] = 0;
                // Columns 0 to 7 are opaque and 8 to 15 fully transparent.
                row[4 * x + 3] = x < 8 ? 255 : 0;
            }
            TIFFWriteScanline(tif, row, y, 0);
        }
        break;
    }
    case TiffKind::Grey16: {
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 16);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        for (UINT y = 0; y < n; ++y) {
            // Row y holds y * 4096 throughout; the largest, 15 * 4096 = 61440, still fits 16 bits.
            // Row 2 holds 8192, whose high byte is 32, the grey the test expects at 8 bits.
            std::vector<uint16_t> row(n, static_cast<uint16_t>(y * 4096));
            TIFFWriteScanline(tif, row.data(), y, 0);
        }
        break;
    }
    case TiffKind::TiledPalette: {
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
        // Three runs of 256 values, all reds, then all greens, then all blues, with 16 bits for
        // each.
        std::vector<uint16_t> map(768, 0);
        map[1] = 65535;       // red of entry 1
        map[512 + 2] = 65535; // blue of entry 2
        // libtiff takes the length of each run from the bits per sample, 1 << 8 = 256 here, so
        // that tag has to be set before this one.
        TIFFSetField(tif, TIFFTAG_COLORMAP, map.data(), map.data() + 256, map.data() + 512);
        // TIFF tile sides must be multiples of 16, so a single tile covers the whole image and its
        // rows lie in buffer without padding.
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, 16);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, 16);
        for (UINT i = 0; i < n * n; ++i)
            buffer[i] = (i % n) < 8 ? 1 : 2;
        TIFFWriteTile(tif, buffer.data(), 0, 0, 0, 0);
        break;
    }
    case TiffKind::MinIsWhite1: {
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
        for (UINT y = 0; y < n; ++y) {
            // 0xF0 sets the first four pixels. As 0 means white in this kind, the set pixels are
            // black and the other twelve white.
            BYTE row[2] = {0xF0, 0x00};
            TIFFWriteScanline(tif, row, y, 0);
        }
        break;
    }
    }
    // Closing writes the directory and the header's offset to it, so out.bytes is a readable file
    // only from here on.
    TIFFClose(tif);
    return out.bytes;
}

TEST(CodecLibraryFiles, TiffKinds) {
    TestImage image;
    ASSERT_EQ(image.Decode(CODEC_TIFF, LibTiff(TiffKind::RgbaStrips)), CODEC_OK);
    // The alpha is blended away, so four samples per pixel come out as 24 bits.
    EXPECT_EQ(image.info.bitCount, 24u);
    EXPECT_EQ(image.Colour(0, 15), RGB(200, 0, 0));
    EXPECT_EQ(image.Colour(15, 0), RGB(255, 255, 255)); // transparent: white

    ASSERT_EQ(image.Decode(CODEC_TIFF, LibTiff(TiffKind::Grey16)), CODEC_OK);
    EXPECT_EQ(image.info.bitCount, 8u);
    EXPECT_TRUE(image.info.grey);
    EXPECT_EQ(image.Colour(3, 2), RGB(32, 32, 32));

    ASSERT_EQ(image.Decode(CODEC_TIFF, LibTiff(TiffKind::TiledPalette)), CODEC_OK);
    // A palette file is expected as 24-bit colour, so the test compares colours and not indices.
    EXPECT_EQ(image.info.bitCount, 24u);
    EXPECT_EQ(image.Colour(0, 5), RGB(255, 0, 0));
    EXPECT_EQ(image.Colour(9, 5), RGB(0, 0, 255));

    ASSERT_EQ(image.Decode(CODEC_TIFF, LibTiff(TiffKind::MinIsWhite1)), CODEC_OK);
    EXPECT_EQ(image.info.bitCount, 1u);
    // The stored bit is kept as 1 and the colour table carries the reversed meaning, with entry 1
    // black.
    EXPECT_EQ(image.Pixel(0, 0), 1u);
    EXPECT_EQ(image.Colour(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(image.Colour(4, 0), RGB(255, 255, 255));
}

// ---- JPEG 2000 -------------------------------------------------------------------------------

OPJ_SIZE_T JWrite(void* buf, OPJ_SIZE_T n, void* user) {
    auto* t = static_cast<TiffOut*>(user);
    // Same growth rule as in TWrite, so a position moved forward by JSkip or JSeek leaves zeros in
    // the gap.
    if (t->pos + n > t->bytes.size()) t->bytes.resize(t->pos + n);
    std::memcpy(t->bytes.data() + t->pos, buf, n);
    t->pos += n;
    return n;
}
OPJ_OFF_T JSkip(OPJ_OFF_T n, void* user) {
    // Skipping only moves the position; the buffer grows with the next write.
    static_cast<TiffOut*>(user)->pos += static_cast<size_t>(n);
    return n;
}
OPJ_BOOL JSeek(OPJ_OFF_T n, void* user) {
    // The offset is absolute, from the start of the stream.
    static_cast<TiffOut*>(user)->pos = static_cast<size_t>(n);
    return OPJ_TRUE;
}

// A bare code stream of 8 x 8 pixels with the given components; the last one
// of two or four is alpha: opaque in the left half, clear in the right.
Bytes LibJ2k(UINT comps) {
    // Room for four components, the most that comps may ask for. The memset leaves offsets and
    // signedness at zero, so the samples are unsigned and start at the origin.
    opj_image_cmptparm_t params[4];
    std::memset(params, 0, sizeof params);
    for (UINT i = 0; i < comps; ++i) {
        // A step of 1 in both directions means no component is subsampled, which gives each of
        // them the full 8 x 8 samples.
        params[i].dx = params[i].dy = 1;
        params[i].w = params[i].h = 8;
        params[i].prec = 8;
    }
    opj_image_t* img =
        opj_image_create(comps, params, comps >= 3 ? OPJ_CLRSPC_SRGB : OPJ_CLRSPC_GRAY);
    // opj_image_create sets up the components but not the image area, and the encoder works from
    // x0, y0, x1 and y1; left at zero the area would be empty.
    img->x1 = img->y1 = 8;
    for (UINT c = 0; c < comps; ++c)
        for (UINT i = 0; i < 64; ++i) {
            // Only two or four components include alpha, and it is the last one. With one or three
            // all of them are colour.
            const bool alpha = (comps == 2 || comps == 4) && c == comps - 1;
            img->comps[c].data[i] =
                alpha ? ((i % 8) < 4 ? 255 : 0) : static_cast<int>(c == 0 ? 100 : 50);
        }
    // This marks the component in memory. A bare code stream has no channel definition box, so in
    // the file the alpha shows only in the number of components.
    if (comps == 4 || comps == 2) img->comps[comps - 1].alpha = 1;
    opj_cparameters_t cp;
    opj_set_default_encoder_parameters(&cp);
    cp.tcp_numlayers = 1;
    // A rate of 0 in a single layer asks for lossless coding, so the tests can compare exact
    // values such as 100 and 50.
    cp.tcp_rates[0] = 0;
    cp.cp_disto_alloc = 1;
    // Three resolutions mean two halvings, 8 to 4 to 2, which suits so small an image.
    cp.numresolution = 3;
    opj_codec_t* codec = opj_create_compress(OPJ_CODEC_J2K);
    TiffOut out;
    // OPJ_FALSE makes this an output stream; 4096 is the size of its buffer.
    opj_stream_t* stream = opj_stream_create(4096, OPJ_FALSE);
    // Without a free function the stream leaves out alone when it is destroyed, as it must, since
    // out is a local variable.
    opj_stream_set_user_data(stream, &out, nullptr);
    opj_stream_set_write_function(stream, JWrite);
    opj_stream_set_skip_function(stream, JSkip);
    opj_stream_set_seek_function(stream, JSeek);
    // The chain stops at the first step that fails. The clean-up below runs either way, and a
    // failure returns an empty file, on which the ASSERT in the test stops.
    const bool ok = opj_setup_encoder(codec, &cp, img) && opj_start_compress(codec, img, stream) &&
                    opj_encode(codec, stream) && opj_end_compress(codec, stream);
    opj_stream_destroy(stream);
    opj_destroy_codec(codec);
    opj_image_destroy(img);
    return ok ? out.bytes : Bytes{};
}

TEST(CodecLibraryFiles, Jpeg2000CodeStreamsWithAlpha) {
    TestImage image;
    ASSERT_EQ(image.Decode(CODEC_JP2, LibJ2k(4)), CODEC_OK);
    EXPECT_EQ(image.info.bitCount, 24u);
    // x = 1 lies in the opaque half and keeps its colour; x = 6 lies in the clear half and becomes
    // white.
    EXPECT_EQ(image.Colour(1, 1), RGB(100, 50, 50));
    EXPECT_EQ(image.Colour(6, 1), RGB(255, 255, 255));
    ASSERT_EQ(image.Decode(CODEC_JP2, LibJ2k(2)), CODEC_OK);
    // Grey with alpha stays at 8 bits, with clear pixels turned into 255.
    EXPECT_EQ(image.info.bitCount, 8u);
    EXPECT_EQ(image.Pixel(0, 0), 100u);
    EXPECT_EQ(image.Pixel(7, 0), 255u);
}

// ---- PNG -------------------------------------------------------------------------------------

TEST(CodecLibraryFiles, PngTwoBitAndAlphaKinds) {
    TestImage image;
    // 2-bit palette: one row 0 1 2 3 0.
    PngSpec twoBit{5, 1, 2, 3, {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255}, {0, 0x1B, 0x00}};
    // The fields of the PngSpec are width, height, bit depth, colour type, palette and filtered
    // rows. 0x1B is 00 01 10 11 in binary, the indices 0 to 3, and the fifth pixel comes from the
    // top bits of the next byte.
    ASSERT_EQ(image.Decode(CODEC_PNG, Png(twoBit)), CODEC_OK);
    // Two-bit indices are widened to 4 bits, while the colour count stays at the four entries of
    // the palette.
    EXPECT_EQ(image.info.bitCount, 4u);
    EXPECT_EQ(image.info.colorCount, 4u);
    for (UINT x = 0; x < 5; ++x)
        EXPECT_EQ(image.Pixel(x, 0), x % 4);
    EXPECT_EQ(image.Colour(3, 0), RGB(0, 0, 255));

    PngSpec greyTwo{4, 1, 2, 0, {}, {0, 0x1B}};
    ASSERT_EQ(image.Decode(CODEC_PNG, Png(greyTwo)), CODEC_OK);
    EXPECT_TRUE(image.info.grey);
    // Two-bit grey spreads 0 to 3 over 0 to 255 in steps of 85, so the value 2 becomes 170.
    EXPECT_EQ(image.Colour(2, 0), RGB(170, 170, 170));

    // After the filter byte come pairs of grey and alpha: 10 opaque, then 10 fully clear, which is
    // why the second pixel reads 255.
    PngSpec greyAlpha{2, 1, 8, 4, {}, {0, 10, 255, 10, 0}};
    ASSERT_EQ(image.Decode(CODEC_PNG, Png(greyAlpha)), CODEC_OK);
    EXPECT_EQ(image.info.bitCount, 8u);
    EXPECT_EQ(image.Pixel(0, 0), 10u);
    EXPECT_EQ(image.Pixel(1, 0), 255u);

    // 16-bit RGBA, half transparent red.
    PngSpec rgba16{1, 1, 16, 6, {}, {0, 0xFF, 0xFF, 0, 0, 0, 0, 0x80, 0x00}};
    ASSERT_EQ(image.Decode(CODEC_PNG, Png(rgba16)), CODEC_OK);
    EXPECT_EQ(image.info.bitCount, 24u);
    // Alpha 0x8000 is about 128 of 255. Over white the empty green and blue take the remaining 255
    // - 128 = 127, and red is full either way.
    EXPECT_EQ(image.Colour(0, 0), RGB(255, 127, 127));
}

Bytes LibPngInterlaced(UINT n) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep bytes, size_t size) {
            auto* o = static_cast<Bytes*>(png_get_io_ptr(p));
            o->insert(o->end(), bytes, bytes + size);
        },
        nullptr);
    png_set_IHDR(png, info, n, n, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_ADAM7,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<BYTE> pixels(static_cast<size_t>(n) * n * 4);
    std::vector<png_bytep> rows(n);
    for (UINT y = 0; y < n; ++y) {
        rows[y] = pixels.data() + static_cast<size_t>(y) * n * 4;
        for (UINT x = 0; x < n; ++x) {
            BYTE* p = rows[y] + 4 * x;
            // Red gives the column and green the row, so a pixel put in the wrong place shows in
            // its colour. From 26 pixels a side the product passes 255 and wraps; the test uses
            // 13, where the largest is 120.
            p[0] = static_cast<BYTE>(x * 10);
            p[1] = static_cast<BYTE>(y * 10);
            p[2] = 7;
            p[3] = 255;
        }
    }
    // libpng keeps these row pointers without copying the pixels, so rows and pixels must live
    // until png_write_png returns. That call writes the whole file and makes the seven passes
    // itself.
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

TEST(CodecLibraryFiles, PngInterlacedWithAlpha) {
    TestImage image;
    // 13 is not a multiple of 8, the size of the Adam7 pattern, so the passes end in incomplete
    // blocks at the right and bottom edges.
    ASSERT_EQ(image.Decode(CODEC_PNG, LibPngInterlaced(13)), CODEC_OK);
    for (UINT y = 0; y < 13; ++y)
        for (UINT x = 0; x < 13; ++x)
            ASSERT_EQ(image.Colour(x, y), RGB(x * 10, y * 10, 7)) << x << "," << y;
}

// libpng's own reading of a file: its rows top-down, RGB as blue, green, red.
std::vector<Bytes> LibPngRows(const Bytes& file) {
    struct Source {
        const Bytes& bytes;
        size_t pos;
    } source{file, 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_read_fn(png, &source, [](png_structp p, png_bytep out, size_t n) {
        auto* s = static_cast<Source*>(png_get_io_ptr(p));
        std::memcpy(out, s->bytes.data() + s->pos, n);
        s->pos += n;
    });
    png_read_info(png, info);
    // The swap must be requested before png_read_update_info, which applies it to the row
    // description. It reorders RGB samples only; grey values and palette indices come through
    // unchanged.
    png_set_bgr(png);
    png_read_update_info(png, info);
    // The row size is asked for after the update, so it fits what png_read_row delivers. One call
    // per row is enough only because the files given here are not interlaced.
    std::vector<Bytes> rows(png_get_image_height(png, info), Bytes(png_get_rowbytes(png, info)));
    for (Bytes& row : rows)
        png_read_row(png, row.data(), nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return rows;
}

// A file of random filtered rows, each of the five filters in turn, its
// compressed data split over chunks (one of them empty) after an ancillary
// chunk and a palette (a suggested one for grey and RGB).
Bytes FilteredPng(BYTE colourType, UINT width, UINT height, std::mt19937& random) {
    // Colour type 2 has three bytes per pixel; grey (0) and palette (3) have one.
    const size_t rowBytes = width * (colourType == 2 ? 3 : 1);
    Bytes raw;
    for (UINT y = 0; y < height; ++y) {
        // Seven rows cover all five filters, and adding the width varies the filter of the first
        // row, which has no row above it: width 1 starts with filter 1, width 5 with filter 0,
        // width 34 with filter 4.
        raw.push_back(static_cast<BYTE>((y + width) % 5));
        for (size_t i = 0; i < rowBytes; ++i)
            raw.push_back(static_cast<BYTE>(random()));
    }
    // compressBound gives the worst case, so the call cannot run out of room. compress2 replaces
    // packedSize with the real length, and the buffer is trimmed to it.
    Bytes packed(compressBound(static_cast<uLong>(raw.size())));
    uLongf packedSize = static_cast<uLongf>(packed.size());
    compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6);
    packed.resize(packedSize);
    Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    Be32(header, width);
    Be32(header, height);
    // Bit depth 8 and the colour type, then zeros for compression, filter method and no interlace.
    header.insert(header.end(), {8, colourType, 0, 0, 0});
    PngChunk(file, "IHDR", header);
    PngChunk(file, "tEXt", {'k', 0, 'v'});
    Bytes palette(3 * 256);
    // The bytes count on through the entries, so entry 1 is made of bytes 3, 4 and 5 times 7: red
    // 21, green 28, blue 35. The test checks that red and blue.
    for (size_t i = 0; i < palette.size(); ++i)
        palette[i] = static_cast<BYTE>(i * 7);
    PngChunk(file, "PLTE", palette);
    const size_t third = packed.size() / 3;
    const auto at = [&](size_t k) { return packed.begin() + static_cast<std::ptrdiff_t>(k); };
    PngChunk(file, "IDAT", Bytes(at(0), at(1))); // the stream's header split
    // An empty data chunk is legal and must not be taken for the end of the stream.
    PngChunk(file, "IDAT", {});
    PngChunk(file, "IDAT", Bytes(at(1), at(third)));
    PngChunk(file, "IDAT", Bytes(at(third), at(2 * third)));
    PngChunk(file, "IDAT", Bytes(at(2 * third), packed.end()));
    PngChunk(file, "IEND", {});
    return file;
}

// 8-bit files without interlace are read without libpng, straight into the
// image's rows: each kind, filter and width as libpng reads it, and a stream
// with a broken header refused as libpng refuses it.
TEST(CodecLibraryFiles, PngRowsReadAsLibpngReadsThem) {
    // The fixed seed makes the same files in each run, and one generator shared by the loops gives
    // each file different rows.
    std::mt19937 random(65);
    for (const BYTE colourType : {0, 2, 3})
        for (const UINT width : {1u, 2u, 5u, 17u, 34u}) {
            const Bytes file = FilteredPng(colourType, width, 7, random);
            const std::vector<Bytes> expected = LibPngRows(file);
            TestImage image;
            ASSERT_EQ(image.Decode(CODEC_PNG, file), CODEC_OK) << int{colourType} << " " << width;
            EXPECT_EQ(image.info.bitCount, colourType == 2 ? 24u : 8u);
            // Grey reports a table of 256 entries like the palette kind, while for RGB the
            // suggested palette must be ignored and the count stay 0.
            EXPECT_EQ(image.info.colorCount, colourType == 2 ? 0u : 256u);
            EXPECT_EQ(image.info.grey != FALSE, colourType == 0);
            if (colourType == 3) {
                EXPECT_EQ(image.info.colors[1].rgbRed, 21);
                EXPECT_EQ(image.info.colors[1].rgbBlue, 35);
            }
            for (UINT y = 0; y < 7; ++y) {
                // Rows are stride bytes apart, which may include padding, so only as many bytes
                // are compared as libpng returned for the row.
                const BYTE* row = image.info.bits + static_cast<ptrdiff_t>(y) * image.info.stride;
                EXPECT_EQ(Bytes(row, row + expected[y].size()), expected[y])
                    << int{colourType} << " " << width << " row " << y;
            }
        }
    PngSpec broken{2, 1, 8, 0, {}, {0, 1, 2}};
    Bytes file = Png(broken);
    const size_t stream = 8 + 25 + 8; // signature, header chunk, the data chunk's length and type
    file[stream] = 0x79;              // a check that fails
    // The checksum of a chunk covers its type and data. From the stream's start to the end of the
    // file lie the data, 4 checksum bytes and the 12 bytes of IEND; taking off 12 and 4 leaves the
    // data, and 4 is added for the type.
    const uint32_t crc = Crc32(file.data() + stream - 4, file.size() - stream - 12 - 4 + 4);
    // The new checksum goes, high byte first, just before IEND. With it correct, the refusal must
    // come from the stream's header and not from the chunk check.
    for (int k = 0; k < 4; ++k)
        file[file.size() - 12 - 4 + k] = static_cast<BYTE>(crc >> (24 - 8 * k));
    TestImage image;
    EXPECT_EQ(image.Decode(CODEC_PNG, file), CODEC_E_FORMAT);
}

// Grey rows whose last ones are packed into codes read with the last stream
// bytes, the stream in chunks of 1 to 8 bytes, whole and without its checksum
// (never read): inflate may have used up the last chunk and still hold rows.
TEST(CodecLibraryFiles, PngRowsReadOverChunksOfAFewBytes) {
    const std::vector<Bytes> rows = {{9, 9, 9, 9, 9, 9}, {9, 8, 8, 8, 8, 7}, {8, 9, 9, 9, 9, 9},
                                     {8, 8, 8, 8, 7, 8}, {8, 8, 8, 8, 8, 8}, {8, 8, 8, 8, 8, 8}};
    Bytes raw;
    for (const Bytes& row : rows) {
        // Filter 0, so the bytes in the stream are the pixels themselves.
        raw.push_back(0);
        raw.insert(raw.end(), row.begin(), row.end());
    }
    Bytes whole(compressBound(static_cast<uLong>(raw.size())));
    uLongf packedSize = static_cast<uLongf>(whole.size());
    compress2(whole.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9);
    whole.resize(packedSize);
    // The zlib checksum is the last 4 bytes of the stream, so a cut of 4 removes just that and
    // leaves the row data complete.
    for (const size_t cut : {0, 4})
        for (size_t piece = 1; piece <= 8; ++piece) {
            const Bytes packed(whole.begin(), whole.end() - static_cast<std::ptrdiff_t>(cut));
            Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
            PngChunk(file, "IHDR", {0, 0, 0, 6, 0, 0, 0, 6, 8, 0, 0, 0, 0});
            for (size_t at = 0; at < packed.size(); at += piece) {
                // The last chunk takes what is left: 20 bytes in pieces of 8 give chunks of 8, 8
                // and 4.
                const size_t end = std::min(at + piece, packed.size());
                PngChunk(file, "IDAT", Bytes(packed.data() + at, packed.data() + end));
            }
            PngChunk(file, "IEND", {});
            TestImage image;
            ASSERT_EQ(image.Decode(CODEC_PNG, file), CODEC_OK) << cut << " " << piece;
            for (UINT y = 0; y < 6; ++y) {
                const BYTE* row = image.info.bits + static_cast<ptrdiff_t>(y) * image.info.stride;
                EXPECT_EQ(Bytes(row, row + 6), rows[y]) << cut << " " << piece << " row " << y;
            }
        }
}

// Damage right after the last row, which inflate finds with the row's last
// byte (a block of an invalid type), is not read, as the checksum is not; the
// same damage a row earlier fails the read.
TEST(CodecLibraryFiles, PngRowsReadBeforeDamagePastThem) {
    for (const UINT height : {2u, 3u}) {
        // After the two header bytes comes a stored block that is not the last, with length 6 and
        // its complement 0xFFF9. It holds two rows of a filter byte and two pixels. The low three
        // bits of 0x07 then announce a last block of type 3, which does not exist.
        Bytes stream = {0x78, 0x01, 0x00, 6, 0, 0xF9, 0xFF, 0, 1, 2, 0, 3, 4, 0x07};
        Bytes file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        PngChunk(file, "IHDR", {0, 0, 0, 2, 0, 0, 0, static_cast<BYTE>(height), 8, 0, 0, 0, 0});
        PngChunk(file, "IDAT", stream);
        PngChunk(file, "IEND", {});
        TestImage image;
        // A third row would need 3 more bytes, which only the invalid block could supply.
        if (height == 3) {
            EXPECT_EQ(image.Decode(CODEC_PNG, file), CODEC_E_FORMAT);
            continue;
        }
        ASSERT_EQ(image.Decode(CODEC_PNG, file), CODEC_OK);
        const BYTE* row = image.info.bits;
        EXPECT_EQ(Bytes(row, row + 2), Bytes({1, 2}));
        row += image.info.stride;
        EXPECT_EQ(Bytes(row, row + 2), Bytes({3, 4}));
    }
}

// ---- Our own formats -------------------------------------------------------------------------

TEST(CodecLibraryFiles, IconPicksTheLargestEntryAndReadsPngEntries) {
    const TestImage small = Generated(4, 8, 8);
    const TestImage large = Generated(24, 20, 20);
    const Bytes smallIco = Encode(CODEC_ICO, small);
    const Bytes png = Encode(CODEC_PNG, large);
    // Two entries: the small DIB, then the large PNG.
    Bytes ico = {0, 0, 1, 0, 2, 0};
    // 22 is the 6-byte file header plus one 16-byte entry, so what follows in smallIco is the
    // image itself.
    const size_t smallBody = smallIco.size() - 22;
    // An entry is 16 bytes: 6 inserted at once, then the bit count in 2, and the size and offset
    // in 4 each.
    const auto entry = [&](BYTE side, UINT bits, size_t bytes, size_t offset) {
        ico.insert(ico.end(), {side, side, 0, 0, 1, 0});
        Le16(ico, bits);
        Le32(ico, static_cast<std::uint32_t>(bytes));
        Le32(ico, static_cast<std::uint32_t>(offset));
    };
    // The images start after the header and two entries, 6 + 2 * 16 = 38. The larger one comes
    // second, so taking simply the first entry would fail the test.
    entry(8, 4, smallBody, 38);
    entry(20, 24, png.size(), 38 + smallBody);
    ico.insert(ico.end(), smallIco.begin() + 22, smallIco.end());
    ico.insert(ico.end(), png.begin(), png.end());
    TestImage image;
    ASSERT_EQ(image.Decode(CODEC_ICO, ico), CODEC_OK);
    EXPECT_EQ(image.info.width, 20u);
    EXPECT_EQ(image.Colour(5, 7), large.Colour(5, 7));
}

TEST(CodecLibraryFiles, IconAlphaAndMask) {
    // A 2 x 1 entry of 32 bits: opaque blue, then clear.
    Bytes ico = {0, 0, 1, 0, 1, 0, 2, 1, 0, 0, 1, 0, 32, 0};
    // The entry's size counts the 40-byte header, two pixels of 4 bytes and a mask row padded to 4
    // bytes.
    Le32(ico, 40 + 8 + 4);
    Le32(ico, 22);
    Le32(ico, 40);
    Le32(ico, 2);
    // The height in an icon's DIB counts the colour rows and the mask rows together, so 2 stands
    // for one row of pixels.
    Le32(ico, 2);
    Le16(ico, 1);
    Le16(ico, 32);
    for (int i = 0; i < 6; ++i)
        Le32(ico, 0);
    // Opaque blue in blue, green, red, alpha order, a clear pixel, then a mask of zeros. The mask
    // hides nothing, so the white of the second pixel must come from its alpha.
    ico.insert(ico.end(), {255, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0, 0});
    TestImage image;
    ASSERT_EQ(image.Decode(CODEC_ICO, ico), CODEC_OK);
    EXPECT_EQ(image.Colour(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(image.Colour(1, 0), RGB(255, 255, 255));
    // The same as 24 bits with the second pixel masked.
    Bytes masked(ico.begin(), ico.begin() + 22 + 40);
    // The bit count stands in the entry and again in the DIB header, so both change. The size of
    // 52 remains right: two 3-byte pixels are padded to 8 bytes, as long as two 4-byte ones.
    masked[12] = 24;
    masked[22 + 14] = 24;
    // In the mask the highest bit is the leftmost pixel, so 0x40 masks the second one.
    masked.insert(masked.end(), {255, 0, 0, 0, 0, 0, 0, 0, 0x40, 0, 0, 0});
    ASSERT_EQ(image.Decode(CODEC_ICO, masked), CODEC_OK);
    EXPECT_EQ(image.Colour(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(image.Colour(1, 0), RGB(255, 255, 255));
}

Bytes TgaHeader(BYTE type, BYTE mapType, uint16_t mapFirst, uint16_t mapLength, BYTE mapBits,
                uint16_t w, uint16_t h, BYTE bits, BYTE descriptor) {
    // The leading 0 is the length of the identification field, so the data or the colour map
    // follows directly after the 18 bytes built here.
    Bytes b = {0, mapType, type};
    Le16(b, mapFirst);
    Le16(b, mapLength);
    b.push_back(mapBits);
    Le32(b, 0);
    Le16(b, w);
    Le16(b, h);
    b.push_back(bits);
    b.push_back(descriptor);
    return b;
}

TEST(CodecLibraryFiles, TargaRunsOrdersAndColourMaps) {
    TestImage image;
    // RLE true colour, 16 bits, bottom-up: one run of 3 red pixels, one raw green pixel.
    Bytes rle = TgaHeader(10, 0, 0, 0, 0, 2, 2, 16, 0);
    // 0x82 has the high bit set, a run of 2 + 1 = 3 pixels of 0x7C00, full red in 5-5-5 bits. 0x00
    // announces one raw pixel, 0x03E0, full green.
    rle.insert(rle.end(), {0x82, 0x00, 0x7C, 0x00, 0xE0, 0x03});
    ASSERT_EQ(image.Decode(CODEC_TGA, rle), CODEC_OK);
    // The file starts with the bottom row, so the run fills both pixels of y = 1 and goes on into
    // the left pixel of y = 0.
    EXPECT_EQ(image.Colour(0, 1), RGB(255, 0, 0));
    EXPECT_EQ(image.Colour(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(image.Colour(0, 0), RGB(255, 0, 0));
    // The last pixel in file order is the top row's right one.
    EXPECT_EQ(image.Colour(1, 0), RGB(0, 255, 0));

    // Colour-mapped RLE, map starting at entry 2, top-down, right to left.
    Bytes mapped = TgaHeader(9, 1, 2, 2, 24, 3, 1, 8, 0x30);
    // Two entries in blue, green, red order: red becomes index 2 and blue index 3, as the map
    // starts at 2.
    mapped.insert(mapped.end(), {0, 0, 255, 255, 0, 0});
    mapped.insert(mapped.end(), {0x81, 2, 0x00, 3});
    ASSERT_EQ(image.Decode(CODEC_TGA, mapped), CODEC_OK);
    EXPECT_EQ(image.info.bitCount, 4u);
    // The run of two 2s fills x = 2 and x = 1, and the last pixel in the file lands at x = 0. The
    // indices keep the file's numbering and are not shifted down by the map's start.
    EXPECT_EQ(image.Pixel(0, 0), 3u);
    EXPECT_EQ(image.Pixel(2, 0), 2u);
    EXPECT_EQ(image.Colour(2, 0), RGB(255, 0, 0));

    // Grey RLE.
    Bytes grey = TgaHeader(11, 0, 0, 0, 0, 4, 1, 8, 0);
    grey.insert(grey.end(), {0x83, 77});
    ASSERT_EQ(image.Decode(CODEC_TGA, grey), CODEC_OK);
    EXPECT_TRUE(image.info.grey);
    EXPECT_EQ(image.Pixel(3, 0), 77u);
}

TEST(CodecLibraryFiles, PcxRunsCarryOverLines) {
    // 8-bit, 4 x 2, one run of 8 bytes across both lines, raw tail palette.
    Bytes pcx(128, 0);
    pcx[0] = 0x0A;
    pcx[1] = 5;
    pcx[2] = 1;
    pcx[3] = 8;
    // Bytes 8 and 10 hold the last column and row, inclusive, with the first ones at 0: 3 - 0 + 1
    // = 4 wide and 1 - 0 + 1 = 2 high.
    pcx[8] = 3;
    pcx[10] = 1;
    pcx[65] = 1;
    pcx[66] = 4;
    // The top two bits mark a run and the low six give its length: 0xC8 is 8 times the value 5,
    // two lines of 4 bytes.
    pcx.insert(pcx.end(), {0xC8, 5});
    // The 0x0C byte introduces the 768 palette bytes at the end of the file. They are stored
    // without runs, so entries from 0xC0 on must not be read as run lengths.
    pcx.push_back(0x0C);
    for (int i = 0; i < 256; ++i)
        pcx.insert(pcx.end(), {static_cast<BYTE>(i), 0, 0});
    TestImage image;
    ASSERT_EQ(image.Decode(CODEC_PCX, pcx), CODEC_OK);
    // The last pixel of the second line is reached only if the run continues past the end of the
    // first.
    EXPECT_EQ(image.Pixel(3, 1), 5u);
    EXPECT_EQ(image.Colour(3, 1), RGB(5, 0, 0));
}

} // namespace
} // namespace codectest
