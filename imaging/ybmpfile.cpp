// The BMP reader and writer.
#include "imaging/ybmpfile.h"

#include "imaging/yimagefile.h"
#include "imaging/yimagefile_io.h"
#include "window/ydc.h"

#include <cstring>

namespace {

// Turns BMP bytes into a YDIB and a YDIB into BMP bytes, reporting the outcome as a status code.
// Decoding parses the headers into a BmpInfo, checks the size, allocates the picture, fills its
// colour table and only then reads the pixels, as plain rows or as run-length codes. The later
// steps rely on bounds checked by the earlier ones, so their order matters. Encoding lays file
// header, info header, colour table and pixels one after another in a byte vector. The variants
// that take a path wrap those that work on bytes.
constexpr std::size_t kFileHeader = 14;
constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3;

// Builds a little-endian number from n bytes, at most 4, starting with the last: 36 04 00 00 gives
// 0x436, which is 1078. Reading by bytes needs no alignment.
std::uint32_t Le(const std::uint8_t* p, int n) {
    std::uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

struct BmpInfo {
    std::uint32_t headerSize = 0;
    std::int64_t width = 0;
    std::int64_t height = 0; // negative: rows from the top
    int bits = 0;
    std::uint32_t compression = kRgb;
    std::uint32_t colorsUsed = 0;
    std::size_t entryBytes = 4;
    std::uint32_t masks[3] = {0, 0, 0};
    std::size_t tableStart = 0; // palette (or masks after a 40-byte header)
};

bool IsWindowsHeader(std::uint32_t size) {
    return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

// The header fields; false (308) for sizes, depths and compressions not read.
bool ReadInfo(const std::uint8_t* bytes, std::size_t size, BmpInfo* info) {
    if (size < kFileHeader + 4) return false;
    const std::uint8_t* h = bytes + kFileHeader;
    info->headerSize = Le(h, 4);
    // From here on headerSize bytes are known to lie inside the file, so the header fields below
    // need only a test against headerSize.
    if (info->headerSize < 12 || info->headerSize > 124 || info->headerSize > size - kFileHeader)
        return false;
    info->tableStart = kFileHeader + info->headerSize;
    if (info->headerSize == 12) {
        // The 12-byte header has unsigned 16-bit sizes, so its rows are always bottom-up, and its
        // palette entries take 3 bytes instead of 4.
        info->width = Le(h + 4, 2);
        info->height = Le(h + 6, 2);
        info->bits = static_cast<int>(Le(h + 10, 2));
        info->entryBytes = 3;
    } else {
        if (info->headerSize < 16) return false;
        // The cast to int32_t keeps the sign: FFFFFF9C becomes -100, which means 100 rows stored
        // from the top.
        info->width = static_cast<std::int32_t>(Le(h + 4, 4));
        info->height = static_cast<std::int32_t>(Le(h + 8, 4));
        info->bits = static_cast<int>(Le(h + 14, 2));
        if (info->headerSize >= 20) info->compression = Le(h + 16, 4);
        if (info->headerSize >= 36) info->colorsUsed = Le(h + 32, 4);
    }
    const int b = info->bits;
    if (b != 1 && b != 4 && b != 8 && b != 16 && b != 24 && b != 32) return false;
    switch (info->compression) {
    case kRgb:
        break;
    case kRle8:
    case kRle4:
        // Run-length pictures must have the matching depth and be bottom-up, because ReadRuns
        // counts its rows from the bottom.
        if (b != (info->compression == kRle8 ? 8 : 4) || info->height < 0) return false;
        break;
    case kBitFields:
        // Compression 3 of the other 16- to 64-byte headers is a different coding.
        if ((b != 16 && b != 32) || !IsWindowsHeader(info->headerSize)) return false;
        // Headers of 52 bytes or more contain the masks at offset 40. After a 40-byte header they
        // follow as 12 more bytes, and the palette start moves behind them.
        if (info->headerSize >= 52) {
            for (int i = 0; i < 3; ++i)
                info->masks[i] = Le(h + 40 + 4 * i, 4);
        } else {
            if (size < info->tableStart + 12) return false;
            for (int i = 0; i < 3; ++i)
                info->masks[i] = Le(bytes + info->tableStart + 4 * i, 4);
            info->tableStart += 12;
        }
        break;
    default:
        return false;
    }
    return true;
}

// The depth the picture is kept in: bit fields other than 5-5-5 and 8-8-8 become 24 bits.
int PictureBits(const BmpInfo& info) {
    // ReadRows compares this result with the file's depth: if equal, rows are copied, otherwise
    // each pixel goes through the masks. A 5-6-5 picture therefore comes out as 24 bits.
    if (info.compression != kBitFields) return info.bits;
    const std::uint32_t* m = info.masks;
    if (info.bits == 16 && m[0] == 0x7C00 && m[1] == 0x03E0 && m[2] == 0x001F) return 16;
    if (info.bits == 32 && m[0] == 0xFF0000 && m[1] == 0xFF00 && m[2] == 0xFF) return 32;
    return 24;
}

// A channel of a bit-field pixel scaled to 8 bits.
std::uint8_t FieldValue(std::uint32_t pixel, std::uint32_t mask) {
    if (!mask) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1))
        ++shift;
    const std::uint64_t top = mask >> shift;
    // The product needs 64 bits, as a mask can fill all 32. With mask 07E0 the shift is 5 and top
    // is 63, so a field of 32 gives 32 * 255 / 63 = 129.
    const std::uint64_t v = (pixel & mask) >> shift;
    return static_cast<std::uint8_t>(v * 255 / top);
}

// Rows of an uncompressed picture, bottom-up or top-down.
bool ReadRows(const BmpInfo& info, const std::uint8_t* pixels, std::size_t available,
              YDIB* picture) {
    const int width = picture->Width(), height = picture->Height();
    // File rows are padded to 4 bytes: 3 pixels of 24 bits are 72 bits, and (72 + 31) / 32 * 4 =
    // 12 bytes, of which 9 are used.
    const std::size_t stride = (static_cast<std::size_t>(width) * info.bits + 31) / 32 * 4;
    // Dividing avoids the overflow that stride times height could cause. The stride is at least 4,
    // because Decode refuses a width of 0.
    if (available / stride < static_cast<std::size_t>(height)) return false;
    const bool direct = PictureBits(info) == info.bits;
    const std::size_t rowBytes = (static_cast<std::size_t>(width) * info.bits + 7) / 8;
    for (int r = 0; r < height; ++r) {
        const std::uint8_t* src = pixels + stride * static_cast<std::size_t>(r);
        const int y = info.height < 0 ? r : height - 1 - r;
        if (direct) {
            std::memcpy(picture->RowBits(y), src, rowBytes);
            continue;
        }
        const int step = info.bits / 8;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t v = Le(src + x * step, step);
            picture->SetPixel24(x, y,
                                RGB(FieldValue(v, info.masks[0]), FieldValue(v, info.masks[1]),
                                    FieldValue(v, info.masks[2])));
        }
    }
    return true;
}

// Run-length coded rows from the bottom; false when the codes run past the
// last row or end before every row is done.
bool ReadRuns(const BmpInfo& info, const std::uint8_t* p, std::size_t n, YDIB* picture) {
    const bool four = info.compression == kRle4;
    const int width = picture->Width(), height = picture->Height();
    std::int64_t x = 0, y = 0;
    std::size_t i = 0;
    // Pixels right of the picture are dropped but still counted in x, while a pixel beyond the
    // last row is an error. y counts from the bottom row.
    const auto put = [&](std::uint32_t v) {
        if (y >= height) return false;
        if (x < width) picture->SetPixel(static_cast<int>(x), static_cast<int>(height - 1 - y), v);
        ++x;
        return true;
    };
    while (i + 2 <= n) {
        const std::uint8_t count = p[i], value = p[i + 1];
        i += 2;
        if (count) {
            // An RLE4 run alternates the two nibbles, the high one first: 05 12 gives 1 2 1 2 1.
            for (int k = 0; k < count; ++k)
                if (!put(four ? (k & 1 ? value & 0x0F : value >> 4) : value)) return false;
            continue;
        }
        // After a zero count the second byte is an escape: 0 ends the row, 1 ends the picture, 2
        // moves right and up by the next two bytes, and 3 or more announces that many literal
        // pixels. Pixels passed over by a move or an early end are not written here.
        if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            return true;
        } else if (value == 2) {
            if (i + 2 > n) return false;
            x += p[i];
            y += p[i + 1];
            i += 2;
        } else {
            // Literal data is padded to an even length: 5 pixels of RLE4 take 3 bytes and i
            // advances by 4. If the padding byte is missing at the end of the data, i passes n and
            // the loop stops.
            const std::size_t bytes = four ? (value + 1u) / 2 : value;
            if (i + bytes > n) return false;
            for (int k = 0; k < value; ++k) {
                const std::uint8_t b = p[i + (four ? k / 2 : k)];
                if (!put(four ? (k & 1 ? b & 0x0F : b >> 4) : b)) return false;
            }
            i += bytes + (bytes & 1);
        }
    }
    // Codes that run out without an end mark are accepted only if y has passed the last row.
    return y >= height;
}

// A failure can leave the picture partly filled; YBmpFile_Decode then releases it.
int Decode(YDIB* picture, const std::uint8_t* bytes, std::size_t size) {
    if (size < kFileHeader) return kImageFileShort;
    BmpInfo info;
    if (!ReadInfo(bytes, size, &info)) return kImageFileCannotDecode;
    const std::int64_t rows = info.height < 0 ? -info.height : info.height;
    if (info.width <= 0 || rows == 0) return kImageFileCannotCreate;
    if (info.width > INT32_MAX || rows > INT32_MAX ||
        !CodecSizeAllowed(static_cast<UINT>(info.width), static_cast<UINT>(rows)))
        return kImageFileTooLarge;

    // The colour table lies between the headers and the pixels.
    const std::size_t declared = info.bits <= 8 && info.headerSize == 12 ? 1u << info.bits
                                 : info.colorsUsed                       ? info.colorsUsed
                                 : info.bits <= 8                        ? 1u << info.bits
                                                                         : 0;
    std::size_t pixelStart = Le(bytes + 10, 4);
    // An offset of 0 puts the pixels directly behind the table. The colour count comes from the
    // file, so it is capped at size before the multiplication, and a table running past the end is
    // refused by the next test.
    if (pixelStart == 0)
        pixelStart = info.tableStart + std::min<std::size_t>(declared, size) * info.entryBytes;
    if (pixelStart < info.tableStart || pixelStart > size) return kImageFileCannotDecode;
    // The pixels may start before the declared table would end: with the table at 54 and the
    // pixels at 118, 4-byte entries leave room for 16, even if 256 are declared.
    const std::size_t fit = (pixelStart - info.tableStart) / info.entryBytes;
    const std::size_t entries = std::min(declared, fit);

    if (!picture->Allocate(PictureBits(info), static_cast<int>(info.width), static_cast<int>(rows)))
        return kImageFileCannotCreate;
    RGBQUAD* table = picture->ColorTable();
    const std::size_t slots = table ? static_cast<std::size_t>(picture->ColorCount()) : 0;
    for (std::size_t k = 0; k < std::min(entries, slots); ++k) {
        const std::uint8_t* e = bytes + info.tableStart + k * info.entryBytes;
        table[k] = RGBQUAD{e[0], e[1], e[2], 0};
    }
    if (picture->IsSection()) {
        YClientDC screen(nullptr);
        if (!picture->CreateSection(&screen)) return kImageFileNoSection;
    }
    const std::uint8_t* pixels = bytes + pixelStart;
    const std::size_t available = size - pixelStart;
    const bool read = info.compression == kRle4 || info.compression == kRle8
                          ? ReadRuns(info, pixels, available, picture)
                          : ReadRows(info, pixels, available, picture);
    if (!read) return kImageFileCannotDecode;
    if (table && CodecIsGreyRamp(table, static_cast<UINT>(slots),
                                 static_cast<UINT>(picture->BitsPerPixel())))
        picture->SetGrey(true);
    return kImageFileOk;
}

} // namespace

// The picture is emptied first and released again on failure, so nothing partly read remains after
// an error. The status pointer may be null.
bool YBmpFile_Decode(YDIB* picture, const std::uint8_t* bytes, std::size_t size, int* status) {
    picture->Release();
    picture->SetGrey(false);
    const int result = Decode(picture, bytes, size);
    if (result != kImageFileOk) picture->Release();
    if (status) *status = result;
    return result == kImageFileOk;
}

bool YBmpFile_Load(YDIB* picture, const YStr& path, int* status) {
    picture->Release();
    std::vector<std::uint8_t> bytes;
    if (!YImageFile_ReadAll(path, &bytes)) {
        if (status) *status = kImageFileCannotOpen;
        return false;
    }
    return YBmpFile_Decode(picture, bytes.data(), bytes.size(), status);
}

bool YBmpFile_Encode(const YDIB& picture, std::vector<std::uint8_t>* file, int* status) {
    // This value remains if an allocation below throws.
    if (status) *status = kImageFileFailed;
    file->clear();
    YDIB copy;
    const YDIB* source = YImageFile_SaveDepth(picture, &copy, true);
    if (!source) {
        if (status) *status = kImageFileCannotCreate;
        return false;
    }
    const std::size_t table = sizeof(RGBQUAD) * static_cast<std::size_t>(source->ColorCount());
    int stride = 0;
    std::size_t image = 0;
    source->GetImageSize(&stride, &image);
    const std::size_t offset = kFileHeader + YDIB::kHeaderBytes + table;
    if (offset + image > UINT32_MAX) {
        if (status) *status = kImageFileCannotCreate;
        return false;
    }
    // The new bytes are zero, so the reserved ones at 6 to 9 need no write.
    file->resize(offset + image);
    std::uint8_t* out = file->data();
    const auto put = [&](std::size_t at, std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    out[0] = 'B';
    out[1] = 'M';
    put(2, static_cast<std::uint32_t>(file->size()), 4);
    put(10, static_cast<std::uint32_t>(offset), 4);
    // The fields are changed in a local copy because source is const. Copying by bytes also suits
    // offset 14, which is not aligned for the header's 32-bit fields.
    BITMAPINFOHEADER h{};
    std::memcpy(&h, source->Info(), sizeof h);
    h.biSizeImage = static_cast<DWORD>(image);
    h.biClrUsed = static_cast<DWORD>(source->ColorCount());
    h.biClrImportant = 0;
    std::memcpy(out + kFileHeader, &h, sizeof h);
    if (table) std::memcpy(out + kFileHeader + YDIB::kHeaderBytes, source->ColorTable(), table);
    std::memcpy(out + offset, source->Bits(), image);
    if (status) *status = kImageFileOk;
    return true;
}

bool YBmpFile_Save(const YDIB& picture, const YStr& path, int* status) {
    std::vector<std::uint8_t> file;
    if (!YBmpFile_Encode(picture, &file, status)) return false;
    // YBmpFile_Encode has already reported success, so a failed write has to replace the status.
    if (!YImageFile_WriteAll(path, file.data(), file.size())) {
        if (status) *status = kImageFileCannotOpen;
        return false;
    }
    return true;
}
