// The filter base: progress notifications and the pump that runs between them.
#include "imaging/yimagefilter.h"

#include "platform/winuser.h"
#include "window/ywin0.h"
#include "window/ywinapp.h"

#include <vector>

namespace {

bool running = false;
// Messages taken from the queue while a filter runs, posted again when it ends.
std::vector<MSG> held;

bool IsInput(UINT message) {
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
           (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
           // the non-client mouse messages
           (message >= WM_NCMOUSEMOVE && message <= WM_NCMOUSEMOVE + 0x0D) ||
           message == WM_MOUSEHOVER;
}

// Paint and timers go on; input is dropped; the rest waits for the filter's end,
// the pointer's leaving a window too, which no later move would tell again.
void PumpWhileRunning() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_PAINT || msg.message == WM_TIMER)
            DispatchMessageW(&msg);
        else if (!IsInput(msg.message))
            held.push_back(msg);
    }
}

void PostHeld() {
    std::vector<MSG> messages;
    messages.swap(held);
    for (const MSG& msg : messages) {
        if (msg.message == WM_QUIT)
            PostQuitMessage(static_cast<int>(msg.wParam));
        else if (msg.hwnd && !IsWindow(msg.hwnd))
            continue;
        else
            PostMessageW(msg.hwnd, msg.message, msg.wParam, msg.lParam);
    }
}

} // namespace

YImageFilter::Running::Running() : refused_(running) {
    running = true;
}

YImageFilter::Running::~Running() {
    if (refused_) return;
    running = false;
    PostHeld();
}

YImageFilter::YImageFilter(YWin0* ownerWindow) : owner(ownerWindow) {}

YImageFilter::~YImageFilter() = default;

void YImageFilter::Reset() {}

bool YImageFilter::Query() {
    return false;
}

bool YImageFilter::Run(YDIB*) {
    return false;
}

bool YImageFilter::Run(YDIB*, const YRect&, const YDIB&, const YRect&) {
    return false;
}

bool YImageFilter::IsRunning() {
    return running;
}

bool YImageFilter::HasPixels(const YDIB& picture) {
    if (picture.Bits() && picture.Width() > 0 && picture.Height() > 0) return true;
    errorCode = 1;
    return false;
}

void YImageFilter::Notify(int code) {
    if (!owner || !owner->Handle()) return;
    HWND window = owner->Handle();
    SendMessageW(window, WM_COMMAND,
                 MAKEWPARAM(static_cast<WORD>(commandId), static_cast<WORD>(code)),
                 reinterpret_cast<LPARAM>(window));
    if (running)
        PumpWhileRunning();
    else
        YWinApp_PumpPending();
}

void YImageFilter::ProgressBegin() {
    if (beginEnd) Notify(kImageFilterBegin);
}

void YImageFilter::Progress(int percent) {
    if (percentage) Notify(percent);
}

void YImageFilter::ProgressEnd() {
    if (beginEnd) Notify(kImageFilterEnd);
}
