#include "platform/winerror.h"
#include "platform/winres.h"
#include "window/yatexit.h"
#include "window/yresdll.h"
#include "ytest_resources.h"

#include <gtest/gtest.h>

namespace yplat {
const EmbeddedResource* WindowTestResources(std::size_t& count);
}

namespace {

struct LibraryCursor {
    const char* name;
    POINT hotspot;
};

// The library's cursors with their hot spots, all 32 by 32.
constexpr LibraryCursor kLibraryCursors[] = {
    {"IDC_HAND_OPEN", {16, 16}},    {"IDC_HAND_GRASP", {16, 16}},
    {"IDC_HAND_POINT", {12, 1}},    {"IDC_RANGE_SEL", {8, 8}},
    {"IDC_PICKPIXEL", {1, 30}},     {"IDC_PENCIL", {1, 30}},
    {"IDC_BRUSH", {1, 30}},         {"IDC_ERASER", {4, 27}},
    {"IDC_FILL", {25, 27}},         {"IDC_PENCIL_LINE", {8, 8}},
    {"IDC_PENCIL_FRAME", {8, 8}},   {"IDC_PENCIL_BOXFILL", {8, 8}},
    {"IDC_PENCIL_ELLIPSE", {8, 8}}, {"IDC_PENCIL_ELLIPSEFILL", {8, 8}},
    {"IDC_PENCIL_V_LINE", {8, 8}},  {"IDC_PENCIL_V_FRAME", {8, 8}},
    {"IDC_ARROW_R", {20, 1}},
};

// Whether a pixel within 1 of the point is drawn (at least half opaque).
bool DrawnNear(const yplat::IconImage& image, POINT at) {
    // The bounds are tested before the pixel is read, so a point on the border simply looks at
    // fewer than nine pixels. Pixels lie row by row with the alpha in the top byte.
    for (int y = at.y - 1; y <= at.y + 1; ++y)
        for (int x = at.x - 1; x <= at.x + 1; ++x)
            if (x >= 0 && y >= 0 && x < image.width && y < image.height &&
                (image.pixels[static_cast<size_t>(y) * image.width + x] >> 24) >= 128)
                return true;
    return false;
}

TEST(ResDll, LibraryGivesEveryCursorWithItsHotSpot) {
    // The library stays loaded, as after any colour-scheme set-up.
    ASSERT_TRUE(YResDll_Load());
    ASSERT_NE(YResDll_Module(), nullptr);
    EXPECT_TRUE(YResDll_Load()) << "once loaded it stays";
    // Filled explicitly, so the checks below do not depend on which module another test loaded
    // last.
    YResDll_LoadCursors(YResDll_Module());
    const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    const YResDllCursors& hands = YResDll_Cursors();
    EXPECT_EQ(hands.handOpen, YResDll_Cursor("IDC_HAND_OPEN"));
    EXPECT_EQ(hands.handGrasp, YResDll_Cursor("IDC_HAND_GRASP"));
    EXPECT_EQ(hands.handPoint, YResDll_Cursor("IDC_HAND_POINT"));
    for (const LibraryCursor& expected : kLibraryCursors) {
        const HCURSOR cursor = YResDll_Cursor(expected.name);
        // A failed lookup gives the arrow, so this must stop the test before the arrow's picture
        // is compared with the expected hot spot.
        ASSERT_NE(cursor, arrow) << expected.name;
        const auto image = yplat::IconImageOf(cursor);
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(image->cursor);
        EXPECT_EQ(image->width, 32) << expected.name;
        EXPECT_EQ(image->height, 32);
        EXPECT_EQ(image->hotspot.x, expected.hotspot.x) << expected.name;
        EXPECT_EQ(image->hotspot.y, expected.hotspot.y) << expected.name;
        EXPECT_TRUE(DrawnNear(*image, expected.hotspot))
            << expected.name << ": hot spot on the drawing";
        EXPECT_EQ(LoadCursorA(YResDll_Module(), expected.name), cursor) << "shared";
    }
    EXPECT_EQ(YResDll_Cursor("IDC_NO_SUCH_CURSOR"), arrow) << "a missing cursor is the arrow";
}

// The stand-in module has IDC_HAND_OPEN and IDC_HAND_POINT but no IDC_HAND_GRASP.
TEST(ResDll, CursorMissingFromTheModuleIsTheArrow) {
    std::size_t count = 0;
    const yplat::EmbeddedResource* table = yplat::WindowTestResources(count);
    const ytest::ScopedResources resources(table, count);
    // Only the address matters: it serves as a handle that is not null and belongs to no loaded
    // library.
    static char module;
    YResDll_LoadCursors(reinterpret_cast<HMODULE>(&module));
    const HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
    const YResDllCursors& cursors = YResDll_Cursors();
    EXPECT_EQ(cursors.handGrasp, arrow);
    for (HCURSOR own : {cursors.handOpen, cursors.handPoint}) {
        ASSERT_NE(own, nullptr);
        EXPECT_NE(own, arrow);
        EXPECT_EQ(yplat::IconImageOf(own)->systemId, 0);
        EXPECT_EQ(yplat::IconImageOf(own)->width, 32) << "default size";
    }
    // The hot spots come from the file names: (1,2) and (3,1) in the same image.
    const POINT open = yplat::IconImageOf(cursors.handOpen)->hotspot;
    const POINT point = yplat::IconImageOf(cursors.handPoint)->hotspot;
    // Ratios are compared because they hold whatever factor the image is scaled by: at 8 times,
    // (1,2) and (3,1) become (8,16) and (24,8).
    EXPECT_EQ(point.x, 3 * open.x);
    EXPECT_EQ(open.y, 2 * point.y);
    if (HMODULE library = YResDll_Module()) YResDll_LoadCursors(library);
}

} // namespace
