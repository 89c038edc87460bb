/*
 * Turns pixel views and HBITMAPs into image objects backed by Cairo surfaces, and draws those
 * images onto a graphics. Creation copies the pixels into a new surface and registers the object;
 * the draw, size and dispose calls then look the image up through LiveImage before touching its
 * surface. The four draw entry points only convert their arguments to Box values and hand them to
 * DrawImage, which validates, builds the device-to-image mapping and fills the destination with
 * the image as a pattern.
 */
#include "platform/gdiplus/gdiplus_canvas.h"

#include <algorithm>
#include <cmath>
#include <new>

using namespace Gdiplus;
using yplat::gdip::Kind;
using yplat::gdip::Record;

namespace yplat {

// Copies the pixels, so the result does not depend on the view afterwards. The output pointer is
// cleared first and set only on success, so a caller that passed a valid pointer reads null after
// a failure.
GpStatus GdipCreateBitmapFromPixels(const PixelView& pixels, GpBitmap** bitmap) {
    if (!bitmap) return InvalidParameter;
    *bitmap = nullptr;
    if (!gdip::Started()) return GdiplusNotInitialized;
    if (!gdip::ValidPixels(pixels) || pixels.width == 0 || pixels.height == 0)
        return InvalidParameter;
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, pixels.width, pixels.height);
    // Cairo reports failure through an error surface rather than a null pointer, so the status is
    // what has to be tested.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return OutOfMemory;
    }
    BYTE* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Rows are addressed by Cairo's stride, which may be larger than width * 4.
    for (int y = 0; y < pixels.height; ++y) {
        const BYTE* src = pixels.Row(y);
        auto* dst =
            reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        // The top byte is forced to FF: a colour read as 0x00336699 is stored as 0xFF336699.
        for (int x = 0; x < pixels.width; ++x)
            dst[x] = gdip::ReadRgb(pixels, src, x) | 0xFF000000u;
    }
    // Cairo has to be told about pixels written behind its back, or it may go on using cached
    // contents.
    cairo_surface_mark_dirty(surface);
    // When this allocation fails no Bitmap holds the surface, so it is released here.
    auto* created = new (std::nothrow) gdip::Bitmap(surface);
    if (!created) {
        cairo_surface_destroy(surface);
        return OutOfMemory;
    }
    // Registered as a GpImage pointer, the type that GdipDisposeImage later passes to Unregister.
    gdip::Register(static_cast<GpImage*>(created), Kind::Image);
    *bitmap = created;
    return Ok;
}

} // namespace yplat

namespace {

using yplat::gdip::LiveImage;

cairo_filter_t Filter(InterpolationMode mode) {
    switch (mode) {
    case InterpolationModeNearestNeighbor:
        return CAIRO_FILTER_NEAREST;
    case InterpolationModeLowQuality:
        return CAIRO_FILTER_FAST;
    case InterpolationModeHighQuality:
    case InterpolationModeBicubic:
    case InterpolationModeHighQualityBicubic:
        return CAIRO_FILTER_BEST;
    default:
        return CAIRO_FILTER_BILINEAR;
    }
}

struct Box {
    double x, y, w, h;
};

// Maps the source rectangle of the image onto the destination. An axis-aligned
// destination is snapped to whole pixels the way fills are.
GpStatus DrawImage(GpGraphics* graphics, GpImage* image, Box dst, Box src, GpUnit unit,
                   const GpImageAttributes* attributes, DrawImageAbort callback, void* data) {
    GpStatus status;
    GpGraphics* g = yplat::gdip::UsableGraphics(graphics, &status);
    if (!g) return status;
    yplat::gdip::Bitmap* img = LiveImage(image);
    // Tested before the size checks, because a NaN width would pass `src.w <= 0`.
    for (double v : {dst.x, dst.y, dst.w, dst.h, src.x, src.y, src.w, src.h})
        if (!yplat::gdip::Finite(v)) return Record(g, InvalidParameter);
    if (!img || attributes || src.w <= 0 || src.h <= 0) return Record(g, InvalidParameter);
    if (unit != UnitPixel) return Record(g, NotImplemented);
    // Asked once, before anything is drawn; a nonzero answer cancels the whole call.
    if (callback && callback(data)) return Record(g, Aborted);
    // An empty destination succeeds without drawing, which also keeps zero out of the divisions
    // below. Negative sizes go on and mirror the image.
    if (dst.w == 0 || dst.h == 0) return Ok;
    yplat::gdip::PrepareContext(*g);
    cairo_t* cr = g->canvas->Context();
    cairo_matrix_t toImage;
    const cairo_matrix_t m = yplat::gdip::DeviceMatrix(*g);
    if (m.xy == 0 && m.yx == 0) {
        double x0 = dst.x, y0 = dst.y, x1 = dst.x + dst.w, y1 = dst.y + dst.h;
        cairo_matrix_transform_point(&m, &x0, &y0);
        cairo_matrix_transform_point(&m, &x1, &y1);
        // Rounds to the nearest pixel edge with halves going down: 2.5 becomes 2, 2.6 becomes 3. A
        // destination that collapses to nothing here is a success.
        const double left = std::ceil(std::fmin(x0, x1) - 0.5),
                     right = std::ceil(std::fmax(x0, x1) - 0.5);
        const double top = std::ceil(std::fmin(y0, y1) - 0.5),
                     bottom = std::ceil(std::fmax(y0, y1) - 0.5);
        if (right <= left || bottom <= top) return Ok;
        const double fx = src.w / (right - left), fy = src.h / (bottom - top);
        // The rectangle and toImage are both in device pixels in this branch, so the transform
        // must not be applied a second time.
        cairo_identity_matrix(cr);
        // Maps device pixels back to image pixels. With src.x 0, src.w 10, left 20 and right 40,
        // fx is 0.5 and the offset -10, so 20 gives 0 and 40 gives 10. Mirrored, the factor is
        // -0.5 and the offset 20, so 20 gives 10 and 40 gives 0.
        cairo_matrix_init(&toImage, x1 < x0 ? -fx : fx, 0, 0, y1 < y0 ? -fy : fy,
                          x1 < x0 ? src.x + right * fx : src.x - left * fx,
                          y1 < y0 ? src.y + bottom * fy : src.y - top * fy);
        cairo_rectangle(cr, left, top, right - left, bottom - top);
    } else {
        // With rotation or shear the mapping starts from the untransformed destination, and the
        // context's transform stays in force.
        cairo_matrix_init(&toImage, src.w / dst.w, 0, 0, src.h / dst.h,
                          src.x - dst.x * src.w / dst.w, src.y - dst.y * src.h / dst.h);
        cairo_rectangle(cr, dst.x, dst.y, dst.w, dst.h);
    }
    // The bounds come from the current path, so this has to precede cairo_fill, which consumes it.
    g->canvas->Touch(yplat::gdip::PathBounds(cr, 1));
    // Sampling stays inside the source rectangle: its edges repeat outwards.
    const int width = cairo_image_surface_get_width(img->surface);
    const int height = cairo_image_surface_get_height(img->surface);
    // Grown outwards to whole pixels and held to at least one pixel inside the image: in a 10
    // pixel wide image, src.x 2.5 and src.w 3 give 2 to 6, while src.x 20 gives 9 to 10, the last
    // column.
    const double sx0 = std::clamp(std::floor(src.x), 0.0, width - 1.0);
    const double sy0 = std::clamp(std::floor(src.y), 0.0, height - 1.0);
    const double sx1 = std::clamp(std::ceil(src.x + src.w), sx0 + 1, static_cast<double>(width));
    const double sy1 = std::clamp(std::ceil(src.y + src.h), sy0 + 1, static_cast<double>(height));
    cairo_surface_t* part =
        cairo_surface_create_for_rectangle(img->surface, sx0, sy0, sx1 - sx0, sy1 - sy0);
    cairo_matrix_t shift, toPart;
    cairo_matrix_init_translate(&shift, -sx0, -sy0);
    // The order matters: first into image space, then relative to the part's corner. With sx0 2,
    // image x 2.5 becomes 0.5.
    cairo_matrix_multiply(&toPart, &toImage, &shift);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(part);
    // The pattern holds its own reference to the part.
    cairo_surface_destroy(part);
    cairo_pattern_set_matrix(pattern, &toPart);
    cairo_pattern_set_filter(pattern, Filter(g->interpolation));
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    // Cairo ties the pattern matrix to the transform current at this call, so it must follow the
    // choice of transform above.
    cairo_set_source(cr, pattern);
    cairo_set_antialias(cr, yplat::gdip::Antialiased(*g) ? CAIRO_ANTIALIAS_DEFAULT
                                                         : CAIRO_ANTIALIAS_NONE);
    // Filled directly rather than through FillInk, so no InkOp is kept for an image.
    cairo_fill(cr);
    cairo_pattern_destroy(pattern);
    return yplat::gdip::Finish(*g, Ok);
}

// For an unusable image the unit box merely passes the source size check, leaving DrawImage to
// report InvalidParameter on the graphics.
Box WholeImage(GpImage* image) {
    yplat::gdip::Bitmap* img = LiveImage(image);
    if (!img) return {0, 0, 1, 1};
    return {0, 0, static_cast<double>(cairo_image_surface_get_width(img->surface)),
            static_cast<double>(cairo_image_surface_get_height(img->surface))};
}

} // namespace

GpStatus GdipCreateBitmapFromHBITMAP(HBITMAP bitmap, HPALETTE, GpBitmap** result) {
    if (!result) return InvalidParameter;
    *result = nullptr;
    if (!yplat::gdip::Started()) return GdiplusNotInitialized;
    yplat::PixelView pixels;
    // Must outlive the copy made below, as it keeps the viewed pixels valid.
    std::shared_ptr<void> keepAlive;
    if (!bitmap || !yplat::BitmapPixelsOf(bitmap, pixels, keepAlive)) return InvalidParameter;
    return yplat::GdipCreateBitmapFromPixels(pixels, result);
}

GpStatus GdipDisposeImage(GpImage* image) {
    yplat::gdip::Bitmap* img = LiveImage(image);
    if (!img) return InvalidParameter;
    // Unregistered before the delete, so the registry does not hold the address of a freed object.
    yplat::gdip::Unregister(image);
    delete img;
    return Ok;
}

GpStatus GdipGetImageWidth(GpImage* image, UINT* width) {
    const yplat::gdip::Bitmap* img = LiveImage(image);
    if (!img || !width) return InvalidParameter;
    *width = static_cast<UINT>(cairo_image_surface_get_width(img->surface));
    return Ok;
}

GpStatus GdipGetImageHeight(GpImage* image, UINT* height) {
    const yplat::gdip::Bitmap* img = LiveImage(image);
    if (!img || !height) return InvalidParameter;
    *height = static_cast<UINT>(cairo_image_surface_get_height(img->surface));
    return Ok;
}

GpStatus GdipDrawImageRect(GpGraphics* graphics, GpImage* image, REAL x, REAL y, REAL width,
                           REAL height) {
    return DrawImage(graphics, image, {x, y, width, height}, WholeImage(image), UnitPixel, nullptr,
                     nullptr, nullptr);
}

GpStatus GdipDrawImageRectI(GpGraphics* graphics, GpImage* image, INT x, INT y, INT width,
                            INT height) {
    // INT goes straight to double, which is exact; REAL would round values such as 16777217.
    return DrawImage(graphics, image, {double(x), double(y), double(width), double(height)},
                     WholeImage(image), UnitPixel, nullptr, nullptr, nullptr);
}

GpStatus GdipDrawImageRectRect(GpGraphics* graphics, GpImage* image, REAL dstx, REAL dsty,
                               REAL dstwidth, REAL dstheight, REAL srcx, REAL srcy, REAL srcwidth,
                               REAL srcheight, GpUnit srcUnit, const GpImageAttributes* attributes,
                               DrawImageAbort callback, void* callbackData) {
    return DrawImage(graphics, image, {dstx, dsty, dstwidth, dstheight},
                     {srcx, srcy, srcwidth, srcheight}, srcUnit, attributes, callback,
                     callbackData);
}

GpStatus GdipDrawImageRectRectI(GpGraphics* graphics, GpImage* image, INT dstx, INT dsty,
                                INT dstwidth, INT dstheight, INT srcx, INT srcy, INT srcwidth,
                                INT srcheight, GpUnit srcUnit, const GpImageAttributes* attributes,
                                DrawImageAbort callback, void* callbackData) {
    return DrawImage(graphics, image,
                     {double(dstx), double(dsty), double(dstwidth), double(dstheight)},
                     {double(srcx), double(srcy), double(srcwidth), double(srcheight)}, srcUnit,
                     attributes, callback, callbackData);
}
