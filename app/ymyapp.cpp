#include "app/ymyapp.h"

#include "app/ymywin.h"
#include "foundation/yalloc.h"
#include "foundation/ycmdline.h"
#include "foundation/yleftover.h"
#include "foundation/yservices.h"
#include "frames/yprinterprops.h"
#include "frames/ysplash.h"
#include "window/ymain.h"
#include "window/yshell.h"
#include "window/yuicolors.h"

namespace {

YStr Plain(const char* text) {
    YStr s;
    s.AssignText(text);
    return s;
}

// The program's show command; a plain show keeps the maximised state the
// frame's saved placement asked for.
int FrameShowCommand(int saved) {
    const int program = YMain_ShowCommand();
    const bool plain = program == SW_SHOWNORMAL || program == SW_SHOWDEFAULT || program == SW_SHOW;
    return plain && saved == SW_SHOWMAXIMIZED ? saved : program;
}

} // namespace

YWinApp* YMyApp_Make() {
    return YAlloc_New<YMyApp>();
}

int YMyApp_LanguageOption(const YCmdLine& line) {
    YStr value;
    if (!line.GetOption('L', value)) return 0;
    if (value.EqualsAnsi("eng")) return kUILanguageEnglish;
    if (value.EqualsAnsi("jpn")) return kUILanguageJapanese;
    return 0;
}

void YMyApp_OpenSplash() {
    if (!YSplash_Open()) return;
    YSplash* splash = YSplash_Get();
    splash->SetTexts(Plain("Tandrel for Cross Stitch"), Plain("Tandrel"), Plain("Version 5.0.4"),
                     Plain("The Tandrel developers"));
    splash->Show();
    YWinApp_PumpPending();
}

void YMyApp::InitInstance() {
    // A second running instance is noted by the mutex, not refused.
    YApp::CreateInstanceMutex(Plain("Tandrel"));
    // Temporary files of runs that ended without removing them.
    YTempFile_RemoveEnded();
    YUIColors_SetScheme();
    YShell_Init();
    if (const int language = YMyApp_LanguageOption(YCmdLine())) YSetUILanguage(language);
    YPrinterProps_Install();
    YMyApp_OpenSplash();
    {
        YForm<YMyWin> form;
        if (form.Create(nullptr, 0)) {
            form.Get()->SetShowCommand(FrameShowCommand(form.Get()->ShowCommand()));
            form.Show();
        }
        YSplash_Close();
        // The modeless window outlives its holder, registered with the application.
    }
}
