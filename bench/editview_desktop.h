// layer: window
// The headless desktop of the editing-view benchmarks: the application, GDI+,
// the interface colours and a shown host window large enough for a 1920 x 1080
// view with its bars and rulers.
#pragma once

#include "foundation/ygeom.h"
#include "platform/headless.h"
#include "platform/wingdiplus.h"
#include "window/yuicolors.h"
#include "window/ywin.h"
#include "window/ywinapp.h"

#include <memory>

namespace editview_bench {

constexpr int kSide = 4000;
constexpr int kViewW = 1920;
constexpr int kViewH = 1080;
// The view's window: the inner area plus its bars and rulers.
constexpr YRect kViewRect{0, 0, kViewW + 23, kViewH + 43};

class Host : public YWin {};

struct Desktop {
    Desktop() {
        yplat::headless::Reset();
        app = std::make_unique<YWinApp>();
        Gdiplus::GdiplusStartupInput input;
        ULONG_PTR token = 0;
        Gdiplus::GdiplusStartup(&token, &input, nullptr);
        YUIColors_SetScheme();
        host.SetKind(YWin0::kSecondary);
        host.SetInitialRect(0, 0, kViewW + 99, kViewH + 99);
        YWinApp_CreateWindow(nullptr, 0, &host);
        host.Show();
    }
    std::unique_ptr<YWinApp> app;
    Host host;
};

} // namespace editview_bench
