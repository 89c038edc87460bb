// The main window with no chart, in English and Japanese, side by side for a
// person to look at: build/artifacts/app_mainwin_gallery.png.
#include "mywin_create_fixture.h"
#include "tests/window/pngwrite.h"
#include "ytest_paths.h"

#include <algorithm>

namespace mywintest {
namespace {

namespace hl = yplat::headless;

// Opens the window once per language, copies its pixels row by row into a buffer, and lays both
// buffers out on one white sheet; no pixel is compared with an expected picture.
TEST_F(CreateTest, WritesTheMainWindowGallery) {
    constexpr int kGap = 8;
    std::vector<std::vector<COLORREF>> shots;
    YSize size{};
    for (const int language : {kUILanguageEnglish, kUILanguageJapanese}) {
        StartWin* win = Open(language);
        ASSERT_NE(win, nullptr);
        // The sheet is laid out from the last size read, so both languages must give equally large
        // windows.
        size = win->GetWindowSize();
        std::vector<COLORREF> pixels(static_cast<size_t>(size.width * size.height));
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                pixels[static_cast<size_t>(y * size.width + x)] =
                    hl::ReadPixel(win->Handle(), x, y, true);
        shots.push_back(std::move(pixels));
        YWinApp_DestroyWindow(win);
        Pump();
    }
    // Two shots and three gaps: windows 100 wide give 8 + 2 * 108 = 224. A third language needs a
    // larger factor here.
    const int width = kGap + 2 * (size.width + kGap);
    const int height = size.height + 2 * kGap;
    std::vector<COLORREF> sheet(static_cast<size_t>(width * height), 0xFFFFFF);
    // With that width the second shot fills columns 116 to 215, leaving the right gap white.
    for (size_t i = 0; i < shots.size(); ++i)
        for (int y = 0; y < size.height; ++y)
            std::copy_n(shots[i].begin() + y * size.width, size.width,
                        sheet.begin() + (kGap + y) * width + kGap +
                            static_cast<int>(i) * (size.width + kGap));
    std::filesystem::create_directories(ytest::OutDir());
    EXPECT_TRUE(pngtest::WritePng(ytest::OutDir().string() + "/app_mainwin_gallery.png", width,
                                  height, sheet));
}

} // namespace
} // namespace mywintest
