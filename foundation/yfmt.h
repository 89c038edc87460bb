// Formatted output into strings: the argument record, its makers and converters.
//
// A YFmtArg names a converter and its parameters. Applying it writes text into
// a string, either assigning (the string is cleared first) or appending. The
// record holds pointers to the caller's strings and records; apply it while
// they live (normally in the same expression).
#pragma once

#include "foundation/ystr.h"

#include <cstdint>

struct YDateTime;
struct YFmtArg;

// Writes into out (appending, or clearing it first); returns the characters written.
using YFmtConverter = int (*)(YStr& out, const YFmtArg& arg, bool append);

// A text parameter: a string, a C text in charset ' ', or none.
struct YFmtText {
    const YStr* str = nullptr;
    const char* ctext = nullptr;

    YFmtText() = default;
    YFmtText(const YStr& s) : str(&s) {}
    YFmtText(const char* s) : ctext(s) {}
    bool IsNone() const { return !str && !ctext; }
};

struct YFmtArg {
    YFmtConverter converter = nullptr;
    YFmtText text;                // pattern, template or source string
    const void* object = nullptr; // a YDateTime, or the string of a "%s" item
    // Parameter words, by converter:
    //   Signed, Unsigned: value, radix, letter base
    //   Repeat:           code, charset, count
    //   Pattern:             value, value type
    //   Real:             precision kind
    //   DateTime:         kind
    //   PointSize:        x, y, width, height
    //   Trimmed:          code, charset, sides
    std::int32_t word[4] = {};
    std::int64_t value64 = 0; // the value of a 64-bit item
    double real[4] = {};      // Real: the value; DPointSize: x1, y1, x2, y2

    static int Apply(YStr& out, const YFmtArg& arg, bool append);
};

// Value types of YFmt_Spec.
constexpr int kFmtSigned = 0;
constexpr int kFmtUnsigned = 1;
constexpr int kFmtInt64 = 2;
constexpr int kFmtString = 10;
constexpr int kFmtRealText = 11;

// Precision kinds of YFmt_Real: 7, 15 and 18 significant digits.
constexpr int kRealFloat = 1;
constexpr int kRealDouble = 2;
constexpr int kRealLongDouble = 3;

// Date-time kinds: the default template and the fields shown.
constexpr int kDateTimeTime = 0;
constexpr int kDateTimeDate = 1;
constexpr int kDateTimeBoth = 2;

// Trim sides of YFmt_Trimmed.
constexpr int kTrimLeft = 1;
constexpr int kTrimRight = 2;
constexpr int kTrimBoth = 3;

// Applying (the names of the string's own operations, as free functions).
int YStr_Format(YStr& s, const YFmtArg& arg);
int YStr_AppendFormat(YStr& s, const YFmtArg& arg);
int YFmtArg_Invoke(YStr& s, const YFmtArg& arg);
YStr YStr_FromFmt(const YFmtArg& arg);

// Makers.
YFmtArg YFmtArg_Decimal(int value);
YFmtArg YFmtArg_Signed(int value, int radix, char letterBase);
YFmtArg YFmtArg_Unsigned(std::uint32_t value, int radix, char letterBase);
YFmtArg YFmtArg_Repeat(std::uint32_t code, int charset, int n);
YFmtArg YFmtArg_Spec(YFmtText pattern, int value);
YFmtArg YFmtArg_Spec(YFmtText pattern, std::uint32_t value);
YFmtArg YFmtArg_Spec(YFmtText pattern, std::int64_t value);
YFmtArg YFmtArg_Spec(YFmtText pattern, const YStr& value);
YFmtArg YFmtArg_Int(int value);
YFmtArg YFmtArg_Double(double value, YFmtText pattern);
YFmtArg YFmtArg_Float(float value);
YFmtArg YFmtArg_Real(double value);
YFmtArg YFmtArg_DateTime(const YDateTime& record, YFmtText tmpl = {}, int kind = kDateTimeBoth);
YFmtArg YFmtArg_Upper(const YStr& source);
YFmtArg YFmtArg_Trimmed(const YStr& source, YChar c, int sides);

// Digits of a value, most significant first and NUL-terminated; 0 gives "0".
// A radix outside 2..35 writes nothing and returns 0. The buffer takes 33
// (64-bit: 65) bytes.
int YFmt_Digits(char* buffer, std::uint32_t value, int radix, char letterBase);
int YFmt_Digits64(char* buffer, std::uint64_t value, int radix, char letterBase);

// Converters.
int YFmt_Unsigned(YStr& out, const YFmtArg& arg, bool append);
int YFmt_Signed(YStr& out, const YFmtArg& arg, bool append);
int YFmt_Repeat(YStr& out, const YFmtArg& arg, bool append);
int YFmt_Spec(YStr& out, const YFmtArg& arg, bool append);
int YFmt_Real(YStr& out, const YFmtArg& arg, bool append);
int YFmt_Upper(YStr& out, const YFmtArg& arg, bool append);
int YFmt_Trimmed(YStr& out, const YFmtArg& arg, bool append);
int YFmt_DateTime(YStr& out, const YFmtArg& arg, bool append);
int YFmt_PointSize(YStr& out, const YFmtArg& arg, bool append);
int YFmt_DPointSize(YStr& out, const YFmtArg& arg, bool append);
