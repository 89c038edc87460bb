// Rectangle copies and resampling: shrinking by span averages, enlarging by
// neighbour averages, and enlargement into blocks.
#include "imaging/yimagefilter.h"

#include <algorithm>
#include <vector>

namespace {

// Both edges belong to the rectangle, so left 0 and right 9 give 10. A right edge one short of the
// left gives 0, which Demagnify and Enlarge refuse.
int Width(const YRect& r) {
    return r.right - r.left + 1;
}

int Height(const YRect& r) {
    return r.bottom - r.top + 1;
}

// Channel sums of colours.
struct Sum {
    std::uint64_t r = 0, g = 0, b = 0, n = 0;
    void Add(COLORREF c) {
        r += GetRValue(c);
        g += GetGValue(c);
        b += GetBValue(c);
        ++n;
    }
    // Needs at least one Add, or it divides by zero. Each channel's mean is cut down to a whole
    // number.
    COLORREF Average() const {
        return RGB(static_cast<BYTE>(r / n), static_cast<BYTE>(g / n), static_cast<BYTE>(b / n));
    }
};

// Consecutive spans of source lines for each target line: from the end of the
// previous span + 1 (the first from truncate(scale x start)) to truncate(scale x (i + 1)).
struct Spans {
    std::vector<int> first, last; // last unlimited
    Spans(int targetCount, int targetStart, double scale) {
        int next = static_cast<int>(scale * targetStart);
        for (int i = 0; i < targetCount; ++i) {
            const int end = static_cast<int>(scale * (i + 1));
            first.push_back(next);
            last.push_back(end);
            next = end + 1;
        }
    }
};

} // namespace

void YDIB_CopyRect(YDIB* target, int tx, int ty, const YDIB& source, int sx0, int sy0, int sx1,
                   int sy1) {
    // An index means something only with its own colour table, so indexed sources are resolved to
    // colours. Deeper sources pass their raw value on unconverted.
    const bool indexed = source.BitsPerPixel() <= 8;
    for (int y = sy0; y <= sy1; ++y)
        for (int x = sx0; x <= sx1; ++x)
            target->SetPixel(tx + (x - sx0), ty + (y - sy0),
                             indexed ? source.GetColor(x, y) : source.GetPixel(x, y));
}

// Takes no Running of its own: the flag is shared by all filters, so the Demagnify or Enlarge
// started below would then be refused. The equal-size copy sends no progress.
bool YImageFilter_Resize::Run(YDIB* target, const YRect& targetRect, const YDIB& source,
                              const YRect& sourceRect) {
    const int w = Width(targetRect), h = Height(targetRect);
    const int sw = Width(sourceRect), sh = Height(sourceRect);
    if (w == sw && h == sh) {
        if (!HasPixels(*target) || !HasPixels(source)) return false;
        YDIB_CopyRect(target, targetRect.left, targetRect.top, source, sourceRect.left,
                      sourceRect.top, sourceRect.right, sourceRect.bottom);
        return true;
    }
    // The inner filter notifies the same owner, so it needs this filter's command id and switches
    // for the owner to recognise the messages.
    const auto handOn = [this](YImageFilter& filter) {
        filter.commandId = commandId;
        filter.beginEnd = beginEnd;
        filter.percentage = percentage;
    };
    bool done;
    // Both sides must shrink. A mixed change such as 100 x 100 to 50 x 200 goes to Enlarge, whose
    // spans work for either direction.
    if (w < sw && h < sh) {
        YImageFilter_Demagnify shrink(owner);
        handOn(shrink);
        done = shrink.Run(target, targetRect, source, sourceRect);
        // HasPixels set the code on the inner filter, which is about to be destroyed, so it is
        // carried back to the caller's object.
        errorCode = shrink.errorCode;
    } else {
        YImageFilter_Enlarge grow(owner);
        handOn(grow);
        done = grow.Run(target, targetRect, source, sourceRect);
        errorCode = grow.errorCode;
    }
    return done;
}

bool YImageFilter_Demagnify::Run(YDIB* target, const YRect& targetRect, const YDIB& source,
                                 const YRect& sourceRect) {
    Running running;
    if (running.Refused() || !HasPixels(*target) || !HasPixels(source)) return false;
    const int w = Width(targetRect), h = Height(targetRect);
    const int sw = Width(sourceRect), sh = Height(sourceRect);
    // Must come before the scales, which divide by the target's size.
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return false;
    const Spans rows(h, 0, static_cast<double>(sh) / h);
    const Spans cols(w, 0, static_cast<double>(sw) / w);
    const bool target24 = target->BitsPerPixel() == 24;
    const bool mono = target24 && source.BitsPerPixel() == 1;
    const bool direct = target24 && source.BitsPerPixel() == 24;
    // Progress goes out about five times for tall targets and at most every 50 rows for small
    // ones: 1000 rows report at 0, 20, 40, 60 and 80 percent.
    const int every = std::max(50, h / 5);
    ProgressBegin();
    for (int y = 0; y < h; ++y) {
        // Mono and 24-bit sources stop at the last line; others read it again.
        const int y0 = rows.first[y];
        const int y1 = mono || direct ? std::min(rows.last[y], sh - 1) : rows.last[y];
        for (int x = 0; x < w; ++x) {
            const int x0 = cols.first[x];
            const int x1 = mono || direct ? std::min(cols.last[x], sw - 1) : cols.last[x];
            // With a scale below 1 a span can be empty: at 0.5 the third is 2 to 1. The target
            // pixel then keeps its value, and the divisions by the count below are not reached
            // with zero.
            if (y0 > y1 || x0 > x1) continue;
            COLORREF colour;
            if (mono) {
                // Grey by the share of set bits, without the colour table: three set out of four
                // give 765 / 4 = 191 in all three channels.
                std::uint64_t set = 0, n = 0;
                for (int sy = y0; sy <= y1; ++sy)
                    for (int sx = x0; sx <= x1; ++sx, ++n)
                        set += source.GetPixel(sourceRect.left + sx, sourceRect.top + sy) ? 1 : 0;
                colour = static_cast<BYTE>(set * 255 / n) * 0x010101u;
            } else {
                Sum sum;
                for (int sy = y0; sy <= y1; ++sy)
                    for (int sx = x0; sx <= x1; ++sx)
                        sum.Add(direct
                                    ? source.GetRGB24(sourceRect.left + sx, sourceRect.top + sy)
                                    : source.GetColor(sourceRect.left + sx, sourceRect.top + sy));
                colour = sum.Average();
            }
            target->SetPixel(targetRect.left + x, targetRect.top + y, colour);
        }
        // The owner's handler, paint and timers can run inside this call, while the target is only
        // partly written.
        if (y % every == 0) Progress(y * 100 / h);
    }
    ProgressEnd();
    return true;
}

bool YImageFilter_Enlarge::Run(YDIB* target, const YRect& targetRect, const YDIB& source,
                               const YRect& sourceRect) {
    Running running;
    if (running.Refused() || !HasPixels(*target) || !HasPixels(source)) return false;
    const int w = Width(targetRect), h = Height(targetRect);
    const int sw = Width(sourceRect), sh = Height(sourceRect);
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0) return false;
    const double rx = static_cast<double>(sw) / w, ry = static_cast<double>(sh) / h;
    ProgressBegin();
    for (int y = 0; y < h; ++y) {
        // Neighbouring spans share lines here, unlike in Demagnify. From 2 columns to 4 the ratio
        // is 0.5: column 0 takes source 0, column 1 averages 0 and 1, column 2 takes 1. The end is
        // never below the start, so the sum is never empty.
        const int y0 = static_cast<int>(ry * y), y1 = static_cast<int>(ry * (y + 1));
        for (int x = 0; x < w; ++x) {
            const int x0 = static_cast<int>(rx * x), x1 = static_cast<int>(rx * (x + 1));
            Sum sum;
            for (int sy = y0; sy <= y1; ++sy)
                for (int sx = x0; sx <= x1; ++sx)
                    sum.Add(source.GetColor(sourceRect.left + sx, sourceRect.top + sy));
            target->SetPixel(targetRect.left + x, targetRect.top + y, sum.Average());
        }
        if (y % 20 == 0) Progress(y * 100 / h);
    }
    ProgressEnd();
    return true;
}

bool YDIB_ZoomBlocks(int* status, YDIB* target, const YDIB& source, YWin0* progress,
                     const YRect& sourceRect, const YPoint& origin, int n) {
    const auto fail = [status](int code) {
        if (status) *status = code;
        return false;
    };
    if (!target->Bits() || !source.Bits()) return fail(1);
    // In one picture the blocks would overwrite source pixels that are still to be read.
    if (target == &source) return fail(2);
    // A plain base filter, used only to send progress; its Run is not called.
    YImageFilter notifier(progress);
    YImageFilter::Running running;
    if (running.Refused()) return fail(3);
    if (status) *status = 0;
    notifier.ProgressBegin();
    const int rows = Height(sourceRect);
    for (int r = 0; r < rows; ++r) {
        const int sy = sourceRect.top + r;
        for (int sx = sourceRect.left; sx <= sourceRect.right; ++sx) {
            const COLORREF colour = source.GetColor(sx, sy);
            // With n = 3 the third source column fills target columns origin.x + 6 to origin.x +
            // 8.
            const int bx = origin.x + (sx - sourceRect.left) * n, by = origin.y + r * n;
            for (int dy = 0; dy < n; ++dy)
                for (int dx = 0; dx < n; ++dx)
                    target->SetPixel(bx + dx, by + dy, colour);
        }
        if (r % 20 == 0) notifier.Progress(r * 100 / rows);
    }
    notifier.ProgressEnd();
    return true;
}
