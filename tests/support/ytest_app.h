// The application object with GDI+ and the interface colours on the current
// back end, as a test of windows starts it, and at its end every window still
// registered deleted.
#pragma once

#include "platform/wingdiplus.h"
#include "window/yatexit.h"
#include "window/yuicolors.h"
#include "window/ywinapp.h"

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

} // namespace ytest
