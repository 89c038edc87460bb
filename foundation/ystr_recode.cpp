// Re-reading text whose runs carry the external charset codes of the editor's
// text file.
#include "foundation/ytextconv.h"

#include "platform/wincodepage.h"

namespace {

// Re-reads text whose markers hold file charset codes and writes it with the string's own
// charsets. Recode looks up each marker's code in the table, which gives the charset, the byte
// width and perhaps a code page for the characters that follow. Each value passes through that
// page or through Storable, and AppendChar then writes it with the markers it needs.
struct FileCode {
    std::uint8_t code;
    YFileCharset charset;
};

// Each entry gives a code, then its charset, byte width and code page. An entry with a page must
// have width 1, because ThroughCodePage takes a single byte.
constexpr FileCode kFileCodes[] = {
    {0x00, {kCharsetRawByte, 1, 0}},
    {0x21, {kCharsetHankaku, 1, 0}},
    {0x22, {kCharsetSJIS, 2, 0}},
    {0x23, {0x62, 1, 0}},
    {0x25, {0x21, 1, 1250}},
    {0x26, {0x27, 1, 1251}},
    {0x27, {0x24, 1, 1253}},
    {0x28, {0x21, 1, 1254}},
    {0x29, {0x2E, 1, 1255}},
    {0x2A, {0x30, 1, 1256}},
    {0x2B, {0x21, 1, 1257}},
    {0x2C, {0x22, 1, 1258}},
    {0x30, {kCharsetKorean, 2, 0}},
    {0x31, {kCharsetGB, 2, 0}},
    {0x32, {kCharsetBig5, 2, 0}},
    {0x33, {0x34, 1, 874}},
    {0xF9, {0xF9, 4, 0}},
    {0xFA, {kCharsetNoPreference, 2, 0}},
    {0xFB, {kCharsetUnicode32, 4, 0}},
    {0xFC, {kCharsetControl, 1, 0}},
    {0xFD, {kCharsetMark, 2, 0}},
    {0xFE, {kCharsetFormula, 1, 0}},
    {0xFF, {kCharsetHidden, 1, 0}},
};

bool HasByte(std::uint32_t value, int width, bool (*test)(std::uint8_t)) {
    for (int i = 0; i < width; ++i, value >>= 8)
        if (test(value & 0xFF)) return true;
    return false;
}

// A value read from the file, made to fit the byte form: an escaped charset
// holds no byte below 0x20 (such a value is read as its code and classified
// again), and no run holds the marker byte.
YChar Storable(YChar c) {
    const int width = YCharset_Width(c.charset);
    const int kind = YCharset_Kind(c.charset);
    // Native charsets skip this test, as their bytes are not escaped.
    if (kind != kKindNative && HasByte(c.code, width, [](std::uint8_t b) { return b < 0x20; })) {
        const std::uint32_t code = kind == kKindUnicode32 ? YChar_UnescapeWide32(c.code)
                                   : width == 2           ? YChar_Unescape16(c.code)
                                                          : YChar_Unescape32(c.code);
        return YChar_FromUnicode(code, c.charset);
    }
    // A marker byte inside a run would be read as the start of a marker, so the replacement
    // character takes its place.
    if (HasByte(c.code, width, [](std::uint8_t b) { return b == kMarkerByte; }))
        return YChar_FromUnicode(kReplacementChar, c.charset);
    return c;
}

YChar ThroughCodePage(std::uint8_t byte, const YFileCharset& run) {
    const char b = static_cast<char>(byte);
    char16_t unit = 0;
    if (MultiByteToWideChar(run.codePage, MB_ERR_INVALID_CHARS, &b, 1, &unit, 1) != 1)
        unit = kReplacementChar;
    return YChar_FromUnicode(unit, run.charset);
}

} // namespace

YFileCharset YCharset_FromFileCode(int code) {
    for (const FileCode& entry : kFileCodes)
        if (entry.code == code) return entry.charset;
    // An unknown code gives the default YFileCharset, the same value Recode starts with.
    return {};
}

int YStr::Recode(const YStr& source, YStr& target) {
    if (&source == &target) {
        // Clearing the target would erase the source as well, so the text is read from a copy.
        const YStr copy(source);
        return Recode(copy, target);
    }
    target.Clear();
    const std::uint8_t* d = source.Data();
    const int length = d ? source.Length() : 0;
    YFileCharset run;
    int pos = 0;
    while (pos < length) {
        if (d[pos] == kMarkerByte) {
            // The width and page of the entry hold until the next marker; a marker without its
            // code byte returns to the default.
            run = pos + 1 < length ? YCharset_FromFileCode(d[pos + 1]) : YFileCharset{};
            pos += 3;
            continue;
        }
        // An incomplete last character is dropped.
        if (pos + run.width > length) break;
        std::uint32_t value = 0;
        // The high byte comes first: 0x12 0x34 gives 0x1234.
        for (int i = 0; i < run.width; ++i)
            value = value << 8 | d[pos + i];
        pos += run.width;
        const YChar c = run.codePage ? ThroughCodePage(static_cast<std::uint8_t>(value), run)
                                     : Storable(YChar{value, run.charset});
        // Zero codes are skipped and reading goes on, while a failed append ends it.
        if (c.code != 0 && target.AppendChar(c.code, c.charset, true) == 0) break;
    }
    target.Normalize();
    return target.Count();
}
