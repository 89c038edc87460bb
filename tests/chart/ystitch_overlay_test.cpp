// The overlay's cases one by one: the texture blit and its tint, the texture
// squares, which overlay a paint draws, texture sizes by zoom, partial stitches
// in both modes, mark boxes, mixed cells and half-drop sampling.
#include "ystitch_overlay_fixture.h"

#include "window/ymarkfont.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace overlaytest {
namespace {

// A grey picture of the texture picture's size whose value at (x, y) is f(x, y).
template <class F> void Synthetic(YDIB* texture, F f) {
    // The size just holds the squares: the widest ends at column 121 with its thread square 42
    // further on, at 163, and the lowest ends at row 35 + 76 = 111.
    ASSERT_TRUE(texture->Allocate(8, 164, 112));
    for (int y = 0; y < 112; ++y)
        for (int x = 0; x < 164; ++x)
            texture->SetPixel(x, y, static_cast<std::uint32_t>(f(x, y)));
}

TEST(StitchTint, AddsThirtyBelow226AndScalesEachChannel) {
    // The expected values fit a grey raised by 30, multiplied by the channel, divided by 256 and
    // cut: 100 becomes 130, and 255 * 130 / 256 gives 129.
    EXPECT_EQ(YStitch_Tint(100, RGB(255, 255, 255)), RGB(129, 129, 129));
    // From 226 up the raised value would pass 255, so it counts as 255: 128 * 255 / 256 gives 127.
    EXPECT_EQ(YStitch_Tint(226, RGB(255, 128, 2)), RGB(254, 127, 1));
    EXPECT_EQ(YStitch_Tint(255, RGB(255, 128, 2)), RGB(254, 127, 1));
    // The last value that is raised reaches exactly 255 and so gives the same colour as the two
    // above.
    EXPECT_EQ(YStitch_Tint(225, RGB(255, 128, 2)), RGB(254, 127, 1));
    // One step lower the grey is 254 and the red channel drops to 253, which shows that the limit
    // starts at the right place.
    EXPECT_EQ(YStitch_Tint(224, RGB(255, 128, 2)), RGB(253, 127, 1));
    EXPECT_EQ(YStitch_Tint(0, RGB(255, 100, 0)), RGB(29, 11, 0));
}

TEST(StitchTexture, SquaresOfEveryLevelAndBand) {
    struct Case {
        int level;
        // The square in band 0; the other bands repeat it 38 rows lower each.
        YRect linen;
    };
    // The edge grows from 4 pixels at level 2 to 16 at level 8. From 9 on the same 20-pixel square
    // serves, however large the zoom.
    const Case cases[] = {{2, {1, 1, 4, 4}},      {3, {1, 6, 6, 11}},     {4, {22, 1, 29, 8}},
                          {5, {1, 13, 10, 22}},   {6, {1, 24, 12, 35}},   {7, {51, 1, 64, 14}},
                          {8, {51, 16, 66, 31}},  {9, {102, 1, 121, 20}}, {14, {102, 1, 121, 20}},
                          {40, {102, 1, 121, 20}}};
    for (const Case& c : cases)
        for (int band = 0; band < 3; ++band) {
            const YRect r = YStitch_TextureRect(c.level, band);
            EXPECT_EQ(r.left, c.linen.left) << c.level;
            EXPECT_EQ(r.right, c.linen.right) << c.level;
            EXPECT_EQ(r.top, c.linen.top + 38 * band) << c.level << " band " << band;
            EXPECT_EQ(r.bottom, c.linen.bottom + 38 * band) << c.level << " band " << band;
        }
    // Level 1 has no usable square; a rectangle of zeros meets this too.
    const YRect none = YStitch_TextureRect(1, 0);
    EXPECT_LT(none.right - none.left, 1);
}

// The blit of a 4 by 4 square at x 10 onto 4 by 4 pixels: thread values 6 to 254
// take the thread colour, the fabric value (here 5, 255 and 0) the fabric texture.
TEST(StitchTexture, ThreadValuesOutsideSixTo254ShowTheFabric) {
    YDIB texture;
    // The values lie on both sides of each limit: 5 and 255 fall outside, 6 and 254 are the
    // outermost that count as thread.
    const int thread[4] = {5, 255, 6, 254};
    Synthetic(&texture, [&](int x, int y) {
        // The thread offset is 10, so the thread square of source column 10 is read from column
        // 20. The fabric at offset 0 differs from row to row, so a wrong row would show.
        if (x >= 20 && x < 24) return thread[x - 20];
        return x >= 10 && x < 14 ? 40 + y : 0;
    });
    YDIB target;
    ASSERT_TRUE(target.Allocate(24, 6, 6));
    target.Fill(0x123456);
    const COLORREF red = RGB(200, 0, 0), green = RGB(0, 160, 0);
    YStitch_BlitTexture(&target, red, green, &texture, 10, 0, true, {1, 1, 4, 4}, {10, 2, 13, 5});
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            // The source square starts at row 2, so row i of the fabric holds 40 + 2 + i.
            const int v = thread[j];
            const COLORREF want =
                v >= 6 && v <= 254 ? YStitch_Tint(v, red) : YStitch_Tint(40 + 2 + i, green);
            EXPECT_EQ(target.GetColor(1 + j, 1 + i), want) << j << "," << i;
        }
    // The blit covers pixels 1 to 4, so the outer ring of the target keeps its filling.
    EXPECT_EQ(target.GetColor(0, 0), 0x123456u);
    EXPECT_EQ(target.GetColor(5, 5), 0x123456u);
    // Without the thread flag every pixel is fabric.
    YStitch_BlitTexture(&target, red, green, &texture, 10, 0, false, {1, 1, 4, 4}, {10, 2, 13, 5});
    // This pixel had thread value 6 and was red before; now it shows the fabric value of row 2,
    // which is 42.
    EXPECT_EQ(target.GetColor(3, 1), YStitch_Tint(42, green));
}

// A 20-pixel square stretched to 28: the source position is the real ratio times
// the offset, cut toward zero; pixels outside the picture or the clip stay.
TEST(StitchTexture, StretchesAtTheRealRatioAndWritesOnlyInside) {
    YDIB texture;
    // Neighbouring pixels differ by 7 across and 3 down, so a source position off by one gives
    // another colour.
    Synthetic(&texture, [](int x, int y) { return (x * 7 + y * 3) % 200; });
    YDIB target;
    ASSERT_TRUE(target.Allocate(24, 30, 30));
    target.Fill(0);
    // The square begins two columns left of the target and ends one row below it, so the blit must
    // cut it and still count its source offsets from the uncut corner.
    const YRect clip{0, 0, 25, 29};
    YStitch_BlitTexture(&target, 0, RGB(255, 255, 255), &texture, 0, 0, false, {-2, 3, 25, 30},
                        {102, 1, 121, 20}, &clip);
    for (int i = 3; i < 30; ++i)
        for (int j = 0; j < 30; ++j) {
            // Column 0 is already 2 pixels into the square: 2 * 20 / 28 is 1.43, so it reads
            // source column 103. Column 25 is 27 in and reads 121, the last one.
            const int sx = 102 + static_cast<int>((j + 2) * (20.0 / 28));
            const int sy = 1 + static_cast<int>((i - 3) * (20.0 / 28));
            // Columns 26 to 29 lie beyond the square and keep the black they were filled with.
            const COLORREF want =
                j <= 25 ? YStitch_Tint((sx * 7 + sy * 3) % 200, RGB(255, 255, 255)) : 0;
            ASSERT_EQ(target.GetColor(j, i), want) << j << "," << i;
        }
    // A source past the picture's last column reads up to that column only.
    YStitch_BlitTexture(&target, 0, RGB(255, 255, 255), &texture, 0, 0, false, {0, 0, 9, 0},
                        {160, 0, 169, 0});
    // The source would end at column 169 while the picture ends at 163, so the last target pixel
    // repeats column 163.
    EXPECT_EQ(target.GetColor(9, 0), YStitch_Tint((163 * 7) % 200, RGB(255, 255, 255)));
    EXPECT_EQ(target.GetColor(0, 0), YStitch_Tint((160 * 7) % 200, RGB(255, 255, 255)));
}

TEST(StitchTexture, AnEmptyTexturePictureDrawsNothing) {
    // The texture is left without any pixels on purpose.
    YDIB texture, target;
    ASSERT_TRUE(target.Allocate(24, 4, 4));
    target.Fill(0x010203);
    YStitch_BlitTexture(&target, 0, 0, &texture, 0, 0, true, {0, 0, 3, 3}, {1, 1, 4, 4});
    // The point lies inside the blit's rectangle, so any writing would have changed it.
    EXPECT_EQ(target.GetColor(2, 2), 0x010203u);
}

TEST(StitchOverlay, ModeFollowsTheFlagsLevelAndZoom) {
    // The view is never opened: the mode is worked out from the flags, the level and the zoom,
    // without a window or picture.
    YStitch v;
    struct Case {
        std::uint16_t flags;
        int level;
        double zx, zy;
        YStitch::OverlayMode mode;
    };
    // Level 2 is enough for textures whatever the zoom, as the last case at zoom 1 shows. Marks
    // need both zooms above 2, so 4 by 2 gives none, and a real view at level 1 falls back to
    // marks when the zoom allows them.
    const Case cases[] = {
        {YStitch::kRealView | YStitch::kShowMarks, 2, 2, 2, YStitch::kOverlayTextures},
        {YStitch::kRealView | YStitch::kShowMarks, 1, 1, 1, YStitch::kOverlayNone},
        {YStitch::kRealView | YStitch::kShowMarks, 1, 3, 3, YStitch::kOverlayMarks},
        {YStitch::kShowMarks, 14, 2, 2, YStitch::kOverlayNone},
        {YStitch::kShowMarks, 0, 2.01, 2.01, YStitch::kOverlayMarks},
        {YStitch::kShowMarks, 0, 4, 2, YStitch::kOverlayNone},
        {0, 0, 8, 8, YStitch::kOverlayNone},
        {YStitch::kRealView, 9, 1, 1, YStitch::kOverlayTextures},
    };
    for (const Case& c : cases) {
        v.viewFlags = c.flags;
        v.realViewLevel = c.level;
        v.SetZoomXY(c.zx, c.zy);
        EXPECT_EQ(v.GetOverlayMode(), c.mode) << c.flags << " " << c.level << " " << c.zx;
    }
}

class StitchOverlayTest : public OverlayTest {
protected:
    // The view's pixel at a screen point of a render.
    static COLORREF At(const std::vector<COLORREF>& p, YStitch* v, int x, int y) {
        // The list must come from Pixels of the same view at its present size, since the row
        // length is taken from the view.
        return p[static_cast<std::size_t>(y * (v->GetInnerRect().right + 1) + x)];
    }
    // The inclusive rectangle of the cell at picture pixel (px, py) in a view that is not
    // scrolled. It is computed apart from the view's own mapping, so the tests do not rely on
    // that.
    static YRect CellRect(YStitch* v, int px, int py) {
        const double zx = v->ZoomX(), zy = v->ZoomY();
        // The small addition keeps a product such as 27.9999999999, which stands for 28, from
        // being cut to 27.
        const auto sx = [&](int x) { return static_cast<int>(std::floor(x * zx + 1e-9)); };
        const auto sy = [&](int y) { return static_cast<int>(std::floor(y * zy + 1e-9)); };
        return {sx(px), sy(py), sx(px + 2) - 1, sy(py + 2) - 1};
    }
};

TEST_F(StitchOverlayTest, ZoomOneDrawsNeitherTexturesNorMarks) {
    YStitch* v = MakeChart(120, 100, 20, 20);
    FillScene(v, 3);
    // Without grid lines the pixels come from the picture and the overlay alone.
    v->viewOptions &= ~YDBase::kViewGrid;
    Show(v, {.zx = 1, .zy = 1, .real = true});
    const std::vector<COLORREF> real = Pixels(v);
    // With no flags there is no overlay, so this is the flat picture to compare with.
    v->viewFlags = 0;
    EXPECT_EQ(FirstDifference(real, Pixels(v), 120), "");
    // Marks need both zooms above 2.
    Show(v, {.zx = 2, .zy = 2});
    const std::vector<COLORREF> marks = Pixels(v);
    v->viewFlags = 0;
    EXPECT_EQ(FirstDifference(marks, Pixels(v), 120), "");
}

// At zoom 2 a 4 by 4 cell shows the size-4 square as it is; at zoom 14 the
// size-20 square is stretched over 28 pixels.
TEST_F(StitchOverlayTest, TextureSizeFollowsTheLevel) {
    YStitch* v = MakeChart(200, 200, 10, 10);
    v->viewOptions &= ~YDBase::kViewGrid;
    const COLORREF thread = RGB(40, 90, 200);
    v->markTable.Entry(1)->color = static_cast<std::int32_t>(thread);
    PutCross(v, 2, 2, 1);
    // The whole picture becomes entry 1 in the thread's colour, replacing the scene colour
    // PutCross wrote. The kinds stay 0, so every cell is a full cross.
    v->GetEditImage()->D()->Fill(thread);
    v->GetEditImage()->A()->Fill(1);
    for (int level : {2, 14}) {
        Show(v, {.zx = double(level), .zy = double(level), .real = true});
        const std::vector<COLORREF> p = Pixels(v);
        const YRect src = YStitch_TextureRect(level, 0);
        const int s = src.right - src.left + 1;
        EXPECT_EQ(s, level == 2 ? 4 : 20);
        // Cell (1, 1): column parity equals row parity, the second fabric variant.
        const YRect cell = CellRect(v, 2, 2);
        // At level 14 the cell is 28 pixels wide and the square 20, so offset 27 reads source
        // offset 19; at level 2 both are 4 and the square is copied as it is.
        const int w = cell.right - cell.left + 1;
        EXPECT_EQ(w, 2 * level);
        for (int i = 0; i < w; ++i)
            for (int j = 0; j < w; ++j) {
                const int x = src.left + static_cast<int>(j * (double(s) / w));
                const int y = src.top + static_cast<int>(i * (double(s) / w));
                // The thread square is the third of its row, 2 * (s + 1) to the right: 10 at level
                // 2 and 42 at level 14. Where it has no thread value, the fabric square at s + 1
                // shows.
                const int t = static_cast<int>(v->textures.GetPixel(x + 2 * (s + 1), y));
                const COLORREF want =
                    t >= 6 && t <= 254
                        ? YStitch_Tint(t, thread)
                        : YStitch_Tint(static_cast<int>(v->textures.GetPixel(x + s + 1, y)),
                                       kFabric);
                ASSERT_EQ(At(p, v, cell.left + j, cell.top + i), want)
                    << level << ": " << j << "," << i;
            }
    }
}

TEST_F(StitchOverlayTest, PartialCellsShowTheFabricUnderTheirLines) {
    YStitch* v = MakeChart(120, 120, 6, 6);
    v->viewOptions &= ~YDBase::kViewGrid;
    v->markTable.Entry(1)->color = 0x3050C0;
    // One quarter of kind 2 is enough to make the whole cell fabric, although its four pixels hold
    // the same entry.
    PutQuarter(v, 4, 4, 1, 2);
    PutQuarter(v, 5, 4, 1, 0);
    PutQuarter(v, 4, 5, 1, 0);
    PutQuarter(v, 5, 5, 1, 0);
    Show(v, {.zx = 8, .zy = 8, .real = true});
    const std::vector<COLORREF> p = Pixels(v);
    // The lower-right corner, away from the quarter's line: the fabric texture.
    const YRect cell = CellRect(v, 4, 4);
    const YRect src = YStitch_TextureRect(8, 0);
    // At level 8 the square is 16 wide, so 17 leads to the second fabric, used because column and
    // row are both 2, and 15 to the square's last pixel.
    const COLORREF fabric = YStitch_Tint(
        static_cast<int>(v->textures.GetPixel(src.left + 17 + 15, src.top + 15)), kFabric);
    EXPECT_EQ(At(p, v, cell.right, cell.bottom), fabric);
    // The quarter's line from the upper-left corner to the centre: the thread's shades.
    const std::set<COLORREF> shades = {0x3050C0, YShadedLine_Light(0x3050C0),
                                       YShadedLine_Dark(0x3050C0)};
    int onLine = 0;
    for (int k = 1; k < 7; ++k)
        onLine += shades.count(At(p, v, cell.left + k, cell.top + k)) ? 1 : 0;
    // One of the six points may miss, since the test is about the line being there and not about
    // each pixel of its edge.
    EXPECT_GE(onLine, 5);
}

// Mark mode, each kind in each quarter of an otherwise empty cell.
TEST_F(StitchOverlayTest, PartialStitchesWithMarks) {
    YStitch* v = MakeChart(200, 200, 10, 4);
    v->viewOptions &= ~YDBase::kViewGrid;
    const COLORREF thread = 0x3050C0;
    v->markTable.Entry(1)->color = static_cast<std::int32_t>(thread);
    for (int kind = 1; kind <= 4; ++kind)
        for (int q = 0; q < 4; ++q)
            PutQuarter(v, 2 * q + (q & 1), 2 * (kind - 1) + (q >> 1), 1, kind);
    Show(v, {.zx = 8, .zy = 8});
    const std::vector<COLORREF> p = Pixels(v);
    for (int kind = 1; kind <= 4; ++kind)
        for (int q = 0; q < 4; ++q) {
            const YRect c = CellRect(v, 2 * q, 2 * (kind - 1));
            // Bit 0 of q is the right half and bit 1 the lower half, as in PutCross.
            const bool right = q & 1, lower = q & 2;
            // Near the quarter's corner and near the opposite corner.
            const int nx = right ? c.right - 1 : c.left + 1, ny = lower ? c.bottom - 1 : c.top + 1;
            const int fx = right ? c.left + 1 : c.right - 1, fy = lower ? c.top + 1 : c.bottom - 1;
            // A point inside the quarter but well off its diagonal: (6, 1) in the upper-left one,
            // whose line runs from (0, 0) to (8, 8). It tells a filled quarter from one with a
            // line.
            const int qx = right ? c.left + 9 : c.left + 6, qy = lower ? c.top + 14 : c.top + 1;
            const std::string what =
                "kind " + std::to_string(kind) + " quarter " + std::to_string(q);
            // No kind reaches the opposite corner, not even the triangle.
            EXPECT_EQ(At(p, v, fx, fy), kFabric) << what;
            switch (kind) {
            case 1: // the flat quarter only
                EXPECT_EQ(At(p, v, nx, ny), thread) << what;
                EXPECT_EQ(At(p, v, qx, qy), thread) << what;
                break;
            case 3: // the triangle over the whole cell
                EXPECT_EQ(At(p, v, nx, ny), thread) << what;
                // This point is in the neighbouring quarter, which has no stitch of its own, so
                // its colour can come only from the triangle.
                EXPECT_EQ(At(p, v, right ? c.left + 3 : c.right - 3, ny), thread) << what;
                break;
            default: // the fabric quarter with its line
                // Two pixels in from the corner, on the diagonal that kinds 2 and 4 share.
                EXPECT_EQ(At(p, v, nx + (right ? -1 : 1), ny + (lower ? -1 : 1)), thread) << what;
                // The flat colour was here before; fabric shows that the quarter was cleared for
                // its line.
                EXPECT_EQ(At(p, v, qx, qy), kFabric) << what;
                break;
            }
        }
}

// Vector marks fit the cell less 2 pixels each way up to 10 pixels across, less
// 4 above; the glyph is the mark font's at the box's size, 2 pixels in.
TEST_F(StitchOverlayTest, MarkBoxesBelowAndAboveTenPixels) {
    YStitch* v = MakeChart(200, 200, 4, 4);
    v->viewOptions &= ~YDBase::kViewGrid;
    const COLORREF thread = 0x3050C0;
    v->markTable.Entry(1)->color = static_cast<std::int32_t>(thread);
    v->markTable.Entry(1)->mark = {0x2029, kMarkVector};
    PutCross(v, 2, 2, 1);
    YChar mark;
    std::uint32_t text = 0;
    // The expected glyph needs the text colour the table chooses for this thread, so it is asked
    // of the same table.
    ASSERT_TRUE(v->markTable.MarkOf(1, thread, mark, text));
    struct Case {
        double zoom;
        int box;
    };
    // The cells are 6, 10, 11, 12 and 28 pixels wide. Up to 10 the box is 2 less, giving 4 and 8;
    // above that it is 4 less, giving 7, 8 and 24.
    for (const Case c : {Case{3, 4}, Case{5, 8}, Case{5.5, 7}, Case{6, 8}, Case{14, 24}}) {
        Show(v, {.zx = c.zoom, .zy = c.zoom});
        const std::vector<COLORREF> p = Pixels(v);
        const YRect cell = CellRect(v, 2, 2);
        YDIB glyph(true);
        ASSERT_TRUE(glyph.CreateScreen(24, c.box, c.box));
        // The glyph is drawn over the thread's colour, as in the view, so that blended edge pixels
        // would match too.
        glyph.Fill(thread);
        {
            YClientDC screen(nullptr);
            YMemDC mem(&screen);
            mem.Select(glyph);
            SetTextColor(mem.Handle(), text);
            YMarkFont font(&mem);
            font.UseCache(false);
            font.SetSize(c.box, c.box);
            font.DrawGlyph(0x2029, 0, 0);
            // The bitmap is taken out of the device context before its pixels are read below.
            mem.DeselectAll(false);
        }
        int marked = 0;
        for (int y = cell.top; y <= cell.bottom; ++y)
            for (int x = cell.left; x <= cell.right; ++x) {
                // The box starts 2 pixels in from the cell's corner; outside it the cell must be
                // plain thread.
                const int gx = x - cell.left - 2, gy = y - cell.top - 2;
                const bool inBox = gx >= 0 && gy >= 0 && gx < c.box && gy < c.box;
                const COLORREF want = inBox ? glyph.GetColor(gx, gy) : thread;
                marked += want != thread ? 1 : 0;
                ASSERT_EQ(At(p, v, x, y), want) << c.zoom << ": " << x << "," << y;
            }
        // A glyph that drew nothing would agree with an empty cell, so some pixels must differ
        // from the thread.
        EXPECT_GT(marked, 0) << c.zoom;
    }
}

// A mark drawn as rich text keeps to its cell and leaves most of it in the
// cell's colour, as the glyph marks do, on a dark and a light thread.
TEST_F(StitchOverlayTest, TextMarksLeaveTheCellsColourAroundThem) {
    YStitch* v = MakeChart(200, 200, 5, 5);
    v->viewOptions &= ~YDBase::kViewGrid;
    const YChar marks[] = {{'E', kMarkLatin},
                           {'g', kMarkLatin},
                           {YChar_Escape16(0x2605), kMarkSymbolBasic},
                           {0xC6, kMarkSymbolFont},
                           {0x2026, kMarkVector}};
    for (const COLORREF thread : {COLORREF{0x402010}, COLORREF{0xD0E8F0}})
        for (const YChar& mark : marks) {
            v->markTable.Entry(1)->color = static_cast<std::int32_t>(thread);
            v->markTable.Entry(1)->mark = mark;
            PutCross(v, 4, 4, 1);
            // PutCross wrote the first scene colour; the picture must show the colour the table
            // has for entry 1, so the four pixels are set again.
            for (int i = 0; i < 4; ++i)
                v->GetEditImage()->D()->SetPixel(4 + i % 2, 4 + i / 2, thread);
            for (const double zoom : {3.0, 4.0, 8.0, 14.0}) {
                SCOPED_TRACE(testing::Message()
                             << "mark " << std::hex << mark.code << " charset " << mark.charset
                             << " on " << thread << std::dec << ", zoom " << zoom);
                Show(v, {.zx = zoom, .zy = zoom});
                const std::vector<COLORREF> p = Pixels(v);
                const YRect cell = CellRect(v, 4, 4), around = CellRect(v, 2, 2);
                // The cell with the ring of eight empty cells around it, where an overflowing mark
                // would show.
                const YRect outer{around.left, around.top, CellRect(v, 6, 6).right,
                                  CellRect(v, 6, 6).bottom};
                int kept = 0, inked = 0;
                for (int y = outer.top; y <= outer.bottom; ++y)
                    for (int x = outer.left; x <= outer.right; ++x) {
                        const bool inside =
                            x >= cell.left && x <= cell.right && y >= cell.top && y <= cell.bottom;
                        const COLORREF c = At(p, v, x, y);
                        // The cells around hold no stitch, so any colour but the fabric comes from
                        // the mark.
                        if (!inside) {
                            ASSERT_EQ(c, kFabric) << "the mark reaches " << x << "," << y;
                            continue;
                        }
                        kept += c == thread;
                        inked += c != thread;
                    }
                EXPECT_GT(inked, 0) << "no mark";
                // At least half of the cell must keep the thread's colour.
                EXPECT_GE(2 * kept, kept + inked) << "the mark covers the cell";
            }
        }
}

// Four pixels of one colour with a quarter of kind 2 get no mark; in a half-drop
// layout the cells of shifted columns are read one pixel lower.
TEST_F(StitchOverlayTest, MixedCellsGetNoMarkAndHalfDropCellsAreShifted) {
    YStitch* v = MakeChart(200, 200, 6, 4);
    v->viewOptions &= ~YDBase::kViewGrid;
    const COLORREF thread = 0x3050C0;
    v->markTable.Entry(1)->color = static_cast<std::int32_t>(thread);
    v->markTable.Entry(1)->mark = {'W', kMarkLatin};
    PutCross(v, 0, 0, 1);
    PutCross(v, 4, 0, 1);
    // The colour is the same as that of the other three pixels, so it is the kind alone that keeps
    // the mark away.
    PutQuarter(v, 5, 1, 1, 2);
    Show(v, {.zx = 10, .zy = 10});
    const std::vector<COLORREF> p = Pixels(v);
    const auto nonFlat = [&](const YRect& r) {
        int n = 0;
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x)
                n += At(p, v, x, y) != thread ? 1 : 0;
        return n;
    };
    // The full cross next to it does get its mark, which shows that marks are being drawn at all.
    EXPECT_GT(nonFlat(CellRect(v, 0, 0)), 0);
    const YRect mixed = CellRect(v, 4, 0);
    // Outside the lower-right quarter the mixed cell keeps its flat colour.
    EXPECT_EQ(nonFlat({mixed.left, mixed.top, mixed.right, mixed.top + 9}), 0);
    // This strip and the one above cover the three quarters of kind 0. The fourth is left out
    // because it holds fabric and a line.
    EXPECT_EQ(nonFlat({mixed.left, mixed.top, mixed.left + 9, mixed.bottom}), 0);

    // Half-drop mode 1, parity 0: column 1 is shifted, its cell (2, 1)-(3, 2).
    YStitch* h = MakeChart(200, 200, 4, 4);
    h->viewOptions &= ~YDBase::kViewGrid;
    h->markTable.Entry(1)->color = static_cast<std::int32_t>(thread);
    h->markTable.Entry(1)->mark = {'W', kMarkLatin};
    // Picture rows 1 and 2 form one cell only when column 1 is shifted. Without the shift they
    // belong to two cells, each half thread and half fabric.
    PutCross(h, 2, 1, 1);
    Show(h, {.zx = 10, .zy = 10, .halfDrop = 1});
    const auto markedIn = [&](const std::vector<COLORREF>& q, const YRect& r) {
        int n = 0;
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x) {
                const COLORREF c = At(q, h, x, y);
                // The areas counted contain fabric as well as thread, so a pixel is part of a mark
                // only if it is neither.
                n += c != thread && c != kFabric ? 1 : 0;
            }
        return n;
    };
    // Columns 2 and 3 and rows 1 and 2 at zoom 10: the shifted cell exactly.
    EXPECT_GT(markedIn(Pixels(h), {20, 10, 39, 29}), 0);
    h->SetHalfDropMode(0);
    // The area covers both unshifted cells that share the cross; neither has four equal pixels, so
    // neither gets a mark.
    EXPECT_EQ(markedIn(Pixels(h), {20, 0, 39, 39}), 0) << "mixed without the shift";
}

} // namespace
} // namespace overlaytest

namespace overlaytest {
namespace {

// Two canvases drawn by two callbacks give the same pixels.
template <class A, class B> std::string SameDrawing(A first, B second) {
    std::vector<COLORREF> pixels[2];
    for (int i = 0; i < 2; ++i) {
        YDIB canvas(true);
        EXPECT_TRUE(canvas.CreateScreen(24, 40, 40));
        canvas.Fill(0xFFFFFF);
        YClientDC screen(nullptr);
        YMemDC mem(&screen);
        mem.Select(canvas);
        // Both canvases get the same pen, in a colour of its own, so a plain line can be told from
        // one shaded in the colour the test passes.
        YPen pen(1, RGB(10, 20, 30));
        mem.Select(pen);
        if (i == 0)
            first(&mem);
        else
            second(&mem);
        // Pen and canvas leave the device context before the pixels are read and before the pen
        // ends.
        mem.DeselectAll(false);
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                pixels[i].push_back(canvas.GetColor(x, y));
    }
    std::size_t drawn = 0;
    for (COLORREF c : pixels[0])
        drawn += c != 0xFFFFFF ? 1 : 0;
    // Two blank canvases would be equal, so a drawing that leaves no pixel counts as a failure.
    if (drawn == 0) return "nothing drawn";
    return FirstDifference(pixels[0], pixels[1], 40);
}

TEST(StitchLines, ModeOneShadesAnyOtherModeUsesThePen) {
    const COLORREF c = RGB(200, 60, 30);
    EXPECT_EQ(SameDrawing([&](YDC* dc) { YStitch_DrawLine(dc, c, 1, 3, 4, 30, 22); },
                          [&](YDC* dc) { YDC_DrawShadedLine(dc, c, 3, 4, 30, 22); }),
              "");
    // Values on both sides of 1 show that the mode is compared with 1 and not taken as a yes or
    // no.
    for (int mode : {0, 2, -1})
        EXPECT_EQ(SameDrawing([&](YDC* dc) { YStitch_DrawLine(dc, c, mode, 3, 4, 30, 22); },
                              [&](YDC* dc) { YDC_DrawLine(dc, 3, 4, 30, 22); }),
                  "")
            << mode;
}

TEST(StitchLines, CrossesRunCornerToCorner) {
    const COLORREF c = RGB(30, 160, 90);
    EXPECT_EQ(SameDrawing([&](YDC* dc) { YStitch_DrawCross(dc, c, 1, 5, 6, 20, 25); },
                          [&](YDC* dc) {
                              // The box is 5 to 20 by 6 to 25, and the shaded lines are given ends
                              // one pixel past it: (21, 26) for the first diagonal and (4, 26) for
                              // the one running left.
                              YDC_DrawShadedLine(dc, c, 5, 6, 21, 26);
                              YDC_DrawShadedLine(dc, c, 20, 6, 4, 26);
                          }),
              "");
    EXPECT_EQ(SameDrawing([&](YDC* dc) { YStitch_DrawCross(dc, c, 0, 5, 6, 20, 25); },
                          [&](YDC* dc) {
                              // With the pen the lines end at the box's own corners, without the
                              // extra pixel, so the two modes must not share their end points.
                              YDC_DrawLine(dc, 5, 6, 20, 25);
                              YDC_DrawLine(dc, 20, 6, 5, 25);
                          }),
              "");
}

} // namespace
} // namespace overlaytest
