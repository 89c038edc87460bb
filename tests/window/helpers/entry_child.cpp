// A program run through the entry for the hand-shake tests. Its start-up waits
// for the parent's answer (first argument "wait") or goes straight on; the
// exit code is 40 plus the times its main thread was paused.
#include "foundation/yalloc.h"
#include "platform/winprocess.h"
#include "platform/wintime.h"
#include "platform/winuser.h"
#include "window/ymain.h"
#include "window/ymainpause.h"
#include "window/ywinapp.h"

#include <cstring>

namespace {

bool waitForAnswer = false;

class ChildApp : public YWinApp {
public:
    void InitInstance() override {
        for (int tries = 0; waitForAnswer && tries < 2000 && YMainThread_PauseCount() == 0;
             ++tries) {
            YWinApp_PumpPending();
            Sleep(10);
        }
    }
    int Run() override {
        PostQuitMessage(0);
        YWinApp::Run();
        return 40 + YMainThread_PauseCount();
    }
};

YWinApp* MakeApp() {
    return YAlloc_New<ChildApp>();
}

} // namespace

int main(int argc, char** argv) {
    waitForAnswer = argc > 1 && std::strcmp(argv[1], "wait") == 0;
    YMain_SetAppFactory(MakeApp);
    return WinMain(nullptr, nullptr, GetCommandLineA(), SW_SHOWNORMAL);
}
