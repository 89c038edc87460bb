// Real number text: significant digits in the ecvt manner, then the item.
#include "foundation/yfmt.h"

#include "foundation/yfmt_item.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

int SignificantDigits(int kind) {
    switch (kind) {
    case kRealFloat:
        return 7;
    case kRealLongDouble:
        return 18;
    default:
        return 15;
    }
}

// Drops the trailing zeros of a fraction, then a '.' left at the end.
void TrimFraction(std::string& text) {
    // Without a '.' the zeros belong to the integer, as in "100". With one, the loop stops at the
    // point at the latest.
    if (text.find('.') == std::string::npos) return;
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.') text.pop_back();
}

} // namespace

std::string YFmt_RealText(double value, int kind) {
    // NaN and infinity return before the digits are split, since to_chars writes no exponent for
    // them.
    if (std::isnan(value)) return "nan";
    std::string text = value < 0 ? "-" : "";
    if (std::isinf(value)) return text + "inf";
    const int n = SignificantDigits(kind);
    // "d.ddde+x": the n significant digits and the exponent, correctly rounded.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::scientific, n - 1);
    const std::string_view scientific(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = scientific.find('e');
    std::string digits;
    for (char c : scientific.substr(0, e))
        if (c != '.') digits += c;
    const std::string_view exponent = scientific.substr(e + 2);
    int magnitude = 0;
    std::from_chars(exponent.data(), exponent.data() + exponent.size(), magnitude);
    // Number of digits before the decimal point: 123.45 is "1.2345e+02" and gives 3, 0.00123 is
    // "1.23e-03" and gives -2.
    const int point = (scientific[e + 1] == '-' ? -magnitude : magnitude) + 1;

    std::string number;
    // Exponent form is used when the point lies further from the start than there are digits: at
    // 15 digits 1e20 has point 21 and becomes "1e+20".
    if (n < std::abs(point)) {
        number = digits.substr(0, 1) + "." + digits.substr(1);
        // The zeros are trimmed before the exponent is added, as those of "e+20" must stay.
        TrimFraction(number);
        number += point < 0 ? "e-" : "e+";
        number += std::to_string(std::abs(point - 1));
    } else if (point < 1) {
        // Point -2 puts two zeros after "0.", so 0.00123 keeps its digits in place.
        number = "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
        TrimFraction(number);
    } else {
        number = digits.substr(0, static_cast<std::size_t>(point)) + "." +
                 digits.substr(static_cast<std::size_t>(point));
        TrimFraction(number);
    }
    text += number.empty() ? "0" : number;
    return text;
}

int YFmt_Real(YStr& out, const YFmtArg& arg, bool append) {
    const std::string text = YFmt_RealText(arg.real[0], arg.word[0]);
    YFmtItemValue value;
    value.type = kFmtRealText;
    // realText is a view of text, which must outlive the YFmt_AppendItem call.
    value.realText = text;
    YStr result;
    YFmt_AppendItem(result, arg.text, value);
    return YFmt_Emit(out, result, append);
}
