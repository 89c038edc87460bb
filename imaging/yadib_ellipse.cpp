// Ellipses of cells: a walk over the first quadrant from the top of the
// ellipse to its side, mirrored onto two centres per axis. The decision sums
// are compared unsigned in 128 bits, so no size that an int can give overflows.
#include "imaging/yadib_draw.h"

#include "imaging/yadib_draw_internal.h"

#include <algorithm>
#include <utility>

using namespace yadibdraw;

namespace {

using Wide = unsigned __int128;

Wide Square(std::int64_t v) {
    const Wide m = static_cast<Wide>(v < 0 ? -v : v);
    return m * m;
}

class EllipseWalk {
public:
    EllipseWalk(YDIB* plane, std::uint32_t value, int c, bool fill, Pattern pattern)
        : plane_(plane), value_(value), c_(c), fill_(fill), pattern_(pattern) {}

    void Run(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2) {
        const std::int64_t w = x2 - x1, h = y2 - y1;
        a_ = w / 2;
        b_ = h / 2;
        xl_ = x1 + a_;
        xr_ = xl_ + w % 2;
        yt_ = y1 + b_;
        yb_ = yt_ + h % 2;
        a2_ = Square(a_);
        b2_ = Square(b_);
        limit_ = 2 * a2_ * b2_;
        Walk();
        Flush();
    }

private:
    // b² X² + a² Y², the part of f(X, Y) = b² X² + a² Y² - a² b² that varies.
    Wide Level(std::int64_t x, std::int64_t y) const { return b2_ * Square(x) + a2_ * Square(y); }
    // f(p) + f(q) < 0.
    bool Inside(std::int64_t px, std::int64_t py, std::int64_t qx, std::int64_t qy) const {
        return Level(px, py) + Level(qx, qy) < limit_;
    }

    // The quadrant from (0, b) down to the row of the centres. A walk that
    // reaches that row short of the side (flat ellipses) goes on along it, and
    // it never goes below it, so a one-row ellipse stays in its row.
    void Walk() {
        std::int64_t x = 0, y = b_;
        for (bool stop = false;;) {
            Emit(x, y);
            if (stop) break;
            const std::int64_t lastX = x, lastY = y;
            if (Inside(x + 1, y, x + 1, y - 1)) {
                ++x;
            } else if (Inside(x, y - 1, x + 1, y - 1)) {
                ++x;
                --y;
            } else {
                --y;
            }
            if (y < 1) stop = true;
            if (y < 0) y = 0;
            if (x == lastX && y == lastY) break;
        }
        while (x < a_)
            Emit(++x, 0);
    }

    void Emit(std::int64_t x, std::int64_t y) {
        if (fill_) {
            // Points of one row come with a growing x: only the widest span counts.
            if (pending_ && y != pendingY_) Flush();
            pending_ = true;
            pendingX_ = x;
            pendingY_ = y;
            return;
        }
        if (pattern_.On()) {
            PutCell(plane_, value_, xr_ + x, yb_ + y, c_);
            PutCell(plane_, value_, xl_ - x, yb_ + y, c_);
            PutCell(plane_, value_, xr_ + x, yt_ - y, c_);
            PutCell(plane_, value_, xl_ - x, yt_ - y, c_);
        }
        pattern_.Advance();
    }

    void Flush() {
        if (!pending_) return;
        pending_ = false;
        PutSpan(plane_, value_, xl_ - pendingX_, yb_ + pendingY_, xr_ + pendingX_, c_);
        PutSpan(plane_, value_, xl_ - pendingX_, yt_ - pendingY_, xr_ + pendingX_, c_);
    }

    YDIB* plane_;
    std::uint32_t value_;
    int c_;
    bool fill_;
    Pattern pattern_;
    std::int64_t a_ = 0, b_ = 0, xl_ = 0, xr_ = 0, yt_ = 0, yb_ = 0;
    Wide a2_ = 0, b2_ = 0, limit_ = 0;
    bool pending_ = false;
    std::int64_t pendingX_ = 0, pendingY_ = 0;
};

} // namespace

void YADIB_EllipseCore(YDIB* plane, std::uint32_t value, int cellSize, bool fill,
                       std::uint32_t patternValue, std::uint32_t patternLength, int x1, int y1,
                       int x2, int y2) {
    if (!Drawable(plane)) return;
    const int c = CellOf(cellSize);
    std::int64_t cx1 = CellIndex(x1, c), cy1 = CellIndex(y1, c);
    std::int64_t cx2 = CellIndex(x2, c), cy2 = CellIndex(y2, c);
    if (cx1 > cx2) std::swap(cx1, cx2);
    if (cy1 > cy2) std::swap(cy1, cy2);
    // Every cell lies inside the cell rectangle.
    if (cx2 * c + c - 1 < 0 || cy2 * c + c - 1 < 0 || cx1 * c >= plane->Width() ||
        cy1 * c >= plane->Height())
        return;
    EllipseWalk(plane, value, c, fill, Pattern(patternValue, patternLength))
        .Run(cx1, cy1, cx2, cy2);
}

void YADIB_DrawEllipse(YDIB* plane, std::uint32_t value, int cellSize, std::uint32_t patternValue,
                       std::uint32_t patternLength, int x1, int y1, int x2, int y2) {
    YADIB_EllipseCore(plane, value, cellSize, false, patternValue, patternLength, x1, y1, x2, y2);
}

void YADIB_FillEllipse(YDIB* plane, std::uint32_t value, int cellSize, int x1, int y1, int x2,
                       int y2) {
    YADIB_EllipseCore(plane, value, cellSize, true, 1, 1, x1, y1, x2, y2);
}
