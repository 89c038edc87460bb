// Demonstration of the window layer as a desktop program: started through the
// entry with its own application object, a main window with a cross-stitch
// chart, rich text and glyph shapes in bordered panes. Tab moves the focus
// between the panes; Escape or closing the window ends it.
#include "foundation/yalloc.h"
#include "platform/windisplay.h"
#include "platform/winprocess.h"
#include "tools/ywindemo/ywindemo_windows.h"
#include "window/ymain.h"
#include "window/yuicolors.h"
#include "window/ywinapp.h"

#include <cstdio>

namespace {

class DemoApp : public YWinApp {
public:
    DemoApp() { startGdiplus_ = 1; }
    void InitInstance() override {
        YUIColors_SetScheme();
        frame_ = ywindemo::OpenDemoFrame(80, 80);
        if (frame_)
            YWinApp_SetMainFrame(frame_);
        else
            PostQuitMessage(1);
    }

private:
    ywindemo::DemoFrame* frame_ = nullptr;
};

YWinApp* MakeApp() {
    return YAlloc_New<DemoApp>();
}

} // namespace

int main() {
    if (!yplat::InstallDisplayBackend()) {
        std::fprintf(stderr, "ywindemo: cannot open the display\n");
        return 1;
    }
    YMain_SetAppFactory(MakeApp);
    return WinMain(nullptr, nullptr, GetCommandLineA(), SW_SHOWNORMAL);
}
