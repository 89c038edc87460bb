// File > Import of every picture kind read: each file shows four flat quarters
// (and, where the kind has transparency, a clear band across the middle); the
// chart has the nearest thread of each quarter's colour in its place, fabric
// in the band, and the size of the picture as it is seen. A picture beyond the
// readers' limits is refused with a message of its own.
#include "lifecycle_fixture.h"

#include "imaging/ycoltable.h"
#include "tests/platform/codec/picture_bytes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace lifecycletest {
namespace {

using namespace picturebytes;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kYellow = RGB(255, 255, 0);

Scene Colours(bool band = false) {
    Scene s;
    const COLORREF q[4] = {kRed, kGreen, kBlue, kYellow};
    std::copy(std::begin(q), std::end(q), s.quarters);
    s.band = band;
    return s;
}

Scene Band() {
    return Colours(true);
}

// Two colours, as one bit a pixel holds; only the top-left quarter is red.
Scene TwoColours() {
    Scene s;
    const COLORREF q[4] = {kRed, kBlue, kBlue, kBlue};
    std::copy(std::begin(q), std::end(q), s.quarters);
    return s;
}

Scene Greys(bool band = false) {
    Scene s;
    const COLORREF q[4] = {RGB(48, 48, 48), RGB(96, 96, 96), RGB(144, 144, 144),
                           RGB(192, 192, 192)};
    std::copy(std::begin(q), std::end(q), s.quarters);
    s.band = band;
    return s;
}

struct PictureCase {
    const char* name; // the file's name, its extension the kind
    Scene scene;
    std::function<Bytes(const Scene&)> write;
};

PngKind Kind(std::uint8_t type, std::uint8_t depth, bool trns = false, bool interlaced = false) {
    return PngKind{type, depth, trns, interlaced};
}

std::vector<PictureCase> Cases() {
    using K = BmpKind;
    const auto bmp = [](int bits, K kind = K::Plain) {
        return [bits, kind](const Scene& s) { return Bmp(s, bits, kind); };
    };
    const auto png = [](PngKind k) { return [k](const Scene& s) { return Png(s, k); }; };
    const auto coded = [](CODECFORMAT f, UINT bits) {
        return [f, bits](const Scene& s) { return Encoded(f, s, bits); };
    };
    const auto ico = [](int bits) { return [bits](const Scene& s) { return Ico(s, bits); }; };
    std::vector<PictureCase> cases = {
        {"bmp1.bmp", TwoColours(), bmp(1)},
        {"bmp4.bmp", Colours(), bmp(4)},
        {"bmp8.bmp", Colours(), bmp(8)},
        {"bmp16.bmp", Colours(), bmp(16)},
        {"bmp24.bmp", Colours(), bmp(24)},
        {"bmp32.bmp", Colours(), bmp(32)},
        {"bmp-rle4.bmp", Colours(), bmp(4, K::Rle)},
        {"bmp-rle8.bmp", Colours(), bmp(8, K::Rle)},
        {"bmp-topdown8.bmp", Colours(), bmp(8, K::TopDown)},
        {"bmp-topdown24.bmp", Colours(), bmp(24, K::TopDown)},
        {"bmp-fields565.bmp", Colours(), bmp(16, K::BitFields565)},
        {"bmp-fields888.bmp", Colours(), bmp(32, K::BitFields888)},
        {"bmp-core8.bmp", Colours(), bmp(8, K::Core)},
        {"png-palette8-trns.png", Band(), png(Kind(3, 8, true))},
        {"png-palette4-trns.png", Band(), png(Kind(3, 4, true))},
        {"png-palette8-trns-interlaced.png", Band(), png(Kind(3, 8, true, true))},
        {"png-grey8.png", Greys(), png(Kind(0, 8))},
        {"png-grey8-trns.png", Greys(true), png(Kind(0, 8, true))},
        {"png-grey16-trns.png", Greys(true), png(Kind(0, 16, true))},
        {"png-grey-alpha8.png", Greys(true), png(Kind(4, 8))},
        {"png-rgb8-trns.png", Band(), png(Kind(2, 8, true))},
        {"png-rgb16.png", Colours(), png(Kind(2, 16))},
        {"png-rgb8-interlaced.png", Colours(), png(Kind(2, 8, false, true))},
        {"png-rgba8.png", Band(), png(Kind(6, 8))},
        {"png-rgba16.png", Band(), png(Kind(6, 16))},
        {"png-rgba8-interlaced.png", Band(), png(Kind(6, 8, false, true))},
        {"gif-transparent.gif", Band(), Gif},
        {"gif.gif", Colours(), coded(CODEC_GIF, 8)},
        {"tiff24.tif", Colours(), coded(CODEC_TIFF, 24)},
        {"tiff8.tif", Colours(), coded(CODEC_TIFF, 8)},
        {"tiff-rgba.tif", Band(), TiffRgba},
        {"ico8-mask.ico", Band(), ico(8)},
        {"ico24-mask.ico", Band(), ico(24)},
        {"ico32-alpha.ico", Band(), ico(32)},
        {"tga24.tga", Colours(), coded(CODEC_TGA, 24)},
        {"tga8.tga", Colours(), coded(CODEC_TGA, 8)},
        {"tga32-rle-alpha.tga", Band(), TgaRgba},
        {"pcx24.pcx", Colours(), coded(CODEC_PCX, 24)},
        {"pcx8.pcx", Colours(), coded(CODEC_PCX, 8)},
        {"jp2.jp2", Colours(), coded(CODEC_JP2, 24)},
    };
    static const char* const kJpegNames[] = {"exif1.jpg", "exif2.jpg", "exif3.jpg", "exif4.jpg",
                                             "exif5.jpg", "exif6.jpg", "exif7.jpg", "exif8.jpeg"};
    for (int orientation = 1; orientation <= 8; ++orientation)
        cases.push_back({kJpegNames[orientation - 1], Colours(), [orientation](const Scene& s) {
                             return Encoded(CODEC_JPEG, s, 24, orientation);
                         }});
    return cases;
}

// Stitches looked at: corners and middles of each quarter, and three in the band.
struct Probe {
    int x, y;
};
constexpr Probe kQuarterProbes[] = {{2, 2},  {16, 10}, {29, 17}, {34, 2},  {48, 10}, {61, 17},
                                    {2, 30}, {16, 38}, {29, 45}, {34, 30}, {48, 38}, {61, 45}};
constexpr Probe kBandProbes[] = {{1, 20}, {40, 24}, {62, 27}};

class ImportFormatsTest : public LifecycleTest {
protected:
    YStr WriteFile(const std::string& name, const Bytes& bytes) {
        std::ofstream(dir_ / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return Path(name);
    }
    void AnswerImport() {
        Desk().Then([](YDlgBase* dialog) {
            auto* d = dynamic_cast<YDlg_NewImage*>(dialog);
            ASSERT_NE(d, nullptr);
            d->Form().SetWidgetText(YDlg_NewImage::kIdColors, Str("8"));
            Script::Press(d, YDlgBase::kIdOk);
        });
    }
    // The thread an import gives a flat colour.
    COLORREF Thread(COLORREF colour) {
        YColTableList list;
        list.AppendColour(colour);
        Win().MapImportColors(list);
        return list.ColourAt(0);
    }
    // The same, looked up once a colour (each lookup reads the conversion table).
    COLORREF ThreadOnce(std::map<COLORREF, COLORREF>& found, COLORREF colour) {
        const auto it = found.find(colour);
        return it != found.end() ? it->second : found[colour] = Thread(colour);
    }
    COLORREF ChartAt(const Probe& p) {
        return Planes().D()->GetColor(p.x * YStitch::kCellPixels, p.y * YStitch::kCellPixels);
    }
};

TEST_F(ImportFormatsTest, EveryKindImportsItsQuartersUprightAndItsClearBandAsFabric) {
    std::vector<std::string> failed;
    for (const PictureCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const Bytes bytes = c.write(c.scene);
        ASSERT_FALSE(bytes.empty());
        Desk().shown.clear();
        AnswerImport();
        Win().ImportImage(WriteFile(c.name, bytes));
        ASSERT_EQ(Desk().shown.size(), 1u);
        ASSERT_EQ(Desk().shown[0].kind, "import");
        int wrong = 0;
        wrong += View().chartInfo.width != c.scene.width;
        wrong += View().chartInfo.height != c.scene.height;
        EXPECT_EQ(View().chartInfo.width, c.scene.width);
        EXPECT_EQ(View().chartInfo.height, c.scene.height);
        if (wrong == 0) {
            std::map<COLORREF, COLORREF> threads;
            for (const Probe& p : kQuarterProbes) {
                const COLORREF want =
                    ThreadOnce(threads, c.scene.quarters[c.scene.Quarter(p.x, p.y)]);
                wrong += ChartAt(p) != want;
            }
            for (const Probe& p : kBandProbes) {
                const COLORREF want =
                    c.scene.band ? Win().FabricColor()
                                 : ThreadOnce(threads, c.scene.quarters[c.scene.Quarter(p.x, p.y)]);
                wrong += ChartAt(p) != want;
            }
        }
        if (wrong) failed.push_back(c.name);
    }
    EXPECT_TRUE(failed.empty()) << [&] {
        std::string names;
        for (const std::string& n : failed)
            names += " " + n;
        return "wrong:" + names;
    }();
}

TEST_F(ImportFormatsTest, TheFourQuartersMapToFourThreadsAndWhiteToFabric) {
    const COLORREF threads[4] = {Thread(kRed), Thread(kGreen), Thread(kBlue), Thread(kYellow)};
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            EXPECT_NE(threads[i], threads[j]) << i << " " << j;
    EXPECT_EQ(Thread(RGB(255, 255, 255)), Win().FabricColor());
}

// The file with a little-endian value of n bytes put at a position.
Bytes Put(Bytes file, std::size_t at, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i)
        file[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    return file;
}

// A JPEG whose frame header names 12000 x 9000 pixels.
Bytes HugeJpeg() {
    Bytes b = Encoded(CODEC_JPEG, Colours(), 24);
    for (std::size_t i = 2; i + 9 < b.size(); ++i)
        if (b[i] == 0xFF && b[i + 1] == 0xC0) {
            b[i + 5] = 9000 >> 8, b[i + 6] = 9000 & 0xFF;
            b[i + 7] = 12000 >> 8, b[i + 8] = 12000 & 0xFF;
            break;
        }
    return b;
}

struct TooLargeText {
    int language;
    const char* text;
    const char* header;
};

TEST_F(ImportFormatsTest, APictureBeyondTheReadersLimitsIsNamedWithTheLargestSizeRead) {
    const std::pair<const char*, Bytes> files[] = {
        {"huge.png", codectest::Png(codectest::PngSpec{12000, 9000, 8, 2, {}, {0}})},
        {"wide.png", codectest::Png(codectest::PngSpec{16385, 1, 8, 2, {}, {0}})},
        {"huge.jpg", HugeJpeg()},
        {"huge.bmp", Put(Put(Bmp(Colours(), 24), 18, 12000, 4), 22, 9000, 4)},
        {"huge.gif", Put(Gif(Band()), 6, 20000, 2)},
        {"huge.tif", Put(TiffRgba(Band()), 18, 20000, 4)},
    };
    const TooLargeText texts[] = {
        {kUILanguageEnglish,
         "I'm sorry the picture is too large to read.\n"
         "A picture may have at most 16384 pixels a side\n"
         "and 67,108,864 pixels in all (such as 8192 x 8192).",
         "Import"},
        {kUILanguageJapanese,
         "画像が大きすぎるため読み込めません。"
         "読み込める画像は一辺16384ピクセル以内、"
         "全体で67,108,864ピクセル以内 (8192 x 8192 など) です。",
         "画像ファイルからの変換"},
    };
    static_assert(CODEC_MAX_SIDE == 16384 && CODEC_MAX_PIXELS == 67108864u &&
                  8192u * 8192u == CODEC_MAX_PIXELS);
    Add(1);
    Stitch(1, {{0, 0}});
    const mywintest::ChartState before = State();
    for (const TooLargeText& t : texts)
        for (const auto& [name, bytes] : files) {
            SCOPED_TRACE(name);
            YSetUILanguage(t.language);
            Desk().shown.clear();
            Desk().Answer(YDlgBase::kIdOk);
            Win().ImportImage(WriteFile(name, bytes));
            ASSERT_EQ(Desk().shown.size(), 1u) << "the message, and no dialog";
            EXPECT_EQ(Desk().shown[0].kind, "box");
            EXPECT_EQ(Desk().shown[0].text, t.text);
            EXPECT_EQ(Desk().shown[0].header, t.header);
            EXPECT_EQ(State(), before);
        }
}

} // namespace
} // namespace lifecycletest
