// The eight standard fabric colours in both interface languages.
#include "chart/yfabriccolor.h"
#include "datafile_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace datafiletest;

// One expected row; colour is a COLORREF, so red sits in the low byte: Red is 0x3C3CB4, which
// means R 0xB4, G 0x3C, B 0x3C.
struct Fabric {
    const char* english;
    const char16_t* japanese;
    COLORREF colour;
};

// The position of a row is the index passed to YFabricColor_Get, so the order is part of what is
// tested, and the table needs at least kYFabricColorCount rows.
const Fabric kFabrics[] = {
    {"White", u"白", 0xFFFFFF},
    {"Off White", u"生成り", 0xBCFAFF},
    {"Unbleached", u"未漂白", 0x82BFD4},
    {"Black", u"黒", 0x3D3D3D},
    {"Red", u"赤", 0x3C3CB4},
    {"Navy Blue", u"紺", 0xB43C3C},
    {"Light Blue", u"薄水色", 0xFAFAD2},
    {"Light Pink", u"薄ピンク", 0xDCDCFF},
};

// The interface language outlives a single test, so the fixture remembers it and puts it back for
// whatever runs next.
class FabricColorTest : public ::testing::Test {
protected:
    void SetUp() override { language_ = YGetUILanguage(); }
    void TearDown() override { YSetUILanguage(language_); }
    int language_ = 0;
};

TEST_F(FabricColorTest, NamesInTheInterfaceLanguageAndColours) {
    for (const int language : {kUILanguageEnglish, kUILanguageJapanese}) {
        YSetUILanguage(language);
        for (int i = 0; i < kYFabricColorCount; ++i) {
            const Fabric& f = kFabrics[i];
            YStr name;
            // No row has colour 1, so a call that left colour alone would fail the comparison.
            COLORREF colour = 1;
            YFabricColor_Get(i, name, colour);
            const YStr want =
                language == kUILanguageJapanese ? Japanese(f.japanese) : Str(f.english);
            EXPECT_TRUE(YStr::Equals(name, want)) << i << " " << Std(name);
            EXPECT_EQ(colour, f.colour) << i;
        }
    }
}

TEST_F(FabricColorTest, AnIndexOutsideTheTableChangesNothing) {
    // 8 is the first index past the last row, and -1 covers the lower end.
    for (const int index : {-1, 8, 255, 1000}) {
        YStr name = Str("before");
        COLORREF colour = 0x010203;
        YFabricColor_Get(index, name, colour);
        EXPECT_EQ(Std(name), "before") << index;
        EXPECT_EQ(colour, 0x010203u) << index;
    }
}

} // namespace
