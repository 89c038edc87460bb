// Classification of Unicode values into charsets and stored codes, and back.
#include "foundation/ychar_unicode_tables.h"
#include "foundation/ytextconv.h"

#include "platform/wincodepage.h"

namespace {

using Result = std::optional<YChar>;

constexpr std::uint32_t kLastCodePoint = 0x10FFFF;
// Highest value given the two-byte escape by the last fallback of BasicPlane and by
// YChar_FromWideControl.
constexpr std::uint32_t kEscape16Limit = 0x3FFF;

bool In(std::uint32_t a, std::uint32_t first, std::uint32_t last) {
    return a >= first && a <= last;
}

YChar Make(std::uint32_t code, int charset) {
    return YChar{code, static_cast<YCharset>(charset)};
}

YChar E16(std::uint32_t a, int charset) {
    return Make(YChar_Escape16(a), charset);
}

YChar E32(std::uint32_t a, int charset) {
    return Make(YChar_Escape32(a), charset);
}

// A one-byte result takes the charset single, a two-byte result doubleByte; a value the code page
// cannot express takes the fallback.
YChar ViaCodePage(std::uint32_t a, unsigned codePage, int single, int doubleByte, YChar fallback) {
    return YChar_FromWideCP(a, codePage, single, doubleByte).value_or(fallback);
}

bool IsEscaped(int charset) {
    // The range test comes first, so the charset lookup is not asked about lower or negative
    // values.
    return charset >= 0x20 && YCharset_Kind(charset) == kKindEscaped;
}

// Rule for combining marks: the preferred charset when it is an escaped one.
YChar Combining(std::uint32_t a, int h) {
    if (!IsEscaped(h)) return E16(a, kCharsetNoPreference);
    return YCharset_Width(h) == 4 ? E32(a, h) : E16(a, h);
}

Result Controls(std::uint32_t a) {
    if (a == 0x0A) return Make('*', kCharsetControl);
    if (a == 0x0D) return Make('-', kCharsetControl);
    // The shift by 0x20 matches the two cases above: '*' is 0x2A and '-' is 0x2D. A tab, 0x09,
    // becomes 0x29, and YChar_ControlBytes subtracts the same amount.
    if (a < 0x20) return Make(a + 0x20, kCharsetControl);
    return {};
}

Result Japanese(std::uint32_t a) {
    if (In(a, 0xFF61, 0xFF9F)) return YChar_FromWideCP(a, 932, '6', '5');
    // Tested before the range that contains it, so this value is escaped without trying the code
    // page.
    if (a == 0x3094) return E16(a, 'p');
    if (In(a, 0x3040, 0x30FF)) return ViaCodePage(a, 932, '6', '5', E16(a, 'p'));
    return {};
}

// The preferred charset h settles ranges that several charsets can hold. For U+03B1, h '%' gives
// '%' and h '&' gives '&'; with any other h the result is '$' when w is true and '&' when it is
// not.
Result GreekCyrillicHebrew(std::uint32_t a, int h, bool w) {
    if (h == '%' && (In(a, 0x0370, 0x03FF) || In(a, 0x1F00, 0x1FFF))) return E16(a, '%');
    if (In(a, 0x0370, 0x03FF)) return E16(a, w && h != '&' ? '$' : '&');
    if (In(a, 0x0400, 0x04FF)) return E16(a, w && h != '(' ? 0x27 : '(');
    if (In(a, 0x0590, 0x05FF)) return h == '/' ? E32(a, '/') : E16(a, '.');
    if (In(a, 0xFB1D, 0xFB4F)) return E32(a, '/');
    return {};
}

Result Arabic(std::uint32_t a, int h) {
    // The second range ends at U+FEFF, so the byte order mark is classed with these forms.
    const bool forms = In(a, 0xFB50, 0xFDFF) || In(a, 0xFE70, 0xFEFF);
    // Under h '2', U+0628 takes the two-byte '2' and the forms move to the four-byte '3'; under h
    // '3' both use '3'. Any other h gives '0' and '1' instead.
    if (h == '2' || h == '3') {
        if (In(a, 0x0600, 0x06FF)) return h == '3' ? E32(a, '3') : E16(a, '2');
        if (forms) return E32(a, '3');
        return {};
    }
    if (In(a, 0x0600, 0x06FF)) return E16(a, '0');
    if (forms) return E32(a, '1');
    return {};
}

Result LatinFamily(std::uint32_t a, int h, bool w) {
    if (In(a, 0x0020, 0x00FF)) return Make(a, kCharsetBasic);
    if (In(a, 0x0100, 0x024F) || In(a, 0x1E00, 0x1EFF) || In(a, 0x02B0, 0x02FF))
        return w ? E16(a, h == 0x22 ? 0x22 : 0x21) : E32(a, 0x23);
    if (In(a, 0x0250, 0x02AF)) return E16(a, ')');
    if (In(a, 0x0530, 0x058F)) return E16(a, '*');
    if (In(a, 0x10A0, 0x10FF)) {
        // Preferring '-' keeps the whole range in one charset. Otherwise it is split: U+10A0 gives
        // '+', U+10D0 gives ',' and U+10F1 gives '-'.
        if (h == '-') return E16(a, '-');
        if (a <= 0x10C5) return E16(a, '+');
        return E16(a, In(a, 0x10D0, 0x10F0) ? ',' : '-');
    }
    return {};
}

Result Korean(std::uint32_t a) {
    if (In(a, 0x1100, 0x11FF)) return E16(a, 'q');
    if (In(a, 0xFFA0, 0xFFDF)) return E32(a, ':');
    // U+3400 to U+4DBF is split at kEscape16Limit: values up to U+3FFF fall back to the two-byte
    // 'q', higher ones to the four-byte ':'.
    if (In(a, 0x3130, 0x318F) || In(a, 0x3400, 0x3FFF))
        return ViaCodePage(a, 949, kCharsetBasic, '9', E16(a, 'q'));
    if (In(a, 0xAC00, 0xD7A3) || In(a, 0x4000, 0x4DBF))
        return ViaCodePage(a, 949, kCharsetBasic, '9', E32(a, ':'));
    return {};
}

// The preferred charset chooses the code page to try. With h '5', a character known to code page
// 932 is stored in '5' and any other is escaped in '7'; without a matching preference no code page
// is tried.
YChar Ideograph(std::uint32_t a, int h) {
    switch (h) {
    case '=':
        return ViaCodePage(a, 936, kCharsetBasic, '=', E32(a, '>'));
    case ';':
        return ViaCodePage(a, 950, kCharsetBasic, ';', E32(a, '<'));
    case '9':
        return ViaCodePage(a, 949, kCharsetBasic, '9', E32(a, ':'));
    case '5':
        return ViaCodePage(a, 932, '6', '5', E32(a, '7'));
    default:
        return E32(a, 0x40);
    }
}

Result Symbols(std::uint32_t a) {
    if (In(a, 0x2000, 0x2BFF)) return E16(a, '_');
    if (In(a, 0x3190, 0x319F)) return E32(a, '8');
    if (In(a, 0x2F00, 0x2FDF)) return E16(a, 'A');
    // A block charset of 0 means the table has no entry, and the search goes on.
    if (const int block = YUnicode_BlockCharset(a)) return E16(a, block);
    if (In(a, 0x4DC0, 0x4DFF)) return E32(a, '?');
    return {};
}

// The first matching rule wins, so the order matters. Combining marks are taken before any script
// range, and Korean runs before the ideograph test, so U+3400 to U+4DBF never reaches Ideograph.
YChar BasicPlane(std::uint32_t a, int h) {
    if (In(a, 0x0300, 0x036F) || In(a, 0x20D0, 0x20FF) || In(a, 0x2FF0, 0x2FFF))
        return Combining(a, h);
    if (const Result r = Japanese(a)) return *r;
    const bool w = In(a, 0x0020, 0x017F) || YUnicode_InSortedTable(a);
    if (const Result r = GreekCyrillicHebrew(a, h, w)) return *r;
    if (const Result r = Arabic(a, h)) return *r;
    if (const Result r = LatinFamily(a, h, w)) return *r;
    if (const Result r = Korean(a)) return *r;
    if (YUnicode_IsCJK(a)) return Ideograph(a, h);
    if (const Result r = Symbols(a)) return *r;
    return a > kEscape16Limit ? E32(a, 0xF7) : E16(a, kCharsetNoPreference);
}

bool HoldsNoByteBelow(std::uint32_t value, int count, std::uint8_t limit) {
    // Checks from the lowest byte up: 0x2A1F with limit 0x20 fails at once on 0x1F.
    for (int i = 0; i < count; ++i, value >>= 8)
        if ((value & 0xFF) < limit) return false;
    return true;
}

} // namespace

std::uint32_t YChar_EscapeWide32(std::uint32_t code) {
    // Planes run from 0 to 16, so five bits hold them. U+1F600 is plane 1 and sets 0x10000 over
    // the escaped low part; YChar_UnescapeWide32 reads the same bits back.
    const std::uint32_t plane = (code >> 16) & 0x1F;
    return YChar_Escape32(code) | (plane << 16);
}

std::uint32_t YChar_UnescapeWide32(std::uint32_t value) {
    const std::uint32_t plane = (value >> 16) & 0x1F;
    return plane << 16 | YChar_Unescape32(value);
}

YChar YChar_FromUnicode(std::uint32_t code, int preferred) {
    if (const Result r = Controls(code)) return *r;
    // A value past the Unicode range, such as 0x110000, is replaced and then classified like any
    // other.
    if (code > kLastCodePoint) code = kReplacementChar;
    if (code > 0xFFFF) return Make(YChar_EscapeWide32(code), kCharsetUnicode32);
    return BasicPlane(code, preferred);
}

std::optional<YChar> YChar_FromWideCP(std::uint32_t unit, unsigned codePage, int singleCharset,
                                      int doubleCharset) {
    if (unit > 0xFFFF) return {};
    const char16_t wide = static_cast<char16_t>(unit);
    char bytes[2] = {};
    BOOL usedDefault = FALSE;
    const int n = WideCharToMultiByte(codePage, 0, &wide, 1, bytes, 2, nullptr, &usedDefault);
    // A substituted default character or a failed conversion yields no result, which lets the
    // caller use its fallback.
    if (usedDefault || n <= 0) return {};
    const auto b0 = static_cast<std::uint8_t>(bytes[0]);
    const auto b1 = static_cast<std::uint8_t>(bytes[1]);
    // Control bytes (ESC among them) cannot stand inside a run.
    if (b0 < 0x20 || (n == 2 && b1 < 0x20)) return {};
    // The lead byte goes on top: U+3042 in code page 932 is 0x82 0xA0 and is stored as 0x82A0.
    if (n == 2) return Make(static_cast<std::uint32_t>(b0) << 8 | b1, doubleCharset);
    // A byte of charset ' ' reads as U+0000..U+00FF, so it must be that value.
    if (singleCharset == kCharsetBasic && b0 != unit) return {};
    return Make(b0, singleCharset);
}

YChar YChar_FromWideControl(std::uint32_t unit, int charset) {
    if (const Result r = Controls(unit)) return *r;
    // Keeps the given charset whenever its two-byte escape can hold the unit, skipping the range
    // rules; otherwise the charset is only a preference.
    if (IsEscaped(charset) && YCharset_Width(charset) == 2 && unit <= kEscape16Limit)
        return E16(unit, charset);
    return YChar_FromUnicode(unit, charset);
}

std::uint32_t YChar_ToUnicode(YChar c) {
    if (c.charset == kCharsetBasic) return c.code & 0xFF;
    if (c.charset == kCharsetUnicode32) return YChar_UnescapeWide32(c.code);
    if (c.charset == kCharsetControl) {
        std::uint8_t bytes[2];
        // Code 0x2A gives 0x0A, but 0x40 expands to two bytes and has no single Unicode value, so
        // it gives 0.
        return YChar_ControlBytes(c.code, bytes) == 1 ? bytes[0] : 0;
    }
    if (!IsEscaped(c.charset)) return 0;
    const int width = YCharset_Width(c.charset);
    // A value below 0x20 in any stored byte is no escaped form.
    if (!HoldsNoByteBelow(c.code, width, 0x20)) return 0;
    return width == 2 ? YChar_Unescape16(c.code) : YChar_Unescape32(c.code);
}

int YChar_ControlBytes(std::uint32_t value, std::uint8_t out[2]) {
    // 0x40 stands for the pair carriage return and line feed. Codes 0x20 to 0x3F give one byte, so
    // 0x2D gives 0x0D; for other values the result is 0 and out is not written.
    if (value == 0x40) {
        out[0] = 0x0D;
        out[1] = 0x0A;
        return 2;
    }
    if (value < 0x20 || value > 0x3F) return 0;
    out[0] = static_cast<std::uint8_t>(value - 0x20);
    return 1;
}
