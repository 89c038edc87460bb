// The program started in English with fresh settings on the X display, its main
// window presented at its first size; what the chart tests do with it.
#pragma once

#include "e2e_chart_layout.h"

#include "ytest_env.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace e2e {

class ChartProgramTest : public ::testing::Test {
protected:
    // Start-up under the sanitizers takes up to 17 s; every wait allows for it.
    static constexpr int kWaitMs = kStartMs;

    explicit ChartProgramTest(std::string folder) : folder_(std::move(folder)) {}

    void SetUp() override {
        Y_REQUIRE_E2E_DISPLAY();
        root_ = ytest::PrivateRoot() / folder_;
        fs::create_directories(root_);
        program_ = std::make_unique<Program>(CopyProgram(root_ / "program", true), root_);
        program_->Start({"-Leng"});
        main_ = program_->WaitForWindow("Tandrel", kWaitMs).window;
        ASSERT_FALSE(main_.empty()) << "no main window presented";
        ASSERT_TRUE(WaitForSize(main_, kMainWidth, kMainHeight));
    }
    void TearDown() override {
        if (program_) program_->Kill();
    }

    // The next window with the title that the program presents after the
    // action; its window id.
    std::string AfterOpens(const std::string& title, const std::function<void()>& action) {
        const size_t known = program_->PresentedWindows().size();
        action();
        const Presented p = program_->WaitForWindow(title, kWaitMs, known);
        EXPECT_FALSE(p.window.empty()) << "no window \"" << title << "\" opened";
        return p.window;
    }
    // Ctrl+N, the size typed into the new-chart dialog, OK.
    void NewChart(int width, int height) {
        const std::string dialog = AfterOpens("Tandrel", [&] { PressKeys(main_, "ctrl+n"); });
        ASSERT_FALSE(dialog.empty());
        for (const auto& [field, value] : {std::pair{layout::kNewWidthField, width},
                                           std::pair{layout::kNewHeightField, height}}) {
            ClickAt(dialog, field.x, field.y);
            PressKeys(dialog, "End BackSpace BackSpace BackSpace BackSpace BackSpace");
            TypeText(dialog, std::to_string(value));
        }
        ClickAt(dialog, layout::kNewOk.x, layout::kNewOk.y);
        ASSERT_TRUE(WaitForWindowGone(dialog, kWaitMs)) << "OK did not close the dialog";
    }
    // The main window once it shows what ready asks for, the pointer away. The
    // pointer leaves the picture over the chart area first: a brush's
    // footprint goes when the view sees it outside the picture.
    Shot MainShot(const std::function<bool(const Shot&)>& ready = {}) {
        MovePointer(main_, layout::kBesidePicture);
        MovePointerAway();
        return PhotographSettled(main_, ready, kWaitMs);
    }

    std::unique_ptr<Program> program_;
    std::string main_;
    fs::path root_;

private:
    std::string folder_;
};

} // namespace e2e
