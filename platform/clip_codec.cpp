/*
 * Converts text between UTF-16, UTF-8 and the system code pages. UTF-8 is decoded and encoded here
 * by hand, while code pages go through iconv in a shared loop. Malformed input does not stop a
 * conversion: a replacement character takes its place and decoding goes on.
 */
#include "platform/clip_codec.h"
#include "platform/utf8.h"

#include <cerrno>
#include <iconv.h>

namespace yplat {
namespace {

// Length of a UTF-8 sequence starting with `lead` and its payload bits; 0 when invalid.
int SequenceLength(unsigned char lead, char32_t& bits) {
    // The comma expression stores the payload bits and returns the length. Continuation bytes
    // (0x80 to 0xBF) match no pattern and give 0.
    if (lead < 0x80) return bits = lead, 1;
    if ((lead & 0xE0) == 0xC0) return bits = lead & 0x1F, 2;
    if ((lead & 0xF0) == 0xE0) return bits = lead & 0x0F, 3;
    if ((lead & 0xF8) == 0xF0) return bits = lead & 0x07, 4;
    return 0;
}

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
    case 874:
        return "CP874";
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
    default:
        // Any code page not listed is treated as 1252 too.
        return "CP1252";
    }
}

// Converts through iconv; an unconvertible or truncated input unit is replaced.
template <typename Out>
Out Convert(const char* to, const char* from, const char* in, size_t inLeft, size_t unit,
            const Out& replacement) {
    Out result;
    iconv_t cd = iconv_open(to, from);
    // An encoding iconv doesn't know gives an empty result.
    if (cd == reinterpret_cast<iconv_t>(-1)) return result;
    // Aligned because the bytes are read back as Out's character type, which may be wider than
    // char.
    alignas(char32_t) char buffer[256];
    char* input = const_cast<char*>(in);
    while (inLeft > 0) {
        char* output = buffer;
        size_t outLeft = sizeof(buffer);
        const size_t rc = iconv(cd, &input, &inLeft, &output, &outLeft);
        const int error = rc == static_cast<size_t>(-1) ? errno : 0;
        // Output made before an error is kept, so this comes before the error is handled.
        result.append(reinterpret_cast<const typename Out::value_type*>(buffer),
                      (sizeof(buffer) - outLeft) / sizeof(typename Out::value_type));
        if (error == EILSEQ || error == EINVAL) {
            result += replacement;
            // Skips one unit, 2 bytes for UTF-16 or 1 for a code page, but never beyond the end.
            const size_t skip = inLeft < unit ? inLeft : unit;
            input += skip;
            inLeft -= skip;
            // Returns the converter to its initial state before it goes on after the bad unit.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        } else if (error != 0 && error != E2BIG) {
            break;
        }
    }
    char* output = buffer;
    size_t outLeft = sizeof(buffer);
    // Flushes what the converter still holds back once the input is used up.
    iconv(cd, nullptr, nullptr, &output, &outLeft);
    result.append(reinterpret_cast<const typename Out::value_type*>(buffer),
                  (sizeof(buffer) - outLeft) / sizeof(typename Out::value_type));
    iconv_close(cd);
    return result;
}

} // namespace

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t c = 0;
        const int length = SequenceLength(static_cast<unsigned char>(text[i]), c);
        bool valid = length > 0 && i + length <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        // Smallest code point for each length, which rejects overlong forms: C0 80 decodes to 0,
        // below 0x80.
        static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
        if (valid && (c < kMinimum[length] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)))
            valid = false;
        if (!valid) {
            AppendUtf16(out, 0xFFFD);
            // Steps one byte only, so E2 41 gives U+FFFD and then "A".
            ++i;
            continue;
        }
        AppendUtf16(out, c);
        i += length;
    }
    return out;
}

std::u16string WideOrEmpty(LPCWSTR text) {
    // A resource id is a small integer in a pointer and must not be read as text.
    if (!text || IS_INTRESOURCE(text)) return {};
    return std::u16string(text);
}

std::string Utf16ToCodePage(std::u16string_view text, UINT codePage) {
    return Convert<std::string>(IconvName(codePage), "UTF-16LE",
                                reinterpret_cast<const char*>(text.data()), text.size() * 2, 2,
                                std::string("?"));
}

std::u16string CodePageToUtf16(std::string_view bytes, UINT codePage) {
    return Convert<std::u16string>("UTF-16LE", IconvName(codePage), bytes.data(), bytes.size(), 1,
                                   std::u16string(1, u'\uFFFD'));
}

} // namespace yplat
