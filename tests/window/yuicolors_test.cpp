/*
 * Checks the shared table of UI colours through its lookup functions: which colour, pen and brush
 * an index answers after the scheme is set, after bare construction, out of range and with no
 * table at all. A list of expected rows gives the wanted answers, and the lookups are compared
 * with it index by index. The fixture runs the at-exit chain before and after each test, so the
 * table and its drawing objects do not carry over from one test to the next. Counts of live GDI
 * objects and the head of the chain show whether objects are released.
 */
#include "drawfixture.h"
#include "window/yatexit.h"
#include "window/ydraw.h"
#include "window/ygdiobj.h"
#include "window/yuicolors.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using drawtest::Argb;
using drawtest::Backend;

// A COLORREF keeps red in its lowest byte, so this is pure red and not blue.
constexpr COLORREF kUiRed = 0x0000FF;

// The kind works as a bit mask, so 3 is 1 | 2. A clear bit means the lookup must return the
// table's shared fallback for that object: index 13 has a colour of its own, yet both fallbacks.
struct Row {
    unsigned index;
    COLORREF colour;
    int kind; // 1 pens, 2 brushes, 3 both, 0 colour only
};

// The scheme as the controls see it; indices left out keep red and the fallbacks.
const Row kSchemeRows[] = {
    {0, 0xFFFFFF, 1},  {1, 0x404040, 1},  {2, 0xC0C0C0, 1},  {3, 0x808080, 1},  {4, 0x000000, 3},
    {5, 0x404040, 3},  {6, 0x808080, 3},  {7, 0xC0C0C0, 3},  {8, 0xFFFFFF, 3},  {9, 0x0000FF, 3},
    {10, 0xFF0000, 3}, {11, 0x00FF00, 3}, {12, 0xB4B4FF, 3}, {13, 0x000000, 0}, {21, 0xF0F0F0, 1},
    {22, 0xFAFAFA, 3}, {23, 0xE6E6E6, 1}, {24, 0xF0F0F0, 3}, {25, 0xFAF0F0, 3}, {28, 0xAACCAA, 1},
    {29, 0x66AA66, 1}, {30, 0xE6E6E6, 3}, {31, 0xE6E6E6, 3}, {32, 0xE6E6E6, 3}, {33, 0x6E6E6E, 1},
    {34, 0x8EDBFF, 3}, {35, 0xFFDDD1, 3}, {36, 0xFFDDD1, 3}, {37, 0x3C963C, 3}, {40, 0xFFFFFF, 3},
    {41, 0xFFFFFF, 3}, {42, 0x000000, 0}, {43, 0xDCDCC8, 3}, {44, 0xF0F0DC, 3}, {45, 0xE6E6E6, 3},
    {46, 0x000000, 0}, {47, 0xDCDCDC, 3}, {48, 0xE6E6E6, 1}, {49, 0xFFDDD1, 3}, {50, 0x000000, 0},
    {51, 0xC8C8C8, 3}, {52, 0xAAAAAA, 3}, {53, 0x828282, 3}, {54, 0x464646, 3}, {55, 0xFAFAFA, 3},
    {60, 0x000000, 3}, {61, 0x404040, 3}, {62, 0x808080, 3}, {63, 0xC0C0C0, 3}, {64, 0xFFFFFF, 3},
    {70, 0x8C8C8C, 3}, {81, 0xFFFFFF, 3}, {82, 0x404040, 0}, {83, 0xFFFFFF, 3}, {84, 0x000000, 0},
    {85, 0xFF0000, 1}, {86, 0xFFD7AD, 3}, {87, 0x000000, 0}, {88, 0x000000, 1},
};

// An index without a row yields red and kind 0, so index 14 expects 0x0000FF and both fallbacks.
// Callers can therefore walk the whole index range without treating the gaps apart.
Row Expected(unsigned index) {
    for (const Row& r : kSchemeRows)
        if (r.index == index) return r;
    return {index, kUiRed, 0};
}

Gdiplus::ARGB PenArgb(GpPen* pen) {
    // Starting from 0 makes a failed query visible, because 0 is fully transparent and equals no
    // opaque colour.
    Gdiplus::ARGB argb = 0;
    GdipGetPenColor(pen, &argb);
    return argb;
}

Gdiplus::ARGB BrushArgb(GpSolidFill* brush) {
    Gdiplus::ARGB argb = 0;
    GdipGetSolidFillColor(brush, &argb);
    return argb;
}

// GDI+ runs while a test lasts; the at-exit chain empties before it stops.
class UIColors : public drawtest::GdiPlusTest {
protected:
    void SetUp() override {
        drawtest::GdiPlusTest::SetUp();
        // Drops a table left by anything that ran earlier in the process.
        // LookupsWithoutATableGiveNothing relies on starting without one.
        YAtExitChain_Run();
    }
    void TearDown() override {
        // The reverse of SetUp: the GDI+ pens and brushes of the table have to be deleted while
        // GDI+ is still started.
        YAtExitChain_Run();
        drawtest::GdiPlusTest::TearDown();
    }
};

TEST_F(UIColors, SchemeGivesEveryEntryItsColourAndObjects) {
    ASSERT_TRUE(YUIColors_SetScheme());
    const YUIColors* table = YUIColors_Table();
    ASSERT_NE(table, nullptr);
    for (unsigned i = 0; i < YUIColors::kCount; ++i) {
        SCOPED_TRACE(i);
        const Row want = Expected(i);
        EXPECT_EQ(YUIColors_Color(i), want.colour);
        YPen* pen = YUIColors_Pen(i);
        YBrush* brush = YUIColors_Brush(i);
        GpPen* gdipPen = YUIColors_GdipPen(i);
        GpSolidFill* gdipBrush = YUIColors_GdipBrush(i);
        // A fatal check, because the lines below dereference the pen and the brush.
        ASSERT_TRUE(pen && brush && gdipPen && gdipBrush);
        EXPECT_NE(pen->Handle(), nullptr);
        EXPECT_NE(brush->Handle(), nullptr);
        // Index 28 has kind 1: 1 & 1 demands a pen of its own in 0xAACCAA, while 1 & 2 is 0, so
        // its brush must be the fallback.
        if (want.kind & 1) {
            EXPECT_NE(pen, table->FallbackPen());
            EXPECT_EQ(pen->Color(), want.colour);
            EXPECT_EQ(PenArgb(gdipPen), Argb(want.colour));
        } else {
            EXPECT_EQ(pen, table->FallbackPen());
            // The lookup hands out the raw GDI+ pointer, so it is compared with the native pointer
            // inside the fallback's wrapper.
            EXPECT_EQ(gdipPen, table->FallbackGdipPen()->Native());
        }
        if (want.kind & 2) {
            EXPECT_NE(brush, table->FallbackBrush());
            EXPECT_EQ(brush->Color(), want.colour);
            EXPECT_EQ(BrushArgb(gdipBrush), Argb(want.colour));
        } else {
            EXPECT_EQ(brush, table->FallbackBrush());
            EXPECT_EQ(gdipBrush, table->FallbackGdipBrush()->Native());
        }
    }
}

TEST_F(UIColors, SchemeStoresFiftyFiveDistinctEntries) {
    std::set<unsigned> indices;
    for (const YUIColorsSchemeEntry& e : kUIColorsScheme) {
        indices.insert(e.index);
        EXPECT_EQ(e.colour, Expected(e.index).colour) << e.index;
    }
    // The set merges repeated indices, so this counts distinct ones. The 59 expected rows less the
    // four construction defaults 0 to 3 give 55.
    EXPECT_EQ(indices.size(), 55u);
    // The rows of the scheme that the scheme does not store are the construction defaults.
    const std::set<unsigned> defaults = {0, 1, 2, 3};
    // The reverse direction: an expected row that is neither stored by the scheme nor a default
    // would otherwise go unnoticed.
    for (const Row& r : kSchemeRows)
        EXPECT_TRUE(indices.count(r.index) || defaults.count(r.index)) << r.index;
}

TEST_F(UIColors, ConstructionKeepsRedAndFallbacksExceptTheDefaults) {
    ASSERT_TRUE(YUIColors_Init());
    const YUIColors* table = YUIColors_Table();
    // These colours equal the ones in the scheme rows. What construction leaves out is the
    // objects, so even index 28 answers with the fallback pen here.
    const std::map<unsigned, COLORREF> defaults = {
        {0, 0xFFFFFF},  {1, 0x404040},  {2, 0xC0C0C0},  {3, 0x808080},  {22, 0xFAFAFA},
        {25, 0xFAF0F0}, {28, 0xAACCAA}, {29, 0x66AA66}, {30, 0xE6E6E6}, {60, 0x000000},
        {61, 0x404040}, {62, 0x808080}, {63, 0xC0C0C0}, {64, 0xFFFFFF}};
    for (unsigned i = 0; i < YUIColors::kCount; ++i) {
        const auto it = defaults.find(i);
        EXPECT_EQ(YUIColors_Color(i), it == defaults.end() ? kUiRed : it->second) << i;
        EXPECT_EQ(YUIColors_Pen(i), table->FallbackPen()) << i;
        EXPECT_EQ(YUIColors_Brush(i), table->FallbackBrush()) << i;
    }
    // Init itself registers the release function, so a table made without the scheme is freed by
    // the chain as well.
    EXPECT_EQ(YAtExitChain_Head(), &YUIColors_Free);
}

TEST_F(UIColors, FallbacksArePureRedAndAnswerOutOfRange) {
    ASSERT_TRUE(YUIColors_SetScheme());
    const YUIColors* table = YUIColors_Table();
    // The last value wraps to the largest unsigned number, which a signed bounds check would let
    // through. Out of range, the objects fall back to red, but the colour is 0 and cannot be told
    // from a black entry.
    for (unsigned index : {90u, 200u, static_cast<unsigned>(-1)}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(YUIColors_Pen(index), table->FallbackPen());
        EXPECT_EQ(YUIColors_Brush(index), table->FallbackBrush());
        EXPECT_EQ(YUIColors_GdipPen(index), table->FallbackGdipPen()->Native());
        EXPECT_EQ(YUIColors_GdipBrush(index), table->FallbackGdipBrush()->Native());
        EXPECT_EQ(YUIColors_Color(index), 0u);
    }
    EXPECT_EQ(table->FallbackPen()->Color(), kUiRed);
    EXPECT_EQ(table->FallbackBrush()->Color(), kUiRed);
    // The COLORREF 0x0000FF becomes 0xFFFF0000 in GDI+: opaque alpha on top and red moved from the
    // lowest byte to the third.
    EXPECT_EQ(PenArgb(YUIColors_GdipPen(200)), 0xFFFF0000u);
    EXPECT_EQ(BrushArgb(YUIColors_GdipBrush(200)), 0xFFFF0000u);
    // Entries 13 to 20: a colour of their own at most, never their own objects.
    EXPECT_EQ(YUIColors_Color(13), 0u);
    EXPECT_EQ(YUIColors_Color(14), kUiRed);
    EXPECT_EQ(YUIColors_Color(20), kUiRed);
    for (unsigned i = 13; i <= 20; ++i)
        EXPECT_EQ(YUIColors_Pen(i), table->FallbackPen()) << i;
}

TEST_F(UIColors, LookupsWithoutATableGiveNothing) {
    // The fallbacks belong to the table, so without one the object lookups answer null, and a
    // caller must not count on a pen before Init or SetScheme.
    ASSERT_EQ(YUIColors_Table(), nullptr);
    EXPECT_EQ(YUIColors_Color(8), 0u);
    EXPECT_EQ(YUIColors_Pen(8), nullptr);
    EXPECT_EQ(YUIColors_Brush(8), nullptr);
    EXPECT_EQ(YUIColors_GdipPen(8), nullptr);
    EXPECT_EQ(YUIColors_GdipBrush(8), nullptr);
}

TEST_F(UIColors, GreysBlackAndWhiteUseStockAndSharedObjects) {
    ASSERT_TRUE(YUIColors_SetScheme());
    // An independent pen of the same grey. Equal handles show that both wrappers use one shared
    // object, which is why the entry's pen must not own its handle.
    const YPen sharedDark(1, 0x404040);
    EXPECT_FALSE(YUIColors_Pen(1)->Owns());
    EXPECT_EQ(YUIColors_Pen(1)->Handle(), sharedDark.Handle());
    EXPECT_EQ(YUIColors_Brush(4)->Handle(), GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(YUIColors_Pen(4)->Handle(), GetStockObject(BLACK_PEN));
    EXPECT_TRUE(YUIColors_Pen(28)->Owns());
}

TEST_F(UIColors, RebuildReplacesEntryObjectsWithoutLeaking) {
    ASSERT_TRUE(YUIColors_SetScheme());
    YUIColors* table = YUIColors_Table();
    // Counted with the entry objects in place, so an equal count after Rebuild means the replaced
    // objects were deleted and not merely dropped.
    const int live = YGDI_LiveObjects();
    table->SetColor(28, 0x123456);
    table->Rebuild();
    EXPECT_EQ(YGDI_LiveObjects(), live);
    EXPECT_EQ(YUIColors_Pen(28)->Color(), 0x123456u);
    EXPECT_EQ(PenArgb(YUIColors_GdipPen(28)), Argb(0x123456));

    // Frees the entries but leaves the table and its fallbacks usable, so lookups still return
    // valid pointers afterwards.
    table->FreeEntries();
    EXPECT_LT(YGDI_LiveObjects(), live);
    for (unsigned i = 0; i < YUIColors::kCount; ++i) {
        EXPECT_EQ(YUIColors_Pen(i), table->FallbackPen()) << i;
        EXPECT_EQ(YUIColors_GdipBrush(i), table->FallbackGdipBrush()->Native()) << i;
    }
}

TEST_F(UIColors, AtExitChainDestroysTheTableAndItsObjects) {
    // A baseline instead of zero, so that objects already alive when the test begins do not
    // matter.
    const int before = YGDI_LiveObjects();
    ASSERT_TRUE(YUIColors_SetScheme());
    EXPECT_GT(YGDI_LiveObjects(), before);
    EXPECT_EQ(YAtExitChain_Head(), &YUIColors_Free);
    EXPECT_TRUE(YAtExitChain_Run());
    EXPECT_EQ(YUIColors_Table(), nullptr);
    EXPECT_EQ(YGDI_LiveObjects(), before);
    // Index 0 is white under the scheme, so 0 here comes from the missing table.
    EXPECT_EQ(YUIColors_Color(0), 0u);
}

TEST_F(UIColors, ASelectedEntryPenLeavesTheDeviceContextWhenTheTableGoes) {
    ASSERT_TRUE(YUIColors_SetScheme());
    drawtest::Surface s(4, 4, Backend::Gdi);
    YUIColors_UsePen(s.dc(), 28);
    EXPECT_EQ(s.dc()->SlotObject(YDC::kSlotPen), YUIColors_Pen(28));
    // The pen is still selected at this point. Its destruction has to clear the slot too, or the
    // context would keep a pointer to a deleted pen.
    YAtExitChain_Run();
    EXPECT_EQ(s.dc()->SlotObject(YDC::kSlotPen), nullptr);
    YDC_DrawHLine(s.dc(), 0, 3, 0);
    EXPECT_EQ(s.At(0, 0), 0u) << "the initial black pen draws";
}

} // namespace
