// The chart's thread palette in the palette window, with the colour remembered
// for it under "LastColor_%d"; a palette the data file lacks empties the window.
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

constexpr int kHeldPalettes[] = {1, 3, 4, 5, 20, 21};

void SetLastColor(int code, const std::string& name) {
    ASSERT_TRUE(
        YProfile_SetString(Str("[Default]"), Str("LastColor_" + std::to_string(code)), Str(name)));
}

class SelectPaletteTest : public mywintest::MyWinTest {
protected:
    void SetUp() override {
        MyWinTest::SetUp();
        language_ = YGetUILanguage();
        YSetUILanguage(kUILanguageEnglish);
        // A settings file of the test's own.
        config_ = ytest::MakeTempDir("lastcolor");
        ASSERT_FALSE(config_.empty());
        char16_t old[1024] = {};
        hadConfig_ = GetEnvironmentVariableW(u"XDG_CONFIG_HOME", old, 1024) != 0;
        savedConfig_ = old;
        SetEnvironmentVariableW(u"XDG_CONFIG_HOME", config_.u16string().c_str());
        YAppPaths_Release();
        YAppPaths_Init(YStr());
    }
    void TearDown() override {
        YAppPaths_Release();
        SetEnvironmentVariableW(u"XDG_CONFIG_HOME", hadConfig_ ? savedConfig_.c_str() : nullptr);
        ytest::RemoveTempDir(config_);
        YSetUILanguage(language_);
        MyWinTest::TearDown();
    }
    bool Select(int code) {
        View().chartInfo.cloth.paletteCode = code;
        return Win().SelectPalette();
    }
    // The cell a palette without its key selects: the one named "1", else the
    // first named one.
    std::string DefaultName() {
        int x = 0, y = 0;
        return Win().palette.FindItem(Str("1"), &x, &y) ? "1" : FirstNamed();
    }
    // The first cell, column by column, named other than "" and "0".
    std::string FirstNamed() {
        YStitchPal& p = Win().palette;
        const YSize size = p.GetImageSize();
        for (int c = 0; c < size.width; ++c)
            for (int r = 0; r < size.height; ++r) {
                const std::string name = Std(p.CellName(c, r));
                if (!name.empty() && name != "0") return name;
            }
        return "";
    }
    void ExpectDrawingColourAtCursor() {
        YStitchPal& p = Win().palette;
        EXPECT_EQ(Win().stitch.foreground[0], p.GetColorAtCursor());
        EXPECT_EQ(Std(Win().drawingColorName), Std(p.CurrentCellName()));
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
        EXPECT_EQ(Std(p.CurrentCellName()), DefaultName()) << "no key";
        ExpectDrawingColourAtCursor();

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
    ASSERT_NE(FirstNamed(), "1");
    for (const char* value : {"", "no such thread"}) {
        SCOPED_TRACE(value);
        Win().palette.SetCellCursor(false, 3, 3);
        SetLastColor(21, value);
        ASSERT_TRUE(Select(21));
        EXPECT_EQ(Std(Win().palette.CurrentCellName()), *value ? FirstNamed() : "1");
    }
}

TEST_F(SelectPaletteTest, APaletteTheDataFileLacksEmptiesTheWindowAfterOneMessage) {
    ASSERT_TRUE(Select(1));
    bool loaded = true;
    int boxes = 0;
    const datafiletest::ShownBox box = datafiletest::RunShowingBox([&] {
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
    EXPECT_EQ(size.width, 10);
    EXPECT_EQ(size.height, 11);
    for (int c = 0; c < size.width; ++c)
        for (int r = 0; r < size.height; ++r) {
            EXPECT_EQ(p.GetEditImage()->D()->GetColor(c, r), 0xFFFFFFu);
            EXPECT_EQ(p.CellName(c, r).Count(), 0);
        }
}

} // namespace
