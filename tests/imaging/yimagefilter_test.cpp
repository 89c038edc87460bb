// The image filters against plain implementations of their steps, and their
// progress notifications, pump and re-entry rules.
#include "imaging/yimagefilter.h"
#include "platform/headless.h"
#include "platform/winuser.h"
#include "tests/imaging/imaging_fixture.h"
#include "tests/window/winfixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace imagingtest {
namespace {

// ---- Plain implementations, step by step ------------------------------------------------------

struct PlainBox {
    // Bounds for red, green and blue in that order, both ends included. A box with lo above hi in
    // some channel holds no pixel.
    int lo[3], hi[3];
};

// Reference for the colour division. It shrinks the box to its pixels, splits it at the mean of
// the channel with the largest variance, and recurs until maxDepth, where each box adds one mean
// colour. The lower half goes first, which fixes the order of the output, and 2 to the power of
// maxDepth colours come out even when boxes are empty.
void PlainSplit(const std::vector<std::uint8_t>& buf, const PlainBox& box, int depth, int maxDepth,
                std::vector<COLORREF>* out) {
    long n = 0;
    double sum[3] = {0, 0, 0};
    int smallest[3], largest[3];
    // Both start at the opposite end so that the first pixel tightens them. In an empty box they
    // stay swapped, and the children inherit them that way: blue 30..29 becomes 29..30 and can
    // hold pixels of blue 30 again. The filter is expected to give the same results, so this must
    // not be tidied up.
    for (int c = 0; c < 3; ++c) {
        smallest[c] = box.hi[c];
        largest[c] = box.lo[c];
    }
    const auto inside = [&](std::size_t i) {
        for (int c = 0; c < 3; ++c)
            if (buf[i + c] < box.lo[c] || buf[i + c] > box.hi[c]) return false;
        return true;
    };
    for (std::size_t i = 0; i < buf.size(); i += 3) {
        if (!inside(i)) continue;
        ++n;
        for (int c = 0; c < 3; ++c) {
            sum[c] += buf[i + c];
            smallest[c] = std::min<int>(smallest[c], buf[i + c]);
            largest[c] = std::max<int>(largest[c], buf[i + c]);
        }
    }
    double mean[3];
    int imean[3];
    for (int c = 0; c < 3; ++c) {
        // A box without pixels has no mean and takes the integer midpoint instead, which also
        // avoids a division by zero.
        mean[c] = n ? sum[c] / n : (smallest[c] + largest[c]) / 2;
        // Cuts the fraction off, so a mean of 0.5 becomes 0. The variance below still uses the
        // exact mean.
        imean[c] = std::min(255, static_cast<int>(mean[c]));
    }
    // Blue is the answer for an empty box and for a tie, because red and green must be strictly
    // larger than both others to be chosen.
    int channel = 2;
    if (n) {
        double var[3] = {0, 0, 0};
        for (std::size_t i = 0; i < buf.size(); i += 3)
            if (inside(i))
                for (int c = 0; c < 3; ++c)
                    var[c] += (buf[i + c] - mean[c]) * (buf[i + c] - mean[c]);
        for (double& v : var)
            v /= n;
        if (var[0] > var[1] && var[0] > var[2])
            channel = 0;
        else if (var[1] > var[0] && var[1] > var[2])
            channel = 1;
    }
    const int s = imean[channel];
    PlainBox first, second;
    for (int c = 0; c < 3; ++c) {
        // The children start from the tightened bounds and not from those of the parent box, so
        // later midpoints depend on the pixels found here.
        first.lo[c] = second.lo[c] = smallest[c];
        first.hi[c] = second.hi[c] = largest[c];
    }
    // The mean itself belongs to the second box. At a split value of 0 the bound would be -1 and
    // is held at 0, so both children then contain the pixels with value 0.
    first.hi[channel] = std::max(s - 1, 0);
    second.lo[channel] = s;
    if (depth < maxDepth) {
        PlainSplit(buf, first, depth + 1, maxDepth, out);
        PlainSplit(buf, second, depth + 1, maxDepth, out);
    } else {
        out->push_back(RGB(imean[0], imean[1], imean[2]));
    }
}

std::vector<COLORREF> PlainDivC(const YDIB& picture, int levels) {
    std::vector<std::uint8_t> buf;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            // Read as a colour and laid out as three bytes, which is the step of three that
            // PlainSplit() relies on.
            const COLORREF c = picture.GetColor(x, y);
            buf.insert(buf.end(), {GetRValue(c), GetGValue(c), GetBValue(c)});
        }
    std::vector<COLORREF> out;
    // Starts with the whole colour cube at depth 0, so levels of 0 give one colour, the mean of
    // the picture.
    PlainSplit(buf, PlainBox{{0, 0, 0}, {255, 255, 255}}, 0, levels, &out);
    return out;
}

// Reference for the picking: a pixel joins the list when it is far from every colour already
// there. The list comes by value, so the caller keeps its starting colours.
std::vector<COLORREF> PlainPickCol(std::vector<COLORREF> list, const YDIB& picture) {
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const COLORREF c = picture.GetColor(x, y);
            // With nothing to measure against, the first pixel is taken without a test.
            if (list.empty()) {
                list.push_back(c);
                continue;
            }
            // Larger than any distance between two colours, which is at most about 442, from black
            // to white.
            double smallest = 1e9;
            for (COLORREF l : list) {
                const double dr = GetRValue(c) - GetRValue(l), dg = GetGValue(c) - GetGValue(l),
                             db = GetBValue(c) - GetBValue(l);
                smallest = std::min(smallest, std::sqrt(dr * dr + dg * dg + db * db));
            }
            // A colour added here counts for the pixels after it, so the result depends on reading
            // row by row from the left.
            if (smallest > 80.0) list.push_back(c);
        }
    return list;
}

COLORREF PlainNearest(COLORREF c, const std::vector<COLORREF>& list) {
    // A negative value means that nothing was compared yet; an empty list therefore returns 0. The
    // strict comparison below keeps the first of equally near colours. Squares are enough, since
    // only the order of the distances matters.
    long best = -1;
    COLORREF out = 0;
    for (COLORREF l : list) {
        const long dr = GetRValue(c) - GetRValue(l), dg = GetGValue(c) - GetGValue(l),
                   db = GetBValue(c) - GetBValue(l);
        const long d = dr * dr + dg * dg + db * db;
        if (best < 0 || d < best) {
            best = d;
            out = l;
        }
    }
    return out;
}

// Copies the colours in list order into a vector, so that one comparison checks both number and
// order.
std::vector<COLORREF> Colours(const YColTableList& list) {
    std::vector<COLORREF> out;
    for (int i = 0; i < list.GetCount(); ++i)
        out.push_back(list.ColourAt(i));
    return out;
}

// A colour list made from colours.
struct ListOf : YColTableList {
    explicit ListOf(const std::vector<COLORREF>& colours) {
        for (COLORREF c : colours)
            AppendColour(c);
    }
};

// A photo-like 24-bit picture: smooth fields with noise from a fixed generator.
void Photo(YDIB* picture, int w, int h, std::uint32_t seed) {
    // A failed ASSERT leaves only this helper and not the test that called it; it also forces the
    // return type to be void.
    ASSERT_TRUE(picture->CreateScreen(24, w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Unsigned arithmetic wraps by definition, so a seed gives the same picture on every
            // platform.
            seed = seed * 1664525u + 1013904223u;
            // The top five bits, a number from 0 to 31.
            const int noise = static_cast<int>(seed >> 27);
            picture->SetPixel24(x, y,
                                RGB(static_cast<BYTE>(std::min(255, x * 200 / w + noise)),
                                    static_cast<BYTE>(std::min(255, y * 230 / h + (noise & 7))),
                                    static_cast<BYTE>((x * y + noise * 3) & 0xFF)));
        }
}

// ---- Colour division, picking and replacement -------------------------------------------------

TEST(ColourDivision, MatchesThePlainStepsAtEveryLevel) {
    YDIB photo;
    // A row of 41 pixels takes 123 bytes, which is no multiple of four, so a filter that ignored
    // the padding of DIB rows would read wrong colours from the second row on.
    Photo(&photo, 41, 29, 7);
    for (int levels = 0; levels <= 7; ++levels) {
        YImageFilter_DivC divc;
        YColTableList list;
        ASSERT_TRUE(divc.Run(photo, levels, &list));
        // Each level doubles the count, from 1 at level 0 to 128 at level 7.
        EXPECT_EQ(list.GetCount(), 1 << levels);
        EXPECT_EQ(Colours(list), PlainDivC(photo, levels)) << levels;
    }
}

TEST(ColourDivision, SplitValueZeroAndEmptyBoxes) {
    // Red 0 and 1 only: red splits at its mean 0.5, truncated to 0, so the second
    // child holds every pixel again.
    YDIB picture;
    ASSERT_TRUE(picture.CreateScreen(24, 6, 1));
    for (int x = 0; x < 6; ++x)
        picture.SetPixel24(x, 0, RGB(x % 2, 9, 9));
    // At level 1 the first box holds the three pixels with red 0, and the second all six with a
    // mean of 0.5 cut to 0. Both give RGB(0, 9, 9).
    for (int levels : {1, 2, 3}) {
        YImageFilter_DivC divc;
        YColTableList list;
        ASSERT_TRUE(divc.Run(picture, levels, &list));
        EXPECT_EQ(Colours(list), PlainDivC(picture, levels)) << levels;
    }
    // One colour, levels 3: always 8 items, empty boxes give their midpoints.
    ASSERT_TRUE(picture.CreateScreen(24, 4, 4));
    // All three variances are 0, so the tie goes to blue and the first split is at 30. The lower
    // box gets blue 30..29 and is empty.
    picture.Fill(RGB(10, 200, 30));
    YImageFilter_DivC divc;
    YColTableList list;
    ASSERT_TRUE(divc.Run(picture, 3, &list));
    EXPECT_EQ(list.GetCount(), 8);
    EXPECT_EQ(Colours(list), PlainDivC(picture, 3));
}

TEST(ColourDivision, RedAndBlueHalvesAndRefusals) {
    YDIB picture;
    ASSERT_TRUE(picture.CreateScreen(24, 4, 2));
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 2; ++y)
            picture.SetPixel24(x, y, x < 2 ? RGB(255, 0, 0) : RGB(0, 0, 255));
    YImageFilter_DivC divc;
    YColTableList list;
    // Red and blue vary equally, so the tie splits blue at 127, the cut mean of 127.5. The red
    // pixels have blue 0 and fall into the lower box, which is why red comes first.
    ASSERT_TRUE(divc.Run(picture, 1, &list));
    EXPECT_EQ(Colours(list), (std::vector<COLORREF>{RGB(255, 0, 0), RGB(0, 0, 255)}));
    // The division takes no 8-bit picture. The list still held two colours from the run before, so
    // the refusal is seen to empty it.
    YDIB palette;
    ASSERT_TRUE(palette.CreateScreen(8, 4, 4));
    EXPECT_FALSE(divc.Run(palette, 2, &list));
    EXPECT_EQ(list.GetCount(), 0);
    // Has 24 bits but no pixels, so here the size alone is the reason for the refusal.
    YDIB empty;
    empty.Allocate(24, 0, 0);
    EXPECT_FALSE(divc.Run(empty, 2, &list));
}

TEST(ColourPicking, MatchesThePlainSteps) {
    YDIB photo;
    Photo(&photo, 53, 31, 11);
    // An empty start takes the first pixel unasked; the other start has colours that must stay in
    // front and keep near pixels out.
    for (const std::vector<COLORREF>& start :
         {std::vector<COLORREF>{}, std::vector<COLORREF>{RGB(0, 0, 0), RGB(200, 100, 50)}}) {
        YImageFilter_PickCol pick;
        ListOf list(start);
        ASSERT_TRUE(pick.Run(&list, photo));
        EXPECT_EQ(Colours(list), PlainPickCol(start, photo));
    }
}

TEST(ColourPicking, ExactlyEightyIsNotFar) {
    YDIB picture;
    ASSERT_TRUE(picture.CreateScreen(24, 3, 1));
    picture.SetPixel24(0, 0, RGB(0, 0, 0));
    // Lies exactly 80 from black, and the rule is more than 80, so it is not taken. White, about
    // 442 away, is.
    picture.SetPixel24(1, 0, RGB(80, 0, 0));
    picture.SetPixel24(2, 0, RGB(255, 255, 255));
    YImageFilter_PickCol pick;
    ListOf list({RGB(0, 0, 0)});
    ASSERT_TRUE(pick.Run(&list, picture));
    EXPECT_EQ(Colours(list), (std::vector<COLORREF>{RGB(0, 0, 0), RGB(255, 255, 255)}));
    // Starting without colours, the black first pixel becomes the first entry, and the result is
    // the same as with black given.
    YImageFilter_PickCol fresh;
    YColTableList none;
    ASSERT_TRUE(fresh.Run(&none, picture));
    EXPECT_EQ(Colours(none), (std::vector<COLORREF>{RGB(0, 0, 0), RGB(255, 255, 255)}));
    YDIB empty;
    // The list holds two colours here, so it is the empty picture that makes the run fail with
    // errorCode 1.
    EXPECT_FALSE(fresh.Run(&none, empty));
    EXPECT_EQ(fresh.errorCode, 1);
}

TEST(NearestReplacement, MatchesThePlainStepsInPlace) {
    YDIB photo, original;
    Photo(&photo, 64, 48, 3);
    // The run below writes over its own source, so the expected colours need a copy made
    // beforehand.
    ASSERT_TRUE(original.CopyFrom(photo));
    std::vector<COLORREF> palette;
    std::uint32_t seed = 99;
    for (int i = 0; i < 214; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // The mask keeps the top byte of the COLORREF zero, as GetColor() results are compared
        // with these values.
        palette.push_back(seed & 0xFFFFFF);
    }
    palette.push_back(palette[5]); // a tie: the first stays the answer
    YImageFilter_ReplaceC replace;
    // Source and target are the same picture. Each pixel depends only on its own old colour, so
    // overwriting it does not disturb the others.
    ASSERT_TRUE(replace.Run(&photo, photo, ListOf(palette)));
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(photo.GetColor(x, y), PlainNearest(original.GetColor(x, y), palette))
                << x << "," << y;
    YDIB other;
    ASSERT_TRUE(other.CreateScreen(24, 3, 3));
    // A target of 3 x 3 does not match the 64 x 48 source, and the filter refuses instead of
    // scaling or cutting.
    EXPECT_FALSE(replace.Run(&other, original, ListOf(palette)));
}

TEST(ColourLists, NearestMapDuplicatesAndCollection) {
    const COLORREF a = RGB(10, 0, 0), b = RGB(0, 10, 0), c = RGB(0, 0, 10);
    COLORREF out = 1;
    // The squared distances are 150 to c and 50 to both a and b. The tie goes to a, which comes
    // first, so the index is 1.
    EXPECT_EQ(YColTable_FindNearest(RGB(5, 5, 0), ListOf(std::vector<COLORREF>{c, a, b}), &out), 1);
    EXPECT_EQ(out, a);
    // An empty list gives index 0 and colour 0. The index alone does not tell this from a hit on
    // the first entry, so callers have to know that the list has entries.
    EXPECT_EQ(YColTable_FindNearest(a, YColTableList(), &out), 0);
    EXPECT_EQ(out, 0u);
    ListOf mapped({RGB(9, 1, 0), RGB(0, 1, 9)});
    YColTable_MapToNearest(mapped, ListOf(std::vector<COLORREF>{a, b, c}));
    EXPECT_EQ(Colours(mapped), (std::vector<COLORREF>{a, c}));
    ListOf dup({a, b, a, c, b});
    // Marks the first b. The mark has to be there afterwards, which shows that the first
    // occurrence stays with its value and the later one goes.
    dup.GetData()[1].value = 2.5f;
    YColTable_RemoveDuplicates(dup);
    EXPECT_EQ(Colours(dup), (std::vector<COLORREF>{a, b, c}));
    EXPECT_EQ(dup.GetData()[1].value, 2.5f);

    // A 3 x 5 palette picture, column by column; white and mask value 3 skipped.
    YDIB picture, mask;
    ASSERT_TRUE(picture.CreateScreen(8, 3, 5));
    ASSERT_TRUE(mask.CreateScreen(8, 3, 5));
    picture.ColorTable()[0] = RGBQUAD{255, 255, 255, 0};
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 3; ++x) {
            // Numbers the pixels from 1 to 15 down each column in turn. The number is both the
            // palette index and the red value, so the order of collecting can be read from the
            // result.
            const int v = 1 + x * 5 + y;
            picture.ColorTable()[v] = RGBQUAD{0, 0, static_cast<BYTE>(v), 0};
            // Four of the 15 pixels, (0,0), (0,4), (1,3) and (2,2), become index 0, which is
            // white. That leaves 11 coloured ones.
            picture.SetPixel(x, y, (x + y) % 4 ? static_cast<std::uint32_t>(v) : 0);
            // Row 2 gets the value 3, row 4 the value 4 and the rest 0, so each mode can be told
            // by the rows it takes.
            mask.SetPixel(x, y, y == 2 ? 3 : y == 4 ? 4 : 0);
        }
    YColTableList collected;
    YColTable_CollectFromImage(collected, picture, &mask);
    // White is the first entry although white pixels are skipped, so the collecting puts it there
    // itself.
    std::vector<COLORREF> expected = {0xFFFFFF};
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 5; ++y)
            if ((x + y) % 4 && y != 2) expected.push_back(RGB(1 + x * 5 + y, 0, 0));
    EXPECT_EQ(Colours(collected), expected);
    // Mode 1 takes only row 4 here. Its pixel in column 0 is white, which leaves the values 10 and
    // 15. The earlier entries are gone, so each collecting starts the list anew.
    collected.maskMode = 1;
    YColTable_CollectFromImage(collected, picture, &mask);
    EXPECT_EQ(Colours(collected), (std::vector<COLORREF>{0xFFFFFF, RGB(10, 0, 0), RGB(15, 0, 0)}));
    // Without a mask picture every value reads 0: mode 1 takes nothing, others everything.
    YColTable_CollectFromImage(collected, picture, nullptr);
    EXPECT_EQ(collected.GetCount(), 1);
    collected.maskMode = 0;
    YColTable_CollectFromImage(collected, picture, nullptr);
    EXPECT_EQ(collected.GetCount(), 1 + 11);
}

TEST(ExactReplacement, RawValuesAndOccurrence) {
    YDIB picture;
    ASSERT_TRUE(MakePicture(&picture, 8, 9, 9));
    const std::uint32_t before = picture.GetPixel(3, 3);
    YImageFilter_Replace replace;
    // The filter compares raw pixel values, here palette indices, and not colours.
    replace.find = static_cast<std::int32_t>(before);
    replace.set = 200;
    EXPECT_TRUE(replace.Run(&picture));
    EXPECT_EQ(picture.GetPixel(3, 3), 200u);
    // The replacement changes pixels and leaves the palette alone, so the old colour still has its
    // entry. That it is no longer found shows that the search goes by the pixels.
    EXPECT_TRUE(YDIB_HasColor(picture, picture.PaletteColor(200)));
    EXPECT_FALSE(YDIB_HasColor(picture, picture.PaletteColor(before)));
}

// ---- Resampling -------------------------------------------------------------------------------

// A 24-bit picture whose red is the column and green the row.
void Coordinates(YDIB* picture, int w, int h) {
    // Since every pixel carries its position, the average over a span shows which columns and rows
    // were read. Width and height must not exceed 256, as a channel is one byte.
    ASSERT_TRUE(picture->CreateScreen(24, w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            picture->SetPixel24(x, y, RGB(x, y, 0));
}

// The rectangles include their right and lower edges, hence the minus one: a width of 50 gives 0
// to 49.
YRect Whole(const YDIB& p) {
    return YRect{0, 0, p.Width() - 1, p.Height() - 1};
}

TEST(Resampling, ShrinkSpansAndSameSizeCopy) {
    YDIB source, target;
    Coordinates(&source, 100, 100);
    ASSERT_TRUE(target.CreateScreen(24, 50, 50));
    YImageFilter_Resize resize;
    ASSERT_TRUE(resize.Run(&target, Whole(target), source, Whole(source)));
    // Column spans 0-2, 3-4, 5-6, ..., 97-98, 99-99: averages 1, 3, 5, ..., 97, 99.
    EXPECT_EQ(target.GetColor(0, 0), RGB(1, 1, 0));
    // Columns 3 and 4 average 3.5, and the fraction is cut off. Rounding would give 4.
    EXPECT_EQ(target.GetColor(1, 1), RGB(3, 3, 0));
    EXPECT_EQ(target.GetColor(2, 48), RGB(5, 97, 0));
    EXPECT_EQ(target.GetColor(49, 49), RGB(99, 99, 0));
    YDIB same;
    ASSERT_TRUE(same.CreateScreen(24, 100, 100));
    // The same filter object now meets equal sizes and must return the colours unchanged, without
    // averaging neighbours.
    ASSERT_TRUE(resize.Run(&same, Whole(same), source, Whole(source)));
    for (int y = 0; y < 100; y += 7)
        for (int x = 0; x < 100; x += 3)
            ASSERT_EQ(same.GetColor(x, y), source.GetColor(x, y));
}

TEST(Resampling, MonoShrinksToGreyAndEnlargeAverages) {
    YDIB mono, target;
    ASSERT_TRUE(mono.CreateScreen(1, 4, 4));
    mono.SetPixel(0, 0, 1); // one set bit of the first 2 x 2 span
    ASSERT_TRUE(target.CreateScreen(24, 2, 2));
    YImageFilter_Demagnify shrink;
    // The first span covers 3 x 3 pixels with one of them set, so the grey is 255 / 9 = 28.3, cut
    // to 28. The last span holds only the clear pixel (3, 3).
    ASSERT_TRUE(shrink.Run(&target, Whole(target), mono, Whole(mono)));
    // Spans 0-2 and 3-3 (scale 2: truncate(2) = 2).
    EXPECT_EQ(target.GetColor(0, 0), 28u * 0x010101u);
    EXPECT_EQ(target.GetColor(1, 1), 0u);

    YDIB small, large;
    Coordinates(&small, 2, 2);
    ASSERT_TRUE(large.CreateScreen(24, 4, 4));
    YImageFilter_Enlarge grow;
    ASSERT_TRUE(grow.Run(&large, Whole(large), small, Whole(small)));
    // Scale 0.5: pixel 0 reads 0..0, pixel 1 reads 0..1, pixel 3 reads 1..2 (2 is read as 1).
    EXPECT_EQ(large.GetColor(0, 0), RGB(0, 0, 0));
    // The average of columns 0 and 1 is 0.5, which is cut to 0.
    EXPECT_EQ(large.GetColor(1, 0), RGB(0, 0, 0));
    EXPECT_EQ(large.GetColor(3, 3), RGB(1, 1, 0));
    YDIB empty;
    EXPECT_FALSE(grow.Run(&large, Whole(large), empty, YRect{0, 0, 1, 1}));
    EXPECT_EQ(grow.errorCode, 1);
}

TEST(Resampling, ZoomBlocks) {
    YDIB source, target;
    ASSERT_TRUE(MakePicture(&source, 4, 3, 2));
    ASSERT_TRUE(target.CreateScreen(24, 10, 7));
    // Starts with a value that neither failure reports, so each refusal is seen to set it.
    int status = -1;
    // Source and target must be different pictures, as enlarged blocks would overwrite pixels
    // still to be read.
    EXPECT_FALSE(YDIB_ZoomBlocks(&status, &source, source, nullptr, Whole(source), YPoint{}, 2));
    EXPECT_EQ(status, 2);
    YDIB empty;
    EXPECT_FALSE(YDIB_ZoomBlocks(&status, &target, empty, nullptr, YRect{}, YPoint{}, 2));
    EXPECT_EQ(status, 1);
    // Blocks of 3 turn the 3 x 2 source into 9 x 6 pixels. Moved by (1, 1) they just fill the 10 x
    // 7 target up to its right and lower edges, while row 0 and column 0 stay untouched.
    ASSERT_TRUE(YDIB_ZoomBlocks(&status, &target, source, nullptr, Whole(source), YPoint{1, 1}, 3));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 9; ++x)
            ASSERT_EQ(target.GetColor(1 + x, 1 + y), source.GetColor(x / 3, y / 3))
                << x << "," << y;
    EXPECT_EQ(target.GetColor(0, 0), 0u);
}

// ---- Progress, pump and re-entry --------------------------------------------------------------

class Owner : public wintest::Probe {
public:
    // Records what the window receives and whether a filter was running then. Progress arrives as
    // WM_COMMAND, with the id in the low word and the code in the high word; other commands go
    // into the second list.
    LRESULT HandleMessage(YMsg* msg) override {
        if (msg->message == WM_PAINT && YImageFilter::IsRunning()) ++paintsDuringRun;
        if (msg->message == WM_COMMAND && LOWORD(msg->wParam) == kImageFilterProgressId) {
            codes.push_back(HIWORD(msg->wParam));
            // Called from inside the filter's Run(), so a test can act in the middle of a run.
            if (onProgress) onProgress();
        } else if (msg->message == WM_COMMAND || msg->message == WM_SYSCOMMAND ||
                   msg->message == WM_CLOSE || msg->message == WM_KEYDOWN ||
                   msg->message == WM_MOUSELEAVE) {
            others.push_back(msg->message);
            othersDuringRun.push_back(YImageFilter::IsRunning());
            // Answered here and not passed on, because the default handling of WM_CLOSE destroys
            // the window and the tests still need it.
            if (msg->message == WM_CLOSE) return 0;
        }
        return Probe::HandleMessage(msg);
    }
    std::vector<int> codes;
    std::vector<UINT> others;
    // Filled together with others, one entry for each message, so equal indices belong together.
    std::vector<bool> othersDuringRun;
    int paintsDuringRun = 0;
    std::function<void()> onProgress;
};

class FilterProgress : public wintest::WinTest {
protected:
    void SetUp() override {
        WinTest::SetUp();
        owner_ = new Owner;
        owner_->SetKind(YWin0::kSecondary);
        owner_->SetInitialRect(100, 100, 499, 399);
        ASSERT_EQ(YWinApp_CreateWindow(nullptr, 0, owner_), owner_);
        ShowWindow(owner_->Handle(), SW_SHOW);
        // Key presses go to the window with the focus; without it, the test that a key is dropped
        // would show nothing.
        SetFocus(owner_->Handle());
        // Delivers the messages of creating and showing the window now, so they do not mix with
        // those a test looks for.
        yplat::headless::PumpMessages();
        // The 45 rows determine the percentages expected in the progress test.
        Photo(&photo_, 30, 45, 5);
    }
    Owner* owner_ = nullptr;
    YDIB photo_;
};

TEST_F(FilterProgress, BeginPercentagesEveryTwentyRowsAndEnd) {
    YImageFilter_ReplaceC replace(owner_);
    ASSERT_TRUE(replace.Run(&photo_, photo_, ListOf(std::vector<COLORREF>{0, 0xFFFFFF})));
    // 201 opens the run and 202 closes it. Between them rows 0, 20 and 40 of 45 report 0, 2000 /
    // 45 = 44 and 4000 / 45 = 88, with the fractions cut off.
    EXPECT_EQ(owner_->codes, (std::vector<int>{201, 0, 44, 88, 202}));
    owner_->codes.clear();
    // Turns off only the percentages; the opening and closing codes are still sent.
    replace.percentage = false;
    ASSERT_TRUE(replace.Run(&photo_, photo_, ListOf(std::vector<COLORREF>{0})));
    EXPECT_EQ(owner_->codes, (std::vector<int>{201, 202}));
}

TEST_F(FilterProgress, CloseAndCommandPostedBeforeTakeEffectAfter) {
    PostMessageW(owner_->Handle(), WM_COMMAND, 5, 0);
    yplat::headless::RequestClose(owner_->Handle());
    yplat::headless::PressKey('A');
    YImageFilter_PickCol pick(owner_);
    YColTableList list;
    ASSERT_TRUE(pick.Run(&list, photo_));
    // The run may look at waiting messages to keep painting, but it must not deliver a command or
    // a close in the middle of its work.
    EXPECT_TRUE(owner_->others.empty());
    YWinApp_PumpPending();
    // The posted command comes first, then the close request as WM_SYSCOMMAND followed by
    // WM_CLOSE. WM_KEYDOWN is missing because keys pressed before the run are dropped, not kept.
    EXPECT_EQ(owner_->others, (std::vector<UINT>{WM_COMMAND, WM_SYSCOMMAND, WM_CLOSE}));
    for (bool during : owner_->othersDuringRun)
        EXPECT_FALSE(during);
    EXPECT_TRUE(IsWindow(owner_->Handle()));
}

// The pointer's leaving, told while the filter runs, arrives after it; the key is dropped.
TEST_F(FilterProgress, PointerLeaveArrivesAfterTheRun) {
    PostMessageW(owner_->Handle(), WM_MOUSELEAVE, 0, 0);
    yplat::headless::PressKey('A');
    YImageFilter_PickCol pick(owner_);
    YColTableList list;
    ASSERT_TRUE(pick.Run(&list, photo_));
    EXPECT_TRUE(owner_->others.empty());
    YWinApp_PumpPending();
    // Only the leave message is left after the run. If it were lost like the key, the window would
    // go on believing that the pointer is over it.
    EXPECT_EQ(owner_->others, std::vector<UINT>{WM_MOUSELEAVE});
    EXPECT_EQ(owner_->othersDuringRun, std::vector<bool>{false});
}

TEST_F(FilterProgress, PaintGoesOnWhileTheFilterRuns) {
    // Leaves a paint waiting when the run starts, so the run itself has to deliver it.
    InvalidateRect(owner_->Handle(), nullptr, TRUE);
    YImageFilter_Enlarge grow(owner_);
    YDIB large;
    ASSERT_TRUE(large.CreateScreen(24, 60, 90));
    ASSERT_TRUE(grow.Run(&large, YRect{0, 0, 59, 89}, photo_, YRect{0, 0, 29, 44}));
    // Only a lower bound, since Windows-style paints are merged and their number depends on when
    // the filter looks for messages.
    EXPECT_GE(owner_->paintsDuringRun, 1);
}

TEST_F(FilterProgress, NestedRunIsRefused) {
    std::vector<bool> nested;
    owner_->onProgress = [&] {
        // Has no owner window, so it sends no progress of its own and cannot call this function
        // again.
        YImageFilter_DivC inner;
        YColTableList list;
        nested.push_back(inner.Run(photo_, 2, &list));
    };
    YImageFilter_DivC outer(owner_);
    YColTableList list;
    ASSERT_TRUE(outer.Run(photo_, 2, &list));
    // The outer run notifies twice, and the nested run is refused both times, so the filter still
    // counts as running during its last notification.
    ASSERT_EQ(nested.size(), 2u);
    EXPECT_FALSE(nested[0]);
    EXPECT_FALSE(nested[1]);
    // The function refers to local variables of this test and has to go before they do. It would
    // also start nested runs in the next call.
    owner_->onProgress = nullptr;
    YColTableList again;
    // Shows that the mark of a running filter is taken back at the end, so the same object can run
    // again.
    EXPECT_TRUE(outer.Run(photo_, 2, &again));
}

} // namespace
} // namespace imagingtest
