/*
 * Holds the state shared by a windowed program: the registry, the trace text, the exit code and
 * the main frame. The YWinApp constructor creates the first two and its destructor deletes them,
 * so the free functions test for null and can be called outside its lifetime. Windows made by
 * YWinApp_CreateWindow enter the registry if they are not children. The pump functions run
 * messages in places other than the main loop.
 */
#include "window/ywinapp.h"

#include "foundation/yfmt.h"
#include "foundation/ymem.h"
#include "platform/windisplay.h"
#include "window/ywin0.h"

namespace {

YAppRegistry* registry = nullptr;
YStr* trace = nullptr;
int exitCode = 0;
YWin0* mainFrame = nullptr;

bool Dispatch(MSG& msg) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
    return true;
}

} // namespace

void YWinApp::BeforeInit() {}
void YWinApp::InitInstance() {}
void YWinApp::AfterRun() {}
void YWinApp::AfterGdiplusShutdown() {}

YWinApp::YWinApp() {
    value_ = 0;
    exitCode = 0;
    // Must exist before the first YWinApp_Trace call, which does nothing without it.
    trace = YAlloc_New<YStr>();
    YWinApp_Trace("###BEGIN");
    startGdiplus_ = 1;
    registry = YAlloc_New<YAppRegistry>();
}

YWinApp::~YWinApp() {
    YAlloc_Delete(registry);
    registry = nullptr;
    mainFrame = nullptr;
    // The trace goes last so that this closing mark can still be written.
    YWinApp_Trace("END###");
    YAlloc_Delete(trace);
    trace = nullptr;
}

YAppRegistry* YWinApp_Registry() {
    return registry;
}

void YWinApp_Trace(const char* text) {
    if (!trace) return;
    trace->SetText(text, true);
    trace->SetText(":", true);
}

void YWinApp_TraceWindow(const char* text, const YWin0* window) {
    if (!trace || !window) return;
    trace->SetText(text, true);
    trace->SetText("(", true);
    YStr_AppendFormat(*trace, YFmtArg_Decimal(window->Id()));
    trace->SetText("):", true);
}

const YStr* YWinApp_TraceText() {
    return trace;
}

// Child windows are created but not registered. Without a registry the window is returned as it
// came, not created, so a non-null result alone does not prove that a handle exists.
YWin0* YWinApp_CreateWindow(YWin0* parent, std::uint16_t id, YWin0* window) {
    if (!registry || !window) return window;
    window->SetStyleBits(YWin0::kStyleVisible, false);
    if (!window->Create(YRect{}, parent, id)) return nullptr;
    if (window->GetKind() != YWin0::kChild) {
        registry->windows.AddTail(window);
        window->OnAfterCreate();
    }
    return window;
}

void YWinApp_DestroyWindow(YWin0* window) {
    if (!window) return;
    if (window->IsVisible()) {
        YWinApp_TraceWindow("Close", window);
        // The answer is ignored: a window that refuses to close is destroyed all the same. The
        // handle is read again afterwards because handling the message may already have destroyed
        // it.
        SendMessageW(window->Handle(), WM_CLOSE, 0, 0);
    }
    if (window->Handle()) DestroyWindow(window->Handle());
    delete window;
}

bool YWinApp_IsRegistered(const YWin0* window) {
    return registry && window && registry->windows.FindNode(window);
}

void YWinApp_ForgetWindow(const YWin0* window) {
    if (mainFrame == window) mainFrame = nullptr;
    if (!registry) return;
    registry->windows.RemoveNode(registry->windows.FindNode(window), false);
    registry->extraWindows.RemoveNode(registry->extraWindows.FindNode(window), false);
}

void YWinApp_RememberClass(const char16_t* className) {
    if (registry && className) registry->classNames.AddCopy(YUnicode(className));
}

// Counts only visible windows of kind kMain, so a visible secondary window does not keep the
// program running. It is false outside the main loop, which keeps windows closed during shutdown
// from asking for another quit.
bool YWinApp_NoVisibleTopLevel() {
    if (!registry || !registry->running) return false;
    for (YListNode* n = registry->windows.GetHead(); n; n = n->next) {
        const YWin0* w = static_cast<YWin0*>(n->item);
        if (w->Handle() && w->IsVisible() && w->GetKind() == YWin0::kMain) return false;
    }
    return true;
}

void YWinApp_SetMainFrame(YWin0* window) {
    const YStr& name = YApp::InstanceName();
    // Must live as long as property, which points into its buffer.
    YMem wide;
    const char16_t* property =
        name.Count() > 0 && wide.SetWide(name) > 0 ? wide.WideCStr() : nullptr;
    if (window) {
        mainFrame = window;
        if (property && window->Handle())
            SetPropW(window->Handle(), property,
                     reinterpret_cast<HANDLE>(static_cast<INT_PTR>(1000)));
        return;
    }
    // A null window takes the mark off the current main frame and closes the instance mutex.
    // mainFrame itself keeps its value until YWinApp_ForgetWindow clears it.
    if (property && mainFrame && mainFrame->Handle()) RemovePropW(mainFrame->Handle(), property);
    YApp::CloseInstanceMutex();
}

YWin0* YWinApp_MainFrame() {
    return mainFrame;
}

void YWinApp_PumpUntil(std::uint8_t* flag) {
    MSG msg;
    // The flag is tested only between messages and GetMessageW blocks, so a dispatched message
    // should set it, or another message must arrive after it is set.
    while (!*flag) {
        if (!GetMessageW(&msg, nullptr, 0, 0)) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        Dispatch(msg);
    }
}

void YWinApp_PumpPending() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            // Has to leave at once: going on would fetch the quit message just posted, again and
            // again.
            return;
        }
        Dispatch(msg);
    }
}

void YWinApp_PumpBusy() {
    static constexpr UINT kDropped[][2] = {{WM_KEYFIRST, WM_KEYLAST},
                                           {WM_MOUSEFIRST, WM_MOUSELAST},
                                           {WM_NCMOUSEMOVE, WM_NCMBUTTONDBLCLK},
                                           {WM_SYSCOMMAND, WM_SYSCOMMAND}};
    // Enough for every window of the program, and no loop on one that stays invalid.
    constexpr int kMessagesPerKind = 256;
    MSG msg;
    // A session end would close windows the work is using: it waits for the loop.
    yplat::HoldSessionEnd();
    // Each matching message is taken off the queue and, with an empty body, never dispatched.
    for (const auto& range : kDropped)
        while (PeekMessageW(&msg, nullptr, range[0], range[1], PM_REMOVE)) {
        }
    // WM_PAINT stays pending until its window is validated, so PM_REMOVE alone would not end this
    // loop; the count does.
    for (const UINT kind : {UINT{WM_PAINT}, UINT{WM_TIMER}})
        for (int i = 0; i < kMessagesPerKind && PeekMessageW(&msg, nullptr, kind, kind, PM_REMOVE);
             ++i)
            DispatchMessageW(&msg);
    yplat::ReleaseSessionEnd();
}

void YWinApp_Exit(int code) {
    YWinApp_Trace("YwExit");
    // The code travels in this variable, not in the quit message, which carries 0; YWinApp::Run
    // reads it after its loop. YWinApp_QuitNow alone leaves it unchanged.
    exitCode = code;
    YWinApp_QuitNow();
}

int YWinApp_ExitCode() {
    return exitCode;
}

void YWinApp_QuitNow() {
    YWinApp_Trace("_YwExit");
    PostQuitMessage(0);
}

void YScreen_GetWorkArea(YWorkArea* area) {
    area->screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &area->work, 0)) area->work = area->screen;
}
