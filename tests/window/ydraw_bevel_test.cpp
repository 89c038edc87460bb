/*
 * Checks the two-colour and four-colour frame functions by drawing into a small surface and
 * comparing its pixels with pictures written as strings. A table case draws with pens a to d, Map
 * turns the surface's colours into letters through kLetters, and a mismatch prints the case name.
 * The parameterised tests run once under plain GDI and once under GDI+, while the BevelEx tests
 * hand GDI+ pens straight to the function. Rectangles are inclusive, so {0, 0, 4, 4} is five
 * pixels wide. Some tests also pin which pen is left selected afterwards.
 */
#include "drawfixture.h"
#include "window/ydraw.h"

#include <functional>

namespace {

using drawtest::Argb;
using drawtest::Backend;
using drawtest::Surface;

constexpr COLORREF kA = RGB(255, 0, 0);
constexpr COLORREF kB = RGB(0, 128, 0);
constexpr COLORREF kC = RGB(0, 0, 255);
constexpr COLORREF kD = RGB(128, 128, 0);
const std::map<COLORREF, char> kLetters = {{kA, 'A'}, {kB, 'B'}, {kC, 'C'}, {kD, 'D'}};

struct Pens {
    YPen a{1, kA}, b{1, kB}, c{1, kC}, d{1, kD};
};

// One string per pixel row and one character per column; a dot is a pixel that neither pen
// touched.
struct BevelCase {
    const char* name;
    std::function<void(YDC*, Pens&)> draw;
    std::vector<std::string> expected;
};

const BevelCase kCases[] = {
    {"bevel",
     [](YDC* dc, Pens& p) {
         YDC_DrawBevel(dc, &p.a, &p.b, {0, 0, 4, 4});
     },
     {"AAAAB.", "A...B.", "A...B.", "A...B.", "BBBBB.", "......"}},
    {"bevel of one row",
     [](YDC* dc, Pens& p) {
         // Top and bottom are the same row here, so the second pen's bottom edge covers all that
         // the first pen drew, columns 1 to 4.
         YDC_DrawBevel(dc, &p.a, &p.b, {1, 2, 4, 2});
     },
     {"......", "......", ".BBBB.", "......", "......", "......"}},
    {"bevel without its first pen",
     [](YDC* dc, Pens& p) {
         // A null pen drops only its own two edges; the second pen still takes both shared
         // corners.
         YDC_DrawBevel(dc, nullptr, &p.b, {0, 0, 4, 4});
     },
     {"....B.", "....B.", "....B.", "....B.", "BBBBB.", "......"}},
    {"etched horizontal line",
     [](YDC* dc, Pens& p) { YDC_DrawEtchedHLine(dc, &p.a, &p.b, 1, 4, 1); },
     {"......", ".AAAA.", ".BBBB.", "......", "......", "......"}},
    {"etched vertical line",
     [](YDC* dc, Pens& p) { YDC_DrawEtchedVLine(dc, &p.c, &p.d, 2, 0, 3); },
     {"..CD..", "..CD..", "..CD..", "..CD..", "......", "......"}},
    {"raised 3-D frame",
     [](YDC* dc, Pens& p) {
         YDC_Draw3DFrame(dc, &p.a, &p.b, &p.c, &p.d, true, {0, 0, 5, 5});
     },
     {"AAAAAB", "ACCCDB", "AC..DB", "AC..DB", "ADDDDB", "BBBBBB"}},
    {"sunken 3-D frame",
     [](YDC* dc, Pens& p) {
         // With false the pens swap within each ring: the outer ring turns from a/b to b/a and the
         // inner one from c/d to d/c.
         YDC_Draw3DFrame(dc, &p.a, &p.b, &p.c, &p.d, false, {0, 0, 5, 5});
     },
     {"BBBBBA", "BDDDCA", "BD..CA", "BD..CA", "BCCCCA", "AAAAAA"}},
    {"double bevel",
     [](YDC* dc, Pens& p) {
         // The argument order is not the drawing order: d and a make the outer ring, b and c the
         // inner one.
         YDC_DrawDoubleBevel(dc, &p.a, &p.b, &p.c, &p.d, {0, 0, 5, 5});
     },
     {"DDDDDA", "DBBBCA", "DB..CA", "DB..CA", "DCCCCA", "AAAAAA"}},
};

class Bevels : public drawtest::GdiPlusTest, public ::testing::WithParamInterface<Backend> {};

INSTANTIATE_TEST_SUITE_P(Backends, Bevels, ::testing::Values(Backend::Gdi, Backend::GdiPlus),
                         [](const auto& info) {
                             return info.param == Backend::Gdi ? "Gdi" : "GdiPlus";
                         });

TEST_P(Bevels, TwoColourFramesGiveTheirPixels) {
    for (const BevelCase& c : kCases) {
        Surface s(6, 6, GetParam());
        Pens pens;
        c.draw(s.dc(), pens);
        EXPECT_EQ(s.Map(kLetters), c.expected) << c.name;
    }
}

TEST_P(Bevels, BevelCornersTakeTheSecondPen) {
    Surface s(10, 10, GetParam());
    YPen white(1, RGB(255, 255, 255));
    YPen grey(1, RGB(128, 128, 128));
    YDC_FillRect(s.dc(), {0, 0, 9, 9}); // the white pen shows on the fill
    YDC_DrawBevel(s.dc(), &white, &grey, {0, 0, 9, 9});
    EXPECT_EQ(s.At(9, 0), RGB(128, 128, 128));
    EXPECT_EQ(s.At(0, 9), RGB(128, 128, 128));
    EXPECT_EQ(s.At(0, 0), RGB(255, 255, 255));
    // The first pen's top edge ends at x 8, one short of the corner at x 9 that belongs to the
    // second pen.
    EXPECT_EQ(s.At(8, 0), RGB(255, 255, 255));
    EXPECT_EQ(s.At(5, 5), drawtest::kFill);
}

TEST_P(Bevels, TheLastPenStaysWhereItDrew) {
    Surface s(6, 6, GetParam());
    Pens p;
    // Read before drawing so that the GDI+ branch can tell whether the call swapped the binding's
    // pen.
    GpPen* binding = s.graphics() ? s.graphics()->Pen() : nullptr;
    YDC_DrawBevel(s.dc(), &p.a, &p.b, {0, 0, 4, 4});
    if (GetParam() == Backend::Gdi) {
        EXPECT_EQ(s.dc()->SlotObject(YDC::kSlotPen), &p.b) << "GDI: the second pen stays selected";
        EXPECT_EQ(p.a.SelectedInto(), nullptr);
    } else {
        EXPECT_EQ(s.graphics()->Pen(), binding) << "GDI+: the binding keeps its own pen";
        EXPECT_EQ(s.dc()->SlotObject(YDC::kSlotPen), nullptr);
    }
}

TEST_P(Bevels, WidePensDrawWideUnderBothBackEnds) {
    Surface s(8, 8, GetParam());
    YPen wide(3, kA);
    // Three pixels wide and centred on row 4, the line covers rows 3 to 5. The null second pen
    // leaves out the companion line.
    YDC_DrawEtchedHLine(s.dc(), &wide, nullptr, 2, 5, 4);
    EXPECT_EQ(s.At(3, 3), kA);
    EXPECT_EQ(s.At(3, 5), kA);
    EXPECT_EQ(s.At(3, 1), RGB(255, 255, 255));
}

class BevelEx : public drawtest::GdiPlusTest {
protected:
    void SetUp() override {
        // GDI+ objects must live between GDI+ startup and shutdown, so the pens are made after the
        // base set-up and deleted before the base tear-down.
        drawtest::GdiPlusTest::SetUp();
        GdipCreatePen1(Argb(kA), 1, Gdiplus::UnitWorld, &a_);
        GdipCreatePen1(Argb(kB), 1, Gdiplus::UnitWorld, &b_);
    }
    void TearDown() override {
        GdipDeletePen(a_);
        GdipDeletePen(b_);
        drawtest::GdiPlusTest::TearDown();
    }
    GpPen* a_ = nullptr;
    GpPen* b_ = nullptr;
};

TEST_F(BevelEx, RaisedIsABevelAndTheBindingKeepsTheSecondPen) {
    Surface s(6, 6, Backend::GdiPlus);
    EXPECT_TRUE(YDC_DrawBevelEx(s.dc(), a_, b_, true, {0, 0, 4, 4}));
    EXPECT_EQ(s.Map(kLetters), (std::vector<std::string>{"AAAAB.", "A...B.", "A...B.", "A...B.",
                                                         "BBBBB.", "......"}));
    EXPECT_EQ(s.graphics()->Pen(), b_);
}

TEST_F(BevelEx, SunkenIsTheTwoPenFieldFrame) {
    Surface s(6, 6, Backend::GdiPlus);
    // Sunken is not raised with its pens swapped: the top-left edges stop early, so the pixels at
    // (4, 0) and (0, 4) stay undrawn.
    EXPECT_TRUE(YDC_DrawBevelEx(s.dc(), a_, b_, false, {0, 0, 5, 5}));
    EXPECT_EQ(s.Map(kLetters), (std::vector<std::string>{"AAAA.B", "ABBBAB", "AB..AB", "AB..AB",
                                                         ".AAAAB", "BBBBBB"}));
    EXPECT_EQ(s.graphics()->Pen(), b_);
}

TEST_F(BevelEx, NeedsAGdiPlusBinding) {
    Surface s(6, 6, Backend::Gdi);
    EXPECT_FALSE(YDC_DrawBevelEx(s.dc(), a_, b_, true, {0, 0, 4, 4}));
    EXPECT_FALSE(YDC_DrawBevelEx(nullptr, a_, b_, true, {0, 0, 4, 4}));
    EXPECT_EQ(s.Marked(), 0);
}

} // namespace
