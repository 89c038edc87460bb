// The page view's scrolling for the preview window.
#include "frames/ypreview_image.h"

#include "controls/yscrollbar.h"

YPreview_Image::YPreview_Image() {
    relayBarEnds = true;
}

void YPreview_Image::ScrollHome() {
    if (YScrollBar* bar = HBar()) bar->SetPos(0, false);
    if (YScrollBar* bar = VBar()) bar->SetPos(0, false);
    OnScrolled();
    Redraw();
}
