/*
 * Filters what enters a one-line field according to its input type: the case types convert
 * letters, the number types refuse characters that do not fit, and the rest pass. FilterChar
 * handles typed characters and FilterPastedText pasted ones; both ask Accepts, after
 * TextAfterReplacing has worked out the text without the selection about to be replaced. Each
 * character is judged only at its own place, so unfinished numbers such as "-" or "1e" can stand
 * in the field.
 */
#include "controls/yledit.h"

#include "foundation/ystrpos.h"

namespace {

bool IsSign(YChar c) {
    return c.charset == kCharsetBasic && (c.code == '+' || c.code == '-');
}

bool IsBasic(YChar c, char ch) {
    return c.charset == kCharsetBasic && c.code == static_cast<std::uint32_t>(ch);
}

// A sign stands at the start of the number or right after the exponent
// letter, never in front of another sign.
bool SignFits(const YStr& text, int column) {
    // The column may be one past the end, where there is no character to look at. In "1e5" a sign
    // fits at columns 1 and 3, not at 2.
    if (column <= text.Count() && IsSign(text.CharAt(column))) return false;
    if (column <= 1) return true;
    const YChar before = text.CharAt(column - 1);
    return IsBasic(before, 'e') || IsBasic(before, 'E');
}

// Text with the characters of columns [from, to) removed.
YStr Without(const YStr& text, int from, int to) {
    // The end column is exclusive: "abcdef" with 2 and 4 gives "adef".
    YStr out;
    for (int i = 1; i <= text.Count(); ++i) {
        if (i >= from && i < to) continue;
        const YChar c = text.CharAt(i);
        out.AddChar(c.code, c.charset);
    }
    return out;
}

} // namespace

YLEdit::YLEdit() = default;

YLEdit::~YLEdit() = default;

void YLEdit::SetMode(int type) {
    YSEdit::SetMode(kModeSingleLine);
    const bool known =
        type == kInputUpper || type == kInputLower || type == kInputInteger || type == kInputReal;
    // Types are compared whole, not as bits, so a combination of two falls back to kInputAny.
    inputType = known ? type : kInputAny;
    fontSet = 2;
    fontSize = 12;
}

bool YLEdit::Accepts(YChar* c, const YStr& text, int column) const {
    switch (inputType) {
    case kInputUpper:
        *c = YChar_ToUpper(*c);
        return true;
    case kInputLower:
        *c = YChar_ToLower(*c);
        return true;
    case kInputInteger:
    case kInputReal:
        break;
    default:
        return true;
    }
    if (c->charset != kCharsetBasic) return false;
    if (c->code >= '0' && c->code <= '9') return true;
    if (IsSign(*c)) return SignFits(text, column);
    if (inputType != kInputReal) return false;
    // Lowered before the search, so "1e5" refuses a typed 'E' as a second exponent.
    if (c->code == 'E') c->code = 'e';
    if (c->code == '.' || c->code == 'e') return text.FindChar(*c) == 0;
    return false;
}

void YLEdit::FilterChar(YChar* c, const YStr& text, bool* reject) {
    // Whole texts (pastes, undo, the program's own texts) arrive filtered.
    if (text.Count() > 0) {
        *reject = false;
        return;
    }
    int column = caretColumn;
    const YStr work = TextAfterReplacing(&column);
    *reject = !Accepts(c, work, column);
}

YStr YLEdit::TextAfterReplacing(int* column) {
    int range[4];
    // An empty selection removes nothing. With "e5" selected in "12e5" the result is "12" and
    // column 3, so a new 'e' is accepted; the caption itself is not changed.
    if ((editFlags & kEditSelection) && (editFlags & kEditReplaceSelection) &&
        GetSelectionRange(range) && range[0] != range[2]) {
        *column = range[0];
        return Without(GetCaption(), range[0], range[2]);
    }
    return GetCaption();
}

void YLEdit::FilterPastedText(YStr* text) {
    if (inputType == kInputAny) return;
    int column = caretColumn;
    YStr work = TextAfterReplacing(&column);
    YStr kept;
    YStrPos pos;
    pos.SetString(work);
    for (int i = 1; i <= text->Count(); ++i) {
        YChar c = text->CharAt(i);
        if (!Accepts(&c, work, column)) continue;
        // Kept characters join the working text, so later ones are judged against them: "1.2.3"
        // pasted into an empty real field becomes "1.23". The column advances only for kept
        // characters.
        pos.InsertCharAt(column++, c.code, c.charset);
        kept.AddChar(c.code, c.charset);
    }
    *text = kept;
}
