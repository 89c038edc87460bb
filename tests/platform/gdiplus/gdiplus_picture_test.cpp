// Pictures on printer pages: recorded once, put down again, moved, through the clip.
#include "tests/platform/gdiplus/gdiplus_fixture.h"
#include "ytest_printer.h"
#include "ytest_require.h"

#include "platform/wingdi_print.h"
#include "platform/winpicture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace Gdiplus;
using Painting = std::function<void(GpGraphics*, int dpi)>;

constexpr ARGB kArgbRed = 0xFFFF0000;
constexpr ARGB kArgbBlue = 0xFF0000FF;

// Prints one page a drawing to a "Save as PDF" file on A4; false when it was not written.
bool PrintPages(const std::string& file, const std::vector<Painting>& pages) {
    std::remove(file.c_str());
    const DEVMODEW dm = printtest::DevMode(DMPAPER_A4, DMORIENT_PORTRAIT);
    HDC dc = CreateDCW(u"WINSPOOL", u"Save as PDF", nullptr, &dm);
    if (!dc) return false;
    const std::u16string out(file.begin(), file.end());
    DOCINFOW info{sizeof info, u"Pictures", out.c_str(), nullptr, 0};
    bool ok = StartDocW(dc, &info) >= 1;
    for (const Painting& draw : pages) {
        ok = ok && StartPage(dc) > 0;
        GpGraphics* g = nullptr;
        ok = ok && GdipCreateFromHDC(dc, &g) == Ok;
        if (ok) draw(g, GetDeviceCaps(dc, LOGPIXELSX));
        if (g) GdipDeleteGraphics(g);
        ok = ok && EndPage(dc) > 0;
    }
    ok = ok && EndDoc(dc) > 0;
    DeleteDC(dc);
    return ok;
}

int Cell(int dpi) {
    return dpi / 10;
}

// The device resolution on A4 and the device origin in its pixels from the paper's corner.
struct DevicePixels {
    int dpi = 0;
    POINT origin{0, 0};
};
DevicePixels DeviceOriginPixels() {
    const DEVMODEW dm = printtest::DevMode(DMPAPER_A4, DMORIENT_PORTRAIT);
    HDC dc = CreateDCW(u"WINSPOOL", u"Save as PDF", nullptr, &dm);
    if (!dc) return {};
    const DevicePixels device{
        GetDeviceCaps(dc, LOGPIXELSX),
        {GetDeviceCaps(dc, PHYSICALOFFSETX), GetDeviceCaps(dc, PHYSICALOFFSETY)}};
    DeleteDC(dc);
    return device;
}

// Millimetres from the paper's corner to the device origin on A4.
struct Offset {
    double x = 0;
    double y = 0;
};
Offset DeviceOrigin() {
    const DevicePixels device = DeviceOriginPixels();
    if (device.dpi <= 0) return {};
    return {device.origin.x * 25.4 / device.dpi, device.origin.y * 25.4 / device.dpi};
}

// The disc's and the stroke's colours: a mark of two colours, or of one.
struct Colours {
    ARGB disc = kArgbRed;
    ARGB stroke = kArgbBlue;
};
constexpr Colours kTwoColours{};
constexpr Colours kOneColour{kArgbBlue, kArgbBlue};

// A mark of a cell at (x, y): a disc and a thick stroke cut by the cell's clip, a thin
// outline of the cell and a one-pixel dot at its corner.
void DrawMark(GpGraphics* g, int x, int y, int cell, Colours colours = kTwoColours) {
    GraphicsState state = 0;
    GdipSaveGraphics(g, &state);
    GdipSetClipRectI(g, x, y, cell, cell, CombineModeIntersect);
    GpSolidFill* disc = nullptr;
    GdipCreateSolidFill(colours.disc, &disc);
    GdipFillEllipseI(g, disc, x + cell / 4, y + cell / 4, cell / 2, cell / 2);
    GdipDeleteBrush(disc);
    GpPen* thick = nullptr;
    GdipCreatePen1(colours.stroke, static_cast<REAL>(cell) / 6, UnitWorld, &thick);
    GdipDrawLineI(g, thick, x - cell / 2, y + cell, x + cell + cell / 2, y);
    GdipDeletePen(thick);
    GpPen* thin = nullptr;
    GdipCreatePen1(colours.stroke, 1, UnitPixel, &thin);
    GdipDrawRectangleI(g, thin, x + 1, y + 1, cell - 3, cell - 3);
    GdipDrawLineI(g, thin, x, y, x, y);
    GdipDeletePen(thin);
    GdipRestoreGraphics(g, state);
}

// The mark recorded in the cell at the origin.
YPicture* RecordMark(GpGraphics* g, int cell, Colours colours = kTwoColours) {
    const GpRect bounds{0, 0, cell, cell};
    if (YPicture_Begin(g, &bounds) != Ok) return nullptr;
    DrawMark(g, 0, 0, cell, colours);
    YPicture* picture = nullptr;
    EXPECT_EQ(YPicture_End(g, &picture), Ok);
    return picture;
}

// Cells of a 6 x 4 grid from 20 mm in, 1.5 cells apart; the clip halves the last column.
struct Grid {
    explicit Grid(int dpi) : cell(Cell(dpi)), origin(dpi * 20 * 10 / 254) {}
    int X(int column) const { return origin + column * cell * 3 / 2; }
    int Y(int row) const { return origin + row * cell * 3 / 2; }
    void Clip(GpGraphics* g) const {
        GdipSetClipRectI(g, 0, 0, X(5) + cell / 2, Y(4), CombineModeReplace);
    }
    int cell;
    int origin;
};

class PictureTest : public printtest::PrinterDcFixture {};

// A mark of one colour goes into the document as its outlines wherever it is placed, one of
// two colours as a form; either looks like the drawing it records. The reader cuts the straight
// drawing's clip where its edge falls on a pixel boundary (the first column's, which the PDF
// writer keeps exact) a pixel further out than it cuts a glyph, beyond the reach of one: the
// thick stroke's cut end there, up to 10 pixels in each of the 4 rows. A form is cut as the
// page is.
struct PictureRow {
    const char* name;
    Colours colours;
    int forms;     // in a document that places the mark 60 times
    int unmatched; // pixels at most, at 200 dpi
    // No key of a page's resources repeats. The program's pictures are mark glyphs, of one colour
    // each: a picture of two colours reaches no printed page, and its row leaves the keys be.
    bool keysOnce;
};
constexpr PictureRow kPictureRows[] = {
    {"one colour: outlines", kOneColour, 0, 4 * 10, true},
    {"two colours: a form, written once", kTwoColours, 1, 0, false},
};

TEST_F(PictureTest, PlacedPicturesLookLikeTheDrawingTheyRecord) {
    Y_REQUIRE(printtest::HaveTools(), "poppler-utils is not installed");
    for (const PictureRow& row : kPictureRows) {
        SCOPED_TRACE(row.name);
        const Colours colours = row.colours;
        const Painting direct = [&](GpGraphics* g, int dpi) {
            const Grid grid(dpi);
            grid.Clip(g);
            for (int r = 0; r < 4; ++r)
                for (int column = 0; column < 6; ++column)
                    DrawMark(g, grid.X(column), grid.Y(r), grid.cell, colours);
        };
        const Painting placed = [&](GpGraphics* g, int dpi) {
            const Grid grid(dpi);
            grid.Clip(g);
            YPicture* mark = RecordMark(g, grid.cell, colours);
            ASSERT_NE(mark, nullptr);
            for (int r = 0; r < 4; ++r)
                for (int column = 0; column < 6; ++column)
                    EXPECT_EQ(YPicture_Draw(g, mark, static_cast<REAL>(grid.X(column)),
                                            static_cast<REAL>(grid.Y(r))),
                              Ok);
            EXPECT_EQ(YPicture_Delete(mark), Ok);
        };
        const std::string pdf = printtest::OutPath("picture-placed.pdf");
        ASSERT_TRUE(PrintPages(pdf, {direct, placed}));
        const RECT crop{0, 0, 500, 500};
        const printtest::PageImage one(pdf, 1, 200, &crop, false), two(pdf, 2, 200, &crop, false);
        ASSERT_TRUE(one.Loaded() && two.Loaded());
        const RECT inside{1, 1, crop.right - 1, crop.bottom - 1};
        const int ink = one.Ink(inside);
        EXPECT_GT(ink, 3000) << "the marks were drawn";
        EXPECT_LE(one.Unmatched(two, inside), row.unmatched) << "of " << ink << " ink pixels";
        // Each one-pixel corner dot is there, at the device resolution: the pixel left of the
        // outline's top row and above its left side.
        const DevicePixels device = DeviceOriginPixels();
        const Grid grid(device.dpi);
        const POINT at = device.origin;
        const RECT cells{at.x + grid.X(0), at.y + grid.Y(0), at.x + grid.X(6), at.y + grid.Y(4)};
        const printtest::PageImage dots(pdf, 2, device.dpi, &cells, false);
        ASSERT_TRUE(dots.Loaded());
        for (int r = 0; r < 4; ++r)
            for (int column = 0; column < 6; ++column)
                EXPECT_EQ(dots.Pixel(at.x + grid.X(column), at.y + grid.Y(r)), RGB(0, 0, 255))
                    << "the dot of row " << r << ", column " << column;
        // The cell clip cuts the stroke on the left, the graphics' clip in the last column.
        double blue[4];
        ASSERT_TRUE(
            two.Box([](int r, int g, int b) { return b > 200 && r < 80 && g < 80; }, blue));
        const Offset offset = DeviceOrigin();
        const double mm = 25.4 / 10, left = 20 + offset.x, step = mm * 1.5;
        EXPECT_NEAR(blue[0], left, 0.3);
        EXPECT_NEAR(blue[2], left + 5 * step + mm / 2, 0.3);
    }
}

TEST_F(PictureTest, APictureIsWrittenOnceWhereverItGoes) {
    for (const PictureRow& row : kPictureRows) {
        SCOPED_TRACE(row.name);
        YPicture* mark = nullptr;
        const Painting record = [&](GpGraphics* g, int dpi) {
            mark = RecordMark(g, Cell(dpi), row.colours);
            ASSERT_NE(mark, nullptr);
        };
        const Painting place = [&](GpGraphics* g, int dpi) {
            const Grid grid(dpi);
            for (int i = 0; i < 30; ++i)
                EXPECT_EQ(YPicture_Draw(g, mark, static_cast<REAL>(grid.X(i % 6)),
                                        static_cast<REAL>(grid.Y(i / 6))),
                          Ok);
        };
        const std::string pdf = printtest::OutPath("picture-once.pdf");
        ASSERT_TRUE(PrintPages(pdf, {record, place, place}));
        EXPECT_EQ(printtest::FormCount(pdf), row.forms) << "60 places, one drawing";
        if (row.keysOnce) {
            EXPECT_EQ(printtest::RepeatedResourceKeys(pdf), 0);
        }
        // A picture outlives its document: the next one writes it again, once.
        const std::string next = printtest::OutPath("picture-next.pdf");
        ASSERT_TRUE(PrintPages(next, {place}));
        EXPECT_EQ(printtest::FormCount(next), row.forms);
        EXPECT_EQ(YPicture_Delete(mark), Ok);
        const Painting direct = [&](GpGraphics* g, int dpi) {
            DrawMark(g, 100, 100, Cell(dpi), row.colours);
        };
        const std::string none = printtest::OutPath("picture-none.pdf");
        ASSERT_TRUE(PrintPages(none, {direct}));
        EXPECT_EQ(printtest::FormCount(none), 0);
    }
}

// Mark k of a set of distinct marks of one colour, each inside the cell at (x, y): a disc
// inset by k pixels crossed by a stroke k pixels from the cell's top.
void DrawDisc(GpGraphics* g, int x, int y, int cell, int k, ARGB colour) {
    GpSolidFill* disc = nullptr;
    GdipCreateSolidFill(colour, &disc);
    GdipFillEllipseI(g, disc, x + k + 2, y + k + 2, cell - 2 * k - 4, cell - 2 * k - 4);
    GdipDeleteBrush(disc);
    GpPen* pen = nullptr;
    GdipCreatePen1(colour, 2, UnitPixel, &pen);
    GdipDrawLineI(g, pen, x + 2, y + k + 2, x + cell - 3, y + k + 2);
    GdipDeletePen(pen);
}

TEST_F(PictureTest, EqualDrawingsAreOneGlyph) {
    constexpr int kMarks = 8;
    constexpr ARGB kColours[] = {kArgbRed, kArgbBlue, 0xFF00A000};
    const Painting draw = [&](GpGraphics* g, int dpi) {
        const Grid grid(dpi);
        int place = 0;
        // Each mark recorded again in each colour, and put down twice.
        for (ARGB colour : kColours)
            for (int k = 0; k < kMarks; ++k) {
                const GpRect bounds{0, 0, grid.cell, grid.cell};
                ASSERT_EQ(YPicture_Begin(g, &bounds), Ok);
                DrawDisc(g, 0, 0, grid.cell, k, colour);
                YPicture* mark = nullptr;
                ASSERT_EQ(YPicture_End(g, &mark), Ok);
                for (int twice = 0; twice < 2; ++twice, ++place)
                    EXPECT_EQ(YPicture_Draw(g, mark, static_cast<REAL>(grid.X(place % 6)),
                                            static_cast<REAL>(grid.Y(place / 6))),
                              Ok);
                YPicture_Delete(mark);
            }
    };
    const std::string pdf = printtest::OutPath("picture-glyphs.pdf");
    ASSERT_TRUE(PrintPages(pdf, {draw}));
    const std::vector<std::string> glyphs = printtest::Type3Glyphs(pdf);
    EXPECT_EQ(glyphs.size(), std::size_t{kMarks}) << "a glyph for each mark, of every colour";
    EXPECT_EQ(std::set<std::string>(glyphs.begin(), glyphs.end()).size(), glyphs.size())
        << "no two glyphs draw alike";
}

TEST_F(PictureTest, PlacesFollowTheTransformAndTheMove) {
    Y_REQUIRE(printtest::HaveTools(), "poppler-utils is not installed");
    const Painting draw = [](GpGraphics* g, int dpi) {
        const int cell = Cell(dpi);
        // Clipped to where the mark goes, not to where it is recorded.
        GdipSetClipRectI(g, 0, 2 * dpi, dpi, dpi, CombineModeReplace);
        GdipTranslateWorldTransform(g, static_cast<REAL>(dpi), 0, MatrixOrderPrepend);
        YPicture* mark = RecordMark(g, cell);
        ASSERT_NE(mark, nullptr);
        GdipResetWorldTransform(g);
        // Recorded an inch in; put down two inches down from the page's origin instead.
        EXPECT_EQ(YPicture_Draw(g, mark, 0, static_cast<REAL>(2 * dpi)), Ok);
        YPicture_Delete(mark);
    };
    const std::string pdf = printtest::OutPath("picture-moved.pdf");
    ASSERT_TRUE(PrintPages(pdf, {draw}));
    const printtest::PageImage page(pdf, 1, 200);
    ASSERT_TRUE(page.Loaded());
    double red[4];
    ASSERT_TRUE(page.Box([](int r, int g, int b) { return r > 200 && g < 80 && b < 80; }, red));
    const Offset offset = DeviceOrigin();
    const double mm = 25.4 / 10;
    EXPECT_NEAR((red[0] + red[2]) / 2, offset.x + mm / 2, 0.3);
    EXPECT_NEAR((red[1] + red[3]) / 2, offset.y + 50.8 + mm / 2, 0.3);
}

TEST_F(PictureTest, RecordingLeavesThePageAndItsClipAlone) {
    Y_REQUIRE(printtest::HaveTools(), "poppler-utils is not installed");
    const Painting draw = [](GpGraphics* g, int dpi) {
        GdipSetClipRectI(g, 0, 0, dpi, dpi, CombineModeReplace);
        YPicture* mark = RecordMark(g, 2 * dpi); // drawn in the picture only, unclipped there
        ASSERT_NE(mark, nullptr);
        GpSolidFill* blue = nullptr;
        GdipCreateSolidFill(kArgbBlue, &blue);
        GdipFillRectangleI(g, blue, 0, 0, 3 * dpi, 3 * dpi);
        GdipDeleteBrush(blue);
        YPicture_Delete(mark);
    };
    const std::string pdf = printtest::OutPath("picture-clip.pdf");
    ASSERT_TRUE(PrintPages(pdf, {draw}));
    const printtest::PageImage page(pdf, 1, 100);
    ASSERT_TRUE(page.Loaded());
    double box[4];
    EXPECT_FALSE(page.Box([](int r, int g, int b) { return r > 200 && g < 80 && b < 80; }, box))
        << "the recorded disc is not on the page";
    ASSERT_TRUE(page.Box([](int r, int g, int b) { return b > 200 && r < 80 && g < 80; }, box));
    EXPECT_NEAR(box[2] - box[0], 25.4, 0.5) << "the clip of an inch is back";
    EXPECT_NEAR(box[3] - box[1], 25.4, 0.5);
}

TEST_F(PictureTest, CallsOutOfTurnAreRefused) {
    const Painting draw = [](GpGraphics* g, int dpi) {
        const GpRect bounds{0, 0, Cell(dpi), Cell(dpi)};
        const GpRect empty{0, 0, 0, 5};
        YPicture* picture = nullptr;
        EXPECT_EQ(YPicture_End(g, &picture), WrongState) << "not recording";
        EXPECT_EQ(YPicture_Begin(g, nullptr), InvalidParameter);
        EXPECT_EQ(YPicture_Begin(g, &empty), InvalidParameter);
        ASSERT_EQ(YPicture_Begin(g, &bounds), Ok);
        EXPECT_EQ(YPicture_Begin(g, &bounds), WrongState) << "one recording at a time";
        EXPECT_EQ(YPicture_End(g, nullptr), InvalidParameter);
        ASSERT_EQ(YPicture_End(g, &picture), Ok);
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(YPicture_End(g, &picture), WrongState);
        EXPECT_EQ(picture, nullptr);
        ASSERT_EQ(YPicture_Begin(g, &bounds), Ok);
        YPicture* other = nullptr;
        ASSERT_EQ(YPicture_End(g, &other), Ok);
        ASSERT_EQ(YPicture_Begin(g, &bounds), Ok);
        EXPECT_EQ(YPicture_Draw(g, other, 0, 0), WrongState) << "not into a recording";
        ASSERT_EQ(YPicture_End(g, &picture), Ok);
        EXPECT_EQ(YPicture_Draw(g, other, std::numeric_limits<REAL>::infinity(), 0),
                  InvalidParameter);
        EXPECT_EQ(YPicture_Draw(nullptr, other, 0, 0), InvalidParameter);
        EXPECT_EQ(YPicture_Delete(other), Ok);
        EXPECT_EQ(YPicture_Draw(g, other, 0, 0), InvalidParameter) << "deleted";
        EXPECT_EQ(YPicture_Delete(other), InvalidParameter);
        EXPECT_EQ(YPicture_Delete(picture), Ok);
        // A graphics deleted while it records takes the recording with it.
        EXPECT_EQ(YPicture_Begin(g, &bounds), Ok);
    };
    ASSERT_TRUE(PrintPages(printtest::OutPath("picture-turns.pdf"), {draw}));
}

class PicturePixels : public gdiplus_test::GdiplusTest {};

TEST_F(PicturePixels, GraphicsOfPixelsRecordNothing) {
    gdiplus_test::Pixels32 pixels(16, 16);
    GpGraphics* g = Graphics(pixels);
    ASSERT_NE(g, nullptr);
    const GpRect bounds{0, 0, 8, 8};
    EXPECT_EQ(YPicture_Begin(g, &bounds), NotImplemented);
    YPicture* picture = nullptr;
    EXPECT_EQ(YPicture_End(g, &picture), WrongState);
    EXPECT_EQ(YPicture_Delete(nullptr), InvalidParameter);
}

} // namespace
