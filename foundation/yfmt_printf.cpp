// The printf-like item: its syntax, its conversions and the layout of its text.
#include "foundation/yfmt.h"

#include "foundation/yfmt_item.h"
#include "foundation/ystrpos.h"

#include <algorithm>
#include <string>

namespace {

// Widths, precisions and group sizes above this are read as this.
constexpr int kMaxNumber = 10000;
constexpr int kNotBasic = -1;

// Left and Right name the side where the text stands, not the side that is filled. None becomes
// Right in Layout when a number is shorter than the width.
enum class Fill { None, Zero, Left, Right };

struct ItemFormat {
    bool showSign = false;
    Fill fill = Fill::None;
    int width = 0;
    bool hasPrecision = false;
    bool fractionZero = false;
    int precision = 0;
    bool exponentZero = false;
    int exponentWidth = 0;
    bool group = false;
    char separator = ',';
    int groupSize = 3;
    int letter = kNotBasic;
};

// The text of a number: the sign apart, and the fraction and exponent
// (the tail) apart from the integer digits that grouping counts.
struct Number {
    // Ends with the tail and holds no minus while negative is set; otherwise it may still begin
    // with one.
    std::string body;
    bool negative = false;
    int tailLength = 0;
};

class ItemReader {
public:
    explicit ItemReader(YStrPos& p) : p_(p) {}

    int Peek() const {
        if (p_.AtEnd()) return kNotBasic;
        const YChar c = p_.Get();
        return c.charset == kCharsetBasic ? static_cast<int>(c.code) : kNotBasic;
    }

    bool Take(int c) {
        if (Peek() != c) return false;
        p_.Next();
        return true;
    }

    int TakeAny() {
        const int c = Peek();
        if (!p_.AtEnd()) p_.Next();
        return c;
    }

    bool AtDigit() const { return Peek() >= '0' && Peek() <= '9'; }

    int TakeNumber() {
        int n = 0;
        // The cap applies after each digit, so the product stays far below the int limit: 99999 is
        // read as 10000.
        while (AtDigit())
            n = std::min(n * 10 + (TakeAny() - '0'), kMaxNumber);
        return n;
    }

private:
    YStrPos& p_;
};

// Reads the item after its '%'; leaves p on the conversion letter.
ItemFormat ReadItem(YStrPos& p) {
    // The parts come in a fixed order: sign, fill, width, precision, exponent, grouping, letter.
    // "+08.2f" gives a sign, zero fill, width 8, precision 2 and the letter f.
    ItemReader r(p);
    ItemFormat f;
    // Both characters ask for a sign to be shown; '-' does not align left as it does in C's
    // printf, '<' does.
    f.showSign = r.Take('+') || r.Take('-');
    if (r.Take('0'))
        f.fill = Fill::Zero;
    else if (r.Take('<'))
        f.fill = Fill::Left;
    else if (r.Take('>'))
        f.fill = Fill::Right;
    f.width = r.TakeNumber();
    if (r.Take('.')) {
        f.hasPrecision = true;
        // A leading zero is a padding flag and not part of the number: ".04" means four places
        // filled with '0', ".4" four filled with spaces.
        f.fractionZero = r.Take('0');
        f.precision = r.TakeNumber();
    }
    if (r.Take('^')) {
        f.exponentZero = r.Take('0');
        f.exponentWidth = r.TakeNumber();
    }
    if (r.Take(',')) {
        f.group = true;
        // ",=.2" sets the separator to '.' and the group size to 2. A separator of another charset
        // is skipped and the comma stays.
        if (r.Take('=')) {
            const int c = r.TakeAny();
            if (c != kNotBasic) f.separator = static_cast<char>(c);
        }
        if (r.AtDigit()) f.groupSize = r.TakeNumber();
    }
    // The letter is left in place; YFmt_AppendItem steps over it before copying the rest.
    f.letter = r.Peek();
    return f;
}

int DefaultLetter(int type) {
    switch (type) {
    case kFmtUnsigned:
        return 'u';
    case kFmtInt64:
        return 'l';
    case kFmtString:
        return 's';
    case kFmtRealText:
        return 'f';
    default:
        return 'd';
    }
}

int RadixOf(int letter) {
    switch (letter) {
    case 'x':
    case 'X':
        return 16;
    case 'o':
        return 8;
    case 'b':
        return 2;
    default:
        return 10;
    }
}

std::string DigitsOf(std::uint64_t magnitude, int letter) {
    char digits[66];
    const int n = YFmt_Digits64(digits, magnitude, RadixOf(letter), letter == 'X' ? 'A' : 'a');
    return std::string(digits, n);
}

bool IntegerNumber(int letter, const YFmtItemValue& value, Number& n) {
    const bool wide = value.type == kFmtInt64;
    const bool isSigned = letter == 'd' || (wide && letter == 'l');
    if (!isSigned && letter != 'u' && letter != 'x' && letter != 'X' && letter != 'o' &&
        letter != 'b' && letter != 'c')
        return false;
    // A 32-bit value may arrive without its sign, as YFmt_Spec stores -1 as 4294967295; the low 32
    // bits are read again as signed below.
    const auto bits32 = static_cast<std::uint32_t>(value.integer);
    if (letter == 'c') {
        n.body.assign(1, static_cast<char>(bits32 & 0xFF));
        return true;
    }
    std::uint64_t magnitude = bits32;
    bool negative = false;
    if (wide) {
        const auto bits = static_cast<std::uint64_t>(value.integer);
        negative = value.integer < 0;
        // Negating as unsigned also covers the smallest value, whose magnitude 2^63 does not fit
        // the signed type.
        magnitude = negative ? 0 - bits : bits;
    } else if (isSigned) {
        negative = static_cast<std::int32_t>(bits32) < 0;
        magnitude = negative ? 0u - bits32 : bits32;
    }
    // A signed item keeps its sign apart; other 64-bit letters write it with the digits.
    n.negative = negative && isSigned;
    // 64-bit -255 with 'x' gives "-ff"; in 32 bits it is written as the bit pattern "ffffff01".
    n.body = (negative && !isSigned ? "-" : "") + DigitsOf(magnitude, letter);
    return true;
}

// The fraction and exponent of a real text cut and padded to the format.
std::string RealTail(const ItemFormat& f, std::string_view fraction, std::string_view exponent) {
    std::string tail;
    if (!fraction.empty()) {
        // The fraction is cut, not rounded: "375" at precision 2 gives "37". Precision 0 leaves no
        // digits and so no point.
        std::string digits(fraction.substr(0, static_cast<std::size_t>(f.precision)));
        const int target = f.precision - f.exponentWidth;
        if (static_cast<int>(digits.size()) < target)
            digits.append(target - digits.size(), f.fractionZero ? '0' : ' ');
        if (!digits.empty()) tail = "." + digits;
    }
    if (!exponent.empty()) {
        tail += f.letter == 'F' ? 'E' : 'e';
        // The sign goes before the padding, so "+5" with "^03" becomes "e+005".
        if (exponent[0] == '+' || exponent[0] == '-') {
            tail += exponent[0];
            exponent.remove_prefix(1);
        }
        if (static_cast<int>(exponent.size()) < f.exponentWidth)
            tail.append(f.exponentWidth - exponent.size(), f.exponentZero ? '0' : ' ');
        tail += exponent;
    }
    return tail;
}

bool RealNumber(const ItemFormat& f, std::string_view text, Number& n) {
    if (f.letter != 'f' && f.letter != 'F' && f.letter != 'd') return false;
    text = text.substr(0, 99);
    const std::size_t intEnd = std::min(text.find_first_of(".eE"), text.size());
    // Without a precision the text is kept whole, with its minus inside the body. For "12.5"
    // intEnd is 2 and the tail ".5" counts 2.
    if (!f.hasPrecision || f.letter == 'd') {
        n.body = text;
        n.tailLength = static_cast<int>(text.size() - intEnd);
        return true;
    }
    std::string_view integer = text.substr(0, intEnd);
    if (!integer.empty() && integer[0] == '-') {
        n.negative = true;
        integer.remove_prefix(1);
    }
    std::string_view rest = text.substr(intEnd);
    std::string_view fraction;
    if (!rest.empty() && rest[0] == '.') {
        const std::size_t end = std::min(rest.find_first_of("eE"), rest.size());
        fraction = rest.substr(1, end - 1);
        rest = rest.substr(end);
    }
    // Drops the 'e', which RealTail writes again in the case of the format letter. "1.5e+20"
    // splits into "1", "5" and "+20".
    const std::string_view exponent = rest.empty() ? rest : rest.substr(1);
    const std::string tail = RealTail(f, fraction, exponent);
    n.body = std::string(integer) + tail;
    n.tailLength = static_cast<int>(tail.size());
    return true;
}

// Builds the text from the right: tail, grouped digits, fill, sign.
std::string Layout(const ItemFormat& f, Number n) {
    Fill fill = f.fill;
    const int slots = static_cast<int>(n.body.size());
    // A width without a fill character aligns to the right, so "%5d" of 42 has three spaces before
    // it.
    if (fill == Fill::None && slots < f.width) fill = Fill::Right;
    const bool zeroOrGroup = fill == Fill::Zero || f.group;
    if (zeroOrGroup && !n.negative && !n.body.empty() && n.body[0] == '-') {
        // A minus inside the text would end up after fill or separators.
        n.negative = true;
        n.body.erase(0, 1);
    }
    const bool minusInside = !n.body.empty() && n.body[0] == '-';
    const bool sign = n.negative || (f.showSign && !minusInside);
    const char signChar = n.negative ? '-' : '+';
    if (!f.group && fill == Fill::None) return sign ? signChar + n.body : n.body;

    // The width does not count the sign: "%05d" of -42 gives "-00042".
    const int length = static_cast<int>(n.body.size());
    const int grouped = length - n.tailLength;
    std::string text; // reversed
    if (fill == Fill::Left) text.append(std::max(0, f.width - length), ' ');
    // The tail bypasses put, so groups are counted from the decimal point: 1234.56 becomes
    // "1,234.56".
    text.append(n.body.rbegin(), n.body.rbegin() + n.tailLength);
    int inGroup = 0;
    // The separator is added when one more character follows a full group, so none ends up in
    // front of the first digit.
    const auto put = [&](char c, char separator) {
        if (f.group && f.groupSize > 0 && inGroup == f.groupSize) {
            text += separator;
            inGroup = 0;
        }
        text += c;
        ++inGroup;
    };
    for (int i = grouped - 1; i >= 0; --i)
        put(n.body[i], f.separator);
    if (fill == Fill::Zero || fill == Fill::Right) {
        const bool zero = fill == Fill::Zero;
        // Fill goes through put and joins the groups: "%08,d" of 1234 gives "00,001,234", ten
        // characters, as separators do not count toward the width.
        for (int i = length; i < f.width; ++i)
            put(zero ? '0' : ' ', zero ? f.separator : ' ');
    }
    if (sign) text += signChar;
    std::reverse(text.begin(), text.end());
    return text;
}

// Strings align left unless '>' is given, unlike numbers; zero fill also pads with spaces, and a
// string longer than the width is kept whole.
void AppendPadded(YStr& out, const YStr& s, const ItemFormat& f) {
    const int pad = std::max(0, f.width - s.Count());
    if (f.fill == Fill::Right) YFmt_AppendBytes(out, std::string(pad, ' '));
    out.AppendStr(s);
    if (f.fill != Fill::Right) YFmt_AppendBytes(out, std::string(pad, ' '));
}

// Appends the item's text; false when the letter does not suit the value.
bool AppendConverted(YStr& out, const ItemFormat& f, const YFmtItemValue& value) {
    if (value.type == kFmtString) {
        if (f.letter != 's') return false;
        AppendPadded(out, value.string ? *value.string : YStr(), f);
        return true;
    }
    Number n;
    const bool ok = value.type == kFmtRealText ? RealNumber(f, value.realText, n)
                                               : IntegerNumber(f.letter, value, n);
    if (ok) YFmt_AppendBytes(out, Layout(f, n));
    return ok;
}

// When the letter does not fit, a string value is written bare, while a number gives way to the
// pattern itself: "%q" of 5 writes "%q".
void AppendUnconverted(YStr& out, const YStr& pattern, const YFmtItemValue& value) {
    if (value.type == kFmtString) {
        if (value.string) out.AppendStr(*value.string);
        return;
    }
    out.AppendStr(pattern);
}

} // namespace

void YFmt_AppendItem(YStr& out, YFmtText specText, const YFmtItemValue& value) {
    if (specText.IsNone()) {
        ItemFormat f;
        f.letter = DefaultLetter(value.type);
        AppendConverted(out, f, value);
        return;
    }
    const YFmtTextRef specRef(specText);
    const YStr& pattern = specRef.Get();
    YStrPos p;
    p.AttachConst(pattern);
    const int percent = p.Find('%', kCharsetBasic, 1, false);
    if (percent == 0) {
        out.AppendStr(pattern);
        return;
    }
    // Collected apart, so that a failed conversion leaves no half-written prefix in out.
    YStr item;
    if (percent > 1) item.AppendSub(pattern.Left(percent - 1));
    p.Next();
    const ItemFormat f = ReadItem(p);
    if (!AppendConverted(item, f, value)) {
        AppendUnconverted(out, pattern, value);
        return;
    }
    // Only the first '%' is converted and what follows is copied as it stands: "%d of %d" with 5
    // gives "5 of %d".
    if (!p.AtEnd()) {
        p.Next();
        if (!p.AtEnd()) item.AppendSub(p.SubToEnd(true));
    }
    out.AppendStr(item);
}

int YFmt_Spec(YStr& out, const YFmtArg& arg, bool append) {
    YFmtItemValue value;
    value.type = arg.word[1];
    if (value.type == kFmtInt64)
        value.integer = arg.value64;
    else
        value.integer = static_cast<std::uint32_t>(arg.word[0]);
    if (value.type == kFmtString) value.string = static_cast<const YStr*>(arg.object);
    if (value.type == kFmtRealText) {
        const auto* text = static_cast<const YStr*>(arg.object);
        if (text) value.realText = std::string_view(text->CStr(), text->Length());
    }
    YStr text;
    YFmt_AppendItem(text, arg.text, value);
    return YFmt_Emit(out, text, append);
}
