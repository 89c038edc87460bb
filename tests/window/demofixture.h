// The demonstration's windows on the current back end: an application object,
// GDI+ and the interface colours, the main frame with its panes; and reads of
// a window's client pixels.
#pragma once

#include "platform/headless.h"
#include "tools/ywindemo/ywindemo_windows.h"
#include "ytest_app.h"

#include <gtest/gtest.h>

namespace demotest {

class DemoSession {
public:
    DemoSession() {
        if (app_.Ready()) frame_ = ywindemo::OpenDemoFrame(80, 80);
    }

    bool Ok() const { return frame_ != nullptr; }
    ywindemo::DemoFrame* Frame() const { return frame_; }

private:
    ytest::AppSession app_;
    ywindemo::DemoFrame* frame_ = nullptr;
};

using ytest::ClientSize;
using ytest::HeadlessClient;

} // namespace demotest
