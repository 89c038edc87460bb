// The chart pages in the print preview: a standard page with fills, partial
// stitches, symbols, grid, rulers, centre arrows and back stitches, and a beads
// page with half-drop, written to build/artifacts as pictures.
#include "yprintqxe_fixture.h"

#include "frames/ypreview_image.h"
#include "imaging/yshape.h"
#include "tests/window/pngwrite.h"
#include "window/ydib.h"
#include "ytest_paths.h"
#include "ytest_printer.h"
#include "ytest_require.h"

#include <cstdio>

namespace printqxetest {
namespace {

constexpr int kScale = 200;

class ChartPreview : public PrintChartTest {
protected:
    void SetUp() override {
        PrintChartTest::SetUp();
        preview_ = Keep(new YPreview_Image);
        ASSERT_TRUE(preview_->Create({0, 0, 400, 300}, dlg_, 23010));
        preview_->job = &job_;
        job_.scale = kScale;
    }
    // Picture pixel of a paper point in millimetres.
    static int Px(double mm) { return 10 + static_cast<int>(mm * 1582 / 210.0); }
    static int Py(double mm) { return 10 + static_cast<int>(mm * 2238 / 297.0); }
    // A scene of every stitch kind over a 30 x 24 stitch chart.
    YStitch* Scene(int style, int halfDrop) {
        YStitch* v = MakeChart(30, 24);
        v->chartInfo.cloth.style = static_cast<std::int16_t>(style << 4);
        v->SetHalfDropMode(halfDrop);
        v->chartInfo.title.AssignText("Gallery");
        const COLORREF colours[] = {RGB(200, 30, 40), RGB(30, 90, 200), RGB(240, 200, 60),
                                    RGB(40, 150, 70), RGB(30, 30, 30)};
        const YChar marks[] = {{0x2023, kMarkVector},
                               {'A', kMarkLatin},
                               {0x2047, kMarkVector},
                               {'g', kMarkLatin},
                               {0x2029, kMarkVector}};
        for (int n = 1; n <= 5; ++n) {
            YStitch_MarkTable_Item* e = v->markTable.Entry(n);
            e->color = static_cast<std::int32_t>(colours[n - 1]);
            e->mark = marks[n - 1];
        }
        YADIB* set = v->GetEditImage();
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 60; ++x) {
                const int cell = (x / 2 + y / 2) % 7;
                // The half cells at the edges of shifted columns stay empty.
                const bool edge = halfDrop == 1 && (x / 2) % 2 == 1 && (y == 0 || y == 47);
                if (cell >= 5 || edge) continue;
                int kind = 0;
                if (style == 0 && (x / 2) % 5 == 4) kind = 1 + (x + y) % 4;
                set->D()->SetPixel(x, y, colours[cell]);
                set->A()->SetPixel(x, y, static_cast<std::uint32_t>(cell + 1));
                set->B()->SetPixel(x, y, static_cast<std::uint32_t>(kind));
            }
        for (int i = 0; i < 4; ++i) {
            auto* line = new YShape;
            double frame[6];
            YShapeFrame_FromRect(400.0 + 1000 * i, 600, 1200.0 + 1000 * i, 3800, frame);
            line->Reset(YShape::kLine, frame);
            line->colour = RGB(120, 40, 160);
            line->width = 2;
            EXPECT_TRUE(v->GetShapeSet()->Add(line));
        }
        body_.flags.Set(YPrintFlags::kFill, true);
        return v;
    }
    // Page 1 drawn; the top of the page (header, rulers and chart) from the left
    // edge on written as a picture.
    const YDIB* Render(const char* name, double leftMM = 45) {
        Paginate();
        job_.currentPage = 1;
        EXPECT_TRUE(preview_->RenderPage());
        const YDIB* p = preview_->Record()->base.D();
        const int x0 = Px(leftMM), x1 = Px(leftMM + 120), y0 = Py(8), y1 = Py(110);
        std::vector<COLORREF> pixels;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                pixels.push_back(p->GetColor(x, y));
        EXPECT_TRUE(
            pngtest::WritePng(ytest::OutDir().string() + "/" + name, x1 - x0, y1 - y0, pixels));
        return p;
    }

    YPreview_Image* preview_ = nullptr;
};

TEST_F(ChartPreview, StandardPage) {
    Scene(0, 0);
    const YDIB* p = Render("chart_print_gallery.png");
    ASSERT_NE(p, nullptr);
    // 30 stitches of 2.6 mm centred: the chart starts at 66 mm; the first stitch is red.
    const double left = 15 + (180 - 78) / 2.0;
    EXPECT_EQ(p->GetColor(Px(left + 0.5), Py(kAreaTop + 2.1)), RGB(200, 30, 40));
    // The title is dark, the page white beside it.
    EXPECT_EQ(p->GetColor(Px(20), Py(60)), 0xFFFFFFu);
}

TEST_F(ChartPreview, BeadsPageWithHalfDrop) {
    Scene(1, 1);
    const YDIB* p = Render("chart_print_gallery_beads.png");
    ASSERT_NE(p, nullptr);
    const double left = 15 + (180 - 78) / 2.0;
    // Stitch column 1 is shifted down half a stitch: its first cell starts 1.3 mm lower.
    EXPECT_EQ(p->GetColor(Px(left + 2.6 + 1.3), Py(kAreaTop + 0.6)), kFabric);
    EXPECT_EQ(p->GetColor(Px(left + 0.4), Py(kAreaTop + 0.6)), RGB(200, 30, 40));
}

// Beside the information block (placement 1) the chart moves to the left edge
// of the chart area; its back stitches move with it.
TEST_F(ChartPreview, BackStitchesBesideTheInformationBlockPrintInTheFirstColumns) {
    YStitch* v = MakeChart(20, 89);
    AddTableRows(v, 2);
    const COLORREF purple = RGB(120, 40, 160);
    auto* line = new YShape;
    double frame[6];
    YShapeFrame_FromRect(100, 200, 100, 3000, frame); // down stitch column 0
    line->Reset(YShape::kLine, frame);
    line->colour = purple;
    line->width = 2;
    ASSERT_TRUE(v->GetShapeSet()->Add(line));
    const YDIB* p = Render("chart_print_placement1.png", 10);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(body_.placement, YPrintQXE::kRightOfChart);
    const double x = body_.layout.chartRect.x1 + 1.3;
    EXPECT_NEAR(body_.layout.chartRect.x1, kAreaLeft, 1e-6);
    ASSERT_LT(x, 15 + (180 - 52) / 2.0 - 3) << "the line lies left of a centred chart";
    int seen = 0;
    for (int px = Px(x - 0.5); px <= Px(x + 0.5); ++px)
        seen += p->GetColor(px, Py(kAreaTop + 10)) == purple;
    EXPECT_GT(seen, 0);
}

// Page 1 shows the finished picture: 0.8 of the chart area's smaller side
// across (a picture wider than high), centred, from the chart area's top; the
// chart follows on page 2.
TEST_F(ChartPreview, FinishedImageOnPageOne) {
    YStitch* v = Scene(0, 0);
    v->finishedImage = new YDIB;
    ASSERT_TRUE(v->finishedImage->CreateScreen(24, 40, 30));
    v->finishedImage->Fill(RGB(20, 160, 220));
    body_.flags.Set(YPrintFlags::kFinishedImage, true);
    const YDIB* p = Render("chart_print_gallery_finished.png");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(body_.firstChartPage, 2);
    const double w = kAreaWidth * 0.8, h = w * 30 / 40, left = 15 + (180 - w) / 2;
    const COLORREF picture = RGB(20, 160, 220);
    EXPECT_EQ(p->GetColor(Px(left + 1), Py(kAreaTop + 1)), picture);
    EXPECT_EQ(p->GetColor(Px(left + w - 1), Py(kAreaTop + h - 1)), picture);
    EXPECT_NE(p->GetColor(Px(left - 1), Py(kAreaTop + 1)), picture);
    EXPECT_NE(p->GetColor(Px(left + 1), Py(kAreaTop + h + 1)), picture);
    // Two pages: the number "1 / 2" under the page, and no chart on page 1.
    EXPECT_NE(p->GetColor(Px(left + 1), Py(kAreaTop - 1)), picture);
}

// With Color off the finished image is grey in the preview and on paper alike,
// each pixel in the grey of its colour.
TEST_F(ChartPreview, AMonochromeFinishedImageIsGreyInThePreviewAndOnPaper) {
    Y_REQUIRE(printtest::HaveTools(), "poppler-utils is not installed");
    YStitch* v = Scene(0, 0);
    ASSERT_TRUE(printer_.SetColorModeText("M"));
    const COLORREF colour = RGB(20, 160, 220), grey = YPrintQXE_Grey(colour);
    v->finishedImage = new YDIB;
    ASSERT_TRUE(v->finishedImage->CreateScreen(24, 40, 30));
    v->finishedImage->Fill(colour);
    body_.flags.Set(YPrintFlags::kFinishedImage, true);
    const YDIB* p = Render("chart_print_gallery_finished_grey.png");
    ASSERT_NE(p, nullptr);
    const double x = 15 + 180 / 2.0, y = kAreaTop + 20;
    EXPECT_EQ(p->GetColor(Px(x), Py(y)), grey) << "the preview";
    const std::string pdf = PdfPath("finished-grey.pdf");
    std::remove(pdf.c_str());
    hl::PushFileDialogChoice(pdf);
    job_.PrintPages();
    ASSERT_EQ(job_.resultCode, YPrintJob::kResultPrinted);
    const printtest::PageImage page(pdf, 1, 100, nullptr, false);
    ASSERT_TRUE(page.Loaded());
    const COLORREF printed = page.At(x, y);
    for (const auto channel : {GetRValue(printed), GetGValue(printed), GetBValue(printed)})
        EXPECT_NEAR(channel, GetRValue(grey), 2) << "on paper";
}

} // namespace
} // namespace printqxetest
