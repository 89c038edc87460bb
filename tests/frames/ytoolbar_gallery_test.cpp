// A gallery of tool-bar states and tab bars for a person to look at: plain,
// hot, pressed, switched-on and disabled buttons with labels and with images,
// and tab bars with and without the focus, hot, empty and overfull.
#include "ytoolbar_fixture.h"

#include "frames/ytabbar.h"
#include "tests/window/pngwrite.h"
#include "ytest_paths.h"
#include "ytest_pixels.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace bartest {
namespace {

// Lays nine rows of tool bars and tab bars, 32 pixels apart, on the headless dialog, reads the
// dialog back pixel by pixel, checks some of the colours and writes the picture as a PNG. Bar and
// Tabs place a control in its row, and PaintAs then draws one item in a chosen look straight onto
// the window. Those direct drawings come after the last Pump, because a later repaint would cover
// them before the pixels are read.
constexpr int kRow = 32;
constexpr int kWidth = 480;

YStr GalleryStr(const char* text) {
    YStr s;
    s.SetText(text, false);
    return s;
}

class ToolBarGallery : public ToolBarTest {
protected:
    // Docking and anchors are switched off so that the bar stays in its row instead of going to
    // the top of the dialog. The size is set before ParseText, which fixes the item rectangles as
    // it reads the text. A bar of size 28 ends 29 pixels into its 32-pixel row.
    YToolBar* Bar(const char* text, int row, int size, YImageList* images = nullptr) {
        auto* bar = Keep(new YToolBar);
        bar->SetDefaultSize(size, size);
        bar->SetImageList(images);
        bar->SetDock(YWin0::kDockNone);
        bar->SetAnchors(0);
        bar->ParseText(text);
        EXPECT_TRUE(bar->Create({0, row * kRow, kWidth - 1, row * kRow + size + 1}, dlg_, 9));
        bar->Show();
        return bar;
    }
    YTabBar* Tabs(int count, int row) {
        YTabBar* bar = Make<YTabBar>(5, {0, row * kRow, kWidth - 1, row * kRow + 26});
        for (int i = 1; i <= count; ++i) {
            const std::string n = std::to_string(i);
            bar->AddTab(GalleryStr(n.c_str()), GalleryStr(("Page " + n).c_str()), GalleryStr(""));
        }
        bar->Show();
        return bar;
    }
    // Hot and pressed looks normally follow the one mouse, so several bars could not show them at
    // the same time. Painting an item directly gives the look without a hover or a press.
    static void PaintAs(YToolBar* bar, int index, int look) {
        YClientDC dc(bar);
        bar->Paint(&dc, bar->GetInnerRect(), index, look);
    }
};

TEST_F(ToolBarGallery, WritesTheToolBarAndTabBarGallery) {
    YImageList images(1);
    images.SetStrip(
        1, MakeStrip({RGB(200, 40, 40), RGB(40, 160, 60), RGB(40, 80, 200), RGB(230, 150, 20)}));
    const char* labels = "Open`101`44``Open a file;Save`102`44;-;Pen`201`44```g!800;"
                         "Brush`202`48```g800;Grid`203`44```t;Undo`104`44";
    const char* pictures = "Open`101``1,1`Open;Save`102``2,1;-;Pen`201``3,1``g!800;"
                           "Brush`202``4,1``g800;/;Off`-``1,1;Grid`203``2,1``t";
    YToolBar* hot = Bar(labels, 0, 22);
    YToolBar* pressed = Bar(labels, 1, 22);
    YToolBar* switched = Bar(labels, 2, 22);
    for (YToolBar* bar : {hot, pressed, switched})
        bar->SetButtonState(0, YToolBar::kTypeEnabled, 104);
    switched->PressButton(203);
    switched->PressButton(202);
    YToolBar* imagesPlain = Bar(pictures, 3, 28, &images);
    YToolBar* imagesHot = Bar(pictures, 4, 28, &images);
    imagesHot->PressButton(203);
    YTabBar* hovered = Tabs(3, 5);
    hovered->SetCurrent(2);
    YTabBar* focused = Tabs(5, 6);
    Tabs(0, 7);
    Tabs(40, 8);
    Pump();
    focused->SetFocus();
    Pump();
    MoveTo(hovered, hovered->Tab(3)->rect.left + 10, 10);
    // Items count from 1 and the gap is one of them: 1 is Open, 2 is Save and 6 is Grid. Index 0
    // names no item.
    PaintAs(hot, 1, YToolBar::kLookReleased);
    PaintAs(pressed, 2, YToolBar::kLookPressed);
    PaintAs(switched, 6, YToolBar::kLookReleased);
    PaintAs(imagesPlain, 0, YToolBar::kLookPlain);
    PaintAs(imagesHot, 2, YToolBar::kLookReleased);

    const int h = 9 * kRow;
    std::vector<COLORREF> pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < kWidth; ++x)
            pixels.push_back(Pixel(dlg_, x, y));
    const std::set<COLORREF> colours(pixels.begin(), pixels.end());
    EXPECT_GT(colours.size(), 12u) << "faces, bevels, pictures and text";
    // The disabled picture (the seventh item, from x = 153) is embossed, not blank.
    std::set<COLORREF> greyed;
    for (int y = 2; y < 26; ++y)
        for (int x = 155; x < 178; ++x)
            greyed.insert(Pixel(imagesPlain, x, y));
    EXPECT_GT(greyed.size(), 1u);
    // The pictures' colours in the plain image row, and the focused tab bar's ground.
    const auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y * kWidth + x)]; };
    const int pictureRow = 3 * kRow + 10;
    // The image buttons are 28 wide from x = 1, so 12, 40, 96 and 124 lie 11 pixels into Open,
    // Save, Pen and Brush, with the gap from 57 to 85 passed over. The last point reads Open one
    // row lower, in the second image bar.
    ytest::ExpectPixels(at, {{12, pictureRow, RGB(200, 40, 40)},
                             {40, pictureRow, RGB(40, 160, 60)},
                             {96, pictureRow, RGB(40, 80, 200)},
                             {124, pictureRow, RGB(230, 150, 20)},
                             {196, pictureRow, RGB(40, 160, 60)},
                             {12, pictureRow + kRow, RGB(200, 40, 40)}});
    EXPECT_NE(at(420, 6 * kRow + 13), at(420, 5 * kRow + 13)) << "the focused bar's own ground";
    std::filesystem::create_directories(ytest::OutDir());
    EXPECT_TRUE(pngtest::WritePng(ytest::OutDir().string() + "/frames_toolbar_gallery.png", kWidth,
                                  h, pixels));
}

} // namespace
} // namespace bartest
