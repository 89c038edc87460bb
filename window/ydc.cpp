/*
 * Ties an HDC to a record of what was selected into it, so that the original GDI objects can go
 * back before the HDC is given up. Attach stores a new HDC and runs OnAttach, Select fills the
 * slots, and ReleaseHandle runs OnDetach and then frees the HDC by the kind kept in the flags. The
 * hook, the live count and the list of contexts are shared by the whole process. The count follows
 * HDCs, while the list holds an object from construction to destruction.
 */
#include "window/ydc.h"

#include "platform/wingdi_print.h"
#include "window/ygdiobj.h"
#include "window/ywin1.h"

namespace {
YDCHook hook = nullptr;
int liveDCs = 0;
YDC* firstLive = nullptr;
} // namespace

void YDC_SetHook(YDCHook h) {
    hook = h;
}

YDCHook YDC_GetHook() {
    return hook;
}

int YDC_LiveCount() {
    return liveDCs;
}

YDC* YDC::FirstLive() {
    return firstLive;
}

YDC::YDC() {
    YGDI_InitShared();
    nextLive_ = firstLive;
    if (firstLive) firstLive->prevLive_ = this;
    firstLive = this;
}

YDC::~YDC() {
    // Virtual calls made from here reach only YDC's own OnDetach and OnReselect, so the derived
    // destructors give up their HDC first and this call then finds none.
    ReleaseHandle();
    Unlink();
}

void YDC::Unlink() {
    if (prevLive_)
        prevLive_->nextLive_ = nextLive_;
    else
        firstLive = nextLive_;
    if (nextLive_) nextLive_->prevLive_ = prevLive_;
    prevLive_ = nextLive_ = nullptr;
}

void YDC::ClearSlots() {
    for (SlotRecord& s : slots_)
        s = SlotRecord{};
}

void YDC::RecordObjectsAtAttach() {
    atAttach_[kAtBitmap] = GetCurrentObject(hdc_, OBJ_BITMAP);
    atAttach_[kAtBrush] = GetCurrentObject(hdc_, OBJ_BRUSH);
    atAttach_[kAtFont] = GetCurrentObject(hdc_, OBJ_FONT);
    atAttach_[kAtPalette] = GetCurrentObject(hdc_, OBJ_PAL);
    atAttach_[kAtPen] = GetCurrentObject(hdc_, OBJ_PEN);
}

void YDC::OnAttach() {
    // Originals noted for an earlier attachment must not be selected into this one.
    ClearSlots();
    if (!hdc_) return;
    SetBkMode(hdc_, TRANSPARENT);
    SetTextAlign(hdc_, TA_BASELINE);
    SetGraphicsMode(hdc_, GM_ADVANCED);
    RecordObjectsAtAttach();
    if (hook) hook(this, 0);
}

void YDC::OnDetach() {
    GdiFlush();
    DeselectAll(true);
    if (hook) hook(this, 1);
}

void YDC::OnReselect(bool) {}

void YDC::OnForget(YGDIOBJ* object) {
    const int slot = object->Slot();
    if (slots_[slot].object == object) DeselectSlot(slot);
}

void YDC::Select(YGDIOBJ* object) {
    if (!hdc_ || !object || !object->Handle()) return;
    SlotRecord& s = slots_[object->Slot()];
    if (s.object == object && !object->ReselectPending()) return;
    if (s.object && s.object->SelectedInto() == this) s.object->SetSelectedInto(nullptr);
    s.object = object;
    s.colour = object->Color();
    const HGDIOBJ previous = SelectObject(hdc_, object->Handle());
    // Only the first SelectObject in a slot returns the HDC's own object. After pen A and then pen
    // B, initial still holds the pen from before A.
    if (previous && previous != HGDI_ERROR && !s.initial) s.initial = previous;
    if (!object->SelectedInto()) {
        object->SetSelectedInto(this);
        object->ClearReselect();
    }
}

void YDC::DeselectSlot(int slot) {
    SlotRecord& s = slots_[slot];
    if (hdc_ && s.initial) SelectObject(hdc_, s.initial);
    if (s.object && s.object->SelectedInto() == this) s.object->SetSelectedInto(nullptr);
    s.object = nullptr;
    s.colour = 0;
}

void YDC::DeselectAll(bool detaching) {
    for (int slot = 0; slot < kSlotCount; ++slot)
        DeselectSlot(slot);
    // Runs once the slots are empty, so that YMemDC can put its extra object back while the HDC
    // lives on.
    OnReselect(detaching);
}

void YDC::SetKind(int kind) {
    // Replaces the kind and keeps the palette bit: kind 3 on flags 0x3 gives 0x1 | 0x6 = 0x7.
    flags_ = static_cast<std::uint16_t>((flags_ & ~kKindMask) | ((kind << kKindShift) & kKindMask));
}

void YDC::SetWindowFields(YWin1* window) {
    window_ = window;
    hwnd_ = window ? window->Handle() : nullptr;
    const bool palette = window && (window->StyleWord() & YWin0::kStylePalette);
    flags_ = palette ? (flags_ | kFlagPalette) : (flags_ & ~kFlagPalette);
}

void YDC::Attach(HDC dc, HWND hwnd, int kind, YWin1* window) {
    hdc_ = dc;
    hwnd_ = hwnd;
    window_ = window;
    ++liveDCs;
    SetKind(kind);
    OnAttach();
}

void YDC::Borrow(HDC dc) {
    hdc_ = dc;
    ++liveDCs;
    SetKind(kKindObtained);
    // OnAttach is left out, so the lender's text and graphics modes stay and the hook is not
    // called.
    RecordObjectsAtAttach();
}

void YDC::ReleaseBorrowed() {
    if (!hdc_) return;
    --liveDCs;
    ForgetHandle();
}

void YDC::ForgetHandle() {
    hdc_ = nullptr;
    hwnd_ = nullptr;
}

void YDC::ReleaseHandle() {
    if (!hdc_) return;
    // OnDetach comes first in each case, because the originals go back through an HDC that must
    // still be valid.
    switch (GetKind()) {
    case kKindPaint:
        if (!hwnd_) return;
        OnDetach();
        EndPaint(hwnd_, &paint_);
        break;
    case kKindCreated:
        OnDetach();
        DeleteDC(hdc_);
        break;
    default:
        OnDetach();
        ReleaseDC(hwnd_, hdc_);
        break;
    }
    --liveDCs;
    ForgetHandle();
}

bool YDC::Reset(const DEVMODEW* devMode) {
    if (!devMode || !hdc_) return false;
    DeselectAll(false);
    if (ResetDCW(hdc_, devMode)) {
        // Sets the modes and records the objects again; the hook gets another 0 without a 1 in
        // between.
        OnAttach();
        return true;
    }
    ReleaseHandle();
    ForgetHandle();
    return false;
}

void YDC::AttachCreated(HDC dc) {
    ReleaseHandle();
    SetWindowFields(nullptr);
    if (dc) Attach(dc, nullptr, kKindCreated, nullptr);
}

bool YDC::AttachWindowDC(YWin1* window) {
    ReleaseHandle();
    SetWindowFields(window);
    if (!hwnd_) return false;
    HDC dc = GetWindowDC(hwnd_);
    if (dc) Attach(dc, hwnd_, kKindObtained, window);
    return dc != nullptr;
}

YPaintDC::YPaintDC(YWin1* window) {
    SetWindowFields(window);
    if (!WindowHandle()) return;
    HDC dc = BeginPaint(WindowHandle(), &MutablePaintStruct());
    if (dc) Attach(dc, WindowHandle(), kKindPaint, window);
}

YPaintDC::~YPaintDC() {
    ReleaseHandle();
}
