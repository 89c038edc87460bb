// Geometry records and the point and size converters.
#include "foundation/ygeom.h"

#include "foundation/yfmt_item.h"
#include "foundation/ystrpos.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace {

const char* const kPointTemplate = "(%x,%y)";
const char* const kSizeTemplate = "(%w,%h)";

// Counts both ends and takes them in either order: 10 and 19 give 10. The 64-bit difference cannot
// overflow; the full 32-bit range wraps to 0.
std::int32_t Span(std::int32_t a, std::int32_t b) {
    const long long d = static_cast<long long>(b) - a;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>((d < 0 ? -d : d) + 1));
}

// The inverse of Span for a positive extent: origin 10 and extent 5 give 14. Unsigned arithmetic
// makes an overflow wrap instead of being undefined.
std::int32_t Last(std::int32_t origin, std::int32_t extent) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(origin) +
                                     static_cast<std::uint32_t>(extent) - 1u);
}

// Truncating division; INT_MIN / -1 wraps to INT_MIN.
void Divide(std::int32_t& v, std::int32_t n) {
    if (n != 0)
        v = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<long long>(v) / n));
}

// A real coordinate truncated toward zero, saturated at the 32-bit range; NaN gives 0.
std::int32_t Truncate(double v) {
    if (std::isnan(v)) return 0;
    // The clamp must come before the cast, because a value outside the 32-bit range has no defined
    // conversion: 3e9 gives 2147483647.
    return static_cast<std::int32_t>(std::clamp(std::trunc(v), -2147483648.0, 2147483647.0));
}

bool IsEmpty(YFmtText t) {
    return t.IsNone() || (t.str && t.str->Count() == 0) || (t.ctext && *t.ctext == 0);
}

YFmtArg Make(YFmtConverter converter, YFmtText tmpl, const char* fallback) {
    YFmtArg arg;
    arg.converter = converter;
    // The argument refers to the caller's template text, which must live until the text is made;
    // the fallbacks are literals and last for the whole run.
    arg.text = IsEmpty(tmpl) ? YFmtText(fallback) : tmpl;
    return arg;
}

bool Is(const YStrPos& p, char c) {
    return !p.AtEnd() && p.Charset() == kCharsetBasic && p.Code() == static_cast<unsigned char>(c);
}

// The letter after '%' at p: x, y, w, h, or 0 for another character.
char TakeField(YStrPos& p) {
    for (char c : {'x', 'y', 'w', 'h'})
        if (Is(p, c)) {
            p.Next();
            return c;
        }
    // Another character is consumed too and gives no text, so "%%" writes nothing; a percent sign
    // is written as "\%".
    if (!p.AtEnd()) p.Next();
    return 0;
}

// Copies a template, handing each %-field (letter and position) to write.
template <typename Write> int RunTemplate(YStr& out, const YFmtArg& arg, bool append, Write write) {
    const YFmtTextRef tmpl(arg.text);
    YStr text;
    YStrPos p;
    p.AttachConst(tmpl.Get());
    while (!p.AtEnd()) {
        if (Is(p, '%')) {
            p.Next();
            write(text, p);
            continue;
        }
        if (Is(p, '\\')) p.Next();
        if (p.AtEnd()) break;
        text.AppendChar(p.Code(), p.Charset(), true);
        p.Next();
    }
    return YFmt_Emit(out, text, append);
}

} // namespace

// ---- records ------------------------------------------------------------------

YRect YRect::FromOriginSize(std::int32_t left, std::int32_t top, std::int32_t width,
                            std::int32_t height) {
    return {left, top, Last(left, width), Last(top, height)};
}

void YRect::Set(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) {
    left = l;
    top = t;
    right = r;
    bottom = b;
}

std::int32_t YRect::Width() const {
    return Span(left, right);
}

std::int32_t YRect::Height() const {
    return Span(top, bottom);
}

bool YRect::Contains(YPoint p) const {
    // All four edges belong to the rectangle, and a rectangle with reversed edges contains no
    // point.
    return left <= p.x && p.x <= right && top <= p.y && p.y <= bottom;
}

void YRect::DivideBy(std::int32_t n) {
    // Divides the edges, not the size: 0 to 9 divided by 2 becomes 0 to 4, so the width goes from
    // 10 to 5.
    for (std::int32_t* v : {&left, &top, &right, &bottom})
        Divide(*v, n);
}

void YPoint::DivideBy(std::int32_t n) {
    Divide(x, n);
    Divide(y, n);
}

double YDRect::Width() const {
    // The distance between the edges, without the extra 1 of YRect: 0 to 10 is 10 wide here and 11
    // after ToRect.
    return std::fabs(x2 - x1);
}

double YDRect::Height() const {
    return std::fabs(y2 - y1);
}

void YDRect::Offset(double dx, double dy) {
    x1 += dx;
    x2 += dx;
    y1 += dy;
    y2 += dy;
}

void YDRect::DivideBy(double x) {
    if (x == 0) return;
    for (double* v : {&x1, &y1, &x2, &y2})
        *v /= x;
}

YRect YDRect::ToRect() const {
    return {Truncate(x1), Truncate(y1), Truncate(x2), Truncate(y2)};
}

std::array<double, 6> YDRect::ToOriginSize() const {
    // The differences keep their sign, so reversed corners give negative vectors where Width and
    // Height stay positive.
    return {x1, y1, x2 - x1, 0, 0, y2 - y1};
}

YDRect YDRect_FromCorners(double xa, double ya, double xb, double yb) {
    return {std::min(xa, xb), std::min(ya, yb), std::max(xa, xb), std::max(ya, yb)};
}

// ---- texts --------------------------------------------------------------------

YFmtArg YPoint::Format(YFmtText tmpl) const {
    YFmtArg arg = Make(YFmt_PointSize, tmpl, kPointTemplate);
    // Slots 0 and 1 hold x and y, 2 and 3 the width and height; the converters find a field by
    // this number, so both sides must agree.
    arg.word[0] = x;
    arg.word[1] = y;
    return arg;
}

YFmtArg YSize::Format(YFmtText tmpl) const {
    YFmtArg arg = Make(YFmt_PointSize, tmpl, kSizeTemplate);
    arg.word[2] = width;
    arg.word[3] = height;
    return arg;
}

YFmtArg YDPoint::Format(YFmtText tmpl) const {
    YFmtArg arg = Make(YFmt_DPointSize, tmpl, kPointTemplate);
    arg.real[0] = x;
    arg.real[1] = y;
    return arg;
}

void YDPoint::ToText(YStr& out) const {
    YStr_Format(out, Format());
}

YFmtArg YDSize::Format(YFmtText tmpl) const {
    YFmtArg arg = Make(YFmt_DPointSize, tmpl, kSizeTemplate);
    arg.real[2] = width;
    arg.real[3] = height;
    return arg;
}

int YFmt_PointSize(YStr& out, const YFmtArg& arg, bool append) {
    return RunTemplate(out, arg, append, [&](YStr& text, YStrPos& p) {
        // The place of the letter in this string is its slot. The 0 for an unknown letter is not
        // found, so nothing is written.
        const std::string_view fields = "xywh";
        const std::size_t i = fields.find(TakeField(p));
        if (i != std::string_view::npos) {
            YFmtItemValue v;
            v.integer = arg.word[i];
            YFmt_AppendItem(text, YFmtText(), v);
        }
    });
}

int YFmt_DPointSize(YStr& out, const YFmtArg& arg, bool append) {
    return RunTemplate(out, arg, append, [&](YStr& text, YStrPos& p) {
        const char field = TakeField(p);
        int i = -1;
        if (field == 'x' || field == 'y') {
            i = field == 'x' ? 0 : 1;
            // Moves x and y to the slots of w and h. The digit is taken as part of the field, so a
            // literal 1 or 2 after it needs a backslash.
            if (Is(p, '2')) i += 2;
            if (Is(p, '1') || Is(p, '2')) p.Next();
        } else if (field == 'w' || field == 'h') {
            i = field == 'w' ? 2 : 3;
        }
        if (i >= 0) YStr_AppendFormat(text, YFmtArg_Double(arg.real[i], "%f"));
    });
}
