// UTF-8 and UTF-16 for every platform area: code points encoded and decoded
// one at a time, and whole texts converted. Conversions never fail: each byte
// of an ill-formed UTF-8 sequence, each lone surrogate and each value past
// U+10FFFF becomes U+FFFD.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace yplat {

constexpr char32_t kReplacementChar = U'\uFFFD';

constexpr bool IsHighSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
constexpr bool IsLowSurrogate(char32_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}
constexpr bool IsSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

// One code point appended; a surrogate or a value past U+10FFFF as U+FFFD.
void AppendUtf8(std::string& out, char32_t c);
void AppendUtf16(std::u16string& out, char32_t c);

// The well-formed UTF-8 sequence at the start of the text: its length (1 to 4)
// and code point, or 0 when there is none (overlong forms and surrogates
// included).
size_t DecodeUtf8Char(std::string_view text, char32_t* code);
// The code point at the start of the text: a surrogate pair joined (2 units),
// any other unit, a lone surrogate too, as it is (1 unit); 0 for an empty text.
size_t DecodeUtf16Char(std::u16string_view text, char32_t* code);

std::string Utf16ToUtf8(std::u16string_view text);
std::u16string Utf8ToUtf16(std::string_view text);
std::u32string Utf8ToUtf32(std::string_view text);

// Every byte belongs to a well-formed sequence.
bool IsUtf8(std::string_view text);
// No lone surrogate.
bool IsUtf16(std::u16string_view text);

} // namespace yplat
