// Date-time text from a template of % tokens.
#include "foundation/yfmt.h"

#include "foundation/ydatetime.h"
#include "foundation/yfmt_item.h"
#include "foundation/ystrpos.h"

namespace {

// Token indexes both tables with Weekday() and no range check, so both must keep the same order,
// with Sunday at 0.
constexpr const char* kShortDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* kDays[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                  "Thursday", "Friday", "Saturday"};

const char* DefaultTemplate(int kind) {
    switch (kind) {
    case kDateTimeTime:
        return "%hh:%mm:%ss";
    case kDateTimeDate:
        return "%YYYY/%MM/%DD";
    default:
        return "%YYYY/%MM/%DD %hh:%mm:%ss";
    }
}

// Compares the charset as well as the code, since a character of another charset may share the
// code of '%' and must be copied as text.
bool Is(const YStrPos& p, char c) {
    return !p.AtEnd() && p.Charset() == kCharsetBasic && p.Code() == static_cast<unsigned char>(c);
}

class DateWriter {
public:
    DateWriter(const YDateTime& record, YStr& out) : record_(record), out_(out) {}

    // Each pass moves p by at least one character, which is what ends the loop; a new token must
    // keep to that.
    void Run(const YStr& tmpl) {
        YStrPos p;
        p.AttachConst(tmpl);
        while (!p.AtEnd()) {
            // A backslash makes the next character plain text, so \%hh writes %hh; at the end of
            // the template it writes nothing.
            if (Is(p, '\\')) {
                p.Next();
                if (!p.AtEnd()) Copy(p);
            } else if (Is(p, '%')) {
                p.Next();
                Token(tmpl, p);
            } else {
                Copy(p);
            }
        }
    }

private:
    void Copy(YStrPos& p) {
        out_.AppendChar(p.Code(), p.Charset(), true);
        p.Next();
    }

    void Number(YFmtText pattern, int value) {
        YFmtItemValue v;
        v.integer = value;
        YFmt_AppendItem(out_, pattern, v);
    }

    // Reads "[...]" into the number format of the token.
    void ReadFormat(const YStr& tmpl, YStrPos& p) {
        // Reset for each token, so that a bracket format does not carry over to the next one.
        format_.AssignText("%d");
        if (!Is(p, '[')) return;
        // The search runs on a copy: without a closing bracket p stays on '[', and Token then
        // writes "%[" as plain text.
        YStrPos close = p;
        close.Next();
        const int at = close.Find(']', kCharsetBasic, 1, false);
        if (at == 0) return;
        format_.AssignText("%");
        // Positions count from 1. In "%[03]h" the brackets are at 2 and 5, so Mid(3, 2) takes "03"
        // and the format becomes "%03d".
        format_.AppendSub(tmpl.Mid(p.Index() + 1, at - p.Index() - 1));
        format_.SetText("d", true);
        p = close;
        p.Next();
    }

    // Takes the letter at p and its repeats, up to most; returns the count.
    static int TakeRun(YStrPos& p, int most) {
        // The cap leaves further repeats in the template as text: %hhh at 7 o'clock writes "07"
        // and then "h".
        const std::uint32_t letter = p.Code();
        int n = 0;
        while (n < most && Is(p, static_cast<char>(letter))) {
            p.Next();
            ++n;
        }
        return n;
    }

    // One letter uses the bracket format, two use the fixed one and ignore the bracket. For 7,
    // %[03]h gives 007 and %hh gives 07.
    void Field(int n, int value, const char* fixed) {
        if (n == 1)
            Number(format_, value);
        else
            Number(fixed, value);
    }

    int TwelveHour() {
        const int h = record_.hour;
        // Kept for a later %P or %p, which reads this flag and not the hour; the template must
        // therefore put %a first. Hour 15 returns 3 and sets it.
        afternoon_ = h >= 13 && h <= 23;
        if (h >= 24) return h - 24;
        return afternoon_ ? h - 12 : h;
    }

    void Token(const YStr& tmpl, YStrPos& p) {
        ReadFormat(tmpl, p);
        if (p.AtEnd()) {
            out_.SetText("%", true);
            return;
        }
        if (p.Charset() != kCharsetBasic) {
            out_.SetText("%", true);
            Copy(p);
            return;
        }
        const char letter = static_cast<char>(p.Code());
        switch (letter) {
        case 'Y':
            Year(TakeRun(p, 4));
            return;
        case 'M':
            Field(TakeRun(p, 2), record_.month, "%02d");
            return;
        case 'D':
            Field(TakeRun(p, 2), record_.day, "%02d");
            return;
        case 'h':
            Field(TakeRun(p, 2), record_.hour, "%02d");
            return;
        case 'a': {
            const int n = TakeRun(p, 2);
            Field(n, TwelveHour(), "%02d");
            return;
        }
        case 'm':
            Field(TakeRun(p, 2), record_.minute, "%02d");
            return;
        case 's':
            Field(TakeRun(p, 2), record_.second, "%02d");
            return;
        case 'c':
            Field(TakeRun(p, 2), record_.milliseconds, "%04d");
            return;
        case 'J':
            p.Next();
            // "%d" here means that no bracket format was given, or an empty one, and the day
            // number then gets at least two digits.
            Number(format_.EqualsAnsi("%d") ? YFmtText("%02d") : YFmtText(format_),
                   record_.DayNumber());
            return;
        case 'W': {
            const int n = TakeRun(p, 2);
            const int day = record_.Weekday();
            out_.SetText(n == 1 ? kShortDays[day] : kDays[day], true);
            return;
        }
        case 'P':
        case 'p':
            p.Next();
            out_.SetText(afternoon_ ? (letter == 'P' ? "PM" : "pm") : (letter == 'P' ? "AM" : "am"),
                         true);
            return;
        default:
            out_.SetText("%", true);
            Copy(p);
        }
    }

    void Year(int n) {
        if (n == 1) Number(format_, record_.year);
        if (n == 2) Number("%02d", record_.year % 100);
        if (n == 4) Number("%04d", record_.year);
    }

    const YDateTime& record_;
    YStr& out_;
    YStr format_;
    bool afternoon_ = false;
};

} // namespace

int YFmt_DateTime(YStr& out, const YFmtArg& arg, bool append) {
    YDateTime record;
    if (arg.object) record = *static_cast<const YDateTime*>(arg.object);
    const YFmtTextRef tmplRef(arg.text);
    YStr tmpl;
    if (tmplRef.Get().Count() == 0)
        tmpl.WrapAnsi(DefaultTemplate(arg.word[0]));
    else
        tmpl = tmplRef.Get();
    YStr text;
    DateWriter(record, text).Run(tmpl);
    return YFmt_Emit(out, text, append);
}

YFmtArg YFmtArg_DateTime(const YDateTime& record, YFmtText tmpl, int kind) {
    YFmtArg arg;
    arg.converter = YFmt_DateTime;
    arg.text = tmpl;
    // The argument keeps the record's address, so the record must live until the text is made.
    arg.object = &record;
    arg.word[0] = kind;
    return arg;
}
