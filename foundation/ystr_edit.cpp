// Character-level edits of whole strings: trimming, replacing, case, words.
#include "foundation/ystrpos.h"

namespace {

// Edits strings in place through a YStrPos and splits text into words. Trim, ReplaceChar and the
// case methods leave a read-only string alone. A new code is written over the old one where it
// fits the same run; otherwise the character is deleted and inserted anew. SplitWords only reads
// its source and writes the words to the output with line feeds between them.
constexpr YChar kBlank{0x20, kCharsetBasic};
constexpr YChar kLineFeed{0x0A, kCharsetBasic};

// True when the stored form of c holds the marker byte, which must not stand in a run.
bool HasMarkerByte(YChar c) {
    const int width = YCharset_Width(c.charset);
    for (int i = 0; i < width; ++i)
        if (((c.code >> (8 * i)) & 0xFF) == kMarkerByte) return true;
    return false;
}

bool IsQuote(YChar c) {
    return c.charset == kCharsetBasic && (c.code == 0x22 || c.code == 0x27);
}

template <typename Map> void MapEachChar(YStr& s, Map map) {
    if (s.IsReadOnly()) return;
    YStrPos p;
    p.Attach(s);
    for (; !p.AtEnd(); p.Next()) {
        const YChar mapped = map(p.Get());
        // Only the code is written back, at the old character's width, so a map must keep the
        // charset.
        if (mapped.code != p.Code()) s.SetAt(p.Width(), p.BytePos() + 1, mapped.code);
    }
}

} // namespace

void YStr::Trim(YChar c, int sides) {
    if (IsReadOnly()) return;
    YStrPos p;
    p.Attach(*this);
    // Bit 1 trims the start and bit 2 the end, so 3 trims both.
    if (sides & 1) {
        // With true as its last argument Find looks for the first character that is not c; 0 means
        // there is none, and the whole text goes.
        const int first = p.Find(c, 1, true);
        if (first == 0) {
            Clear();
            return;
        }
        p.ToFirst();
        // A first kept character at index 4 means three characters are deleted.
        p.Delete(first - 1);
    }
    if (sides & 2) {
        p.ToLast();
        if (p.Find(c, -1, true) == 0) {
            Clear();
            return;
        }
        // The position stands on the last kept character and must step past it before the rest is
        // deleted.
        p.Next();
        p.DeleteToEnd();
    }
}

int YStr::ReplaceChar(YChar from, YChar to) {
    if (IsReadOnly() || Count() == 0) return 0;
    YStrPos p;
    p.Attach(*this);
    int replaced = 0;
    while (p.Find(from, 1, false) != 0) {
        ++replaced;
        // Another charset needs its own markers, and a marker byte must not stand in a run, so
        // only the remaining case can overwrite in place.
        if (to.charset == from.charset && !HasMarkerByte(to)) {
            SetAt(p.Width(), p.BytePos() + 1, to.code);
            p.Next();
        } else {
            p.Delete(1);
            p.InsertChar(to.code, to.charset);
        }
    }
    return replaced;
}

void YStr::MakeUpper() {
    MapEachChar(*this, YChar_ToUpper);
}

void YStr::MakeLower() {
    MapEachChar(*this, YChar_ToLower);
}

void YStr::SplitWords(const YStr& source, YStr& output, const YStr& separators) {
    output.Clear();
    YStrPos p;
    p.AttachConst(source);
    bool firstWord = true;
    while (!p.AtEnd()) {
        while (!p.AtEnd() && p.Get() == kBlank)
            p.Next();
        if (p.AtEnd()) break;
        YStrPos start = p;
        bool quoted = false;
        bool afterBlank = true;
        YChar quote{};
        while (!p.AtEnd()) {
            const YChar c = p.Get();
            if (quoted) {
                // Separators inside quotes do not end the word; only the same quote character that
                // opened it closes it.
                if (c == quote) quoted = false;
            } else if (IsQuote(c) && afterBlank) {
                // A quote opens only at the start of a word or after a blank, so the one in "it's"
                // is plain text. The start moves past it to keep it out of the output.
                quoted = true;
                quote = c;
                p.Next();
                start = p;
                afterBlank = false;
                continue;
            } else if (separators.FindChar(c) != 0) {
                break;
            }
            afterBlank = c == kBlank;
            p.Next();
        }
        YStrPos end = p;
        // Steps back from the separator or the text end, then over trailing blanks and one closing
        // quote.
        end.Prev();
        while (!end.AtEnd() && end.Index() >= start.Index() && end.Get() == kBlank)
            end.Prev();
        if (!end.AtEnd() && end.Index() >= start.Index() && IsQuote(end.Get())) end.Prev();
        // Written before each word but the first. An empty word still gets its line: "a,,b" split
        // at commas gives "a", an empty line and "b".
        if (!firstWord) output.AddChar(kLineFeed.code, kLineFeed.charset);
        firstWord = false;
        if (!start.AtEnd() && !end.AtEnd() && end.Index() >= start.Index())
            output.AppendSub(start.Between(end));
        if (!p.AtEnd()) p.Next();
    }
}

void YStr::SplitAtSpaces(const YStr& source, YStr& output) {
    YStr blank;
    blank.WrapAnsi(" ");
    // Several spaces in a row act as one break, since SplitWords skips blanks before each word.
    SplitWords(source, output, blank);
}
