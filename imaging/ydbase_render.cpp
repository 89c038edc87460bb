// The whole picture through the paint pipeline into a picture of its own, band
// by band: every layer is placed from the scroll origin, so bands composed at
// scroll position 0 join into the picture a window showing all of it would show.
#include "imaging/ydbase.h"

#include "window/ydc.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr long long kBandBytes = 4 << 20;

} // namespace

bool YDBase::RenderPicture(YDIB& out, int bandRows) {
    const YSize size = GetImageSize();
    if (!GetBaseImage() || size.width <= 0 || size.height <= 0) return false;
    const YPoint kept = scroll_;
    scroll_ = {0, 0};
    const int width = ViewX(size.width), height = ViewY(size.height);
    const int c = CellSize();
    int rows = bandRows;
    if (rows <= 0) {
        const long long rowBytes = 3LL * std::max(width, 1) * std::max(ZoomY(), 1.0);
        rows = static_cast<int>(std::clamp(kBandBytes / rowBytes, 1LL, 1LL << 20));
    }
    rows = std::max(c, rows / c * c);
    const int bandHeight = ViewY(rows) + 1;
    bool done = width > 0 && height > 0 && out.Allocate(24, width, height);
    backBuffer_.Release();
    done = done && backBuffer_.CreateScreen(24, width, std::min(bandHeight, height));
    for (int y0 = 0; done && y0 < size.height; y0 += rows) {
        const int y1 = std::min(y0 + rows, size.height) - 1;
        const int top = ViewY(y0), bottom = ViewY(y1 + 1);
        const YRect buffer{0, 0, width - 1, bottom - top - 1};
        {
            YMemDC mem(static_cast<YDC*>(nullptr));
            mem.Select(&backBuffer_);
            ComposeLayers(&mem, {0, y0, size.width - 1, y1}, buffer);
            mem.DeselectAll(false);
        }
        for (int y = 0; y < bottom - top && top + y < height; ++y)
            std::memcpy(out.RowBits(top + y), backBuffer_.RowBits(y),
                        static_cast<std::size_t>(width) * 3);
    }
    scroll_ = kept;
    backBuffer_.Release();
    ResizeBackBuffer();
    if (!done) out.Release();
    return done;
}
