// Picture codecs over memory: PNG, GIF, TIFF, JPEG, JPEG 2000, ICO, TGA and PCX.
// A decoder reads the bytes of a whole file and writes the first picture into
// an image the caller makes once the size and depth are known; an encoder
// writes an image into a growing block of memory.
//
// Depths: pictures with 1, 4 or 8 bits per pixel keep their indices and their
// colour table (2-bit ones are widened to 4 bits); every other picture becomes
// 24 bits (blue, green, red), with any alpha laid over white. Grey pictures and
// palettes that are exactly the grey ramp of their depth are marked grey.
#pragma once

#include "platform/wingdi.h"

#include <cstddef>

enum CODECFORMAT : int {
    CODEC_PNG = 1,
    CODEC_GIF,
    CODEC_TIFF,
    CODEC_JPEG,
    CODEC_JP2,
    CODEC_ICO,
    CODEC_TGA,
    CODEC_PCX,
};

// Results of CodecDecode and CodecEncode.
#define CODEC_OK 0
#define CODEC_E_FORMAT 1 // not a file of the format, damaged, cut short or a kind not read
#define CODEC_E_SIZE 2   // width or height 0, or beyond what the encoded format holds
#define CODEC_E_ALLOC 3  // the caller could not make the image
#define CODEC_E_MEMORY 4 // the codec ran out of memory
#define CODEC_E_DEPTH 5  // the encoder takes no image of this depth or of so many colours
#define CODEC_E_ENCODE 6 // the library failed while encoding
#define CODEC_E_LARGE 7  // a picture to decode beyond the limits below

// The largest picture any decoder accepts: sides and pixel count.
#define CODEC_MAX_SIDE 16384u
#define CODEC_MAX_PIXELS (64u * 1024u * 1024u)

// PNG row filters of an encode: chosen row by row, or every row against the
// one above (quick for pictures of flat areas).
#define CODEC_FILTER_ADAPTIVE 0u
#define CODEC_FILTER_UP 1u

struct CODECIMAGE {
    UINT width;
    UINT height;
    UINT bitCount;   // 1, 4, 8 (indices into colors) or 24
    BOOL grey;       // a grey picture
    UINT colorCount; // used entries of colors (bit counts up to 8)
    RGBQUAD colors[256];
    BYTE* bits;       // the top row
    ptrdiff_t stride; // bytes from a row to the one below it (negative for bottom-up storage)
    UINT filter;      // PNG encoding: CODEC_FILTER_ADAPTIVE or CODEC_FILTER_UP
};

// Makes the caller's image for image->width, height and bitCount and sets bits
// and stride. FALSE fails the decode with CODEC_E_ALLOC. The colour table and
// the grey mark are final only once the decode has succeeded.
using CODECALLOCPROC = BOOL (*)(CODECIMAGE* image, void* context);

struct CODECBUFFER {
    BYTE* data;
    size_t size;
};

// TRUE when a picture of this size may be decoded.
BOOL CodecSizeAllowed(UINT width, UINT height);
// TRUE when the colour table is the grey ramp of its depth (all 2^bitCount entries).
BOOL CodecIsGreyRamp(const RGBQUAD* colors, UINT colorCount, UINT bitCount);

// The widest and tallest picture the format's encoder writes (an encode of a
// larger one fails with CODEC_E_SIZE); 0 when its library alone bounds it.
UINT CodecLargestSide(CODECFORMAT format);

// Decodes the first picture of the file. On failure the image's pixels may be
// partly written; the caller drops them.
int CodecDecode(CODECFORMAT format, const BYTE* data, size_t size, CODECALLOCPROC alloc,
                void* context, CODECIMAGE* image);
// Encodes the image (1, 4, 8 or 24 bits); quality applies to JPEG. The caller
// frees the block with CodecFreeBuffer.
int CodecEncode(CODECFORMAT format, const CODECIMAGE* image, int quality, CODECBUFFER* out);
void CodecFreeBuffer(CODECBUFFER* buffer);
