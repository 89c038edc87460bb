/*
 * Gives Cairo a surface over a block of target pixels. A suitable 32-bit target is drawn on
 * directly, while others go through a 32-bit scratch copy. For the copy, Touch must come before
 * each drawing step: it reads in pixels not yet held and marks the area for writing, and Flush
 * later writes the marked areas back. `synced_` holds what has been read in, `dirty_` what awaits
 * writing, and Reload forgets the former so that the target is read afresh.
 */
#include "platform/gdiplus_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace yplat::gdip {

namespace {

// Cairo needs rows going downwards with a stride that is a multiple of 4. A 10-pixel row with
// stride 40 qualifies; stride -40, a bottom-up bitmap, goes through scratch.
bool DrawsInPlace(const PixelTarget& t) {
    return t.bitsPerPixel == 32 && t.stride > 0 && t.stride % 4 == 0 && t.stride >= t.width * 4;
}

BYTE NearestIndex(const PixelTarget& t, std::uint32_t bgr) {
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < t.colorCount; ++i) {
        const std::uint32_t c = t.colors[i];
        const long db = static_cast<long>(c & 0xFF) - static_cast<long>(bgr & 0xFF);
        const long dg = static_cast<long>((c >> 8) & 0xFF) - static_cast<long>((bgr >> 8) & 0xFF);
        const long dr = static_cast<long>((c >> 16) & 0xFF) - static_cast<long>((bgr >> 16) & 0xFF);
        const long d = db * db + dg * dg + dr * dr;
        // A negative best distance means no entry was compared yet. The strict comparison keeps
        // the lowest index among equals.
        if (bestDistance < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
            if (d == 0) break;
        }
    }
    return static_cast<BYTE>(best);
}

} // namespace

bool ValidPixels(const PixelTarget& t) {
    if (t.width < 0 || t.height < 0 || t.width > 32767 || t.height > 32767) return false;
    if (t.bitsPerPixel != 8 && t.bitsPerPixel != 24 && t.bitsPerPixel != 32) return false;
    // An empty target is valid without bits or colour table.
    if (t.width == 0 || t.height == 0) return true;
    // The size limit keeps this product small: at most 32767 * 4 = 131068. The stride is compared
    // by magnitude because bottom-up rows have a negative one.
    const LONG row = t.width * (t.bitsPerPixel / 8);
    if (!t.bits || std::abs(t.stride) < row) return false;
    return t.bitsPerPixel != 8 || (t.colors && t.colorCount > 0 && t.colorCount <= 256);
}

std::uint32_t ReadPixel(const PixelTarget& target, const BYTE* row, LONG x) {
    if (target.bitsPerPixel == 32) {
        // Copied bytewise because a target row need not be aligned to 4 bytes.
        std::uint32_t v;
        std::memcpy(&v, row + x * 4, 4);
        return v & 0xFFFFFFu;
    }
    if (target.bitsPerPixel == 24) {
        const BYTE* p = row + x * 3;
        return p[0] | (p[1] << 8) | (p[2] << 16);
    }
    const BYTE index = row[x];
    // An index past the colour table reads as black.
    return index < target.colorCount ? target.colors[index] & 0xFFFFFFu : 0;
}

std::unique_ptr<Canvas> Canvas::Create(const PixelTarget& target) {
    if (!ValidPixels(target)) return nullptr;
    // Owned from the start, so each early return below lets the destructor release whatever was
    // already created.
    std::unique_ptr<Canvas> canvas(new Canvas);
    canvas->target_ = target;
    canvas->scratch_ = !DrawsInPlace(target) || target.width == 0 || target.height == 0;
    if (canvas->scratch_) {
        // Left uninitialised: only areas read in from the target are drawn on or written back.
        const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, target.width);
        const size_t size = static_cast<size_t>(stride) * static_cast<size_t>(target.height);
        canvas->scratchBits_.reset(new (std::nothrow) BYTE[size > 0 ? size : 1]);
        if (!canvas->scratchBits_) return nullptr;
        canvas->surface_ = cairo_image_surface_create_for_data(
            canvas->scratchBits_.get(), CAIRO_FORMAT_RGB24, target.width, target.height, stride);
    } else {
        canvas->surface_ = cairo_image_surface_create_for_data(
            target.bits, CAIRO_FORMAT_RGB24, target.width, target.height, target.stride);
    }
    if (cairo_surface_status(canvas->surface_) != CAIRO_STATUS_SUCCESS) return nullptr;
    canvas->cr_ = cairo_create(canvas->surface_);
    if (cairo_status(canvas->cr_) != CAIRO_STATUS_SUCCESS) return nullptr;
    return canvas;
}

Canvas::~Canvas() {
    // The context goes before its surface. The scratch memory is a member and is freed after this
    // body, so it outlives the surface that points into it.
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
}

void Canvas::Touch(RECT area) {
    area.left = std::max<LONG>(area.left, 0);
    area.top = std::max<LONG>(area.top, 0);
    area.right = std::min<LONG>(area.right, target_.width);
    area.bottom = std::min<LONG>(area.bottom, target_.height);
    if (!scratch_ || IsRectEmptyArea(area)) return;
    // Only areas not yet held are read; reading others again would overwrite drawing still waiting
    // for Flush. With 0..10 held, touching 5..15 reads 10..15.
    const Region missing = Region(area).Combined(synced_, Region::Op::Subtract);
    if (!missing.IsEmpty()) {
        // Cairo wants a flush before its pixels are changed directly and a dirty mark afterwards.
        cairo_surface_flush(surface_);
        for (const RECT& r : missing.Rects())
            ReadIn(r);
        const RECT b = missing.Bounds();
        cairo_surface_mark_dirty_rectangle(surface_, b.left, b.top, b.right - b.left,
                                           b.bottom - b.top);
        synced_.Add(area);
    }
    dirty_.Add(area);
}

void Canvas::Flush() {
    cairo_surface_flush(surface_);
    // In place, the flushed surface is the target itself. For scratch, `synced_` is kept, so a
    // later Touch does not read the written areas again.
    if (!scratch_) return;
    for (const RECT& r : dirty_.Rects())
        WriteOut(r);
    dirty_.Clear();
}

void Canvas::Reload() {
    // Pending drawing is written out first, or forgetting `synced_` would let the next Touch read
    // old pixels over it.
    Flush();
    if (scratch_)
        synced_.Clear();
    else
        cairo_surface_mark_dirty(surface_);
}

bool Canvas::Recover() {
    // A Cairo context never leaves its error state, so it has to be replaced. The old one is kept
    // until the new one works, and the new one starts without clip, font or matrix.
    if (cairo_status(cr_) == CAIRO_STATUS_SUCCESS) return true;
    cairo_t* fresh = cairo_create(surface_);
    if (cairo_status(fresh) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(fresh);
        return false;
    }
    cairo_destroy(cr_);
    cr_ = fresh;
    return true;
}

void Canvas::ReadIn(const RECT& r) {
    BYTE* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    for (LONG y = r.top; y < r.bottom; ++y) {
        const BYTE* src = target_.bits + static_cast<std::ptrdiff_t>(y) * target_.stride;
        auto* dst =
            reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (LONG x = r.left; x < r.right; ++x) {
            const std::uint32_t v = ReadPixel(target_, src, x);
            dst[x] = v | 0xFF000000u;
        }
    }
}

void Canvas::WriteOut(const RECT& r) {
    const BYTE* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    std::uint32_t lastColor = 0;
    // Seeded with the index for black to match `lastColor`. A run of one colour then searches the
    // table only once.
    BYTE lastIndex = target_.bitsPerPixel == 8 ? NearestIndex(target_, 0) : 0;
    for (LONG y = r.top; y < r.bottom; ++y) {
        BYTE* dst = target_.bits + static_cast<std::ptrdiff_t>(y) * target_.stride;
        const auto* src =
            reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (LONG x = r.left; x < r.right; ++x) {
            const std::uint32_t v = src[x] & 0xFFFFFFu;
            if (target_.bitsPerPixel == 32) {
                // Three bytes are written; the fourth byte of the target pixel keeps its value.
                BYTE* p = dst + x * 4;
                p[0] = v & 0xFF;
                p[1] = (v >> 8) & 0xFF;
                p[2] = (v >> 16) & 0xFF;
            } else if (target_.bitsPerPixel == 24) {
                BYTE* p = dst + x * 3;
                p[0] = v & 0xFF;
                p[1] = (v >> 8) & 0xFF;
                p[2] = (v >> 16) & 0xFF;
            } else {
                if (v != lastColor) {
                    lastColor = v;
                    lastIndex = NearestIndex(target_, v);
                }
                dst[x] = lastIndex;
            }
        }
    }
}

RECT PathBounds(cairo_t* cr, double pad) {
    double x1, y1, x2, y2;
    cairo_matrix_t saved;
    cairo_get_matrix(cr, &saved);
    // The identity matrix makes Cairo report the extents in device pixels; the path itself does
    // not move.
    cairo_identity_matrix(cr);
    cairo_path_extents(cr, &x1, &y1, &x2, &y2);
    cairo_set_matrix(cr, &saved);
    // Keeps the values within LONG range before the cast. An extent of 10.3..20.2 with pad 1 gives
    // 9..22.
    const double limit = 1 << 20;
    auto clampFloor = [&](double v) {
        return static_cast<LONG>(std::floor(std::clamp(v, -limit, limit)));
    };
    auto clampCeil = [&](double v) {
        return static_cast<LONG>(std::ceil(std::clamp(v, -limit, limit)));
    };
    return RECT{clampFloor(x1 - pad), clampFloor(y1 - pad), clampCeil(x2 + pad),
                clampCeil(y2 + pad)};
}

} // namespace yplat::gdip
