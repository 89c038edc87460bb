// The spin edit: its embedded editor and spin button, stepping with clamping,
// the range check and the codes passed on to the owner.
#include "controls/yspin.h"

#include "foundation/yfmt.h"
#include "foundation/yparse.h"
#include "window/ydc.h"
#include "window/ydraw.h"
#include "window/yuicolors.h"

namespace {

constexpr std::uint16_t kInputFlagsCleared = 0x21;
constexpr unsigned kBackground = 22;
constexpr int kEditFontSize = 12;

} // namespace

// A plain Up or Down in a writable editor whose parent is a YSpinEdit becomes a step and sets
// *stop; other keys go on to YLEdit. Under a different kind of parent the cast gives null and the
// arrows keep their editor meaning.
void YSpinEdit_Editor::OnKeyDown(YKey key, bool* stop) {
    auto* spin = dynamic_cast<YSpinEdit*>(Parent());
    const bool step = (key.key == VK_UP || key.key == VK_DOWN) &&
                      !(key.modifiers & YKey::kAnyModifier) && spin && !InReadOnlyState() &&
                      !(editFlags & kEditReadOnly);
    if (!step) {
        YLEdit::OnKeyDown(key, stop);
        return;
    }
    *stop = true;
    spin->Step(key.key == VK_UP ? YSpinButton::kCodeUp : YSpinButton::kCodeDown);
}

YSpinEdit::YSpinEdit() {
    SetStyleBits(kStyleHostsChildren, true);
    SetInputFlags(InputFlags() & ~kInputFlagsCleared);
    SetFocusFrame(true);
    SetBorderStyle(YSEdit::kEditorBorderStyle);
}

// The numbers are stored unchecked. Create reads valueType_ and OnCreated reads initial_, so call
// this before Create; the limits and the step are read afresh at each later check or step.
bool YSpinEdit::SetRange(int valueType, double initial, double minimum, double maximum,
                         double step) {
    valueType_ = valueType;
    initial_ = initial;
    minimum_ = minimum;
    maximum_ = maximum;
    step_ = step;
    return true;
}

bool YSpinEdit::Create(YWin0* parent, std::uint16_t id, int x, int y, int width) {
    editor_.inputType = valueType_;
    return YWin0::Create(editor_.CreateRect(x, y, width), parent, id);
}

void YSpinEdit::OnInit() {
    SetKind(kChild);
}

void YSpinEdit::OnCreated(bool* cancel) {
    YWidget::OnCreated(cancel);
    SetStyleBits(kStylePalette, true);
    const int l = MarginLeft(), t = MarginTop(), r = MarginRight(), b = MarginBottom();
    editor_.SetMode(valueType_);
    editor_.fontSize = kEditFontSize;
    editor_.SetFocusFrame(false);
    editor_.SetBorderStyle(0);
    editor_.SetAnchors(kAnchorRightFromRight | kAnchorBottomFromBottom);
    // With these anchors the right and bottom numbers are distances in from those edges. For r = 2
    // the editor ends 16 from the right and the button spans 15 to 3, so the two do not overlap.
    editor_.YWin0::Create(YRect{l, t, r + 14, b}, this, kEditId);
    editor_.SetCaption(YStr_FromFmt(YFmtArg_Real(initial_)));
    // The button updates its pending code while painting, so it has to repaint as the pointer
    // moves for a drag between the halves to take effect.
    spin_.SetButtonFlags(YButton::kFlagRepaintOnMove, true);
    spin_.SetLayout(YSpinButton::kLayoutVertical);
    spin_.SetAnchors(kAnchorLeftFromRight | kAnchorRightFromRight | kAnchorBottomFromBottom);
    spin_.Create(this, kSpinId, YRect{r + 13, t + 1, r + 1, b + 1});
}

void YSpinEdit::Redraw() {
    editor_.Redraw();
}

void YSpinEdit::OnPaint(YDC* dc, YRect, YRect paint) {
    YUIColors_UseBrush(dc, kBackground);
    YDC_FillRect(dc, paint);
}

void YSpinEdit::OnPaintBorder(YDC* dc, YRect client) {
    YWin::OnPaintBorder(dc, client);
    editor_.DrawHostFrame(dc, *this, client);
}

void YSpinEdit::OnSetFocus() {
    editor_.SetFocus();
}

void YSpinEdit::OnKillFocus() {}

const YStr& YSpinEdit::GetCaption() {
    return editor_.GetCaption();
}

void YSpinEdit::SetCaption(const YStr& text) {
    editor_.SetCaption(text);
    // The value is read back from the editor, so the check applies to the text it actually holds.
    CheckRange(YStr_ToDouble(editor_.GetCaption()));
}

const YStr& YSpinEdit::GetHint() {
    return editor_.GetHint();
}

void YSpinEdit::SetHint(const YStr& text) {
    editor_.SetHint(text);
}

bool YSpinEdit::IsInvalid() {
    return editor_.IsInvalid();
}

// The limits themselves are in range, and the text is left alone: with a range of 0 to 10, the
// value 10 clears the flag and 10.5 sets it.
void YSpinEdit::CheckRange(double x) {
    const bool out = x < minimum_ || x > maximum_;
    editor_.stateFlags = out ? (editor_.stateFlags | YSEdit::kStateOutOfRange)
                             : (editor_.stateFlags & ~YSEdit::kStateOutOfRange);
    editor_.Redraw();
}

void YSpinEdit::Send(std::uint16_t code) {
    YWin0_SendCommand(GetNotifyTarget(), code, this, Id());
}

// The result is clamped before it is checked and shown: with maximum 10 and step 3, Up from 9
// gives 12, which becomes 10. The owner gets code 2 even when the value already stood at the
// limit.
void YSpinEdit::Step(std::uint16_t code) {
    double x = YStr_ToDouble(editor_.GetCaption());
    x = code == YSpinButton::kCodeUp ? x + step_ : x - step_;
    if (x < minimum_)
        x = minimum_;
    else if (x > maximum_)
        x = maximum_;
    CheckRange(x);
    editor_.SetCaption(YStr_FromFmt(YFmtArg_Double(x, "%f")));
    Send(kCodeChanged);
}

// Button codes other than up and down stop here, as do the editor's two focus codes. What remains
// goes to the owner under this field's own id, not the inner 200. A typed value out of range is
// flagged, not clamped as in Step.
void YSpinEdit::OnCommand(std::uint16_t id, std::uint16_t code, HWND) {
    if (id == kSpinId) {
        if (code == YSpinButton::kCodeUp || code == YSpinButton::kCodeDown) Step(code);
        return;
    }
    if (id != kEditId) return;
    switch (code) {
    case YSEdit::kCodeFocus:
        RestoreFocus();
        return;
    case YSEdit::kCodeFocusLost:
        return;
    case kCodeChanged:
        CheckRange(YStr_ToDouble(editor_.GetCaption()));
        Send(kCodeChanged);
        return;
    default:
        Send(code);
    }
}
