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

// GDI+ is started by the base; the colour scheme and the main window here.
// Without its window the program ends at once with exit code 1.
class DemoApp : public YWinApp {
public:
    void InitInstance() override {
        ywindemo::DemoFrame* frame =
            YUIColors_SetScheme() ? ywindemo::OpenDemoFrame(80, 80) : nullptr;
        if (frame) YWinApp_SetMainFrame(frame);
        opened_ = frame != nullptr;
    }
    int Run() override { return opened_ ? YWinApp::Run() : 1; }

private:
    bool opened_ = false;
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
