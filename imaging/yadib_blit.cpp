// The masked blit. A memory device context drawing straight into a 24- or 32-bit
// DIB section gets its rows written from a column map: each source row is turned
// once into the AND and OR bytes of a destination row, and every destination row
// that shows it applies them. Other targets take the two raster operations.
#include "imaging/yadib.h"

#include "window/ydc.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Combines a target with a 1-bit mask by AND and with an image by OR, so content replaces the
// target and transparent pixels keep it. YDIB_MaskedBlit turns the inclusive rectangles into two
// axes, 3 to 7 counting as 5, and checks whether raw writing would match what the device context
// would do. If so, DirectBlit clips to the target, maps the columns once and rebuilds its row
// bytes only when the source row changes. Otherwise two StretchBlt calls through memory contexts
// do the work.
int Extent(int from, int to) {
    return std::abs(to - from) + 1;
}

// The DIB section a device context draws into without clipping or mapping.
YDIB* DirectTarget(YDC* dc) {
    auto* dib = dynamic_cast<YDIB*>(dc->SlotObject(YDC::kSlotBitmap));
    const HDC h = dc->Handle();
    if (!dib || !h || !dib->Bits() || !dib->IsSection() || !dib->Handle()) return nullptr;
    if (dib->BitsPerPixel() != 24 && dib->BitsPerPixel() != 32) return nullptr;
    // The slot is only the wrapper's record; raw writes are right only if GDI has this same bitmap
    // selected.
    if (GetCurrentObject(h, OBJ_BITMAP) != dib->Handle()) return nullptr;
    // With MM_TEXT and all origins at zero, logical coordinates equal pixel coordinates, so the
    // rectangle can be used as row and column numbers.
    if (GetMapMode(h) != MM_TEXT) return nullptr;
    POINT viewport{}, window{};
    if (!GetViewportOrgEx(h, &viewport) || !GetWindowOrgEx(h, &window)) return nullptr;
    if (viewport.x || viewport.y || window.x || window.y) return nullptr;
    // GetClipRgn needs an existing region to copy into. It returns 0 for no clip region, 1 for one
    // and -1 for an error, and only 0 permits raw writing.
    const HRGN clip = CreateRectRgn(0, 0, 0, 0);
    if (!clip) return nullptr;
    const int clipped = GetClipRgn(h, clip);
    DeleteObject(clip);
    return clipped == 0 ? dib : nullptr;
}

bool DirectSources(const YDIB& mask, const YDIB& image) {
    const int depth = image.BitsPerPixel();
    return mask.BitsPerPixel() == 1 && mask.Bits() && image.Bits() && (depth == 24 || depth == 32);
}

// One axis of the stretch: destination position p shows source position
// from + (p - to) * sourceExtent / extent.
struct Axis {
    int to, extent, from, sourceExtent;
    int Source(int p) const {
        // The product is formed in 64 bits before dividing. With to = 10 and from = 0, shrinking 8
        // to 4 maps 11 to 2; stretching 4 to 8 maps 11 to 0 and 12 to 1.
        return from + static_cast<int>(static_cast<long long>(p - to) * sourceExtent / extent);
    }
};

// The neutral bytes for pixels outside a source: AND with kOpen keeps the target, OR with kNone
// adds nothing.
constexpr std::uint8_t kOpen[3] = {0xFF, 0xFF, 0xFF};
constexpr std::uint8_t kNone[3] = {0, 0, 0};

class DirectBlit {
public:
    DirectBlit(YDIB* target, const YDIB& mask, const YDIB& image, Axis x, Axis y)
        : target_(target), mask_(mask), image_(image), x_(x), y_(y) {
        // Clipping moves only the loop bounds, with x1_ and y1_ exclusive; Source still measures
        // from the unclipped start. With to = -3 and equal extents, target column 0 shows source
        // offset 3.
        x0_ = std::max(x.to, 0);
        x1_ = std::min(x.to + x.extent, target->Width());
        y0_ = std::max(y.to, 0);
        y1_ = std::min(y.to + y.extent, target->Height());
        px_ = target->BitsPerPixel() / 8;
        for (int i = 0; i < 2; ++i) {
            const COLORREF c =
                i < mask.ColorCount() ? mask.PaletteColor(static_cast<unsigned>(i)) : 0;
            // The mask's palette colours are the AND operands, stored blue, green, red as DIB rows
            // hold them. A white entry keeps the target and a black one clears it; a missing entry
            // counts as black.
            maskBytes_[i][0] = GetBValue(c);
            maskBytes_[i][1] = GetGValue(c);
            maskBytes_[i][2] = GetRValue(c);
        }
    }

    void Run() {
        if (x1_ <= x0_ || y1_ <= y0_) return;
        MapColumns();
        const std::size_t bytes = static_cast<std::size_t>(px_) * (x1_ - x0_);
        andRow_.resize(bytes);
        orRow_.resize(bytes);
        // UnitColumns reads the column maps, so MapColumns must have run, and the early return
        // above ensures they are not empty.
        const bool unit = UnitColumns();
        if (unit) MakeByteTable();
        int built = INT_MIN;
        const std::uint8_t* o = orRow_.data();
        for (int y = y0_; y < y1_; ++y) {
            const int sy = y_.Source(y);
            // Source rows never decrease as y grows, so remembering the last one is enough: one
            // row stretched to three is built once and applied three times.
            if (sy != built) {
                // The fast build reads both rows unchecked. If either is absent, BuildRow handles
                // that row, treating the absent source as neutral.
                const bool whole = unit && mask_.RowBits(sy) && image_.RowBits(sy);
                if (whole) {
                    BuildUnitRow(sy);
                    // The OR bytes are used in place, without a copy; three bytes a pixel holds
                    // because UnitColumns accepted only 24-bit images.
                    o = image_.RowBits(sy) + 3 * static_cast<std::size_t>(imageColumns_[0]);
                } else {
                    BuildRow(sy);
                    o = orRow_.data();
                }
                built = sy;
            }
            Apply(target_->RowBits(y) + static_cast<std::size_t>(px_) * x0_, o, bytes);
        }
    }

private:
    // Eight bytes at a time, then the rest.
    void Apply(std::uint8_t* out, const std::uint8_t* o, std::size_t bytes) const {
        const std::uint8_t* a = andRow_.data();
        std::size_t k = 0;
        // The operation is bytewise, so words may straddle pixels; memcpy allows unaligned rows.
        // Ten 24-bit pixels are 30 bytes: three words, then six single bytes.
        for (; k + 8 <= bytes; k += 8) {
            std::uint64_t d, m, p;
            std::memcpy(&d, out + k, 8);
            std::memcpy(&m, a + k, 8);
            std::memcpy(&p, o + k, 8);
            d = (d & m) | p;
            std::memcpy(out + k, &d, 8);
        }
        for (; k < bytes; ++k)
            out[k] = static_cast<std::uint8_t>((out[k] & a[k]) | o[k]);
    }

    void MapColumns() {
        maskColumns_.resize(static_cast<std::size_t>(x1_ - x0_));
        imageColumns_.resize(maskColumns_.size());
        for (int x = x0_; x < x1_; ++x) {
            const int sx = x_.Source(x);
            const std::size_t i = static_cast<std::size_t>(x - x0_);
            // Mask and image are checked separately because their widths can differ; -1 marks a
            // column outside that source.
            maskColumns_[i] = sx >= 0 && sx < mask_.Width() ? sx : -1;
            imageColumns_[i] = sx >= 0 && sx < image_.Width() ? sx : -1;
        }
    }

    // 24 bits from 24 bits with every column inside both sources, one after another:
    // the OR bytes are the image row itself, the AND bytes come eight pixels a mask byte.
    bool UnitColumns() const {
        if (px_ != 3 || image_.BitsPerPixel() != 24) return false;
        for (std::size_t i = 0; i < maskColumns_.size(); ++i) {
            const int first = maskColumns_[0] + static_cast<int>(i);
            if (maskColumns_[i] != first || imageColumns_[i] != first || first < 0) return false;
        }
        return true;
    }

    // Holds 24 AND bytes for each value of a mask byte. The top bit is the leftmost pixel, so 0x80
    // gives the colour of entry 1 once, then entry 0 seven times.
    void MakeByteTable() {
        byteTable_.resize(256 * 24);
        for (int v = 0; v < 256; ++v)
            for (int j = 0; j < 8; ++j)
                std::memcpy(&byteTable_[24 * v + 3 * j], maskBytes_[(v >> (7 - j)) & 1], 3);
    }

    void BuildUnitRow(int sy) {
        const std::uint8_t* row = mask_.RowBits(sy);
        const int stride = mask_.Stride();
        const int first = maskColumns_[0];
        const int count = static_cast<int>(maskColumns_.size());
        std::uint8_t* a = andRow_.data();
        for (int g = 0; g < count; g += 8, a += 24) {
            const int bit = first + g;
            const int at = bit >> 3, shift = bit & 7;
            // Eight pixels may span two mask bytes. Starting at column 5, shift is 5 and the pair
            // moves right by 3, giving the low three bits of byte 0 and the top five of byte 1.
            // The stride test stops a read past the row's end.
            const unsigned pair = (unsigned{row[at]} << 8) | (at + 1 < stride ? row[at + 1] : 0u);
            const unsigned bits = (pair >> (8 - shift)) & 0xFF;
            std::memcpy(a, &byteTable_[24 * bits],
                        3 * static_cast<std::size_t>(std::min(8, count - g)));
        }
    }

    // A pixel that neither source covers keeps its bytes; one that either covers
    // loses the fourth byte of a 32-bit target, as every raw write does.
    void BuildRow(int sy) {
        const std::uint8_t* maskRow = mask_.RowBits(sy);
        const std::uint8_t* imageRow = image_.RowBits(sy);
        const int ipx = image_.BitsPerPixel() / 8;
        std::uint8_t* a = andRow_.data();
        std::uint8_t* o = orRow_.data();
        for (std::size_t i = 0; i < maskColumns_.size(); ++i, a += px_, o += px_) {
            const int mx = maskRow ? maskColumns_[i] : -1;
            const int ix = imageRow ? imageColumns_[i] : -1;
            const std::uint8_t* m = kOpen;
            if (mx >= 0) m = maskBytes_[(maskRow[mx >> 3] >> (7 - (mx & 7))) & 1];
            // The image steps by its own pixel size, so 24- and 32-bit images fit either target
            // depth; a fourth image byte is not carried over.
            const std::uint8_t* p = ix >= 0 ? imageRow + static_cast<std::size_t>(ipx) * ix : kNone;
            a[0] = m[0];
            a[1] = m[1];
            a[2] = m[2];
            o[0] = p[0];
            o[1] = p[1];
            o[2] = p[2];
            if (px_ == 4) {
                a[3] = mx >= 0 || ix >= 0 ? 0 : 0xFF;
                o[3] = 0;
            }
        }
    }

    YDIB* target_;
    const YDIB& mask_;
    const YDIB& image_;
    Axis x_, y_;
    int x0_ = 0, x1_ = 0, y0_ = 0, y1_ = 0, px_ = 3;
    std::uint8_t maskBytes_[2][3] = {};
    std::vector<int> maskColumns_, imageColumns_;
    std::vector<std::uint8_t> andRow_, orRow_, byteTable_;
};

} // namespace

void YDIB_MaskedBlit(YDC* target, YDIB* mask, const YRect& dst, YDIB* image, const YRect& src) {
    if (!mask->Handle() || !image->Handle() || !target->Handle()) return;
    const Axis x{dst.left, Extent(dst.left, dst.right), src.left, Extent(src.left, src.right)};
    const Axis y{dst.top, Extent(dst.top, dst.bottom), src.top, Extent(src.top, src.bottom)};
    const int mode = GetStretchBltMode(target->Handle());
    // When shrinking, these two modes merge dropped pixels into the kept ones by AND or OR. Axis
    // picks a single source pixel, so that case is left to StretchBlt.
    const bool combining = mode == BLACKONWHITE || mode == WHITEONBLACK;
    const bool shrinks = x.sourceExtent > x.extent || y.sourceExtent > y.extent;
    YDIB* direct = DirectTarget(target);
    if (direct && DirectSources(*mask, *image) && !(combining && shrinks)) {
        DirectBlit(direct, *mask, *image, x, y).Run();
        return;
    }
    YMemDC maskDC(target);
    YMemDC imageDC(target);
    if (!maskDC.Handle() || !imageDC.Handle()) return;
    maskDC.Select(mask);
    imageDC.Select(image);
    // The mask must go first. A content byte 0x55 becomes 0 under AND 0x00, then 0x30 from the
    // image; a transparent one stays 0x55 through AND 0xFF and OR 0. In the reverse order the AND
    // would wipe out the content.
    YDC::StretchBlt(target, dst, &maskDC, src, SRCAND);
    YDC::StretchBlt(target, dst, &imageDC, src, SRCPAINT);
}
