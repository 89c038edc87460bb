/*
 * Checks how a font is chosen for a text style: a font set and a charset give a face name, and the
 * style combines that with its height, scales and flags into a LOGFONTW. The font sets are shared
 * and built on first use, and they register their release with the exit chain. The last test
 * covers the drawing tools, which copies of a style share while the source keeps ownership.
 */
#include "richfixture.h"
#include "window/yatexit.h"
#include "window/yfontset.h"
#include "window/ygraphics.h"

#include <gtest/gtest.h>

#include <string>

using richtest::Page;

namespace {

std::string FaceOf(const LOGFONTW& lf) {
    std::string s;
    // A face that fills the array may have no terminator, so the length limit is tested before the
    // character. The cast keeps the low byte, which is enough for the ASCII names expected here.
    for (int i = 0; i < LF_FACESIZE && lf.lfFaceName[i]; ++i)
        s += static_cast<char>(lf.lfFaceName[i]);
    return s;
}

std::string Face(int set, int charset) {
    YStr face;
    YFontSets_FaceFor(set, charset, face);
    return face.CStr();
}

} // namespace

// Sets 0 to 2 and set 3 can differ for one charset: '5' gives MS Gothic, MS Mincho or Meiryo UI.
// Charsets past the table and set numbers outside 0 to 3 fall back instead of failing.
TEST(FontSets, FacesByCharsetAndSet) {
    const struct {
        int set;
        int charset;
        const char* face;
    } cases[] = {
        {3, ' ', "Segoe UI"},
        {0, '5', "MS Gothic"},
        {1, '5', "MS Mincho"},
        {3, '5', "Meiryo UI"},
        {1, 0x70, "Times New Roman"}, // past 0x62: the 0x20 entry
        {7, ' ', "Segoe UI"},         // outside 0..3: set 3
        {-1, 0x24, "Segoe UI"},
        {2, 0x20, "Courier New"},
        {0, 0x2E, "Levenim MT "}, // the trailing blank is kept
        {2, 0x2E, "Rod"},
        {0, 0x42, "Estrangelo Edessa "},
        {1, 0x3B, "MingLiu"},
        {0, 0x62, "Symbol"},
        {2, 0x55, "Code2000"},
        {1, 0x4E, "JG LaoTimes"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Face(c.set, c.charset), c.face) << c.set << " " << c.charset;
}

// A set without faces, whether not yet loaded or already freed, still answers with a usable name.
// Load accepts an unknown index such as 9 and stores it unchanged.
TEST(FontSets, ASetWithoutFacesAnswersArialAndLoadRefills) {
    YFontSet set;
    YStr face;
    set.FaceFor(' ', face);
    EXPECT_STREQ(face.CStr(), "Arial");
    ASSERT_TRUE(set.Load(9)); // any other index takes the interface column
    EXPECT_EQ(set.Index(), 9);
    set.FaceFor(' ', face);
    EXPECT_STREQ(face.CStr(), "Segoe UI");
    set.Free();
    set.FaceFor('5', face);
    EXPECT_STREQ(face.CStr(), "Arial");
}

TEST(FontSets, CleanupRunsEarlierReleasesAndBuildsAgainOnUse) {
    // Makes sure the sets exist, so that running the chain has something to release.
    EXPECT_NE(YFontSets_Get(0), nullptr);
    YAtExitChain_Run();
    EXPECT_EQ(Face(0, '5'), "MS Gothic") << "the sets are built again on first use";
    EXPECT_NE(YAtExitChain_Head(), nullptr) << "and register their release again";
}

TEST(TextStyle, DefaultsAndPixelHeights) {
    Page page(8, 8);
    YTextStyle& st = page.style;
    EXPECT_EQ(st.pointSize, 9.0);
    EXPECT_EQ(st.fontSetIndex, 3);
    EXPECT_EQ(st.xResolution, 96);
    EXPECT_EQ(st.yResolution, 96);
    // 9 points at 96 dots per inch: 9 * 96 / 72 = 12 pixels.
    EXPECT_EQ(st.pixelHeight, 12);
    st.SetPointSize(12);
    EXPECT_EQ(st.pixelHeight, 16);
    EXPECT_EQ(st.pointSize, 9.0) << "the point size field stays";
    page.dc()->SetPageMode(YDC::kPageHundredthMm);
    st.SetPointSize(12);
    // In this page mode a unit is 0.01 mm and an inch has 2540 of them: 12 * 2540 / 72 = 423.3,
    // cut to 423. The reset below gives 317.5, cut to 317.
    EXPECT_EQ(st.pixelHeight, 423);
    YTextStyle bare(nullptr);
    bare.SetPointSize(12.7);
    // Without a device context there is no resolution to convert with, so the points are taken as
    // pixels and the fraction is dropped.
    EXPECT_EQ(bare.pixelHeight, 12);
    st.xScale = 14;
    st.yScale = 10;
    st.SetPixelHeight(10);
    // The font height is the pixel height times xScale over yScale: 10 * 14 / 10 = 14.
    EXPECT_EQ(st.FontHeight(), 14);
    st.Reset();
    EXPECT_EQ(st.xScale, 1.0);
    EXPECT_EQ(st.pixelHeight, 317) << "9 points in 0.01 mm";
}

TEST(TextStyle, LogFontByCharset) {
    Page page(8, 8);
    const struct {
        int charset;
        BYTE lfCharset;
        const char* face;
    } cases[] = {
        {' ', ANSI_CHARSET, "Segoe UI"},      {0xFE, ANSI_CHARSET, "Segoe UI"},
        {'5', SHIFTJIS_CHARSET, "Meiryo UI"}, {'6', SHIFTJIS_CHARSET, "Meiryo UI"},
        {'9', HANGUL_CHARSET, "GulimChe"},    {';', CHINESEBIG5_CHARSET, "Arial Unicode MS"},
        {'=', GB2312_CHARSET, "SimHei"},      {'b', SYMBOL_CHARSET, "Symbol"},
        {0x24, DEFAULT_CHARSET, "Segoe UI"},  {0x44, DEFAULT_CHARSET, "Arial Unicode MS"},
        {0x70, DEFAULT_CHARSET, "Segoe UI"},  {0xF8, DEFAULT_CHARSET, "Segoe UI"},
        {0xF0, ANSI_CHARSET, "Segoe UI"},
    };
    for (const auto& c : cases) {
        LOGFONTW lf;
        page.style.FillLogFont(c.charset, &lf);
        EXPECT_EQ(lf.lfCharSet, c.lfCharset) << c.charset;
        EXPECT_EQ(FaceOf(lf), c.face) << c.charset;
        EXPECT_EQ(lf.lfItalic, 0);
    }
    page.style.fontSetIndex = 1;
    LOGFONTW lf;
    page.style.FillLogFont('5', &lf);
    EXPECT_EQ(FaceOf(lf), "MS Mincho");
    page.style.Set(YTextStyle::kPFlag, true);
    page.style.FillLogFont(0xF0, &lf);
    // The table above got an upright font for the same charset 0xF0, so the slant comes from the
    // flag alone.
    EXPECT_EQ(lf.lfItalic, 1) << "the P flag italicises other charsets";
    YFontSet custom;
    custom.Load(2);
    // A custom set takes precedence over fontSetIndex, which is still 1 and would have led to
    // Times New Roman.
    page.style.customFontSet = &custom;
    page.style.FillLogFont(' ', &lf);
    EXPECT_EQ(FaceOf(lf), "Courier New");
}

TEST(TextStyle, CopiesShareToolsWithoutOwningThem) {
    Page page(8, 8);
    // Set before EnsureTools, because the text pen takes the device context's text colour when the
    // tools are made.
    SetTextColor(page.dc()->Handle(), RGB(0, 0, 200));
    YTextTools* tools = page.style.EnsureTools();
    ASSERT_NE(tools, nullptr);
    EXPECT_TRUE(page.style.ownsTools);
    EXPECT_EQ(tools->Colour(YTextTools::kTextPen), RGB(0, 0, 200));
    EXPECT_EQ(tools->Colour(YTextTools::kRedPen), 0x0000FFu);
    EXPECT_EQ(tools->Colour(YTextTools::kMidPen), 0x808080u);
    // Asking for a pen in a brush slot answers null and does not hand out the wrong kind of
    // object.
    EXPECT_EQ(tools->Pen(YTextTools::kTextBrush), nullptr);
    {
        // The block ends the copies' lives before the source's, so the check after it shows that
        // destroying a sharing style leaves the tools intact.
        YTextStyle copy(page.dc());
        page.style.face.SetText("Arial", false);
        page.style.flags = YTextStyle::kBold;
        page.style.rotation = 450;
        copy.Assign(page.style);
        EXPECT_EQ(copy.tools, tools);
        EXPECT_FALSE(copy.ownsTools);
        EXPECT_STREQ(copy.face.CStr(), "Arial");
        EXPECT_EQ(copy.flags, YTextStyle::kBold);
        EXPECT_EQ(copy.rotation, 450);
        YTextStyle other(page.dc());
        other.CopyFrom(page.style);
        EXPECT_EQ(other.tools, tools);
        EXPECT_EQ(other.flags, 0) << "CopyFrom leaves the flags";
    }
    EXPECT_EQ(tools->Colour(YTextTools::kTextPen), RGB(0, 0, 200)) << "still alive";
}
