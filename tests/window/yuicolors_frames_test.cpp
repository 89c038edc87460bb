/*
 * Paints themed frames and fills on small surfaces and compares them pixel by pixel with letter
 * maps, where a dot marks a pixel that matches none of the listed colours. The fixture releases
 * cached objects through the exit chain and then sets the colour scheme, so the expected colours
 * do not depend on tests that ran before. The focus border and the fills run on both the GDI and
 * the GDI+ backend, while the button frames are checked on GDI.
 */
#include "drawfixture.h"
#include "window/yatexit.h"
#include "window/yuicolors.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using drawtest::Backend;
using FrameRows = std::vector<std::string>;

// The scheme's greys of the button rings, by letter.
const std::map<COLORREF, char> kButtonLetters = {
    {0xC8C8C8, 'L'}, {0xAAAAAA, 'm'}, {0x828282, 's'},
    {0x464646, 'D'}, {0xFAFAFA, 'h'}, {0xE6E6E6, 'f'},
};

class ThemedFrames : public drawtest::GdiPlusTest, public ::testing::WithParamInterface<Backend> {
protected:
    void SetUp() override {
        drawtest::GdiPlusTest::SetUp();
        // Releases what earlier tests built before the scheme is chosen; the other way round would
        // release the scheme's own objects.
        YAtExitChain_Run();
        ASSERT_TRUE(YUIColors_SetScheme());
    }
    void TearDown() override {
        // Runs before the base class tears down, in the reverse order of SetUp.
        YAtExitChain_Run();
        drawtest::GdiPlusTest::TearDown();
    }
};

TEST_P(ThemedFrames, FocusBorderIsTwoRingsInPens28And29) {
    drawtest::Surface s(6, 6, GetParam());
    // The rectangle is inclusive, so 0 to 5 covers all six pixels. The two by two centre stays
    // unpainted.
    YDC_DrawFocusBorder(s.dc(), {0, 0, 5, 5});
    EXPECT_EQ(s.Map({{0xAACCAA, 'o'}, {0x66AA66, 'i'}}), (FrameRows{
                                                             "oooooo",
                                                             "oiiiio",
                                                             "oi..io",
                                                             "oi..io",
                                                             "oiiiio",
                                                             "oooooo",
                                                         }));
}

TEST_P(ThemedFrames, FillRectUITakesBrush24ForVariant1AndBrush22Otherwise) {
    drawtest::Surface s(6, 3, GetParam());
    YDC_FillRectUI(s.dc(), {0, 0, 1, 2}, 1);
    YDC_FillRectUI(s.dc(), {2, 0, 3, 2}, 7);
    // FillBox also paints the right and bottom edges of its RECT, unlike GDI's own FillRect:
    // columns 4 and 5 and rows 0 and 1 are filled, and the third row stays empty.
    YDC_FillBox(s.dc(), RECT{4, 0, 5, 1});
    EXPECT_EQ(s.Map({{0xF0F0F0, 'a'}, {0xFAFAFA, 'b'}}), (FrameRows{"aabbbb", "aabbbb", "aabb.."}));
}

INSTANTIATE_TEST_SUITE_P(Backends, ThemedFrames, ::testing::Values(Backend::Gdi, Backend::GdiPlus),
                         [](const auto& info) {
                             return info.param == Backend::Gdi ? "Gdi" : "GdiPlus";
                         });

using ButtonFrame = ThemedFrames;

// The button tests use the same fixture under another suite name, outside the parameter list, so
// they name the backend themselves and must not call GetParam.
TEST_F(ButtonFrame, RaisedFrameFillsTheFaceAndHighlightsItsTopLeft) {
    drawtest::Surface s(22, 22, Backend::Gdi);
    YDC_DrawButtonFrame(s.dc(), {0, 0, 21, 21}, 30, false, true);
    EXPECT_EQ(s.Map(kButtonLetters),
              (FrameRows{
                  "LLLLLLLLLLLLLLLLLLLLLL", "LDDDDDDDDDDDDDDDDDDDmL", "LDfffffffffffffffffDmL",
                  "LDfhhhhhhhhhhhhhhffDmL", "LDfhfffffffffffffffDmL", "LDfhfffffffffffffffDmL",
                  "LDfhfffffffffffffffDmL", "LDfhfffffffffffffffDmL", "LDfhfffffffffffffffDmL",
                  "LDfhfffffffffffffffDmL", "LDfhfffffffffffffffDmL", "LDfhfffffffffffffffDmL",
                  "LDfhfffffffffffffffDmL", "LDfhfffffffffffffffDmL", "LDfhfffffffffffffffDmL",
                  "LDfhfffffffffffffffDmL", "LDfhfffffffffffffffDmL", "LDfffffffffffffffffDmL",
                  "LDfffffffffffffffffDmL", "LDDDDDDDDDDDDDDDDDDDmL", "LmmmmmmmmmmmmmmmmmmmmL",
                  "LLLLLLLLLLLLLLLLLLLLLL",
              }));
    // The frame leaves its last pen selected, so code that draws lines afterwards has to select
    // its own.
    EXPECT_EQ(s.dc()->SlotObject(YDC::kSlotPen), YUIColors_Pen(55)) << "the highlight pen stays";
}

TEST_F(ButtonFrame, PressedFrameShiftsTheFaceAndHighlightsItsBottomRight) {
    drawtest::Surface s(22, 22, Backend::Gdi);
    YDC_DrawButtonFrame(s.dc(), {0, 0, 21, 21}, 30, true, true);
    const FrameRows map = s.Map(kButtonLetters);
    // The map is a list of rows, so y is the first index.
    auto at = [&](int x, int y) { return map[y][x]; };
    EXPECT_EQ(at(0, 0), 'D');
    EXPECT_EQ(at(21, 0), 'D');
    EXPECT_EQ(at(1, 1), 's');
    EXPECT_EQ(at(2, 2), 'm');
    // The rings are nested from the top left but end on the same right and bottom edges, so a
    // later ring paints over an earlier one there. The corner at 21,0 keeps the first ring's dark
    // grey because the inner rings start lower down.
    EXPECT_EQ(at(21, 21), 'm') << "the inner rings share the outer right and bottom edges";
    // The pressed face begins at 3,3, one pixel further in than the raised face at 2,2, and
    // reaches to 20,20.
    EXPECT_EQ(at(3, 3), 'f');
    EXPECT_EQ(at(20, 20), 'f');
    EXPECT_EQ(at(4, 19), 'h');
    EXPECT_EQ(at(18, 19), 'h');
    EXPECT_EQ(at(19, 4), 'h');
    EXPECT_EQ(at(19, 19), 'f') << "GDI lines leave out their end points";
    EXPECT_EQ(at(4, 4), 'f');
}

TEST_F(ButtonFrame, WithoutFillTheFaceKeepsItsPixels) {
    drawtest::Surface s(22, 22, Backend::Gdi);
    YDC_DrawButtonFrame(s.dc(), {0, 0, 21, 21}, 30, false, false);
    const FrameRows map = s.Map(kButtonLetters);
    // The interior is left alone, but the highlight at 3,3 is drawn even without the fill.
    EXPECT_EQ(map[2][2], '.');
    EXPECT_EQ(map[10][10], '.');
    EXPECT_EQ(map[3][3], 'h');
}

} // namespace
