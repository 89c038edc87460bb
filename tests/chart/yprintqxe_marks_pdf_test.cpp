// A chart with one colour for every charset of the mark table, the Symbol-font
// marks among them, printed to "Save as PDF" in both languages: every text
// after a mark keeps its own font (pdftotext reads it as written), and the
// Symbol font is used for the marks alone (pdffonts, pdftohtml); the preview
// draws the same.
#include "yprintqxe_fixture.h"

#include "foundation/yservices.h"
#include "frames/ypreview_image.h"
#include "imaging/ypalwin.h"
#include "window/ydc.h"
#include "window/ytextruns.h"
#include "window/ytextstyle.h"
#include "ytest_printer.h"
#include "ytest_require.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <regex>
#include <set>

namespace printqxetest {
namespace {

using Word = printtest::PdfWord;

// The page's words as lines: words whose bottoms lie within half a millimetre
// of each other, left to right, joined by blanks.
std::vector<std::string> TextLines(const std::string& pdf, int page) {
    std::vector<Word> words = printtest::PdfWords(pdf, page);
    std::sort(words.begin(), words.end(), [](const Word& a, const Word& b) {
        return std::abs(a.y1 - b.y1) > 0.5 ? a.y1 < b.y1 : a.x0 < b.x0;
    });
    std::vector<std::string> lines;
    double bottom = -10;
    for (const Word& w : words) {
        if (std::abs(w.y1 - bottom) > 0.5 || lines.empty()) {
            lines.push_back(w.text);
            bottom = w.y1;
        } else {
            lines.back() += " " + w.text;
        }
    }
    return lines;
}

bool HasLine(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(text) != std::string::npos;
    });
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines)
        all += "\n  " + line;
    return all;
}

// The families of the fonts pdffonts lists, of one page or (0) of every page.
std::set<std::string> Families(const std::string& pdf, int page = 0) {
    const std::string p = std::to_string(page);
    const std::string pages = page > 0 ? "-f " + p + " -l " + p + " " : "";
    std::set<std::string> families;
    for (const std::string& line :
         printtest::Lines(printtest::Output("pdffonts " + pages + "'" + pdf + "'"))) {
        const std::size_t plus = line.find('+'), blank = line.find(' ');
        if (plus != std::string::npos && plus < blank)
            families.insert(line.substr(plus + 1, blank - plus - 1));
    }
    return families;
}

bool UsesAny(const std::string& pdf, int page, const std::set<std::string>& families) {
    for (const std::string& f : Families(pdf, page))
        if (families.count(f)) return true;
    return false;
}

// What pdftohtml reads of each text drawn in one of the font families.
std::vector<std::string> TextsIn(const std::string& pdf, const std::set<std::string>& families) {
    const std::string xml = printtest::Output("pdftohtml -xml -i -stdout -q '" + pdf + "'");
    static const std::regex fontEntry("<fontspec id=\"([0-9]+)\"[^>]*family=\"[A-Z]+\\+([^\"]*)\"");
    std::set<std::string> fonts;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), fontEntry);
         it != std::sregex_iterator(); ++it)
        if (families.count((*it)[2].str())) fonts.insert((*it)[1]);
    static const std::regex text("<text [^>]*font=\"([0-9]+)\"[^>]*>(.*?)</text>");
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), text); it != std::sregex_iterator();
         ++it)
        if (fonts.count((*it)[1].str())) out.push_back((*it)[2]);
    return out;
}

struct MarkKind {
    const char* what;
    int number; // in the default marks
    COLORREF colour;
    const char* name;
    int count;
};

// One colour for each charset: a vector glyph, a symbol character, a letter and
// two Symbol-font marks, No. 228 last.
constexpr MarkKind kKinds[] = {
    {"vector", 1, RGB(220, 0, 0), "321", 12},
    {"Symbol font", 200, RGB(0, 0, 220), "797", 34},
    {"symbol character", 85, RGB(0, 160, 0), "699", 56},
    {"No. 228", 228, RGB(150, 0, 200), "550", 78},
    {"letter", 93, RGB(200, 120, 0), "310", 90},
};
constexpr int kKindCount = static_cast<int>(std::size(kKinds));

class MarkFonts : public PrintChartTest {
protected:
    void SetUp() override {
        PrintChartTest::SetUp();
        body_.palette = Keep(new YPalWin);
    }
    void TearDown() override {
        YSetUILanguage(0);
        PrintChartTest::TearDown();
    }
    // A 40 x 30 stitch Aida chart at 14 ct./inch, a cross of every colour in
    // the chart and a table row for each; the table below the chart or on a
    // page of its own.
    void MarkChart(bool ownPage = true) {
        YStitch* v = MakeChart(40, 30);
        YStitch_ChartInfo& info = v->chartInfo;
        info.countUnit = YStitch_ChartInfo::kPerInch;
        info.cloth.countX = 14;
        info.cloth.clothKind = YStitch_ClothInfo::kAida;
        info.cloth.paletteCode = kPaletteDMC;
        info.author.AssignText("Author");
        v->fabricColorLabel.AssignText("White");
        v->chartInfo.cloth.colorCount = kKindCount;
        YStitch_ColTable_Item* header = v->colTable.AddNew();
        ASSERT_NE(header, nullptr);
        header->color = 0;
        header->count = -1;
        for (int i = 0; i < kKindCount; ++i) {
            const MarkKind& k = kKinds[i];
            const YChar mark = YStitch_MarkTable::DefaultMark(k.number);
            YStitch_MarkTable_Item* e = v->markTable.Entry(i + 1);
            e->color = static_cast<std::int32_t>(k.colour);
            e->mark = mark;
            YADIB* set = v->GetEditImage();
            for (int p = 0; p < 4; ++p) {
                const int x = 4 * i + (p & 1), y = 4 + (p >> 1);
                set->D()->SetPixel(x, y, k.colour);
                set->A()->SetPixel(x, y, static_cast<std::uint32_t>(i + 1));
                set->B()->SetPixel(x, y, 0);
            }
            YStitch_ColTable_Item* row = v->colTable.AddNew();
            ASSERT_NE(row, nullptr);
            row->color = k.colour;
            row->count = k.count;
            row->threadName.AssignText(k.name);
            row->markCode = mark.code;
            row->markCharset = mark.charset;
        }
        body_.flags.Set(YPrintFlags::kFill, true);
        body_.flags.Set(YPrintFlags::kMark, true);
        body_.flags.Set(YPrintFlags::kMesh, true);
        body_.flags.Set(YPrintFlags::kSeparateTable, ownPage);
    }
    // The Symbol-font marks become letters of the Latin charset, in the chart and the table.
    void WithoutSymbolFontMarks() {
        YStitch* v = body_.view;
        for (int i = 1; i <= kKindCount; ++i) {
            YStitch_MarkTable_Item* e = v->markTable.Entry(i);
            if (e->mark.charset != kMarkSymbolFont) continue;
            e->mark.charset = kMarkLatin;
            for (int r = 1; r <= v->colTable.GetCount(); ++r)
                if (v->colTable.GetAt(r)->color == static_cast<std::uint32_t>(e->color))
                    v->colTable.GetAt(r)->markCharset = kMarkLatin;
        }
    }
    // The page as the preview draws it at 200 %, and the chart rectangle it had, in pixels.
    std::vector<COLORREF> Preview(int page, YRect* chart = nullptr) {
        auto* view = Keep(new YPreview_Image);
        EXPECT_TRUE(view->Create({0, 0, 400, 300}, dlg_, 23010));
        view->job = &job_;
        job_.scale = 200;
        Paginate();
        job_.currentPage = page;
        EXPECT_TRUE(view->RenderPage());
        const YDIB* p = view->Record()->base.D();
        width_ = p->Width();
        std::vector<COLORREF> pixels;
        for (int y = 0; y < p->Height(); ++y)
            for (int x = 0; x < p->Width(); ++x)
                pixels.push_back(p->GetColor(x, y));
        const YDRect& r = body_.layout.chartRect;
        if (chart) *chart = {Px(r.x1), Py(r.y1), Px(r.x2), Py(r.y2)};
        return pixels;
    }
    static int Px(double mm) { return 10 + static_cast<int>(mm * 1582 / 210.0); }
    static int Py(double mm) { return 10 + static_cast<int>(mm * 2238 / 297.0); }
    // The box of the pixels where two pictures differ; empty when none does.
    YRect Differences(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b,
                      const YRect* outside = nullptr) const {
        YRect box{INT_MAX, INT_MAX, -1, -1};
        for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
            if (a[i] == b[i]) continue;
            const int x = static_cast<int>(i) % width_, y = static_cast<int>(i) / width_;
            if (outside && x >= outside->left && x <= outside->right && y >= outside->top &&
                y <= outside->bottom)
                continue;
            box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
                   std::max(box.bottom, y)};
        }
        return box;
    }

    int width_ = 0;

    void Print(const std::string& pdf) {
        Paginate();
        std::remove(pdf.c_str());
        hl::PushFileDialogChoice(pdf);
        job_.PrintPages();
        EXPECT_EQ(job_.resultCode, YPrintJob::kResultPrinted);
    }
};

struct Expected {
    int page;
    const char* english;
    const char* japanese; // null: the English text in both languages
};

constexpr Expected kTexts[] = {
    {1, "Untitled", "無題"},
    {1, "Copyright (C)", nullptr},
    {1, "1 / 2", nullptr},
    {2, "Stitch Count: 40w x 30h", "ステッチカウント: 40w x 30h"},
    {2, "Finished Size: 7.25 cm x 5.44 cm (14 ct./inch)",
     "出来上がりサイズ: 7.25 cm x 5.44 cm (14 ct./inch)"},
    {2, "# of colors: 5 Colors", "色の数: 5 色"},
    {2, "Cloth: Aida", "布の種類: アイーダ"},
    {2, "Color Table (DMC)", "カラーテーブル (DMC)"},
    {2, "Cross Stitch", nullptr},
    {2, "321 (12 ct)", nullptr},
    {2, "797 (34 ct)", nullptr},
    {2, "699 (56 ct)", nullptr},
    {2, "550 (78 ct)", nullptr},
    {2, "310 (90 ct)", nullptr},
    {2, "2 / 2", nullptr},
};

TEST_F(MarkFonts, EveryTextAfterAMarkReadsAsWritten) {
    Y_REQUIRE(printtest::HaveTools(), "poppler-utils is not installed");
    for (int language : {kUILanguageEnglish, kUILanguageJapanese})
        for (bool ownPage : {true, false}) {
            SCOPED_TRACE(std::to_string(language) + (ownPage ? " own page" : " below the chart"));
            YSetUILanguage(language);
            MarkChart(ownPage);
            const std::string pdf = PdfPath("marks-" + std::to_string(language) + ".pdf");
            Print(pdf);
            ASSERT_EQ(body_.placement, ownPage ? YPrintQXE::kOwnPage : YPrintQXE::kBelowChart);
            ASSERT_EQ(printtest::PageCount(pdf), ownPage ? 2 : 1);
            const std::vector<std::string> pages[] = {
                TextLines(pdf, 1), ownPage ? TextLines(pdf, 2) : std::vector<std::string>()};
            for (const Expected& e : kTexts) {
                const bool pageNumber = std::string(e.english).find(" / ") != std::string::npos;
                if (pageNumber && !ownPage) continue;
                const int page = ownPage ? e.page : 1;
                const char* text =
                    language == kUILanguageJapanese && e.japanese ? e.japanese : e.english;
                EXPECT_TRUE(HasLine(pages[page - 1], text))
                    << "page " << page << " lacks \"" << text << "\"" << Joined(pages[page - 1]);
            }
            // Row and column numbers after the chart's marks.
            for (const char* number : {"10", "20", "30", "40"})
                EXPECT_TRUE(HasLine(pages[0], number)) << number;
        }
}

// The Symbol face's font is the one a print with the Symbol-font marks uses
// and the same print with letters for them does not.
TEST_F(MarkFonts, TheSymbolFontIsUsedForTheMarksAlone) {
    Y_REQUIRE(printtest::HaveTools(), "poppler-utils is not installed");
    for (int language : {kUILanguageEnglish, kUILanguageJapanese}) {
        SCOPED_TRACE(language);
        YSetUILanguage(language);
        MarkChart();
        AddComment(body_.view, 150);
        const std::string pdf = PdfPath("fonts-" + std::to_string(language) + ".pdf");
        Print(pdf);
        ASSERT_TRUE(body_.flags.Has(YPrintFlags::kCommentPages));
        ASSERT_GT(body_.firstCommentPage, 2);
        WithoutSymbolFontMarks();
        const std::string letters = PdfPath("letters-" + std::to_string(language) + ".pdf");
        Print(letters);
        std::set<std::string> symbol = Families(pdf);
        for (const std::string& f : Families(letters))
            symbol.erase(f);
        ASSERT_EQ(symbol.size(), 1u) << "the Symbol face's font";
        EXPECT_TRUE(UsesAny(pdf, 1, symbol)) << "the chart's marks";
        EXPECT_TRUE(UsesAny(pdf, 2, symbol)) << "the table's marks";
        for (int page = body_.firstCommentPage; page <= body_.lastCommentPage; ++page)
            EXPECT_FALSE(UsesAny(pdf, page, symbol)) << "comment page " << page;
        // Each Symbol-font text is one mark: a chart cell's or a swatch's.
        const std::vector<std::string> texts = TextsIn(pdf, symbol);
        EXPECT_EQ(texts.size(), 4u) << "two Symbol-font marks, in the chart and in the table";
        for (const std::string& t : texts)
            EXPECT_LE(t.size(), 3u) << "a single mark, not \"" << t << "\"";
    }
}

// The preview draws with the same canvas: with the Symbol-font marks turned into
// letters, the pages differ inside the chart and the table's swatch column alone.
TEST_F(MarkFonts, ThePreviewDrawsTheTextsAfterTheMarksInTheirOwnFont) {
    for (int language : {kUILanguageEnglish, kUILanguageJapanese}) {
        SCOPED_TRACE(language);
        YSetUILanguage(language);
        MarkChart();
        YRect chart{};
        const std::vector<COLORREF> marks[] = {Preview(1, &chart), Preview(2)};
        WithoutSymbolFontMarks();
        const std::vector<COLORREF> letters[] = {Preview(1), Preview(2)};
        const YRect page1 = Differences(marks[0], letters[0], &chart);
        EXPECT_LT(page1.right, page1.left)
            << "outside the chart from " << page1.left << "," << page1.top << " to " << page1.right
            << "," << page1.bottom;
        const YRect page2 = Differences(marks[1], letters[1]);
        ASSERT_GE(page2.right, page2.left) << "the swatches' marks differ";
        EXPECT_LT(page2.right - page2.left, Px(5) - Px(0)) << "wider than a swatch";
    }
}

// The width in pixels of a text measured in a fresh style at 40 pixels.
int TextWidth(YDC* dc, const YStr& text) {
    YTextStyle style(dc);
    style.SetPixelHeight(40);
    YRichText::Measure(dc, YSubStr::Of(text), &style);
    return style.box.right - style.box.left + 1;
}

// Each Symbol-font mark of a printed text closes its face: what follows it in
// the same text measures as after an explicit close, not as in the mark's face.
TEST_F(MarkFonts, TheTextAfterASymbolFontMarkIsInTheStylesOwnFace) {
    YClientDC screen(nullptr);
    YMemDC dc(&screen);
    for (const int number : {200, 228}) {
        SCOPED_TRACE(number);
        const YChar mark = YStitch_MarkTable::DefaultMark(number);
        ASSERT_EQ(mark.charset, kMarkSymbolFont);
        YStr printed, closed, open;
        YStitch_MarkTable::MarkToPrintText(mark, printed);
        printed.SetText("Hello World", true);
        closed.AppendRef(YTextRef::RichCode("FS"));
        closed.AppendChar(mark.code, mark.charset, true);
        open = closed;
        closed.AppendRef(YTextRef::RichCode("F"));
        closed.SetText("Hello World", true);
        open.SetText("Hello World", true);
        ASSERT_NE(TextWidth(&dc, open), TextWidth(&dc, closed)) << "the faces measure apart";
        EXPECT_EQ(TextWidth(&dc, printed), TextWidth(&dc, closed));
    }
}

} // namespace
} // namespace printqxetest
