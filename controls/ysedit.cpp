/*
 * Sets up a text edit control, lays out its rows and answers questions about its text and
 * selection. One bit, kEditMultiLine, decides where the text lives: in the row list lines, with
 * cursor on the current row, or in the single caption; nearly every method branches on it. The
 * constructor ends in SetMode, which derives flags, row height and margins; CreateRect reads these
 * sizes, so the mode must be chosen before Create. OnCreated then attaches timer, caret and input
 * method and calls ResetView. Later, OnResize recomputes the row counts through LayoutScrollBars
 * before it wraps the text again.
 */
#include "controls/ysedit.h"

#include "controls/yscrollbar.h"
#include "foundation/yservices.h"
#include "window/yime.h"
#include "window/yresdll.h"

#include <algorithm>

namespace {

// The four commands are written as caption, backtick, id, semicolon. Both languages use the same
// ids, so the code that handles a choice need not know which text was shown.
constexpr const char* kMenuEnglish = "@<`1;Cut`22012;Copy`22013;Paste`22014;Delete`22017;>;";
// Cut, copy, paste and delete in code page 932.
constexpr const char* kMenuJapanese = "@<`1;\x90\xd8\x82\xe8\x8e\xe6\x82\xe8`22012;"
                                      "\x83\x52\x83\x73\x81\x5b`22013;"
                                      "\x93\x5c\x82\xe8\x95\x74\x82\xaf`22014;"
                                      "\x8d\xed\x8f\x9c`22017;>;";

std::uint16_t WithBits(std::uint16_t word, std::uint16_t bits, bool on) {
    return static_cast<std::uint16_t>(on ? word | bits : word & ~bits);
}

} // namespace

YSEdit::YSEdit() {
    YSEdit_InitKeyMap();
    gutterCursor = YResDll_Cursor("IDC_ARROW_R");
    ibeamCursor = LoadCursorW(nullptr, IDC_IBEAM);
    if (YGetUILanguage() == kUILanguageJapanese)
        menuText.AssignRef(YTextRef::FromCodePageText(kMenuJapanese));
    else
        menuText.AssignText(kMenuEnglish);
    SetStyleBits(kStyleHostsChildren, true);
    SetStateBits(kStateEraseBkgnd, false);
    SetInputFlags(InputFlags() | kInputTabStop);
    SetBorderStyle(kEditorBorderStyle);
    // Called last, over the member initialisers: fontSize becomes 14 here, not 16. A virtual call
    // from a constructor runs this class's SetMode, so an override in a derived class is not
    // reached.
    SetMode(kModeSingleLine);
}

YSEdit::~YSEdit() {
    lines.RemoveAll();
    dragTimer.Stop();
}

// Replaces the low byte of the mode word and rebuilds what depends on it. Bits not named here,
// such as kModePassword and the fit-area bits, survive a change of mode.
void YSEdit::SetMode(int mode) {
    modeWord = static_cast<std::uint16_t>((modeWord & ~kModeMask) | (mode & kModeMask));
    modeWord &= ~(kModeStatusLine | kModeWrap | kModeSelectAllPending);
    stateFlags &= ~(kStateModified | kStateModifiedSinceFocus | kStateFrameStyleMask);
    viewFlags &= ~kViewRowFrames;
    fontSize = 14;
    fontSet = 3;
    wrapWidth = 0;
    guideX = 0;
    const bool single = mode == kModeSingleLine;
    // With fontSize 14 a plain single-line field gets 14 + 3 = 17 pixels; each other mode,
    // kModeSingleReadOnly included, gets 1 + 14 + 4 = 19 at the default line spacing.
    rowHeight = static_cast<std::uint16_t>(single ? fontSize + 3 : lineSpacing + fontSize + 4);
    rowPadding = single ? 3 : 4;
    // The mask drops line-end marks, the end marker, key hook, console caret and read-only; insert
    // mode and the selection bit stay. The OR turns on kEditMultiLine and kEditReplaceSelection,
    // so the cases below only have to remove what their mode lacks.
    editFlags = static_cast<std::uint16_t>((editFlags & 0xB3F3) | 0x2001);

    int frameStyle = 0;
    switch (mode) {
    case kModeMultiLine:
        editFlags |= kEditLineEndMarks | kEditEofMarker;
        modeWord |= kModeStatusLine;
        frameStyle = 1;
        break;
    case kModeSingleLine:
    case kModeSingleReadOnly:
        editFlags &= ~kEditMultiLine;
        SetInputFlags(InputFlags() | kInputTabStop);
        modeWord |= kModeSelectAllPending;
        frameStyle = single ? 1 : 2;
        if (!single) {
            editFlags |= kEditConsoleCaret;
            SetWidgetState(kStateReadOnly, true);
            historyFlags &= ~1;
        }
        break;
    case kModeConsoleReadOnly:
        editFlags = static_cast<std::uint16_t>((editFlags & ~kEditReplaceSelection) |
                                               kEditReadOnly | kEditConsoleCaret | kEditKeyHook);
        historyFlags &= ~1;
        break;
    case kModeConsoleInput:
        editFlags =
            static_cast<std::uint16_t>((editFlags & ~kEditReplaceSelection) | kEditConsoleCaret);
        historyFlags &= ~1;
        break;
    case kModeReadOnlyText:
        editFlags = static_cast<std::uint16_t>((editFlags & ~kEditReplaceSelection) |
                                               kEditReadOnly | kEditConsoleCaret);
        historyFlags &= ~1;
        break;
    default:
        break;
    }
    // A plain OR is enough because the old frame style was masked out at the top.
    stateFlags = static_cast<std::uint16_t>(stateFlags | (frameStyle << kStateFrameStyleShift));
    // IsMultiLine reads the flag settled in the switch, so the margins can only be chosen after
    // it.
    leftMargin = IsMultiLine() ? 10 : 2;
    PlaceCaret();

    if (IsMultiLine()) {
        stateFlags &= ~kStateGutter;
        YSEditLineList::Reset(&lines, &cursor);
        topMargin = (modeWord & kModeStatusLine) ? 21 : 2;
        SetFocusFrame(false);
    } else {
        Text().caption.Clear();
        topMargin = 2;
        SetFocusFrame(true);
    }
}

// The baseline lies rowPadding above the row's bottom. For a single-line field with y = 100, the
// row ends at 103 and starts at 103 - 17 = 86; topMargin and the frame's margins are then added
// outside it.
YRect YSEdit::CreateRect(int x, int y, int width) const {
    return {x, y + rowPadding - rowHeight - topMargin - MarginTop(), x + width - 1,
            y + rowPadding + MarginBottom() + 1};
}

bool YSEdit::Create(YWin0* parent, std::uint16_t id, int x, int y, int width) {
    return YWin0::Create(CreateRect(x, y, width), parent, id);
}

void YSEdit::OnCreated(bool* cancel) {
    YFrame::OnCreated(cancel);
    dragTimer.Set(this, kDragTimerId, kDragPeriod);
    caret.Create(this);
    detachedIme = nullptr;
    // SetPasswordMode skips the input method while there is no window, so a password mode chosen
    // before creation takes effect here.
    FollowPasswordIme();
    ResetView();
}

// Puts the view at the first row and column and empties the undo history, whose steps refer to
// positions in the earlier text. The text itself is left alone.
void YSEdit::ResetView() {
    scrollX = 0;
    visibleRows = 1;
    fullRows = 1;
    topRow = 1;
    minColumn = 1;
    caretColumn = 1;
    caretRow = 1;
    inputRow = 1;
    caretX = 0;
    caret.SetPos(leftMargin, topMargin);
    caret.SetSize(2, rowHeight);
    editFlags |= kEditInsert;
    stateFlags &= ~(kStateModified | kStateModifiedSinceFocus);
    history.Clear();
    history.limit = kHistoryLimit;
    history.mode = YVarItemList::kStepsOnly;
    groupDepth = 0;
    if (IsMultiLine()) {
        if (FitsScrollArea()) {
            FitScrollArea();
            if (VBar()) VBar()->SetRange(0, 0, 1);
        }
        // Rows count from 1, so 0 matches no row; the forced sync then places the newly attached
        // cursor on the caret's row.
        cursorRow = 0;
        wrappedTopRow = 0;
        cursor.Attach(&lines);
        SyncCurrentLine(true);
        lines.Renumber();
    }
    PlaceCaret();
}

// kModeFitArea counts only while wrapping is off; kModeFitAreaAlways holds in both cases.
bool YSEdit::FitsScrollArea() const {
    return ((modeWord & kModeFitArea) && !(modeWord & kModeWrap)) ||
           (modeWord & kModeFitAreaAlways);
}

void YSEdit::FitScrollArea() {
    if (!Handle()) return;
    const YRect client = GetClientRect();
    const int width = client.Width() - MarginLeft() - MarginRight();
    const int height = client.Height() - MarginTop() - MarginBottom();
    SetScrollArea(width, height, 1.0, 1.0, 0, {0, 0, 0, 0});
}

// Without a window the inner width counts as 0 and the result is negative, so callers must cope
// with that. An inner width of 200 with margins 10 and 2 and no bar gives 188.
int YSEdit::TextAreaWidth(int* left, int* rightReserve) const {
    int reserve = rightMargin;
    if (VBar() && (FrameFlags() & kFlagVBarShown)) reserve += kBarSize;
    const int inner = Handle() ? GetClientRect().Width() - MarginLeft() - MarginRight() : 0;
    if (left) *left = leftMargin;
    if (rightReserve) *rightReserve = reserve;
    return inner - reserve - leftMargin;
}

// A single-line field needs only the sideways step, a quarter of the text width and at least 1.
// For rows it counts how many fit, then updates the bar from those counts.
void YSEdit::LayoutScrollBars() {
    scrollStep = static_cast<std::int16_t>(std::max(1, TextAreaWidth(nullptr, nullptr) / 4));
    if (!IsMultiLine()) return;
    int reserved = topMargin + bottomMargin;
    if (HBar() && (FrameFlags() & kFlagHBarShown)) reserved += kBarSize;
    const YRect client = Handle() ? GetClientRect() : YRect{};
    const int available = client.Height() - MarginTop() - MarginBottom() - reserved;
    // At least one row is counted even when the area is lower than a row; the remainder is then
    // negative and adds no partial row.
    const int full = std::max(1, available / rowHeight);
    const int remainder = available - full * rowHeight;
    fullRows = static_cast<std::uint16_t>(full);
    visibleRows = fullRows;
    // A cut-off row counts as visible only if more than a third of it shows. With rowHeight 19 the
    // limit is 6: a height of 200 gives 10 full rows, remainder 10 and so 11 visible rows, while
    // 196 leaves 6 and stays at 10.
    const bool partial = remainder > rowHeight / 3;
    viewFlags = WithBits(viewFlags, kViewPartialRow, partial);
    if (partial) ++visibleRows;
    if (fullRows >= lines.GetCount()) topRow = 1;
    SyncVScrollBar();
    const int innerWidth = client.Width() - MarginLeft() - MarginRight();
    wrapEstimate = ((innerWidth - 15) / fontSize - 2) / 2;
    lines.ClearMarks();
}

int YSEdit::SyncVScrollBar() {
    YScrollBar* bar = VBar();
    if (!bar) return 0;
    // Read before SetRange, so a shift caused by either the new range or SetPos leads to a redraw.
    const int old = bar->Position();
    bar->SetRange(1, GetLineCount(), visibleRows);
    bar->SetPos(std::clamp(topRow, 1, GetLineCount()), false);
    if (bar->Position() != old) bar->Redraw();
    return 0;
}

void YSEdit::HideCaret() {
    caret.StopBlink();
}

void YSEdit::StopAutoScroll() {
    dragTimer.Stop();
}

void YSEdit::OnResize(int sizeState) {
    // The text's own rows scroll it; the frame's area follows the window.
    if (IsMultiLine() && FitsScrollArea())
        FitScrollArea();
    else
        YFrame::OnResize(sizeState);
    LayoutScrollBars();
    wrappedTopRow = 0;
    if (IsMultiLine() && (modeWord & kModeWrap)) {
        // Only the area measure ties the wrap width to the window; with another measure wrapWidth
        // stays as it is. This must follow LayoutScrollBars, and the new width must be set before
        // Reflow uses it.
        if (WrapMeasure() == kWrapMeasureArea) wrapWidth = TextAreaWidth(nullptr, nullptr) - 2;
        lines.ClearMarks();
        Reflow(true, false, true);
        // Taken after Reflow, so it names the top row for which the view is now wrapped.
        wrappedTopRow = topRow;
    }
}

bool YSEdit::IsInvalid() {
    return (stateFlags & kStateOutOfRange) != 0;
}

// These defaults leave handled, reject and stop untouched, so a caller has to initialise them
// before the call.
void YSEdit::OnKeyFilter(const YKeyEvent&, bool*) {}
void YSEdit::OnKeyHook(YKey) {}
void YSEdit::FilterChar(YChar*, const YStr&, bool*) {}
void YSEdit::OnCharHook(const YKeyEvent&, const YStr&, bool*) {}
void YSEdit::FilterPastedText(YStr*) {}

// Follows cursor, not caretRow, so in a multi-line edit SyncCurrentLine must have run after the
// caret changed rows.
const YStr* YSEdit::CurrentLineText() const {
    if (!IsMultiLine()) return &Text().caption;
    return static_cast<const YSEditLineData*>(cursor.GetItem());
}

int YSEdit::GetLineCount() const {
    return IsMultiLine() ? lines.GetCount() : 1;
}

bool YSEdit::IsEmpty() const {
    if (!IsMultiLine()) return Text().caption.Count() == 0;
    // Two empty rows are not an empty text, since there is a line end between them.
    if (lines.GetCount() > 1) return false;
    const YSEditLineData* only = lines.RowAt(1);
    return !only || only->Count() == 0;
}

// Changes the widget state and the caret permission together; kEditReadOnly, which SetMode
// controls, is not touched.
void YSEdit::SetReadOnly(bool on) {
    SetWidgetState(kStateReadOnly, on);
    stateFlags = WithBits(stateFlags, kStateCaretAllowed, !on);
    if (on) HideCaret();
    Redraw();
}

void YSEdit::SetPasswordMode(bool on) {
    modeWord = WithBits(modeWord, kModePassword, on);
    if (Handle()) {
        FollowPasswordIme();
        // The stars differ in width from the characters, so the caret's x is measured again before
        // the caret is placed.
        ClampCaretToLine(true);
        PlaceCaret();
    }
    Redraw();
}

// A password editor takes no input method: what it composes would show.
void YSEdit::FollowPasswordIme() {
    // A non-null detachedIme also marks the context as detached, so repeated calls neither detach
    // twice nor attach twice.
    if (IsPassword() && !detachedIme) {
        detachedIme = YIme_Detach(Handle());
    } else if (!IsPassword() && detachedIme) {
        YIme_Attach(Handle(), detachedIme);
        detachedIme = nullptr;
    }
}

// The result is the shared member and lasts until the next call. Passing maskedText itself would
// clear the input before it is read.
const YStr& YSEdit::MaskedText(const YStr& text) {
    maskedText.Clear();
    for (int i = 0; i < text.Count(); ++i)
        maskedText.AddChar('*', kCharsetBasic);
    return maskedText;
}

const YStr* YSEdit::MeasuredText(const YStr* text) {
    return IsPassword() && !IsMultiLine() && text ? &MaskedText(*text) : text;
}

YSEditSelection YSEdit::Selection() const {
    YSEditSelection sel;
    sel.anchorColumn = selAnchor[0];
    sel.anchorRow = selAnchor[1];
    sel.endColumn = selEnd[0];
    sel.endRow = selEnd[1];
    // Any kind other than rows is reported as a stream selection.
    sel.kind = SelectionKind() == YSEditSelection::kKindRows ? YSEditSelection::kKindRows
                                                             : YSEditSelection::kKindStream;
    sel.exists = (editFlags & kEditSelection) != 0;
    return sel;
}

bool YSEdit::GetSelectionRange(int out[4]) const {
    return Selection().Range(IsMultiLine() ? &lines : nullptr, out);
}

bool YSEdit::GetSelectedText(YStr* out) const {
    const YSEditSelection sel = Selection();
    return IsMultiLine() ? sel.RowsText(lines, out) : sel.LineText(Text().caption, out);
}

void YSEdit::Notify(std::uint16_t code) {
    YWin0_SendCommand(GetNotifyTarget(), code, this, Id());
}
