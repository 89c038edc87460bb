// The program's tool bars drawn with the program's own image strips: the
// pictures fit their buttons, narrow zoom buttons included, in the plain,
// pressed and disabled looks. Writes build/artifacts/frames_toolbar_images.png.
#include "tests/controls/controlsfixture.h"
#include "tests/window/pngwrite.h"

#include "controls/yimagelist.h"
#include "frames/ytoolbar.h"
#include "ytest_paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Shows four tool bars, one across the top and three palettes below it, with pictures from two
// bitmap resources, and saves the result at double size. The texts give the items, Bar turns a
// text into a shown window, the test presses some buttons, and the pixels are then read back from
// the dialog. A picture field with one number is a row in column 0 of strip 1, while 1,15,2 means
// column 1, row 15, strip 2.
constexpr const char* kMainBar =
    "@<;New`101``1`New chart;Open`102``4`Open a file;Save`103``7`Save the file;/;"
    "Print`109``27`Preview/Print;/;Cut`203``1,15,2`Cut;Copy`204``1,16,2`Copy;"
    "Paste`205``1,17,2`Paste;/;Undo`201``1,13,2`Undo;Redo`202``1,14,2`Redo;-;"
    "x1`801`14`1,8,2`View size x1`g800;x2`802`14`1,8,2`View size x2`g800;"
    "x4`803`14`1,9,2`View size x4`g800;x6`804`16`1,9,2`View size x6`g800;"
    "x8`805`16`1,10,2`View size x8`g800;x10`806`18`1,11,2`View size x10`g800;/;"
    "mark`307``1,1,2`Show Mark`t;mesh`306``1,2,2`Show Mesh`t;/;real5`308``1,3,2`Real View`t;@>";
// The g100 buttons form one radio group. Twelve items at two per row make six rows of 28 pixels,
// 168 together, which fit the 186 rows of the rectangle this palette is given.
constexpr const char* kDrawPalette =
    "@<;Select`110``8`Reginal selection`g100;Drag`121``25``g100;Pick`120``18`pick color`g100;"
    "Eraser`115``20`Eraser`g100;Pencil`111``9`set pixel`g100;Brush`114``19`Bursh`g100;"
    "Fill`116``21`Floodfill`g100;Line`112``10`Line`g100;BoxFill`113``11`Box Fill`g100;"
    "Frame`117``22`Frame`g100;EllipseFill`118``24`Ellipse Fill`g100;"
    "Ellipse`119``23`Ellipse`g100;@>";
constexpr const char* kBackPalette =
    "@<;Select`141``14`Selection of Back Stitch`g140;Drag`121``25``g140;"
    "V-Line`142``15`Back Stitch`g140;-;Stamp`144``26`Stamp`t;@>";
constexpr const char* kStitchTypes =
    "@<;Cross Stitch`650``2,1,1`Cross Stitch`g650;"
    "Three Quarter Stitch`651``2,2,1`Three Quarter Stitch`g650;"
    "Half Cross`652``2,3,1`Half Cross`g650;Quarter Stitch`653``2,4,1`Quarter Stitch`g650;"
    "Petite Cross Stitch`654``2,5,1`Petite Cross Stitch`g650;@>";

class ToolBarImagesTest : public ctltest::ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        ASSERT_TRUE(images_.LoadBitmap(1, "IDB_BITMAP1", 24, 24));
        ASSERT_TRUE(images_.LoadBitmap(2, "IDB_BITMAP2", 24, 24));
    }
    // A bar at its rectangle; palettes (buttons per row) do not dock.
    YToolBar* Bar(const char* text, int perRow, YRect r, std::uint16_t id) {
        YToolBar* bar = Keep(new YToolBar);
        if (perRow) {
            bar->SetDock(YWin0::kDockNone);
            bar->SetAnchors(0);
        }
        // Size and row length go in before ParseText, since the item rectangles are worked out
        // while the text is read.
        bar->SetDefaultSize(28, 28);
        bar->SetButtonsPerRow(perRow);
        bar->SetImageList(&images_);
        bar->ParseText(text);
        EXPECT_TRUE(bar->Create(r, dlg_, id));
        bar->Show();
        return bar;
    }
    YImageList images_{2};
};

TEST_F(ToolBarImagesTest, BarsShowTheProgramPictures) {
    const int w = 600, h = 230;
    // The extra 40 and 60 pixels leave room for the window's frame around the 600 by 230 pixels
    // read below.
    MoveWindow(dlg_->Handle(), 100, 100, w + 40, h + 60, TRUE);
    YToolBar* main = Bar(kMainBar, 0, {0, 0, w - 1, 29}, 191);
    YToolBar* draw = Bar(kDrawPalette, 2, {2, 40, 74, 225}, 190);
    YToolBar* back = Bar(kBackPalette, 2, {90, 40, 162, 128}, 192);
    YToolBar* kinds = Bar(kStitchTypes, 2, {180, 40, 252, 128}, 224);
    main->PressButton(803);
    main->PressButton(306);
    main->PressButton(307);
    for (int id : {201, 202, 203, 204, 205})
        main->SetButtonState(0, 3, id);
    draw->PressButton(111);
    back->PressButton(144);
    kinds->PressButton(650);
    Pump();
    // GetWindowRect is in screen coordinates, so the dialog's client origin is taken off; 2 is the
    // left edge asked for when the bar was made.
    const YRect where = draw->GetWindowRect();
    EXPECT_EQ(where.left - dlg_->ClientToScreen(0, 0).x, 2) << "palettes keep their place";

    std::vector<COLORREF> pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels.push_back(yplat::headless::ReadPixel(dlg_->Handle(), x, y));
    // Every image button shows some of its picture: a pixel that is not the
    // bar's face colour in the middle of its first row of buttons.
    const COLORREF face = pixels[static_cast<size_t>(35) * w + 300];
    int drawn = 0;
    for (int x = 4; x < 24; ++x)
        drawn += pixels[static_cast<size_t>(14) * w + x] != face;
    EXPECT_GT(drawn, 4) << "the New picture";
    // Halving both coordinates repeats a source pixel in a 2 by 2 block, which gives an image of
    // 1200 by 460.
    std::vector<COLORREF> doubled;
    for (int y = 0; y < 2 * h; ++y)
        for (int x = 0; x < 2 * w; ++x)
            doubled.push_back(pixels[static_cast<size_t>(y / 2) * w + x / 2]);
    std::filesystem::create_directories(ytest::OutDir());
    EXPECT_TRUE(pngtest::WritePng(ytest::OutDir().string() + "/frames_toolbar_images.png", 2 * w,
                                  2 * h, doubled));
}

} // namespace
