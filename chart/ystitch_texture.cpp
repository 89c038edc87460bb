// Texture squares of the real view and their scaled, tinted copy.
#include "chart/ystitch_overlay.h"

#include "window/ydib.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Each band repeats the same layout 38 rows lower. The lowest square starts at row 24 and is 12
// high, so it ends at row 35 and bands do not overlap.
constexpr int kBandStep = 38;

struct Level {
    int size;
    int x0;
    int y0;
};

// Levels 2 to 9 and up.
constexpr Level kLevels[] = {
    {4, 1, 1},   {6, 1, 6},   {8, 22, 1},   {10, 1, 13},
    {12, 1, 24}, {14, 51, 1}, {16, 51, 16}, {20, 102, 1},
};

// Both ends count, so 3 to 7 is 5 and equal ends give 1. The result is at least 1, which lets it
// serve as a divisor.
int Extent(int a, int b) {
    return std::abs(b - a) + 1;
}

bool IsThread(int value) {
    return value >= 6 && value <= 254;
}

} // namespace

// The texture value acts as a brightness raised by 30 and capped at 255. Value 128 with channel
// 200 gives 158 * 200 / 256 = 123.
COLORREF YStitch_Tint(int value, COLORREF colour) {
    const int e = value < 226 ? value + 30 : 255;
    const auto channel = [e](int c) {
        const int product = e * c;
        return product >= 65536 ? 255 : product / 256;
    };
    return RGB(channel(GetRValue(colour)), channel(GetGValue(colour)), channel(GetBValue(colour)));
}

YRect YStitch_TextureRect(int level, int band) {
    if (level < 2) return {};
    // Level 5 picks index 3, the square of 10 at (1, 13); in band 1 it covers 1, 51 to 10, 60.
    // Levels above 9 share the last entry.
    const Level& l = kLevels[std::min(level, 9) - 2];
    const int y0 = l.y0 + band * kBandStep;
    return {l.x0, y0, l.x0 + l.size - 1, y0 + l.size - 1};
}

void YStitch_BlitTexture(YDIB* target, COLORREF thread, COLORREF fabric, const YDIB* texture,
                         int threadOffset, int fabricOffset, bool threadFlag, const YRect& dst,
                         const YRect& src, const YRect* clip) {
    if (!target || !texture || !texture->Bits() || texture->Width() <= 0 || texture->Height() <= 0)
        return;
    // The source is cut to the bitmap before the ratios are taken, so what remains is stretched
    // over the whole destination.
    const int right = std::min(src.right, texture->Width() - 1);
    const int bottom = std::min(src.bottom, texture->Height() - 1);
    const double rx = static_cast<double>(Extent(src.left, right)) / Extent(dst.left, dst.right);
    const double ry = static_cast<double>(Extent(src.top, bottom)) / Extent(dst.top, dst.bottom);
    YRect area{std::max(dst.left, 0), std::max(dst.top, 0),
               std::min(dst.right, target->Width() - 1),
               std::min(dst.bottom, target->Height() - 1)};
    if (clip)
        area = {std::max(area.left, clip->left), std::max(area.top, clip->top),
                std::min(area.right, clip->right), std::min(area.bottom, clip->bottom)};
    for (int i = area.top; i <= area.bottom; ++i) {
        // Steps count from dst, not from the clipped area, so a partial repaint picks the same
        // texels as a full one.
        const int y = src.top + static_cast<int>((i - dst.top) * ry);
        for (int j = area.left; j <= area.right; ++j) {
            const int x = src.left + static_cast<int>((j - dst.left) * rx);
            if (threadFlag) {
                const int v = static_cast<int>(texture->GetPixel(x + threadOffset, y));
                // A value outside the thread range lets the fabric show at this pixel, read at its
                // own offset.
                if (IsThread(v)) {
                    target->SetPixel(j, i, YStitch_Tint(v, thread));
                    continue;
                }
            }
            const int v = static_cast<int>(texture->GetPixel(x + fabricOffset, y));
            target->SetPixel(j, i, YStitch_Tint(v, fabric));
        }
    }
}
