// Text at the edges of the string byte form: Unicode values classified into
// charsets, UTF-16 out, plain bytes out, and the run codes of the editor's
// text file. UTF-16 in and re-reading are YStr members (SetWide, Recode).
#pragma once

#include "foundation/ystr.h"

#include <cstdint>
#include <optional>

constexpr std::uint32_t kReplacementChar = 0xFFFD;

// Stored form of charset 0xF8: the escaped 32-bit form of the low 16 bits, with
// the plane (1..16) kept in the second byte (0x80 | plane), so a character
// above U+FFFF keeps its full code point. A second byte of 0x80 reads as plane 0.
std::uint32_t YChar_EscapeWide32(std::uint32_t code);
std::uint32_t YChar_UnescapeWide32(std::uint32_t value);

// The Unicode value a stored character stands for; 0 for charsets that hold none.
std::uint32_t YChar_ToUnicode(YChar c);

// Bytes of a control code of charset 0xFC (0x40 gives CR LF); returns 0, 1 or 2.
int YChar_ControlBytes(std::uint32_t value, std::uint8_t out[2]);

// Whether the value is in the Windows Glyph List 4 (U+0192..U+266B part).
bool YUnicode_InSortedTable(std::uint32_t code);
bool YUnicode_IsCJK(std::uint32_t code);

// Charset and stored code of a Unicode value, given a preferred charset.
YChar YChar_FromUnicode(std::uint32_t code, int preferred);
// One UTF-16 unit through a code page: one byte gives the single-byte charset,
// two bytes the double-byte one. Empty when the page lacks the character or
// its bytes cannot stand in the byte form.
std::optional<YChar> YChar_FromWideCP(std::uint32_t unit, unsigned codePage, int singleCharset,
                                      int doubleCharset);
// A typed UTF-16 unit in the given charset (control codes in charset 0xFC).
YChar YChar_FromWideControl(std::uint32_t unit, int charset);

// Charset, width and code page (0: none) of an external run code.
struct YFileCharset {
    YCharset charset = kCharsetBasic;
    int width = 1;
    unsigned codePage = 0;
};
YFileCharset YCharset_FromFileCode(int code);

// UTF-16 copy of a string: at most capacity units, a NUL after them when there
// is room. Returns the units written.
int YStr_ToWide(const YStr& s, char16_t* buffer, int capacity);
// Plain bytes of a string (markers dropped, control codes as bytes): at most
// capacity bytes, a NUL after them when there is room. Returns the bytes written.
int YStr_ExportBytes(const YStr& s, std::uint8_t* buffer, int capacity);
