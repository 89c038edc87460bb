/*
 * Runs the main message loop, then takes down what the registry still holds. The order matters:
 * windows go first, because a class cannot be unregistered while a window of it exists, and icons
 * go after the classes.
 */
#include "platform/winres.h"
#include "window/ywin0.h"
#include "window/ywinapp.h"

namespace {

void CloseRegisteredWindows(YAppRegistry& r) {
    // The head is read afresh and unlinked before its window is closed, so the loop stays valid if
    // closing changes the list, and it also reaches windows added meanwhile.
    while (YListNode* first = r.windows.GetHead()) {
        YWin0* w = static_cast<YWin0*>(first->item);
        r.windows.RemoveNode(first, false);
        if (w->Handle() && w->IsVisible()) {
            YWinApp_TraceWindow("Close", w);
            SendMessageW(w->Handle(), WM_CLOSE, 0, 0);
        }
        if (w->Handle()) DestroyWindow(w->Handle());
        delete w;
    }
}

void DestroyExtraWindows(YAppRegistry& r) {
    for (YListNode* n = r.extraWindows.GetHead(); n; n = n->next) {
        YWin0* w = static_cast<YWin0*>(n->item);
        if (w->Handle()) DestroyWindow(w->Handle());
    }
    r.extraWindows.RemoveAll();
}

void ReleaseClassesAndIcons(YAppRegistry& r) {
    for (YListNode* n = r.classNames.GetHead(); n; n = n->next)
        UnregisterClassW(static_cast<YUnicode*>(n->item)->c_str(), YWin0_Instance());
    r.classNames.RemoveAll();
    for (YListNode* n = r.icons.GetHead(); n; n = n->next)
        DestroyIcon(static_cast<HICON>(n->item));
    r.icons.RemoveAll();
}

} // namespace

int YWinApp::Run() {
    YWinApp_Trace("YwMainLoopBegin");
    YAppRegistry* r = YWinApp_Registry();
    if (r) r->running = 1;
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    if (r) {
        // Cleared before the windows close, so that YWinApp_NoVisibleTopLevel answers false and no
        // further quit is posted.
        r->running = 0;
        CloseRegisteredWindows(*r);
        DestroyExtraWindows(*r);
        ReleaseClassesAndIcons(*r);
    }
    YWinApp_Trace("YwMainLoopEnd");
    return YWinApp_ExitCode();
}
