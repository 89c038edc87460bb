// The application object, the registry of top-level windows and window
// classes, the message loops, the exit request and the screen work area.
#pragma once

#include "foundation/yapp.h"
#include "foundation/ylist.h"
#include "foundation/ystr.h"
#include "platform/winuser.h"

#include <cstdint>
#include <string>

class YWin0;

// The application object of a windowed program (its instance services are
// the base's): start-up operations, the main loop and its ordered shutdown.
class YWinApp : public YApp {
public:
    YWinApp();
    ~YWinApp() override;

    // Called by the entry before GDI+ starts.
    virtual void BeforeInit();
    // The application's start-up.
    virtual void InitInstance();
    // The main loop, then the ordered shutdown of what is left; returns the exit code.
    virtual int Run();
    virtual void AfterRun();
    virtual void AfterGdiplusShutdown();

    bool StartsGdiplus() const { return startGdiplus_ != 0; }

protected:
    int value_ = 0;
    std::uint8_t startGdiplus_ = 0;
};

using YUnicode = std::u16string;

struct YAppRegistry {
    YLList<YWin0*> windows;      // top-level windows, deleted at the end of the main loop
    YList<YUnicode> classNames;  // unregistered at the end of the main loop
    YLList<HICON> icons;         // destroyed at the end of the main loop
    YLList<YWin0*> extraWindows; // handles destroyed at the end; objects belong elsewhere
    std::uint8_t running = 0;    // 1 while the main loop fetches messages
};

// Null while no application object exists.
YAppRegistry* YWinApp_Registry();

// Creates a window with the registry: not visible at creation, top-level kinds
// registered and told OnAfterCreate. Null when creation fails.
YWin0* YWinApp_CreateWindow(YWin0* parent, std::uint16_t id, YWin0* window);
// Closes a visible window, destroys its handle and deletes the object.
void YWinApp_DestroyWindow(YWin0* window);
bool YWinApp_IsRegistered(const YWin0* window);
// Takes a window object that is being deleted out of the registry's lists and
// the main-frame place.
void YWinApp_ForgetWindow(const YWin0* window);
void YWinApp_RememberClass(const char16_t* className);
bool YWinApp_NoVisibleTopLevel();
void YWinApp_SetMainFrame(YWin0* window);
YWin0* YWinApp_MainFrame();

void YWinApp_Trace(const char* text);
void YWinApp_TraceWindow(const char* text, const YWin0* window);
// The trace text; empty without an application object.
const YStr* YWinApp_TraceText();

// Runs the messages of the thread until *flag is non-zero; a WM_QUIT ends the
// loop and is posted again for the loop outside.
void YWinApp_PumpUntil(std::uint8_t* flag);
// Dispatches the messages already queued.
void YWinApp_PumpPending();
// While the thread works outside any message loop: the windows are painted and
// timers run, and the input that came meanwhile (keys, the mouse, the desktop's
// requests such as a close) is dropped, as a modal wait drops input to the
// windows it disables. Other posted messages, and a session end asked by the
// desktop or a signal, wait for the loop.
void YWinApp_PumpBusy();
// The exit code of a program whose start-up failed.
constexpr int kExitStartFailed = 1;
// Ends the main loop, which then returns the code (0 while none is asked; a new
// application object starts at 0).
void YWinApp_Exit(int code = 0);
void YWinApp_QuitNow();
// The code the main loop returns.
int YWinApp_ExitCode();

// Screen and work area; both exclusive rectangles.
struct YWorkArea {
    RECT screen{};
    RECT work{};
};
void YScreen_GetWorkArea(YWorkArea* area);
