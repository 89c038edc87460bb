// The stitch texture picture: layout, value ranges, determinism, parameter
// errors, and a gallery of the textures tinted into small charts.
#include "tests/window/pngwrite.h"
#include "tools/datagen/rimg.h"
#include "ytest_paths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Binary mode keeps the line ends as stored. A file that cannot be opened yields an empty string,
// which the generator takes as a request for its defaults.
std::string ShippedParams() {
    std::ifstream in(ytest::DataSourceDir().string() + "/rimg.txt", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A failure is recorded with the generator's message but does not stop the caller, which then
// receives an empty picture.
YDataGenGrey Make(const std::string& params) {
    YDataGenGrey picture;
    std::string error;
    EXPECT_TRUE(YDataGen_MakeRimg("rimg.txt", params, picture, error)) << error;
    return picture;
}

// Built on the first call and shared by the tests that follow, so it must stay constant. A failure
// while building it is charged to the test that happened to call first.
const YDataGenGrey& Shipped() {
    static const YDataGenGrey picture = Make(ShippedParams());
    return picture;
}

// The values left over, 0 to 5 and 255, are just those that thread.fabric_value accepts, so a
// fabric pixel in a thread texture cannot be taken for thread.
bool IsThread(int v) {
    return v >= 6 && v <= 254;
}

struct Band {
    const char* name;
    // Added to the y of each level's rectangle to reach the same texture in this band. The tests
    // also use the value to tell bands apart: 38 selects the bead checks and 0 the linen
    // exception.
    int offset;
};
constexpr Band kBands[] = {{"linen", 0}, {"beads", 38}, {"aida", 76}};

// Real-view level, texture size and the first fabric variant's rectangle.
struct LevelRect {
    // Edges are inclusive, so a rectangle from 1 to 4 is 4 pixels wide. To its right follow the
    // second fabric variant and the thread texture, each a further size + 1 columns on.
    int level, size, left, top, right, bottom;
};
constexpr LevelRect kLevelRects[] = {
    {2, 4, 1, 1, 4, 4},      {3, 6, 1, 6, 6, 11},      {4, 8, 22, 1, 29, 8},
    {5, 10, 1, 13, 10, 22},  {6, 12, 1, 24, 12, 35},   {7, 14, 51, 1, 64, 14},
    {8, 16, 51, 16, 66, 31}, {9, 20, 102, 1, 121, 20},
};

TEST(RimgLayout, PictureHoldsEveryBandAndLevel) {
    const YDataGenGrey& rimg = Shipped();
    // The rightmost texture is the thread of level 9: it starts at 102 + 2 * 21 = 144 and ends at
    // column 163. The lowest is level 6 in the last band, ending at row 35 + 76 = 111.
    ASSERT_GE(rimg.width, 164);
    ASSERT_GE(rimg.height, 112);
    ASSERT_EQ(rimg.pixels.size(), static_cast<std::size_t>(rimg.width) * rimg.height);
    // Fatal because the loop below indexes the generator's levels by the position in kLevelRects.
    ASSERT_EQ(YRimg_Levels().size(), std::size(kLevelRects));
    for (std::size_t i = 0; i < std::size(kLevelRects); ++i) {
        const LevelRect& want = kLevelRects[i];
        const YRimgLevel& level = YRimg_Levels()[i];
        EXPECT_EQ(level.level, want.level);
        EXPECT_EQ(level.size, want.size);
        EXPECT_EQ(level.x0, want.left);
        EXPECT_EQ(level.y0, want.top);
        EXPECT_EQ(want.right - want.left + 1, want.size);
        EXPECT_EQ(want.bottom - want.top + 1, want.size);
        for (const Band& band : kBands) {
            SCOPED_TRACE(std::string(band.name) + " level " + std::to_string(want.level));
            const int top = want.top + band.offset, s = want.size;
            // Skips two fabric variants with one separator column after each: at level 2 that is 1
            // + 2 * 5 = 11.
            const int thread = want.left + 2 * (s + 1);
            // These two stop the test before At could be asked for a pixel outside the picture.
            ASSERT_LT(thread + s - 1, rimg.width);
            ASSERT_LT(want.bottom + band.offset, rimg.height);
            // The thread (or bead) covers the cell's centre and leaves its corners
            // and the middle of its top edge to the fabric.
            EXPECT_TRUE(IsThread(rimg.At(thread + s / 2, top + s / 2)));
            // The sizes are even, so the centre lies between two pixels on each axis; for size 4
            // these are 1 and 2.
            EXPECT_TRUE(IsThread(rimg.At(thread + s / 2 - 1, top + s / 2 - 1)));
            // The corners depend on the band. A bead leaves them to the fabric, whereas a stitch
            // runs into them and leaves the middle of the top edge open.
            if (band.offset == 38) {
                EXPECT_FALSE(IsThread(rimg.At(thread, top)));
                EXPECT_FALSE(IsThread(rimg.At(thread + s - 1, top + s - 1)));
            } else {
                EXPECT_TRUE(IsThread(rimg.At(thread, top)));
                EXPECT_TRUE(IsThread(rimg.At(thread + s - 1, top + s - 1)));
                EXPECT_TRUE(IsThread(rimg.At(thread + s - 1, top)));
                EXPECT_FALSE(IsThread(rimg.At(thread + s / 2, top)));
            }
            // The separator column between the variants keeps the background.
            EXPECT_EQ(rimg.At(want.left + s, top + s / 2), 0);
            // The second separator, between the second fabric variant and the thread: column 10 at
            // level 2, where the first one is column 5.
            EXPECT_EQ(rimg.At(want.left + 2 * s + 1, top + s / 2), 0);
        }
    }
}

TEST(RimgValues, ThreadTexturesHoldThreadOrTheFabricValue) {
    const YDataGenGrey& rimg = Shipped();
    for (const Band& band : kBands)
        for (const LevelRect& r : kLevelRects) {
            SCOPED_TRACE(std::string(band.name) + " level " + std::to_string(r.level));
            int thread = 0;
            const int x0 = r.left + 2 * (r.size + 1);
            for (int y = r.top + band.offset; y <= r.bottom + band.offset; ++y)
                for (int x = x0; x < x0 + r.size; ++x) {
                    const int v = rimg.At(x, y);
                    // With the shipped parameters a pixel that is not thread must be exactly 0;
                    // the other values outside the thread range fail too.
                    if (IsThread(v))
                        ++thread;
                    else
                        EXPECT_EQ(v, 0) << x << "," << y;
                }
            // The thread must cover more than a quarter of the texture but not all of it, so at
            // size 4 between 5 and 15 of the 16 pixels.
            EXPECT_GT(thread, r.size * r.size / 4);
            EXPECT_LT(thread, r.size * r.size);
        }
}

TEST(RimgValues, FabricVariantsShowHolesAndStayInRange) {
    const YDataGenGrey& rimg = Shipped();
    for (const Band& band : kBands)
        for (const LevelRect& r : kLevelRects)
            for (int variant = 0; variant < 2; ++variant) {
                SCOPED_TRACE(std::string(band.name) + " level " + std::to_string(r.level) +
                             " variant " + std::to_string(variant));
                const int x0 = r.left + variant * (r.size + 1), y0 = r.top + band.offset;
                // The limits start crossed over, so the first pixel sets both.
                int low = 255, high = 0;
                for (int y = y0; y < y0 + r.size; ++y)
                    for (int x = x0; x < x0 + r.size; ++x) {
                        low = std::min<int>(low, rimg.At(x, y));
                        high = std::max<int>(high, rimg.At(x, y));
                    }
                EXPECT_GE(low, 20);
                EXPECT_LE(high, 235);
                EXPECT_GE(high - low, 40);
                // The four corners hold the holes: darker than the cloth's mean
                // (linen's openings are finer than a pixel below size 8).
                const int s = r.size;
                // Leaves out only the corner check, for linen at sizes 4 and 6; the range and
                // contrast checks above have already run.
                if (band.offset == 0 && s < 8) continue;
                int sum = 0;
                for (int y = y0; y < y0 + s; ++y)
                    for (int x = x0; x < x0 + s; ++x)
                        sum += rimg.At(x, y);
                const int mean = sum / (s * s);
                // Bit 0 of the corner number picks the right edge and bit 1 the bottom, so corner
                // 2 is the bottom left, (x0, y0 + s - 1).
                for (int corner = 0; corner < 4; ++corner)
                    EXPECT_LT(rimg.At(x0 + (corner & 1) * (s - 1), y0 + (corner >> 1) * (s - 1)),
                              mean - 10)
                        << "corner " << corner;
            }
}

TEST(RimgParams, DefaultsAreTheShippedFile) {
    // An empty text leaves each parameter at its default. A default that shapes the picture and
    // its value in rimg.txt must therefore be changed together.
    EXPECT_EQ(Make("").pixels, Shipped().pixels);
}

TEST(RimgParams, SameParamsGiveTheSamePicture) {
    // Make runs the generator afresh here, so this compares two separate runs and not the shared
    // picture with itself. The next line shows that the seed has an effect.
    EXPECT_EQ(Make(ShippedParams()).pixels, Shipped().pixels);
    EXPECT_NE(Make("seed = 1\n").pixels, Shipped().pixels);
}

TEST(RimgParams, ParametersShapeThePicture) {
    const YDataGenGrey wide = Make("thread.width = 0.6\n");
    const YDataGenGrey& base = Shipped();
    // Counts thread pixels in the largest texture of the first band, the linen one, as no band
    // offset is added.
    auto threadCount = [](const YDataGenGrey& p) {
        int n = 0;
        const YRimgLevel& level = YRimg_Levels().back();
        const int x0 = level.x0 + 2 * (level.size + 1);
        for (int y = level.y0; y < level.y0 + level.size; ++y)
            for (int x = x0; x < x0 + level.size; ++x)
                n += IsThread(p.At(x, y));
        return n;
    };
    EXPECT_GT(threadCount(wide), threadCount(base));
    const YDataGenGrey white = Make("thread.fabric_value = 255\nbackground = 9\n");
    // The textures start at column and row 1, so pixel (0, 0) is always background.
    EXPECT_EQ(white.At(0, 0), 9);
    const YRimgLevel& level = YRimg_Levels().back();
    // The middle of the thread texture's top edge, x = 102 + 42 + 10 = 154 and y = 1, which the
    // layout test shows to be fabric.
    EXPECT_EQ(white.At(level.x0 + 2 * (level.size + 1) + level.size / 2, level.y0), 255);
}

struct BadParams {
    const char* text;
    const char* error;
};

const BadParams kBadParams[] = {
    {"seed 5\n", "rimg.txt:1: expected \"key = value\""},
    {"# fine\n\nthread.colour = 4\n", "rimg.txt:3: unknown key \"thread.colour\""},
    {"seed = 1\nseed = 2\n", "rimg.txt:2: key \"seed\" given twice"},
    {"thread.width = wide\n", "rimg.txt:1: \"wide\" is not a number"},
    {"thread.width =\n", "rimg.txt:1: \"\" is not a number"},
    {"thread.width = 0.3x\n", "rimg.txt:1: \"0.3x\" is not a number"},
    {"thread.width = nan\n", "rimg.txt:1: \"nan\" is not a number"},
    {"thread.width = inf\n", "rimg.txt:1: \"inf\" is not a number"},
    {"thread.width = 0.9\n", "rimg.txt:1: out of range (0.1 to 0.7)"},
    {"samples = 2.5\n", "rimg.txt:1: expected a whole number"},
    {"aida.hole_value = 256\n", "rimg.txt:1: out of range (0 to 255)"},
    {"thread.fabric_value = 6\n", "rimg.txt:1: expected 0 to 5 or 255"},
    {"bead.fabric = silk\n", "rimg.txt:1: expected linen or aida"},
    {"samples = 0 # none\n", "rimg.txt:1: out of range (1 to 8)"},
};

class RimgBadParams : public testing::TestWithParam<BadParams> {};

TEST_P(RimgBadParams, NamesFileLineAndReason) {
    YDataGenGrey picture;
    // A width that is not zero beforehand lets the checks below tell a picture cleared on failure
    // from one left untouched.
    picture.width = 3;
    std::string error;
    EXPECT_FALSE(YDataGen_MakeRimg("rimg.txt", GetParam().text, picture, error));
    EXPECT_EQ(error, GetParam().error);
    EXPECT_EQ(picture.width, 0);
    EXPECT_TRUE(picture.pixels.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, RimgBadParams, testing::ValuesIn(kBadParams));

// ---- Gallery ----

constexpr COLORREF Rgb(int r, int g, int b) {
    // Red sits in the low byte, as GetRValue and the other Windows macros expect: Rgb(0xD4, 0xBF,
    // 0x82) is 0x82BFD4.
    return static_cast<COLORREF>(r | (g << 8) | (b << 16));
}

// The tint of the real view: e = v + 30 below 226, else 255; channel e * c / 256.
COLORREF Tint(int v, COLORREF colour) {
    // The two branches meet without a jump, as 225 + 30 is already 255. A texture value of 100
    // gives e = 130, which turns a channel of 200 into 130 * 200 / 256 = 101.
    const int e = v < 226 ? v + 30 : 255;
    auto channel = [e](int c) { return std::min(255, e * c / 256); };
    return Rgb(channel(GetRValue(colour)), channel(GetGValue(colour)), channel(GetBValue(colour)));
}

// Pixels are stored row by row from the top. The vector must be filled to width * height before
// the first Set, which checks coordinates only against width and height.
struct Canvas {
    int width, height;
    std::vector<COLORREF> pixels;
    void Set(int x, int y, COLORREF c) {
        if (x >= 0 && y >= 0 && x < width && y < height)
            pixels[static_cast<std::size_t>(y) * width + x] = c;
    }
};

// Each character is one cell. A dot is bare fabric and the letters select a colour in
// ThreadColour.
const char* const kChart[] = {
    "..............", ".KK.......GG..", ".KRRK..KRRK.G.", "KRRRRKKRRRRK..",
    "KRRWRRRRRRRK..", "KRRRRRRRRRRK..", ".KRRRRRRRRK...", "..KRRRRRRK..B.",
    "...KRRRRK..BYB", "....KRRK....B.", ".....KK.......", "YYGGBB..WWKK..",
};
// Must match kChart, since DrawChart indexes the strings with these counts.
constexpr int kChartColumns = 14, kChartRows = 12;

COLORREF ThreadColour(char c) {
    switch (c) {
    case 'R':
        return Rgb(200, 30, 50);
    case 'K':
        return Rgb(60, 20, 30);
    case 'W':
        return Rgb(252, 252, 250);
    case 'G':
        return Rgb(60, 150, 50);
    case 'B':
        return Rgb(40, 90, 170);
    // In kChart only Y ends up here; BlitCell does not ask for a colour when the cell is a dot.
    default:
        return Rgb(245, 200, 40);
    }
}

// One chart cell as the real view blits it: source square scaled by truncation,
// thread where the thread texture holds 6 to 254, otherwise the fabric variant.
void BlitCell(Canvas& canvas, const YDataGenGrey& rimg, int left, int top, int cellSize,
              const YRimgLevel& level, int bandOffset, int column, int row, char stitch,
              COLORREF fabric) {
    const int s = level.size;
    // The two fabric variants alternate like a chessboard: cell (0, 0) takes the second and (1, 0)
    // the first, so neighbours always differ.
    const int fabricOffset = (column % 2 == row % 2) ? s + 1 : 0;
    for (int i = 0; i < cellSize; ++i)
        for (int j = 0; j < cellSize; ++j) {
            // Truncation keeps the source inside the texture. A 28-pixel cell on a 20-pixel
            // texture ends at 27 * 20 / 28 = 19, while an 18-pixel cell ends at 17 * 20 / 18 = 18
            // and drops the last column.
            const int x = level.x0 + j * s / cellSize, y = level.y0 + bandOffset + i * s / cellSize;
            const int v = rimg.At(x + 2 * (s + 1), y);
            // Thread and fabric are read at the same x and y within their textures, so the cloth
            // shows through the gaps of a stitch in its proper place.
            const COLORREF c = stitch != '.' && IsThread(v)
                                   ? Tint(v, ThreadColour(stitch))
                                   : Tint(rimg.At(x + fabricOffset, y), fabric);
            canvas.Set(left + j, top + i, c);
        }
}

void DrawChart(Canvas& canvas, const YDataGenGrey& rimg, int left, int top, int cellSize,
               const YRimgLevel& level, int bandOffset, COLORREF fabric) {
    for (int row = 0; row < kChartRows; ++row)
        for (int column = 0; column < kChartColumns; ++column)
            BlitCell(canvas, rimg, left + column * cellSize, top + row * cellSize, cellSize, level,
                     bandOffset, column, row, kChart[row][column], fabric);
}

TEST(RimgGallery, WritesTheTexturesAndTintedCharts) {
    const YDataGenGrey& rimg = Shipped();
    constexpr int kScale = 4, kGap = 12;
    struct Row {
        int bandOffset;
        COLORREF fabric;
    };
    // The order matters below: the large charts take their fabrics from entries 0, 2 and 3, one
    // for each band. A row inserted in between would change that pairing.
    const Row rows[] = {{0, Rgb(0xD4, 0xBF, 0x82)},
                        {0, Rgb(255, 255, 255)},
                        {38, Rgb(0xD2, 0xFA, 0xFA)},
                        {76, Rgb(255, 255, 255)},
                        {76, Rgb(0x3D, 0x3D, 0x3D)}};
    int chartsWidth = 0;
    // Cells are twice the level in pixels, so levels 2 to 9 need 28 * 44 + 8 * 12 = 1328 columns.
    for (const YRimgLevel& level : YRimg_Levels())
        chartsWidth += kChartColumns * 2 * level.level + kGap;
    const int bigCell = 28;
    // Wide enough for the widest of the three parts. In the height, 18 is the cell size of level
    // 9, the largest, so the smaller charts fit into the same row.
    Canvas canvas{
        std::max({chartsWidth, rimg.width * kScale, 3 * (kChartColumns * bigCell + kGap)}),
        rimg.height * kScale + kGap + static_cast<int>(std::size(rows)) * (kChartRows * 18 + kGap) +
            kChartRows * bigCell + kGap,
        {}};
    // Sizes the vector as well as painting the grey ground, so it has to come before anything is
    // drawn.
    canvas.pixels.assign(static_cast<std::size_t>(canvas.width) * canvas.height, Rgb(96, 96, 96));
    for (int y = 0; y < rimg.height * kScale; ++y)
        for (int x = 0; x < rimg.width * kScale; ++x) {
            const int v = rimg.At(x / kScale, y / kScale);
            canvas.Set(x, y, Rgb(v, v, v));
        }
    int top = rimg.height * kScale + kGap;
    for (const Row& row : rows) {
        int left = 0;
        for (const YRimgLevel& level : YRimg_Levels()) {
            DrawChart(canvas, rimg, left, top, 2 * level.level, level, row.bandOffset, row.fabric);
            left += kChartColumns * 2 * level.level + kGap;
        }
        top += kChartRows * 18 + kGap;
    }
    // Zoom 14: the largest textures stretched to 28 pixels.
    for (int band = 0; band < 3; ++band)
        DrawChart(canvas, rimg, band * (kChartColumns * bigCell + kGap), top, bigCell,
                  YRimg_Levels().back(), kBands[band].offset,
                  rows[band == 0 ? 0 : band + 1].fabric);
    // In the large chart on the tan fabric: a red stitch's middle is red, an empty
    // cell's middle is the fabric's tan, the ground between the parts grey.
    const auto at = [&](int column, int row) {
        // Reads the centre pixel of a cell in the first large chart, which starts at column 0;
        // cell (2, 3) is read at x = 2 * 28 + 14 = 70. By now top is past the rows of small
        // charts.
        return canvas
            .pixels[static_cast<std::size_t>(top + row * bigCell + bigCell / 2) * canvas.width +
                    column * bigCell + bigCell / 2];
    };
    const COLORREF red = at(2, 3), empty = at(0, 0);
    // The channels are compared by margins because the texture's brightness scales them; exact
    // colours would tie the test to single texture values.
    EXPECT_GT(GetRValue(red), GetGValue(red) + 60) << std::hex << red;
    EXPECT_GT(GetRValue(empty), GetBValue(empty) + 30) << std::hex << empty;
    EXPECT_GT(GetGValue(empty), GetBValue(empty) + 20) << std::hex << empty;
    // One row into the gap below the enlarged picture, where nothing is drawn.
    EXPECT_EQ(canvas.pixels[static_cast<std::size_t>(rimg.height * kScale + 1) * canvas.width],
              Rgb(96, 96, 96));
    EXPECT_TRUE(pngtest::WritePng(ytest::OutDir().string() + "/rimg_gallery.png", canvas.width,
                                  canvas.height, canvas.pixels));
}

} // namespace
