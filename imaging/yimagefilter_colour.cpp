// Colour division, colour picking, nearest-colour and exact replacement, and
// the occurrence test.
#include "imaging/yimagefilter.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

namespace {

// A box of the colour division: a range per channel. Below a box with pixels
// the children's pixels are a part of the parent's, so each box works on the
// packed pixels [begin, end), reordered in place so that the first child's come
// first. A box without pixels can have children with pixels again (its ranges
// are inverted, and its children's are not): below it every box scans them all.
struct Box {
    int lo[3];
    int hi[3];
};

// How often each value of each channel occurs among a box's pixels.
struct Histogram {
    std::uint32_t count[3][256] = {};
    void Add(const std::uint8_t* p) {
        ++count[0][p[0]];
        ++count[1][p[1]];
        ++count[2][p[2]];
    }
};

// What a box's pixels add up to: count, sums, squares, smallest and largest.
// The smallest start at the box's maximum and the largest at its minimum.
struct Stats {
    std::size_t n = 0;
    std::uint64_t sum[3] = {0, 0, 0}, squares[3] = {0, 0, 0};
    int smallest[3], largest[3];

    Stats(const Box& box, const Histogram& histogram) {
        for (int c = 0; c < 3; ++c) {
            smallest[c] = box.hi[c];
            largest[c] = box.lo[c];
            std::size_t k = 0;
            for (int v = 0; v < 256; ++v) {
                const std::uint64_t m = histogram.count[c][v];
                if (!m) continue;
                k += m;
                sum[c] += m * v;
                squares[c] += m * v * v;
                smallest[c] = std::min(smallest[c], v);
                largest[c] = std::max(largest[c], v);
            }
            n = k;
        }
    }
};

struct Division {
    std::uint8_t* pixels; // red, green, blue per pixel
    std::size_t count;
    int maxDepth;
    YColTableList* out;

    static bool Inside(const Box& box, const std::uint8_t* p) {
        for (int c = 0; c < 3; ++c)
            if (p[c] < box.lo[c] || p[c] > box.hi[c]) return false;
        return true;
    }

    Stats ScanAll(const Box& box) const {
        Histogram histogram;
        for (std::size_t i = 0; i < count; ++i)
            if (Inside(box, pixels + 3 * i)) histogram.Add(pixels + 3 * i);
        return Stats(box, histogram);
    }

    // A box by the statistics of its pixels, which are [begin, end) or, with
    // scanAll, found by scanning every pixel.
    void Split(const Stats& stats, std::size_t begin, std::size_t end, int depth, bool scanAll) {
        const std::size_t n = stats.n;
        int mean[3];
        for (int c = 0; c < 3; ++c)
            mean[c] = std::min(255, n ? static_cast<int>(stats.sum[c] / n)
                                      : (stats.smallest[c] + stats.largest[c]) / 2);
        // Variances compared exactly: n^2 times the variance is n * sum(v^2) - sum(v)^2.
        int channel = 2;
        if (n) {
            unsigned __int128 v[3];
            for (int c = 0; c < 3; ++c)
                v[c] = static_cast<unsigned __int128>(n) * stats.squares[c] -
                       static_cast<unsigned __int128>(stats.sum[c]) * stats.sum[c];
            if (v[0] > v[1] && v[0] > v[2])
                channel = 0;
            else if (v[1] > v[0] && v[1] > v[2])
                channel = 1;
        }
        if (depth >= maxDepth) {
            out->AppendColour(RGB(static_cast<BYTE>(mean[0]), static_cast<BYTE>(mean[1]),
                                  static_cast<BYTE>(mean[2])));
            return;
        }
        const int s = mean[channel];
        Box first, second;
        for (int c = 0; c < 3; ++c) {
            first.lo[c] = second.lo[c] = stats.smallest[c];
            first.hi[c] = second.hi[c] = stats.largest[c];
        }
        first.hi[channel] = std::max(s - 1, 0);
        second.lo[channel] = s;
        if (scanAll || n == 0) {
            Split(ScanAll(first), 0, 0, depth + 1, true);
            Split(ScanAll(second), 0, 0, depth + 1, true);
            return;
        }
        // The first child's pixels to the front, each child's statistics on the
        // way; with s = 0 the second child (values from 0 up) holds every pixel
        // of the box again.
        const int firstTop = first.hi[channel];
        auto low = std::make_unique<Histogram>(), high = std::make_unique<Histogram>();
        std::size_t mid = begin;
        for (std::size_t i = begin; i < end; ++i) {
            std::uint8_t* p = pixels + 3 * i;
            if (p[channel] <= firstTop) {
                low->Add(p);
                if (i != mid) std::swap_ranges(p, p + 3, pixels + 3 * mid);
                ++mid;
            } else {
                high->Add(p);
            }
        }
        const Stats lowStats(first, *low), highStats(second, *high);
        low.reset();
        high.reset();
        Split(lowStats, begin, mid, depth + 1, false);
        Split(s == 0 ? stats : highStats, s == 0 ? begin : mid, end, depth + 1, false);
    }
};

constexpr int kPickDistance2 = 80 * 80;

int Distance2(COLORREF a, COLORREF b) {
    const int dr = GetRValue(a) - GetRValue(b);
    const int dg = GetGValue(a) - GetGValue(b);
    const int db = GetBValue(a) - GetBValue(b);
    return dr * dr + dg * dg + db * db;
}

} // namespace

bool YImageFilter_DivC::Run(const YDIB& picture, int levels, YColTableList* out) {
    out->Clear();
    Running running;
    // 2^levels colours: more than 2^16 is no colour reduction.
    if (running.Refused() || picture.BitsPerPixel() != 24 || levels < 0 || levels > 16)
        return false;
    if (!HasPixels(picture)) return false;
    const std::size_t w = static_cast<std::size_t>(picture.Width());
    const std::size_t h = static_cast<std::size_t>(picture.Height());
    std::vector<std::uint8_t> packed;
    try {
        packed.resize(w * h * 3);
    } catch (const std::bad_alloc&) {
        return false;
    }
    ProgressBegin();
    for (std::size_t y = 0; y < h; ++y) {
        const std::uint8_t* row = picture.RowBits(static_cast<int>(y));
        std::uint8_t* p = packed.data() + 3 * w * y;
        for (std::size_t x = 0; x < w; ++x, row += 3, p += 3) {
            p[0] = row[2];
            p[1] = row[1];
            p[2] = row[0];
        }
    }
    Division division{packed.data(), w * h, levels, out};
    const Box whole{{0, 0, 0}, {255, 255, 255}};
    division.Split(division.ScanAll(whole), 0, w * h, 0, false);
    packed.clear();
    packed.shrink_to_fit();
    ProgressEnd();
    return true;
}

bool YImageFilter_PickCol::Run(YColTableList* list, const YDIB& picture) {
    Running running;
    if (running.Refused() || !HasPixels(picture)) return false;
    ProgressBegin();
    const int h = picture.Height(), w = picture.Width();
    int last = 0; // the list item that answered the previous pixel
    COLORREF previous = 0;
    bool havePrevious = false;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const COLORREF colour = picture.GetColor(x, y);
            // A colour just taken or just matched is near its item again.
            if (havePrevious && colour == previous) continue;
            previous = colour;
            havePrevious = true;
            const int n = list->GetCount();
            bool near = false;
            for (int k = 0; k < n && !near; ++k) {
                const int i = (last + k) % n;
                if (Distance2(colour, list->ColourAt(i)) <= kPickDistance2) {
                    near = true;
                    last = i;
                }
            }
            if (!near) {
                list->AppendColour(colour);
                last = list->GetCount() - 1;
            }
        }
        if (y % 20 == 0) Progress(y * 100 / h);
    }
    ProgressEnd();
    return true;
}

bool YImageFilter_ReplaceC::Run(YDIB* target, const YDIB& source, const YColTableList& list) {
    Running running;
    if (running.Refused() || !HasPixels(*target) || !HasPixels(source)) return false;
    if (target->BitsPerPixel() != 24 || source.BitsPerPixel() != 24 ||
        target->Width() != source.Width() || target->Height() != source.Height())
        return false;
    const YColTableNearest nearest(list);
    ProgressBegin();
    const int h = source.Height(), w = source.Width();
    COLORREF from = 0, to = 0;
    bool cached = false;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const COLORREF colour = source.GetRGB24(x, y);
            if (!cached || colour != from) {
                nearest.Find(colour, &to);
                from = colour;
                cached = true;
            }
            target->SetPixel24(x, y, to);
        }
        if (y % 20 == 0) Progress(y * 100 / h);
    }
    ProgressEnd();
    return true;
}

bool YImageFilter_Replace::Run(YDIB* picture) {
    Running running;
    if (running.Refused()) return false;
    const auto wanted = static_cast<std::uint32_t>(find);
    for (int y = 0; y < picture->Height(); ++y)
        for (int x = 0; x < picture->Width(); ++x)
            if (picture->GetPixel(x, y) == wanted)
                picture->SetPixel(x, y, static_cast<std::uint32_t>(set));
    return true;
}

bool YDIB_HasColor(const YDIB& picture, COLORREF colour) {
    if (!picture.Bits()) return false;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x)
            if (picture.GetColor(x, y) == colour) return true;
    return false;
}
