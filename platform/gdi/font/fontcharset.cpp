/*
 * Maps font charsets to code pages and back, and decodes a font's bytes to UTF-16.
 * DecodeCharsetBytes finds the code page and then takes one of three routes: Symbol bytes move
 * into the private range at U+F000, plain ASCII is widened directly, and the rest goes through an
 * iconv converter. SymbolToUnicode can turn the private codes into real characters with a table.
 * Converters are shared by the whole process and used under one mutex, because each carries
 * conversion state.
 */
#include "platform/gdi/font/fontcharset.h"

#include "platform/wingdi_font.h"
#include "platform/winlocale.h"

#include <cerrno>
#include <iconv.h>
#include <map>
#include <mutex>

namespace yplat {

namespace {

// DecodeCharsetBytes handles this page before iconv comes in; IconvName has no case for it and
// would answer CP1252.
constexpr UINT kSymbolCodePage = 42;

struct CharsetCodePage {
    BYTE charset;
    UINT codePage;
};

// Searched in both directions. Each charset and each code page occurs once, which makes the two
// lookups inverse for the listed pairs; a duplicate would let the first entry win. DEFAULT_CHARSET
// is absent because its page depends on the process.
constexpr CharsetCodePage kCharsetCodePages[] = {
    {ANSI_CHARSET, 1252},       {SYMBOL_CHARSET, kSymbolCodePage},
    {MAC_CHARSET, 10000},       {SHIFTJIS_CHARSET, 932},
    {HANGUL_CHARSET, 949},      {JOHAB_CHARSET, 1361},
    {GB2312_CHARSET, 936},      {CHINESEBIG5_CHARSET, 950},
    {GREEK_CHARSET, 1253},      {TURKISH_CHARSET, 1254},
    {VIETNAMESE_CHARSET, 1258}, {HEBREW_CHARSET, 1255},
    {ARABIC_CHARSET, 1256},     {BALTIC_CHARSET, 1257},
    {RUSSIAN_CHARSET, 1251},    {THAI_CHARSET, 874},
    {EASTEUROPE_CHARSET, 1250}, {OEM_CHARSET, 437},
};

// Symbol codes 0x20..0xFF; 0 marks an unassigned code.
// clang-format off
constexpr char16_t kSymbolMap[224] = {
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B,  // 0x20
    0x0028, 0x0029, 0x2217, 0x002B, 0x002C, 0x2212, 0x002E, 0x002F,  // 0x28
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 0x30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 0x38
    0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393,  // 0x40
    0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F,  // 0x48
    0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9,  // 0x50
    0x039E, 0x03A8, 0x0396, 0x005B, 0x2234, 0x005D, 0x22A5, 0x005F,  // 0x58
    0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3,  // 0x60
    0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF,  // 0x68
    0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9,  // 0x70
    0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D, 0x223C, 0x0000,  // 0x78
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,  // 0x80
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,  // 0x88
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,  // 0x90
    0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,  // 0x98
    0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663,  // 0xA0
    0x2666, 0x2665, 0x2660, 0x2194, 0x2190, 0x2191, 0x2192, 0x2193,  // 0xA8
    0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022,  // 0xB0
    0x00F7, 0x2260, 0x2261, 0x2248, 0x2026, 0x23D0, 0x23AF, 0x21B5,  // 0xB8
    0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229,  // 0xC0
    0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209,  // 0xC8
    0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5,  // 0xD0
    0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3,  // 0xD8
    0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C,  // 0xE0
    0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7, 0x23A8, 0x23A9, 0x23AA,  // 0xE8
    0x0000, 0x232A, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F,  // 0xF0
    0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD, 0x0000,  // 0xF8
};
// clang-format on

const char* IconvName(UINT codePage) {
    switch (codePage) {
    case 932:
        return "CP932";
    case 936:
        return "CP936";
    case 949:
        return "CP949";
    case 950:
        return "CP950";
    case 1361:
        return "CP1361";
    case 874:
        return "CP874";
    case 437:
        return "CP437";
    case 10000:
        return "MACINTOSH";
    case 1250:
        return "CP1250";
    case 1251:
        return "CP1251";
    case 1253:
        return "CP1253";
    case 1254:
        return "CP1254";
    case 1255:
        return "CP1255";
    case 1256:
        return "CP1256";
    case 1257:
        return "CP1257";
    case 1258:
        return "CP1258";
    // Page 1252 itself and pages without a case above end up here.
    default:
        return "CP1252";
    }
}

// Decides only which replacement Convert writes for a bad byte, not how the bytes are decoded.
bool IsDoubleByte(UINT codePage) {
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950 ||
           codePage == 1361;
}

// One converter per code page, opened on first use and kept for the process.
class Decoders {
public:
    // The lock covers the whole conversion, since two threads must not use one iconv descriptor at
    // the same time.
    std::u16string Decode(UINT codePage, std::string_view bytes) {
        std::lock_guard lock(mutex_);
        iconv_t cd = Open(codePage);
        if (cd == reinterpret_cast<iconv_t>(-1)) return Latin1(bytes);
        return Convert(cd, IsDoubleByte(codePage), bytes);
    }

private:
    iconv_t Open(UINT codePage) {
        auto it = open_.find(codePage);
        if (it != open_.end()) return it->second;
        // Naming the byte order keeps iconv from writing a byte order mark; the output is read
        // directly as char16_t, which fits a little-endian host.
        iconv_t cd = iconv_open("UTF-16LE", IconvName(codePage));
        // A failed open is stored too, so a missing converter is not looked for again on each
        // call.
        open_.emplace(codePage, cd);
        return cd;
    }

    static std::u16string Latin1(std::string_view bytes) {
        std::u16string out;
        for (unsigned char b : bytes)
            out.push_back(b);
        return out;
    }

    static std::u16string Convert(iconv_t cd, bool doubleByte, std::string_view bytes) {
        std::u16string out;
        // The descriptor is reused, so state left over from an earlier text has to be cleared
        // first.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(bytes.data());
        size_t inLeft = bytes.size();
        char16_t buffer[256];
        while (inLeft > 0) {
            char* outPtr = reinterpret_cast<char*>(buffer);
            size_t outLeft = sizeof(buffer);
            const size_t r = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
            // Saved at once, because the append may allocate and change errno.
            const int error = errno;
            out.append(buffer, (sizeof(buffer) - outLeft) / sizeof(char16_t));
            // On success no input is left and the loop ends; E2BIG only means the 256-unit buffer
            // was full, and the next round goes on from where iconv stopped. Other errors fall
            // through: a lone CP932 lead byte 0x83 at the end of the text becomes '?'.
            if (r != static_cast<size_t>(-1) || error == E2BIG) continue;
            // Undecodable or incomplete: one byte is replaced and skipped.
            out.push_back(doubleByte ? u'?'
                                     : static_cast<char16_t>(static_cast<unsigned char>(*in)));
            ++in;
            --inLeft;
            // The byte after the skipped one starts in a fresh state.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
        char* outPtr = reinterpret_cast<char*>(buffer);
        size_t outLeft = sizeof(buffer);
        // A call without input flushes what the converter still holds back, as one may do with a
        // base letter that could combine with a following mark (CP1258). Without it the last
        // character could be lost.
        iconv(cd, nullptr, nullptr, &outPtr, &outLeft);
        out.append(buffer, (sizeof(buffer) - outLeft) / sizeof(char16_t));
        return out;
    }

    std::mutex mutex_;
    std::map<UINT, iconv_t> open_;
};

// Allocated once and never destroyed, so decoding still works while other static objects are torn
// down.
Decoders& TheDecoders() {
    static Decoders* decoders = new Decoders;
    return *decoders;
}

} // namespace

UINT CodePageOfCharset(BYTE charset) {
    // Asked on every call rather than stored, so the answer follows the current process code page.
    if (charset == DEFAULT_CHARSET) return GetACP();
    for (const auto& entry : kCharsetCodePages)
        if (entry.charset == charset) return entry.codePage;
    return 1252;
}

BYTE CharsetOfCodePage(UINT codePage) {
    for (const auto& entry : kCharsetCodePages)
        if (entry.codePage == codePage) return entry.charset;
    return ANSI_CHARSET;
}

char32_t SymbolToUnicode(char32_t code) {
    char32_t index = code;
    // The private form folds onto the byte form: 0xF061 becomes 0x61, table slot 0x41, which holds
    // U+03B1.
    if (index >= 0xF020 && index <= 0xF0FF) index -= 0xF000;
    if (index < 0x20 || index > 0xFF) return code;
    const char16_t mapped = kSymbolMap[index - 0x20];
    // An unassigned code returns as it came in, so 0xF080 stays 0xF080 and does not become 0x80.
    return mapped ? mapped : code;
}

std::u16string DecodeCharsetBytes(BYTE charset, std::string_view bytes) {
    const UINT codePage = CodePageOfCharset(charset);
    if (codePage == kSymbolCodePage) {
        std::u16string out;
        for (unsigned char b : bytes)
            out.push_back(static_cast<char16_t>(0xF000 + b));
        return out;
    }
    bool ascii = true;
    for (unsigned char b : bytes)
        ascii = ascii && b < 0x80;
    // The shortcut avoids the lock and iconv. Johab (1361) is excluded because its 0x5C may decode
    // to the won sign instead of a backslash.
    if (ascii && codePage != 1361) {
        // Copying char to char16_t is right only below 0x80; where char is signed, higher bytes
        // would be sign-extended.
        return std::u16string(bytes.begin(), bytes.end());
    }
    return TheDecoders().Decode(codePage, bytes);
}

} // namespace yplat
