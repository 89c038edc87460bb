// A test on a real display: the application object, GDI+ and the interface
// colours, and at the end every window still registered deleted.
#pragma once

#include "ytest_app.h"
#include "ytest_display.h"

#include <gtest/gtest.h>

#include <memory>

namespace ctlx11 {

class X11AppTest : public ::testing::Test {
protected:
    void SetUp() override {
        Y_REQUIRE_DISPLAY();
        app_ = std::make_unique<ytest::AppSession>();
        ASSERT_TRUE(app_->Ready());
    }
    void TearDown() override {
        if (!Started()) return;
        DeleteWindows();
        StopApp();
    }
    bool Started() const { return app_ != nullptr; }
    static void DeleteWindows() { ytest::DeleteRegisteredWindows(); }
    void StopApp() { app_.reset(); }

private:
    std::unique_ptr<ytest::AppSession> app_;
};

} // namespace ctlx11
