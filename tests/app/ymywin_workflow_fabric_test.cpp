// Threads of the fabric's own colour: stitches drawn with them keep their
// marks, rows and counts through Ctrl+S and Open, on a standard fabric and on
// a fabric taken from the palette.
#include "workflow_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace fabrictest {
namespace {

using namespace commandtest;

struct FabricCase {
    const char* name;
    int fabricIndex;     // 0 to 7 a standard fabric, 255 a palette colour
    int fabricCell;      // with 255: the palette cell of the fabric colour
    int threadCell;      // the palette cell drawn with
    bool threadIsFabric; // the thread's colour is the fabric's
};

const FabricCase kFabricCases[] = {
    {"WhiteThreadOnWhite", 0, 0, 1, true},
    {"WhiteThreadOnPaletteWhite", YStitch_ClothInfo::kCustomFabric, 1, 1, true},
    {"ThreadOnTheSamePaletteFabric", YStitch_ClothInfo::kCustomFabric, 5, 5, true},
    {"OtherThreadOnWhite", 0, 0, 5, false},
};

class FabricThreadTest : public WorkflowTest, public testing::WithParamInterface<FabricCase> {
protected:
    // The base chart on the case's fabric, saved and read back.
    void OpenOnFabric(const FabricCase& c) {
        YStitch_ClothInfo& cloth = View().chartInfo.cloth;
        cloth.fabricColorIndex = static_cast<std::int16_t>(c.fabricIndex);
        if (c.fabricCell > 0) cloth.fabricColor = Colour(c.fabricCell);
        View().background[0] = Win().FabricColor();
        OpenBaseChart();
        ASSERT_EQ(View().background[0] == Colour(c.threadCell), c.threadIsFabric);
    }
    // Each row's count text by colour.
    std::map<COLORREF, std::string> Counts() {
        std::map<COLORREF, std::string> counts;
        for (int i = 1; i <= List().Count(); ++i) {
            const YLBItem_Col* row = List().GetItem(i);
            counts[row->color] = YStr(YListBox_Field(row->text, YMyWin::kColCount)).CStr();
        }
        return counts;
    }
    // The colour index of each cell's first pixel, row by row.
    std::vector<std::uint32_t> Indices() {
        std::vector<std::uint32_t> out;
        const YDIB& a = *View().GetEditImage()->A();
        for (int y = 0; y < a.Height(); y += 2)
            for (int x = 0; x < a.Width(); x += 2)
                out.push_back(a.GetPixel(x, y));
        return out;
    }
    std::uint32_t IndexAt(int column, int row) {
        return View().GetEditImage()->A()->GetPixel(column * 2, row * 2);
    }
};

// Four pencil stitches in the thread: counted and marked before Ctrl+S, and
// the same after the chart is opened again.
TEST_P(FabricThreadTest, StitchesOfTheThreadSurviveSaveAndOpen) {
    const FabricCase& c = GetParam();
    OpenOnFabric(c);
    if (HasFatalFailure()) return;
    const COLORREF thread = Colour(c.threadCell);
    UseColour(c.threadCell);
    Command(YMyWin::kCmdPencil);
    Drag({1, 7}, {4, 7});
    Pump();
    Win().RecountStitches();
    const std::uint32_t entry = static_cast<std::uint32_t>(View().markTable.IndexOfColor(thread));
    ASSERT_NE(entry, 0u) << "the thread has a mark";
    for (int column = 1; column <= 4; ++column)
        ASSERT_EQ(IndexAt(column, 7), entry) << "drawn at " << column;
    const auto counts = Counts();
    ASSERT_EQ(counts.at(thread), "4") << "the list counts the stitches drawn";
    const std::int32_t total = View().stitchTotal;
    const std::vector<std::uint32_t> indices = Indices();

    Keys({VK_CONTROL}, 'S');
    ASSERT_FALSE(Modified()) << "saved";
    EXPECT_EQ(Counts(), counts) << "the list's counts after Ctrl+S";
    ASSERT_TRUE(Win().LoadChart(PathStr("base.qxe")));
    Pump();
    EXPECT_EQ(Counts(), counts) << "the list's counts after Open";
    EXPECT_EQ(View().stitchTotal, total);
    EXPECT_EQ(Indices(), indices) << "every stitch keeps its mark";
    for (int column = 1; column <= 4; ++column)
        EXPECT_EQ(View().GetEditImage()->D()->GetColor(column * 2, 14), thread);
}

INSTANTIATE_TEST_SUITE_P(Fabrics, FabricThreadTest, testing::ValuesIn(kFabricCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace fabrictest
