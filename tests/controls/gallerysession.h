// The gallery on the current back end (application object, GDI+ and the
// interface colours), and the client pixels of a window on the headless desktop.
#pragma once

#include "gallery/controlsgallery.h"

#include "platform/headless.h"
#include "ytest_app.h"

#include <vector>

namespace ctlgallery {

class GallerySession {
public:
    GallerySession() {
        if (app_.Ready()) window_ = OpenGallery(40, 40);
    }

    GalleryWindow* Window() const { return window_; }

private:
    ytest::AppSession app_;
    GalleryWindow* window_ = nullptr;
};

inline SIZE ClientSize(YWin0* window) {
    const YRect r = window->GetClientRect();
    return {r.right - r.left + 1, r.bottom - r.top + 1};
}

inline std::vector<COLORREF> HeadlessClient(YWin0* window) {
    const SIZE size = ClientSize(window);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x)
            pixels.push_back(yplat::headless::ReadPixel(window->Handle(), x, y));
    return pixels;
}

} // namespace ctlgallery
