// Inserting and deleting characters at a position, keeping the markers right.
#include "foundation/ystrpos.h"

#include <climits>
#include <cstring>

namespace {

// A marker is kMarkerByte, then the charset it opens, then the charset it leaves, so the byte just
// before a run's first character names the charset ahead of it.
constexpr int kMarkerSize = 3;

} // namespace

// Inserts a run before the current character. The insertion point lies before a
// marker that opens the current run, so that marker can be rewritten in place.
int YStrPos::InsertRun(YTextRef ref) {
    YStr* s = Writable();
    if (!s || AtEnd() || !ref.bytes || ref.byteCount <= 0 ||
        ref.byteCount > INT_MAX - 3 * kMarkerSize)
        return 0;
    // Room for one marker on each side is secured before the first write, so a refusal leaves the
    // text and the position as they were.
    const int need = ref.byteCount + 2 * kMarkerSize;
    if (s->Room(need) < need) return 0;
    const bool marker = MarkerBefore();
    const int at = marker ? pos_ - kMarkerSize : pos_;
    const int before = marker ? s->Data()[pos_ - 1] : charset_;
    // Data() and pos_ count from 0 but SetMarkerAt, Insert and Delete count from 1, hence + 1 here
    // and - 1 when pos_ is set again.
    int cursor = at + 1;
    if (ref.first != before) {
        s->SetMarkerAt(cursor, ref.first, before);
        cursor += kMarkerSize;
    }
    s->Insert(cursor, ref.byteCount, ref.bytes);
    cursor += ref.byteCount;
    // Text that starts basic and ends in charset X, put between a basic run and an X run, leaves
    // the old marker right behind it, where it would switch from X to X.
    const bool oldMarkerHere = cursor <= s->Length() && s->Data()[cursor - 1] == kMarkerByte;
    if (charset_ != ref.last) {
        s->SetMarkerAt(cursor, charset_, ref.last);
        cursor += kMarkerSize;
    } else if (oldMarkerHere) {
        s->Delete(cursor, kMarkerSize); // the runs on both sides now merge
    }
    const long long count = static_cast<long long>(s->Count()) + ref.charCount;
    s->SetCharCount(count > INT_MAX ? INT_MAX : static_cast<int>(count));
    // The position stays on the character it was on, whose index grows by the inserted count.
    index_ += ref.charCount;
    pos_ = cursor - 1;
    ReadCode();
    return 1;
}

// Returns the byte width when inserted before a character, and 0 when refused or appended at the
// end.
int YStrPos::InsertChar(std::uint32_t code, YCharset charset) {
    YStr* s = Writable();
    if (!s || code == 0) return 0;
    if (IsBeforeStart() && s->Count() > 0) ToFirst();
    if (AtEnd()) {
        s->AppendChar(code, charset, true);
        ToPastEnd();
        return 0;
    }
    if (charset == kCharsetRawByte) {
        code &= 0xFF;
        charset = kCharsetBasic;
    }
    // In a basic run this byte would be read as a marker, so it is stored as a control code 0x20
    // higher.
    if (code == kMarkerByte && charset == kCharsetBasic) {
        code += 0x20;
        charset = kCharsetControl;
    }
    const int width = YCharset_Width(charset);
    std::uint8_t bytes[4];
    for (int i = width - 1; i >= 0; --i) {
        bytes[i] = static_cast<std::uint8_t>(code & 0xFF);
        code >>= 8;
    }
    // A wider code holding the marker byte would break the scan of the byte form, so it is
    // refused.
    if (std::memchr(bytes, kMarkerByte, static_cast<std::size_t>(width))) return 0;
    const int chars = charset == kCharsetHidden ? 0 : 1;
    return InsertRun({charset, charset, bytes, width, chars}) ? width : 0;
}

int YStrPos::InsertCharAt(int index, std::uint32_t code, YCharset charset) {
    if (!Writable()) return 0;
    if (MoveTo(index) == 0 && str_) ToPastEnd();
    return InsertChar(code, charset);
}

int YStrPos::Insert(const YStr& text) {
    YStr* s = Writable();
    if (!s || text.Length() == 0) return 0;
    // The run is passed as a pointer into the text's bytes, which editing the same string would
    // shift.
    if (&text == s) {
        const YStr copy(text);
        return Insert(copy);
    }
    if (IsBeforeStart() && s->Count() > 0) ToFirst();
    if (AtEnd()) {
        s->AppendStr(text);
        ToPastEnd();
        return 0;
    }
    const YTextRef ref = YSubStr::Of(text).ToRef();
    return InsertRun(ref) ? ref.charCount : 0;
}

// A negative n deletes to the end. Afterwards the position is on the character that followed,
// under the old index.
int YStrPos::Delete(int n) {
    YStr* s = Writable();
    if (!s || AtEnd() || n == 0) return 0;
    const int index = index_;
    const bool marker = MarkerBefore();
    const int start = marker ? pos_ - kMarkerSize : pos_;
    const int before = marker ? s->Data()[pos_ - 1] : charset_;
    YStrPos end = *this;
    int removed = 0;
    for (; (n < 0 || removed < n) && !end.AtEnd(); ++removed)
        end.Next();
    const int after = end.AtEnd() ? kCharsetBasic : end.charset_;
    // The cut takes the markers on both sides too. With a at byte 0, a marker at 1, a two-byte
    // character at 4, a marker at 6 and b at 9, start is 1 and bytes 1 to 8 go; both neighbours
    // are basic, so no marker is written.
    s->Delete(start + 1, end.pos_ - start);
    int cursor = start + 1;
    if (before != after) {
        s->SetMarkerAt(cursor, after, before);
        cursor += kMarkerSize;
    }
    s->SetCharCount(s->Count() - removed);
    if (cursor > s->Length()) {
        ToPastEnd();
        return removed;
    }
    pos_ = cursor - 1;
    index_ = index;
    charset_ = static_cast<YCharset>(after);
    width_ = YCharset_Width(after);
    ReadCode();
    return removed;
}
