/*
 * Answers how a charset stores its characters and works on single characters in that form. A table
 * built at compile time gives the width and kind of a charset, and the case and word-break
 * functions use it to decide whether a value must be unescaped first. The escape functions raise
 * bytes below 0x20 by 0x20 and record that in flag bits, so the change can be undone. Separate
 * lookups choose a charset from a language id, the keyboard or the ANSI code page.
 */
#include "foundation/ycharset.h"

#include "platform/winlocale.h"

#include <array>

namespace {

struct CharsetForm {
    std::uint8_t width;
    std::uint8_t kind;
};

// The switch settles the codes that the ranges below would miss or get wrong, so it has to run
// first: 0x23 lies inside 0x21..0x34 but is four bytes wide, as is 0x6D inside 0x63..0x73. A code
// matched by neither, such as 0x36 or 0x62, is one native byte.
constexpr CharsetForm FormOf(int c) {
    constexpr CharsetForm native1{1, kKindNative}, native2{2, kKindNative}, native4{4, kKindNative};
    constexpr CharsetForm escaped2{2, kKindEscaped}, escaped4{4, kKindEscaped};
    switch (c) {
    case 0x23:
    case 0x2F:
    case 0x31:
    case 0x33:
    case 0x37:
    case 0x38:
    case 0x3A:
    case 0x3C:
    case 0x3E:
    case 0x3F:
    case 0x40:
    case 0x6D:
    case 0xF7:
        return escaped4;
    case 0x35:
    case 0x39:
    case 0x3B:
    case 0x3D:
    case 0xFD:
        return native2;
    case 0xF1:
    case 0xF9:
        return native4;
    case 0xF8:
        return {4, kKindUnicode32};
    case 0xFA:
        return escaped2;
    default:
        break;
    }
    if ((c >= 0x21 && c <= 0x34 && c != 0x20) || (c >= 0x41 && c <= 0x61) ||
        (c >= 0x63 && c <= 0x73))
        return escaped2;
    return native1;
}

constexpr std::array<CharsetForm, 224> MakeForms() {
    std::array<CharsetForm, 224> forms{};
    for (int c = 0x20; c <= 0xFF; ++c)
        forms[c - 0x20] = FormOf(c);
    return forms;
}

constexpr auto kForms = MakeForms();

struct LangCharset {
    std::uint16_t langId;
    YCharset charset;
};

// Matched on the whole id, because the sublanguage can change the charset: 0x041A gives 0x21 but
// 0x0C1A gives 0x27.
constexpr LangCharset kLangCharsets[] = {
    {0x0403, 0x20}, {0x0406, 0x20}, {0x0407, 0x20}, {0x0409, 0x20}, {0x040A, 0x20}, {0x040B, 0x20},
    {0x040C, 0x20}, {0x040F, 0x20}, {0x0410, 0x20}, {0x0413, 0x20}, {0x0414, 0x20}, {0x0416, 0x20},
    {0x041D, 0x20}, {0x0421, 0x20}, {0x042D, 0x20}, {0x0436, 0x20}, {0x0438, 0x20}, {0x043E, 0x20},
    {0x0441, 0x20}, {0x0807, 0x20}, {0x0809, 0x20}, {0x080A, 0x20}, {0x080C, 0x20}, {0x0810, 0x20},
    {0x0813, 0x20}, {0x0814, 0x20}, {0x0816, 0x20}, {0x081D, 0x20}, {0x083E, 0x20}, {0x0C07, 0x20},
    {0x0C09, 0x20}, {0x0C0A, 0x20}, {0x0C0C, 0x20}, {0x1007, 0x20}, {0x1009, 0x20}, {0x100A, 0x20},
    {0x100C, 0x20}, {0x1407, 0x20}, {0x1409, 0x20}, {0x140A, 0x20}, {0x140C, 0x20}, {0x1809, 0x20},
    {0x180A, 0x20}, {0x180C, 0x20}, {0x1C09, 0x20}, {0x1C0A, 0x20}, {0x2009, 0x20}, {0x200A, 0x20},
    {0x2409, 0x20}, {0x240A, 0x20}, {0x2809, 0x20}, {0x280A, 0x20}, {0x2C09, 0x20}, {0x2C0A, 0x20},
    {0x3009, 0x20}, {0x300A, 0x20}, {0x3409, 0x20}, {0x340A, 0x20}, {0x380A, 0x20}, {0x3C0A, 0x20},
    {0x400A, 0x20}, {0x440A, 0x20}, {0x480A, 0x20}, {0x4C0A, 0x20}, {0x500A, 0x20}, {0x0405, 0x21},
    {0x040E, 0x21}, {0x0415, 0x21}, {0x0418, 0x21}, {0x041A, 0x21}, {0x041B, 0x21}, {0x041C, 0x21},
    {0x041F, 0x21}, {0x0424, 0x21}, {0x0425, 0x21}, {0x0426, 0x21}, {0x0427, 0x21}, {0x042C, 0x21},
    {0x0443, 0x21}, {0x081A, 0x21}, {0x042A, 0x22}, {0x0408, 0x24}, {0x0402, 0x27}, {0x0419, 0x27},
    {0x0422, 0x27}, {0x0423, 0x27}, {0x042F, 0x27}, {0x043F, 0x27}, {0x0444, 0x27}, {0x082C, 0x27},
    {0x0843, 0x27}, {0x0C1A, 0x27}, {0x0437, 0x2C}, {0x040D, 0x2E}, {0x0401, 0x30}, {0x0429, 0x30},
    {0x0801, 0x30}, {0x0C01, 0x30}, {0x1001, 0x30}, {0x1401, 0x30}, {0x1801, 0x30}, {0x1C01, 0x30},
    {0x2001, 0x30}, {0x2401, 0x30}, {0x2801, 0x30}, {0x2C01, 0x30}, {0x3001, 0x30}, {0x3401, 0x30},
    {0x3801, 0x30}, {0x3C01, 0x30}, {0x4001, 0x30}, {0x0420, 0x32}, {0x041E, 0x34}, {0x0411, 0x35},
    {0x0412, 0x39}, {0x0404, 0x3B}, {0x0C04, 0x3B}, {0x1404, 0x3B}, {0x0804, 0x3D}, {0x1004, 0x3D},
    {0x042B, 0x40}, {0x0439, 0x44}, {0x044E, 0x44}, {0x044F, 0x44}, {0x0457, 0x44}, {0x0449, 0x49},
};

struct CodePageCharset {
    unsigned codePage;
    YCharset charset;
};

constexpr CodePageCharset kCodePageCharsets[] = {
    {874, 0x34},  {932, 0x35},  {936, 0x3D},  {949, 0x39},  {950, 0x3B},
    {1250, 0x21}, {1251, 0x27}, {1252, 0x20}, {1253, 0x24}, {1254, 0x21},
    {1255, 0x2E}, {1256, 0x30}, {1257, 0x21}, {1258, 0x22},
};

// The value a character stands for: escaped forms unescaped, native ones as stored.
std::uint32_t PlainValue(YChar c) {
    if (YCharset_Kind(c.charset) == kKindNative) return c.code;
    return YCharset_Width(c.charset) == 2 ? YChar_Unescape16(c.code) : YChar_Unescape32(c.code);
}

// Case mapping applies to charset ' ' values and to the 16-bit escaped charsets.
bool CaseMapped(YCharset charset) {
    return charset == kCharsetBasic ||
           (YCharset_Kind(charset) == kKindEscaped && YCharset_Width(charset) == 2);
}

// Runs the map on plain values, so the same range tests serve both storage forms. An escaped 0xE0
// is stored as 0x80E0; it unescapes to 0xE0, maps to 0xC0 and is stored again as 0x80C0.
template <typename Map> YChar MapCase(YChar c, Map map) {
    if (!CaseMapped(c.charset)) return c;
    if (c.charset == kCharsetBasic) {
        c.code = map(c.code);
        return c;
    }
    const std::uint32_t plain = YChar_Unescape16(c.code);
    const std::uint32_t mapped = map(plain);
    // An unmapped character keeps its stored bits exactly; escaping it again would set 0x8000 even
    // where it was not set.
    if (mapped != plain) c.code = YChar_Escape16(mapped);
    return c;
}

} // namespace

int YCharset_Width(int charset) {
    // A code without a table slot counts as one native byte, here and in YCharset_Kind, so no int
    // can index outside kForms.
    if (charset < 0x20 || charset > 0xFF) return 1;
    return kForms[charset - 0x20].width;
}

int YCharset_Kind(int charset) {
    if (charset < 0x20 || charset > 0xFF) return kKindNative;
    return kForms[charset - 0x20].kind;
}

YCharset YCharset_FromLangId(int langId) {
    for (const auto& entry : kLangCharsets)
        if (entry.langId == langId) return entry.charset;
    return kCharsetNoPreference;
}

YCharset YCharset_FromKeyboard() {
    // The low word of a layout handle is the input language, so the high word is dropped:
    // 0x04110411 gives 0x0411 and so charset 0x35.
    const auto layout = reinterpret_cast<ULONG_PTR>(GetKeyboardLayout(0));
    return YCharset_FromLangId(LOWORD(layout));
}

YCharset YCharset_FromACP() {
    const unsigned codePage = GetACP();
    for (const auto& entry : kCodePageCharsets)
        if (entry.codePage == codePage) return entry.charset;
    return kCharsetNoPreference;
}

// A code of charset 0x35 sorts after those of 0x21 even when its number is smaller. The spare
// field takes no part.
int YChar_Compare(YChar a, YChar b) {
    if (a.charset != b.charset) return a.charset < b.charset ? -1 : 1;
    if (a.code != b.code) return a.code < b.code ? -1 : 1;
    return 0;
}

bool YChar_LessEq(YChar a, YChar b) {
    return YChar_Compare(a, b) <= 0;
}

bool YChar_NotEqual(YChar a, YChar b) {
    return YChar_Compare(a, b) != 0;
}

// Only the low 14 bits survive, so code must be below 0x4000. The top bit is set and the low byte
// ends up at 0x20 or above, so neither byte can equal kMarkerByte: in 0x0105 the 0x05 becomes 0x25
// with flag 0x4000, giving 0xC125.
std::uint32_t YChar_Escape16(std::uint32_t code) {
    const std::uint32_t low = code & 0xFF;
    const std::uint32_t stored = low >= 0x20 ? low : ((low + 0x20) | 0x4000);
    return 0x8000 | (code & 0x3F00) | stored;
}

std::uint32_t YChar_Unescape16(std::uint32_t value) {
    std::uint32_t low = value & 0xFF;
    if (value & 0x4000) low -= 0x20;
    return (value & 0x3F00) | (low & 0xFF);
}

// Keeps 16 bits of the code. Bit 0 of the lead byte says that the low byte was raised by 0x20, bit
// 1 says so for the high byte; 0x0105 needs both and becomes 0x83802125.
std::uint32_t YChar_Escape32(std::uint32_t code) {
    const std::uint32_t c = code & 0xFFFF;
    const std::uint32_t f1 = (c & 0xFF) < 0x20 ? 1 : 0;
    const std::uint32_t f2 = c < 0x2000 ? 1 : 0;
    const std::uint32_t b0 = 0x80 | f1 | (f2 << 1);
    const std::uint32_t b2 = (c >> 8) + 0x20 * f2;
    const std::uint32_t b3 = (c & 0xFF) + 0x20 * f1;
    return (b0 << 24) | (0x80u << 16) | (b2 << 8) | b3;
}

std::uint32_t YChar_Unescape32(std::uint32_t value) {
    const std::uint32_t b0 = value >> 24;
    const std::uint32_t f1 = b0 & 1;
    const std::uint32_t f2 = (b0 >> 1) & 1;
    // For 0x83802125, 0x2100 - 0x2000 leaves 0x0100 and 0x25 - 0x20 leaves 0x05, so 0x0105
    // returns.
    const std::uint32_t high = ((value >> 8) & 0xFF) * 256 - 0x2000 * f2;
    const std::uint32_t low = (value & 0xFF) - 0x20 * f1;
    return (high + low) & 0xFFFF;
}

YChar YChar_ToUpper(YChar c) {
    return MapCase(c, [](std::uint32_t v) {
        // 0xF7 is the division sign, and 0xFF minus 0x20 would be 0xDF, another lowercase letter.
        if ((v >= 0x61 && v <= 0x7A) || (v >= 0xE0 && v <= 0xF6) || (v >= 0xF8 && v <= 0xFE))
            return v - 0x20;
        return v;
    });
}

YChar YChar_ToLower(YChar c) {
    return MapCase(c, [](std::uint32_t v) {
        // 0xD7, the multiplication sign, and 0xDF, the sharp s, have no lowercase form 0x20
        // higher.
        if ((v >= 0x41 && v <= 0x5A) || (v >= 0xC0 && v <= 0xD6) || (v >= 0xD8 && v <= 0xDE))
            return v + 0x20;
        return v;
    });
}

bool YChar_IsLineBreak(YChar c) {
    return (c.code == 0x0A && c.charset == kCharsetBasic) ||
           (c.code == '*' && c.charset == kCharsetControl);
}

// A plain value of 0x100 or more is never a break. The underscore 0x5F counts as part of a word,
// and a line feed has to be tested with YChar_IsLineBreak.
bool YChar_IsWordBreak(YChar c) {
    const std::uint32_t v = PlainValue(c);
    if (v == 0x20 || v == 0x09 || v == 0x8B || v == 0x8D || v == 0x9B || v == 0x9D || v == 0xD7 ||
        v == 0xF7)
        return true;
    const auto in = [v](std::uint32_t lo, std::uint32_t hi) { return v >= lo && v <= hi; };
    return in(0x21, 0x2F) || in(0x3A, 0x3F) || in(0x5B, 0x5E) || in(0x7B, 0x82) || in(0x84, 0x89) ||
           in(0x8F, 0x99) || in(0xA0, 0xBF);
}
