/*
 * Turns string text into integers and reals. Integers go through ParseBits, which walks the
 * characters one by one and hands the same 32 bits to the signed and unsigned forms. Reals take
 * another path: PlainText cuts the bytes at the first NUL or marker, ParseReal adapts what is left
 * to the stricter grammar of std::from_chars, and TooLarge decides whether an out-of-range number
 * becomes infinity or zero.
 */
#include "foundation/yparse.h"

#include "foundation/ystrpos.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace {

bool Is(const YStrPos& p, char c) {
    return !p.AtEnd() && p.Charset() == kCharsetBasic && p.Code() == static_cast<unsigned char>(c);
}

int DigitValue(std::uint32_t c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'z') return static_cast<int>(c - 'a') + 10;
    if (c >= 'A' && c <= 'Z') return static_cast<int>(c - 'A') + 10;
    return -1;
}

std::uint32_t ParseBits(const YStr& s, int radix) {
    YStrPos p;
    p.AttachConst(s);
    while (Is(p, ' '))
        p.Next();
    // One sign is taken, and blanks after it are not skipped, so "- 5" stops before its digit and
    // gives 0.
    const bool negative = Is(p, '-');
    if (negative || Is(p, '+')) p.Next();
    std::uint32_t value = 0;
    for (; !p.AtEnd() && p.Charset() == kCharsetBasic; p.Next()) {
        const int digit = DigitValue(p.Code());
        if (digit < 0 || digit >= radix) break;
        value = value * static_cast<std::uint32_t>(radix) + static_cast<std::uint32_t>(digit);
    }
    // Negating in unsigned arithmetic wraps without overflow: "-1" becomes 0xFFFFFFFF, read as -1
    // by YStr_ParseInt and as 4294967295 by YStr_ToUInt.
    return negative ? 0u - value : value;
}

// The text of a string up to its first NUL or charset marker.
std::string_view PlainText(const YStr& s) {
    if (!s.Data()) return {};
    const std::string_view bytes(reinterpret_cast<const char*>(s.Data()),
                                 static_cast<std::size_t>(s.Length()));
    // The length 2 is passed because the set itself holds a NUL. The view points into the string,
    // so it lasts only while that string stays unchanged.
    return bytes.substr(0, bytes.find_first_of(std::string_view("\0\x1B", 2)));
}

bool IsSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsDigit(char c, bool hex) {
    return (c >= '0' && c <= '9') || (hex && DigitValue(static_cast<unsigned char>(c)) >= 0 &&
                                      DigitValue(static_cast<unsigned char>(c)) < 16);
}

// Whether a number that is out of range is too large (else too small): the
// place of its first significant digit plus its exponent.
bool TooLarge(std::string_view number, bool hex) {
    const char exponentLetter = hex ? 'p' : 'e';
    long long place = 0;
    bool significant = false;
    bool afterPoint = false;
    std::size_t i = 0;
    for (; i < number.size(); ++i) {
        const char c = number[i];
        if (c == '.') {
            afterPoint = true;
            continue;
        }
        if (!IsDigit(c, hex)) break;
        if (c != '0') significant = true;
        if (!afterPoint && significant) ++place;
        if (afterPoint && !significant) --place;
    }
    // A hexadecimal digit is four bits and the 'p' exponent counts powers of two, so both are
    // brought to bits before they are added.
    if (hex) place *= 4;
    long long exponent = 0;
    if (i < number.size() && (number[i] | 0x20) == exponentLetter) {
        const bool minus = i + 1 < number.size() && number[i + 1] == '-';
        for (std::size_t k = i + 1; k < number.size(); ++k)
            if (IsDigit(number[k], false))
                exponent = std::min(exponent * 10 + (number[k] - '0'), 1LL << 40);
        if (minus) exponent = -exponent;
    }
    // "1e400" has place 1 and exponent 400, so it is too large; "0.001e-400" has place -2 and
    // exponent -400, so it is too small.
    return place + exponent > 0;
}

double ParseReal(std::string_view text) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
    // std::from_chars would itself accept a minus, so a second sign is refused here: "+-5" gives
    // 0, not -5.
    if (text.empty() || text.front() == '-' || text.front() == '+') return 0;
    bool hex =
        text.size() > 2 && text[0] == '0' && (text[1] | 0x20) == 'x' &&
        (IsDigit(text[2], true) || (text[2] == '.' && text.size() > 3 && IsDigit(text[3], true)));
    // std::from_chars takes no "0x" prefix. Without a digit behind it the prefix stays, and "0xg"
    // is read as the decimal 0.
    if (hex) text.remove_prefix(2);
    double value = 0;
    const char* end = text.data() + text.size();
    const auto r = std::from_chars(text.data(), end, value,
                                   hex ? std::chars_format::hex : std::chars_format::general);
    if (r.ec == std::errc::result_out_of_range) {
        const std::string_view number(text.data(), static_cast<std::size_t>(r.ptr - text.data()));
        value = TooLarge(number, hex) ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (r.ec != std::errc()) {
        value = 0;
    }
    return negative ? -value : value;
}

} // namespace

int YStr_ParseInt(const YStr& s, int radix) {
    return static_cast<int>(ParseBits(s, radix));
}

int YStr_ToInt(const YStr& s, int radix) {
    return YStr_ParseInt(s, radix);
}

std::uint32_t YStr_ToUInt(const YStr& s, int radix) {
    return ParseBits(s, radix);
}

double YStr_ToDouble(const YStr& s) {
    return ParseReal(PlainText(s));
}

float YStr_ToFloat(const YStr& s) {
    const double value = YStr_ToDouble(s);
    // Converting a double beyond the float range is undefined, so infinity is chosen first; 1e39
    // takes this branch. NaN fails the comparison and goes through the cast.
    if (std::fabs(value) > std::numeric_limits<float>::max())
        return std::signbit(value) ? -std::numeric_limits<float>::infinity()
                                   : std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}
