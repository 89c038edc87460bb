/*
 * Answers an index with a fixed colour and its name in the interface language, and does nothing
 * for an index out of range.
 */
#include "chart/yfabriccolor.h"

#include "chart/ylangtext.h"

namespace {

struct FabricColor {
    const char* english;
    const char16_t* japanese;
    COLORREF colour;
};

// The values are COLORREFs, with blue in the high byte: 0xB43C3C is red 60, green 60, blue 180.
constexpr FabricColor kFabricColors[kYFabricColorCount] = {
    {"White", u"白", 0xFFFFFF},
    {"Off White", u"生成り", 0xBCFAFF},
    {"Unbleached", u"未漂白", 0x82BFD4},
    {"Black", u"黒", 0x3D3D3D},
    {"Red", u"赤", 0x3C3CB4},
    {"Navy Blue", u"紺", 0xB43C3C},
    {"Light Blue", u"薄水色", 0xFAFAD2},
    {"Light Pink", u"薄ピンク", 0xDCDCFF},
};

} // namespace

void YFabricColor_Get(int index, YStr& name, COLORREF& colour) {
    if (index < 0 || index >= kYFabricColorCount) return;
    const FabricColor& c = kFabricColors[index];
    name = YLangText(c.english, c.japanese);
    colour = c.colour;
}
