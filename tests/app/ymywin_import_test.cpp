// File > Import on the main window: pictures the test writes in five formats
// with 2, 32 and 214 colours, the progress shown in the status bar, a picture
// above 2000 pixels a side, half-drop layouts, an unreadable file, a data file
// without the palette's conversion list and an unusable temporary folder.
#include "lifecycle_fixture.h"

#include "chart/ydatafile.h"
#include "foundation/ydocpack.h"
#include "imaging/yadib.h"
#include "imaging/yimagefile.h"
#include "imaging/ypalwin.h"
#include "tests/window/pngwrite.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <utility>

namespace lifecycletest {
namespace {

using D = YDlg_NewImage;

// Two flat halves.
void TwoColours(YDIB& p, int w, int h) {
    ASSERT_TRUE(p.Allocate(24, w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.SetPixel24(x, y, x < w / 2 ? RGB(190, 20, 30) : RGB(20, 60, 170));
}

// A smooth spread of colours.
void Gradient(YDIB& p, int w, int h) {
    ASSERT_TRUE(p.Allocate(24, w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.SetPixel24(x, y, RGB(x * 255 / w, y * 255 / h, (x + y) * 255 / (w + h)));
}

// The picture in 8 bits a pixel over a 6 x 6 x 6 colour cube, as GIF files take it.
void Indexed(YDIB& p) {
    YDIB out;
    ASSERT_TRUE(out.Allocate(8, p.Width(), p.Height()));
    RGBQUAD* table = out.ColorTable();
    ASSERT_NE(table, nullptr);
    for (int i = 0; i < 216; ++i)
        table[i] = {static_cast<BYTE>(i % 6 * 51), static_cast<BYTE>(i / 6 % 6 * 51),
                    static_cast<BYTE>(i / 36 * 51), 0};
    for (int y = 0; y < p.Height(); ++y)
        for (int x = 0; x < p.Width(); ++x) {
            const COLORREF c = p.GetRGB24(x, y);
            const int index = (GetRValue(c) + 25) / 51 * 36 + (GetGValue(c) + 25) / 51 * 6 +
                              (GetBValue(c) + 25) / 51;
            out.SetPixel(x, y, static_cast<std::uint32_t>(index));
        }
    ASSERT_TRUE(p.CopyFrom(out));
}

class ImportTest : public LifecycleTest {
protected:
    void SetUp() override {
        LifecycleTest::SetUp();
        Win().onImportProgress = [this](int percent) {
            progress_.push_back({percent, Utf8(Win().StatusBar().Message())});
        };
    }
    YStr Write(YDIB& picture, const std::string& name, int type) {
        const YStr path = Path(name);
        int status = 0;
        EXPECT_TRUE(YImageFile_SaveDIB(type, &picture, path, &status)) << name;
        return path;
    }
    // The import dialog takes the colour count and OK.
    void AnswerImport(int colours) {
        Desk().Then([colours](YDlgBase* dialog) {
            auto* d = dynamic_cast<D*>(dialog);
            ASSERT_NE(d, nullptr);
            d->Form().SetWidgetText(D::kIdColors, Str(std::to_string(colours)));
            Script::Press(d, YDlgBase::kIdOk);
        });
    }
    // The chart is consistent: every stitched pixel carries a listed colour
    // with that colour's mark entry, every row has a mark of its own, every
    // other pixel is fabric without index; the stitches counted.
    void ExpectConsistentChart() {
        const YListBox_Col& list = Win().colorList;
        std::set<std::uint32_t> marks;
        for (int i = 1; i <= list.Count(); ++i) {
            const YLBItem_Col* row = list.GetItem(i);
            EXPECT_NE(row->symbol.code, static_cast<std::uint32_t>(' ')) << "row " << i;
            marks.insert(row->symbol.code);
        }
        EXPECT_EQ(static_cast<int>(marks.size()), list.Count()) << "marks are unique";
        YADIB& e = Planes();
        const COLORREF fabric = Win().FabricColor();
        int wrong = 0, stitched = 0;
        for (int y = 0; y < e.GetSize().height; ++y)
            for (int x = 0; x < e.GetSize().width; ++x) {
                const COLORREF c = e.D()->GetColor(x, y);
                const std::uint32_t a = e.A()->GetPixel(x, y);
                if (c == fabric) {
                    wrong += a != 0;
                    continue;
                }
                ++stitched;
                const int entry = View().markTable.IndexOfColor(c);
                wrong += entry == 0 || a != static_cast<std::uint32_t>(entry) ||
                         Win().FindColorRow(c) == 0;
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_GT(stitched, 0);
    }
    std::vector<int> Percents() const {
        std::vector<int> out;
        for (const auto& p : progress_)
            out.push_back(p.first);
        return out;
    }

    std::vector<std::pair<int, std::string>> progress_;
};

struct FormatCase {
    const char* name;
    int type;
};

TEST_F(ImportTest, PicturesOfEveryFormatBecomeChartsOfThreadColours) {
    const FormatCase formats[] = {{"p.png", kImageTypePng},
                                  {"p.jpg", kImageTypeJpeg},
                                  {"p.bmp", kImageTypeBmp},
                                  {"p.gif", kImageTypeGif},
                                  {"p.tif", kImageTypeTiff}};
    for (const FormatCase& f : formats) {
        for (int colours : {2, 32, 214}) {
            SCOPED_TRACE(std::string(f.name) + " " + std::to_string(colours));
            YDIB picture;
            if (colours == 2)
                TwoColours(picture, 48, 30);
            else
                Gradient(picture, 64, 40);
            if (f.type == kImageTypeGif) Indexed(picture);
            const YStr path = Write(picture, f.name, f.type);
            progress_.clear();
            Desk().shown.clear();
            AnswerImport(colours);
            Win().ImportImage(path);
            ASSERT_EQ(Desk().shown.size(), 1u);
            EXPECT_EQ(Desk().shown[0].kind, "import");
            EXPECT_EQ(View().chartInfo.width, picture.Width());
            EXPECT_EQ(View().chartInfo.height, picture.Height());
            EXPECT_EQ(ChartSize().width, picture.Width() * 2);
            const int rows = Win().colorList.Count();
            EXPECT_GE(rows, colours == 2 ? 2 : 8);
            EXPECT_LE(rows, YMyWin::kMaxImportColors);
            if (colours == 2 && f.type != kImageTypeJpeg) {
                EXPECT_EQ(rows, 2);
            }
            for (int i = 1; i <= rows; ++i) {
                const YLBItem_Col* row = Win().colorList.GetItem(i);
                int x = 0, y = 0;
                YStr name;
                EXPECT_TRUE(YPalWin_FindColor(&y, &x, &Win().palette, row->color, name));
                EXPECT_EQ(Std(row->name), Std(name)) << "the thread's name";
            }
            ExpectConsistentChart();
            EXPECT_GT(View().stitchTotal, 0);
            EXPECT_EQ(Percents(), (std::vector<int>{0, 10, 20, 30, 40, 50, 70, 80, 100}));
            EXPECT_EQ(Win().StatusBar().ShownGroup(), 1) << "the panes are back";
            EXPECT_NE(View().viewOptions & YDBase::kViewModified, 0);
            EXPECT_TRUE(Win().masterLogOn);
            EXPECT_EQ(Win().masterLog.history.GetCount(), 0);
            EXPECT_EQ(Setting("[Image]", "Colors"), std::to_string(colours));
        }
    }
}

TEST_F(ImportTest, TheStatusBarNamesEachStage) {
    YDIB picture;
    Gradient(picture, 40, 30);
    const YStr path = Write(picture, "g.png", kImageTypePng);
    AnswerImport(16);
    Win().ImportImage(path);
    const std::vector<std::pair<int, std::string>> expected = {
        {0, "Loading..."},
        {10, "Decreasing Colors ..."},
        {20, "Decreasing Colors ..."},
        {30, "Decreasing Colors ..."},
        {40, "Decreasing Colors ..."},
        {50, "Converting ..."},
        {70, "Converting ..."},
        {80, "Converting ..."},
        {100, "Converting ..."},
    };
    EXPECT_EQ(progress_, expected);
}

TEST_F(ImportTest, CancelInTheDialogKeepsTheChart) {
    Add(2);
    Stitch(2, {{3, 3}});
    const mywintest::ChartState before = State();
    YDIB picture;
    Gradient(picture, 40, 30);
    const YStr path = Write(picture, "c.png", kImageTypePng);
    Desk().Answer(YDlgBase::kIdCancel);
    Win().ImportImage(path);
    EXPECT_EQ(Desk().shown.size(), 1u);
    EXPECT_EQ(State(), before);
    EXPECT_EQ(Percents(), std::vector<int>{0});
    EXPECT_EQ(Win().StatusBar().ShownGroup(), 1);
}

struct SizeCase {
    int width, height;
    int stitchesX, stitchesY;
};

TEST_F(ImportTest, TheProposedSizeKeepsTheLongerSideWithin2000) {
    const SizeCase cases[] = {
        {4000, 1000, 2000, 500}, {1000, 4000, 500, 2000}, {2000, 2000, 2000, 2000},
        {2001, 3, 2000, 2},      {300, 200, 300, 200},    {2500, 2500, 2000, 2000},
        {1, 9000, 1, 2000},
    };
    for (const SizeCase& c : cases) {
        const YSize s = YMyWin::ImportProposedSize(c.width, c.height);
        EXPECT_EQ(s.width, c.stitchesX) << c.width << "x" << c.height;
        EXPECT_EQ(s.height, c.stitchesY) << c.width << "x" << c.height;
    }
}

TEST_F(ImportTest, TheReductionLevelDoublesTheColoursEachStep) {
    const std::pair<int, int> cases[] = {{1, 1},  {2, 1},  {3, 2},   {4, 2},  {5, 3},
                                         {8, 3},  {16, 4}, {17, 5},  {32, 5}, {33, 6},
                                         {64, 6}, {65, 7}, {200, 7}, {227, 7}};
    for (auto [colours, level] : cases)
        EXPECT_EQ(YMyWin::ImportReductionLevel(colours), level) << colours;
}

TEST_F(ImportTest, APictureWiderThan2000IsProposedAtThatWidth) {
    YDIB picture;
    Gradient(picture, 4000, 1000);
    const YStr path = Write(picture, "wide.png", kImageTypePng);
    std::string width, height;
    Desk().Then([&](YDlgBase* dialog) {
        auto* d = dynamic_cast<D*>(dialog);
        ASSERT_NE(d, nullptr);
        width = Std(d->Form().GetWidgetText(D::kIdWidth));
        height = Std(d->Form().GetWidgetText(D::kIdHeight));
        d->Form().SetWidgetText(D::kIdWidth, Str("2000"));
        d->SyncImportSize(D::kIdWidth);
        d->UpdateSizeTexts(D::kIdWidth);
        d->Form().SetWidgetText(D::kIdColors, Str("8"));
        Script::Press(d, YDlgBase::kIdOk);
    });
    Win().ImportImage(path);
    EXPECT_EQ(width, "300");
    EXPECT_EQ(height, "75");
    EXPECT_EQ(View().chartInfo.width, 2000);
    EXPECT_EQ(View().chartInfo.height, 500);
    EXPECT_EQ(ChartSize().width, 4000);
    EXPECT_EQ(ChartSize().height, 1000);
    EXPECT_GT(Win().colorList.Count(), 1);
}

TEST_F(ImportTest, HalfDropLayoutsShiftOddColumnsDownAndOddRowsRight) {
    YDIB stitches;
    const COLORREF s[3][3] = {{RGB(1, 0, 0), RGB(2, 0, 0), RGB(3, 0, 0)},
                              {RGB(4, 0, 0), RGB(5, 0, 0), RGB(6, 0, 0)},
                              {RGB(7, 0, 0), RGB(8, 0, 0), RGB(9, 0, 0)}}; // [row][column]
    ASSERT_TRUE(stitches.Allocate(24, 3, 3));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            stitches.SetPixel24(c, r, s[r][c]);
    const COLORREF o = 0xFFFFFF; // cleared edge
    // Pixel rows of the 6 x 6 chart, as colour numbers (0 the cleared edge).
    const int mode1[6][6] = {{1, 1, 0, 0, 3, 3}, {1, 1, 2, 2, 3, 3}, {4, 4, 2, 2, 6, 6},
                             {4, 4, 5, 5, 6, 6}, {7, 7, 5, 5, 9, 9}, {7, 7, 0, 0, 9, 9}};
    const int mode2[6][6] = {{1, 1, 2, 2, 3, 3}, {1, 1, 2, 2, 3, 3}, {0, 4, 4, 5, 5, 0},
                             {0, 4, 4, 5, 5, 0}, {7, 7, 8, 8, 9, 9}, {7, 7, 8, 8, 9, 9}};
    for (int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        View().background[0] = o;
        ASSERT_TRUE(View().CreateImage(6, 6, 24));
        Win().SetViewMode(mode);
        Win().PlaceImportPicture(stitches);
        const int(&expected)[6][6] = mode == 1 ? mode1 : mode2;
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) {
                const int n = expected[y][x];
                const COLORREF want = n == 0 ? o : RGB(n, 0, 0);
                EXPECT_EQ(Planes().D()->GetColor(x, y), want) << x << "," << y;
            }
        EXPECT_FALSE(View().UndoCopyCurrent()) << "the kept copy is marked stale";
    }
}

struct UnreadableCase {
    int language;
    const char* text;
    const char* header;
};

TEST_F(ImportTest, AnUnreadableFileIsNamedAndTheChartStays) {
    std::ofstream(dir_ / "broken.png", std::ios::binary) << "not a picture at all";
    Add(1);
    Stitch(1, {{0, 0}});
    const mywintest::ChartState before = State();
    const UnreadableCase cases[] = {
        {kUILanguageEnglish, "I'm sorry I couldn't read the file.", "Import"},
        {kUILanguageJapanese, "指定された画像ファイルの読み込みが出来ませんでした。",
         "画像ファイルからの変換"},
    };
    for (const UnreadableCase& c : cases) {
        for (const char* name : {"broken.png", "missing.jpg"}) {
            SCOPED_TRACE(name);
            YSetUILanguage(c.language);
            Desk().shown.clear();
            progress_.clear();
            Desk().Answer(YDlgBase::kIdOk);
            Win().ImportImage(Path(name));
            ASSERT_EQ(Desk().shown.size(), 1u) << "the message, and no dialog";
            EXPECT_EQ(Desk().shown[0].kind, "box");
            EXPECT_EQ(Desk().shown[0].text, c.text);
            EXPECT_EQ(Desk().shown[0].header, c.header);
            EXPECT_EQ(Desk().shown[0].boxKind & 0xFFu, 0u) << "an OK box";
            EXPECT_EQ(State(), before);
            EXPECT_EQ(Win().StatusBar().ShownGroup(), 1);
        }
    }
}

TEST_F(ImportTest, WithoutAConversionListTheReducedColoursStayAndStrangersAreUnnamed) {
    // A data file with palette 1 and nothing else.
    const YStr entryFile = Path("paldef.txt");
    int value = 0, code = 0;
    ASSERT_TRUE(YDocPack_Extract(Win().dataFilePath, Str("PALDEF_1"), entryFile, value, code,
                                 kYDataEntryLimit));
    std::ifstream in(dir_ / "paldef.txt", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Win().dataFilePath =
        datafiletest::WritePack(dir_, "nocv.dat", {{"PALDEF_1", bytes, kYDocPackGzip}});
    YDIB picture;
    ASSERT_TRUE(picture.Allocate(24, 40, 30));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            picture.SetPixel24(x, y, x < 20 ? RGB(3, 250, 251) : RGB(250, 3, 121));
    const YStr path = Write(picture, "flat.png", kImageTypePng);
    AnswerImport(2);
    Win().ImportImage(path);
    ASSERT_GE(Win().colorList.Count(), 2);
    for (int i = 1; i <= Win().colorList.Count(); ++i) {
        const YLBItem_Col* row = Win().colorList.GetItem(i);
        int x = 0, y = 0;
        YStr name;
        EXPECT_FALSE(YPalWin_FindColor(&y, &x, &Win().palette, row->color, name))
            << "a reduced colour, no thread's";
        EXPECT_EQ(Std(row->name), "???");
    }
    ExpectConsistentChart();
}

// Five colours in bands over a part that is transparent or white: that part
// comes in as unstitched fabric, and every colour the list gets has stitches,
// so that the main window, the colour table and the print count the same.
TEST_F(ImportTest, APartOfFabricWhiteAddsNoColourWithoutStitches) {
    const COLORREF bands[] = {RGB(190, 20, 30), RGB(20, 60, 170), RGB(30, 150, 40),
                              RGB(240, 200, 20), RGB(120, 40, 140)};
    struct PartCase {
        const char* name;
        bool transparent;
    };
    for (const PartCase& c : {PartCase{"transparent", true}, PartCase{"white", false}}) {
        SCOPED_TRACE(c.name);
        std::vector<COLORREF> pixels;
        std::vector<std::uint8_t> alphas;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                const bool part = y >= 20;
                pixels.push_back(part ? (c.transparent ? RGB(0, 0, 0) : RGB(255, 255, 255))
                                      : bands[x / 8]);
                alphas.push_back(part && c.transparent ? 0 : 255);
            }
        const std::string file = std::string(c.name) + ".png";
        ASSERT_TRUE(pngtest::WritePng((dir_ / file).string(), 40, 30, pixels,
                                      c.transparent ? &alphas : nullptr));
        AnswerImport(16);
        Win().ImportImage(Path(file));
        ExpectConsistentChart();
        const YListBox_Col& list = Win().colorList;
        ASSERT_GE(list.Count(), 5);
        for (int i = 1; i <= list.Count(); ++i) {
            EXPECT_NE(list.GetItem(i)->color, Win().FabricColor()) << "row " << i;
            EXPECT_NE(Std(YListBox_Field(list.GetItem(i)->text, 5)), "0") << "row " << i;
        }
        EXPECT_EQ(View().usedColors, list.Count());
        EXPECT_EQ(Std(Win().countLabel.GetCaption())
                      .rfind(" Total " + std::to_string(list.Count()) + " Color /", 0),
                  0u)
            << Std(Win().countLabel.GetCaption());
        int rows = 0;
        for (int i = 1; i <= View().colTable.GetCount(); ++i)
            rows += !View().colTable.GetAt(i)->IsHeader();
        EXPECT_EQ(rows, list.Count()) << "the table's rows";
    }
}

TEST_F(ImportTest, AnUnusableTemporaryFolderIsReportedAndTheImportStillEnds) {
    YDIB picture;
    TwoColours(picture, 40, 30);
    const YStr path = Write(picture, "two.png", kImageTypePng);
    std::ofstream(dir_ / "not-a-folder") << "x";
    setenv("TMPDIR", (dir_ / "not-a-folder").c_str(), 1);
    AnswerImport(2);
    Win().ImportImage(path);
    std::vector<std::string> headers;
    for (const Shown& s : Desk().shown)
        headers.push_back(s.kind == "box" ? s.header : s.kind);
    ASSERT_FALSE(headers.empty());
    EXPECT_EQ(headers.front(), "import");
    EXPECT_EQ(headers.back(), "System Error") << "the conversion list's temporary file";
    EXPECT_EQ(Desk().shown.back().text.rfind("Couldn't use a temporary file.\nRC=", 0), 0u);
    EXPECT_GE(Win().colorList.Count(), 2) << "the reduced colours stay";
    ExpectConsistentChart();
    EXPECT_EQ(Win().StatusBar().ShownGroup(), 1);
}

} // namespace
} // namespace lifecycletest
