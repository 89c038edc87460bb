// The information block, the colour table and the comment printed to "Save as
// PDF" and read back with poppler: the five lines in both languages and chart
// styles, the table's title, rows, swatches with marks and stripes, every line
// kind and specialty sample at its place, a table running over several pages,
// and the comment heading and lines.
#include "yprintqxe_fixture.h"

#include "foundation/yservices.h"
#include "frames/ypreview_image.h"
#include "imaging/ypalwin.h"
#include "tests/window/pngwrite.h"
#include "window/ydib.h"
#include "ytest_paths.h"
#include "ytest_printer.h"
#include "ytest_require.h"

#include <cstdio>
#include <functional>

namespace printqxetest {
namespace {

// At 200 dots per inch a pixel of the rendered page is 25.4 / 200 = 0.127 mm wide. Edges measured
// on it are blurred by about that much, which the tolerance below, a little over two pixels in
// millimetres, absorbs.
constexpr int kDpi = 200;
constexpr double kTolerance = 0.3;
// The colours differ from one another by far more than Near's slack in at least one channel, so
// ink found in one of them can't be taken for another. Keep that distance when adding a colour.
constexpr COLORREF kRed = RGB(220, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 220);
constexpr COLORREF kGreen = RGB(0, 160, 0);
constexpr COLORREF kViolet = RGB(150, 0, 200);
constexpr COLORREF kStripeA = RGB(255, 200, 0);
constexpr COLORREF kStripeB = RGB(0, 200, 255);

using Word = printtest::PdfWord;

std::vector<Word> Words(const std::string& pdf, int page) {
    return printtest::PdfWords(pdf, page);
}

// The words of the line whose first word starts near x on the baseline y, joined by blanks.
std::string LineAt(const std::vector<Word>& words, double x, double baseline) {
    // The words are joined in the order PdfWords gives them, without sorting. There is no limit on
    // the right, so anything else printed at the same height further right ends up in the result
    // too.
    std::string line;
    for (const Word& w : words) {
        // A word belongs to the line when the baseline runs through its box, with 0.3 mm to spare
        // below. Words starting more than 0.5 mm left of x are dropped, which keeps a mark printed
        // in a swatch out of the row's text.
        if (!(w.y0 < baseline && baseline < w.y1 + 0.3) || w.x0 < x - 0.5) continue;
        line += (line.empty() ? "" : " ") + w.text;
    }
    return line;
}

// Only a whole word matches, and words end at blanks: "Color Table" can't be found, "Table" can,
// and "T1" doesn't match "T10". The first match in page order wins. The pointer leads into the
// given vector, so the vector must be a named variable that outlives it.
const Word* Find(const std::vector<Word>& words, const std::string& text) {
    for (const Word& w : words)
        if (w.text == text) return &w;
    return nullptr;
}

// Compares channel by channel, and a difference equal to the slack already counts as different.
// The default lets pixels through that smoothing has changed slightly at an edge.
bool Near(COLORREF c, COLORREF want, int slack = 30) {
    return std::abs(GetRValue(c) - GetRValue(want)) < slack &&
           std::abs(GetGValue(c) - GetGValue(want)) < slack &&
           std::abs(GetBValue(c) - GetBValue(want)) < slack;
}

// The bounding box of the pixels of a colour inside a rectangle in millimetres; the count.
int Ink(const printtest::PageImage& page, const YDRect& r, COLORREF colour, double box[4]) {
    // The count is of sample points 0.05 mm apart, not of pixels: at 200 dpi one pixel is hit
    // about six times. A rectangle with y1 equal to y2 still gives one row of samples.
    int n = 0;
    // The box starts inside out, so the first hit sets all four sides. With no hit it stays at 1e9
    // and -1e9, which is why the tests assert a count above 0 before they read it.
    box[0] = box[1] = 1e9;
    box[2] = box[3] = -1e9;
    for (double y = r.y1; y <= r.y2; y += 0.05)
        for (double x = r.x1; x <= r.x2; x += 0.05) {
            if (!Near(page.At(x, y), colour)) continue;
            ++n;
            box[0] = std::min(box[0], x), box[1] = std::min(box[1], y);
            box[2] = std::max(box[2], x), box[3] = std::max(box[3], y);
        }
    return n;
}

// Shared ground for the information tests: a chart with a known table, a palette bound to the
// body, a print run into a file, and the places in millimetres where the page is expected to carry
// each row. The geometry holds only for a table of one column on a page of its own.
class InfoPdf : public PrintChartTest {
protected:
    void SetUp() override {
        PrintChartTest::SetUp();
        YSetUILanguage(kUILanguageEnglish);
        palette_ = Keep(new YPalWin);
        body_.palette = palette_;
    }
    // The language is set by a free function and not held in the fixture, so it's put back here,
    // before the base class tears down, and doesn't carry over to the next test.
    void TearDown() override {
        YSetUILanguage(0);
        PrintChartTest::TearDown();
    }
    // Appends one row at the end of the table, so the order of calls fixes the row's place on
    // paper. The mark and the line fields are left alone; callers set them on the returned item.
    static YStitch_ColTable_Item* Row(YStitch* v, int type, COLORREF colour, int count,
                                      const char* name) {
        YStitch_ColTable_Item* item = v->colTable.AddNew();
        EXPECT_NE(item, nullptr);
        item->stitchType = type;
        item->color = colour;
        item->count = count;
        item->threadName.AssignText(name);
        return item;
    }
    // A header is a row with the count -1, no name and no colour; its stitch type decides which
    // heading is printed.
    static void Header(YStitch* v, int type) {
        YStitch_ColTable_Item* item = Row(v, type, 0, -1, "");
        item->color = 0;
    }
    // A 40 x 30 stitch Aida chart at 14 ct./inch with every kind of table row:
    // two crosses (a Latin mark over stripes, a vector mark), back stitches of
    // the three line kinds, a straight stitch, a cut line and every specialty.
    YStitch* TableChart() {
        // The view is new on each call, so a test may call this in a loop and always starts from
        // an empty table. Counted from 0, the rows are: 1 and 2 the crosses, 4 to 6 the back
        // stitches, 8 the straight stitch, 10 the cut line, then from 11 on a header and a row for
        // each specialty. Swatch() is called with these numbers, so a row put in between shifts
        // them all.
        YStitch* v = MakeChart(40, 30);
        YStitch_ChartInfo& info = v->chartInfo;
        info.countUnit = YStitch_ChartInfo::kPerInch;
        // Two threads per stitch would double the finished size on linen. On Aida the value must
        // have no effect, and the size tests rely on it being set.
        info.threadsPerStitch = 2;
        info.cloth.countX = 14;
        info.cloth.countY = 0;
        info.cloth.clothKind = YStitch_ClothInfo::kAida;
        info.cloth.paletteCode = kPaletteDMC;
        v->fabricColorLabel.AssignText("White");
        v->chartInfo.cloth.colorCount = 3;
        Header(v, YStitch_ColTable_Item::kCross);
        YStitch_ColTable_Item* a = Row(v, 0, kRed, 12, "321");
        a->markCode = 'A';
        a->markCharset = kMarkLatin;
        YStitch_ColTable_Item* b = Row(v, 0, kBlue, 34, "797");
        b->markCode = 0x23;
        b->markCharset = kMarkVector;
        Header(v, YStitch_ColTable_Item::kBackstitch);
        Row(v, 1, kGreen, 5, "699");
        YStitch_ColTable_Item* dashed = Row(v, 1, kGreen, 6, "700");
        // Line kind 1 is the dashed line: the first value holds the bits and the second the
        // period, here 101 over three steps, so two steps are drawn and one is left blank.
        dashed->lineKind = 1;
        dashed->lineValue1 = 0x5;
        dashed->lineValue2 = 3;
        YStitch_ColTable_Item* patterned = Row(v, 1, kGreen, 7, "701");
        patterned->lineKind = 2;
        patterned->lineValue1 = 1;
        Header(v, YStitch_ColTable_Item::kStraight);
        Row(v, 11, kViolet, 8, "550");
        Header(v, YStitch_ColTable_Item::kCutLine);
        YStitch_ColTable_Item* cut = Row(v, 9, kViolet, 9, "310");
        cut->lineValue1 = 0x3;
        cut->lineValue2 = 3;
        // Types 9 and 11 are missing because the cut line and the straight stitch already have
        // their rows above. With these eight the table has 12 headers and 15 colour rows, 27 in
        // all, which is within one table column.
        for (int type : {2, 3, 4, 5, 6, 7, 8, 10}) {
            Header(v, type);
            Row(v, type, kViolet, type, ("S" + std::to_string(type)).c_str());
        }
        // Thread "321" has two stripes in the palette.
        const std::string text = "@VER\t1.0\n@SIZE\t1\t2\n; 1\n"
                                 "#1\t220\t0\t0\t0\t321\tBright Red\t2,255,200,0,0,200,255\n"
                                 "#2\t0\t0\t220\t0\t797\tRoyal Blue\t\n@BR\n";
        // The last field of a palette line lists the stripes: their number, then red, green and
        // blue of each. For "321" that gives kStripeA and kStripeB; for "797" it is empty, so that
        // swatch stays plain. The thread name ties a table row to its palette line.
        EXPECT_TRUE(YPalWin::ParseText(palette_, Text(text.c_str())));
        body_.flags.Set(YPrintFlags::kFill, true);
        body_.flags.Set(YPrintFlags::kMark, true);
        return v;
    }
    // A comment of the given number of rows in a multi-line editor of the view.
    void AddCommentRows(YStitch* v, int lines) {
        auto* edit = Keep(new YSEdit);
        edit->SetMode(YSEdit::kModeMultiLine);
        ASSERT_TRUE(edit->YWin0::Create({0, 0, 299, 119}, dlg_, 101));
        // The rows are loaded one by one between BeginLoad and EndLoad, each with its own line
        // end. The last has none, so no break follows the final row.
        edit->BeginLoad();
        for (int i = 1; i <= lines; ++i)
            edit->AppendLine(Text(("comment line " + std::to_string(i)).c_str()),
                             i < lines ? YSEditLineData::kEndCRLF : YSEditLineData::kEndNone);
        edit->EndLoad();
        v->commentEditor = edit;
        // The line count is stored beside the editor and isn't derived from it here, so it has to
        // be given the same number of rows as were loaded.
        v->commentLines = lines;
    }
    // Lays the pages out, then prints them to the given file. The old file is removed first
    // because some tests print to one name several times, and a failed run must not leave the
    // previous pages to be read. The answer for the file dialog has to be queued before PrintPages
    // asks for it.
    void Print(const std::string& pdf) {
        Paginate();
        std::remove(pdf.c_str());
        hl::PushFileDialogChoice(pdf);
        job_.PrintPages();
        EXPECT_EQ(job_.resultCode, YPrintJob::kResultPrinted);
    }
    // The info page's geometry in placement 2 with one table column.
    static constexpr double kBlockX = 15 + (180 - 43.5) / 2;
    static constexpr double kInfoTop = kAreaTop;
    // Six line steps of 4 mm lie between the first information line and the table title: 36.1 + 24
    // = 60.1 mm. Both values are baselines, while RowTop gives the upper edge of a row.
    static constexpr double kTitleY = kInfoTop + 6 * 4.0;
    static constexpr double kRowsTop = kTitleY + 2.0;
    static double RowTop(int row) { return kRowsTop + row * 5.0; }
    // Rows count from 0 with the first header, whereas colTable.GetAt counts from 1, so item i
    // belongs to Swatch(i - 1). Example: row 1 has its top at 62.1 + 5 = 67.1 mm, and its 4 mm
    // square runs from 67.6 to 71.6 mm down and from 84.45 to 88.45 mm across.
    static YDRect Swatch(int row) {
        return {kBlockX + 1.2, RowTop(row) + 0.5, kBlockX + 5.2, RowTop(row) + 4.5};
    }

    YPalWin* palette_ = nullptr;
};

// One expected block of lines from top to bottom. A null line isn't printed and takes up no
// height; the bead style has no cloth lines and so ends after three.
struct InfoCase {
    int language;
    int style;
    const char* lines[5];
};

TEST_F(InfoPdf, TheFiveLinesInBothLanguagesAndStyles) {
    Y_REQUIRE(printtest::HaveTools(), "poppler-utils is not installed");
    // Sizes are cut off after two decimals, not rounded: 40 / 14 * 2.54 = 7.257 prints as 7.25,
    // and 30 / 14 * 2.54 = 5.442 as 5.44.
    static const InfoCase kCases[] = {
        {kUILanguageEnglish,
         0,
         {"Stitch Count: 40w x 30h", "Finished Size: 7.25 cm x 5.44 cm (14 ct./inch)",
          "# of colors: 3 Colors", "Cloth: Aida", "Cloth's Color: White"}},
        {kUILanguageJapanese,
         0,
         {"ステッチカウント: 40w x 30h", "出来上がりサイズ: 7.25 cm x 5.44 cm (14 ct./inch)",
          "色の数: 3 色", "布の種類: アイーダ", "布の色: White"}},
        {kUILanguageEnglish,
         1,
         {"Count: 40w x 30h", "Finished Size: 7.25 cm x 5.44 cm (14 ct./inch)",
          "# of colors: 3 Colors", nullptr, nullptr}},
        {kUILanguageJapanese,
         1,
         {"カウント: 40目 x 30段", "出来上がりサイズ: 7.25 cm x 5.44 cm (14 ct./inch)",
          "色の数: 3 色", nullptr, nullptr}},
    };
    for (const InfoCase& c : kCases) {
        SCOPED_TRACE(std::to_string(c.language) + "/" + std::to_string(c.style));
        YSetUILanguage(c.language);
        YStitch* v = TableChart();
        // The style sits above the lowest four bits of the field, so style 1 is stored as 16. The
        // assignment clears the other bits.
        v->chartInfo.cloth.style = static_cast<std::int16_t>(c.style << 4);
        const std::string pdf =
            PdfPath("info-" + std::to_string(c.language) + "-" + std::to_string(c.style) + ".pdf");
        Print(pdf);
        // Both are asserted because the words are read from page 2 with fixed positions. If the
        // block went below or beside the chart, each later check would fail without saying why.
        ASSERT_EQ(body_.placement, YPrintQXE::kOwnPage);
        ASSERT_EQ(body_.infoPage, 2);
        EXPECT_EQ(body_.widthStitches, 40);
        EXPECT_EQ(body_.heightStitches, 30);
        // On Aida a stitch covers one block, whatever threads per stitch say.
        EXPECT_NEAR(body_.finishedWidthCm, 40 / 14.0 * 2.54, 1e-9);
        // The body keeps the full value; only the printed text is cut to two decimals.
        EXPECT_NEAR(body_.finishedHeightCm, 30 / 14.0 * 2.54, 1e-9);
        const std::vector<Word> words = Words(pdf, 2);
        double y = kInfoTop;
        for (const char* line : c.lines) {
            if (!line) continue;
            EXPECT_EQ(LineAt(words, kBlockX - 10.0, y), line) << "at " << y;
            y += 4.0;
        }
        // LineAt accepts a line that starts too far right, so the left edge is checked separately
        // on its first word. "Stitch" also occurs in the table's "Cross Stitch" heading; Find
        // returns the one in the information block because that comes first on the page.
        const Word* first = Find(words, c.language == kUILanguageJapanese
                                            ? (c.style ? "カウント:" : "ステッチカウント:")
                                            : (c.style ? "Count:" : "Stitch"));
        ASSERT_NE(first, nullptr);
        EXPECT_NEAR(first->x0, kBlockX - 10.0, 0.5);
    }
}

// A countY of 0 means that the count across holds for both directions, and the line then shows one
// number; otherwise it shows W and H.
struct CountCase {
    std::int16_t cloth;
    int unit;
    float countX;
    float countY;
    const char* line;
};

// Both cloths store two threads per stitch: on Aida a stitch still covers one block.
TEST_F(InfoPdf, TheCountPartOfTheSizeLine) {
    Y_REQUIRE(printtest::HaveTools(), "poppler-utils is not installed");
    constexpr std::int16_t kAida = YStitch_ClothInfo::kAida;
    constexpr std::int16_t kLinen = YStitch_ClothInfo::kLinen;
    // Linen divides the threads by the count, with two threads to a stitch: 40 * 2 / 14 * 2.54 =
    // 14.51 cm, twice the Aida size. Counts per centimetre need no 2.54: 80 / 12 = 6.66 cm and 60
    // / 10 = 6 cm, printed without empty decimals.
    static const CountCase kCases[] = {
        {kAida, YStitch_ChartInfo::kPerInch, 14, 0,
         "Finished Size: 7.25 cm x 5.44 cm (14 ct./inch)"},
        {kAida, YStitch_ChartInfo::kPerInch, 14, 16,
         "Finished Size: 7.25 cm x 4.76 cm (W: 14 H: 16 ct./inch)"},
        {kAida, YStitch_ChartInfo::kPerCentimetre, 5.5f, 0,
         // "%2.2f" pads a shorter fraction with blanks.
         "Finished Size: 7.27 cm x 5.45 cm (5.5 linen thread/cm)"},
        {kLinen, YStitch_ChartInfo::kPerInch, 14, 0,
         "Finished Size: 14.51 cm x 10.88 cm (14 ct./inch)"},
        {kLinen, YStitch_ChartInfo::kPerCentimetre, 12, 10,
         "Finished Size: 6.66 cm x 6 cm (W: 12 H: 10 linen thread/cm)"},
    };
    for (const CountCase& c : kCases) {
        SCOPED_TRACE(c.line);
        YStitch* v = TableChart();
        v->chartInfo.cloth.clothKind = c.cloth;
        v->chartInfo.countUnit = static_cast<std::int16_t>(c.unit);
        v->chartInfo.cloth.countX = c.countX;
        v->chartInfo.cloth.countY = c.countY;
        const std::string pdf = PdfPath("count.pdf");
        Print(pdf);
        // The size is the second line of the block, one step of 4 mm below the first.
        EXPECT_EQ(LineAt(Words(pdf, 2), kBlockX - 10.0, kInfoTop + 4.0), c.line);
    }
}

TEST_F(InfoPdf, AnEmptyClothNameGivesTheClothKind) {
    Y_REQUIRE(printtest::HaveTools(), "poppler-utils is not installed");
    struct Cloth {
        std::int16_t kind;
        const char* name;
        const char* line;
    };
    static const Cloth kCloths[] = {{YStitch_ClothInfo::kLinen, "", "Cloth: Linen"},
                                    {YStitch_ClothInfo::kAida, "", "Cloth: Aida"},
                                    {YStitch_ClothInfo::kAida, "Belfast", "Cloth: Belfast"}};
    for (const Cloth& c : kCloths) {
        SCOPED_TRACE(c.line);
        YStitch* v = TableChart();
        v->chartInfo.cloth.clothKind = c.kind;
        v->chartInfo.clothName.AssignText(c.name);
        const std::string pdf = PdfPath("cloth.pdf");
        Print(pdf);
        // The cloth is the fourth line, three steps of 4 mm down. A name that isn't empty is
        // printed in place of the kind, as "Belfast" on Aida shows.
        EXPECT_EQ(LineAt(Words(pdf, 2), kBlockX - 10.0, kInfoTop + 12.0), c.line);
    }
}

TEST_F(InfoPdf, TheTableTitleAndRowTexts) {
    Y_REQUIRE(printtest::HaveTools(), "poppler-utils is not installed");
    for (int language : {kUILanguageEnglish, kUILanguageJapanese}) {
        SCOPED_TRACE(language);
        YSetUILanguage(language);
        YStitch* v = TableChart();
        const std::string pdf = PdfPath("table-" + std::to_string(language) + ".pdf");
        Print(pdf);
        const std::vector<Word> words = Words(pdf, 2);
        EXPECT_EQ(LineAt(words, kBlockX, kTitleY),
                  language == kUILanguageJapanese ? "カラーテーブル (DMC)" : "Color Table (DMC)");
        // The headings in the order TableChart adds them. They are expected in English under both
        // languages; only the table title changes.
        static const char* kHeaders[] = {"Cross Stitch", "Backstitch",      "Straight",
                                         "Cut Line",     "French Knot",     "Kloster Block",
                                         "Four-Sided",   "Algerian Eyelet", "Dove's Eye",
                                         "Woven Bar",    "Picot",           "Buttonhole Edging"};
        int header = 0;
        for (int i = 1; i <= v->colTable.GetCount(); ++i) {
            const YStitch_ColTable_Item* item = v->colTable.GetAt(i);
            const double top = RowTop(i - 1);
            if (item->IsHeader()) {
                // The index moves on only at a header, so a heading that is wrong or out of order
                // shows at its own row. The check for 12 after the loop catches headers that are
                // missing.
                EXPECT_EQ(LineAt(words, kBlockX + 1.2, top + 4.0), kHeaders[header++]) << i;
                continue;
            }
            const std::string name = item->threadName.CStr();
            const std::string count = "(" + std::to_string(item->count) + " ct)";
            // The text begins 6.25 mm right of the swatch's left edge and the count 13 mm after
            // that. For row 1 these are 90.7 and 103.7 mm, on the baseline 67.1 + 4.1 = 71.2 mm.
            // This line proves that name and count stand in the same row.
            EXPECT_EQ(LineAt(words, kBlockX + 1.2 + 6.25, top + 4.1), name + " " + count) << i;
            const Word* w = Find(words, name);
            ASSERT_NE(w, nullptr) << name;
            EXPECT_NEAR(w->x0, kBlockX + 1.2 + 6.25, 0.5) << name;
            // Counts 5 to 8 occur twice in the table, so Find may return the count of another row.
            // That does no harm, since only the horizontal place is compared and it is the same
            // for the whole column.
            const Word* c = Find(words, "(" + std::to_string(item->count));
            ASSERT_NE(c, nullptr) << count;
            EXPECT_NEAR(c->x0, kBlockX + 1.2 + 6.25 + 13.0, 0.5) << count;
        }
        EXPECT_EQ(header, 12);
    }
}

// A bead code of seven characters keeps at least the gap a four-digit code gets
// before its count, and every count of the table starts at one place.
TEST_F(InfoPdf, ALongCodeKeepsItsGapBeforeTheCount) {
    Y_REQUIRE(printtest::HaveTools(), "poppler-utils is not installed");
    YStitch* v = MakeChart(40, 30);
    v->chartInfo.cloth.paletteCode = kPaletteDelica;
    v->chartInfo.cloth.colorCount = 3;
    Header(v, YStitch_ColTable_Item::kCross);
    const char* names[] = {"DB0022L", "YPS0065", "1234"};
    for (const char* name : names)
        Row(v, 0, kRed, 8, name);
    const std::string pdf = PdfPath("table-codes.pdf");
    Print(pdf);
    const std::vector<Word> words = Words(pdf, body_.infoPage);
    const Word* shortCode = Find(words, "1234");
    ASSERT_NE(shortCode, nullptr);
    // The count of an ordinary table starts 13 mm after the start of the code, so the gap a short
    // code gets is 13 mm less the printed width of "1234". The longer codes have to keep at least
    // this much, apart from 0.3 mm for measuring.
    const double shortGap = 13.0 - (shortCode->x1 - shortCode->x0);
    std::vector<double> counts;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        // Without a gap the code and its count would be read back as one word, and the name alone
        // would not be found.
        const Word* w = Find(words, name);
        ASSERT_NE(w, nullptr) << "the code runs into its count";
        const Word* count = nullptr;
        // All three rows have the count 8, so the right one is picked by its lower edge. Rows lie
        // 5 mm apart, which makes half a millimetre enough to tell them apart.
        for (const Word& c : words)
            if (c.text == "(8" && std::abs(c.y1 - w->y1) < 0.5) count = &c;
        ASSERT_NE(count, nullptr);
        EXPECT_GE(count->x0 - w->x1, shortGap - 0.3);
        counts.push_back(count->x0);
    }
    for (double x : counts)
        EXPECT_NEAR(x, counts.front(), 0.3) << "the counts line up";
}

TEST_F(InfoPdf, SwatchesWithStripesFillAndMarks) {
    Y_REQUIRE(printtest::HaveTools(), "poppler-utils is not installed");
    TableChart();
    const std::string pdf = PdfPath("swatches.pdf");
    Print(pdf);
    const printtest::PageImage page(pdf, 2, kDpi, nullptr, false);
    ASSERT_TRUE(page.Loaded());
    // Row 1 ("321"): the palette's two stripes side by side, a black mark over them.
    const YDRect s1 = Swatch(1);
    const double midY = (s1.y1 + s1.y2) / 2;
    // The stripes are probed 0.35 mm in from the upper corners, inside the frame and away from the
    // mark in the middle.
    EXPECT_TRUE(Near(page.At(s1.x1 + 0.35, s1.y1 + 0.35), kStripeA)) << "first stripe";
    EXPECT_TRUE(Near(page.At(s1.x2 - 0.35, s1.y1 + 0.35), kStripeB)) << "second stripe";
    double box[4];
    EXPECT_EQ(Ink(page, {s1.x1 - 1, s1.y1 - 1, s1.x2 + 1, s1.y2 + 1}, kRed, box), 0)
        << "the stripes replace the colour";
    // Row 2 ("797"): filled in its colour, framed in the thin grid grey, a white vector mark.
    const YDRect s2 = Swatch(2);
    // The search goes 1 mm beyond the swatch on all sides, so a fill that is too large is noticed
    // as well as one that is too small.
    ASSERT_GT(Ink(page, {s2.x1 - 1, s2.y1 - 1, s2.x2 + 1, s2.y2 + 1}, kBlue, box), 0);
    EXPECT_NEAR(box[0], s2.x1, kTolerance);
    EXPECT_NEAR(box[1], s2.y1, kTolerance);
    EXPECT_NEAR(box[2], s2.x2, kTolerance);
    EXPECT_NEAR(box[3], s2.y2, kTolerance);
    // The rectangle is drawn in by 0.4 mm, so the white paper around the swatch can't be counted
    // as the mark.
    EXPECT_GT(Ink(page, {s2.x1 + 0.4, s2.y1 + 0.4, s2.x2 - 0.4, s2.y2 - 0.4}, 0xFFFFFF, box), 0)
        << "the mark contrasts with blue";
    // midY belongs to row 1, so 5 mm further down is the middle of row 2's swatch: 69.6 + 5 = 74.6
    // mm. The scan is a single row of samples across the left edge, where the frame's grey must
    // turn up.
    EXPECT_GT(Ink(page, {s2.x1 - 0.2, midY + 5.0, s2.x1 + 0.2, midY + 5.0}, 0x828282, box), 0)
        << "the frame";
    // Row 1's mark contrasts with its colour, over the stripes.
    EXPECT_GT(Ink(page, {s1.x1 + 0.4, s1.y1 + 0.4, s1.x2 - 0.4, s1.y2 - 0.4}, 0xFFFFFF, box), 0);
}

TEST_F(InfoPdf, MonochromeSwatchesAreGreyWithoutStripesAndLinesBlack) {
    Y_REQUIRE(printtest::HaveTools(), "poppler-utils is not installed");
    TableChart();
    ASSERT_TRUE(printer_.SetColorModeText("M"));
    const std::string pdf = PdfPath("mono.pdf");
    Print(pdf);
    const printtest::PageImage page(pdf, 2, kDpi, nullptr, false);
    ASSERT_TRUE(page.Loaded());
    // Grey is a weighted sum divided by 256. Both colours have just one channel above 0, so one
    // weight is enough: 77 * 220 / 256 gives 66 for red and 28 * 220 / 256 gives 24 for blue.
    const int red = (77 * 220) >> 8, blue = (28 * 220) >> 8;
    const YDRect s1 = Swatch(1), s2 = Swatch(2);
    // The comparison is exact because the points lie in a flat area. The grey is that of the row's
    // own colour; stripes would give two other values.
    EXPECT_EQ(page.At(s1.x1 + 0.35, s1.y1 + 0.35), RGB(red, red, red)) << "no stripes";
    EXPECT_EQ(page.At(s2.x1 + 0.35, s2.y1 + 0.35), RGB(blue, blue, blue));
    double box[4];
    EXPECT_EQ(Ink(page, Swatch(4), kGreen, box), 0);
    EXPECT_GT(Ink(page, Swatch(4), 0, box), 0) << "the back stitch sample in black";
}

TEST_F(InfoPdf, WithoutFillSwatchesAreOnlyFramedAndLinesBlack) {
    Y_REQUIRE(printtest::HaveTools(), "poppler-utils is not installed");
    TableChart();
    // Cleared after TableChart, which switches the fill on. The printer stays in colour here, so
    // the black lines come from this flag alone.
    body_.flags.Set(YPrintFlags::kFill, false);
    const std::string pdf = PdfPath("nofill.pdf");
    Print(pdf);
    const printtest::PageImage page(pdf, 2, kDpi, nullptr, false);
    ASSERT_TRUE(page.Loaded());
    double box[4];
    for (int row = 1; row <= 2; ++row) {
        const YDRect s = Swatch(row);
        // The point lies near the upper edge, left of the middle, where the mark leaves the swatch
        // empty. A filled swatch would show its colour there.
        EXPECT_EQ(page.At((s.x1 + s.x2) / 2 - 1.2, s.y1 + 0.6), 0xFFFFFFu) << row;
        EXPECT_GT(Ink(page, {s.x1 + 0.3, s.y1 + 0.3, s.x2 - 0.3, s.y2 - 0.3}, 0, box), 0)
            << "a black mark";
    }
    const YDRect line = Swatch(4);
    EXPECT_EQ(Ink(page, line, kGreen, box), 0);
    EXPECT_GT(Ink(page, line, 0, box), 0) << "the back stitch sample in black";
}

TEST_F(InfoPdf, LineSamplesByKind) {
    Y_REQUIRE(printtest::HaveTools(), "poppler-utils is not installed");
    TableChart();
    const std::string pdf = PdfPath("lines.pdf");
    Print(pdf);
    const printtest::PageImage page(pdf, 2, kDpi, nullptr, false);
    ASSERT_TRUE(page.Loaded());
    // With the fixture's mesh of 1.3 mm a stitch is 2.6 mm, and the inset is 2.6 * 0.125 * 2 =
    // 0.65 mm. The 4 mm swatch thus leaves a sample box of 2.7 mm. The lower limit of 0.1 mm
    // matters only for a very small mesh.
    const double inset = std::max(2 * 1.3 * 0.125 * 2, 0.1);
    const auto sampleBox = [&](int row) {
        const YDRect s = Swatch(row);
        return YDRect{s.x1 + inset, s.y1 + inset, s.x2 - inset, s.y2 - inset};
    };
    double box[4];
    // Plain back stitch: down the left edge, across the middle, down at the right + 0.25.
    const YDRect b = sampleBox(4);
    ASSERT_GT(Ink(page, {b.x1 - 1, b.y1 - 1, b.x2 + 1.5, b.y2 + 1}, kGreen, box), 0);
    // The stroke reaches 0.25 mm to each side of its path. On the right that comes on top of the
    // 0.25 mm by which the stroke itself stands outside the box, hence the two terms there and the
    // wider search rectangle.
    EXPECT_NEAR(box[0], b.x1 - 0.25, kTolerance);
    EXPECT_NEAR(box[1], b.y1, kTolerance);
    EXPECT_NEAR(box[2], b.x2 + 0.25 + 0.25, kTolerance);
    EXPECT_NEAR(box[3], b.y2, kTolerance);
    const double mid = (b.y1 + b.y2) / 2;
    EXPECT_TRUE(Near(page.At((b.x1 + b.x2) / 2, mid), kGreen)) << "the middle stroke";
    EXPECT_EQ(page.At((b.x1 + b.x2) / 2, b.y1 + 0.3), 0xFFFFFFu) << "nothing above it";
    // The dashed one (bits 101, period 3) leaves gaps along its strokes.
    const YDRect d = sampleBox(5);
    int inkAcross = 0, gapsAcross = 0;
    // The scan follows the middle stroke and begins 0.3 mm in, clear of the upright stroke on the
    // left. A solid line would give no gaps and a missing one no ink, so both counts must be above
    // 0.
    for (double x = d.x1 + 0.3; x < d.x2; x += 0.05) {
        const bool ink = Near(page.At(x, (d.y1 + d.y2) / 2), kGreen);
        inkAcross += ink;
        gapsAcross += !ink;
    }
    EXPECT_GT(inkAcross, 0);
    EXPECT_GT(gapsAcross, 0) << "dashes";
    // The patterned one reaches past the plain stroke's width.
    const YDRect p = sampleBox(6);
    EXPECT_GT(Ink(page, {p.x1 - 1, p.y1 - 1, p.x2 + 1.5, p.y2 + 1}, kGreen, box), 0);
    // The straight stitch as the back stitch, in its colour.
    const YDRect st = sampleBox(8);
    ASSERT_GT(Ink(page, {st.x1 - 1, st.y1 - 1, st.x2 + 1.5, st.y2 + 1}, kViolet, box), 0);
    EXPECT_NEAR(box[1], st.y1, kTolerance);
    EXPECT_NEAR(box[3], st.y2, kTolerance);
    // The cut line runs diagonally from the top-left to the bottom-right.
    const YDRect c = sampleBox(10);
    ASSERT_GT(Ink(page, {c.x1 - 1, c.y1 - 1, c.x2 + 1, c.y2 + 1}, kViolet, box), 0);
    EXPECT_NEAR(box[0], c.x1, 0.4);
    EXPECT_NEAR(box[1], c.y1, 0.4);
    EXPECT_NEAR(box[2], c.x2, 0.4);
    EXPECT_NEAR(box[3], c.y2, 0.4);
    EXPECT_EQ(page.At(c.x2 - 0.3, c.y1 + 0.3), 0xFFFFFFu) << "the top-right corner stays empty";
}

TEST_F(InfoPdf, EverySpecialtySampleIsDrawnInItsSampleBox) {
    Y_REQUIRE(printtest::HaveTools(), "poppler-utils is not installed");
    YStitch* v = TableChart();
    const std::string pdf = PdfPath("specialties.pdf");
    Print(pdf);
    const printtest::PageImage page(pdf, 2, kDpi, nullptr, false);
    ASSERT_TRUE(page.Loaded());
    for (int i = 1; i <= v->colTable.GetCount(); ++i) {
        const YStitch_ColTable_Item* item = v->colTable.GetAt(i);
        // Crosses, back stitches, the cut line and the straight stitch are left out; their samples
        // have different limits and are checked in the tests above.
        if (item->IsHeader() || item->stitchType < 2 || item->stitchType == 9 ||
            item->stitchType == 11)
            continue;
        SCOPED_TRACE(item->stitchType);
        const YDRect s = Swatch(i - 1);
        double box[4];
        // The search reaches 1 mm past the swatch so that a sample running over shows up in the
        // box, which may exceed the swatch by 0.2 mm only. Each specialty has a black header above
        // and below it, so no other violet comes into range. More than 10 samples means at least
        // two pixels.
        ASSERT_GT(Ink(page, {s.x1 - 1, s.y1 - 1, s.x2 + 1, s.y2 + 1}, kViolet, box), 10);
        EXPECT_GE(box[0], s.x1 - 0.2);
        EXPECT_GE(box[1], s.y1 - 0.2);
        EXPECT_LE(box[2], s.x2 + 0.2);
        EXPECT_LE(box[3], s.y2 + 0.2);
    }
}

TEST_F(InfoPdf, AChartWithoutRowsPrintsTheTitleAndRuleOnly) {
    Y_REQUIRE(printtest::HaveTools(), "poppler-utils is not installed");
    MakeChart(10, 10);
    const std::string pdf = PdfPath("empty.pdf");
    Print(pdf);
    ASSERT_EQ(body_.placement, YPrintQXE::kBelowChart);
    const std::vector<Word> words = Words(pdf, 1);
    EXPECT_NE(Find(words, "Table"), nullptr);
    // "ct)" is the last word of each colour row. The size line can't be mistaken for it, since
    // there the unit is part of the word.
    EXPECT_EQ(Find(words, "ct)"), nullptr);
}

TEST_F(InfoPdf, ALongTableRunsOverPagesOfWholeColumns) {
    Y_REQUIRE(printtest::HaveTools(), "poppler-utils is not installed");
    for (int language : {kUILanguageEnglish, kUILanguageJapanese}) {
        SCOPED_TRACE(language);
        YSetUILanguage(language);
        YStitch* v = MakeChart(20, 20);
        // The header and T1 to T299 make 300 rows, and 300 / 41 rounded up is 8 columns. Thread Tn
        // is row n + 1, so the fourth column ends with row 164, which is T163, and T164 opens the
        // second table page.
        Header(v, YStitch_ColTable_Item::kCross);
        for (int i = 1; i < 300; ++i)
            Row(v, 0, RGB(i % 256, 80, 160), i, ("T" + std::to_string(i)).c_str());
        const std::string pdf = PdfPath("long-" + std::to_string(language) + ".pdf");
        Print(pdf);
        // 301 rows need 8 columns of the 41 rows the room under the information
        // block holds; A4 holds 4 columns a page.
        EXPECT_EQ(body_.placement, YPrintQXE::kOwnPage);
        EXPECT_EQ(body_.TableColumnsDrawn(), 8);
        // Four columns take 4 * 43.5 = 174 mm of the 180 mm between the margins; a fifth would not
        // fit.
        EXPECT_EQ(body_.TableColumnsPerPage(), 4);
        EXPECT_EQ(body_.TablePages(), 2);
        EXPECT_EQ(body_.infoPage, 2);
        ASSERT_EQ(printtest::PageCount(pdf), 3);
        const int perColumn = static_cast<int>(body_.rowsPerTableColumn);
        ASSERT_EQ(perColumn, 41);
        const std::vector<Word> second = Words(pdf, 2), third = Words(pdf, 3);
        // Only the first word of the title is looked up, because words end at blanks; the Japanese
        // name is one word.
        const char* title = language == kUILanguageJapanese ? "カラーテーブル" : "Color";
        EXPECT_NE(Find(second, title), nullptr);
        EXPECT_NE(Find(third, title), nullptr);
        // Page 2: columns 1 to 4 (rows 1 to 164); page 3: columns 5 to 8.
        const double x2 = 15 + (180 - 4 * 43.5) / 2, x3 = x2;
        const Word* t1 = Find(second, "T1");
        ASSERT_NE(t1, nullptr);
        EXPECT_NEAR(t1->x0, x2 + 1.2 + 6.25, 0.5);
        const Word* t163 = Find(second, "T163");
        ASSERT_NE(t163, nullptr);
        EXPECT_NEAR(t163->x0, x2 + 3 * 43.5 + 1.2 + 6.25, 0.5);
        EXPECT_EQ(Find(second, "T164"), nullptr);
        const Word* t164 = Find(third, "T164");
        ASSERT_NE(t164, nullptr);
        EXPECT_NEAR(t164->x0, x3 + 1.2 + 6.25, 0.5);
        // Without the information block the title moves up to the top of the chart area. The rows
        // start 2 mm below it, and the text baseline lies 4.1 mm into the row.
        EXPECT_NEAR(t164->y1, kAreaTop + 2.0 + 4.1, 0.8) << "the first row under the title";
        EXPECT_NE(Find(third, "T299"), nullptr);
        EXPECT_EQ(Find(third, "Count:"), nullptr) << "the block is on the first table page only";
        EXPECT_EQ(LineAt(third, 90, 297 - 20 - 0.5), "3 / 3");
    }
}

TEST_F(InfoPdf, TheCommentOnTheInfoPageAndOnItsOwnPages) {
    Y_REQUIRE(printtest::HaveTools(), "poppler-utils is not installed");
    for (int language : {kUILanguageEnglish, kUILanguageJapanese}) {
        SCOPED_TRACE(language);
        YSetUILanguage(language);
        YStitch* v = MakeChart(10, 10);
        AddCommentRows(v, 3);
        const std::string pdf = PdfPath("comment-" + std::to_string(language) + ".pdf");
        Print(pdf);
        ASSERT_EQ(body_.placement, YPrintQXE::kBelowChart);
        ASSERT_EQ(body_.firstCommentPage, 1);
        const std::vector<Word> words = Words(pdf, 1);
        const std::string heading = language == kUILanguageJapanese ? "説明/コメント" : "Comment";
        const Word* h = Find(words, heading);
        ASSERT_NE(h, nullptr);
        const Word* first = nullptr;
        // The topmost "comment" is the first line of the text. The heading is not matched, as it
        // is written with a capital letter or in Japanese.
        for (const Word& w : words)
            if (w.text == "comment" && (!first || w.y0 < first->y0)) first = &w;
        ASSERT_NE(first, nullptr);
        EXPECT_GT(first->y0, h->y1) << "lines under the heading";
        EXPECT_NEAR(first->y1 - h->y1, 1.0 + 1.0 + 4.0, 1.2);
        EXPECT_NEAR(h->x0 - first->x0, 1.0, 0.5) << "the heading 1 mm in";
        // The block, as wide as the widest line measured at 9 pt (drawn at 7 pt),
        // is centred between the margins less 3 mm.
        double right = 0;
        for (const Word& w : words)
            if (std::abs(w.y1 - first->y1) < 0.5) right = std::max(right, w.x1);
        EXPECT_NEAR(first->x0 + (right - first->x0) * 9.0 / 7 / 2, 105.0, 1.0);
    }
    // The loop above ends in Japanese, and the check below looks for the English heading.
    YSetUILanguage(kUILanguageEnglish);
    YStitch* v = MakeChart(10, 10);
    AddCommentRows(v, 150);
    const std::string pdf = PdfPath("comment-pages.pdf");
    Print(pdf);
    ASSERT_TRUE(body_.flags.Has(YPrintFlags::kCommentPages));
    ASSERT_GT(body_.lastCommentPage, body_.firstCommentPage);
    const int perPage = body_.commentLinesPerPage;
    const std::vector<Word> second = Words(pdf, body_.firstCommentPage + 1);
    EXPECT_NE(Find(second, "Comment"), nullptr) << "every comment page has its heading";
    // Each comment line ends with its own number as a separate word, so the numbers show where the
    // page breaks: perPage is the last line of the first comment page and perPage + 1 the first
    // line of the next.
    EXPECT_NE(Find(second, std::to_string(perPage + 1)), nullptr);
    EXPECT_EQ(Find(second, std::to_string(perPage)), nullptr);
}

} // namespace
} // namespace printqxetest

namespace printqxetest {
namespace {

// The info page with every line kind and specialty sample, and a comment page,
// as the preview draws them, written to build/artifacts.
class InfoGallery : public InfoPdf {
protected:
    // The page drawn, and the part of it inside the millimetre rectangle written out.
    const YDIB* Render(int page, const char* name, const YDRect& part) {
        auto* view = Keep(new YPreview_Image);
        EXPECT_TRUE(view->Create({0, 0, 400, 300}, dlg_, 23010));
        view->job = &job_;
        job_.scale = 200;
        // The layout has to come before the page is chosen and drawn, since it decides which pages
        // exist and what they hold.
        Paginate();
        job_.currentPage = page;
        EXPECT_TRUE(view->RenderPage());
        const YDIB* p = view->Record()->base.D();
        const int x0 = Px(part.x1), x1 = Px(part.x2), y0 = Py(part.y1), y1 = Py(part.y2);
        std::vector<COLORREF> pixels;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                pixels.push_back(p->GetColor(x, y));
        EXPECT_TRUE(
            pngtest::WritePng(ytest::OutDir().string() + "/" + name, x1 - x0, y1 - y0, pixels));
        // The whole page is returned, not the part written out, so callers address it with Px and
        // Py in millimetres of paper. The picture belongs to the view, which Keep holds.
        return p;
    }
    // Picture pixel of a paper point in millimetres at 200 %.
    static int Px(double mm) { return 10 + static_cast<int>(mm * 1582 / 210.0); }
    // The page starts 10 pixels into the picture and has about 7.5 pixels to the millimetre. The
    // factors fit the scale of 200 set in Render; with another scale they would have to change.
    static int Py(double mm) { return 10 + static_cast<int>(mm * 2238 / 297.0); }
};

TEST_F(InfoGallery, InfoAndTablePage) {
    TableChart();
    const YDIB* p = Render(2, "chart_print_info_gallery.png", {50, 38, 140, 210});
    ASSERT_NE(p, nullptr);
    const YDRect s = Swatch(2);
    // The comparison is exact, unlike on the printed page: the point is a good two pixels inside
    // the swatch, in its flat fill.
    EXPECT_EQ(p->GetColor(Px(s.x1 + 0.3), Py(s.y1 + 0.3)), kBlue) << "the filled swatch";
}

TEST_F(InfoGallery, CommentPage) {
    YStitch* v = MakeChart(10, 10);
    AddCommentRows(v, 150);
    // Page 3 is the second comment page, as the chart is on page 1 and the comment starts on page
    // 2. It shows that a following page is drawn with heading and rule too.
    const YDIB* p = Render(3, "chart_print_comment_gallery.png", {15, 10, 195, 90});
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(body_.firstCommentPage, 2);
    // The rule under the heading is black across the block.
    int black = 0;
    // The rule is looked for in a band from 36.6 to 37.4 mm down, at the middle of the paper. One
    // black pixel in it is enough, so its exact thickness isn't fixed here.
    for (double y = 15 + 12 + 4 + 5 + 0.6; y < 15 + 12 + 4 + 5 + 1.4; y += 0.05)
        black += p->GetColor(Px(105), Py(y)) == 0u;
    EXPECT_GT(black, 0);
}

} // namespace
} // namespace printqxetest

namespace printqxetest {
namespace {

// Expected page numbers for one table length. The rows include the header, and the page count
// includes the one chart page.
struct TablePagesCase {
    const char* name;
    int rows;         // colour-table rows
    int commentLines; // 0: no comment
    int tablePages;
    int firstComment; // 0: none
    int pageCount;
};

class TablePages : public PrintChartTest, public ::testing::WithParamInterface<TablePagesCase> {};

// One 20 x 20 stitch chart page; the info page is page 2 whenever the table has
// a page of its own. Comment pages follow the last table page.
TEST_P(TablePages, FollowTheInfoPageAndComeBeforeTheComment) {
    const TablePagesCase& c = GetParam();
    YStitch* v = MakeChart(20, 20);
    // AddTableRows adds its header on top of the number given, so one is taken off to arrive at
    // c.rows.
    AddTableRows(v, c.rows - 1);
    if (c.commentLines > 0) AddComment(v, c.commentLines);
    Paginate();
    EXPECT_EQ(body_.TablePages(), c.tablePages);
    EXPECT_EQ(body_.firstCommentPage, c.firstComment);
    EXPECT_EQ(job_.pageCount, c.pageCount);
    // Checks all pages, so that the table pages form one unbroken run from infoPage on and neither
    // the chart page before nor a comment page after is taken for one.
    for (int page = 1; page <= job_.pageCount; ++page)
        EXPECT_EQ(body_.IsTablePage(page),
                  page >= body_.infoPage && page < body_.infoPage + c.tablePages)
            << page;
}

// Columns are rows / 41 rounded up, pages are columns / 4 rounded up: 160 rows give 4 and 1, 300
// give 8 and 2, 480 give 12 and 3. In the last case the chart is page 1, the table pages 2 and 3,
// and the comment pages 4 and 5. The names become part of the test names, so they must be unique
// and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Charts, TablePages,
    ::testing::Values(TablePagesCase{"Short", 10, 0, 1, 0, 1},
                      // Four table columns of 41 rows (all the room under the
                      // information block) fit one A4 page; eight need two, twelve three.
                      TablePagesCase{"FourColumns", 160, 0, 1, 0, 2},
                      TablePagesCase{"EightColumns", 300, 0, 2, 0, 3},
                      TablePagesCase{"TwelveColumns", 480, 0, 3, 0, 4},
                      TablePagesCase{"CommentAfterTheTable", 300, 100, 2, 4, 5}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace printqxetest
