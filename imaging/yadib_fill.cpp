// Four-connected flood fill with a growable queue of pending spans: each span
// is a run of a row already filled, with the direction of the row still to be
// scanned. Every pixel is written once, so no seed is ever dropped and the
// queue, not the call depth, holds the work. Taken first in, first out, the
// pending spans are a front moving through the region, which on ragged
// regions stays far smaller than a last-in-first-out stack.
#include "imaging/yadib_draw.h"

#include "imaging/yadib_draw_internal.h"
#include "imaging/yadib_rows.h"

#include <algorithm>
#include <deque>

namespace {

template <class Px> class SpanFill {
public:
    SpanFill(YDIB* plane, std::uint32_t old, std::uint32_t value)
        : plane_(plane), width_(plane->Width()), height_(plane->Height()), old_(old),
          value_(value) {}

    void Run(int x, int y) {
        minX_ = maxX_ = x;
        minY_ = maxY_ = y;
        Push(x, x, y, 1);
        Push(x, x, y - 1, -1);
        while (!pending_.empty()) {
            const Span s = pending_.front();
            pending_.pop_front();
            Scan(s);
        }
    }

    YRect Bounds() const {
        YRect r;
        r.Set(minX_, minY_, maxX_, maxY_);
        return r;
    }

private:
    struct Span {
        int x1, x2, y, dy;
    };

    void Push(int x1, int x2, int y, int dy) {
        if (y >= 0 && y < height_) pending_.push_back({x1, x2, y, dy});
    }

    bool Open(const std::uint8_t* row, int x) const { return Px::Load(row, x) == old_; }

    void Mark(int from, int to, int y) {
        minX_ = std::min(minX_, from);
        maxX_ = std::max(maxX_, to);
        minY_ = std::min(minY_, y);
        maxY_ = std::max(maxY_, y);
    }

    // Fills the open runs of row s.y that touch s.x1..s.x2 and queues the rows
    // beside each run: the next row in the span's direction always, the row it
    // came from where the run overhangs the span.
    void Scan(Span s) {
        std::uint8_t* row = plane_->RowBits(s.y);
        int x1 = s.x1;
        int x = x1;
        if (Open(row, x)) {
            while (x > 0 && Open(row, x - 1))
                Px::Store(row, --x, value_);
            if (x < x1) Push(x, x1 - 1, s.y - s.dy, -s.dy);
        }
        while (x1 <= s.x2) {
            while (x1 < width_ && Open(row, x1))
                Px::Store(row, x1++, value_);
            if (x1 > x) {
                Mark(x, x1 - 1, s.y);
                Push(x, x1 - 1, s.y + s.dy, s.dy);
            }
            if (x1 - 1 > s.x2) Push(s.x2 + 1, x1 - 1, s.y - s.dy, -s.dy);
            ++x1;
            while (x1 < s.x2 && !Open(row, x1))
                ++x1;
            x = x1;
        }
    }

    YDIB* plane_;
    int width_;
    int height_;
    std::uint32_t old_;
    std::uint32_t value_;
    std::deque<Span> pending_;
    int minX_ = 0, maxX_ = 0, minY_ = 0, maxY_ = 0;
};

} // namespace

void YADIB_FloodFill(YDIB* plane, std::uint32_t value, YRect* result, int x, int y) {
    if (!yadibdraw::Drawable(plane) || x < 0 || y < 0 || x >= plane->Width() ||
        y >= plane->Height())
        return;
    const std::uint32_t old = plane->GetPixel(x, y);
    const std::uint32_t stored = yadibrows::StoredValue(plane->BitsPerPixel(), value);
    if (old == stored) return;
    yadibrows::WithPixelType(plane->BitsPerPixel(), [&](auto pixel) {
        SpanFill<decltype(pixel)> fill(plane, old, stored);
        fill.Run(x, y);
        if (result) *result = fill.Bounds();
    });
}
