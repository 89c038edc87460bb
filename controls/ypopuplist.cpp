/*
 * Provides a plain popup window that relays its hosted list's selection, and a mouse hook that
 * reports pointer events while a list is open. The hook's state is one static record:
 * YDropDownHook_Install fills it, YDropDownHook_Proc reads it and posts a WM_COMMAND to the
 * registered window, and YDropDownHook_Remove clears it. A second install fails until the first is
 * removed. Losing the application's activation is reported with the same codes as a press outside.
 */
#include "controls/ypopuplist.h"

#include "platform/winprocess.h"
#include "platform/winres.h"
#include "window/ydraw.h"
#include "window/yuicolors.h"

namespace {

constexpr std::uint16_t kInputFlagsCleared = 0x31;
constexpr unsigned kBackground = 34;
constexpr int kArrowCursor = 32512;

struct DropDownHook {
    YWin0* window = nullptr;
    HHOOK hook = nullptr;
    YRect first;
    YRect second;
};

DropDownHook& Hook() {
    static DropDownHook state;
    return state;
}

bool Contains(const YRect& r, POINT p) {
    // All four edges belong to the rectangle, unlike with PtInRect, which leaves out right and
    // bottom.
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

} // namespace

YPopupListBase::YPopupListBase() {
    SetInputFlags(InputFlags() & ~kInputFlagsCleared);
    SetStateBits(kStateEraseBkgnd, false);
}

YPopupListBase::~YPopupListBase() = default;

void YPopupListBase::OnInit() {
    SetStyleBits(kStyleHostsChildren, true);
    SetKind(kPopup);
    SetInputFlags(
        static_cast<std::uint16_t>((InputFlags() | kInputTabStop) & ~kInputMouseActivate));
}

void YPopupListBase::OnCreated(bool* cancel) {
    YWin::OnCreated(cancel);
    SetStyleBits(kStylePalette | kStyleScreenPopup, true);
    SetCursor(static_cast<HCURSOR>(LoadImageA(nullptr, MAKEINTRESOURCEA(kArrowCursor), IMAGE_CURSOR,
                                              0, 0, LR_SHARED | LR_DEFAULTSIZE)));
}

// When the application loses the activation, an open list closes as it does
// for a press outside it.
LRESULT YPopupListBase::HandleMessage(YMsg* msg) {
    // A zero wParam means the application is being deactivated. The command is posted, so the list
    // is not closed in the middle of this message.
    if (msg->message == WM_ACTIVATEAPP && !msg->wParam && IsVisible())
        YWin0_PostCommand(GetNotifyTarget(), kDropDownPress, nullptr, kDropDownOutside);
    return YWin::HandleMessage(msg);
}

void YPopupListBase::OnPaint(YDC* dc, YRect, YRect paint) {
    YUIColors_UseBrush(dc, kBackground);
    YDC_FillRect(dc, paint);
}

void YPopupListBase::OnCommand(std::uint16_t id, std::uint16_t code, HWND) {
    // Id 0 stands for no hosted list, so a command with id 0 is not passed on either.
    if (id != hostedId_ || code != kCodeSelected || hostedId_ == 0) return;
    YWin0_SendCommand(GetNotifyTarget(), kCodeSelected, this, Id());
}

bool YDropDownHook_Install(YWin0* window, const YRect& first, const YRect& second) {
    DropDownHook& h = Hook();
    if (h.window || h.hook || !window) return false;
    h.first = first;
    h.second = second;
    // Filled in before the hook exists, so that its first call already finds a window and both
    // rectangles.
    h.window = window;
    // No module handle is needed because the hook covers only a thread of this process.
    h.hook = SetWindowsHookExA(WH_MOUSE, YDropDownHook_Proc, nullptr, GetCurrentThreadId());
    // A failed hook clears the registration again; otherwise the next install would be refused.
    if (!h.hook) h = DropDownHook();
    return h.hook != nullptr;
}

void YDropDownHook_Remove() {
    DropDownHook& h = Hook();
    if (h.hook) UnhookWindowsHookEx(h.hook);
    h = DropDownHook();
}

YWin0* YDropDownHook_Window() {
    return Hook().window;
}

int YDropDownHook_Action(UINT message) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
        return kDropDownPress;
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
        return kDropDownMove;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_NCLBUTTONUP:
    case WM_NCRBUTTONUP:
        return kDropDownRelease;
    default:
        return kDropDownOther;
    }
}

LRESULT CALLBACK YDropDownHook_Proc(int code, WPARAM wParam, LPARAM lParam) {
    const DropDownHook& h = Hook();
    const auto* info = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
    // Only HC_ACTION counts: a message that was merely peeked at comes with HC_NOREMOVE and would
    // be reported twice.
    if (code == HC_ACTION && info && h.window && h.window->Handle()) {
        const bool inside = Contains(h.first, info->pt) || Contains(h.second, info->pt);
        // A left press outside both rectangles gives low word 203 and high word 1.
        const WPARAM w = MAKEWPARAM(inside ? kDropDownInside : kDropDownOutside,
                                    YDropDownHook_Action(static_cast<UINT>(wParam)));
        PostMessageA(h.window->Handle(), WM_COMMAND, w,
                     reinterpret_cast<LPARAM>(h.window->Handle()));
    }
    // The event is passed on in every case; the hook watches and swallows nothing itself.
    return CallNextHookEx(h.hook, code, wParam, lParam);
}
