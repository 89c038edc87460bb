// A JPEG file's EXIF orientation, and pictures turned upright by it.
#include "imaging/yjpeg.h"

#include "imaging/yimagefile.h"
#include "imaging/yimagefile_io.h"

#include <cstring>

namespace {

// Finds the orientation in a JPEG's EXIF block and rearranges the decoded pixels to match.
// YJpeg_LoadUpright reads the file once, decodes it, then passes the same bytes to
// YJpeg_Orientation, whose marker walk hands APP1 payloads to OrientationOfExif. A missing or
// malformed entry ends as kUpright, so the picture still loads without it. YJpeg_Orient builds the
// result in a second picture by asking, for each seen pixel, which stored pixel belongs there.
constexpr int kUpright = 1;
constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kShort = 3;

// Reads of a TIFF block in its byte order; a read past the end gives 0.
struct TiffBlock {
    const std::uint8_t* data;
    std::size_t size;
    bool bigEndian;

    std::uint32_t Get(std::size_t at, int n) const {
        // Testing at first keeps size - at from wrapping below zero.
        if (at > size || static_cast<std::size_t>(n) > size - at) return 0;
        std::uint32_t v = 0;
        // Bytes 01 12 read big-endian and 12 01 read little-endian both give 0x0112.
        for (int i = 0; i < n; ++i)
            v = bigEndian ? (v << 8) | data[at + i] : v | (std::uint32_t{data[at + i]} << (8 * i));
        return v;
    }
};

// The orientation entry of the first IFD of an EXIF block ("Exif\0\0" and a TIFF header).
int OrientationOfExif(const std::uint8_t* data, std::size_t size) {
    if (size < 14 || std::memcmp(data, "Exif\0\0", 6) != 0) return kUpright;
    const TiffBlock tiff{data + 6, size - 6, data[6] == 'M'};
    if ((data[6] != 'M' && data[6] != 'I') || data[7] != data[6] || tiff.Get(2, 2) != 42)
        return kUpright;
    const std::uint32_t ifd = tiff.Get(4, 4);
    const std::uint32_t count = tiff.Get(ifd, 2);
    for (std::uint32_t i = 0; i < count; ++i) {
        // A two-byte count precedes the 12-byte entries: with the IFD at 8 they start at 10, 22,
        // 34.
        const std::size_t entry = ifd + 2 + 12 * static_cast<std::size_t>(i);
        if (entry + 12 > tiff.size) break;
        if (tiff.Get(entry, 2) != kOrientationTag) continue;
        // A short fills the first two bytes of the four-byte value field in either byte order, so
        // two bytes are read, not four.
        const std::uint32_t value = tiff.Get(entry + 8, 2);
        return tiff.Get(entry + 2, 2) == kShort && value >= 1 && value <= 8
                   ? static_cast<int>(value)
                   : kUpright;
    }
    return kUpright;
}

} // namespace

int YJpeg_Orientation(const std::uint8_t* bytes, std::size_t size) {
    if (size < 4 || bytes[0] != 0xFF || bytes[1] != 0xD8) return kUpright;
    std::size_t at = 2;
    // The segments before the image data.
    while (at + 4 <= size && bytes[at] == 0xFF) {
        const std::uint8_t marker = bytes[at + 1];
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) break;
        const std::size_t length = (std::size_t{bytes[at + 2]} << 8) | bytes[at + 3];
        // The length counts its own two bytes, so less than 2 is malformed; the loop condition
        // keeps size - at - 2 from wrapping.
        if (length < 2 || length > size - at - 2) break;
        if (marker == 0xE1) {
            const int orientation = OrientationOfExif(bytes + at + 4, length - 2);
            // APP1 also carries other data such as XMP, so an upright answer lets the search go on
            // to later segments.
            if (orientation != kUpright) return orientation;
        }
        at += 2 + length;
    }
    return kUpright;
}

namespace {

struct Position {
    int x, y;
};

// The stored pixel of a w x h picture that is seen at (x, y).
Position StoredPosition(int orientation, int w, int h, int x, int y) {
    switch (orientation) {
    case 2:
        return {w - 1 - x, y};
    case 3:
        return {w - 1 - x, h - 1 - y};
    case 4:
        return {x, h - 1 - y};
    case 5:
        return {y, x};
    // For a stored 4 x 3 picture, seen as 3 x 4, the seen (2, 0) comes from (0, 0) and the seen
    // (0, 0) from (0, 2).
    case 6:
        return {y, h - 1 - x};
    case 7:
        return {w - 1 - y, h - 1 - x};
    case 8:
        return {w - 1 - y, x};
    default:
        return {x, y};
    }
}

} // namespace

bool YJpeg_Orient(YDIB* picture, int orientation) {
    if (orientation <= kUpright || orientation > 8) return true;
    const int w = picture->Width(), h = picture->Height();
    const bool turned = orientation >= 5;
    YDIB upright;
    if (!upright.Allocate(picture->BitsPerPixel(), turned ? h : w, turned ? w : h)) return false;
    if (picture->ColorTable() && upright.ColorTable())
        std::memcpy(upright.ColorTable(), picture->ColorTable(),
                    sizeof(RGBQUAD) * static_cast<std::size_t>(picture->ColorCount()));
    for (int y = 0; y < upright.Height(); ++y)
        for (int x = 0; x < upright.Width(); ++x) {
            const Position at = StoredPosition(orientation, w, h, x, y);
            upright.SetPixel(x, y, picture->GetPixel(at.x, at.y));
        }
    // The mark is read before CopyFrom replaces the picture and put back afterwards.
    const bool grey = picture->IsGrey();
    if (!picture->CopyFrom(upright)) return false;
    picture->SetGrey(grey);
    return true;
}

bool YJpeg_LoadUpright(YDIB* picture, const YStr& path, int* status) {
    picture->Release();
    if (status) *status = kImageFileFailed;
    std::vector<std::uint8_t> bytes;
    if (!YImageFile_ReadAll(path, &bytes) ||
        !YJpeg_Decode(picture, bytes.data(), bytes.size(), status))
        return false;
    if (YJpeg_Orient(picture, YJpeg_Orientation(bytes.data(), bytes.size()))) return true;
    // The decode had already succeeded, so both its picture and its status are withdrawn.
    picture->Release();
    if (status) *status = kImageFileFailed;
    return false;
}
