// The main window as start-up makes it, on the X display: painted where the
// desktop shows it, the chart area empty and the fabric colour white; the
// screen's picture goes to build/artifacts/app_mainwin_x11.png.
#include "app/ymywin.h"
#include "tests/window/pngwrite.h"
#include "ytest_app.h"
#include "ytest_display.h"

#include "foundation/yservices.h"
#include "window/yform.h"
#include "ytest_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

TEST(YMyWinX11Test, TheMainWindowPaintsOnTheDisplay) {
    Y_REQUIRE_DISPLAY();
    ytest::AppSession session;
    ASSERT_TRUE(session.Ready());
    YSetUILanguage(kUILanguageEnglish);
    YStr folder;
    folder.AssignText((ytest::ProgramDir().string() + "/").c_str());
    YMyWin::SetProgramFolder(folder);
    YForm<YMyWin> form;
    ASSERT_TRUE(form.Create(nullptr, 0));
    YMyWin* win = form.Get();
    win->Show();
    ASSERT_TRUE(ytest::Settle());

    const YPoint at = win->GetScreenPos();
    const YSize size = win->GetWindowSize();
    const std::vector<COLORREF> shot =
        ytest::ScreenPixels(YRect{at.x, at.y, at.x + size.width - 1, at.y + size.height - 1});
    ASSERT_EQ(shot.size(), static_cast<size_t>(size.width * size.height));
    auto pixel = [&](YWin0* w, int x, int y) {
        const YPoint p = w->ClientToScreen(x, y);
        return shot[static_cast<size_t>((p.y - at.y) * size.width + p.x - at.x)];
    };
    // The chart view without a chart shows the area colour; the fabric swatch is white.
    const YRect view = win->stitch.GetClientRect();
    EXPECT_EQ(pixel(&win->stitch, view.right / 2, view.bottom / 2), RGB(0x8C, 0x8C, 0x8C));
    // The widget paints inside its border, one pixel in from its client edge.
    const YRect client = win->curColWin.GetClientRect();
    const int border = (client.right - win->curColWin.GetInnerRect().right) / 2;
    const int middle = client.bottom / 2;
    EXPECT_EQ(pixel(&win->curColWin, border + 85, middle), RGB(64, 64, 64))
        << "the fabric swatch's frame";
    EXPECT_EQ(pixel(&win->curColWin, border + 95, middle), RGB(255, 255, 255));

    std::filesystem::create_directories(ytest::OutDir());
    EXPECT_TRUE(pngtest::WritePng(ytest::OutDir().string() + "/app_mainwin_x11.png", size.width,
                                  size.height, shot));
    YMyWin::SetProgramFolder(YStr());
}

} // namespace
