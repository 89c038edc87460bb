// layer: controls
// What the text editor benchmarks start from: a multi-line editor in a window
// of its own on the headless desktop, and rows of words to fill it with.
#pragma once

#include "controls/ysedit.h"
#include "platform/headless.h"
#include "window/ywin.h"
#include "window/ywinapp.h"

#include <cstddef>
#include <memory>
#include <string>

namespace sedit_bench {

class Host : public YWin {};

// Rows of words ending in CR LF, n bytes in all; with oneRow set, one row.
inline std::string Words(int n, bool oneRow) {
    const char* words[] = {"needle ", "thread ", "cross ", "stitch ", "aida ", "floss "};
    std::string text;
    text.reserve(static_cast<std::size_t>(n));
    for (int i = 0; static_cast<int>(text.size()) < n; ++i) {
        text += words[i % 6];
        if (!oneRow && i % 11 == 10) text += "\r\n";
    }
    text.resize(static_cast<std::size_t>(n));
    return text;
}

// An empty multi-line editor of 800 x 400 pixels in a shown window.
struct EditorScene {
    EditorScene() {
        yplat::headless::Reset();
        app = std::make_unique<YWinApp>();
        host.SetKind(YWin0::kSecondary);
        host.SetInitialRect(0, 0, 899, 499);
        YWinApp_CreateWindow(nullptr, 0, &host);
        host.Show();
        edit.SetMode(YSEdit::kModeMultiLine);
        edit.YWin0::Create({0, 0, 799, 399}, &host, 77);
    }
    std::unique_ptr<YWinApp> app;
    Host host;
    YSEdit edit;
};

} // namespace sedit_bench
