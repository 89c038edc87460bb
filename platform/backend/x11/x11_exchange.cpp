// The back end's links to the clipboard selection and to file drops.
#include "platform/backend/x11/backend_x11.h"
#include "platform/backend/x11/x11_clipboard.h"
#include "platform/backend/x11/x11_dnd.h"

namespace yplat {

void X11Backend::StartDataExchange() {
    clipboard_ = std::make_shared<X11Clipboard>(display_);
    // A paste that waits for a slow owner leaves the windows drawn.
    clipboard_->SetExposeHandler([this](const XExposeEvent& ev) {
        AnswerExpose(ev);
        XFlush(display_);
    });
    dnd_ = std::make_shared<X11Dnd>(display_, clipboard_.get());
    SetClipboardProvider(clipboard_);
}

void X11Backend::StopDataExchange() {
    if (dnd_) dnd_->Detach();
    if (clipboard_) clipboard_->Detach();
}

bool X11Backend::ExchangeEvent(XEvent& ev) {
    if (clipboard_ && clipboard_->Wants(ev)) {
        clipboard_->Handle(ev);
        return true;
    }
    return dnd_ && ev.type == ClientMessage && dnd_->Handle(ev, IdOfWindow(ev.xclient.window));
}

void X11Backend::AdvertiseDrops(::Window window) {
    if (dnd_) dnd_->Advertise(window);
}

} // namespace yplat
