// Views and searches at a position, and the views of a whole string.
#include "foundation/ystrpos.h"

namespace {

// Views point into the source string and start behind any marker, so the caller must also fill in
// the counts and the charsets at both ends.
YSubStr ViewAt(const YStr* s, int index, int bytePos) {
    YSubStr view;
    view.source = s;
    view.firstIndex = index;
    view.bytePos = bytePos;
    return view;
}

} // namespace

// Positive n takes characters forward, otherwise the view ends at the current one. At d in abcde,
// Sub(2) gives de and Sub(-3) gives bcd; 0 and -1 both give d alone.
YSubStr YStrPos::Sub(int n) const {
    if (!str_ || AtEnd()) return YSubStr();
    if (n > 0) {
        YStrPos q = *this;
        YStrPos last = *this;
        int taken = 0;
        for (; taken < n && !q.AtEnd(); ++taken) {
            // Trails one step behind q, so the view ends with the last taken character and not
            // with a marker after it.
            last = q;
            q.Next();
        }
        YSubStr view = ViewAt(str_, index_, pos_);
        view.charCount = taken;
        view.byteCount = last.pos_ + last.width_ - pos_;
        if (view.byteCount > Length() - pos_) view.byteCount = Length() - pos_;
        view.firstCharset = charset_;
        view.lastCharset = last.charset_;
        return view;
    }
    YStrPos q = *this;
    for (int i = 0; i < -n - 1 && !q.IsBeforeStart(); ++i)
        q.Prev();
    // Stepping back ran out of characters, so the view starts at the first one.
    if (q.IsBeforeStart()) q.Next();
    return q.Between(*this);
}

// Both directions include the current character. Before the start, the forward view is the whole
// string and the backward one is empty; past the end it is the reverse.
YSubStr YStrPos::SubToEnd(bool towardEnd) const {
    if (!str_) return YSubStr();
    if (towardEnd) {
        if (AtEnd()) return IsBeforeStart() ? YSubStr::Of(*str_) : YSubStr();
        YSubStr view = ViewAt(str_, index_, pos_);
        YStrPos q = *this;
        for (; !q.AtEnd(); q.Next())
            ++view.charCount;
        // Reaches the end of the byte form, including a marker that returns to basic, which is why
        // the last charset is basic.
        view.byteCount = Length() - pos_;
        view.firstCharset = charset_;
        view.lastCharset = kCharsetBasic;
        return view;
    }
    if (IsBeforeStart()) return YSubStr();
    YSubStr view = YSubStr::Of(*str_);
    if (IsPastEnd()) return view;
    // Indexes count from 1, so the index is also the number of characters up to here.
    view.charCount = index_;
    view.byteCount = pos_ + width_ - view.bytePos;
    view.lastCharset = charset_;
    return view;
}

// The order of the two positions does not matter and both ends are included: indexes 2 and 5 give
// 4 characters.
YSubStr YStrPos::Between(const YStrPos& other) const {
    if (!str_ || str_ != other.str_ || AtEnd() || other.AtEnd()) return YSubStr();
    const YStrPos& low = pos_ <= other.pos_ ? *this : other;
    const YStrPos& high = pos_ <= other.pos_ ? other : *this;
    YSubStr view = ViewAt(str_, low.index_, low.pos_);
    view.charCount = high.index_ - low.index_ + 1;
    view.byteCount = high.pos_ + high.width_ - low.pos_;
    if (view.byteCount > Length() - low.pos_) view.byteCount = Length() - low.pos_;
    view.firstCharset = low.charset_;
    view.lastCharset = high.charset_;
    return view;
}

// Tests the current character first, so a repeated search must step on before calling again. With
// differ set it stops at the first character that does not match. On failure it returns 0 and the
// position is put back.
int YStrPos::Find(std::uint32_t code, YCharset charset, int direction, bool differ) {
    if (!str_) return 0;
    const YStrPos saved = *this;
    const bool forward = direction > 0;
    if (forward && IsBeforeStart()) Next();
    if (!forward && IsPastEnd()) Prev();
    while (!AtEnd()) {
        const bool same = code_ == code && charset_ == charset;
        if (same != differ) return index_;
        if (forward)
            Next();
        else
            Prev();
    }
    *this = saved;
    return 0;
}

// ---- views of a whole string ----------------------------------------------

YChar YStr::CharAt(int index) const {
    YStrPos p;
    p.AttachConst(*this);
    p.MoveTo(index);
    return p.Get();
}

YSubStr YStr::Mid(int index, int n) const {
    YStrPos p;
    p.AttachConst(*this);
    // A count of 0 or less must stop here, because Sub would take it as a request to go backward.
    if (n <= 0 || p.MoveTo(index) == 0) return YSubStr();
    return p.Sub(n);
}

YSubStr YStr::MidToEnd(int index) const {
    YStrPos p;
    p.AttachConst(*this);
    if (p.MoveTo(index) == 0) return YSubStr();
    return p.SubToEnd(true);
}

YSubStr YStr::Left(int n) const {
    if (n <= 0 || Count() == 0) return YSubStr();
    YStrPos p;
    p.AttachConst(*this);
    return p.Sub(n);
}

YSubStr YStr::LastChar() const {
    YStrPos p;
    p.AttachConst(*this);
    p.ToLast();
    return p.Sub(1);
}

int YStr::FindChar(YChar c) const {
    YStrPos p;
    p.AttachConst(*this);
    return p.Find(c, 1, false);
}

// The character at start is tested too, and the result counts from the start of the string, not
// from start.
int YStr::FindCharFrom(int start, YChar c) const {
    YStrPos p;
    p.AttachConst(*this);
    if (p.MoveTo(start) == 0) return 0;
    return p.Find(c, 1, false);
}

int YStr::CountChar(YChar c) const {
    YStrPos p;
    p.AttachConst(*this);
    int n = 0;
    for (; !p.AtEnd(); p.Next())
        if (p.Get() == c) ++n;
    return n;
}
