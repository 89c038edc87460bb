// The chart preview on the headless desktop, opened the way the print command
// opens it: an owner frame holding the preview (id 209), a chart body that
// counts its layouts and draws, the fabric record the preview starts from and
// goes back into, and the "Save as PDF" printer.
#pragma once

#include "tests/frames/mainframe.h"

#include "app/ypreviewqxe.h"
#include "chart/yprintqxe.h"
#include "chart/ystitch_info.h"
#include "foundation/yinifile.h"
#include "foundation/yservices.h"
#include "window/yform.h"
#include "ytest_printer.h"

#include <filesystem>
#include <optional>
#include <string>

namespace previewqxetest {

using frametest::Text;

// The body counts what the preview asks of it.
class CountingBody : public YPrintQXE {
public:
    bool Layout(YGraphics* graphics, YPrinter* printer, YPrintJob* job) override {
        ++layouts;
        return YPrintQXE::Layout(graphics, printer, job);
    }
    bool Draw(YGraphics* graphics, YDC* dc, YPrinter* printer, YPrintJob* job) override {
        ++draws;
        return YPrintQXE::Draw(graphics, dc, printer, job);
    }
    int layouts = 0;
    int draws = 0;
};

// The owner plays the print command: on the closing notification it takes the
// preview's settings back into the fabric record and posts the destroy.
class OwnerFrame : public frametest::TestFrame {
public:
    static constexpr std::uint16_t kPreviewId = 209;
    static constexpr std::uint16_t kCodeDestroy = 2;

    void OnCommand(std::uint16_t id, std::uint16_t code, HWND sender) override {
        frametest::TestFrame::OnCommand(id, code, sender);
        if (id != kPreviewId) return;
        if (code == YPreview::kCodeClosed && form.Get() && sender == form.Get()->Handle()) {
            form.Get()->StoreInFabric(cloth);
            YWin0_PostCommand(this, kCodeDestroy, this, kPreviewId);
        } else if (code == kCodeDestroy && HWND(sender) == Handle()) {
            form.Destroy();
            ++destroys;
        }
    }

    YForm<YPreviewQXE> form;
    YStitch_ClothInfo cloth;
    int destroys = 0;
};

class PreviewQXETest : public frametest::MainFrameTest {
protected:
    void SetUp() override {
        MainFrameTest::SetUp();
        printing_.emplace();
        YSetUILanguage(kUILanguageEnglish);
    }
    void TearDown() override {
        if (owner_) owner_->form.Destroy();
        printing_.reset();
        YSetUILanguage(0);
        MainFrameTest::TearDown();
    }

    OwnerFrame* MakeOwner(const YRect& r = {100, 100, 899, 699}) {
        auto* frame = new OwnerFrame;
        frame->SetInitialRect(r.left, r.top, r.right, r.bottom);
        EXPECT_EQ(YWinApp_CreateWindow(nullptr, 0, frame), frame);
        frame->Show();
        Pump();
        owner_ = frame;
        return frame;
    }
    // The print command's sequence up to the shown preview.
    YPreviewQXE* OpenPreview() {
        if (!owner_) MakeOwner();
        if (!owner_->form.Create(owner_, OwnerFrame::kPreviewId)) return nullptr;
        YPreviewQXE* preview = owner_->form.Get();
        preview->PrepareForChart(&body_, owner_->cloth);
        EXPECT_TRUE(preview->Open());
        Pump();
        return preview;
    }
    // The preview's Back button, then the posted destroy.
    void ClosePreview() {
        YPreviewQXE* preview = owner_->form.Get();
        ASSERT_NE(preview, nullptr);
        preview->BackButton().Notify(YButton::kCodeClicked);
        Pump();
    }
    // A click on a box: its state turned over and the click reported.
    static void Click(YButton& button) {
        if (button.IsToggleKind()) button.SetCheck(!button.IsChecked(), false);
        button.Notify(YButton::kCodeClicked);
    }
    static std::string Setting(const char* key) {
        YIniFile ini;
        ini.OpenAppIni();
        YStr value;
        if (!ini.GetValue("[Print]", key, value)) return "-";
        return value.CStr();
    }
    static void PutSetting(const char* key, const char* value) {
        YIniFile ini;
        ini.OpenAppIni();
        ini.SetValue("[Print]", key, Text(value));
        ini.Save();
    }
    // No settings file at all.
    static void ForgetSettings() {
        YIniFile ini;
        ini.OpenAppIni();
        std::filesystem::remove(ini.Path().CStr());
    }
    static std::string Caption(YWidget& w) { return w.GetCaption().CStr(); }

    CountingBody body_;
    OwnerFrame* owner_ = nullptr;
    std::optional<printtest::FakePrinting> printing_;
};

} // namespace previewqxetest
