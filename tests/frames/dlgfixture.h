// Dialogs on the headless desktop: an owner window, message boxes made through
// their holders (left open, not run modal, so that keys can be fed to them),
// text measured the way the boxes measure it, and pixel probes.
#pragma once

#include "framesfixture.h"

#include "foundation/yservices.h"
#include "frames/ymsgbox.h"
#include "window/ydc.h"
#include "window/yform.h"
#include "window/ytextruns.h"
#include "window/ytextstyle.h"

#include <memory>
#include <vector>

namespace dlgtest {

using frametest::Text;

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kGrey = 0x808080;

class DlgTest : public frametest::FramesTest {
protected:
    void SetUp() override {
        FramesTest::SetUp();
        savedLanguage_ = YGetUILanguage();
        YSetUILanguage(kUILanguageEnglish);
        owner_ = Top("owner:", {200, 150, 799, 599});
    }
    void TearDown() override {
        forms_.clear();
        YSetUILanguage(savedLanguage_);
        FramesTest::TearDown();
    }

    // A message box made and shown without its modal loop.
    YMsgBox* Box(std::uint32_t kind, const char* text, const char* header = "") {
        auto form = std::make_unique<YForm<YMsgBox>>();
        EXPECT_TRUE(form->Create(owner_, YMsgBox::kControlId, kind, Text(text), Text(header)));
        YMsgBox* box = form->Get();
        forms_.push_back(std::move(form));
        if (box) {
            box->Show();
            Pump();
        }
        return box;
    }
    static bool Closed(YWin0* w) { return w->Children() && w->Children()->closed; }
    static void Tap(UINT vk) {
        Down(vk);
        Up(vk);
    }

    // Width and height of a text measured in the default style on the window.
    static YSize Measure(YWin1* window, const char* text) {
        YClientDC dc(window);
        YTextStyle style(&dc);
        YStr s = Text(text);
        YRichText::Measure(&dc, YSubStr::Of(s), &style);
        return {style.box.right - style.box.left + 1, style.box.bottom - style.box.top + 1};
    }

    ywintest::WinProbe* owner_ = nullptr;

private:
    std::vector<std::unique_ptr<YFormClass>> forms_;
    int savedLanguage_ = 0;
};

} // namespace dlgtest
