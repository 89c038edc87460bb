/*
 * Connects OLE drag and drop to a window and reads what was dragged. YDropC registers a counted
 * YDropTarget and joins the window's message hook chain, so WM_DESTROY can revoke it. OLE then
 * drives the target from DragEnter through DragOver to DragLeave or Drop, and the window's answer
 * to the enter event decides whether the later events are sent. During an enter or drop event the
 * window can take the data object from the target and give it to the readers below.
 */
#include "frames/ydrop.h"

#include "foundation/yservices.h"
#include "platform/winclip.h"
#include "platform/winglobal.h"
#include "window/ywin.h"

#include <cstring>
#include <string>

// ---- Drop target --------------------------------------------------------------

DWORD YDrop_EffectFromKeys(DWORD keyState) {
    const bool shift = (keyState & MK_SHIFT) != 0;
    const bool ctrl = (keyState & MK_CONTROL) != 0;
    // The pair is tested first, since the Shift test alone would also match Ctrl+Shift and report
    // a move.
    if (shift && ctrl) return DROPEFFECT_LINK;
    if (shift) return DROPEFFECT_MOVE;
    return DROPEFFECT_COPY;
}

YDropTarget::YDropTarget(YWin* window) : window_(window) {}

HRESULT YDropTarget::QueryInterface(REFIID riid, void** object) {
    if (!object) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDropTarget) {
        *object = static_cast<IDropTarget*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG YDropTarget::AddRef() {
    return static_cast<ULONG>(++references_);
}

ULONG YDropTarget::Release() {
    // The count is kept in a local because the object may be gone by the return.
    const int now = --references_;
    if (now == 0) delete this;
    return static_cast<ULONG>(now);
}

// GetWindowRect gives screen coordinates that include the window's frame: a point at 130, 90 over
// a window at 100, 50 is stored as 30, 40. Without a window the rectangle stays zero and the point
// stays in screen coordinates.
void YDropTarget::Store(DWORD keyState, POINTL point) {
    RECT r{};
    if (window_ && window_->Handle()) ::GetWindowRect(window_->Handle(), &r);
    x_ = point.x - r.left;
    y_ = point.y - r.top;
    keyState_ = keyState;
}

int YDropTarget::Send(int phase, IDataObject* data) {
    if (!window_) return 0;
    YNotifyPayload payload;
    payload.words[kDropWordKeys] = static_cast<std::int32_t>(keyState_);
    payload.words[kDropWordX] = x_;
    payload.words[kDropWordY] = y_;
    // Set only for the length of the call, so DataObject does not keep a pointer that the drag has
    // since dropped.
    data_ = data;
    const int answer = window_->OnNotify(kDropEvent, phase, payload);
    data_ = nullptr;
    return answer;
}

HRESULT YDropTarget::DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) {
    // Still false while the window answers the enter event; a refusal leaves it false and mutes
    // the rest of this drag.
    accepted_ = false;
    Store(keyState, point);
    DWORD result = DROPEFFECT_NONE;
    if (Send(kDropEnter, data) != 0) {
        if (window_->Handle()) SetForegroundWindow(window_->Handle());
        accepted_ = true;
        result = YDrop_EffectFromKeys(keyState);
    }
    if (effect) *effect = result;
    return S_OK;
}

HRESULT YDropTarget::DragOver(DWORD keyState, POINTL point, DWORD* effect) {
    DWORD result = DROPEFFECT_NONE;
    if (accepted_) {
        // Store overwrites these, so the old values are kept for the comparison; OLE repeats the
        // call while the mouse rests, and the window hears only of changes.
        const int x = x_, y = y_;
        const DWORD keys = keyState_;
        Store(keyState, point);
        if (keys != keyState_ || x != x_ || y != y_) Send(kDropOver, nullptr);
        result = YDrop_EffectFromKeys(keyState);
    }
    if (effect) *effect = result;
    return S_OK;
}

HRESULT YDropTarget::DragLeave() {
    if (accepted_) Send(kDropLeave, nullptr);
    accepted_ = false;
    return S_OK;
}

HRESULT YDropTarget::Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) {
    DWORD result = DROPEFFECT_NONE;
    if (accepted_) {
        Store(keyState, point);
        // The final point and keys are stored before the event, and accepted_ falls after it, so a
        // later call without a new enter reports DROPEFFECT_NONE.
        Send(kDropDrop, data);
        result = YDrop_EffectFromKeys(keyState);
    }
    accepted_ = false;
    if (effect) *effect = result;
    return S_OK;
}

// ---- Registration hook --------------------------------------------------------

YDropC::~YDropC() {
    Revoke();
    if (window_ && window_->MessageHook() == this) window_->SetMessageHook(next_);
}

bool YDropC::Register(YWin* window) {
    if (!window || !window->Handle() || target_) return false;
    // The new target's count of 1 is this hook's own reference; both failure paths give it back,
    // and a failed registration first undoes the external lock.
    auto* target = new YDropTarget(window);
    if (FAILED(CoLockObjectExternal(target, TRUE, TRUE))) {
        target->Release();
        return false;
    }
    if (FAILED(RegisterDragDrop(window->Handle(), target))) {
        CoLockObjectExternal(target, FALSE, TRUE);
        target->Release();
        return false;
    }
    target_ = target;
    window_ = window;
    next_ = window->MessageHook();
    window->SetMessageHook(this);
    return true;
}

void YDropC::Revoke() {
    if (!target_) return;
    // OLE lets go first, while the handle is still valid in WM_DESTROY; the release comes last
    // because it may delete the target. Clearing target_ turns the destructor's later call into a
    // no-op.
    if (window_ && window_->Handle()) RevokeDragDrop(window_->Handle());
    target_->Detach();
    CoLockObjectExternal(target_, FALSE, TRUE);
    target_->Release();
    target_ = nullptr;
}

LRESULT YDropC::Filter(YMsg* msg, bool* handled) {
    if (msg->message == WM_DESTROY) Revoke();
    return next_ ? next_->Filter(msg, handled) : 0;
}

// ---- Dragged data -------------------------------------------------------------

namespace {

FORMATETC GlobalFormat(CLIPFORMAT format) {
    return FORMATETC{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

// Code-page text of the given bytes, up to the first zero.
void AppendAnsi(YStr& out, const BYTE* bytes, size_t n) {
    const void* zero = std::memchr(bytes, 0, n);
    if (zero) n = static_cast<size_t>(static_cast<const BYTE*>(zero) - bytes);
    if (n > 0) out.AppendCodePage(bytes, static_cast<int>(n), YGetACPKind());
}

void AppendName(YStr& out, const YStr& name, bool& first) {
    if (!first) out.SetText("\n", true);
    out.AppendStr(name);
    first = false;
}

// The names of a CF_HDROP block: zero-ended strings from pFiles up to an empty
// one; a name cut off by the end of the block ends there.
void ReadDropNames(YStr& out, const BYTE* bytes, size_t size) {
    DROPFILES header{};
    if (size < sizeof header) return;
    std::memcpy(&header, bytes, sizeof header);
    size_t at = header.pFiles;
    bool first = true;
    if (header.fWide) {
        std::u16string name;
        for (; at + 2 <= size; at += 2) {
            char16_t unit = 0;
            std::memcpy(&unit, bytes + at, 2);
            if (unit != 0) {
                name.push_back(unit);
                continue;
            }
            // A zero with no name before it is the empty string that ends the list: A, zero, B,
            // zero, zero gives A and B on two lines.
            if (name.empty()) return;
            YStr text;
            text.SetWideACP(name.c_str());
            AppendName(out, text, first);
            name.clear();
        }
        if (!name.empty()) {
            YStr text;
            text.SetWideACP(name.c_str());
            AppendName(out, text, first);
        }
        return;
    }
    while (at < size && bytes[at] != 0) {
        const void* zero = std::memchr(bytes + at, 0, size - at);
        const size_t end =
            zero ? static_cast<size_t>(static_cast<const BYTE*>(zero) - bytes) : size;
        YStr text;
        AppendAnsi(text, bytes + at, end - at);
        AppendName(out, text, first);
        // Steps over the zero; a name without one ends at size, so at becomes size + 1 and the
        // loop stops.
        at = end + 1;
    }
}

} // namespace

bool YDrop_HasFormat(IDataObject* data, CLIPFORMAT format) {
    if (!data) return false;
    FORMATETC query = GlobalFormat(format);
    return data->QueryGetData(&query) == S_OK;
}

bool YDrop_ReadFileList(YStr& out, IDataObject* data, CLIPFORMAT format) {
    out.Clear();
    if (!data) return false;
    FORMATETC query = GlobalFormat(format);
    STGMEDIUM medium{};
    if (data->GetData(&query, &medium) != S_OK) return false;
    // GlobalSize may exceed what the source wrote, so the readers stop at zeros and use the size
    // only as a limit. A medium of another type counts as empty.
    const SIZE_T size = medium.tymed == TYMED_HGLOBAL ? GlobalSize(medium.hGlobal) : 0;
    const auto* bytes = size > 0 ? static_cast<const BYTE*>(GlobalLock(medium.hGlobal)) : nullptr;
    if (bytes) {
        if (format == CF_TEXT)
            AppendAnsi(out, bytes, size);
        else if (format == CF_HDROP)
            ReadDropNames(out, bytes, size);
        GlobalUnlock(medium.hGlobal);
    }
    ReleaseStgMedium(&medium);
    return true;
}
