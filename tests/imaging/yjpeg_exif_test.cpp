// The EXIF orientation of JPEG files assembled in the test, and pictures
// turned upright by it.
#include "imaging/yimagefile.h"
#include "imaging/yjpeg.h"
#include "tests/imaging/imaging_fixture.h"
#include "tests/platform/codec/picture_bytes.h"

#include <gtest/gtest.h>

namespace imagingtest {
namespace {

using picturebytes::ExifOrientation;

// A start of image, the segments, and an end of image.
Bytes Jpeg(const std::vector<Bytes>& segments) {
    Bytes file = {0xFF, 0xD8};
    for (const Bytes& s : segments)
        file.insert(file.end(), s.begin(), s.end());
    file.insert(file.end(), {0xFF, 0xD9});
    return file;
}

// The length field counts its own two bytes but not the marker, so the 14-byte JFIF body below is
// announced as 16.
Bytes Segment(std::uint8_t marker, const Bytes& body) {
    Bytes s = {0xFF, marker};
    picturebytes::Be16(s, static_cast<std::uint32_t>(body.size() + 2));
    s.insert(s.end(), body.begin(), body.end());
    return s;
}

struct OrientationCase {
    const char* name;
    Bytes file;
    int orientation;
};

TEST(JpegExif, TheOrientationIsReadFromTheFirstExifBlock) {
    Bytes cut = ExifOrientation(6, true);
    cut.resize(cut.size() - 8); // the entry's value and the next IFD cut off
    // Bytes 2 and 3 hold the segment length, and the low byte is set to the new size less the two
    // marker bytes. The segment itself stays well formed; it is the orientation entry inside it
    // that runs out of data.
    cut[3] = static_cast<std::uint8_t>(cut.size() - 2);
    const Bytes nine = ExifOrientation(9, false);
    const Bytes app0 = Segment(0xE0, {'J', 'F', 'I', 'F', 0, 1, 2, 0, 0, 1, 0, 1, 0, 0});
    const Bytes xmp = Segment(0xE1, {'h', 't', 't', 'p', ':', '/', '/'});
    // An orientation of 1, upright as stored, is the answer for whatever cannot be read as 1 to 8.
    // An APP1 segment that does not hold Exif is passed over, while the start of scan, 0xDA, ends
    // the search, so the block behind it does not count.
    const OrientationCase cases[] = {
        {"none", Jpeg({app0}), 1},
        {"big-endian 6", Jpeg({ExifOrientation(6, true)}), 6},
        {"little-endian 8", Jpeg({ExifOrientation(8, false)}), 8},
        {"after JFIF and another APP1", Jpeg({app0, xmp, ExifOrientation(3, false)}), 3},
        {"a value beyond 8", Jpeg({nine}), 1},
        {"cut short", Jpeg({cut}), 1},
        {"not a JPEG", Bytes{'G', 'I', 'F', '8'}, 1},
        {"after the image data", Jpeg({Segment(0xDA, {0, 0}), ExifOrientation(6, true)}), 1},
    };
    for (const OrientationCase& c : cases)
        EXPECT_EQ(YJpeg_Orientation(c.file.data(), c.file.size()), c.orientation) << c.name;
}

// A 3 x 2 picture of 8 bits, index 10 * row + column; the seen pictures of
// each orientation as index rows.
TEST(JpegExif, OrientKeepsDepthAndTableAndTurnsThePixels) {
    // Entry 0 is a filler so that the orientation indexes the table directly. From 5 on the sides
    // swap, giving 3 rows of 2: orientation 6 turns the picture clockwise, so its top row is the
    // left column read upwards, 10 then 0.
    const std::vector<std::vector<int>> seen[9] = {
        {},
        {{0, 1, 2}, {10, 11, 12}},
        {{2, 1, 0}, {12, 11, 10}},
        {{12, 11, 10}, {2, 1, 0}},
        {{10, 11, 12}, {0, 1, 2}},
        {{0, 10}, {1, 11}, {2, 12}},
        {{10, 0}, {11, 1}, {12, 2}},
        {{12, 2}, {11, 1}, {10, 0}},
        {{2, 12}, {1, 11}, {0, 10}},
    };
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        YDIB p;
        ASSERT_TRUE(p.Allocate(8, 3, 2));
        // RGBQUAD lists blue first, so this entry is red 3, green 2, blue 1, and must still be so
        // after the turn.
        p.ColorTable()[11] = RGBQUAD{1, 2, 3, 0};
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                p.SetPixel(x, y, static_cast<std::uint32_t>(10 * y + x));
        ASSERT_TRUE(YJpeg_Orient(&p, orientation));
        const auto& rows = seen[orientation];
        // Both sides are asserted before the pixel loop, which takes its bounds from the picture
        // and could otherwise index past the rows.
        ASSERT_EQ(p.Height(), static_cast<int>(rows.size()));
        ASSERT_EQ(p.Width(), static_cast<int>(rows[0].size()));
        EXPECT_EQ(p.BitsPerPixel(), 8);
        EXPECT_EQ(p.PaletteColor(11), RGB(3, 2, 1));
        for (int y = 0; y < p.Height(); ++y)
            for (int x = 0; x < p.Width(); ++x)
                EXPECT_EQ(p.GetPixel(x, y), static_cast<std::uint32_t>(rows[y][x]))
                    << x << "," << y;
    }
}

class JpegUpright : public TempDirTest {};

TEST_F(JpegUpright, OnlyTheUprightLoadTurnsAJpegAndOtherKindsLoadAsTheyAre) {
    picturebytes::Scene s;
    const COLORREF q[4] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0)};
    std::copy(std::begin(q), std::end(q), s.quarters);
    // Orientation 6 stores the 64 x 48 scene on its side, 48 wide, and the plain load leaves it
    // so.
    Write("six.jpg", picturebytes::Encoded(CODEC_JPEG, s, 24, 6));
    YDIB picture;
    int status = 0;
    ASSERT_TRUE(YImageFile_LoadDIB(0, &picture, Path("six.jpg"), &status));
    EXPECT_EQ(picture.Width(), 48) << "as stored";
    ASSERT_TRUE(YImageFile_LoadUpright(&picture, Path("six.jpg"), &status));
    EXPECT_EQ(status, kImageFileOk);
    EXPECT_EQ(picture.Width(), 64);
    EXPECT_EQ(picture.Height(), 48);
    // JPEG loses exact colours, so the green quarter is tested by thresholds; the BMP below can be
    // compared exactly.
    const COLORREF topRight = picture.GetColor(60, 4);
    EXPECT_GT(GetGValue(topRight), 200);
    EXPECT_LT(GetRValue(topRight), 60);
    Write("p.bmp", picturebytes::Bmp(s, 24));
    ASSERT_TRUE(YImageFile_LoadUpright(&picture, Path("p.bmp"), &status));
    EXPECT_EQ(picture.GetColor(60, 4), RGB(0, 255, 0));
    // A failed load empties the picture, so the BMP loaded before does not linger in it.
    EXPECT_FALSE(YImageFile_LoadUpright(&picture, Path("missing.jpg"), &status));
    EXPECT_EQ(picture.Bits(), nullptr);
}

} // namespace
} // namespace imagingtest
