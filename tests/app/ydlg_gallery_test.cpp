// The chart size dialog after a drag and the new chart dialog in its three
// modes, in English and Japanese, for a person to look at:
// build/artifacts/app_dialog_gallery.png.
#include "app/ydlg_newimage_settings.h"
#include "app/ydlg_resize.h"
#include "tests/controls/controlsfixture.h"
#include "tests/window/pngwrite.h"

#include "foundation/yinifile.h"
#include "foundation/yservices.h"
#include "window/yform.h"
#include "ytest_paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace hl = yplat::headless;

// Resize and NewImage hand out plain pointers, so the forms behind them are kept in forms_ until
// TearDown.
class DialogGallery : public ctltest::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        language_ = YGetUILanguage();
    }
    void TearDown() override {
        // The forms were created on dlg_, so they go before the base fixture's TearDown.
        forms_.clear();
        YSetUILanguage(language_);
        ControlsTest::TearDown();
    }
    YDlg_Resize* Resize() {
        auto form = std::make_unique<YForm<YDlg_Resize>>();
        EXPECT_TRUE(form->Create(dlg_, 11));
        YDlg_Resize* d = form->Get();
        // The move passes on ownership only; the form stays where it is in memory, so d remains
        // valid.
        forms_.push_back(std::move(form));
        d->Show();
        Pump();
        YCW_Resize& c = d->Canvas();
        c.SetSizes(120, 80, 10, 6, 14, 9);
        // The handle is taken at its centre: a move without a button, the press, a drag of 24
        // pixels right and 30 up, then the release at the same spot.
        const YRect h = c.HandleRect(YCW_Resize::kBottomRight);
        YMouseEvent e;
        e.x = (h.left + h.right) / 2;
        e.y = (h.top + h.bottom) / 2;
        c.OnMouseMove(e);
        e.buttons = YMouseEvent::kLeft;
        e.SetEventButton(YMouseEvent::kEventLeft);
        c.OnButtonDown(e);
        e.x += 24;
        e.y -= 30;
        c.OnMouseMove(e);
        c.OnButtonUp(e);
        Pump();
        return d;
    }
    YDlg_NewImage* NewImage(int mode) {
        YNewImageSetup setup;
        setup.mode = mode;
        setup.sourceWidth = mode == YDlg_NewImage::kModeImport ? 640 : 120;
        setup.sourceHeight = mode == YDlg_NewImage::kModeImport ? 480 : 80;
        setup.stitchTotal = 5000;
        setup.danishAvailable = false;
        auto form = std::make_unique<YForm<YDlg_NewImage>>();
        EXPECT_TRUE(form->Create(dlg_, 11, setup));
        YDlg_NewImage* d = form->Get();
        forms_.push_back(std::move(form));
        // The information mode gets fixed texts, so its picture does not change with the day or
        // the chart; the other two modes are filled from settings instead.
        if (mode == YDlg_NewImage::kModeInfo) {
            YFormLayout& f = d->Form();
            f.SetWidgetText(YDlg_NewImage::kIdCountH, Ansi("14"));
            f.SetWidgetText(YDlg_NewImage::kIdThreads, Ansi("2"));
            f.SetWidgetText(YDlg_NewImage::kIdTitle, Ansi("Roses"));
            f.SetWidgetText(YDlg_NewImage::kIdColors, Ansi("Total 12 Colors"));
            f.SetWidgetText(YDlg_NewImage::kIdDMC, Ansi("DMC"));
            f.SetWidgetText(YDlg_NewImage::kIdCreated, Ansi("2026/12/01 10:00:00"));
            f.SetWidgetText(YDlg_NewImage::kIdModified, Ansi("2026/12/15 22:00:00"));
            f.SetWidgetText(YDlg_NewImage::kIdPassword, Ansi("Off"));
            d->UpdateSizeTexts(YDlg_NewImage::kIdCountH);
        } else {
            YIniFile none;
            YImageSettings_Fill(*d, YImageSettings_Read(none), 2);
        }
        d->Show();
        Pump();
        return d;
    }
    static YStr Ansi(const char* text) {
        YStr s;
        s.AssignText(text);
        return s;
    }

private:
    std::vector<std::unique_ptr<YFormClass>> forms_;
    int language_ = 0;
};

TEST_F(DialogGallery, WritesTheChartDialogGallery) {
    std::vector<std::vector<COLORREF>> shots;
    std::vector<YSize> sizes;
    // Copies the window's pixels row by row, pixel (x, y) at y * width + x, and then hides the
    // window. shots and sizes grow together, so one index serves both.
    auto take = [&](YWin0* w) {
        const YSize s = w->GetWindowSize();
        std::vector<COLORREF> pixels(static_cast<size_t>(s.width * s.height));
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
                pixels[static_cast<size_t>(y * s.width + x)] =
                    hl::ReadPixel(w->Handle(), x, y, true);
        shots.push_back(std::move(pixels));
        sizes.push_back(s);
        w->Hide();
        Pump();
    };
    // Each language adds four pictures, the size dialog and the three modes, which with four
    // columns gives one row for each language.
    for (const int language : {kUILanguageEnglish, kUILanguageJapanese}) {
        YSetUILanguage(language);
        YDlg_Resize* resize = Resize();
        // 24 / 1.25 is 19.2, so 19 stitches are added to 120; 30 pixels up is 24 stitches taken
        // from 80, which leaves 56.
        EXPECT_EQ(resize->Canvas().NewWidth(), 139) << "24 pixels at 1.25 a stitch";
        EXPECT_EQ(resize->Canvas().NewHeight(), 56);
        // The legend band and the new chart's right edge in blue.
        const YCW_Resize& c = resize->Canvas();
        // Both screen positions are read while the dialog is still shown, since take hides it.
        // Their difference is the pixel's place in the picture.
        const YPoint at = c.ClientToScreen(c.MarginLeft() + 6, c.GetInnerRect().bottom - 8);
        const YPoint dialog = resize->GetScreenPos();
        take(resize);
        // The reference holds only until the next take, whose push_back may move the elements of
        // shots.
        const std::vector<COLORREF>& shot = shots.back();
        EXPECT_EQ(
            shot[static_cast<size_t>((at.y - dialog.y) * sizes.back().width + at.x - dialog.x)],
            RGB(192, 192, 192))
            << "legend band";
        for (int mode = 0; mode < 3; ++mode)
            take(NewImage(mode));
    }
    constexpr int kGap = 8;
    constexpr int kColumns = 4;
    int width = kGap;
    int height = kGap;
    std::vector<YPoint> at;
    int x = kGap;
    int y = kGap;
    int rowHeight = 0;
    // The first pass only finds places: widths of 300 and 200 put the first three pictures at x =
    // 8, 316 and 524. x already counts the gap after a picture, so the widest row gets its right
    // margin too.
    for (size_t i = 0; i < shots.size(); ++i) {
        if (i % kColumns == 0 && i > 0) {
            x = kGap;
            y += rowHeight + kGap;
            rowHeight = 0;
        }
        at.push_back({x, y});
        x += sizes[i].width + kGap;
        // The tallest picture of a row decides where the next row starts, so pictures of unequal
        // height do not overlap.
        rowHeight = std::max(rowHeight, sizes[i].height);
        width = std::max(width, x);
        height = std::max(height, y + sizes[i].height + kGap);
    }
    std::vector<COLORREF> pixels(static_cast<size_t>(width * height), 0xFFFFFF);
    // The second pass copies into a sheet that now has room for every picture; what none of them
    // covers stays white.
    for (size_t i = 0; i < shots.size(); ++i)
        for (int py = 0; py < sizes[i].height; ++py)
            for (int px = 0; px < sizes[i].width; ++px)
                pixels[static_cast<size_t>((at[i].y + py) * width + at[i].x + px)] =
                    shots[i][static_cast<size_t>(py * sizes[i].width + px)];
    std::filesystem::create_directories(ytest::OutDir());
    EXPECT_TRUE(pngtest::WritePng(ytest::OutDir().string() + "/app_dialog_gallery.png", width,
                                  height, pixels));
}

} // namespace
