#include "window/ycaret.h"

namespace {

// Window properties of a host: the caret that pauses around its paints, and
// the window procedure the caret's procedure passes every message on to.
constexpr const char16_t* kCaretProp = u"YCaret.Caret";
constexpr const char16_t* kProcProp = u"YCaret.Proc";

WNDPROC CurrentProc(HWND hwnd) {
    return reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_WNDPROC));
}

} // namespace

void YCaret::HookHost() {
    const HWND hwnd = host_ ? host_->Handle() : nullptr;
    // One caret per host pauses by itself; another one relies on the host.
    if (!hwnd || GetPropW(hwnd, kCaretProp)) return;
    if (CurrentProc(hwnd) != &YCaret::HostProc) {
        SetPropW(hwnd, kProcProp, reinterpret_cast<HANDLE>(CurrentProc(hwnd)));
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&YCaret::HostProc));
    }
    SetPropW(hwnd, kCaretProp, static_cast<HANDLE>(this));
    hookedHost_ = hwnd;
}

void YCaret::UnhookHost() {
    const HWND hwnd = hookedHost_;
    hookedHost_ = nullptr;
    if (!hwnd || GetPropW(hwnd, kCaretProp) != static_cast<HANDLE>(this)) return;
    RemovePropW(hwnd, kCaretProp);
    // A procedure installed on top of ours keeps passing messages through ours.
    if (CurrentProc(hwnd) != &YCaret::HostProc) return;
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GetPropW(hwnd, kProcProp)));
    RemovePropW(hwnd, kProcProp);
}

LRESULT CALLBACK YCaret::HostProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto next = reinterpret_cast<WNDPROC>(GetPropW(hwnd, kProcProp));
    auto* caret = static_cast<YCaret*>(GetPropW(hwnd, kCaretProp));
    if (message == WM_NCDESTROY && caret) caret->UnhookHost();
    if (!next) return DefWindowProcW(hwnd, message, wParam, lParam);
    if (message != WM_PAINT || !caret) return CallWindowProcW(next, hwnd, message, wParam, lParam);
    caret->PauseForPaint();
    const LRESULT result = CallWindowProcW(next, hwnd, message, wParam, lParam);
    // The paint may have deleted the caret.
    if (GetPropW(hwnd, kCaretProp) == static_cast<HANDLE>(caret)) caret->ResumeAfterPaint();
    return result;
}
