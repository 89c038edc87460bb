/*
 * Checks how the image settings travel from the "[Image]" section of a settings file into a
 * YImageSettings, from there into the dialog's controls, and from the controls back to the file
 * and into the values of a new chart. The fixture writes a small settings file into a directory of
 * its own, and the tests read it, make a dialog, fill it, change fields and write back, in that
 * order. The two directions treat bad numbers differently: reading replaces a count outside its
 * range by the default, while writing moves it to the nearest bound.
 */
#include "newimage_fixture.h"

#include "app/ydlg_newimage_settings.h"
#include "foundation/yinifile.h"
#include "tests/support/ytest_tempdir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace newimagetest {
namespace {

using D = YDlg_NewImage;

// Gives each test a fresh directory, so settings written by one test can't reach the next. The
// base fixture is set up before the directory is made and torn down before it is removed.
class ImageSettingsTest : public NewImageTest {
protected:
    void SetUp() override {
        NewImageTest::SetUp();
        dir_ = ytest::MakeTempDir("imagesettings");
        ASSERT_FALSE(dir_.empty());
    }
    void TearDown() override {
        NewImageTest::TearDown();
        ytest::RemoveTempDir(dir_);
    }
    // A settings file holding the lines of "[Image]".
    YStr Ini(const std::string& lines) {
        // The file name is fixed, so a second call in the same test overwrites the first file. The
        // stream is a temporary that ends with its statement, so the text is flushed and the file
        // closed before the path is handed out.
        const std::string path = (dir_ / "settings.ini").string();
        std::ofstream(path) << "[Image]\n" << lines;
        YStr s;
        s.AssignText(path.c_str());
        return s;
    }
    YImageSettings Read(const std::string& lines) {
        YIniFile ini(Ini(lines));
        return YImageSettings_Read(ini);
    }
    // Returns "-" for a key that is missing, which keeps it apart from a key that is present with
    // an empty value. A test can so tell that a key was never written.
    static std::string Value(YIniFile& ini, const char* key) {
        YStr v;
        return ini.GetValue("[Image]", key, v) ? v.CStr() : "-";
    }

    std::filesystem::path dir_;
};

// Each text key with its bounds.
struct TextBound {
    const char* line;
    // A pointer to member lets one table and one test body check different fields of the settings.
    YStr YImageSettings::*field;
    const char* expected;
};

// A value outside its range takes the default and is not cut to the bound: a width of 2500 gives
// 20, not 2000. Stitch sizes run from 1 to 2000, counts from 1 to 200 and colours from 1 to 228,
// bounds included. Centimetres accept 2000 but not 0 or 2000.5. The empty lines stand for a
// missing key. The vertical count alone has an empty default, which means that there is no
// separate count.
const TextBound kBounds[] = {
    {"", &YImageSettings::width, "20"},
    {"LastSize_W=0", &YImageSettings::width, "20"},
    {"LastSize_W=1", &YImageSettings::width, "1"},
    {"LastSize_W=2000", &YImageSettings::width, "2000"},
    {"LastSize_W=2500", &YImageSettings::width, "20"},
    {"LastSize_W=abc", &YImageSettings::width, "20"},
    {"LastSize_W=-5", &YImageSettings::width, "20"},
    {"", &YImageSettings::height, "30"},
    {"LastSize_H=2001", &YImageSettings::height, "30"},
    {"LastSize_H=77", &YImageSettings::height, "77"},
    {"", &YImageSettings::widthCm, "8"},
    {"LastSize_RW=0", &YImageSettings::widthCm, "8"},
    {"LastSize_RW=12.5", &YImageSettings::widthCm, "12.5"},
    {"LastSize_RW=2000.5", &YImageSettings::widthCm, "8"},
    {"", &YImageSettings::heightCm, "10"},
    {"LastSize_RH=2000", &YImageSettings::heightCm, "2000"},
    {"LastSize_RH=1e400", &YImageSettings::heightCm, "10"},
    {"", &YImageSettings::countH, "28"},
    {"CTPI_H=0", &YImageSettings::countH, "28"},
    {"CTPI_H=14.5", &YImageSettings::countH, "14.5"},
    {"CTPI_H=0.5", &YImageSettings::countH, "28"},
    {"CTPI_H=1", &YImageSettings::countH, "1"},
    {"CTPI_H=200", &YImageSettings::countH, "200"},
    {"CTPI_H=200.5", &YImageSettings::countH, "28"},
    {"CTPI_H=1000", &YImageSettings::countH, "28"},
    {"CTPI_H=inf", &YImageSettings::countH, "28"},
    {"", &YImageSettings::countV, ""},
    {"CTPI_V=0", &YImageSettings::countV, ""},
    {"CTPI_V=0.001", &YImageSettings::countV, ""},
    {"CTPI_V=1", &YImageSettings::countV, "1"},
    {"CTPI_V=18", &YImageSettings::countV, "18"},
    {"CTPI_V=200", &YImageSettings::countV, "200"},
    {"CTPI_V=201", &YImageSettings::countV, ""},
    {"CTPI_V=1001", &YImageSettings::countV, ""},
    {"", &YImageSettings::colors, "32"},
    {"Colors=300", &YImageSettings::colors, "32"},
    {"Colors=0", &YImageSettings::colors, "32"},
    {"Colors=1", &YImageSettings::colors, "1"},
    {"Colors=228", &YImageSettings::colors, "228"},
    {"Colors=229", &YImageSettings::colors, "32"},
    {"Author=Ann Lee", &YImageSettings::author, "Ann Lee"},
    {"ClothName=Zweigart", &YImageSettings::clothName, "Zweigart"},
};

class ImageBounds : public ImageSettingsTest, public ::testing::WithParamInterface<TextBound> {};

TEST_P(ImageBounds, MissingAndOutOfBoundsValuesTakeTheirDefault) {
    const TextBound& c = GetParam();
    const YImageSettings s = Read(std::string(c.line) + "\n");
    // The fields are compared as text, so an accepted value must keep its spelling: "12.5" stays
    // "12.5".
    EXPECT_STREQ((s.*c.field).CStr(), c.expected) << c.line;
}

INSTANTIATE_TEST_SUITE_P(Table, ImageBounds, ::testing::ValuesIn(kBounds));

TEST_F(ImageSettingsTest, UnitClothAndPalette) {
    // UNIT and SheetType switch their flag on only for 1; the 0, 2 and -1 tried here all leave it
    // off. Of the palettes tried, 2 and 4 are kept, while 3 and 21 fall back to 1.
    const struct {
        const char* lines;
        bool inch, aida;
        int palette;
    } cases[] = {
        {"", false, false, 1},
        {"UNIT=1\nSheetType=1\nPalette=4\n", true, true, 4},
        {"UNIT=2\nSheetType=2\nPalette=2\n", false, false, 2},
        {"UNIT=0\nSheetType=0\nPalette=3\n", false, false, 1},
        {"UNIT=-1\nPalette=21\n", false, false, 1},
    };
    for (const auto& c : cases) {
        const YImageSettings s = Read(c.lines);
        EXPECT_EQ(s.perInch, c.inch) << c.lines;
        EXPECT_EQ(s.aida, c.aida) << c.lines;
        EXPECT_EQ(s.palette, c.palette) << c.lines;
    }
}

TEST_F(ImageSettingsTest, ANewChartFillsTheDialog) {
    // The width of 2500 is out of range, so the dialog is expected to show the default of 20,
    // while the height of 40 is taken as it is.
    const YImageSettings s = Read("LastSize_W=2500\nLastSize_H=40\nCTPI_H=14\nCTPI_V=18\n"
                                  "SheetType=1\nUNIT=1\nPalette=4\nAuthor=Ann\nClothName=Zw\n");
    Make(D::kModeNew);
    // The threads per stitch come in as the last argument and not from the settings file.
    YImageSettings_Fill(D(), s, 3);
    EXPECT_EQ(Get(D::kIdWidth), "20");
    EXPECT_EQ(Get(D::kIdHeight), "40");
    EXPECT_EQ(Get(D::kIdThreads), "3");
    EXPECT_EQ(Get(D::kIdCountH), "14");
    EXPECT_TRUE(D().Form().IsChecked(D::kIdSeparateV));
    EXPECT_EQ(Get(D::kIdCountV), "18");
    EXPECT_EQ(D().Form().GetGroupSelection(D::kIdCloth), D::kIdAida);
    EXPECT_EQ(D().Form().GetGroupSelection(D::kIdUnit), D::kIdPerInch);
    EXPECT_EQ(D().Form().GetGroupSelection(D::kIdPalette), D::kIdCosmo);
    EXPECT_EQ(Get(D::kIdAuthor), "Ann");
    EXPECT_EQ(Get(D::kIdClothName), "Zw");
    // The centimetres follow the stitches: Aida, 14 across and 18 down an inch.
    EXPECT_EQ(Get(D::kIdWidthCm), "3.62");
    EXPECT_EQ(Get(D::kIdHeightCm), "5.64");
}

TEST_F(ImageSettingsTest, WithoutASeparateCountTheVerticalFieldShowsTheHorizontal) {
    // Both zeros are out of range, but the horizontal count becomes 28 while the vertical one
    // becomes empty. The empty text is what leaves the check box off and the vertical field
    // disabled.
    const YImageSettings s = Read("CTPI_H=0\nCTPI_V=0\n");
    Make(D::kModeNew);
    YImageSettings_Fill(D(), s, 2);
    EXPECT_EQ(Get(D::kIdCountH), "28");
    EXPECT_FALSE(D().Form().IsChecked(D::kIdSeparateV));
    EXPECT_EQ(Get(D::kIdCountV), "28");
    EXPECT_FALSE(W(D::kIdCountV)->IsEnabled());
}

TEST_F(ImageSettingsTest, PaletteTwoFallsBackToDmcWithoutItsDataEntry) {
    // The settings keep palette 2 in both halves. The fallback happens when the dialog is filled,
    // so the same settings give Danish again once the entry is available.
    const YImageSettings s = Read("Palette=2\n");
    YNewImageSetup setup;
    setup.danishAvailable = false;
    Make(setup);
    YImageSettings_Fill(D(), s, 2);
    EXPECT_EQ(D().Form().GetGroupSelection(D::kIdPalette), D::kIdDMC);
    EXPECT_EQ(YDlg_NewImage_NewChartValues(D()).paletteCode, 1);
    Make(YNewImageSetup{});
    YImageSettings_Fill(D(), s, 2);
    EXPECT_EQ(D().Form().GetGroupSelection(D::kIdPalette), D::kIdDanish);
    EXPECT_EQ(YDlg_NewImage_NewChartValues(D()).paletteCode, 2);
}

struct ImportCase {
    int sw, sh;
    const char* width;
    const char* height;
    // The control whose size leads, as YImageSettings_LeadingField should return it; the other
    // size follows from the proportions.
    std::uint16_t lead;
};

TEST_F(ImageSettingsTest, AnImportStartsFromThePicture) {
    // The longer side is brought down to 300 and the other follows: 640 x 480 gives 300 and 300 *
    // 480 / 640 = 225. A smaller picture such as 200 x 100 is not enlarged. The height leads for
    // 100 x 400, but not for 100 x 300, where it only reaches the limit, nor for a square.
    const ImportCase cases[] = {
        {640, 480, "300", "225", D::kIdWidth}, {4000, 1000, "300", "75", D::kIdWidth},
        {100, 400, "75", "300", D::kIdHeight}, {200, 100, "200", "100", D::kIdWidth},
        {300, 300, "300", "300", D::kIdWidth}, {301, 301, "300", "300", D::kIdWidth},
        {100, 300, "100", "300", D::kIdWidth},
    };
    for (const ImportCase& c : cases) {
        const YImageSettings s = Read("CTPI_H=14\nColors=300\n");
        Make(D::kModeImport, c.sw, c.sh);
        YImageSettings_Fill(D(), s, 2);
        const std::string what = std::to_string(c.sw) + "x" + std::to_string(c.sh);
        EXPECT_EQ(YImageSettings_LeadingField(c.sw, c.sh), c.lead) << what;
        EXPECT_EQ(Get(D::kIdWidth), c.width) << what;
        EXPECT_EQ(Get(D::kIdHeight), c.height) << what;
        EXPECT_EQ(Get(D::kIdColors), "32") << what;
        EXPECT_TRUE(D().BarButton(1)->IsEnabled()) << what;
    }
}

TEST_F(ImageSettingsTest, ANewChartWritesItsSizesBack) {
    // The same YIniFile is read, written and queried, so a key that the write leaves alone still
    // shows its starting value, as Colors does below.
    YIniFile ini(Ini("Colors=40\n"));
    Make(D::kModeNew);
    YImageSettings_Fill(D(), YImageSettings_Read(ini), 2);
    // A group change recomputes the stitches, so the groups come first.
    D().Form().SetGroupSelection(D::kIdCloth, D::kIdAida);
    D().Form().SetGroupSelection(D::kIdUnit, D::kIdPerInch);
    D().Form().SetGroupSelection(D::kIdPalette, D::kIdCosmo);
    Set(D::kIdWidth, "120");
    Set(D::kIdHeight, "80");
    Set(D::kIdWidthCm, "21.5");
    Set(D::kIdHeightCm, "14");
    Set(D::kIdCountH, "16");
    D().Form().SetCheck107(true);
    Set(D::kIdCountV, "16");
    Set(D::kIdAuthor, "Bo");
    Set(D::kIdClothName, "Linen 28");
    YImageSettings_Write(ini, D());
    EXPECT_EQ(Value(ini, "LastSize_W"), "120");
    EXPECT_EQ(Value(ini, "LastSize_H"), "80");
    EXPECT_EQ(Value(ini, "LastSize_RW"), "21.5");
    EXPECT_EQ(Value(ini, "LastSize_RH"), "14");
    EXPECT_EQ(Value(ini, "CTPI_H"), "16");
    EXPECT_EQ(Value(ini, "CTPI_V"), "0") << "equal to the horizontal count";
    EXPECT_EQ(Value(ini, "UNIT"), "1");
    EXPECT_EQ(Value(ini, "SheetType"), "1");
    EXPECT_EQ(Value(ini, "Palette"), "4");
    EXPECT_EQ(Value(ini, "Author"), "Bo");
    EXPECT_EQ(Value(ini, "ClothName"), "Linen 28");
    EXPECT_EQ(Value(ini, "Colors"), "40") << "New leaves the colour count";
    // The chart values must agree with what was written. A countY of 0 says that the vertical
    // count equals the horizontal one, just as CTPI_V=0 does in the file.
    const YNewChartValues v = YDlg_NewImage_NewChartValues(D());
    EXPECT_EQ(v.width, 120);
    EXPECT_EQ(v.height, 80);
    EXPECT_FLOAT_EQ(v.countX, 16.0f);
    EXPECT_FLOAT_EQ(v.countY, 0.0f);
    EXPECT_TRUE(v.aida);
    EXPECT_TRUE(v.perInch);
    EXPECT_EQ(v.paletteCode, 4);
    EXPECT_EQ(v.threadsPerStitch, 2);
    EXPECT_STREQ(v.author.CStr(), "Bo");
}

TEST_F(ImageSettingsTest, AnImportWritesItsColoursNotItsSizes) {
    // The old width of 50 shows that an import doesn't overwrite the size, and the absent
    // LastSize_RW shows that it doesn't add one either. Palette, SheetType and UNIT are absent
    // too, so finding them below proves that they were written.
    YIniFile ini(Ini("LastSize_W=50\n"));
    Make(D::kModeImport, 640, 480);
    YImageSettings_Fill(D(), YImageSettings_Read(ini), 2);
    Set(D::kIdColors, "64");
    Set(D::kIdCountH, "18");
    D().Form().SetCheck107(true);
    Set(D::kIdCountV, "20");
    YImageSettings_Write(ini, D());
    EXPECT_EQ(Value(ini, "Colors"), "64");
    EXPECT_EQ(Value(ini, "LastSize_W"), "50");
    EXPECT_EQ(Value(ini, "LastSize_RW"), "-");
    EXPECT_EQ(Value(ini, "CTPI_V"), "20");
    EXPECT_EQ(Value(ini, "Palette"), "1");
    EXPECT_EQ(Value(ini, "SheetType"), "0");
    EXPECT_EQ(Value(ini, "UNIT"), "0");
    const YNewChartValues v = YDlg_NewImage_NewChartValues(D());
    EXPECT_EQ(v.colors, 64);
    EXPECT_FLOAT_EQ(v.countY, 20.0f);
}

TEST_F(ImageSettingsTest, CountsOutsideTheirBoundsAreWrittenAsTheChartTakesThem) {
    // Counts are moved to the nearest bound before they are written: 0.5 becomes 1, and a vertical
    // 0.001 becomes 1. A vertical 0 stays 0, and so does one equal to the horizontal count, as
    // with 16.5 twice.
    const struct {
        const char* countH;
        const char* countV;
        const char* wantH;
        const char* wantV;
    } cases[] = {
        {"14", "0.001", "14", "1"},
        {"0.5", "18", "1", "18"},
        {"0.5", "0", "1", "0"},
        {"16.5", "16.5", "16.5", "0"},
    };
    for (const auto& c : cases) {
        YIniFile ini(Ini(""));
        Make(D::kModeNew);
        Set(D::kIdCountH, c.countH);
        D().Form().SetCheck107(true);
        Set(D::kIdCountV, c.countV);
        YImageSettings_Write(ini, D());
        EXPECT_EQ(Value(ini, "CTPI_H"), c.wantH) << c.countH;
        EXPECT_EQ(Value(ini, "CTPI_V"), c.wantV) << c.countV;
        // Reading turns an out-of-range count into 28, so the count comes back unchanged only
        // because the write has already put it in range.
        const YImageSettings s = YImageSettings_Read(ini);
        EXPECT_EQ(std::string(s.countH.CStr()), c.wantH) << "read back as written";
    }
}

TEST_F(ImageSettingsTest, TheNewChartsValuesStayInTheirRanges) {
    // Here numbers are cut to their range instead of taking the defaults of the settings: a width
    // of 1e12 gives 2000 and 2.9 threads give 2. Text that is no number ends at the lowest width,
    // threads and count. Colours differ: 0, -5 and "abc" give 16, although 1 is accepted as typed.
    const struct {
        const char* width;
        const char* threads;
        const char* count;
        const char* colors;
        int wantWidth, wantThreads;
        float wantCount;
        int wantColors;
    } cases[] = {
        {"2500", "0", "0", "0", 2000, 1, 1.0f, 16},
        {"0", "-3", "14", "300", 1, 1, 14.0f, 228},
        {"1e12", "2.9", "1e30", "-5", 2000, 2, 200.0f, 16},
        {"abc", "abc", "abc", "abc", 1, 1, 1.0f, 16},
        {"10", "1", "0.001", "1", 10, 1, 1.0f, 1},
    };
    for (const auto& c : cases) {
        // The import mode is needed because it has the field for the colour count.
        Make(D::kModeImport, 10, 10);
        Set(D::kIdWidth, c.width);
        Set(D::kIdThreads, c.threads);
        Set(D::kIdCountH, c.count);
        Set(D::kIdColors, c.colors);
        const YNewChartValues v = YDlg_NewImage_NewChartValues(D());
        EXPECT_EQ(v.width, c.wantWidth) << c.width;
        EXPECT_EQ(v.threadsPerStitch, c.wantThreads) << c.threads;
        EXPECT_FLOAT_EQ(v.countX, c.wantCount) << c.count;
        EXPECT_EQ(v.colors, c.wantColors) << c.colors;
    }
}

} // namespace
} // namespace newimagetest
