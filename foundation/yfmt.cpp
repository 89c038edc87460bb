// Applying formatting arguments, their makers, and the digit, repeat and
// string-copy converters.
#include "foundation/yfmt.h"

#include "foundation/yfmt_item.h"

#include <algorithm>

namespace {

YFmtArg Make(YFmtConverter converter, YFmtText text = {}) {
    YFmtArg arg;
    arg.converter = converter;
    arg.text = text;
    return arg;
}

YFmtArg MakeSpec(YFmtText pattern, int type) {
    YFmtArg arg = Make(YFmt_Spec, pattern);
    arg.word[1] = type;
    return arg;
}

YFmtArg MakeReal(double value, YFmtText pattern, int kind) {
    YFmtArg arg = Make(YFmt_Real, pattern);
    arg.word[0] = kind;
    arg.real[0] = value;
    return arg;
}

YFmtArg MakeDigits(YFmtConverter converter, std::int32_t value, int radix, char letterBase) {
    YFmtArg arg = Make(converter);
    arg.word[0] = value;
    arg.word[1] = radix;
    arg.word[2] = letterBase;
    return arg;
}

bool RadixValid(int radix) {
    return radix >= 2 && radix <= 35;
}

// Digits come out lowest first and are then reversed. For 255 in radix 16 with letter base 'a',
// both remainders are 15, giving "ff". The loop runs at least once, so 0 yields "0", and 64 places
// hold a 64-bit value in radix 2. A bad radix leaves the buffer untouched, without even a NUL, so
// callers must go by the returned length.
template <typename U> int Digits(char* buffer, U value, int radix, char letterBase) {
    if (!RadixValid(radix)) return 0;
    char reversed[64];
    int n = 0;
    do {
        const int digit = static_cast<int>(value % static_cast<U>(radix));
        reversed[n++] = static_cast<char>(digit < 10 ? '0' + digit : letterBase + digit - 10);
        value /= static_cast<U>(radix);
    } while (value != 0);
    for (int i = 0; i < n; ++i)
        buffer[i] = reversed[n - 1 - i];
    buffer[n] = 0;
    return n;
}

// The digits of a magnitude, after a '-' when negative.
int WriteDigits(YStr& out, bool negative, std::uint32_t magnitude, const YFmtArg& arg,
                bool append) {
    // Radix 2 needs 32 digits and a NUL. The sign is not written here; it is added below only when
    // there are digits.
    char digits[34];
    const int n = YFmt_Digits(digits, magnitude, arg.word[1], static_cast<char>(arg.word[2]));
    std::string text;
    if (n > 0 && negative) text = "-";
    text.append(digits, n);
    YStr result;
    YFmt_AppendBytes(result, text);
    return YFmt_Emit(out, result, append);
}

} // namespace

// ---- shared pieces ---------------------------------------------------------

YFmtTextRef::YFmtTextRef(YFmtText text) {
    // The string wins when both are set; a C text is reached through own_, so it never shares
    // identity with a caller's string.
    if (text.str)
        str_ = text.str;
    else if (text.ctext)
        own_.WrapAnsi(text.ctext);
}

void YFmt_AppendBytes(YStr& out, std::string_view bytes) {
    // NUL and ESC go through the character writer, which keeps the byte form sound.
    while (!bytes.empty()) {
        // The explicit length 2 keeps the NUL inside the search set. When neither byte is found,
        // npos is cut to the size and the rest goes out as one run. "ab", NUL, "cd" is written as
        // "ab", then NUL, then "cd".
        const std::size_t plain =
            std::min(bytes.find_first_of(std::string_view("\0\x1B", 2)), bytes.size());
        const int n = static_cast<int>(plain);
        out.SetRef({kCharsetBasic, kCharsetBasic,
                    reinterpret_cast<const std::uint8_t*>(bytes.data()), n, n},
                   true);
        if (plain == bytes.size()) return;
        out.AppendChar(static_cast<std::uint8_t>(bytes[plain]), kCharsetBasic, true);
        bytes.remove_prefix(plain + 1);
    }
}

// The result is what out gained, not the length of text: appending two characters to a string of
// three gives 5 - 3 = 2. When assigning, the old count must not be subtracted.
int YFmt_Emit(YStr& out, const YStr& text, bool append) {
    const int before = append ? out.Count() : 0;
    out.SetRef(text.GetRef(), append);
    return out.Count() - before;
}

// ---- applying ----------------------------------------------------------------

int YFmtArg::Apply(YStr& out, const YFmtArg& arg, bool append) {
    // A default-made record has no converter; it still empties out when assigning, as an empty
    // result would.
    if (!arg.converter) {
        if (!append) out.Clear();
        return 0;
    }
    return arg.converter(out, arg, append);
}

int YStr_Format(YStr& s, const YFmtArg& arg) {
    return YFmtArg::Apply(s, arg, false);
}

int YStr_AppendFormat(YStr& s, const YFmtArg& arg) {
    return YFmtArg::Apply(s, arg, true);
}

int YFmtArg_Invoke(YStr& s, const YFmtArg& arg) {
    return YFmtArg::Apply(s, arg, false);
}

YStr YStr_FromFmt(const YFmtArg& arg) {
    YStr s;
    YFmtArg::Apply(s, arg, false);
    return s;
}

// ---- makers ------------------------------------------------------------------

YFmtArg YFmtArg_Decimal(int value) {
    return MakeDigits(YFmt_Signed, value, 10, 'a');
}

YFmtArg YFmtArg_Signed(int value, int radix, char letterBase) {
    return MakeDigits(YFmt_Signed, value, radix, letterBase);
}

YFmtArg YFmtArg_Unsigned(std::uint32_t value, int radix, char letterBase) {
    // The cast only stores the bits, and YFmt_Unsigned casts them back: 4294967295 is held as -1
    // and still prints in full.
    return MakeDigits(YFmt_Unsigned, static_cast<std::int32_t>(value), radix, letterBase);
}

YFmtArg YFmtArg_Repeat(std::uint32_t code, int charset, int n) {
    YFmtArg arg = Make(YFmt_Repeat);
    arg.word[0] = static_cast<std::int32_t>(code);
    arg.word[1] = charset;
    arg.word[2] = n;
    return arg;
}

// The overloads differ in where the value goes: word[0] for 32-bit numbers, value64 for 64-bit
// ones and object for a string, while word[1] records which type it is.
YFmtArg YFmtArg_Spec(YFmtText pattern, int value) {
    YFmtArg arg = MakeSpec(pattern, kFmtSigned);
    arg.word[0] = value;
    return arg;
}

YFmtArg YFmtArg_Spec(YFmtText pattern, std::uint32_t value) {
    YFmtArg arg = MakeSpec(pattern, kFmtUnsigned);
    arg.word[0] = static_cast<std::int32_t>(value);
    return arg;
}

YFmtArg YFmtArg_Spec(YFmtText pattern, std::int64_t value) {
    YFmtArg arg = MakeSpec(pattern, kFmtInt64);
    arg.value64 = value;
    return arg;
}

// Only the address of value is stored, so a temporary must live until the record has been applied.
YFmtArg YFmtArg_Spec(YFmtText pattern, const YStr& value) {
    YFmtArg arg = MakeSpec(pattern, kFmtString);
    arg.object = &value;
    return arg;
}

YFmtArg YFmtArg_Int(int value) {
    return YFmtArg_Spec(YFmtText(), value);
}

YFmtArg YFmtArg_Double(double value, YFmtText pattern) {
    return MakeReal(value, pattern, kRealDouble);
}

YFmtArg YFmtArg_Float(float value) {
    // Widening to double is exact; the kind is what records that the value had only float
    // precision.
    return MakeReal(value, {}, kRealFloat);
}

YFmtArg YFmtArg_Real(double value) {
    return MakeReal(value, {}, kRealDouble);
}

YFmtArg YFmtArg_Upper(const YStr& source) {
    return Make(YFmt_Upper, source);
}

YFmtArg YFmtArg_Trimmed(const YStr& source, YChar c, int sides) {
    YFmtArg arg = Make(YFmt_Trimmed, source);
    arg.word[0] = static_cast<std::int32_t>(c.code);
    arg.word[1] = c.charset;
    arg.word[2] = sides;
    return arg;
}

// ---- digits ------------------------------------------------------------------

int YFmt_Digits(char* buffer, std::uint32_t value, int radix, char letterBase) {
    return Digits(buffer, value, radix, letterBase);
}

int YFmt_Digits64(char* buffer, std::uint64_t value, int radix, char letterBase) {
    return Digits(buffer, value, radix, letterBase);
}

int YFmt_Unsigned(YStr& out, const YFmtArg& arg, bool append) {
    return WriteDigits(out, false, static_cast<std::uint32_t>(arg.word[0]), arg, append);
}

int YFmt_Signed(YStr& out, const YFmtArg& arg, bool append) {
    const std::int32_t v = arg.word[0];
    const std::uint32_t bits = static_cast<std::uint32_t>(v);
    // The magnitude is negated as unsigned because the lowest int has no positive counterpart:
    // -2147483648 becomes 2147483648, and the sign is passed separately.
    return WriteDigits(out, v < 0, v < 0 ? 0u - bits : bits, arg, append);
}

// ---- repeat and string copies ------------------------------------------------

int YFmt_Repeat(YStr& out, const YFmtArg& arg, bool append) {
    // The text is built apart from out so that YFmt_Emit can assign or append it in one step. A
    // zero or negative count leaves it empty.
    YStr text;
    for (int i = 0; i < arg.word[2]; ++i)
        text.AppendChar(static_cast<std::uint32_t>(arg.word[0]), arg.word[1], true);
    return YFmt_Emit(out, text, append);
}

namespace {

// Runs edit on a copy so that the source stays unchanged, except when a string is assigned to
// itself, where it is edited in place. Appending a string to itself still needs the copy: "ab"
// through YFmt_Upper becomes "abAB" and returns 2.
template <typename Edit> int EditedCopy(YStr& out, const YFmtArg& arg, bool append, Edit edit) {
    const YFmtTextRef source(arg.text);
    if (!append && &source.Get() == &out) {
        edit(out);
        return out.Count();
    }
    YStr copy(source.Get());
    edit(copy);
    return YFmt_Emit(out, copy, append);
}

} // namespace

int YFmt_Upper(YStr& out, const YFmtArg& arg, bool append) {
    return EditedCopy(out, arg, append, [](YStr& s) { s.MakeUpper(); });
}

int YFmt_Trimmed(YStr& out, const YFmtArg& arg, bool append) {
    // Rebuilds the character from the words that YFmtArg_Trimmed packed, so both must keep the
    // order code, charset, sides.
    const YChar c{static_cast<std::uint32_t>(arg.word[0]), static_cast<YCharset>(arg.word[1])};
    const int sides = arg.word[2];
    return EditedCopy(out, arg, append, [&](YStr& s) { s.Trim(c, sides); });
}
