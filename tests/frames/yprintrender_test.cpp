/*
 * Renders a job's page into the preview window's bitmap and checks the result pixel by pixel. The
 * fixture opens an office printer with unprintable edges, sets wider margins and hands the job to
 * a preview view; RenderPage then runs the body, and the tests read colours back from the recorded
 * picture. Paper positions are converted to pixels by the fixture, so expected places are stated
 * in hundredths of a millimetre. The job must have its printer and body set before a page is
 * rendered.
 */
#include "tests/frames/yprintfixture.h"

#include "frames/ypreview_image.h"
#include "platform/wingdi_print.h"
#include "tests/window/pngwrite.h"
#include "window/ydib.h"
#include "ytest_paths.h"
#include "ytest_printer.h"

#include <cmath>

namespace {

using namespace printjobtest;

class PreviewRender : public PrintTest {
protected:
    void SetUp() override {
        PrintTest::SetUp();
        hl::SetSystemPrinters({printtest::OfficeA4(true)});
        ASSERT_TRUE(printer_.Open(nullptr, Text("Office")));
        ASSERT_TRUE(printer_.SelectPaper("P", DMPAPER_A4));
        job_.printer = &printer_;
        job_.body = &body_;
        job_.pageCount = 3;
        // Each margin is wider than the printer's own 5, 10, 7 and 12 mm, so the drawable outline
        // lies clear inside the printable one and the two can be told apart by colour.
        ASSERT_TRUE(job_.SetMargins(20, 30, 25, 35));
        top_ = Top("top", {0, 0, 899, 699});
        view_ = new YPreview_Image;
        ASSERT_TRUE(view_->Create({0, 0, 880, 680}, top_, 23010));
        view_->job = &job_;
    }
    void TearDown() override {
        // The view goes before the base fixture takes down the desktop its parent window belongs
        // to. If set-up stopped early the pointer is still null, and deleting that does nothing.
        delete view_;
        PrintTest::TearDown();
    }
    // Null until the view has a record, so tests check the pointer before they read pixels.
    YDIB* Picture() const { return view_->Record() ? view_->Record()->base.D() : nullptr; }
    // Picture column or row of a paper position in hundredths of a millimetre.
    double PixelX(double x) const { return 10 + x * 791 / 21000; }
    // The 10 is the grey border in pixels, and the 29700 units of paper height cover 1119 pixels.
    // A height of 6000 thus falls on 10 + 226.06, about row 236.
    double PixelY(double y) const { return 10 + y * 1119 / 29700; }

    YPrinter printer_;
    SampleBody body_;
    YPrintJob job_;
    ywintest::WinProbe* top_ = nullptr;
    YPreview_Image* view_ = nullptr;
};

int Red(COLORREF c) {
    return GetRValue(c);
}
int Green(COLORREF c) {
    return GetGValue(c);
}
int Blue(COLORREF c) {
    return GetBValue(c);
}
// One channel must lead both others by more than 15. Grey, white and the dark page outline have
// equal channels and so match neither colour test.
bool Reddish(COLORREF c) {
    return Red(c) > Green(c) + 15 && Red(c) > Blue(c) + 15;
}
bool Bluish(COLORREF c) {
    return Blue(c) > Red(c) + 15 && Blue(c) > Green(c) + 15;
}

// The columns of a row (or rows of a column) whose colour matches.
template <typename Match>
std::vector<int> Along(const YDIB* p, bool row, int at, int from, int to, Match match) {
    // Both ends are included and hits come in rising order, so front and back are the first and
    // last matching pixels.
    std::vector<int> hits;
    for (int i = from; i <= to; ++i)
        if (match(row ? p->GetColor(i, at) : p->GetColor(at, i))) hits.push_back(i);
    return hits;
}

TEST_F(PreviewRender, A4AtFullScaleHasItsPixelSizeBorderAndOutlines) {
    // This body draws nothing on the page, so what is found there comes from the preview itself.
    RecordingBody quiet;
    job_.body = &quiet;
    ASSERT_TRUE(view_->RenderPage());
    const YDIB* p = Picture();
    ASSERT_NE(p, nullptr);
    // The page's 791 by 1119 pixels plus a 10-pixel border on each side give 811 by 1139. The page
    // outline therefore sits on columns 10 and 800 and rows 10 and 1128.
    EXPECT_EQ(p->Width(), 811);
    EXPECT_EQ(p->Height(), 1139);
    EXPECT_EQ(p->BitsPerPixel(), 24);
    EXPECT_EQ(job_.previewPageSize.width, 791);
    EXPECT_EQ(job_.previewPageSize.height, 1119);
    // The paper in hundredths of a millimetre, as the device's pixels give it.
    EXPECT_NEAR(job_.paperSize.width, 21000, 5);
    EXPECT_NEAR(job_.paperSize.height, 29700, 5);
    EXPECT_EQ(job_.previewOrigin.x, 10);
    EXPECT_EQ(job_.previewOrigin.y, 10);
    EXPECT_EQ(job_.dc, nullptr) << "the memory device context is gone";
    EXPECT_EQ(job_.graphics, nullptr);
    // The grey margin, the page outline and the white page.
    for (const YPoint at : {YPoint{0, 0}, YPoint{9, 500}, YPoint{810, 1138}, YPoint{400, 1130}})
        EXPECT_EQ(p->GetColor(at.x, at.y), RGB(140, 140, 140)) << at.x << "," << at.y;
    for (const YPoint at : {YPoint{10, 10}, YPoint{800, 500}, YPoint{400, 10}, YPoint{400, 1128}})
        EXPECT_EQ(p->GetColor(at.x, at.y), 0x404040u) << at.x << "," << at.y;
    EXPECT_EQ(p->GetColor(300, 300), 0xFFFFFFu);
    // The printable rectangle in light red, the drawable one in light blue.
    const int row = 600, column = 400;
    const auto red = Along(p, true, row, 11, 120, Reddish);
    ASSERT_FALSE(red.empty());
    EXPECT_NEAR(red.front(), PixelX(500), 1.0);
    const auto redTop = Along(p, false, column, 11, 120, Reddish);
    ASSERT_FALSE(redTop.empty());
    EXPECT_NEAR(redTop.front(), PixelY(1000), 1.0);
    // The drawable right edge, near pixel 707, is also inside this scan; the colour test skips it
    // and leaves the printable edge near 775.
    const auto redRight = Along(p, true, row, 700, 799, Reddish);
    ASSERT_FALSE(redRight.empty());
    EXPECT_NEAR(redRight.back(), PixelX(21000 - 700), 1.0);
    const auto blue = Along(p, true, row, 11, 120, Bluish);
    ASSERT_FALSE(blue.empty());
    EXPECT_NEAR(blue.front(), PixelX(2000), 1.0);
    const auto blueBottom = Along(p, false, column, 900, 1127, Bluish);
    ASSERT_FALSE(blueBottom.empty());
    EXPECT_NEAR(blueBottom.back(), PixelY(29700 - 3500), 1.0);
}

TEST_F(PreviewRender, BodyDrawsInHundredthsOfAMillimetreAndTextInPixels) {
    job_.currentPage = 2;
    ASSERT_TRUE(view_->RenderPage());
    const YDIB* p = Picture();
    ASSERT_NE(p, nullptr);
    // The filled square.
    const int middle = static_cast<int>(PixelY(6000));
    const auto square =
        Along(p, true, middle, 11, 799, [](COLORREF c) { return Red(c) > 180 && Green(c) < 60; });
    ASSERT_FALSE(square.empty());
    EXPECT_NEAR(square.front(), PixelX(4000), 1.0);
    EXPECT_NEAR(square.back(), PixelX(6000), 1.0);
    // The text: dark pixels from its left end, standing on its baseline.
    const auto dark = [](COLORREF c) { return Red(c) < 100 && Green(c) < 100 && Blue(c) < 100; };
    // Start values beyond any pixel, so the first dark one replaces both and a page without text
    // fails the checks below.
    int left = 10000, bottom = -1;
    // Searches from 90 to 105 mm, around the baseline at 100 mm. The text is capitals and a digit
    // with nothing hanging below the line, so its lowest dark pixel marks the baseline.
    for (int y = static_cast<int>(PixelY(9000)); y <= static_cast<int>(PixelY(10500)); ++y)
        for (int x : Along(p, true, y, 11, 600, dark)) {
            left = std::min(left, x);
            bottom = std::max(bottom, y);
        }
    EXPECT_NEAR(left, PixelX(3000), 3.0);
    EXPECT_NEAR(bottom, PixelY(10000), 2.0);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < p->Height(); ++y)
        for (int x = 0; x < p->Width(); ++x)
            pixels.push_back(p->GetColor(x, y));
    EXPECT_TRUE(pngtest::WritePng(ytest::OutDir().string() + "/frames_printpreview_page.png",
                                  p->Width(), p->Height(), pixels));
}

TEST_F(PreviewRender, ScaleResizesThePictureAndEveryStepTruncates) {
    // Truncating once at the end would give 1979 instead of 1977 for the width (210 x 3.77 x 2.5 =
    // 1979.25), so the sizes below tell the two ways apart.
    job_.scale = 250;
    ASSERT_TRUE(view_->RenderPage());
    // trunc(210 x 3.77) = 791, x 2.5 = 1977.5 -> 1977; trunc(297 x 3.77) = 1119 -> 2797.
    EXPECT_EQ(Picture()->Width(), 1977 + 20);
    EXPECT_EQ(Picture()->Height(), 2797 + 20);
    // Going back to 100 must restore 811 pixels, which shows that the size is worked out from the
    // paper and not from the previous picture.
    job_.scale = 100;
    ASSERT_TRUE(view_->RenderPage());
    EXPECT_EQ(Picture()->Width(), 811);
}

TEST_F(PreviewRender, NothingWithoutPrinterAndAGreyPictureWithoutBody) {
    YPrintJob bare;
    view_->job = &bare;
    EXPECT_FALSE(view_->RenderPage());
    view_->job = nullptr;
    EXPECT_FALSE(view_->RenderPage());
    view_->job = &job_;
    // False does not mean there is no picture here: with a printer the paper size is known, so a
    // bitmap of full size is made and left grey where the page would be.
    job_.body = nullptr;
    EXPECT_FALSE(view_->RenderPage());
    const YDIB* p = Picture();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Width(), 811);
    EXPECT_EQ(p->GetColor(300, 300), RGB(140, 140, 140));
}

TEST_F(PreviewRender, PageStartAndDrawRunForTheCurrentPage) {
    RecordingBody body;
    job_.body = &body;
    job_.currentPage = 3;
    // One render must give one start and one draw, both for page 3, with the phase already set to
    // preview when the body is called.
    ASSERT_TRUE(view_->RenderPage());
    EXPECT_EQ(body.started, (std::vector<int>{3}));
    EXPECT_EQ(body.drawn, (std::vector<int>{3}));
    EXPECT_EQ(body.phases, (std::vector<int>{YPrintJob::kPhasePreview}));
}

} // namespace
