// Charsets of the string byte form and the character-level services on them.
#pragma once

#include <cstdint>

using YCharset = std::uint8_t;

// Charset codes with a fixed meaning in the byte form.
constexpr YCharset kCharsetBasic = 0x20;   // one byte, U+0000..U+00FF
constexpr YCharset kCharsetSJIS = 0x35;    // Shift-JIS double byte
constexpr YCharset kCharsetHankaku = 0x36; // code page 932 single byte
constexpr YCharset kCharsetKorean = 0x39;  // code page 949 double byte
constexpr YCharset kCharsetBig5 = 0x3B;    // code page 950 double byte
constexpr YCharset kCharsetGB = 0x3D;      // code page 936 double byte
constexpr YCharset kCharsetRawByte = 0xF0; // a byte appended as it is
constexpr YCharset kCharsetUnicode32 = 0xF8;
constexpr YCharset kCharsetNoPreference = 0xFA;
constexpr YCharset kCharsetControl = 0xFC; // control codes stored as code + 0x20
constexpr YCharset kCharsetMark = 0xFD;
constexpr YCharset kCharsetFormula = 0xFE;
constexpr YCharset kCharsetHidden = 0xFF; // rich-text codes, not counted as characters

constexpr std::uint8_t kMarkerByte = 0x1B; // ESC, new charset, previous charset

// Storage kinds of a charset.
constexpr int kKindNative = 0;
constexpr int kKindEscaped = 2;
constexpr int kKindUnicode32 = 4;

// One character: its stored value and its charset. Order is charset, then code.
struct YChar {
    std::uint32_t code = 0;
    YCharset charset = kCharsetBasic;
    std::uint8_t spare = 0;

    friend bool operator==(const YChar& a, const YChar& b) {
        return a.code == b.code && a.charset == b.charset;
    }
};

int YCharset_Width(int charset);
int YCharset_Kind(int charset);
YCharset YCharset_FromLangId(int langId);
YCharset YCharset_FromKeyboard();
YCharset YCharset_FromACP();

int YChar_Compare(YChar a, YChar b);
bool YChar_LessEq(YChar a, YChar b);
bool YChar_NotEqual(YChar a, YChar b);

std::uint32_t YChar_Escape16(std::uint32_t code);
std::uint32_t YChar_Unescape16(std::uint32_t value);
std::uint32_t YChar_Escape32(std::uint32_t code);
std::uint32_t YChar_Unescape32(std::uint32_t value);

YChar YChar_ToUpper(YChar c);
YChar YChar_ToLower(YChar c);
bool YChar_IsWordBreak(YChar c);
// A line break: a line feed kept as a plain byte or stored as the control '*'.
bool YChar_IsLineBreak(YChar c);

class YStr;
void YLangName(int langId, YStr& out);
void YCharsetName(YStr& out, int charset);
