/*
 * Converts between UTF-8, UTF-16 and UTF-32 by repeating one step: decode a code point at the
 * front of the rest, append it in the target form, advance by the units used. The decoders report
 * what they find, while replacement by U+FFFD happens in NextUtf8 for bad bytes and in Valid for
 * bad code points. The two checking functions run the same decoders without replacing anything.
 */
#include "platform/kernel/utf.h"

namespace yplat {

namespace {

constexpr char32_t kLastCodePoint = 0x10FFFF;

char32_t Valid(char32_t c) {
    return IsSurrogate(c) || c > kLastCodePoint ? kReplacementChar : c;
}

// The code point at the start of the text, U+FFFD for a byte that starts no
// well-formed sequence; the bytes used.
size_t NextUtf8(std::string_view text, char32_t* code) {
    const size_t n = DecodeUtf8Char(text, code);
    if (n > 0) return n;
    *code = kReplacementChar;
    // Stepping one byte keeps the callers' loops moving and gives one U+FFFD per bad byte: a text
    // ending in the cut sequence E3 81 yields two.
    return 1;
}

} // namespace

void AppendUtf8(std::string& out, char32_t c) {
    c = Valid(c);
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void AppendUtf16(std::u16string& out, char32_t c) {
    c = Valid(c);
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
        return;
    }
    // The 20 bits left are split ten and ten: U+1F600 becomes 0xF600, whose halves 0x3D and 0x200
    // give D83D DE00.
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 | (c >> 10));
    out += static_cast<char16_t>(0xDC00 | (c & 0x3FF));
}

size_t DecodeUtf8Char(std::string_view text, char32_t* code) {
    if (text.empty()) return 0;
    const auto lead = static_cast<unsigned char>(text[0]);
    // Bytes 80 to BF only continue a sequence, C0 and C1 could start only overlong forms, and F5
    // upwards cannot start a code point within U+10FFFF; none of them matches a branch below.
    size_t n;
    char32_t c;
    if (lead < 0x80) {
        *code = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2, c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3, c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4, c = lead & 0x07;
    } else {
        return 0;
    }
    if (text.size() < n) return 0;
    for (size_t i = 1; i < n; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80) return 0;
        c = (c << 6) | (next & 0x3F);
    }
    // The lead byte alone does not rule these out: E0 80 80 decodes to 0, an overlong form, and ED
    // A0 80 to the surrogate D800. Two-byte forms need no check, since the smallest lead, C2,
    // already gives 0x80.
    if ((n == 3 && (c < 0x800 || IsSurrogate(c))) ||
        (n == 4 && (c < 0x10000 || c > kLastCodePoint)))
        return 0;
    *code = c;
    return n;
}

size_t DecodeUtf16Char(std::u16string_view text, char32_t* code) {
    if (text.empty()) return 0;
    const char32_t c = text[0];
    if (IsHighSurrogate(c) && text.size() > 1 && IsLowSurrogate(text[1])) {
        *code = 0x10000 + ((c - 0xD800) << 10) + (text[1] - 0xDC00);
        return 2;
    }
    *code = c;
    return 1;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    char32_t c = 0;
    for (size_t i = 0; i < text.size();) {
        i += DecodeUtf16Char(text.substr(i), &c);
        // A lone surrogate arrives here unchanged from DecodeUtf16Char and becomes U+FFFD inside
        // AppendUtf8.
        AppendUtf8(out, c);
    }
    return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    char32_t c = 0;
    for (size_t i = 0; i < text.size();) {
        i += NextUtf8(text.substr(i), &c);
        AppendUtf16(out, c);
    }
    return out;
}

std::u32string Utf8ToUtf32(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    char32_t c = 0;
    for (size_t i = 0; i < text.size();) {
        i += NextUtf8(text.substr(i), &c);
        // Needs no check of its own: NextUtf8 yields either a well-formed code point or U+FFFD.
        out += c;
    }
    return out;
}

bool IsUtf8(std::string_view text) {
    char32_t c = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t n = DecodeUtf8Char(text.substr(i), &c);
        // Zero can only mean an ill-formed sequence here, because the loop condition keeps the
        // rest non-empty.
        if (n == 0) return false;
        i += n;
    }
    return true;
}

bool IsUtf16(std::u16string_view text) {
    char32_t c = 0;
    for (size_t i = 0; i < text.size();) {
        i += DecodeUtf16Char(text.substr(i), &c);
        if (IsSurrogate(c)) return false; // a joined pair lies past U+FFFF
    }
    return true;
}

} // namespace yplat
