// Printer pages as vectors: blits. A source copy becomes an image at the destination's size;
// other raster operations are worked out on white paper into a patch that is placed instead.
#include "platform/gdi/gdi_printer_vector.h"
#include "platform/surface.h"

#include <algorithm>
#include <cstring>

namespace yplat {
namespace {

// Turns block transfers into page content, choosing by the index byte of the raster operation.
// Blit sends plain fills to FillRects, takes a source copy through SourceImage and DrawImage, and
// leaves the other operations to RasterPatch. RasterPatch runs the operation on a white off-screen
// surface and places the result through DrawImage as well, so images reach the page by one route.
// Negative sizes mean mirroring and become positive sizes plus flip flags before an image is
// placed.
bool UsesSource(unsigned index) {
    return ((index >> 2) ^ index) & 0x33;
}

// Makes the size positive; a flip is remembered.
void Normalize(BlitRect& r, bool& flipX, bool& flipY) {
    // A rectangle at x 100 with width -40 becomes x 60 with width 40. The flag is toggled, not
    // set, so two mirrored rectangles that share the flags cancel out.
    if (r.width < 0) r.x += r.width, r.width = -r.width, flipX = !flipX;
    if (r.height < 0) r.y += r.height, r.height = -r.height, flipY = !flipY;
}

// Largest blit patch and image side, device pixels.
constexpr int kMaxSide = 32767;

// The source rectangle as an image; pixels outside the source stay transparent. A monochrome
// device bitmap takes the destination's text (0) and background (1) colours.
cairo_surface_t* SourceImage(const DeviceContext& dc, const BlitSource& src, const BlitRect& s) {
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, s.width, s.height);
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS) return image;
    cairo_surface_flush(image);
    unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    const PixelView& v = src.view;
    const COLORREF text = dc.State().textColor, back = dc.State().bkColor;
    for (int y = 0; y < s.height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<size_t>(y) * stride);
        const int sy = s.y + y;
        for (int x = 0; x < s.width; ++x) {
            const int sx = s.x + x;
            if (sx < 0 || sy < 0 || sx >= v.width || sy >= v.height) {
                row[x] = 0;
                continue;
            }
            const DWORD raw = v.ReadRaw(sx, sy);
            const COLORREF c = src.monochrome ? (raw ? back : text) : v.ToColor(raw);
            row[x] = 0xFF000000u | ColorToRgb32(c);
        }
    }
    cairo_surface_mark_dirty(image);
    return image;
}

} // namespace

void PdfPageSink::DrawImage(DeviceContext& dc, cairo_surface_t* image, const BlitRect& d,
                            const BlitRect& s, bool flipX, bool flipY) {
    Begin(dc);
    cairo_save(cr_);
    // A mirrored axis starts at the far edge and runs backwards: with d.x 10, d.width 20 and
    // s.width 10, image column 0 lands on 30 and column 10 on 10.
    cairo_translate(cr_, flipX ? d.x + d.width : d.x, flipY ? d.y + d.height : d.y);
    cairo_scale(cr_, (flipX ? -1.0 : 1.0) * d.width / s.width,
                (flipY ? -1.0 : 1.0) * d.height / s.height);
    cairo_set_source_surface(cr_, image, 0, 0);
    const bool smooth = dc.State().stretchMode == HALFTONE;
    // The filter belongs to the pattern that setting the source has just created, so it can't be
    // set earlier.
    cairo_pattern_set_filter(cairo_get_source(cr_),
                             smooth ? CAIRO_FILTER_GOOD : CAIRO_FILTER_NEAREST);
    cairo_rectangle(cr_, 0, 0, s.width, s.height);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

bool PdfPageSink::RasterPatch(DeviceContext& dc, const BlitRect& d, const BlitSource* src,
                              const BlitRect& s, DWORD rop) {
    BlitRect box = d;
    bool flipX = false, flipY = false;
    Normalize(box, flipX, flipY);
    if (box.width > kMaxSide || box.height > kMaxSide) return false;
    std::shared_ptr<yplat::Surface> patch = yplat::Surface::Create(box.width, box.height);
    if (!patch) return false;
    for (int y = 0; y < patch->Height(); ++y)
        std::fill_n(patch->Row(y), patch->Width(), 0xFFFFFFFFu);
    DeviceContext paper(DCKind::Surface);
    paper.AttachSurface(patch, POINT{0, 0}, Region(0, 0, box.width, box.height), nullptr);
    // The operation sees the caller's colours, brush and modes but not its clip, which is in page
    // coordinates; DrawImage applies that when it places the patch.
    paper.State() = dc.State();
    paper.State().clip.reset();
    // Patch column 0 is page column box.x, so the brush origin moves by the same amount and a
    // pattern keeps its phase on the page.
    paper.State().brushOrg.x -= box.x;
    paper.State().brushOrg.y -= box.y;
    // The signed size is passed on so that mirroring happens here: x 100 with width -40 has box.x
    // 60 and becomes x 40 with width -40. DrawImage then gets no flips.
    if (!BlitToDevice(paper, BlitRect{d.x - box.x, d.y - box.y, d.width, d.height}, src, s, rop))
        return false;
    cairo_surface_t* image =
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, patch->Width(), patch->Height());
    const bool ok = cairo_surface_status(image) == CAIRO_STATUS_SUCCESS;
    if (ok) {
        cairo_surface_flush(image);
        unsigned char* data = cairo_image_surface_get_data(image);
        const int stride = cairo_image_surface_get_stride(image);
        for (int y = 0; y < patch->Height(); ++y)
            std::memcpy(data + static_cast<size_t>(y) * stride, patch->Row(y),
                        static_cast<size_t>(patch->Width()) * 4);
        cairo_surface_mark_dirty(image);
        DrawImage(dc, image, box, BlitRect{0, 0, box.width, box.height}, false, false);
    }
    cairo_surface_destroy(image);
    return ok;
}

bool PdfPageSink::Blit(DeviceContext& dc, BlitRect d, const BlitSource* src, BlitRect s,
                       DWORD rop) {
    const unsigned index = (rop >> 16) & 0xFF;
    // For 0xCC the test gives (0x33 ^ 0xCC) & 0x33 = 0x33, so the source is needed; for 0xF0 it
    // gives (0x3C ^ 0xF0) & 0x33 = 0, so src may be null.
    const bool useSource = UsesSource(index);
    if (useSource && !src) return false;
    if (d.width == 0 || d.height == 0 || (useSource && (s.width == 0 || s.height == 0)))
        return true;
    if (!useSource && (index == 0xF0 || index == 0x00 || index == 0xFF)) {
        bool flipX = false, flipY = false;
        Normalize(d, flipX, flipY);
        const RECT r{d.x, d.y, d.x + d.width, d.y + d.height};
        if (index == 0xF0)
            FillRects(dc, {r}, dc.State().brush.As<BrushObject>(), 0);
        else
            FillRects(dc, {r}, nullptr, index ? RGB(255, 255, 255) : RGB(0, 0, 0));
        return true;
    }
    if (index != 0xCC) return RasterPatch(dc, d, src, s, rop);
    bool flipX = false, flipY = false;
    Normalize(d, flipX, flipY);
    Normalize(s, flipX, flipY);
    // Only the source side is limited, since the image has the source's size and cairo scales it
    // to the destination.
    if (s.width > kMaxSide || s.height > kMaxSide) return false;
    cairo_surface_t* image = SourceImage(dc, *src, s);
    const bool ok = cairo_surface_status(image) == CAIRO_STATUS_SUCCESS;
    if (ok) DrawImage(dc, image, d, s, flipX, flipY);
    cairo_surface_destroy(image);
    return ok;
}

} // namespace yplat
