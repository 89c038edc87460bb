// GIF through giflib: the first frame on the logical screen, indices kept with
// the frame's or the global colour table, its transparent entry white; 24-bit
// pictures are written only when they hold at most 256 colours.
#include "platform/codec/codec.h"

#include <gif_lib.h>

#include <cstring>
#include <unordered_map>
#include <vector>

namespace yplat::codec {
namespace {

// Decoding and encoding run giflib against memory: ReadBytes and WriteBytes are its callbacks and
// reach the ByteReader or ByteWriter through UserData. DecodeGif opens the stream, checks the
// screen size, walks the records to the first image, fills the palette, floods the canvas with the
// background index and lays the frame's rows over it. EncodeGif first settles a palette, building
// one with IndexColours for 24-bit input, then has WriteGif send screen, image descriptor and rows
// in the order giflib requires. The writer's buffer is released only after the GIF is closed,
// because closing still writes through WriteBytes.
int ReadBytes(GifFileType* gif, GifByteType* out, int n) {
    auto* src = static_cast<ByteReader*>(gif->UserData);
    const size_t count = n < 0 ? 0 : static_cast<size_t>(n);
    const size_t take = count < src->Left() ? count : src->Left();
    if (const BYTE* p = src->Take(take)) std::memcpy(out, p, take);
    return static_cast<int>(take);
}

// Returns 0 once the writer has failed, so giflib sees a short write and reports GIF_ERROR.
int WriteBytes(GifFileType* gif, const GifByteType* bytes, int n) {
    auto* out = static_cast<ByteWriter*>(gif->UserData);
    out->Put(bytes, static_cast<size_t>(n));
    return out->Failed() ? 0 : n;
}

// Closes the decoder on each return path of DecodeGif; the null test covers a failed open.
struct GifCloser {
    GifFileType* gif;
    ~GifCloser() {
        int err = 0;
        if (gif) DGifCloseFile(gif, &err);
    }
};

constexpr int kNoTransparent = -1;

// The transparent index a graphic control extension's block names.
int TransparentIndex(int code, const GifByteType* block, int index) {
    // Other extensions, and control blocks shorter than four bytes, leave the index as it was.
    // giflib puts the block's length in block[0], so the flags are in block[1] and the index in
    // block[4].
    if (code != GRAPHICS_EXT_FUNC_CODE || !block || block[0] < 4) return index;
    // A block with the flag clear resets the index, so it cancels an earlier block.
    return (block[1] & 1) ? block[4] : kNoTransparent;
}

// Skips extensions up to the first image descriptor, keeping the transparent
// index of the last graphic control before it.
bool FindImage(GifFileType* gif, int* transparent) {
    *transparent = kNoTransparent;
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(gif, &type) == GIF_ERROR) return false;
        // Reading the descriptor also loads the frame's own colour table and leaves the stream at
        // the pixel data, ready for DGifGetLine.
        if (type == IMAGE_DESC_RECORD_TYPE) return DGifGetImageDesc(gif) != GIF_ERROR;
        if (type != EXTENSION_RECORD_TYPE) return false;
        int code = 0;
        GifByteType* ext = nullptr;
        if (DGifGetExtension(gif, &code, &ext) == GIF_ERROR) return false;
        *transparent = TransparentIndex(code, ext, *transparent);
        // The remaining sub-blocks must be drained, or the next record type would be read from
        // inside the extension. giflib sets ext to null after the last one.
        while (ext)
            if (DGifGetExtensionNext(gif, &ext) == GIF_ERROR) return false;
    }
}

// Rows of the frame in the order they are stored.
std::vector<int> FrameRowOrder(int height, bool interlaced) {
    std::vector<int> order;
    order.reserve(static_cast<size_t>(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y)
            order.push_back(y);
        return order;
    }
    // Interlaced frames are stored in four passes: a height of 10 gives the order 0, 8, 4, 2, 6,
    // 1, 3, 5, 7, 9.
    static const int kStart[4] = {0, 4, 2, 1};
    static const int kStep[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = kStart[pass]; y < height; y += kStep[pass])
            order.push_back(y);
    return order;
}

} // namespace

int DecodeGif(const BYTE* data, size_t size, CODECALLOCPROC alloc, void* context,
              CODECIMAGE* image) {
    ByteReader src(data, size);
    int err = 0;
    GifCloser closer{DGifOpen(&src, ReadBytes, &err)};
    GifFileType* gif = closer.gif;
    if (!gif) return err == D_GIF_ERR_NOT_ENOUGH_MEM ? CODEC_E_MEMORY : CODEC_E_FORMAT;
    const UINT width = gif->SWidth > 0 ? static_cast<UINT>(gif->SWidth) : 0;
    const UINT height = gif->SHeight > 0 ? static_cast<UINT>(gif->SHeight) : 0;
    if (const int fit = SizeResult(width, height); fit != CODEC_OK) return fit;
    int transparent = kNoTransparent;
    if (!FindImage(gif, &transparent)) return CODEC_E_FORMAT;
    const GifImageDesc& frame = gif->Image;
    const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    // The frame is bounded as well as the screen, since it may be larger and its rows are decoded
    // in full even where they fall outside. The product is taken in 64 bits so it cannot wrap.
    if (!map || map->ColorCount <= 0 || map->ColorCount > 256 || frame.Width <= 0 ||
        frame.Height <= 0 ||
        static_cast<uint64_t>(frame.Width) * static_cast<uint64_t>(frame.Height) > CODEC_MAX_PIXELS)
        return CODEC_E_FORMAT;
    image->colorCount = static_cast<UINT>(map->ColorCount);
    for (UINT i = 0; i < image->colorCount; ++i)
        image->colors[i] =
            RGBQUAD{map->Colors[i].Blue, map->Colors[i].Green, map->Colors[i].Red, 0};
    // Only the table entry changes, so transparent pixels keep their index. An index beyond the
    // table is ignored.
    if (transparent >= 0 && static_cast<UINT>(transparent) < image->colorCount)
        image->colors[transparent] = RGBQUAD{255, 255, 255, 0};
    const UINT bits = DepthForColors(image->colorCount);
    if (const int made = MakeImage(image, width, height, bits, alloc, context); made != CODEC_OK)
        return made;

    const UINT background =
        static_cast<UINT>(gif->SBackGroundColor) < image->colorCount ? gif->SBackGroundColor : 0;
    // The frame may cover only part of the screen, so each pixel gets a value first.
    for (UINT y = 0; y < height; ++y)
        for (UINT x = 0; x < width; ++x)
            PutIndex(ImageRow(image, y), x, bits, background);
    std::vector<GifPixelType> line(static_cast<size_t>(frame.Width));
    for (const int fy : FrameRowOrder(frame.Height, frame.Interlace)) {
        // Lines come in stored order from one continuous stream, so a line must be read even when
        // its row is then dropped for lying off the screen.
        if (DGifGetLine(gif, line.data(), frame.Width) == GIF_ERROR) return CODEC_E_FORMAT;
        const long y = static_cast<long>(frame.Top) + fy;
        if (y < 0 || y >= static_cast<long>(height)) continue;
        BYTE* row = ImageRow(image, static_cast<UINT>(y));
        for (int fx = 0; fx < frame.Width; ++fx) {
            const long x = static_cast<long>(frame.Left) + fx;
            if (x >= 0 && x < static_cast<long>(width))
                PutIndex(row, static_cast<UINT>(x), bits, line[static_cast<size_t>(fx)]);
        }
    }
    MarkGreyRamp(image);
    return CODEC_OK;
}

namespace {

// The colour table and indices of a 24-bit picture of at most 256 colours.
bool IndexColours(const CODECIMAGE* image, std::vector<GifColorType>* table,
                  std::vector<BYTE>* indices) {
    std::unordered_map<uint32_t, BYTE> seen;
    indices->resize(static_cast<size_t>(image->width) * image->height);
    BYTE* out = indices->data();
    for (UINT y = 0; y < image->height; ++y) {
        const BYTE* p = ImageRow(image, y);
        for (UINT x = 0; x < image->width; ++x, p += 3) {
            // Blue sits in the low byte: blue 1, green 2, red 3 give 0x030201.
            const uint32_t key = p[0] | (p[1] << 8) | (static_cast<uint32_t>(p[2]) << 16);
            auto it = seen.find(key);
            if (it == seen.end()) {
                // Fails at the 257th distinct colour, whose index would not fit a BYTE.
                if (seen.size() == 256) return false;
                // Indices are handed out in order of first appearance, which keeps them equal to
                // positions in table.
                it = seen.emplace(key, static_cast<BYTE>(seen.size())).first;
                table->push_back(GifColorType{p[2], p[1], p[0]});
            }
            *out++ = it->second;
        }
    }
    return true;
}

int WriteGif(GifFileType* gif, const CODECIMAGE* image, ColorMapObject* map,
             const std::vector<BYTE>& indices) {
    const int w = static_cast<int>(image->width);
    const int h = static_cast<int>(image->height);
    // The palette goes out once, as the global table; the null map makes the frame use it.
    if (EGifPutScreenDesc(gif, w, h, 8, 0, map) == GIF_ERROR ||
        EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_ERROR)
        return CODEC_E_ENCODE;
    std::vector<GifPixelType> line(image->width);
    for (UINT y = 0; y < image->height; ++y) {
        const GifPixelType* row = nullptr;
        // EGifPutLine takes one index per byte. IndexColours has already produced that form, while
        // packed rows are widened into line.
        if (image->bitCount == 24) {
            row = indices.data() + static_cast<size_t>(y) * image->width;
        } else {
            for (UINT x = 0; x < image->width; ++x)
                line[x] =
                    static_cast<GifPixelType>(GetIndex(ImageRow(image, y), x, image->bitCount));
            row = line.data();
        }
        if (EGifPutLine(gif, const_cast<GifPixelType*>(row), w) == GIF_ERROR) return CODEC_E_ENCODE;
    }
    return CODEC_OK;
}

} // namespace

int EncodeGif(const CODECIMAGE* image, CODECBUFFER* out) {
    if (image->width > kWordLargestSide || image->height > kWordLargestSide) return CODEC_E_SIZE;
    std::vector<GifColorType> table;
    std::vector<BYTE> indices;
    if (image->bitCount == 24) {
        if (!IndexColours(image, &table, &indices)) return CODEC_E_DEPTH;
    } else {
        for (UINT i = 0; i < image->colorCount; ++i)
            table.push_back(GifColorType{image->colors[i].rgbRed, image->colors[i].rgbGreen,
                                         image->colors[i].rgbBlue});
    }
    // giflib accepts only power-of-two tables. Five colours from a 24-bit picture step through 2
    // and 4 to 8, with three black entries as filler; a 4-bit picture starts at 16.
    int mapSize = image->bitCount == 24 ? 2 : 1 << image->bitCount;
    while (mapSize < static_cast<int>(table.size()))
        mapSize *= 2;
    table.resize(static_cast<size_t>(mapSize), GifColorType{0, 0, 0});
    ColorMapObject* map = GifMakeMapObject(mapSize, table.data());
    if (!map) return CODEC_E_MEMORY;
    ByteWriter writer;
    int err = 0;
    GifFileType* gif = EGifOpen(&writer, WriteBytes, &err);
    int result = gif ? WriteGif(gif, image, map, indices) : CODEC_E_ENCODE;
    // Closing writes the trailer and can fail on its own; an earlier error is kept.
    if (gif && EGifCloseFile(gif, &err) == GIF_ERROR && result == CODEC_OK) result = CODEC_E_ENCODE;
    // giflib made its own copy of the map for the screen descriptor, so this one is still ours to
    // free.
    GifFreeMapObject(map);
    // Tested before result, because a writer failure reaches us from giflib as a plain write error
    // and would be reported as CODEC_E_ENCODE.
    if (writer.Failed()) return CODEC_E_MEMORY;
    return result == CODEC_OK ? writer.Release(out) : result;
}

} // namespace yplat::codec
