// The application object with GDI+ and the interface colours on the current
// back end, as a test of windows starts it, and at its end every window still
// registered deleted.
#pragma once

#include "platform/headless.h"
#include "platform/wingdiplus.h"
#include "window/yatexit.h"
#include "window/yuicolors.h"
#include "window/ywin0.h"
#include "window/ywinapp.h"

#include <vector>

namespace ytest {

// Deletes every window still in the application's registry.
inline void DeleteRegisteredWindows() {
    YAppRegistry* r = YWinApp_Registry();
    if (!r) return;
    while (YListNode* n = r->windows.GetHead()) {
        YWin0* w = static_cast<YWin0*>(n->item);
        r->windows.RemoveNode(n, false);
        delete w;
    }
}

class AppSession {
public:
    AppSession() {
        app_ = new YWinApp;
        Gdiplus::GdiplusStartupInput input;
        gdiplus_ = Gdiplus::GdiplusStartup(&token_, &input, nullptr) == Gdiplus::Ok;
        YAtExitChain_Run();
        ready_ = gdiplus_ && YUIColors_SetScheme();
    }
    ~AppSession() {
        DeleteRegisteredWindows();
        YAtExitChain_Run();
        delete app_;
        if (gdiplus_) Gdiplus::GdiplusShutdown(token_);
    }
    AppSession(const AppSession&) = delete;
    AppSession& operator=(const AppSession&) = delete;

    // GDI+ and the interface colours are there.
    bool Ready() const { return ready_; }

private:
    YWinApp* app_ = nullptr;
    ULONG_PTR token_ = 0;
    bool gdiplus_ = false;
    bool ready_ = false;
};

// The client size of a window.
inline SIZE ClientSize(YWin0* window) {
    const YRect r = window->GetClientRect();
    return {r.right - r.left + 1, r.bottom - r.top + 1};
}

// A window's client pixels from the headless desktop, row by row.
inline std::vector<COLORREF> HeadlessClient(YWin0* window) {
    const SIZE size = ClientSize(window);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x)
            pixels.push_back(yplat::headless::ReadPixel(window->Handle(), x, y));
    return pixels;
}

} // namespace ytest
