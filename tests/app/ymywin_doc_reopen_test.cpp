// Stitches whose colour has no row in the colour table: after Open each has a
// row of its own colour, named "???", or, with the table full, an index that
// names no row; the chart saved and opened again shows the same cells, marks,
// textures and counts.
#include "chart_snapshot.h"
#include "ymywin_doc_fixture.h"

#include "imaging/ypalwin.h"
#include "tests/chart/ychartdoc_packs.h"

#include <gtest/gtest.h>

namespace doctest {
namespace {

using chartsnap::Cell;
using chartsnap::ChartSnapshot;

constexpr COLORREF kRed = 0x0000E0;
constexpr COLORREF kBlue = 0xE00000;
constexpr COLORREF kFabric = 0xE0F0F8;
constexpr COLORREF kStranger = 0x030201; // in no palette of the data file
constexpr COLORREF kOtherStranger = 0x050403;
constexpr YChar kRedMark{'A', kCharsetBasic};
constexpr YChar kBlueMark{0x2021, kMarkVector};

// What a user sees of a chart: its cells, rows, stitches, comment and
// information, the real view's picture and the counts.
struct Shown {
    ChartSnapshot snapshot;
    std::vector<std::uint32_t> real;
    std::int32_t stitchTotal = 0, usedColors = 0;
};

class DocReopenTest : public MyWinDocTest {
protected:
    // A chart of 3 x 2 cells on a custom fabric, its rows as given: the cells
    // (column, row, colour, index) hold kind half cross in their first pixel.
    struct Stitched {
        int column, row;
        COLORREF colour;
        std::uint32_t index;
    };
    void Write(const std::string& name, std::vector<YChartDoc_ColorRow> rows,
               const std::vector<Stitched>& cells) {
        YChartDocData data;
        MakeFixtureChart(data);
        data.info.password.Clear();
        data.info.cloth.fabricColorIndex = YStitch_ClothInfo::kCustomFabric;
        data.info.cloth.fabricColor = kFabric;
        data.colors = std::move(rows);
        YADIB& p = data.planes;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x) {
                p.D()->SetPixel(x, y, kFabric);
                p.A()->SetPixel(x, y, 0);
                p.B()->SetPixel(x, y, 0);
            }
        for (const Stitched& c : cells) {
            for (int i = 0; i < 4; ++i) {
                p.D()->SetPixel(c.column * 2 + i % 2, c.row * 2 + i / 2, c.colour);
                p.A()->SetPixel(c.column * 2 + i % 2, c.row * 2 + i / 2, c.index);
            }
            p.B()->SetPixel(c.column * 2, c.row * 2, YStitch::kHalfCross);
        }
        int code = 0;
        std::uint32_t error = 0;
        ASSERT_TRUE(YChartDoc_Write(PathStr(name), data, code, error)) << code;
    }
    // The document's colour table (a raw entry) replaced by the rows, stored
    // as given; the other entries stay as written.
    void ReplaceColorTable(const std::string& name, const std::vector<packs::Row>& rows) {
        Bytes pack = ReadFile(Path(name));
        const Bytes table = packs::Ctbl(YStitch_ChartInfo::kFormatVersion, rows);
        for (std::size_t at = 48; at + 26 <= pack.size();) {
            const auto stored = static_cast<std::size_t>(GetLe(pack, at + 4, 4));
            const auto nameLength = static_cast<std::size_t>(GetLe(pack, at + 24, 2));
            const std::size_t data = at + 26 + nameLength;
            if (std::string(pack.begin() + static_cast<long>(at + 26),
                            pack.begin() + static_cast<long>(data)) == "CTBL") {
                for (std::size_t field : {at + 4, at + 8})
                    for (int k = 0; k < 4; ++k)
                        pack[field + k] = static_cast<std::uint8_t>(table.size() >> (8 * k));
                pack.erase(pack.begin() + static_cast<long>(data),
                           pack.begin() + static_cast<long>(data + stored));
                pack.insert(pack.begin() + static_cast<long>(data), table.begin(), table.end());
                WriteFile(Path(name), pack);
                return;
            }
            at = data + stored;
        }
        ADD_FAILURE() << "no CTBL entry";
    }
    static YChartDoc_ColorRow Row(COLORREF colour, YChar mark, const char* name) {
        YChartDoc_ColorRow row;
        row.color = colour;
        row.mark = mark;
        row.threadName = Str(name);
        return row;
    }
    Shown Show() {
        YMyWin& win = Win();
        Shown s;
        s.snapshot = chartsnap::SnapshotOf(win);
        YDIB real;
        EXPECT_TRUE(win.RenderChart(real, 2, true, false));
        for (int y = 0; y < real.Height(); ++y)
            for (int x = 0; x < real.Width(); ++x)
                s.real.push_back(real.GetColor(x, y));
        s.stitchTotal = win.stitch.stitchTotal;
        s.usedColors = win.stitch.usedColors;
        return s;
    }
    // The chart shown, saved under another name and opened from it.
    void ExpectSameAfterSaveAndOpen(const Shown& before) {
        Win().chartPath = PathStr("again.qxe");
        ASSERT_TRUE(Win().SaveChart());
        ASSERT_TRUE(Win().LoadChart(PathStr("again.qxe")));
        const Shown after = Show();
        EXPECT_EQ(chartsnap::Differences(before.snapshot, after.snapshot), "");
        EXPECT_TRUE(before.snapshot == after.snapshot);
        EXPECT_TRUE(before.real == after.real) << "real view";
        EXPECT_EQ(after.stitchTotal, before.stitchTotal);
        EXPECT_EQ(after.usedColors, before.usedColors);
    }
    // The first pixel of a cell.
    static const Cell& At(const Shown& s, int column, int row) {
        return s.snapshot.cells.at(
            static_cast<std::size_t>(row * 2 * s.snapshot.width + column * 2));
    }
    std::uint32_t Index(int column, int row) {
        return Win().stitch.GetEditImage()->A()->GetPixel(column * 2, row * 2);
    }
    // The real view's picture of a cell at zoom 2 (4 x 4 pixels).
    static std::vector<std::uint32_t> RealCell(const Shown& s, int column, int row) {
        const int width = s.snapshot.width * 2;
        std::vector<std::uint32_t> out;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                out.push_back(
                    s.real.at(static_cast<std::size_t>((row * 4 + y) * width + column * 4 + x)));
        return out;
    }
    bool InPalette(COLORREF colour) {
        int row = 0, column = 0;
        YStr name;
        return YPalWin_FindColor(&row, &column, &Win().palette, colour, name);
    }
};

TEST_F(DocReopenTest, AStitchOfAColourWithoutARowGetsOneNamedUnknownAndKeepsIt) {
    Write("chart.qxe", {},
          {{0, 0, kRed, 2},
           {1, 0, kBlue, 3},
           {2, 0, kStranger, 1},
           {0, 1, kRed, 2},
           {2, 1, kBlue, 3}});
    // An unmarked row first: its place among the rows is nobody's entry, and
    // the stranger's index names it.
    ReplaceColorTable("chart.qxe", {{0x808080, 0, kCharsetBasic, "lost"},
                                    {kRed, 'A', kCharsetBasic, "321 Red"},
                                    {kBlue, 0x2021, kMarkVector, "820 Blue"}});
    ASSERT_TRUE(Win().LoadChart(PathStr("chart.qxe")));
    ASSERT_FALSE(InPalette(kStranger));
    const Shown before = Show();
    const std::vector<chartsnap::ColourRow>& rows = before.snapshot.rows;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, "321 Red");
    EXPECT_EQ(rows[1].name, "820 Blue");
    EXPECT_EQ(rows[2].colour, kStranger);
    EXPECT_EQ(rows[2].name, "???");
    EXPECT_EQ(rows[2].markCode, 0x2023u) << "the first default mark not in use";
    EXPECT_EQ(rows[2].markCharset, kMarkVector);
    const Cell stranger{kStranger, YStitch::kHalfCross, true, 0x2023, kMarkVector};
    EXPECT_EQ(chartsnap::Describe(At(before, 2, 0)), chartsnap::Describe(stranger));
    EXPECT_EQ(Index(2, 0),
              static_cast<std::uint32_t>(Win().stitch.markTable.IndexOfColor(kStranger)));
    const Cell red{kRed, YStitch::kHalfCross, true, 'A', kCharsetBasic};
    EXPECT_EQ(chartsnap::Describe(At(before, 0, 0)), chartsnap::Describe(red));
    EXPECT_EQ(before.stitchTotal, 7) << "five cells and two back stitches";
    EXPECT_EQ(before.usedColors, 3);
    EXPECT_NE(RealCell(before, 2, 0), RealCell(before, 1, 1)) << "a thread, not the fabric";
    ExpectSameAfterSaveAndOpen(before);
}

TEST_F(DocReopenTest, WithTheTableFullTheStitchKeepsAnIndexNoRowTakes) {
    std::vector<YChartDoc_ColorRow> rows;
    for (int n = 1; n <= 227; ++n) {
        const std::string name = "T" + std::to_string(n);
        rows.push_back(Row(RGB(n, 100, 50), YStitch_MarkTable::DefaultMark(n), name.c_str()));
    }
    Write("full.qxe", std::move(rows),
          {{0, 0, RGB(1, 100, 50), 7},
           {1, 0, kStranger, 5}, // names another colour's entry
           {2, 0, kStranger, 0},
           {0, 1, RGB(2, 100, 50), 2},
           {2, 1, kOtherStranger, 240}});
    ASSERT_TRUE(Win().LoadChart(PathStr("full.qxe")));
    const Shown before = Show();
    EXPECT_EQ(before.snapshot.rows.size(), 227u) << "no row added";
    EXPECT_EQ(Index(0, 0), 1u);
    EXPECT_EQ(Index(0, 1), 2u);
    for (auto [column, row] : {std::pair{1, 0}, std::pair{2, 0}, std::pair{2, 1}}) {
        SCOPED_TRACE(column * 10 + row);
        EXPECT_EQ(Index(column, row), 228u);
        const Cell& c = At(before, column, row);
        EXPECT_TRUE(c.stitched);
        EXPECT_EQ(c.markCode, 0u);
        EXPECT_EQ(c.kind, static_cast<std::uint32_t>(YStitch::kHalfCross));
        EXPECT_NE(RealCell(before, column, row), RealCell(before, 1, 1)) << "a thread";
    }
    EXPECT_EQ(At(before, 1, 0).colour, kStranger);
    EXPECT_EQ(At(before, 2, 1).colour, kOtherStranger);
    EXPECT_EQ(before.stitchTotal, 2) << "the cells of the two rows";
    EXPECT_EQ(before.usedColors, 2);
    ExpectSameAfterSaveAndOpen(before);
    EXPECT_EQ(Index(1, 0), 228u);
    EXPECT_EQ(Index(2, 1), 228u);
}

} // namespace
} // namespace doctest
