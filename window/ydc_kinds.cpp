// Client, memory and borrowed device contexts.
#include "window/ydc.h"
#include "window/ygdiobj.h"
#include "window/ygraphics.h"
#include "window/ywin1.h"

YClientDC::YClientDC(YWin1* window) {
    SetWindowFields(window);
    // GetDC takes null as the screen, so a window without a handle must stop here.
    if (window && !WindowHandle()) return;
    HDC dc = GetDC(WindowHandle());
    if (!dc) return;
    Attach(dc, WindowHandle(), kKindObtained, window);
    if (window) ClipToInner();
}

YClientDC::~YClientDC() {
    ReleaseHandle();
}

void YClientDC::ClipToInner() {
    YWin1* w = Window();
    if (!Handle() || !w) return;
    SelectClipRgn(Handle(), nullptr);
    // IntersectClipRect takes logical coordinates, so the origin goes to 0 first and moves to the
    // margins only after clipping. With client.right 99, left margin 10 and right margin 5,
    // columns 10 to 94 stay visible.
    SetViewportOrgEx(Handle(), 0, 0, nullptr);
    const YRect client = w->GetClientRect();
    IntersectClipRect(Handle(), w->MarginLeft(), w->MarginTop(),
                      client.right + 1 - w->MarginRight(), client.bottom + 1 - w->MarginBottom());
    SetViewportOrgEx(Handle(), w->MarginLeft(), w->MarginTop(), nullptr);
}

YMemDC::YMemDC() = default;

YMemDC::YMemDC(YWin1* window) {
    YClientDC client(window);
    CreateCompatible(&client);
}

YMemDC::YMemDC(YDC* dc) {
    CreateCompatible(dc);
}

YMemDC::~YMemDC() {
    ReleaseHandle();
}

bool YMemDC::CreateCompatible(YDC* dc) {
    if (!Handle()) {
        HDC created = CreateCompatibleDC(dc ? dc->Handle() : nullptr);
        if (created) Attach(created, nullptr, kKindCreated, nullptr);
    }
    return Handle() != nullptr;
}

void YMemDC::OnReselect(bool detaching) {
    // On a detach the extra object stays out, since the HDC is about to be deleted.
    if (!detaching && extra_) Select(extra_);
}

void YMemDC::OnForget(YGDIOBJ* object) {
    // Otherwise a later DeselectAll(false) would select an object that is gone.
    if (extra_ == object) extra_ = nullptr;
    YDC::OnForget(object);
}

YTempGDIMode::YTempGDIMode(YDC* source) : source_(source) {
    if (!source || !source->Graphics()) return;
    YGraphics* binding = source->Graphics();
    source->DeselectAll(false);
    source->RecordObjectsAtAttach();
    HDC dc = nullptr;
    // Without an HDC from GDI+, binding_ stays null and Restore does nothing.
    if (binding->Record(GdipGetDC(binding->Native(), &dc)) != Gdiplus::Ok || !dc) return;
    binding_ = binding;
    source->SetGraphics(nullptr);
    Borrow(dc);
}

YTempGDIMode::~YTempGDIMode() {
    Restore();
}

void YTempGDIMode::Restore() {
    if (!binding_ || !Handle()) return;
    GdiFlush();
    // Objects selected here leave before the HDC goes back to GDI+.
    DeselectAll(false);
    source_->DeselectAll(false);
    source_->SetGraphics(binding_);
    // Needs the HDC, so ReleaseBorrowed must follow it. Clearing binding_ makes a second Restore,
    // such as the destructor's, do nothing.
    binding_->Record(GdipReleaseDC(binding_->Native(), Handle()));
    binding_ = nullptr;
    ReleaseBorrowed();
}
