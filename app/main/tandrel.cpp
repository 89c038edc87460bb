// The program: the chart application on the desktop's display.
#include "app/ymyapp.h"
#include "platform/windisplay.h"
#include "platform/winprocess.h"
#include "window/ymain.h"

#include <cstdio>

int main() {
    if (!yplat::InstallDisplayBackend()) {
        std::fprintf(stderr, "tandrel: cannot open the display\n");
        return 1;
    }
    YMain_SetAppFactory(YMyApp_Make);
    return WinMain(nullptr, nullptr, GetCommandLineA(), SW_SHOWNORMAL);
}
