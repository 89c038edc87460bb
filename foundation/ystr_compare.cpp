// Comparing strings and views character by character.
#include "foundation/ystrpos.h"

namespace {

// Compares texts by walking two YStrPos side by side until the first differing character. Compare
// walks whole strings and YSubStr_Compare stops at the shorter view's count; when the common part
// is equal, the shorter text sorts first. Plain char text is wrapped in a YStr so that it takes
// the same path. Case is folded only between characters of one charset.
int CompareChars(YChar a, YChar b, bool fold) {
    if (fold && a.charset == b.charset) {
        a = YChar_ToLower(a);
        b = YChar_ToLower(b);
    }
    return YChar_Compare(a, b);
}

// Walks both positions until a difference or an end; hidden runs are skipped.
int CompareWalk(YStrPos& p, YStrPos& q, int limit, bool fold) {
    for (int i = 0; i < limit && !p.AtEnd() && !q.AtEnd(); ++i) {
        const int order = CompareChars(p.Get(), q.Get(), fold);
        if (order != 0) return order;
        p.Next();
        q.Next();
    }
    return 0;
}

int CompareCounts(int a, int b) {
    return a == b ? 0 : (a < b ? -1 : 1);
}

// A position on a view's first character; raw views are walked through a wrapper.
void PlaceOnView(YStrPos& p, const YSubStr& view, YStr& wrapper) {
    if (view.IsRaw()) {
        // The position keeps a pointer to the wrapper, so the caller's wrapper must live as long
        // as the position is used.
        wrapper.WrapBytes(view.raw, view.byteCount);
        p.AttachConst(wrapper);
        return;
    }
    if (!view.source) {
        p = YStrPos();
        return;
    }
    p.AttachConst(*view.source);
    p.MoveTo(view.firstIndex);
}

} // namespace

int YStr::Compare(const YStr& a, const YStr& b, bool fold) {
    YStrPos p;
    YStrPos q;
    p.AttachConst(a);
    q.AttachConst(b);
    // The byte length is at least the character count, so the walk ends at a difference or a text
    // end, not at this limit.
    const int order = CompareWalk(p, q, a.Length() + 1, fold);
    if (order != 0) return order;
    if (p.AtEnd() && q.AtEnd()) return 0;
    // Only one text has ended here, and it sorts first: "ab" against "abc" gives -1.
    return p.AtEnd() ? -1 : 1;
}

int YStr::CompareAnsi(const char* text, const YStr& s) {
    YStr wrapped;
    wrapped.WrapAnsi(text);
    return Compare(wrapped, s, false);
}

bool YStr::EqualsAnsi(const char* text) const {
    return CompareAnsi(text, *this) == 0;
}

int YSubStr_Compare(const YSubStr& a, const YSubStr& b) {
    YStr wrapA;
    YStr wrapB;
    YStrPos p;
    YStrPos q;
    PlaceOnView(p, a, wrapA);
    PlaceOnView(q, b, wrapB);
    const int limit = a.charCount < b.charCount ? a.charCount : b.charCount;
    const int order = CompareWalk(p, q, limit, false);
    // Views "abc" and "ab" agree over the limit of 2, and the counts 3 and 2 then give 1.
    return order != 0 ? order : CompareCounts(a.charCount, b.charCount);
}

int YSubStr_CompareCStr(const char* text, const YSubStr& view) {
    YStr wrapped;
    wrapped.WrapAnsi(text);
    return YSubStr_Compare(view, YSubStr::Of(wrapped));
}
