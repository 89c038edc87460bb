// The chart application's dialogs on the headless desktop: made through their
// holders and shown without their modal loop, in the language of the case;
// texts as UTF-8, form texts split into statements, and the rectangles of
// the controls.
#pragma once

#include "foundation/yosfile.h"
#include "foundation/yservices.h"
#include "foundation/ystr.h"
#include "frames/ydlgbase.h"
#include "tests/controls/controlsfixture.h"
#include "window/yform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace chartdlgtest {

inline std::string Utf8(const YStr& text) {
    return std::filesystem::path(YOsPath_FromStr(text)).string();
}

inline std::string TitleOf(YWin0* w) {
    YStr text;
    w->GetText(text);
    return Utf8(text);
}

// A rectangle as "l,t,r,b".
inline std::string Rect(const YRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

inline YStr Str(const char* text) {
    YStr s;
    s.AssignText(text);
    return s;
}

// One statement of a form text: its fields in order.
using Statement = std::vector<std::string>;

inline std::vector<Statement> Statements(const YStr& form) {
    std::vector<Statement> out;
    const std::string text = Utf8(form);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        Statement fields;
        std::size_t from = start;
        for (;;) {
            const std::size_t tick = text.find('`', from);
            if (tick == std::string::npos || tick > end) {
                fields.push_back(text.substr(from, end - from));
                break;
            }
            fields.push_back(text.substr(from, tick - from));
            from = tick + 1;
        }
        out.push_back(fields);
        start = end + 1;
    }
    return out;
}

class ChartDlgTest : public ctltest::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        language_ = YGetUILanguage();
        YSetUILanguage(kUILanguageEnglish);
    }
    void TearDown() override {
        forms_.clear();
        YSetUILanguage(language_);
        ControlsTest::TearDown();
    }

    // A dialog owned by the test's window, created and shown without its loop.
    template <class D, class... Args> D* Open(Args&&... args) {
        auto form = std::make_unique<YForm<D>>();
        EXPECT_TRUE(form->Create(dlg_, 300, std::forward<Args>(args)...));
        D* d = form->Get();
        forms_.push_back(std::move(form));
        if (d) {
            d->Show();
            Pump();
        }
        return d;
    }
    // A dialog made like Open, with a step between creation and showing.
    template <class D, class Step> D* OpenWith(Step step) {
        auto form = std::make_unique<YForm<D>>();
        EXPECT_TRUE(form->Create(dlg_, 300));
        D* d = form->Get();
        forms_.push_back(std::move(form));
        if (d) {
            step(d);
            d->Show();
            Pump();
        }
        return d;
    }
    static std::string RectOf(YWin0* w) { return w ? Rect(w->GetRectInParent()) : "-"; }
    static bool Closed(YWin0* w) { return w->Children() && w->Children()->closed; }
    static int Result(YWin0* w) { return w->GetResult(); }

    int language_ = 0;

private:
    std::vector<std::unique_ptr<YFormClass>> forms_;
};

// The languages every dialog is checked in.
inline const int kLanguages[] = {kUILanguageEnglish, kUILanguageJapanese};

} // namespace chartdlgtest
