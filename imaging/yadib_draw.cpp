// Dots, spans, patterned lines, rectangles, frames and box fills. Coordinates
// are widened to 64 bits so that no corner, cell product or step overflows.
#include "imaging/yadib_draw.h"

#include "imaging/yadib_draw_internal.h"
#include "imaging/yadib_rows.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace yadibrows {

// Turns shapes into runs of equal pixels on one plane. Drawing ends in FillPixels, which clips a
// 64-bit rectangle to the plane and passes int columns to FillRow; FillRow checks no bounds and
// needs 0 <= x0 <= x1 inside the row. Lines first convert their end points to cells, then pick
// cells by step number, and rectangles and frames are made of such lines. Because a pattern is
// looked up by step, no pattern state passes from one line to the next. A depth that FillRow does
// not list writes nothing.
void FillRow(std::uint8_t* row, int bitsPerPixel, int x0, int x1, std::uint32_t value) {
    switch (bitsPerPixel) {
    case 1: {
        const bool on = value != 0;
        int x = x0;
        for (; x <= x1 && (x & 7); ++x)
            Pixel1::Store(row, x, on);
        // Whole bytes are set at once between the single pixels at both ends. For 3 to 20, pixels
        // 3 to 7 go singly, one byte covers 8 to 15, and the last loop takes 16 to 20.
        if (x + 7 <= x1) {
            const int bytes = (x1 + 1 - x) >> 3;
            std::memset(row + (x >> 3), on ? 0xFF : 0, static_cast<std::size_t>(bytes));
            x += bytes << 3;
        }
        for (; x <= x1; ++x)
            Pixel1::Store(row, x, on);
        break;
    }
    case 4:
        for (int x = x0; x <= x1; ++x)
            Pixel4::Store(row, x, value);
        break;
    case 8:
        std::memset(row + x0, static_cast<int>(value & 0xFF),
                    static_cast<std::size_t>(x1 - x0 + 1));
        break;
    case 16:
        for (int x = x0; x <= x1; ++x)
            Pixel16::Store(row, x, value);
        break;
    case 24:
        for (int x = x0; x <= x1; ++x)
            Pixel24::Store(row, x, value);
        break;
    case 32: {
        std::uint8_t pixel[4];
        Pixel32::Store(pixel, 0, value);
        for (int x = x0; x <= x1; ++x)
            std::memcpy(row + 4 * static_cast<std::size_t>(x), pixel, 4);
        break;
    }
    default:
        break;
    }
}

} // namespace yadibrows

namespace yadibdraw {

int CellOf(int cellSize) {
    return cellSize == 2 ? 2 : 1;
}

std::int64_t CellIndex(int v, int c) {
    const std::int64_t p = v;
    // Plain division would round negative values towards zero and make the cell at 0 too wide.
    // Here -3 with size 2 gives -(4 / 2) = -2, and -4 gives -2 as well.
    return p >= 0 ? p / c : -((-p + c - 1) / c);
}

bool Drawable(const YDIB* plane) {
    return plane && plane->Bits() && plane->Width() > 0 && plane->Height() > 0;
}

// The outputs are written only on success, so callers must not read them after false. An empty or
// reversed range fails as well as one beside the plane.
bool ClipRange(std::int64_t from, std::int64_t to, int extent, int* lo, int* hi) {
    from = std::max<std::int64_t>(from, 0);
    to = std::min<std::int64_t>(to, extent - 1);
    if (from > to) return false;
    *lo = static_cast<int>(from);
    *hi = static_cast<int>(to);
    return true;
}

void FillPixels(YDIB* plane, std::uint32_t value, std::int64_t x1, std::int64_t y1, std::int64_t x2,
                std::int64_t y2) {
    int c0, c1, r0, r1;
    if (!ClipRange(x1, x2, plane->Width(), &c0, &c1) ||
        !ClipRange(y1, y2, plane->Height(), &r0, &r1))
        return;
    for (int y = r0; y <= r1; ++y)
        yadibrows::FillRow(plane->RowBits(y), plane->BitsPerPixel(), c0, c1, value);
}

void PutCell(YDIB* plane, std::uint32_t value, std::int64_t cx, std::int64_t cy, int c) {
    // Cell 3 with size 2 covers pixels 6 and 7. A cell half outside the plane is cut by
    // FillPixels, not dropped.
    FillPixels(plane, value, cx * c, cy * c, cx * c + c - 1, cy * c + c - 1);
}

void PutSpan(YDIB* plane, std::uint32_t value, std::int64_t cx1, std::int64_t cy, std::int64_t cx2,
             int c) {
    if (cx1 > cx2) return;
    FillPixels(plane, value, cx1 * c, cy * c, cx2 * c + c - 1, cy * c + c - 1);
}

void Pattern::Advance() {
    bit_ <<= 1;
    // With length 15 the bit runs 1, 2, 4, 8 and then returns to 1. Shifted out of the 32 bits it
    // becomes 0, which also restarts it.
    if (!(bit_ & length_)) bit_ = 1;
}

// Counts the unbroken run of length bits from bit 1 up; bit 0 is not tested because the bit
// returns there in any case. Length 15 gives 4, length 0 gives 1, and 11 gives 2 since bit 2 is
// clear. The bound of 32 keeps the shift defined.
int Pattern::Period() const {
    int period = 1;
    while (period < 32 && (length_ >> period) & 1)
        ++period;
    return period;
}

bool Pattern::OnAt(std::int64_t step) const {
    return (value_ >> (step % period_)) & 1;
}

} // namespace yadibdraw

using namespace yadibdraw;

namespace {

constexpr int kMaxInt = std::numeric_limits<int>::max();
constexpr int kMinInt = std::numeric_limits<int>::min();

} // namespace

void YADIB_PlotDot(YDIB* plane, std::uint32_t value, int x, int y, int cellSize) {
    if (!Drawable(plane)) return;
    const int c = CellOf(cellSize);
    // The block starts at the pixel itself, not on the cell grid: x = 3 with size 2 covers 3 and
    // 4, where a line would paint 2 and 3.
    FillPixels(plane, value, x, y, std::int64_t{x} + c - 1, std::int64_t{y} + c - 1);
}

void YADIB_DrawSpan(YDIB* plane, std::uint32_t value, int x1, int y, int x2, int cellSize) {
    if (!Drawable(plane)) return;
    // The arguments are cell numbers already and skip CellIndex: 2 to 4 with size 2 fills pixels 4
    // to 9.
    PutSpan(plane, value, x1, y, x2, CellOf(cellSize));
}

// The line's cells by the index i along its major axis: the major coordinate
// moves one cell a step and the minor one has moved floor((2 m i + M) / 2M)
// cells (M and m the major and minor extents), which is where the error term
// of the stepwise walk puts it. Only the steps whose major coordinate lies on
// the plane are walked, so far-away end points cost nothing.
void YADIB_DrawLine(YDIB* plane, std::uint32_t value, int cellSize, std::uint32_t patternValue,
                    std::uint32_t patternLength, int x1, int y1, int x2, int y2) {
    if (!Drawable(plane)) return;
    const int c = CellOf(cellSize);
    const std::int64_t sx = CellIndex(x1, c), sy = CellIndex(y1, c);
    const std::int64_t ex = CellIndex(x2, c), ey = CellIndex(y2, c);
    const Pattern pattern(patternValue, patternLength);
    if ((patternValue & 1) && (patternLength & 1)) PutCell(plane, value, sx, sy, c);
    if (sx == ex && sy == ey) {
        PutCell(plane, value, sx, sy, c);
        return;
    }
    // A tie counts as x-major. Either way minor <= major, which the single correction in the loop
    // depends on.
    const bool yMajor = std::llabs(ey - sy) > std::llabs(ex - sx);
    const std::int64_t maj0 = yMajor ? sy : sx, min0 = yMajor ? sx : sy;
    const std::int64_t majDelta = yMajor ? ey - sy : ex - sx;
    const std::int64_t minDelta = yMajor ? ex - sx : ey - sy;
    const std::int64_t major = std::llabs(majDelta), minor = std::llabs(minDelta);
    const std::int64_t majStep = majDelta > 0 ? 1 : -1;
    const std::int64_t minStep = (minDelta > 0) - (minDelta < 0);
    const std::int64_t extent = yMajor ? plane->Height() : plane->Width();
    // Rounds up so that a partly visible last cell counts: extent 5 with size 2 gives last = 2.
    const std::int64_t last = (extent + c - 1) / c - 1;
    // Solves 0 <= maj0 + majStep * i <= last for i. Going up from -100 with last = 9, a long
    // enough line walks steps 100 to 109. A line wholly beside the plane gives from > to.
    const std::int64_t from = std::max<std::int64_t>(0, majStep > 0 ? -maj0 : maj0 - last);
    const std::int64_t to = std::min(major, majStep > 0 ? last - maj0 : maj0);
    if (from <= to) {
        using Wide = unsigned __int128;
        // Both factors can exceed 32 bits, as extents reach nearly 2^32 and one is doubled, so the
        // product may not fit in 64 bits.
        const Wide start =
            static_cast<Wide>(2 * minor) * static_cast<Wide>(from) + static_cast<Wide>(major);
        const auto span = static_cast<Wide>(2 * major);
        auto moved = static_cast<std::int64_t>(start / span);
        auto rest = static_cast<std::int64_t>(start % span);
        // The quotient and remainder continue the walk as if it had begun at step 0. For major 4
        // and minor 1, rest starts at 4 of 8, and the minor offsets are 0, 0, 1, 1, 1.
        for (std::int64_t i = from; i <= to; ++i) {
            // Using i itself keeps the pattern in phase when the first steps are clipped away.
            if (pattern.OnAt(i)) {
                const std::int64_t a = maj0 + majStep * i, b = min0 + minStep * moved;
                PutCell(plane, value, yMajor ? b : a, yMajor ? a : b, c);
            }
            rest += 2 * minor;
            if (rest >= 2 * major) {
                rest -= 2 * major;
                ++moved;
            }
        }
    }
    // Gives the end cell a second chance: with major 4 the loop tests it at step 4 and this line
    // at step 5, and either paints it.
    if (pattern.OnAt(major + 1)) PutCell(plane, value, ex, ey, c);
}

void YADIB_DrawRect(YDIB* plane, std::uint32_t value, int cellSize, std::uint32_t patternValue,
                    std::uint32_t patternLength, int left, int top, int right, int bottom) {
    const auto side = [&](int xa, int ya, int xb, int yb) {
        YADIB_DrawLine(plane, value, cellSize, patternValue, patternLength, xa, ya, xb, yb);
    };
    // The sides run round the rectangle, each ending where the next starts, so a corner is tested
    // by two lines and painted if either pattern allows it.
    side(left, top, right, top);
    side(right, top, right, bottom);
    side(right, bottom, left, bottom);
    side(left, bottom, left, top);
}

void YADIB_DrawFrame(int count, YDIB* plane, std::uint32_t value, int cellSize,
                     std::uint32_t patternValue, std::uint32_t patternLength, int left, int top,
                     int right, int bottom) {
    for (int pass = 0; pass < count; ++pass) {
        YADIB_DrawRect(plane, value, cellSize, patternValue, patternLength, left, top, right,
                       bottom);
        // Stops before a coordinate would overflow. The inset is one pixel, not one cell, so with
        // size 2 a left of 0 and then 1 falls in the same cell column.
        if (left == kMaxInt || top == kMaxInt || right == kMinInt || bottom == kMinInt) return;
        ++left;
        ++top;
        --right;
        --bottom;
    }
}

void YADIB_FillBox(YDIB* plane, std::uint32_t value, int x1, int y1, int x2, int y2) {
    if (!Drawable(plane)) return;
    FillPixels(plane, value, x1, y1, x2, y2);
}

void YPBox_ParseBitPattern(const char* text, std::uint32_t* value, std::uint32_t* length) {
    *value = 0;
    *length = 0;
    if (!text) {
        *value = 255;
        *length = 255;
        return;
    }
    // The first character is bit 0 and so the first step: "1101" gives value 11 and length 15,
    // drawn as on, on, off, on. The limit of 32 also keeps the shifts in range.
    for (int i = 0; i < 32 && text[i]; ++i) {
        *length |= std::uint32_t{1} << i;
        if (text[i] == '1') *value |= std::uint32_t{1} << i;
    }
}
