// A test on a real display: the application object, GDI+ and the interface
// colours, and at the end every window still registered deleted.
#pragma once

#include "platform/wingdiplus.h"
#include "window/yatexit.h"
#include "window/yuicolors.h"
#include "window/ywinapp.h"
#include "ytest_display.h"

#include <gtest/gtest.h>

namespace ctlx11 {

class X11AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        Y_REQUIRE_DISPLAY();
        app_ = new YWinApp;
        Gdiplus::GdiplusStartupInput input;
        ASSERT_EQ(Gdiplus::GdiplusStartup(&token_, &input, nullptr), Gdiplus::Ok);
        YAtExitChain_Run();
        ASSERT_TRUE(YUIColors_SetScheme());
    }
    void TearDown() override {
        if (!Started()) return;
        DeleteWindows();
        StopApp();
    }
    bool Started() const { return app_ != nullptr; }
    static void DeleteWindows() {
        YAppRegistry* r = YWinApp_Registry();
        if (!r) return;
        while (YListNode* n = r->windows.GetHead()) {
            YWin0* w = static_cast<YWin0*>(n->item);
            r->windows.RemoveNode(n, false);
            delete w;
        }
    }
    void StopApp() {
        YAtExitChain_Run();
        delete app_;
        Gdiplus::GdiplusShutdown(token_);
    }

private:
    YWinApp* app_ = nullptr;
    ULONG_PTR token_ = 0;
};

} // namespace ctlx11
