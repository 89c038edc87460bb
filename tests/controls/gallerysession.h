// The gallery on the current back end (application object, GDI+ and the
// interface colours), and the client pixels of a window on the headless desktop.
#pragma once

#include "gallery/controlsgallery.h"

#include "platform/headless.h"
#include "platform/wingdiplus.h"
#include "window/yatexit.h"
#include "window/yuicolors.h"
#include "window/ywinapp.h"

#include <vector>

namespace ctlgallery {

class GallerySession {
public:
    GallerySession() {
        app_ = new YWinApp;
        Gdiplus::GdiplusStartupInput input;
        gdiplus_ = Gdiplus::GdiplusStartup(&token_, &input, nullptr) == Gdiplus::Ok;
        YAtExitChain_Run();
        if (gdiplus_ && YUIColors_SetScheme()) window_ = OpenGallery(40, 40);
    }
    ~GallerySession() {
        YAppRegistry* r = YWinApp_Registry();
        while (YListNode* n = r->windows.GetHead()) {
            YWin0* w = static_cast<YWin0*>(n->item);
            r->windows.RemoveNode(n, false);
            delete w;
        }
        YAtExitChain_Run();
        delete app_;
        if (gdiplus_) Gdiplus::GdiplusShutdown(token_);
    }
    GallerySession(const GallerySession&) = delete;
    GallerySession& operator=(const GallerySession&) = delete;

    GalleryWindow* Window() const { return window_; }

private:
    YWinApp* app_ = nullptr;
    ULONG_PTR token_ = 0;
    bool gdiplus_ = false;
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
