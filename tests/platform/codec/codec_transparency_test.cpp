// Transparency read alike in every kind that has it: a scene of four flat
// quarters with a clear band decodes to the quarters' colours and the band
// laid over white, whether the band is an alpha channel, a palette's alpha
// entries, a transparent grey or RGB value, a GIF's transparent index or an
// icon's mask.
#include "tests/platform/codec/codec_fixture.h"
#include "tests/platform/codec/picture_bytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace codectest {
namespace {

using namespace picturebytes;

// Decodes hand-built files of one banded scene and checks that the band comes out as black blended
// over white. Band makes the scene, and the writers from picture_bytes.h turn it into a file of
// the wanted kind. The same scene then supplies the expected colours, so writer and check cannot
// drift apart. A second test looks at palette files, where the indices must survive and the clear
// entry must turn white.
Scene Band(BYTE clearAlpha = 0, bool grey = false) {
    Scene s;
    const COLORREF colours[4] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0)};
    // No grey is 0, because black is the value that a grey PNG's tRNS chunk marks as transparent.
    // Red, green and blue are equal since the PNG writer stores the red channel alone.
    const COLORREF greys[4] = {RGB(48, 48, 48), RGB(96, 96, 96), RGB(144, 144, 144),
                               RGB(192, 192, 192)};
    for (int i = 0; i < 4; ++i)
        s.quarters[i] = grey ? greys[i] : colours[i];
    s.band = true;
    s.clearAlpha = clearAlpha;
    return s;
}

struct ClearCase {
    const char* name;
    CODECFORMAT format;
    Scene scene;
    std::function<Bytes(const Scene&)> write;
};

std::function<Bytes(const Scene&)> PngOf(std::uint8_t type, std::uint8_t depth, bool trns,
                                         bool interlaced = false) {
    // The four settings are captured by value, as the returned function outlives this call.
    return [=](const Scene& s) { return Png(s, PngKind{type, depth, trns, interlaced}); };
}

std::function<Bytes(const Scene&)> IcoOf(int bits) {
    return [bits](const Scene& s) { return Ico(s, bits); };
}

TEST(CodecTransparency, TheClearBandIsLaidOverWhiteInEveryKind) {
    // Rows for a GIF index, a tRNS grey or RGB value and an icon mask keep the default alpha of 0,
    // because those kinds mark a pixel as clear or not and cannot store a partial alpha.
    const ClearCase cases[] = {
        {"png palette 8 tRNS", CODEC_PNG, Band(), PngOf(3, 8, true)},
        {"png palette 8 tRNS half", CODEC_PNG, Band(128), PngOf(3, 8, true)},
        {"png palette 4 tRNS half", CODEC_PNG, Band(64), PngOf(3, 4, true)},
        {"png palette 8 tRNS interlaced", CODEC_PNG, Band(), PngOf(3, 8, true, true)},
        {"png grey 8 tRNS", CODEC_PNG, Band(0, true), PngOf(0, 8, true)},
        {"png grey 16 tRNS", CODEC_PNG, Band(0, true), PngOf(0, 16, true)},
        {"png grey 8 tRNS interlaced", CODEC_PNG, Band(0, true), PngOf(0, 8, true, true)},
        {"png grey+alpha 8 half", CODEC_PNG, Band(128, true), PngOf(4, 8, false)},
        {"png rgb 8 tRNS", CODEC_PNG, Band(), PngOf(2, 8, true)},
        {"png rgb 16 tRNS", CODEC_PNG, Band(), PngOf(2, 16, true)},
        {"png rgba 8 half", CODEC_PNG, Band(128), PngOf(6, 8, false)},
        {"png rgba 16", CODEC_PNG, Band(), PngOf(6, 16, false)},
        {"gif transparent index", CODEC_GIF, Band(), Gif},
        {"tiff rgba half", CODEC_TIFF, Band(128), TiffRgba},
        {"ico 8 mask", CODEC_ICO, Band(), IcoOf(8)},
        {"ico 24 mask", CODEC_ICO, Band(), IcoOf(24)},
        {"ico 32 alpha half", CODEC_ICO, Band(128), IcoOf(32)},
        {"tga 32 alpha half", CODEC_TGA, Band(128), TgaRgba},
    };
    for (const ClearCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestImage image;
        ASSERT_EQ(image.Decode(c.format, c.write(c.scene)), CODEC_OK);
        ASSERT_EQ(image.info.width, static_cast<UINT>(c.scene.width));
        ASSERT_EQ(image.info.height, static_cast<UINT>(c.scene.height));
        // Black laid over white with the band's alpha.
        const BYTE a = c.scene.clearAlpha;
        // Black adds nothing, so what remains is white's share, rounded by the added 127. Alpha 0
        // gives 255, alpha 64 gives 191 and alpha 128 gives (255 * 127 + 127) / 255 = 127.
        const auto over = static_cast<BYTE>((255u * (255u - a) + 127u) / 255u);
        int wrong = 0;
        for (int y = 0; y < c.scene.height; ++y)
            for (int x = 0; x < c.scene.width; ++x) {
                const COLORREF want =
                    c.scene.Clear(x, y) ? RGB(over, over, over) : c.scene.At(x, y);
                const COLORREF got = image.Colour(static_cast<UINT>(x), static_cast<UINT>(y));
                // A channel may be off by 1, which allows for another way of rounding the blend.
                // Bad pixels are counted, so a failure reports one number and not up to 64 * 48 =
                // 3072 messages.
                wrong += std::abs(GetRValue(got) - GetRValue(want)) > 1 ||
                         std::abs(GetGValue(got) - GetGValue(want)) > 1 ||
                         std::abs(GetBValue(got) - GetBValue(want)) > 1;
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(CodecTransparency, APaletteKeepsItsIndicesWithItsClearEntryWhite) {
    const std::pair<const char*, Bytes> files[] = {
        {"png", Png(Band(), PngKind{3, 8, true, false})},
        {"png via libpng", Png(Band(), PngKind{3, 4, true, false})},
        {"gif", Gif(Band())},
    };
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        TestImage image;
        ASSERT_EQ(image.Decode(std::string(name) == "gif" ? CODEC_GIF : CODEC_PNG, bytes),
                  CODEC_OK);
        // The picture must still have a palette, or the index check below would have no meaning.
        EXPECT_LE(image.info.bitCount, 8u);
        // Palette puts the four quarter colours at 0 to 3 and the clear entry after them, so the
        // band's pixels hold 4.
        EXPECT_EQ(image.Pixel(0, Scene::kBandTop), 4u);
        // The file stores black for this entry; its alpha of 0 is what makes it white.
        EXPECT_EQ(image.Colour(0, Scene::kBandTop), RGB(255, 255, 255));
        EXPECT_EQ(image.Colour(0, 0), RGB(255, 0, 0));
    }
}

} // namespace
} // namespace codectest
