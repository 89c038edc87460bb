/*
 * Copies a rectangle of the X root window into a vector of 32-bit pixels, row by row from the top
 * left, with the top byte cleared; it works only while the current back end is the X11 one.
 */
#include "platform/backend/x11/backend_x11.h"
#include "platform/screenshot.h"

namespace yplat {

bool ReadScreenPixels(const RECT& screen, std::vector<std::uint32_t>* pixels) {
    auto* x11 = dynamic_cast<X11Backend*>(&CurrentBackend());
    if (!x11) return false;
    const int width = screen.right - screen.left;
    const int height = screen.bottom - screen.top;
    const SIZE size = x11->ScreenSize();
    // The rectangle is refused, not clipped: XGetImage raises an X error for an area outside the
    // root window.
    if (width <= 0 || height <= 0 || screen.left < 0 || screen.top < 0 || screen.right > size.cx ||
        screen.bottom > size.cy)
        return false;
    Display* display = x11->Connection();
    XSync(display, False);
    XImage* image =
        XGetImage(display, DefaultRootWindow(display), screen.left, screen.top,
                  static_cast<unsigned>(width), static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image) return false;
    pixels->clear();
    pixels->reserve(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels->push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF);
    XDestroyImage(image);
    return true;
}

} // namespace yplat
