// The gallery on the current back end (application object, GDI+ and the
// interface colours), and the client pixels of a window on the headless desktop.
#pragma once

#include "gallery/controlsgallery.h"

#include "platform/headless.h"
#include "ytest_app.h"

namespace ctlgallery {

class GallerySession {
public:
    GallerySession() {
        if (app_.Ready()) window_ = OpenGallery(40, 40);
    }

    GalleryWindow* Window() const { return window_; }

private:
    ytest::AppSession app_;
    GalleryWindow* window_ = nullptr;
};

using ytest::ClientSize;
using ytest::HeadlessClient;

} // namespace ctlgallery
