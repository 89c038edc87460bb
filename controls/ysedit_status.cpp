/*
 * Gathers the editor's state into one value and formats it as the status line. StatusFacts reads
 * the caret, the flags, the row counts and the keyboard language; YSEdit_FormatStatus turns that
 * value into text without looking at the editor again. Where a callback judges the width, the same
 * facts are formatted in ever shorter forms until one is accepted.
 */
#include "controls/ysedit.h"

#include "foundation/yfmt.h"
#include "foundation/ytextconv.h"
#include "platform/winlocale.h"

namespace {

// The names of the control characters the caret can stand on.
const char* ControlName(std::uint32_t code) {
    switch (code) {
    case ')':
        return " [:TAB:]";
    case '-':
        return " [:CR:]";
    case '*':
        return " [:LF:]";
    case '@':
        return " [:CR+LF:]";
    case 'Z':
        return " [:EOF:]";
    case 'A':
        return " [:CONT:]";
    default:
        return nullptr;
    }
}

void AppendCharDescription(YChar c, YStr* out) {
    // A control code without a name falls through to the numeric forms below.
    if (c.charset == kCharsetControl) {
        if (const char* name = ControlName(c.code)) {
            out->SetText(name, true);
            return;
        }
    }
    if (YCharset_Kind(c.charset) == kKindNative) {
        YStr_AppendFormat(*out, YFmtArg_Spec(" [%X]", c.code));
        return;
    }
    // Four-byte charsets hold the 32-bit escaped form; the wide one adds the plane.
    std::uint32_t value = YChar_Unescape16(c.code);
    if (c.charset == kCharsetUnicode32)
        value = YChar_UnescapeWide32(c.code);
    else if (YCharset_Width(c.charset) == 4)
        value = YChar_Unescape32(c.code);
    // At least four hex digits are shown, so 0x41 appears as U+0041, while larger values take more
    // digits.
    YStr_AppendFormat(*out, YFmtArg_Spec(" [U+%04X]", value));
}

} // namespace

void YSEdit_FormatStatus(const YSEditStatus& status, YStr* out, int shortening) {
    const bool padded = shortening < kStatusUnpadded;
    out->Clear();
    if (padded || status.modified) out->SetText(status.modified ? "* " : "  ", true);
    if (padded || status.recording) out->SetText(status.recording ? "Rec " : "    ", true);
    YStr_AppendFormat(*out, YFmtArg_Spec(padded ? "%4d :" : "%d :", status.column));
    YStr_AppendFormat(*out, YFmtArg_Spec("%d", status.rowNumber));
    YStr_AppendFormat(*out, YFmtArg_Spec("/%d ", status.lineCount));
    YStr_AppendFormat(*out, YFmtArg_Spec(" (%d) ", status.line));
    out->SetText(status.insert ? "INS" : "OVR", true);
    AppendCharDescription(status.atCaret, out);
    YStr name;
    if (shortening < kStatusNoCharset) {
        YCharsetName(name, status.atCaret.charset);
        out->SetText(" ", true);
        out->AppendStr(name);
    }
    if (shortening < kStatusNoLanguage) {
        YLangName(status.langId, name);
        out->SetText(" [", true);
        out->AppendStr(name);
        out->SetText("]", true);
    }
}

YSEditStatus YSEdit::StatusFacts() const {
    YSEditStatus facts;
    facts.modified = IsModified();
    facts.recording = (macroFlags & 1) != 0;
    int position[2] = {};
    GetCaretPosition(position);
    facts.column = position[0];
    facts.line = position[1];
    const auto* row = static_cast<const YSEditLineData*>(cursor.GetItem());
    // A single-line edit, or a multi-line one without a current row, reports row number 0.
    facts.rowNumber = IsMultiLine() && row ? row->number : 0;
    facts.lineCount = IsMultiLine() ? lines.LogicalCount() : 1;
    facts.insert = (editFlags & kEditInsert) != 0;
    facts.atCaret = GetCharAtCaret();
    // The low word of the keyboard layout handle is the input language; thread 0 means the calling
    // thread.
    facts.langId = LOWORD(reinterpret_cast<ULONG_PTR>(GetKeyboardLayout(0)));
    return facts;
}

void YSEdit::ClearModified() {
    if (!IsModified()) return;
    stateFlags &= ~kStateModified;
    // Without a window or a status line there is nothing to repaint, but the flag is cleared all
    // the same.
    if (Handle() && HasStatusLine()) RepaintParts(kRepaintStatus);
}

void YSEdit::BuildStatusText(YStr* out) const {
    YSEdit_FormatStatus(StatusFacts(), out);
}

// The whole text when it fits the width; else without the padding blanks, then
// without the keyboard's language, then without the charset's name.
void YSEdit::BuildStatusText(YStr* out, const std::function<bool(const YStr&)>& fits) {
    // The facts are read once, so that all attempts describe the same moment. If no form fits, out
    // is left with the shortest one and statusLineFits_ is false.
    const YSEditStatus facts = StatusFacts();
    for (int shortening = kStatusWhole; shortening <= kStatusNoCharset; ++shortening) {
        YSEdit_FormatStatus(facts, out, shortening);
        statusLineFits_ = fits(*out);
        if (statusLineFits_) return;
    }
}
