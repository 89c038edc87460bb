/*
 * Lets Cairo draw on pixel memory of several depths or on a vector surface. Create either wraps
 * the memory directly or sets up a 32-bit scratch copy. On a scratch canvas, Touch must precede
 * drawing: it reads in missing tiles and widens their dirty boxes, which Flush later writes back.
 * Drawing without Touch lands on uninitialised memory and may not reach the target. Recording
 * swaps another context into cr_ and parks the target's own in page_ until EndRecording.
 */
#include "platform/gdiplus/gdiplus_canvas.h"
#include "platform/gdiplus/gdiplus_ink.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <utility>

namespace yplat::gdip {

namespace {

// Cairo needs aligned 32-bit rows running downwards: a width of 10 needs a pitch of at least 40.
// Other layouts go through the scratch surface.
bool DrawsInPlace(const PixelView& t) {
    return t.bpp == 32 && t.pitch > 0 && t.pitch % 4 == 0 && t.pitch >= t.width * 4;
}

} // namespace

bool ValidPixels(const PixelView& t) {
    if (t.width < 0 || t.height < 0 || t.width > 32767 || t.height > 32767) return false;
    if (t.bpp != 1 && t.bpp != 4 && t.bpp != 8 && t.bpp != 16 && t.bpp != 24 && t.bpp != 32)
        return false;
    // An empty image passes without memory, pitch or colour table being looked at.
    if (t.width == 0 || t.height == 0) return true;
    // Bits rounded up to whole bytes: 10 pixels at 1 bit take (10 + 7) / 8 = 2 bytes. The pitch is
    // compared by size, since bottom-up images have a negative one.
    const std::ptrdiff_t row = (static_cast<std::ptrdiff_t>(t.width) * t.bpp + 7) / 8;
    if (!t.top || std::abs(t.pitch) < row) return false;
    return t.bpp > 8 || (t.colors && !t.colors->empty());
}

std::unique_ptr<Canvas> Canvas::Create(const PixelView& target) {
    if (!ValidPixels(target)) return nullptr;
    std::unique_ptr<Canvas> canvas(new Canvas);
    canvas->target_ = target;
    // Empty targets use the scratch path because their pixel pointer may be null.
    canvas->scratch_ = !DrawsInPlace(target) || target.width == 0 || target.height == 0;
    if (canvas->scratch_) {
        // Left uninitialised: only areas read in from the target are drawn on or written back.
        const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, target.width);
        const size_t size = static_cast<size_t>(stride) * static_cast<size_t>(target.height);
        // At least one byte is allocated, and nothrow turns a lack of memory into a null result.
        canvas->scratchBits_.reset(new (std::nothrow) BYTE[size > 0 ? size : 1]);
        if (!canvas->scratchBits_) return nullptr;
        canvas->surface_ = cairo_image_surface_create_for_data(
            canvas->scratchBits_.get(), CAIRO_FORMAT_RGB24, target.width, target.height, stride);
    } else {
        canvas->surface_ =
            cairo_image_surface_create_for_data(target.top, CAIRO_FORMAT_RGB24, target.width,
                                                target.height, static_cast<int>(target.pitch));
    }
    if (cairo_surface_status(canvas->surface_) != CAIRO_STATUS_SUCCESS) return nullptr;
    // Rounded up so a partial tile counts: a width of 130 gives (130 + 63) / 64 = 3.
    canvas->tilesX_ = (target.width + kTile - 1) / kTile;
    const size_t tiles = static_cast<size_t>(canvas->tilesX_) *
                         static_cast<size_t>((target.height + kTile - 1) / kTile);
    // Both lists stay empty for in-place canvases; Touch and Flush return before indexing them.
    canvas->synced_.assign(canvas->scratch_ ? tiles : 0, false);
    canvas->dirty_.assign(canvas->scratch_ ? tiles : 0, RECT{0, 0, 0, 0});
    canvas->cr_ = cairo_create(canvas->surface_);
    if (cairo_status(canvas->cr_) != CAIRO_STATUS_SUCCESS) return nullptr;
    return canvas;
}

std::unique_ptr<Canvas> Canvas::CreateVector(cairo_surface_t* surface, int width, int height) {
    if (!surface || width < 0 || height < 0) return nullptr;
    std::unique_ptr<Canvas> canvas(new Canvas);
    canvas->target_.width = width;
    canvas->target_.height = height;
    canvas->vector_ = true;
    // The canvas holds its own reference, so the caller still releases the one it has.
    canvas->surface_ = cairo_surface_reference(surface);
    canvas->cr_ = cairo_create(surface);
    if (cairo_status(canvas->cr_) != CAIRO_STATUS_SUCCESS) return nullptr;
    return canvas;
}

Canvas::~Canvas() {
    // Ending the recording first puts the target's context back in cr_ for the next line to
    // destroy, and the returned reference is released here.
    if (page_) cairo_surface_destroy(EndRecording());
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
}

bool Canvas::BeginRecording(cairo_surface_t* recording) {
    if (page_) return false;
    // The new context is checked before any member changes, so a failure leaves the canvas as it
    // was.
    cairo_t* cr = cairo_create(recording);
    if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(cr);
        return false;
    }
    page_ = cr_;
    cr_ = cr;
    recording_ = cairo_surface_reference(recording);
    ink_ = std::make_unique<Ink>();
    return true;
}

cairo_surface_t* Canvas::EndRecording(std::unique_ptr<Ink>* ink) {
    if (!page_) return nullptr;
    if (ink)
        *ink = std::move(ink_);
    else
        ink_.reset();
    cairo_destroy(cr_);
    cr_ = page_;
    page_ = nullptr;
    // Hands the reference taken in BeginRecording to the caller.
    return std::exchange(recording_, nullptr);
}

void Canvas::Touch(RECT area) {
    area.left = std::max<LONG>(area.left, 0);
    area.top = std::max<LONG>(area.top, 0);
    area.right = std::min<LONG>(area.right, target_.width);
    area.bottom = std::min<LONG>(area.bottom, target_.height);
    // In-place drawing needs no bookkeeping, and a recording doesn't reach the scratch pixels.
    if (!scratch_ || page_ || IsRectEmptyArea(area)) return;
    bool flushed = false;
    // Columns 60 to 70 touch tiles 0 and 1, whose dirty parts become [60,64) and [64,70).
    for (LONG ty = area.top / kTile; ty * kTile < area.bottom; ++ty) {
        for (LONG tx = area.left / kTile; tx * kTile < area.right; ++tx) {
            const size_t index = static_cast<size_t>(ty) * tilesX_ + tx;
            const RECT tile{tx * kTile, ty * kTile, std::min<LONG>((tx + 1) * kTile, target_.width),
                            std::min<LONG>((ty + 1) * kTile, target_.height)};
            if (!synced_[index]) {
                // Cairo must finish pending drawing before its pixels are written directly; once
                // per call is enough, as nothing is drawn in this loop.
                if (!flushed) cairo_surface_flush(surface_);
                flushed = true;
                // The whole tile is read even for a small area, so a later Touch in the same tile
                // needn't read again over drawn pixels.
                ReadIn(tile);
                cairo_surface_mark_dirty_rectangle(surface_, tile.left, tile.top,
                                                   tile.right - tile.left, tile.bottom - tile.top);
                synced_[index] = true;
            }
            const RECT part{std::max(area.left, tile.left), std::max(area.top, tile.top),
                            std::min(area.right, tile.right), std::min(area.bottom, tile.bottom)};
            RECT& d = dirty_[index];
            // The joined box may include pixels nobody drew; they hold what ReadIn fetched.
            d = IsRectEmptyArea(d)
                    ? part
                    : RECT{std::min(d.left, part.left), std::min(d.top, part.top),
                           std::max(d.right, part.right), std::max(d.bottom, part.bottom)};
        }
    }
}

void Canvas::Flush() {
    if (vector_) return;
    cairo_surface_flush(surface_);
    if (!scratch_) return;
    for (RECT& d : dirty_) {
        if (IsRectEmptyArea(d)) continue;
        WriteOut(d);
        // Only the box is reset; the tile stays synced, as the scratch still holds its pixels.
        d = RECT{0, 0, 0, 0};
    }
}

void Canvas::Reload() {
    if (vector_) return;
    // Pending drawing is written out before the marks are dropped, because the next ReadIn would
    // replace it.
    Flush();
    if (scratch_)
        std::fill(synced_.begin(), synced_.end(), false);
    else
        cairo_surface_mark_dirty(surface_);
}

void Canvas::Recover() {
    if (cairo_status(cr_) == CAIRO_STATUS_SUCCESS) return;
    // A Cairo context never leaves its error state, so it is replaced, on the recording if one is
    // active. The new one starts with default matrix and clip, which must be set again.
    cairo_t* fresh = cairo_create(page_ ? recording_ : surface_);
    if (cairo_status(fresh) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(fresh);
        return;
    }
    cairo_destroy(cr_);
    cr_ = fresh;
}

void Canvas::ReadIn(const RECT& r) {
    BYTE* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    for (LONG y = r.top; y < r.bottom; ++y) {
        const BYTE* src = target_.Row(y);
        auto* dst =
            reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        if (target_.bpp == 24) {
            for (LONG x = r.left; x < r.right; ++x) {
                const BYTE* p = src + 3 * x;
                // Bytes lie in memory as blue, green, red: 10 20 30 in hex becomes 0xFF302010.
                dst[x] = p[0] | (p[1] << 8) | (p[2] << 16) | 0xFF000000u;
            }
            continue;
        }
        for (LONG x = r.left; x < r.right; ++x)
            dst[x] = ReadRgb(target_, src, x) | 0xFF000000u;
    }
}

void Canvas::WriteOut(const RECT& r) {
    const BYTE* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    const bool direct = target_.bpp >= 24;
    std::uint32_t lastColor = 0;
    // Seeded with black so that lastColor and lastRaw agree from the first pixel.
    DWORD lastRaw = direct ? 0 : target_.FromColor(0);
    for (LONG y = r.top; y < r.bottom; ++y) {
        BYTE* dst = target_.Row(y);
        const auto* src =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        if (target_.bpp == 24) {
            for (LONG x = r.left; x < r.right; ++x) {
                BYTE* p = dst + 3 * x;
                p[0] = static_cast<BYTE>(src[x]);
                p[1] = static_cast<BYTE>(src[x] >> 8);
                p[2] = static_cast<BYTE>(src[x] >> 16);
            }
            continue;
        }
        for (LONG x = r.left; x < r.right; ++x) {
            const std::uint32_t v = src[x] & 0xFFFFFFu;
            // Converting to the target's format is repeated only when the colour changes, which
            // spares runs of one colour.
            if (!direct && v != lastColor) {
                lastColor = v;
                lastRaw = target_.FromColor(Rgb32ToColor(v));
            }
            target_.WriteRawAt(dst, x, direct ? v : lastRaw);
        }
    }
}

RECT PathBounds(cairo_t* cr, double pad) {
    double x1, y1, x2, y2;
    cairo_matrix_t saved;
    cairo_get_matrix(cr, &saved);
    // Extents are reported in user space, so the identity matrix makes them device pixels. The
    // path itself stays put, and the caller's matrix is restored.
    cairo_identity_matrix(cr);
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    cairo_set_matrix(cr, &saved);
    // Clamping to about a million pixels either way keeps the conversion to LONG in range.
    const double limit = 1 << 20;
    auto clampFloor = [&](double v) {
        return static_cast<LONG>(std::floor(std::clamp(v, -limit, limit)));
    };
    auto clampCeil = [&](double v) {
        return static_cast<LONG>(std::ceil(std::clamp(v, -limit, limit)));
    };
    // Rounded outwards: 1.2 to 3.4 with a pad of 0.5 gives 0 to 4.
    return RECT{clampFloor(x1 - pad), clampFloor(y1 - pad), clampCeil(x2 + pad),
                clampCeil(y2 + pad)};
}

} // namespace yplat::gdip
