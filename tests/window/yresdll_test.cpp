#include "platform/winerror.h"
#include "platform/winres.h"
#include "window/yatexit.h"
#include "window/yresdll.h"

#include <gtest/gtest.h>

namespace yplat {
const EmbeddedResource* WindowTestResources(std::size_t& count);
}

namespace {

TEST(ResDll, MissingLibraryLeavesTheCursorsAsTheyWereAndTriesAgain) {
    const YAtExitFunc head = YAtExitChain_Head();
    const YResDllCursors before = YResDll_Cursors();
    for (int attempt = 0; attempt < 2; ++attempt) {
        SetLastError(0);
        EXPECT_FALSE(YResDll_Load());
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    }
    EXPECT_EQ(YResDll_Module(), nullptr);
    EXPECT_EQ(YResDll_Cursors().handOpen, before.handOpen);
    EXPECT_EQ(YResDll_Cursors().handGrasp, before.handGrasp);
    EXPECT_EQ(YResDll_Cursors().handPoint, before.handPoint);
    EXPECT_EQ(YAtExitChain_Head(), head);
    EXPECT_FALSE(YResDll_Unload());
}

// The stand-in module has IDC_HAND_OPEN and IDC_HAND_POINT but no IDC_HAND_GRASP.
TEST(ResDll, CursorMissingFromTheModuleIsTheArrow) {
    std::size_t count = 0;
    const yplat::EmbeddedResource* table = yplat::WindowTestResources(count);
    yplat::RegisterEmbeddedResources(table, count);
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
    EXPECT_EQ(point.x, 3 * open.x);
    EXPECT_EQ(open.y, 2 * point.y);
}

} // namespace
