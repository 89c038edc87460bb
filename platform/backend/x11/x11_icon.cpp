// _NET_WM_ICON of top-level natives from the window's big and small icons.
#include "platform/backend/x11/backend_x11.h"

#include <X11/Xatom.h>

#include <algorithm>

namespace yplat {

namespace {

// Fills _NET_WM_ICON, which wants width, height and then one straight-alpha ARGB value per pixel,
// image after image. SetNativeIcons gathers the icons, NetWmIconData leaves out missing, oversized
// or inconsistent ones, and each premultiplied pixel is divided by its alpha on the way. If no
// image remains, the property is deleted.
unsigned long Unpremultiplied(std::uint32_t bgra) {
    const std::uint32_t a = bgra >> 24;
    if (a == 0) return 0;
    auto channel = [&](int shift) {
        const std::uint32_t c = (bgra >> shift) & 0xFF;
        // Rounded division: c = 64 with a = 128 gives (16320 + 64) / 128 = 128. The cap keeps a
        // channel larger than its alpha from spilling into the next one.
        return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a) << shift;
    };
    return (static_cast<unsigned long>(a) << 24) | channel(16) | channel(8) | channel(0);
}

} // namespace

std::vector<unsigned long>
NetWmIconData(const std::vector<std::shared_ptr<const IconImage>>& images) {
    std::vector<unsigned long> out;
    for (const auto& image : images) {
        if (!image || image->width <= 0 || image->height <= 0 || image->width > kMaxNetIconSide ||
            image->height > kMaxNetIconSide ||
            image->pixels.size() != static_cast<size_t>(image->width) * image->height)
            continue;
        out.push_back(static_cast<unsigned long>(image->width));
        out.push_back(static_cast<unsigned long>(image->height));
        for (std::uint32_t px : image->pixels)
            out.push_back(Unpremultiplied(px));
    }
    return out;
}

void X11Backend::SetNativeIcons(int id, HICON big, HICON small) {
    Native* n = Find(id);
    if (!n || n->kind != NativeKind::TopLevel) return;
    std::vector<std::shared_ptr<const IconImage>> images;
    if (big) images.push_back(IconImageOf(big));
    if (small && small != big) images.push_back(IconImageOf(small));
    const std::vector<unsigned long> data = NetWmIconData(images);
    if (data.empty()) {
        XDeleteProperty(display_, n->window, desk_.netWmIcon);
    } else {
        // Format 32 makes Xlib read an array of C longs, even where a long has 64 bits; hence the
        // unsigned long elements.
        XChangeProperty(display_, n->window, desk_.netWmIcon, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(data.data()),
                        static_cast<int>(data.size()));
    }
    XFlush(display_);
}

} // namespace yplat
