// Whole-file reads and writes for the picture files, and YDIB pictures as codec images.
#include "imaging/yimagefile_io.h"

#include "foundation/yfile.h"
#include "platform/winerror.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

// Moves whole files between disk and memory, and YDIB pictures in and out of the codecs. To
// decode, YImageFile_DecodeCodec gives the decoder MakePicture as a callback, which readies a
// picture of the decoded size and depth and returns its rows to fill. To encode,
// YImageFile_SaveDepth chooses a picture of a suitable depth and YImageFile_View describes it
// without copying the pixels. Both directions pass the top row with a negative stride, as the rows
// below it lie at lower addresses.
bool YImageFile_ReadAll(const YStr& path, std::vector<std::uint8_t>* bytes) {
    bytes->clear();
    YFileClass file;
    if (!file.OpenMode("r", path)) return false;
    const std::int64_t size = file.GetSize();
    if (size < 0 || static_cast<std::uint64_t>(size) > SIZE_MAX / 2) return false;
    try {
        bytes->resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        return false;
    }
    std::size_t done = 0;
    while (done < bytes->size()) {
        // Read takes an int count, so large files go in blocks of at most 16 MiB; 40 MiB needs at
        // least three rounds.
        const int want = static_cast<int>(std::min<std::size_t>(bytes->size() - done, 1 << 24));
        const int got = file.Read(bytes->data() + done, want);
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    // An early end is not a failure: the buffer shrinks to what arrived, and the decoder judges
    // the contents.
    bytes->resize(done);
    return true;
}

namespace {

// False, with the file's failure as the last error.
bool Failed(YFileClass& file) {
    // Fetched before Close and set again after it, so closing cannot replace the code that
    // YImageFile_Save later reads with GetLastError.
    const std::uint32_t error = file.LastError();
    file.Close();
    SetLastError(error);
    return false;
}

} // namespace

bool YImageFile_WriteAll(const YStr& path, const std::uint8_t* bytes, std::size_t size) {
    YFileClass file;
    if (!file.OpenMode("c", path)) return Failed(file);
    std::size_t done = 0;
    while (done < size) {
        const int n = static_cast<int>(std::min<std::size_t>(size - done, 1 << 24));
        if (file.Write(bytes + done, n) != n) return Failed(file);
        done += static_cast<std::size_t>(n);
    }
    // The file counts as written only if closing it succeeds too.
    return file.Close() || Failed(file);
}

namespace {

// Travels through the decoder as the callback's context, telling MakePicture which picture to fill
// and whether its pixels may be reused.
struct DecodeTarget {
    YDIB* picture;
    bool inPlace;
};

bool HasShape(const YDIB& picture, const CODECIMAGE& image) {
    return picture.Bits() && picture.BitsPerPixel() == static_cast<int>(image.bitCount) &&
           picture.Width() == static_cast<int>(image.width) &&
           picture.Height() == static_cast<int>(image.height);
}

// The bytes after each row's pixels, which a decoder leaves as they are.
void ClearRowEnds(YDIB& picture) {
    // Five pixels of 24 bits use 15 bytes; with a stride of 16, one byte a row is cleared.
    // Otherwise a reused picture would keep old bytes there.
    const std::size_t used = static_cast<std::size_t>(picture.Width()) * picture.BitsPerPixel() / 8;
    const std::size_t stride = static_cast<std::size_t>(picture.Stride());
    if (used >= stride) return;
    for (int y = 0; y < picture.Height(); ++y)
        std::memset(picture.RowBits(y) + used, 0, stride - used);
}

BOOL MakePicture(CODECIMAGE* image, void* context) {
    const auto* target = static_cast<DecodeTarget*>(context);
    YDIB* picture = target->picture;
    if (target->inPlace && HasShape(*picture, *image))
        ClearRowEnds(*picture);
    else if (!picture->CreateScreen(static_cast<int>(image->bitCount),
                                    static_cast<int>(image->width),
                                    static_cast<int>(image->height)))
        return FALSE;
    image->bits = picture->RowBits(0);
    image->stride = -static_cast<ptrdiff_t>(picture->Stride());
    return TRUE;
}

} // namespace

int YImageFile_DecodeCodec(CODECFORMAT format, YDIB* picture, const std::uint8_t* bytes,
                           std::size_t size, bool inPlace) {
    // An in-place decode must keep the old pixels until MakePicture has compared their size and
    // depth.
    if (!inPlace) picture->Release();
    picture->SetGrey(false);
    CODECIMAGE image;
    DecodeTarget target{picture, inPlace};
    const int result = CodecDecode(format, bytes, size, MakePicture, &target, &image);
    if (result != CODEC_OK) {
        // Also drops a picture that was being overwritten in place, so its old contents are lost
        // on failure.
        picture->Release();
        return result;
    }
    // Entries past the decoded colours are zeroed: with 16 colours in a table of 256, entries 16
    // to 255. A reused picture would otherwise keep old colours there.
    if (RGBQUAD* table = picture->ColorTable()) {
        const int n = picture->ColorCount();
        for (int i = 0; i < n; ++i)
            table[i] =
                static_cast<UINT>(i) < image.colorCount ? image.colors[i] : RGBQUAD{0, 0, 0, 0};
    }
    picture->SetGrey(image.grey != FALSE);
    return CODEC_OK;
}

namespace {

// A 16-bit pixel of five bits a channel as a colour.
COLORREF Colour555(std::uint32_t v) {
    const auto expand = [](std::uint32_t five) {
        // Repeats the top three bits at the bottom to span the full range: 31 gives 248 + 7 = 255,
        // and 16 gives 128 + 4 = 132.
        return static_cast<BYTE>((five << 3) | (five >> 2));
    };
    return RGB(expand((v >> 10) & 31), expand((v >> 5) & 31), expand(v & 31));
}

} // namespace

COLORREF YImageFile_PixelColour(const YDIB& picture, int x, int y) {
    if (picture.BitsPerPixel() == 16) return Colour555(picture.GetPixel(x, y));
    return picture.GetColor(x, y);
}

// Returns the picture itself or the filled copy, so both must outlive the result; null for an
// empty picture or a failed allocation.
const YDIB* YImageFile_SaveDepth(const YDIB& picture, YDIB* copy, bool keep16) {
    if (!picture.Bits() || picture.Width() <= 0 || picture.Height() <= 0) return nullptr;
    const int bits = picture.BitsPerPixel();
    if (bits <= 24 && (bits != 16 || keep16)) return &picture;
    if (!copy->Allocate(24, picture.Width(), picture.Height())) return nullptr;
    if (bits == 32) {
        // The corners are inclusive: 100 x 50 pixels give 0, 0, 99, 49.
        picture.CopyPixelsTo(copy, 0, 0, YRect{0, 0, picture.Width() - 1, picture.Height() - 1});
        return copy;
    }
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            copy->SetPixel24(x, y, YImageFile_PixelColour(picture, x, y));
    return copy;
}

// The colours are copied but the pixels are borrowed, so the view is valid only while the picture
// keeps its pixels.
CODECIMAGE YImageFile_View(const YDIB& picture) {
    CODECIMAGE image{};
    image.width = static_cast<UINT>(picture.Width());
    image.height = static_cast<UINT>(picture.Height());
    image.bitCount = static_cast<UINT>(picture.BitsPerPixel());
    image.grey = picture.IsGrey();
    image.colorCount = static_cast<UINT>(std::min(picture.ColorCount(), 256));
    if (picture.ColorTable())
        std::memcpy(image.colors, picture.ColorTable(), sizeof(RGBQUAD) * image.colorCount);
    image.bits = picture.RowBits(0);
    image.stride = -static_cast<ptrdiff_t>(picture.Stride());
    return image;
}
