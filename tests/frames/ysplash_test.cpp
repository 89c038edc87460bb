// The splash window: its progress bar, calls without a splash, the holder and
// the painted window.
#include "framesfixture.h"
#include "tests/window/pngwrite.h"
#include "ytest_pixels.h"

#include "frames/ysplash.h"
#include "ytest_paths.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace frametest;
using frametest::Text; // yprintrender_test in the same unity batch has its own

// Tests share one process-wide splash, reached through YSplash_Open, YSplash_Get and
// YSplash_Close. A splash left open would be found by the next test, so each test ends with a
// close.
class SplashTest : public FramesTest {
protected:
    // The splash goes before the base fixture is torn down. Closing is also right for tests that
    // opened none or closed theirs already, as a close without a splash does nothing.
    void TearDown() override {
        YSplash_Close();
        FramesTest::TearDown();
    }
    // Returns null when no splash came up, so callers check the result with ASSERT_NE before using
    // it. The second text, "Tandrel", is the one expected later as the window caption.
    YSplash* OpenShown() {
        EXPECT_TRUE(YSplash_Open());
        YSplash* splash = YSplash_Get();
        if (!splash) return nullptr;
        splash->SetTexts(Text("Tandrel Cross-Stitch Designer"), Text("Tandrel"),
                         Text("Version 5.0.4"), Text("The Tandrel workshop"));
        splash->Show();
        Pump();
        return splash;
    }
    // The bar's filled length read from its middle row; -1 when a pixel is
    // neither colour or the fill is not one run from the left.
    static int FilledPixels(YSplash* splash) {
        // Reads all rows of the bar, not just one, and returns a length only when they agree.
        const int x0 = splash->BarLeft();
        int filled = 0;
        for (int y = YSplash::kBarTop; y <= YSplash::kBarBottom; ++y) {
            int row = 0;
            for (int x = x0; x < x0 + YSplash::kBarWidth; ++x) {
                const COLORREF c = Pixel(splash, x, y);
                // A filled pixel counts only while the run from the left is unbroken. With 40
                // filled, a filled pixel at offset 45 meets row == 40, falls through to the second
                // test and gives -1, just like a foreign colour.
                if (c == YSplash::kBarFilled && row == x - x0)
                    ++row;
                else if (c != YSplash::kBarEmpty)
                    return -1;
            }
            // The first row has nothing to be compared with; each later one must match the row
            // above it.
            if (y > YSplash::kBarTop && row != filled) return -1;
            filled = row;
        }
        return filled;
    }
};

TEST_F(SplashTest, TheBarShowsTheClampedPercentage) {
    YSplash* splash = OpenShown();
    ASSERT_NE(splash, nullptr);
    const struct {
        int percent;
        int filled;
    } cases[] = {{0, 0}, {40, 40}, {100, 100}, {150, 100}, {-20, 0}};
    // The bar is 100 pixels wide, so one per cent is one pixel. The stored value is clamped as
    // well as the drawing: 150 reads back as 100 and -20 as 0.
    for (const auto& c : cases) {
        YSplash_SetProgress(c.percent);
        EXPECT_EQ(splash->Progress(), c.filled) << c.percent;
        EXPECT_EQ(FilledPixels(splash), c.filled) << c.percent;
    }
    const int x0 = splash->BarLeft();
    EXPECT_EQ(x0, 150) << "centred between the text margins";
    // One probe just outside each side shows that the bar has no border and that the fill does not
    // spill over.
    EXPECT_EQ(Pixel(splash, x0 - 1, YSplash::kBarTop), YSplash::kBackground);
    EXPECT_EQ(Pixel(splash, x0 + YSplash::kBarWidth, YSplash::kBarTop), YSplash::kBackground);
    EXPECT_EQ(Pixel(splash, x0, YSplash::kBarTop - 1), YSplash::kBackground);
    EXPECT_EQ(Pixel(splash, x0, YSplash::kBarBottom + 1), YSplash::kBackground);
}

TEST_F(SplashTest, TheWindowIsCentredOnTheWorkAreaWithItsFrame) {
    YSplash* splash = OpenShown();
    ASSERT_NE(splash, nullptr);
    YWorkArea area;
    YScreen_GetWorkArea(&area);
    RECT r{};
    GetWindowRect(splash->Handle(), &r);
    EXPECT_EQ(r.right - r.left, YSplash::kWidth);
    EXPECT_EQ(r.bottom - r.top, YSplash::kHeight);
    EXPECT_EQ(r.left - area.work.left, area.work.right - r.right);
    // An odd spare height cannot be halved: 101 rows leave 50 and 51, so the gaps above and below
    // may differ by one.
    EXPECT_LE(std::abs((r.top - area.work.top) - (area.work.bottom - r.bottom)), 1);
    const COLORREF frame[] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128),
                              RGB(64, 64, 64)};
    // The frame is four rings of one pixel, white outermost and darker inwards. Entry i lies i
    // pixels in from the left, right and bottom edges; column 4 is background again.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Pixel(splash, i, 100), frame[i]) << i;
        EXPECT_EQ(Pixel(splash, YSplash::kWidth - 1 - i, 100), frame[i]) << i;
        EXPECT_EQ(Pixel(splash, 200, YSplash::kHeight - 1 - i), frame[i]) << i;
    }
    EXPECT_EQ(Pixel(splash, 4, 100), YSplash::kBackground);
    // The zeroed buffer stays a terminated string even if no caption is copied, so the comparison
    // fails cleanly instead of reading stray characters.
    wchar_t caption[32] = {};
    GetWindowTextW(splash->Handle(), reinterpret_cast<LPWSTR>(caption), 32);
    EXPECT_EQ(std::u16string(reinterpret_cast<char16_t*>(caption)), u"Tandrel");
}

TEST_F(SplashTest, ProgressWithoutASplashDoesNothing) {
    EXPECT_EQ(YSplash_Get(), nullptr);
    YSplash_SetProgress(50);
    YSplash_Close();
    ASSERT_TRUE(YSplash_Open());
    YSplash* splash = YSplash_Get();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->Progress(), 0) << "the call before opening left nothing behind";
    EXPECT_TRUE(YSplash_Open()) << "a second open keeps the window";
    EXPECT_EQ(YSplash_Get(), splash);
    YSplash_Close();
    EXPECT_EQ(YSplash_Get(), nullptr);
    // After the close the old pointer is only a value to look up in the registry and must not be
    // dereferenced.
    EXPECT_FALSE(YWinApp_IsRegistered(splash));
    YSplash_SetProgress(70);
    YSplash_Close();
}

TEST_F(SplashTest, EveryProgressCallHandlesThePendingMessages) {
    ASSERT_NE(OpenShown(), nullptr);
    ywintest::WinProbe* probe = Top("probe:");
    // The message is posted, not sent, and the test does not pump, so only the progress call can
    // deliver it. The low word 7 is the id and the high word 1 the code, logged as 7/1.
    PostMessageW(probe->Handle(), WM_COMMAND, MAKEWPARAM(7, 1), 0);
    YSplash_SetProgress(10);
    EXPECT_EQ(log_, std::vector<std::string>{"probe:cmd:7/1"});
}

TEST_F(SplashTest, AHolderLeavesAModelessSplashToTheRegistry) {
    YSplash* kept = nullptr;
    {
        // The holder ends with this block while the window has to live on, which is why the
        // pointer is copied out to kept.
        YForm<YSplash> local;
        ASSERT_TRUE(local.Create(nullptr, 0));
        kept = local.Get();
    }
    EXPECT_TRUE(YWinApp_IsRegistered(kept));
    EXPECT_NE(kept->Handle(), nullptr);
    EXPECT_EQ(YSplash_Get(), nullptr) << "not the process-wide splash";
}

TEST_F(SplashTest, ASplashDeletedByTheRegistryTakesItsHolderAlong) {
    ASSERT_TRUE(YSplash_Open());
    YSplash* splash = YSplash_Get();
    YAppRegistry* r = YWinApp_Registry();
    // The window is taken out of the registry's list and destroyed without YSplash_Close. The
    // process-wide holder has to forget it all the same, or the progress call below would reach a
    // destroyed window.
    r->windows.RemoveNode(r->windows.FindNode(splash), false);
    YWinApp_DestroyWindow(splash);
    EXPECT_EQ(YSplash_Get(), nullptr);
    YSplash_SetProgress(30);
    EXPECT_TRUE(YSplash_Open()) << "a new splash can be opened";
}

// A progress step repaints the bar alone; a repaint of the window brings back
// the rest from the buffer, and new texts are drawn at the next step.
TEST_F(SplashTest, AProgressStepRepaintsTheBarAloneAndNewTextsShowAtTheNext) {
    YSplash* splash = OpenShown();
    ASSERT_NE(splash, nullptr);
    const COLORREF marker = RGB(1, 2, 3);
    HDC dc = GetDC(splash->Handle());
    // The marker is painted straight onto the window, past the splash's own buffer, so it lasts
    // until something redraws that spot. FillRect leaves out the right and bottom edges, so it
    // covers 10 to 19, with the probe at 15 well inside.
    const RECT spot{10, 10, 20, 20};
    HBRUSH brush = CreateSolidBrush(marker);
    FillRect(dc, &spot, brush);
    DeleteObject(brush);
    ReleaseDC(splash->Handle(), dc);
    YSplash_SetProgress(30);
    EXPECT_EQ(FilledPixels(splash), 30);
    EXPECT_EQ(Pixel(splash, 15, 15), marker) << "outside the bar nothing was drawn";
    // FALSE asks for no background erase, so the colour found at the spot afterwards has to come
    // from the splash's own painting.
    InvalidateRect(splash->Handle(), nullptr, FALSE);
    Pump();
    EXPECT_EQ(Pixel(splash, 15, 15), YSplash::kBackground);
    EXPECT_EQ(FilledPixels(splash), 30);

    // Takes rows 30 to 55 over the full width. Whole bands are compared because single glyph
    // pixels depend on the font.
    const auto titleBand = [&] {
        std::vector<COLORREF> band;
        for (int y = 30; y < 56; ++y)
            for (int x = 0; x < YSplash::kWidth; ++x)
                band.push_back(Pixel(splash, x, y));
        return band;
    };
    const std::vector<COLORREF> before = titleBand();
    // Only the title differs from the texts set before, so a changed band can come from nothing
    // else. There is no pump before the progress step, which has to draw the new title itself.
    splash->SetTexts(Text("Another title"), Text("Tandrel"), Text("Version 5.0.4"),
                     Text("The Tandrel workshop"));
    YSplash_SetProgress(60);
    EXPECT_NE(titleBand(), before);
    EXPECT_EQ(FilledPixels(splash), 60);
}

// The splash at 40 per cent, for a person to look at.
TEST_F(SplashTest, Gallery) {
    YSplash* splash = OpenShown();
    ASSERT_NE(splash, nullptr);
    YSplash_SetProgress(40);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < YSplash::kHeight; ++y)
        for (int x = 0; x < YSplash::kWidth; ++x)
            pixels.push_back(Pixel(splash, x, y));
    // The bar at 40 percent: filled to 190 of 150..249.
    const auto at = [&](int x, int y) {
        // Pixels are stored row by row, so a point is found at y * width + x; the loops above must
        // keep y outermost.
        return pixels[static_cast<size_t>(y * YSplash::kWidth + x)];
    };
    // 185 lies inside the fill and 195 beyond it; 150 and 249 are the first and last columns of
    // the bar.
    ytest::ExpectPixels(at, {{150, 201, RGB(128, 128, 255)},
                             {185, 201, RGB(128, 128, 255)},
                             {195, 201, RGB(192, 192, 192)},
                             {249, 201, RGB(192, 192, 192)}});
    // WritePng needs the directory to be there; the call is no error when it already exists.
    std::filesystem::create_directories(ytest::OutDir());
    EXPECT_TRUE(pngtest::WritePng(ytest::OutDir().string() + "/frames_splash.png", YSplash::kWidth,
                                  YSplash::kHeight, pixels));
}

} // namespace
