// A new chart dialog made through its holder over a headless owner, without
// its modal loop, in English unless the test says otherwise.
#pragma once

#include "app/ydlg_newimage.h"
#include "tests/controls/controlsfixture.h"

#include "controls/ywidget.h"
#include "foundation/yservices.h"
#include "window/yform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace newimagetest {

// Holds one dialog at a time for a test: Make fills a setup, creates the dialog over the inherited
// dlg_, and keeps its holder in form_. D, Set, Get and W all go through that holder, so a test
// calls Make before them.
class NewImageTest : public ctltest::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        language_ = YGetUILanguage();
        YSetUILanguage(kUILanguageEnglish);
    }
    void TearDown() override {
        // Released before the base fixture is torn down, because the dialog was created over that
        // fixture's dlg_.
        form_.reset();
        YSetUILanguage(language_);
        ControlsTest::TearDown();
    }
    YDlg_NewImage* Make(const YNewImageSetup& setup) {
        // A second Make in one test destroys the earlier holder here, before the new dialog is
        // created.
        form_ = std::make_unique<YForm<YDlg_NewImage>>();
        // A failed Create is recorded, but the test runs on to the return.
        EXPECT_TRUE(form_->Create(dlg_, 11, setup));
        return form_->Get();
    }
    YDlg_NewImage* Make(int mode, int sourceWidth = 0, int sourceHeight = 0) {
        YNewImageSetup setup;
        setup.mode = mode;
        setup.sourceWidth = sourceWidth;
        setup.sourceHeight = sourceHeight;
        return Make(setup);
    }
    YDlg_NewImage& D() { return *form_->Get(); }
    void Set(std::uint16_t id, const char* text) {
        YStr s;
        s.AssignText(text);
        D().Form().SetWidgetText(id, s);
    }
    std::string Get(std::uint16_t id) { return D().Form().GetWidgetText(id).CStr(); }
    YWidget* W(std::uint16_t id) { return D().Form().FindWidget(id); }

private:
    std::unique_ptr<YForm<YDlg_NewImage>> form_;
    int language_ = 0;
};

} // namespace newimagetest
