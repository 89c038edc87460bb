// The demonstration's windows on the current back end: an application object,
// GDI+ and the interface colours, the main frame with its panes; and reads of
// a window's client pixels.
#pragma once

#include "platform/headless.h"
#include "tools/ywindemo/ywindemo_windows.h"
#include "ytest_app.h"

#include <gtest/gtest.h>

#include <vector>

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

// The client size of a window.
inline SIZE ClientSize(YWin0* window) {
    const YRect r = window->GetClientRect();
    return {r.right - r.left + 1, r.bottom - r.top + 1};
}

// A window's client pixels from the headless desktop, row by row.
inline std::vector<COLORREF> HeadlessClient(YWin0* window) {
    const SIZE size = ClientSize(window);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < size.cy; ++y)
        for (int x = 0; x < size.cx; ++x)
            pixels.push_back(yplat::headless::ReadPixel(window->Handle(), x, y));
    return pixels;
}

} // namespace demotest
