// Picture files by type and extension: round trips of every kind and depth
// through files, and the statuses of files that cannot be read or written.
#include "foundation/yalloc.h"
#include "foundation/yservices.h"
#include "foundation/ytextconv.h"
#include "imaging/yimagefile.h"
#include "platform/headless_files.h"
#include "platform/wingzip.h"
#include "tests/imaging/imaging_fixture.h"
#include "ytest_require.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace imagingtest {
namespace {

// The extension lookup wants lower case with the dot, so ".JPG" gives 0, while the path lookup
// below accepts "PICTURE.JPEG". Type 0 stands for an extension that is not known.
TEST(ImageFileTypes, ExtensionsAndFilters) {
    struct Case {
        const char* ext;
        int type;
    };
    const Case cases[] = {{".bmp", 1}, {".dib", 1}, {".jpg", 2},  {".jpeg", 2}, {".png", 3},
                          {".gif", 4}, {".tif", 5}, {".tiff", 5}, {".ico", 6},  {".tga", 7},
                          {".pcx", 8}, {".jp2", 9}, {".jpe", 0},  {".JPG", 0},  {"", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(YImageFile_TypeOfExt(Text(c.ext)), c.type) << c.ext;
    // The dot in the folder name "b.c" must not end the search; only the last part of the path
    // counts, and its case does not matter.
    EXPECT_EQ(YImageFile_TypeOfPath(Text("/a/b.c/PICTURE.JPEG")), 2);
    EXPECT_EQ(YImageFile_TypeOfPath(Text("/a/b.jpe")), 0);
    // A dot in a folder name alone gives no type, as the file "b" has no extension.
    EXPECT_EQ(YImageFile_TypeOfPath(Text("/a.png/b")), 0);
    YStr ext;
    EXPECT_TRUE(YImageFile_ExtOfType(5, ext));
    EXPECT_EQ(Str(ext), ".tif");
    // The string still holds ".tif" from the call before, so this shows that an unknown type
    // empties it instead of leaving the old answer.
    EXPECT_FALSE(YImageFile_ExtOfType(10, ext));
    EXPECT_EQ(Str(ext), "");
    // The filter text is appended to what is there: the leading "x|" must survive, and type 0 must
    // add nothing.
    YStr filter = Text("x|");
    YImageFile_FilterOfType(9, filter);
    YImageFile_FilterOfType(0, filter);
    EXPECT_EQ(Str(filter), "x|Jpeg-2000 (*.jp2)|*.jp2|");
}

// One row for each type of file. The round trips take every row as a parameter, and the tests of
// cut files and failed writes loop over the same table, so a new row is tested there as well.
struct Kind {
    const char* name;
    int type;
    const char* ext;
    bool palettes; // keeps 1-, 4- and 8-bit pictures with their palettes
    // True where pixels are compared within a tolerance; the other kinds must return every colour
    // exactly.
    bool lossy;
};

const Kind kKinds[] = {
    {"bmp", 1, ".bmp", true, false},  {"jpeg", 2, ".jpg", false, true},
    {"png", 3, ".png", true, false},  {"gif", 4, ".gif", true, false},
    {"tiff", 5, ".tif", true, false}, {"ico", 6, ".ico", true, false},
    {"tga", 7, ".tga", true, false},  {"pcx", 8, ".pcx", true, false},
    {"jp2", 9, ".jp2", false, false},
};

// The name is needed beside the bit count because two rows have 8 bits, one with a palette and one
// grey, and the test names must differ.
struct Depth {
    const char* name;
    int bits;
    bool grey;
};

const Depth kDepths[] = {{"1", 1, false},   {"4", 4, false},   {"8", 8, false},
                         {"grey", 8, true}, {"24", 24, false}, {"32", 32, false}};

// Joins the temporary folder with a pair of kind and depth, so one test body serves all 9 x 6 = 54
// combinations.
class ImageFileRoundTrip : public TempDirTest,
                           public ::testing::WithParamInterface<std::tuple<Kind, Depth>> {};

TEST_P(ImageFileRoundTrip, KeepsSizeDepthPaletteGreyAndPixels) {
    const Kind& kind = std::get<0>(GetParam());
    const Depth& depth = std::get<1>(GetParam());
    YDIB source;
    // GIF takes a 24-bit picture only with at most 256 colours.
    const bool fewColours = kind.type == kImageTypeGif && depth.bits > 8;
    ASSERT_TRUE(
        MakePicture(&source, depth.bits, fewColours ? 15 : 37, fewColours ? 17 : 23, depth.grey));
    // JPEG refuses pictures of 1, 4 and 8 bits with a palette, but takes grey, 24 and 32 bits. The
    // test expects that refusal rather than leaving those pairs out.
    const bool saves = !(kind.type == kImageTypeJpeg && depth.bits < 24 && !depth.grey);
    const YStr path = Path(std::string("p") + kind.ext);
    int status = 0;
    // Type 0 leaves the choice of the encoder to the extension of the path, so the lookup by path
    // is tested here too.
    ASSERT_EQ(YImageFile_SaveDIB(0, &source, path, &status), saves);
    if (!saves) {
        EXPECT_EQ(status, kImageFileFailed);
        return;
    }
    EXPECT_EQ(status, kImageFileOk);
    // The picture is constructed with true, and the check of IsSection() below expects the load to
    // give it memory of that sort.
    YDIB back(true);
    ASSERT_TRUE(YImageFile_LoadDIB(0, &back, path, &status));
    EXPECT_EQ(status, kImageFileOk);
    EXPECT_EQ(back.Width(), source.Width());
    EXPECT_EQ(back.Height(), source.Height());
    EXPECT_TRUE(back.IsSection());
    // Tells which pairs must return at the depth they were saved with: grey in every kind, palette
    // pictures where the kind keeps palettes, and 24 bits except in GIF. For the pairs left over,
    // such as a 4-bit picture in JPEG-2000, the colours are still compared.
    const bool sameDepth = depth.grey || (depth.bits <= 8 && kind.palettes) ||
                           (depth.bits == 24 && kind.type != kImageTypeGif);
    if (sameDepth) {
        EXPECT_EQ(back.BitsPerPixel(), depth.bits);
        EXPECT_EQ(back.IsGrey(), source.IsGrey());
        for (int i = 0; i < back.ColorCount(); ++i)
            EXPECT_EQ(back.PaletteColor(i), source.PaletteColor(i)) << i;
    } else if (depth.bits == 32) {
        // No kind returns 32 bits: GIF brings the picture back with 8 bits, the others with 24.
        EXPECT_EQ(back.BitsPerPixel(), kind.type == kImageTypeGif ? 8 : 24);
    }
    // Only a lossy kind adds to these two. For the others they stay 0 and the bounds at the end
    // hold by themselves. For 37 x 23 pixels the sum must stay under 3 x 3 x 851 = 7659, which is
    // a mean of 3 for each of the three channels.
    long error = 0;
    int worst = 0;
    for (int y = 0; y < source.Height(); ++y)
        for (int x = 0; x < source.Width(); ++x) {
            if (!kind.lossy) {
                // Raw values are compared only at equal depth, since a palette index means nothing
                // at another depth. This is stricter than the colour check after it: an encoder
                // that reordered the palette would pass that one and fail here.
                if (sameDepth) {
                    ASSERT_EQ(back.GetPixel(x, y), source.GetPixel(x, y)) << x << "," << y;
                }
                ASSERT_EQ(back.GetColor(x, y), source.GetColor(x, y)) << x << "," << y;
                continue;
            }
            const COLORREF a = back.GetColor(x, y), b = source.GetColor(x, y);
            // A COLORREF keeps red in its lowest byte, so the shifts 0, 8 and 16 visit red, green
            // and blue, and the top byte is left out.
            for (int shift = 0; shift < 24; shift += 8) {
                const int d = std::abs(static_cast<int>((a >> shift) & 0xFF) -
                                       static_cast<int>((b >> shift) & 0xFF));
                error += d;
                worst = std::max(worst, d);
            }
        }
    // JPEG at quality 90 on smooth gradients: a mean error under 3 and no channel off by more
    // than 24.
    EXPECT_LT(error, 3L * 3 * source.Width() * source.Height());
    EXPECT_LE(worst, 24);
}

INSTANTIATE_TEST_SUITE_P(KindsAndDepths, ImageFileRoundTrip,
                         ::testing::Combine(::testing::ValuesIn(kKinds),
                                            ::testing::ValuesIn(kDepths)),
                         [](const auto& info) {
                             // Gives names such as "bmp_grey". GoogleTest accepts only letters,
                             // digits and underscores here and needs each name to be unique, so
                             // the table names must keep to that.
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

// Fixture for the status tests. Its picture outlives a single load, so a test can fill it first
// and then see what a failed load does to it.
class ImageFileStatus : public TempDirTest {
protected:
    // Loads a file of the temporary folder into the shared picture and returns the status. Every
    // call also checks two rules: the result is true exactly when the status is kImageFileOk, and
    // a failed load leaves the picture without bits. With type 0 the extension decides.
    int Load(const std::string& name, int type = 0) {
        int status = 0;
        const bool ok = YImageFile_LoadDIB(type, &picture_, Path(name), &status);
        EXPECT_EQ(ok, status == kImageFileOk) << name;
        if (!ok) {
            EXPECT_EQ(picture_.Bits(), nullptr) << name;
        }
        return status;
    }
    YDIB picture_;
};

TEST_F(ImageFileStatus, FilesThatCannotBeRead) {
    // Gives the picture bits to lose; without them the check for null bits in Load() would hold
    // even if the loader never touched the picture.
    ASSERT_TRUE(picture_.CreateScreen(24, 4, 4));
    // Ten bytes are fewer than the 14 of a BMP file header, so the reader must stop before it
    // looks at any field.
    Write("short.bmp", Bytes(10, 'B'));
    EXPECT_EQ(Load("short.bmp"), kImageFileShort);
    EXPECT_EQ(Load("missing.bmp"), kImageFileCannotOpen);
    // The JPEG reader has a single status for its failures, so a missing file gives
    // kImageFileFailed where BMP and PNG give kImageFileCannotOpen.
    EXPECT_EQ(Load("missing.jpg"), kImageFileFailed);
    EXPECT_EQ(Load("missing.png"), kImageFileCannotOpen);
    Write("bad.jpg", Bytes{0xFF, 0xD8, 0xFF, 0xC0, 0, 11, 8, 0, 0, 0, 0, 1});
    EXPECT_EQ(Load("bad.jpg"), kImageFileFailed);
    Write("bad.png", Bytes{0x89, 'P', 'N', 'G', 1, 2, 3});
    EXPECT_EQ(Load("bad.png"), kImageFileCannotDecode);
    // A PNG with a zero dimension reports that the picture cannot be created, which is kept apart
    // from a file that cannot be decoded.
    codectest::PngSpec zero{0, 3, 8, 2, {}, {0}};
    Write("zero.png", codectest::Png(zero));
    EXPECT_EQ(Load("zero.png"), kImageFileCannotCreate);
    // The declared size is 400 million pixels but there is only one byte of picture data. The
    // expected status is about the size, so the size has to be judged before the lack of data is
    // noticed.
    codectest::PngSpec huge{20000, 20000, 8, 2, {}, {0}};
    Write("huge.png", codectest::Png(huge));
    EXPECT_EQ(Load("huge.png"), kImageFileTooLarge);
    // The same valid PNG is loaded twice: with type 0 the unknown extension makes it fail, and
    // with the type given the extension no longer matters.
    Write("image.xyz", codectest::Png(codectest::PngSpec{1, 1, 8, 0, {}, {0, 5}}));
    EXPECT_EQ(Load("image.xyz"), kImageFileFailed);
    EXPECT_EQ(Load("image.xyz", kImageTypePng), kImageFileOk);
    EXPECT_EQ(picture_.GetPixel(0, 0), 5u);
    EXPECT_TRUE(picture_.IsGrey());
}

// Saves a whole file of each kind, keeps its first 20 bytes and expects the load to fail. The
// files are made by the encoders themselves, so the start of each is sound and only the rest is
// absent.
TEST_F(ImageFileStatus, CutFilesOfEveryKind) {
    YDIB source;
    ASSERT_TRUE(MakePicture(&source, 24, 40, 30));
    for (const Kind& kind : kKinds) {
        // These two have their damaged files, short.bmp and bad.gif, in other tests of this
        // fixture.
        if (kind.type == kImageTypeBmp || kind.type == kImageTypeGif) continue;
        const std::string name = std::string("whole") + kind.ext;
        int status = 0;
        ASSERT_TRUE(YImageFile_SaveDIB(0, &source, Path(name), &status)) << kind.name;
        std::ifstream in(dir_ / name, std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as the
        // declaration of a function.
        Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        bytes.resize(20);
        Write(std::string("cut") + kind.ext, bytes);
        // The failed load of the round before emptied the picture, so it is made again to keep the
        // check for null bits in Load() meaningful.
        ASSERT_TRUE(picture_.CreateScreen(8, 3, 3));
        EXPECT_EQ(Load(std::string("cut") + kind.ext),
                  kind.type == kImageTypeJpeg ? kImageFileFailed : kImageFileCannotDecode)
            << kind.name;
    }
}

TEST_F(ImageFileStatus, SavesThatFail) {
    YDIB picture;
    int status = 0;
    // A picture never given a size has nothing to encode. The type is passed here, so the status
    // comes from the picture and not from the extension.
    EXPECT_FALSE(YImageFile_SaveDIB(kImageTypePng, &picture, Path("empty.png"), &status));
    EXPECT_EQ(status, kImageFileCannotCreate);
    ASSERT_TRUE(MakePicture(&picture, 24, 40, 40));
    // A 24-bit picture goes into a GIF only with at most 256 colours, and this one of 40 x 40 has
    // more, so the encoder refuses it.
    EXPECT_FALSE(YImageFile_SaveDIB(0, &picture, Path("many.gif"), &status));
    EXPECT_EQ(status, kImageFileFailed);
    EXPECT_FALSE(YImageFile_SaveDIB(0, &picture, Path("none/x.png"), &status));
    EXPECT_EQ(status, kImageFileCannotOpen);
    EXPECT_FALSE(YImageFile_SaveDIB(0, &picture, Path("x.jpe"), &status));
    EXPECT_EQ(status, kImageFileFailed);
    // At 300 pixels the width is over the 256 that an ICO holds. The same picture is then saved as
    // TIFF below, which shows that the kind of file set the limit.
    ASSERT_TRUE(MakePicture(&picture, 8, 300, 2));
    EXPECT_FALSE(YImageFile_SaveDIB(0, &picture, Path("wide.ico"), &status));
    EXPECT_EQ(status, kImageFileCannotCreate);
    // The type is not set before the call. Afterwards the parameter block holds the type found
    // from ".tif" together with the status.
    YImageFileParam param;
    EXPECT_TRUE(YImageFile_Save(&picture, &param, Path("x.tif"), 0));
    EXPECT_EQ(param.type, kImageTypeTiff);
    EXPECT_EQ(param.status, kImageFileOk);
}

std::u16string WideText(const YStr& text) {
    // The buffer gets two units per counted one and one more, so a count of 10 gives 21, and is
    // then cut to the number that the conversion returns. Without the cut the trailing zeros would
    // make the comparison fail.
    std::u16string wide(static_cast<size_t>(text.Count()) * 2 + 1, u'\0');
    wide.resize(static_cast<size_t>(YStr_ToWide(text, wide.data(), static_cast<int>(wide.size()))));
    return wide;
}

// Why a save failed, in words: the encoder's own bound of its kind of file,
// or the system's error of the write; in the interface's language.
TEST_F(ImageFileStatus, AFailedSaveSaysWhyInWords) {
    // The first two pictures are one pixel over the bound of their kind. The others are 4 pixels
    // wide, so only the path can fail. In the last, 252 letters and ".png" make 256 characters,
    // one more than the 255 that Linux file systems commonly allow in a name.
    const struct {
        int width;
        std::string name;
        const char16_t* english;
        const char16_t* japanese;
    } cases[] = {
        {257, "wide.ico", u"An ICO file holds at most 256 x 256 pixels.",
         u"ICOファイルには256×256ピクセルまでの画像しか保存できません。"},
        {65536, "wide.gif", u"A GIF file holds at most 65535 x 65535 pixels.",
         u"GIFファイルには65535×65535ピクセルまでの画像しか保存できません。"},
        {4, "none/x.png", u"The folder does not exist.", u"保存先のフォルダがありません。"},
        {4, "none/x.bmp", u"The folder does not exist.", u"保存先のフォルダがありません。"},
        {4, std::string(252, 'n') + ".png", u"The file name is too long.",
         u"ファイル名が長すぎます。"},
    };
    // Kept so that the language can be set back after the loop, which ends each round in Japanese.
    const int language = YGetUILanguage();
    for (const auto& c : cases) {
        // Only the first 20 characters go into the trace, or the name of 256 characters would fill
        // every failure message.
        SCOPED_TRACE(c.name.substr(0, 20));
        YDIB picture;
        ASSERT_TRUE(MakePicture(&picture, 8, c.width, 1));
        for (const int shown : {kUILanguageEnglish, kUILanguageJapanese}) {
            YSetUILanguage(shown);
            // A new block for each save, so the cause read below can only come from this save.
            YImageFileParam param;
            EXPECT_FALSE(YImageFile_Save(&picture, &param, Path(c.name), 0));
            YStr text;
            EXPECT_TRUE(YImageFile_SaveFailureText(param, text));
            EXPECT_EQ(WideText(text), shown == kUILanguageJapanese ? c.japanese : c.english);
        }
    }
    YSetUILanguage(language);
    // A block that went through no save has no cause; the call must return false and leave the
    // text empty.
    YImageFileParam fresh;
    YStr text;
    EXPECT_FALSE(YImageFile_SaveFailureText(fresh, text)) << "no cause, no words";
    EXPECT_EQ(text.Count(), 0);
}

TEST_F(ImageFileStatus, SavesOfEveryKindReportAFullDiskAndAFailedWrite) {
    // On Linux /dev/full can be opened, but each write to it fails as if the disk were full, so
    // the error appears only after the open.
    Y_REQUIRE(std::filesystem::exists("/dev/full"), "/dev/full is missing");
    YDIB picture;
    // Grey with 8 bits at 16 x 16 is a picture that every kind accepts, JPEG included, so a
    // failure below can only come from the writing.
    ASSERT_TRUE(MakePicture(&picture, 8, 16, 16, true));
    for (const Kind& kind : kKinds) {
        // Kinds other than JPEG report a failed write with the same status as a file that cannot
        // be opened.
        const int failed = kind.type == kImageTypeJpeg ? kImageFileFailed : kImageFileCannotOpen;
        int status = 0;
        // The type has to be passed because "/dev/full" has no extension to find it from.
        EXPECT_FALSE(YImageFile_SaveDIB(kind.type, &picture, Text("/dev/full"), &status))
            << kind.name;
        EXPECT_EQ(status, failed) << kind.name;
        yplat::headless::FailFileWrite(0);
        status = 0;
        EXPECT_FALSE(YImageFile_SaveDIB(0, &picture, Path(std::string("p") + kind.ext), &status))
            << kind.name;
        // Cleared before the next save, which uses the same path and must succeed. A failed write
        // may therefore leave nothing behind that blocks a second try.
        yplat::headless::ClearFileWriteFailure();
        EXPECT_EQ(status, failed) << kind.name;
        EXPECT_TRUE(YImageFile_SaveDIB(0, &picture, Path(std::string("p") + kind.ext), &status))
            << kind.name;
    }
}

TEST_F(ImageFileStatus, FailedLoadEmptiesTheFormerPicture) {
    // Starts from a grey picture so that the flag is seen to go as well; Load() itself only checks
    // the bits.
    ASSERT_TRUE(MakePicture(&picture_, 8, 5, 5, true));
    Write("bad.gif", Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0});
    EXPECT_EQ(Load("bad.gif"), kImageFileCannotDecode);
    EXPECT_FALSE(picture_.IsGrey());
}

// The row filters of a PNG file: the first byte of every row after inflating.
std::vector<int> RowFilters(const std::vector<std::uint8_t>& png, int rowBytes, int rows) {
    // The compressed stream may be split over several IDAT chunks at any byte, so their contents
    // are joined before inflating.
    std::vector<std::uint8_t> idat;
    // Starts after the 8 bytes of the signature. A chunk has 12 bytes besides its data: length,
    // type and checksum, 4 each. A length of 300 thus moves on by 312.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        // The length of a chunk is stored with its highest byte first: 0, 0, 1, 44 reads as 300.
        const std::size_t n = (std::size_t{png[at]} << 24) | (std::size_t{png[at + 1]} << 16) |
                              (std::size_t{png[at + 2]} << 8) | png[at + 3];
        if (std::equal(png.begin() + static_cast<long>(at + 4),
                       png.begin() + static_cast<long>(at + 8), "IDAT"))
            idat.insert(idat.end(), png.begin() + static_cast<long>(at + 8),
                        png.begin() + static_cast<long>(at + 8 + n));
        at += 12 + n;
    }
    // Each row has one filter byte before its pixels: 30 bytes and 20 rows need 31 x 20 = 620.
    std::vector<std::uint8_t> raw(static_cast<std::size_t>((rowBytes + 1) * rows));
    // Goes in as the room in the buffer, which the inflating call needs to know before it writes.
    unsigned long size = raw.size();
    // An empty answer can never equal the 20 filters the caller expects, so a broken stream fails
    // the test there.
    if (ZlibUncompress(raw.data(), &size, idat.data(), idat.size()) != 0) return {};
    std::vector<int> filters;
    for (int y = 0; y < rows; ++y)
        filters.push_back(raw[static_cast<std::size_t>(y * (rowBytes + 1))]);
    return filters;
}

TEST_F(ImageFileStatus, FlatPngFiltersEveryRowAgainstTheOneAbove) {
    for (int bits : {8, 24}) {
        YDIB picture;
        ASSERT_TRUE(picture.Allocate(bits, 30, 20));
        // The values stay below 200 and so fit an 8-bit pixel; at 24 bits the same numbers are
        // written as raw values.
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x)
                picture.SetPixel(x, y, static_cast<std::uint32_t>((x * 7 + y * 13) % 200));
        int status = 0;
        ASSERT_TRUE(YImageFile_SavePngFlat(&picture, Path("flat.png"), &status)) << bits;
        EXPECT_EQ(status, kImageFileOk);
        std::ifstream in(dir_ / "flat.png", std::ios::binary);
        const std::vector<std::uint8_t> png((std::istreambuf_iterator<char>(in)),
                                            std::istreambuf_iterator<char>());
        // Filter 2 is "Up" in the PNG standard. The first row has to use it too, although nothing
        // lies above it; the standard counts the row before it as zeros.
        EXPECT_EQ(RowFilters(png, 30 * bits / 8, 20), std::vector<int>(20, 2)) << bits;
        YDIB back;
        ASSERT_TRUE(YImageFile_LoadDIB(kImageTypePng, &back, Path("flat.png"), &status));
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x)
                ASSERT_EQ(back.GetPixel(x, y), picture.GetPixel(x, y)) << bits;
    }
}

// A PNG in memory is written over a picture of its size and depth in place,
// needing no memory, the bytes past each row's pixels cleared; a picture of
// another size is made anew.
TEST_F(ImageFileStatus, PngFromMemoryGoesIntoAPictureOfItsShapeInPlace) {
    for (int bits : {8, 24}) {
        YDIB source;
        ASSERT_TRUE(MakePicture(&source, bits, 30, 20, bits == 8));
        int status = 0;
        ASSERT_TRUE(YImageFile_SaveDIB(kImageTypePng, &source, Path("p.png"), &status));
        std::ifstream in(dir_ / "p.png", std::ios::binary);
        const std::vector<std::uint8_t> png((std::istreambuf_iterator<char>(in)),
                                            std::istreambuf_iterator<char>());
        YDIB target;
        ASSERT_TRUE(target.Allocate(bits, 30, 20));
        // Fills the padding as well as the pixels, so bytes the decoder fails to clear show up as
        // 0xEE in the check at the end of each row.
        std::fill(target.Bits(), target.Bits() + target.Stride() * 20, 0xEE);
        // An entry out of line with the grey source, so the palette check fails unless the decoder
        // replaces the target's old palette.
        if (bits == 8) target.ColorTable()[7] = RGBQUAD{1, 2, 3, 0};
        YAlloc_FailAfter(0); // no picture memory to be had
        const bool decoded =
            YImageFile_Decode(kImageTypePng, &target, png.data(), png.size(), &status);
        // Turned off before the assertion, because a failed ASSERT leaves the test at once and
        // later tests would then get no picture memory.
        YAlloc_FailAfter(-1);
        ASSERT_TRUE(decoded) << bits;
        EXPECT_EQ(target.IsGrey(), source.IsGrey()) << bits;
        for (int i = 0; i < target.ColorCount(); ++i)
            EXPECT_EQ(target.PaletteColor(i), source.PaletteColor(i)) << bits << " " << i;
        // Bytes of a row that hold pixels, 30 or 90. With DIB rows padded to four bytes the stride
        // is 32 or 92, which leaves two bytes to be found cleared.
        const int used = 30 * bits / 8;
        for (int y = 0; y < 20; ++y) {
            for (int x = 0; x < 30; ++x)
                ASSERT_EQ(target.GetPixel(x, y), source.GetPixel(x, y)) << bits;
            for (int i = used; i < target.Stride(); ++i)
                ASSERT_EQ(target.RowBits(y)[i], 0) << bits << " row " << y;
        }
        // One column wider than the file. At 8 bits, rows of 30 and 31 pixels both pad to 32
        // bytes, so comparing buffer sizes would not tell the two shapes apart; the width has to
        // be compared.
        YDIB other;
        ASSERT_TRUE(other.Allocate(bits, 31, 20));
        ASSERT_TRUE(YImageFile_Decode(kImageTypePng, &other, png.data(), png.size(), &status));
        EXPECT_EQ(other.Width(), 30) << bits;
        EXPECT_EQ(other.GetPixel(29, 19), source.GetPixel(29, 19)) << bits;
    }
}

} // namespace
} // namespace imagingtest
