// The thread palettes and conversion lists of the data file, extracted and
// loaded the way the program loads them, against their CSV sources; a
// gallery of each painted palette.
#include "datagenfixture.h"

#include "foundation/ydocpack.h"
#include "imaging/ypalwin.h"
#include "tests/controls/controlsfixture.h"
#include "tests/imaging/editview_fixture.h"
#include "tools/datagen/ydatagen_palette.h"
#include "tools/datagen/ydatagen_png.h"
#include "window/ydc.h"
#include "window/ydib.h"
#include "ytest_paths.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using namespace datagentest;

// Loads a palette of the data file the way the program does: extracted into
// a file, then read as palette text.
bool LoadPalette(YPalWin* view, int code, const fs::path& file) {
    // The palette text is read only if the extraction succeeded, since && stops at the first
    // failure. Either way the result goes back to the caller, and nothing is reported here.
    int value = 0, result = 0;
    const bool loaded =
        YDocPack_Extract(Str(ytest::DataFile().c_str()), Str("PALDEF_" + std::to_string(code)),
                         Str(file.string()), value, result) &&
        YPalWin::LoadTextFile(view, Str(file.string()));
    // The file goes whether or not the load worked. The error_code overload keeps a failed removal
    // from throwing, so the caller still gets the outcome of the load.
    std::error_code ignored;
    fs::remove(file, ignored);
    return loaded;
}

// Each instance checks one entry of kYPaletteSources. The rows come straight from the CSV through
// ReadCsv and the cells come through the data file, so the two sides of a comparison are read by
// separate code.
class PaletteEntryTest : public ctltest::ControlsTest,
                         public ::testing::WithParamInterface<YPaletteSource> {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        dir_ = ytest::MakeTempDir("palette");
        ASSERT_FALSE(dir_.empty());
        // Reached only with a usable folder: a failed ASSERT leaves SetUp, and googletest then
        // skips the test body.
        rows_ = ReadCsv(ytest::DataSourceDir() / GetParam().file);
    }
    void TearDown() override {
        ControlsTest::TearDown();
        ytest::RemoveTempDir(dir_);
    }
    // The entry extracted by the product's reader into a file of the test folder.
    fs::path Extract(const std::string& name) {
        // The path is returned even when the extraction failed; the failure is already recorded
        // with its code, and the caller's own checks run on whatever is there.
        const fs::path out = dir_ / name;
        int value = 0, code = 0;
        EXPECT_TRUE(YDocPack_Extract(Str(ytest::DataFile().c_str()), Str(name), Str(out.string()),
                                     value, code))
            << name << " code " << code;
        return out;
    }
    std::string Code() const { return std::to_string(GetParam().code); }
    // The palette loaded into a view (windowless for the checks, or created
    // on the dialog for painting).
    YPalWin* Load(bool window = false) {
        YPalWin* v = Keep(new YPalWin);
        if (window) {
            EXPECT_TRUE(v->Create({0, 0, 99, 99}, dlg_, 201));
        }
        EXPECT_TRUE(LoadPalette(v, GetParam().code, dir_ / "palette"));
        return v;
    }
    static std::string Name(YPalWin* v, int x, int y) { return Std(v->CellName(x, y)); }

    fs::path dir_;
    // In the order of the CSV. The tests match threads by code or use only the number of rows, so
    // this order need not be that of the cells.
    std::vector<CsvRow> rows_;
};

// The first n cells must each name a thread of the CSV, and the set of names must end up as large
// as the CSV. A thread shown twice leaves the set short, so together the checks prove a one-to-one
// match.
TEST_P(PaletteEntryTest, HoldsEveryThreadOfItsTableOnceWithItsColourAndName) {
    YPalWin* v = Load();
    const int n = static_cast<int>(rows_.size());
    const YSize size = v->GetImageSize();
    ASSERT_GT(n, 0);
    std::map<std::string, const CsvRow*> byCode;
    // The map points into rows_, which must not change while it is in use.
    for (const CsvRow& row : rows_)
        byCode[row.code] = &row;
    std::set<std::string> names;
    for (int i = 0; i < size.width * size.height; ++i) {
        // Cells are counted down each column first: with a height of 10, cell 13 is x = 1, y = 3.
        const int x = i / size.height, y = i % size.height;
        const std::string name = Name(v, x, y);
        YStr second;
        v->GetCellText(second, YPalWin::kTableSecond, x, y);
        EXPECT_EQ(v->GetAValue(x, y), 0u) << name;
        // Unused cells may only follow the last thread, and must be nameless and white. A gap
        // before cell n fails the lookup below instead.
        if (i >= n) {
            EXPECT_EQ(name, "") << i;
            EXPECT_EQ(v->GetPixelColor(x, y), 0xFFFFFFu) << i;
            continue;
        }
        // Fatal on purpose: operator[] would insert a null pointer for an unknown name, and the
        // next line dereferences it.
        ASSERT_TRUE(byCode.count(name)) << "cell " << i << " \"" << name << "\"";
        const CsvRow& row = *byCode[name];
        EXPECT_EQ(v->GetPixelColor(x, y),
                  YColor_RGB(static_cast<std::uint8_t>(row.r), static_cast<std::uint8_t>(row.g),
                             static_cast<std::uint8_t>(row.b)))
            << name;
        EXPECT_EQ(Std(second), row.name) << name;
        names.insert(name);
    }
    EXPECT_EQ(names.size(), rows_.size());
}

// The last column must hold at least one thread, so a grid 4 wide and 25 high suits 76 to 100
// threads.
TEST_P(PaletteEntryTest, ColumnsFitThePaneWhereTheGridSideAllows) {
    YPalWin* v = Load();
    const int n = static_cast<int>(rows_.size());
    const YSize size = v->GetImageSize();
    EXPECT_LE(size.height, kYPaletteMaxColumn);
    EXPECT_GE(size.width * size.height, n);
    EXPECT_LT((size.width - 1) * size.height, n) << "a column without threads";
    if (n <= kYPaletteVisibleColumns * kYPaletteMaxColumn) {
        EXPECT_EQ(size.width, kYPaletteVisibleColumns);
    } else {
        // Division rounded up: if the tallest column were 100 cells, 401 threads would give 500 /
        // 100 = 5 columns and 400 would give 499 / 100 = 4.
        EXPECT_EQ(size.width, (n + kYPaletteMaxColumn - 1) / kYPaletteMaxColumn);
    }
}

TEST_P(PaletteEntryTest, DefaultPickIsTheThreadNamedOneOrTheFirstCell) {
    YPalWin* v = Load();
    // Only the exact code counts, so a table with "01" but no "1" must make FindItem return false.
    bool hasOne = false;
    for (const CsvRow& row : rows_)
        hasOne = hasOne || row.code == "1";
    int x = -1, y = -1;
    EXPECT_EQ(v->FindItem(Str("1"), &x, &y), hasOne);
    const std::string first = Name(v, 0, 0);
    // The first cell has to be a real thread; "0" and "-" are also refused as thread numbers when
    // the CSV sources are parsed.
    EXPECT_NE(first, "");
    EXPECT_NE(first, "0");
    EXPECT_NE(first, "-");
}

TEST_P(PaletteEntryTest, ConversionListNamesEveryThreadOfThePalette) {
    YPalWin* v = Load();
    std::istringstream list(ReadBytes(Extract("CV_" + Code() + "_1")));
    std::string line;
    ASSERT_TRUE(std::getline(list, line));
    // Searching backwards from position 0 can match only at the start, which makes this a plain
    // prefix test.
    EXPECT_EQ(line.rfind(std::string("# ") + GetParam().file + ": ", 0), 0u) << line;
    std::set<std::string> names;
    while (std::getline(list, line)) {
        // Only the first line may be a comment. A blank line or a second comment ends the test at
        // once.
        ASSERT_NE(line, "");
        ASSERT_NE(line[0], '#');
        int x = 0, y = 0;
        EXPECT_TRUE(v->FindItem(Str(line), &x, &y)) << line;
        EXPECT_TRUE(names.insert(line).second) << line;
    }
    // The lines are distinct and each was found in the palette, so an equal count means that no
    // thread is left out.
    EXPECT_EQ(names.size(), rows_.size());
}

TEST_P(PaletteEntryTest, GalleryOfThePaintedPalette) {
    YPalWin* v = Load(true);
    // The order runs from the inside out: cell size, a window large enough for the whole grid, the
    // back buffer, then painting. A grid of 4 by 25 cells gets 4 * 60 + 60 = 300 by 25 * 20 + 60 =
    // 560 pixels.
    v->cellWidth = 60;
    v->cellHeight = 20;
    v->ApplyCellSize();
    const YSize size = v->GetImageSize();
    v->SetRect(false, 0, 0, size.width * 60 + 60, size.height * 20 + 60);
    Pump();
    v->ResizeBackBuffer();
    const std::unique_ptr<YDIB> shown =
        editviewtest::RenderView(v, [v](YDC* dc) { v->PaintAll(dc); });
    const YDIB& canvas = *shown;
    std::set<COLORREF> colours;
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            const COLORREF c = canvas.GetColor(x, y);
            colours.insert(c);
            rgb.insert(rgb.end(), {GetRValue(c), GetGValue(c), GetBValue(c)});
        }
    // A loose bound, because different threads may share a colour: 500 threads need at least 251
    // colours in the picture.
    EXPECT_GT(colours.size(), rows_.size() / 2);
    // Compressed: the tall grids would make large stored-block files.
    WriteBytes(ytest::OutDir() / ("datagen_palette_" + Code() + ".png"),
               YDataGen_EncodePngRGB(canvas.Width(), canvas.Height(), rgb));
}

// The code becomes part of the test name, so two sources with the same code would clash.
INSTANTIATE_TEST_SUITE_P(Palettes, PaletteEntryTest, ::testing::ValuesIn(kYPaletteSources),
                         [](const auto& info) { return "Code" + std::to_string(info.param.code); });

struct Neighbours {
    int code;
    const char* before;
    const char* after;
};

// Cells follow the maker's numbers down each column.
const Neighbours kNeighbours[] = {
    {1, "B5200", "Blanc"},
    {1, "Ecru", "01"},
    {1, "35", "150"},
    {1, "3865", "3866"},
    {3, "1", "2"},
    {4, "480A", "481A"},
    {5, "369A", "370A"},
    {20, "DB0001", "DB0002"},
    {20, "DB0099", "DB0100"},
    {21, "1", "1F"},
    {21, "PF21", "PF21F"},
};

class PaletteOrderTest : public ctltest::ControlsTest {
protected:
    YPalWin* Load(int code) {
        YPalWin* v = Keep(new YPalWin);
        // One fixed file name serves every load, which works because LoadPalette removes the file
        // before it returns.
        EXPECT_TRUE(LoadPalette(v, code, ytest::PrivateRoot() / "tmp" / "order"));
        return v;
    }
};

TEST_F(PaletteOrderTest, CellsFollowTheMakersNumbersDownEachColumn) {
    for (const Neighbours& n : kNeighbours) {
        SCOPED_TRACE(std::to_string(n.code) + " " + n.before);
        YPalWin* v = Load(n.code);
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        ASSERT_TRUE(v->FindItem(Str(n.before), &x0, &y0));
        ASSERT_TRUE(v->FindItem(Str(n.after), &x1, &y1));
        // A difference of exactly 1 accepts the pair anywhere in the grid but allows no other
        // thread between the two.
        EXPECT_EQ(v->CellIndex(x1, y1), v->CellIndex(x0, y0) + 1);
    }
    EXPECT_EQ(Std(Load(1)->CellName(0, 0)), "B5200");
}

} // namespace
