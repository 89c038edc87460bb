// The chart's thread palette in the palette window, with the colour remembered
// for it under "LastColor_%d"; a palette the data file lacks empties the window.
// The fabric colour's label: a standard colour's name or a thread's.
#include "mywin_fixture.h"

#include "foundation/yapppaths.h"
#include "foundation/yinifile.h"
#include "foundation/yservices.h"
#include "platform/winenv.h"
#include "tests/chart/datafile_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using datafiletest::Std;
using datafiletest::Str;

// Checks that choosing a chart's palette fills the palette window and restores the colour
// remembered for it, and that the fabric label follows the chart's colour index. The fixture
// points the settings at a temporary directory, so a test starts without remembered colours and
// writes its own through SetLastColor(). Select() puts a code in the chart and loads that palette;
// the drawing colour is then compared in the places that show it. The codes listed here are
// expected to load, while code 2 is used as one that does not.
constexpr int kHeldPalettes[] = {1, 3, 4, 5, 20, 21};

// Writes the key that SelectPalette() looks up for this code, such as LastColor_21 in the section
// [Default].
void SetLastColor(int code, const std::string& name) {
    ASSERT_TRUE(
        YProfile_SetString(Str("[Default]"), Str("LastColor_" + std::to_string(code)), Str(name)));
}

class SelectPaletteTest : public mywintest::MyWinTest {
protected:
    // The language is saved before English is set, as the expected texts are English. The paths
    // are released and set up again only after the variable has changed, so that they are built
    // from the new directory.
    void SetUp() override {
        MyWinTest::SetUp();
        language_ = YGetUILanguage();
        YSetUILanguage(kUILanguageEnglish);
        // A settings file of the test's own.
        config_ = ytest::MakeTempDir("lastcolor");
        ASSERT_FALSE(config_.empty());
        char16_t old[1024] = {};
        // A return of 0 means the variable was not set, which hadConfig_ keeps apart from a value
        // to put back.
        hadConfig_ = GetEnvironmentVariableW(u"XDG_CONFIG_HOME", old, 1024) != 0;
        savedConfig_ = old;
        SetEnvironmentVariableW(u"XDG_CONFIG_HOME", config_.u16string().c_str());
        YAppPaths_Release();
        YAppPaths_Init(YStr());
    }
    // The paths are released before the variable changes back and the directory goes. Passing null
    // removes a variable that was not set before the test.
    void TearDown() override {
        YAppPaths_Release();
        SetEnvironmentVariableW(u"XDG_CONFIG_HOME", hadConfig_ ? savedConfig_.c_str() : nullptr);
        ytest::RemoveTempDir(config_);
        YSetUILanguage(language_);
        MyWinTest::TearDown();
    }
    // The code goes in through the chart, because SelectPalette() takes no argument; the result
    // tells whether the palette loaded.
    bool Select(int code) {
        View().chartInfo.cloth.paletteCode = code;
        return Win().SelectPalette();
    }
    // The cell a palette without its key selects: the one named "1", else the
    // first named one.
    std::string DefaultName() {
        // FindItem() is used only for whether the name exists; the position it returns is dropped.
        int x = 0, y = 0;
        return Win().palette.FindItem(Str("1"), &x, &y) ? "1" : FirstNamed();
    }
    // The first cell, column by column, named other than "" and "0".
    std::string FirstNamed() {
        YStitchPal& p = Win().palette;
        const YSize size = p.GetImageSize();
        // The column is the outer loop, so a name low in column 0 comes before one at the top of
        // column 1.
        for (int c = 0; c < size.width; ++c)
            for (int r = 0; r < size.height; ++r) {
                const std::string name = Std(p.CellName(c, r));
                if (!name.empty() && name != "0") return name;
            }
        return "";
    }
    // The view, the window's stored name and the current-colour widget each hold the drawing
    // colour, and all must agree with the cell under the palette's cursor.
    void ExpectDrawingColourAtCursor() {
        YStitchPal& p = Win().palette;
        EXPECT_EQ(Win().stitch.foreground[0], p.GetColorAtCursor());
        EXPECT_EQ(Std(Win().drawingColorName), Std(p.CurrentCellName()));
        const YCurColWin::Entry& shown = Win().curColWin.entries[YCurColWin::kDrawing];
        EXPECT_EQ(shown.colour, p.GetColorAtCursor()) << "the current-colour widget";
        EXPECT_EQ(Std(shown.name), Std(p.CurrentCellName()));
    }

private:
    int language_ = 0;
    std::filesystem::path config_;
    bool hadConfig_ = false;
    std::u16string savedConfig_;
};

TEST_F(SelectPaletteTest, EachHeldPaletteLoadsWithItsRememberedColour) {
    for (int code : kHeldPalettes) {
        SCOPED_TRACE(code);
        ASSERT_TRUE(Select(code));
        YStitchPal& p = Win().palette;
        EXPECT_TRUE(p.flags & YPalWin::kFlagNames);
        // The settings directory is new for each test, so no key exists for this code yet and the
        // default cell is expected.
        EXPECT_EQ(Std(p.CurrentCellName()), DefaultName()) << "no key";
        ExpectDrawingColourAtCursor();

        // Column 1, row 3 serves as the remembered cell; it must have a name, as the key stores
        // the name and not the position.
        const std::string remembered = Std(p.CellName(1, 3));
        ASSERT_FALSE(remembered.empty());
        SetLastColor(code, remembered);
        ASSERT_TRUE(Select(code));
        EXPECT_EQ(Std(p.CurrentCellName()), remembered);
        ExpectDrawingColourAtCursor();
    }
}

TEST_F(SelectPaletteTest, AnEmptyKeyCountsAsCell1AndAnUnknownNameAsTheFirstCell) {
    ASSERT_TRUE(Select(21));
    ASSERT_EQ(DefaultName(), "1") << "this palette has a cell named 1";
    // If the first named cell were also called 1, the two fallbacks could not be told apart.
    ASSERT_NE(FirstNamed(), "1");
    for (const char* value : {"", "no such thread"}) {
        SCOPED_TRACE(value);
        // Moves the cursor away first, so that a position left over from the last load cannot pass
        // for a fresh choice.
        Win().palette.SetCellCursor(false, 3, 3);
        SetLastColor(21, value);
        ASSERT_TRUE(Select(21));
        EXPECT_EQ(Std(Win().palette.CurrentCellName()), *value ? FirstNamed() : "1");
    }
}

TEST_F(SelectPaletteTest, APaletteTheDataFileLacksEmptiesTheWindowAfterOneMessage) {
    // Loads a palette first, so that there are names and colours for the failed load to clear.
    ASSERT_TRUE(Select(1));
    bool loaded = true;
    int boxes = 0;
    const datafiletest::ShownBox box = datafiletest::RunShowingBox([&] {
        // The load runs inside the helper that captures the message box, and its result is carried
        // out through loaded.
        loaded = Select(2);
        ++boxes;
    });
    EXPECT_FALSE(loaded);
    ASSERT_TRUE(box.shown);
    EXPECT_EQ(Std(box.text), "Failed to extract data file.");
    EXPECT_EQ(Std(box.header), "Loading Palette");
    EXPECT_EQ(View().chartInfo.cloth.paletteCode, 2) << "the chart keeps its code";
    YStitchPal& p = Win().palette;
    EXPECT_FALSE(p.flags & YPalWin::kFlagNames);
    EXPECT_EQ(p.paletteText.Count(), 0);
    const YSize size = p.GetImageSize();
    // The emptied window still has a grid of 10 columns by 11 rows, each cell white and without a
    // name.
    EXPECT_EQ(size.width, 10);
    EXPECT_EQ(size.height, 11);
    for (int c = 0; c < size.width; ++c)
        for (int r = 0; r < size.height; ++r) {
            EXPECT_EQ(p.GetEditImage()->D()->GetColor(c, r), 0xFFFFFFu);
            EXPECT_EQ(p.CellName(c, r).Count(), 0);
        }
}

struct StandardLabelCase {
    int language;
    std::int16_t index;
    std::string label;
};

// Below 255 the index alone picks the name, in the current language, and the text passed in is not
// used; 254 has no name and gives an empty label. The colour shown is still the view's background,
// which is also copied into the chart.
TEST_F(SelectPaletteTest, BelowIndex255TheLabelIsTheStandardColoursName) {
    ASSERT_TRUE(Select(1));
    const StandardLabelCase cases[] = {
        {kUILanguageEnglish, 0, "White"},
        {kUILanguageEnglish, 3, "Black"},
        {kUILanguageEnglish, 254, ""},
        {kUILanguageJapanese, 7, Std(datafiletest::Japanese(u"薄ピンク"))},
    };
    for (const StandardLabelCase& c : cases) {
        SCOPED_TRACE(c.index);
        YSetUILanguage(c.language);
        View().chartInfo.cloth.fabricColorIndex = c.index;
        View().background[0] = 0x3D3D3D;
        // Starts on a cell, so that the change to -1, -1 for a standard colour can be seen.
        Win().fabricCell = {4, 4};
        Win().FabricColorLabel(Str("ignored"));
        EXPECT_EQ(Std(View().fabricColorLabel), c.label);
        const YCurColWin::Entry& entry = Win().curColWin.entries[YCurColWin::kFabric];
        EXPECT_EQ(Std(entry.name), c.label);
        EXPECT_EQ(entry.colour, 0x3D3D3Du);
        EXPECT_EQ(Win().fabricCell.x, -1);
        EXPECT_EQ(Win().fabricCell.y, -1);
        EXPECT_EQ(View().chartInfo.cloth.fabricColor, 0x3D3D3Du);
    }
}

TEST_F(SelectPaletteTest, AtIndex255TheLabelNamesTheThreadOfThePalette) {
    ASSERT_TRUE(Select(1));
    YStitchPal& p = Win().palette;
    // A named cell some way in, the first of its colour.
    std::string name;
    COLORREF colour = 0;
    const YSize size = p.GetImageSize();
    // Cells are numbered down the columns: with 11 rows, i = 20 is column 1, row 9. The loop ends
    // as soon as a name is found, so colour still belongs to that cell.
    for (int i = 20; i < size.width * size.height && name.empty(); ++i) {
        const int c = i / size.height, r = i % size.height;
        colour = p.GetEditImage()->D()->GetColor(c, r);
        int row = 0, column = 0;
        YStr found;
        // A lookup by colour must come back to this very cell. If an earlier cell had the same
        // colour, the pass without a given name would yield that cell's name instead.
        if (YPalWin_FindColor(&row, &column, &p, colour, found) && row == r && column == c)
            name = Std(found);
    }
    ASSERT_FALSE(name.empty());
    View().chartInfo.cloth.fabricColorIndex = YStitch_ClothInfo::kCustomFabric;
    View().background[0] = colour;
    // The first pass hands the name over; the second passes none, so it must be found from the
    // background colour.
    for (const std::string& given : {name, std::string()}) {
        SCOPED_TRACE(given.empty() ? "looked up" : "given");
        // Cleared before each pass, so that the second cannot succeed on what the first one left.
        Win().fabricCell = {-1, -1};
        View().chartInfo.cloth.fabricColor = 0;
        Win().FabricColorLabel(Str(given));
        int x = 0, y = 0;
        ASSERT_TRUE(p.FindItem(Str(name), &x, &y));
        EXPECT_EQ(Std(View().fabricColorLabel), name + " (Palette)");
        const YCurColWin::Entry& entry = Win().curColWin.entries[YCurColWin::kFabric];
        EXPECT_EQ(Std(entry.name), name + " (Palette)");
        EXPECT_EQ(entry.colour, colour);
        EXPECT_EQ(Win().fabricCell.x, x);
        EXPECT_EQ(Win().fabricCell.y, y);
        EXPECT_EQ(View().chartInfo.cloth.fabricColor, colour);
    }
    // An unknown name is still shown with the suffix, but no cell is marked for it.
    Win().FabricColorLabel(Str("no such thread"));
    EXPECT_EQ(Std(View().fabricColorLabel), "no such thread (Palette)");
    EXPECT_EQ(Win().fabricCell.x, -1);
}

// With palette 2 not loadable and no name given, the label is just the suffix, no box appears, and
// the background is still stored as the fabric colour.
TEST_F(SelectPaletteTest, AThreadFabricOfAMissingPaletteShowsNoSecondMessage) {
    View().chartInfo.cloth.paletteCode = 2;
    View().chartInfo.cloth.fabricColorIndex = YStitch_ClothInfo::kCustomFabric;
    View().background[0] = 0x123456;
    const datafiletest::ShownBox box =
        datafiletest::RunShowingBox([&] { Win().FabricColorLabel(YStr()); });
    EXPECT_FALSE(box.shown);
    EXPECT_EQ(Std(View().fabricColorLabel), " (Palette)");
    EXPECT_EQ(View().chartInfo.cloth.fabricColor, 0x123456u);
}

} // namespace
