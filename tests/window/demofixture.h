// The demonstration's windows on the current back end: an application object,
// GDI+ and the interface colours, the main frame with its panes; and reads of
// a window's client pixels.
#pragma once

#include "platform/headless.h"
#include "platform/wingdiplus.h"
#include "tools/ywindemo/ywindemo_windows.h"
#include "window/yatexit.h"
#include "window/yuicolors.h"
#include "window/ywinapp.h"

#include <gtest/gtest.h>

#include <vector>

namespace demotest {

class DemoSession {
public:
    DemoSession() {
        app_ = new YWinApp;
        Gdiplus::GdiplusStartupInput input;
        gdiplus_ = Gdiplus::GdiplusStartup(&token_, &input, nullptr) == Gdiplus::Ok;
        YAtExitChain_Run();
        colours_ = YUIColors_SetScheme();
        if (gdiplus_ && colours_) frame_ = ywindemo::OpenDemoFrame(80, 80);
    }
    ~DemoSession() {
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
    DemoSession(const DemoSession&) = delete;
    DemoSession& operator=(const DemoSession&) = delete;

    bool Ok() const { return frame_ != nullptr; }
    ywindemo::DemoFrame* Frame() const { return frame_; }

private:
    YWinApp* app_ = nullptr;
    ULONG_PTR token_ = 0;
    bool gdiplus_ = false;
    bool colours_ = false;
    ywindemo::DemoFrame* frame_ = nullptr;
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

} // namespace demotest
