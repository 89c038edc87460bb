// The document's thumbnail: the chart as the view shows it at zoom 2, made at
// the thumbnail's own size.
#include "chart/ychartdoc.h"

#include "imaging/yimagefilter.h"
#include "window/ydc.h"
#include "window/ygraphics.h"

#include <algorithm>

namespace {

constexpr int kThumbnailZoom = 2;
// Shape coordinates are hundredths of a picture pixel.
constexpr double kShapeUnit = 0.01;

// The zoom-2 size, its larger side brought down to 320 (the other in proportion).
YSize ThumbnailSize(int width, int height) {
    const int w = width * kThumbnailZoom, h = height * kThumbnailZoom;
    const int larger = std::max(w, h);
    if (larger <= kChartDocThumbnailSide) return {w, h};
    const auto scaled = [larger](int side) {
        return std::max(
            1, static_cast<int>(side * static_cast<double>(kChartDocThumbnailSide) / larger));
    };
    return w >= h ? YSize{kChartDocThumbnailSide, scaled(h)}
                  : YSize{scaled(w), kChartDocThumbnailSide};
}

void DrawShapes(YDIB& thumbnail, const YShapeSet& shapes, double scaleX, double scaleY) {
    if (shapes.Count() == 0) return;
    YClientDC screen(nullptr);
    YMemDC dc(&screen);
    dc.Select(&thumbnail);
    YShape_DrawParams params;
    params.SetZoom(scaleX * kShapeUnit, scaleY * kShapeUnit);
    params.referenceScale = kShapeUnit;
    // The view's pens at zoom 2, thinner in proportion.
    params.penFactor = std::min(scaleX, scaleY) / kThumbnailZoom;
    params.clipRight = thumbnail.Width() - 1;
    params.clipBottom = thumbnail.Height() - 1;
    {
        YGraphics graphics(&dc);
        shapes.Draw(&dc, params);
    }
    dc.DeselectAll(false);
}

} // namespace

bool YChartDoc_MakeThumbnail(const YADIB& planes, const YShapeSet& shapes, YDIB& thumbnail) {
    const YDIB* d = planes.D();
    if (!d || !d->Bits() || d->Width() <= 0 || d->Height() <= 0) return false;
    const YSize size = ThumbnailSize(d->Width(), d->Height());
    thumbnail.Release();
    if (!thumbnail.CreateScreen(24, size.width, size.height)) return false;
    YImageFilter_Resize resize;
    resize.beginEnd = false;
    resize.percentage = false;
    if (!resize.Run(&thumbnail, YRect{0, 0, size.width - 1, size.height - 1}, *d,
                    YRect{0, 0, d->Width() - 1, d->Height() - 1}))
        return false;
    DrawShapes(thumbnail, shapes, static_cast<double>(size.width) / d->Width(),
               static_cast<double>(size.height) / d->Height());
    return true;
}
