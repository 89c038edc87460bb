// The combo box: its embedded editor, drop button and popup, dropping down and
// closing up, its keys and the commands of its children.
#include "controls/ycombobox.h"

#include "window/ydc.h"
#include "window/ydraw.h"
#include "window/yuicolors.h"

#include <initializer_list>

namespace {

constexpr std::uint16_t kInputFlagsCleared = 0x21;
constexpr unsigned kBackground = 83;
constexpr int kEditFontSize = 12;
constexpr int kEditFontSet = 3;
constexpr int kEditRight = 19;  // from the inner right edge
constexpr int kButtonLeft = 17; // the button's column, from the inner right edge
constexpr int kPopupBorderStyle = 1;

bool IsKey(const YKey& key, std::initializer_list<std::uint32_t> keys) {
    for (std::uint32_t k : keys)
        if (key.key == k) return true;
    return false;
}

} // namespace

YComboBoxBase::YComboBoxBase() {
    SetInputFlags(InputFlags() & ~kInputFlagsCleared);
    SetStyleBits(kStyleHostsChildren, true);
    SetKind(kChild);
    button_.SetGlyphSize(7);
    button_.SetGlyphKind(YDButton::kGlyphUp);
    button_.SetFaceKind(YDButton::kFaceFlatDark);
}

YComboBoxBase::~YComboBoxBase() {
    // The hook remembers the open box by pointer. A box that goes away while open must take itself
    // out, or the next DropDown would find a dead window.
    if (YDropDownHook_Window() == this) YDropDownHook_Remove();
}

int YComboBoxBase::GetResult() {
    return result_;
}

void YComboBoxBase::OnInit() {
    SetKind(kChild);
}

bool YComboBoxBase::Create(YWin0* parent, std::uint16_t id, int x, int y, int width) {
    editor_.inputType = YLEdit::kInputAny;
    return YWin0::Create(editor_.CreateRect(x, y, width), parent, id);
}

void YComboBoxBase::OnCreated(bool* cancel) {
    YWidget::OnCreated(cancel);
    SetStyleBits(kStylePalette, true);
    const int l = MarginLeft(), t = MarginTop(), r = MarginRight(), b = MarginBottom();
    const YRect window = GetWindowRect();
    // The inclusive window width less the margins and 2: a window from 100 to 219 without margins
    // gives 118.
    dropWidth_ = window.right - window.left + 1 - r - l - 2;

    editor_.SetMode(YLEdit::kInputAny);
    editor_.SetAnchors(kAnchorRightFromRight | kAnchorBottomFromBottom);
    editor_.SetFocusFrame(false);
    editor_.SetBorderStyle(0);
    // With these anchors the right and bottom values are distances from the inner edges. The
    // editor stops 19 from the right and the button starts at 17, so the two do not overlap.
    editor_.YWin0::Create(YRect{l, t, r + kEditRight, b}, this, kEditId);
    editor_.SetWidgetState(kStateReadOnly, true);
    // The field is only a display: it takes no caret, and a click in it is reported to OnCommand,
    // which opens or closes the list.
    editor_.stateFlags =
        static_cast<std::uint16_t>((editor_.stateFlags & ~YSEdit::kStateCaretAllowed) |
                                   YSEdit::kStateComboText | YSEdit::kStateClickReport);
    editor_.HideCaret();
    editor_.Redraw();
    editor_.fontSize = kEditFontSize;
    editor_.fontSet = kEditFontSet;
    editor_.SetMouseFlags(kMouseDoubleClicks, false);

    button_.SetGlyphKind(YDButton::kGlyphDown);
    button_.SetGlyphFlags(0);
    button_.SetFaceKind(YDButton::kFaceFlatDark);
    button_.SetAnchors(kAnchorLeftFromRight | kAnchorRightFromRight | kAnchorBottomFromBottom);
    button_.Create(this, kButtonId, YRect{r + kButtonLeft, t, r, b});
    // Without the tab stop, Tab passes the button by and YButton::OnButtonDown does not move the
    // focus to it, so a click leaves the focus where it was.
    button_.SetInputFlags(button_.InputFlags() & ~kInputTabStop);

    popup_.SetBorderStyle(kPopupBorderStyle);
    popup_.SetStyleBits(kStyleVisible, false);
    // Only the size, dropWidth_ by dropHeight_, matters here; DropDown moves the popup below the
    // box before showing it.
    popup_.Create(YRect{10, 50, dropWidth_ + 9, dropHeight_ + 49}, this, kPopupId);
    // The owner link is how the list finds this box, through GetParentWin.
    popup_.SetOwner(this);
}

void YComboBoxBase::OnDestroy() {
    if (YDropDownHook_Window() == this) YDropDownHook_Remove();
    YWidget::OnDestroy();
}

void YComboBoxBase::Redraw() {
    editor_.Redraw();
}

void YComboBoxBase::OnPaint(YDC* dc, YRect, YRect paint) {
    YUIColors_UseBrush(dc, kBackground);
    YDC_FillRect(dc, paint);
}

void YComboBoxBase::OnPaintBorder(YDC* dc, YRect client) {
    YWin::OnPaintBorder(dc, client);
    editor_.DrawHostFrame(dc, *this, client);
    // The focus in the field shows on the box's frame.
    if (editor_.HasFocus()) YDC_DrawFocusBorder(dc, client);
}

void YComboBoxBase::OnSetFocus() {
    // The box itself does not keep the focus; the editor takes it and reports back with kCodeFocus
    // and kCodeFocusLost.
    editor_.SetFocus();
}

void YComboBoxBase::OnKillFocus() {
    CloseIfFocusLeft();
}

void YComboBoxBase::OnTabFocusChanged(std::uint16_t, std::uint16_t) {}

const YStr& YComboBoxBase::GetCaption() {
    return editor_.GetCaption();
}

void YComboBoxBase::SetCaption(const YStr& text) {
    editor_.SetCaption(text);
}

const YStr& YComboBoxBase::GetHint() {
    return editor_.GetHint();
}

void YComboBoxBase::SetHint(const YStr& text) {
    editor_.SetHint(text);
}

bool YComboBoxBase::IsInvalid() {
    return editor_.IsInvalid();
}

// This and the other empty list operations are filled in by YComboBox; the base has no list of its
// own to act on.
void YComboBoxBase::TakeSelection(bool) {}

void YComboBoxBase::SetDropExtent(int width, int height) {
    dropWidth_ = width;
    dropHeight_ = height;
}

void YComboBoxBase::SetCurSel(int, bool) {}

bool YComboBoxBase::GetCurSel(int*) {
    return false;
}

void YComboBoxBase::KeyToList(YKey) {}

void YComboBoxBase::RelayoutList() {}

void YComboBoxBase::Send(std::uint16_t code) {
    YWin0_SendCommand(GetNotifyTarget(), code, this, Id());
}

void YComboBoxBase::SetGlyph(int glyph) {
    button_.SetGlyphKind(glyph);
    button_.Repaint(nullptr);
}

void YComboBoxBase::DropDown() {
    if (!popup_.Handle()) return;
    YWin0* open = YDropDownHook_Window();
    // One drop-down is open at a time. Another combo box is closed without taking its selection,
    // while any other kind of window merely loses the hook.
    if (open && open != this) {
        if (auto* other = dynamic_cast<YComboBoxBase*>(open))
            other->CloseUp(false);
        else
            YDropDownHook_Remove();
    }
    if (InputFlags() & kInputTabStop) editor_.SetFocus();
    const YRect w = GetWindowRect();
    popup_.SetRect(true, w.left + 2, w.bottom + 2, w.left + dropWidth_, w.bottom + dropHeight_ + 1);
    // The list is laid out after the popup has its final size and before it is shown, so it
    // appears already scrolled to the current item.
    RelayoutList();
    // Showing without activating keeps the focus in the editor; losing it would report
    // kCodeFocusLost and might close the list again.
    ShowWindow(popup_.Handle(), SW_SHOWNOACTIVATE);
    SetGlyph(YDButton::kGlyphUp);
    // Installed last because the hook is given the popup's rectangle, which has to be final.
    if (YDropDownHook_Window() != this)
        YDropDownHook_Install(this, GetWindowRect(), popup_.GetWindowRect());
}

void YComboBoxBase::CloseUp(bool take) {
    if (YDropDownHook_Window() == this) YDropDownHook_Remove();
    if ((popup_.StyleWord() & kStyleParentDisabled) && popup_.Parent())
        popup_.Parent()->EnableTree(true);
    if (popup_.Handle()) ShowWindow(popup_.Handle(), SW_HIDE);
    // Closing without taking leaves 0, so GetResult does not return the answer of an earlier
    // choice.
    result_ = 0;
    if (take && list_) {
        result_ = list_->GetResult();
        TakeSelection(true);
    }
    SetGlyph(YDButton::kGlyphDown);
    // Only a box that already holds the focus passes it to the editor; closing does not pull it
    // from another window.
    if (HasFocus() && (InputFlags() & kInputTabStop)) editor_.SetFocus();
}

void YComboBoxBase::ToggleDropDown() {
    if (IsDroppedDown())
        CloseUp(false);
    else
        DropDown();
}

void YComboBoxBase::CloseIfFocusLeft() {
    if (!list_ || !IsDroppedDown()) return;
    const HWND focus = GetFocus();
    // Moving among the button, the field and the list still counts as being in the box.
    if (focus == button_.Handle() || focus == editor_.Handle() || focus == list_->Handle()) return;
    CloseUp(false);
}

void YComboBoxBase::OnCommand(std::uint16_t id, std::uint16_t code, HWND) {
    switch (id) {
    case kDropDownOutside:
        if (code == kDropDownPress) CloseUp(false);
        return;
    // A click on the button and one in the field both toggle, so a second click closes the list
    // without taking anything.
    case kButtonId:
        if (code == YButton::kCodeClicked) ToggleDropDown();
        return;
    case kEditId:
        if (code == YSEdit::kCodeClickReport) ToggleDropDown();
        if (code == YSEdit::kCodeFocus) RestoreFocus();
        if (code == YSEdit::kCodeFocusLost) CloseIfFocusLeft();
        // The focus mark is part of the border, painted by OnPaintBorder, so a change of focus in
        // the editor has to repaint it.
        if (code == YSEdit::kCodeFocus || code == YSEdit::kCodeFocusLost) RepaintBorder();
        return;
    case kPopupId:
        // A choice in the popup is the mouse's way to close with taking; Enter and Space do the
        // same in OnKeyDown.
        if (code == YButton::kCodeClicked || code == kCodeSelected) CloseUp(true);
        return;
    default:
        return;
    }
}

void YComboBoxBase::OnKeyDown(YKey key, bool* stop) {
    // Read before anything closes, since CloseUp would change the answer. Tab also closes without
    // taking but leaves stop alone, so it can still move the focus.
    const bool open = IsDroppedDown();
    if (IsKey(key, {VK_TAB, VK_ESCAPE})) {
        // An Esc that closes the list goes no further.
        if (open && key.key == VK_ESCAPE) *stop = true;
        CloseUp(false);
    } else if (IsKey(key, {VK_RETURN, VK_SPACE})) {
        if (open)
            CloseUp(true);
        else
            DropDown();
    } else if (IsKey(key, {VK_DOWN, VK_NEXT})) {
        if (open)
            KeyToList(key);
        else
            DropDown();
    } else if (IsKey(key, {VK_UP, VK_PRIOR, VK_HOME, VK_END})) {
        // Unlike Down, which opens a closed list, these keys move the current item even while it
        // is closed.
        KeyToList(key);
    }
}

void YComboBox_List::OnKeyDown(YKey key, bool* stop) {
    if (key.key == VK_TAB) return;
    *stop = true;
    const int target = KeyTarget(key.key);
    // Items count from 1, so a target below 1 means the key moves nothing. The selection is set
    // without notifying.
    if (target >= 1 && count_ >= 1) SetCurSel(target, 0, false);
}

// Answers the combo box that owns the popup instead of the popup itself, and falls back to the
// popup, possibly null, when it has no owner.
YWin0* YComboBox_List::GetParentWin() {
    YWin0* popup = Parent();
    return popup && popup->Owner() ? popup->Owner() : popup;
}

YComboBox::YComboBox() = default;

YComboBox::~YComboBox() {
    // The list box is a member of this class and is destroyed before the base part, so the base
    // must not keep a pointer to it.
    SetList(nullptr);
}

bool YComboBox::CreateDropList() {
    if (HasList()) return true;
    listBox_.SetBorderStyle(0);
    listBox_.SetAnchors(kAnchorRightFromRight | kAnchorBottomFromBottom);
    // The 1, 1, 1, 1 rectangle is no size: with the right and bottom anchors it is a gap of one
    // pixel to each edge, so the list follows the popup.
    if (!listBox_.Create(YRect{1, 1, 1, 1}, &Popup(), kListId)) return false;
    listBox_.SetHoverSelection(true);
    // Recorded only once the window exists; after a failed creation HasList stays false and a
    // later call tries again.
    SetList(&listBox_);
    Popup().SetHostedId(kListId);
    listBox_.SetInputFlags(listBox_.InputFlags() & ~kInputTabStop);
    listBox_.SetMouseActivateTree(false);
    return true;
}

void YComboBox::TakeSelection(bool notify) {
    if (!HasList()) return;
    const int index = listBox_.Current();
    const YListBoxItem* item =
        index >= 1 && index <= listBox_.Count() ? listBox_.GetItem(index) : nullptr;
    // With no valid current item the field keeps its text and no one is notified.
    if (!item) return;
    // The text is set first, so a handler of kCodeSelected already reads the new caption.
    Editor().SetCaption(item->text);
    if (notify) Send(kCodeSelected);
}

void YComboBox::SetCurSel(int index, bool notify) {
    listBox_.SetCurSel(index, 0, notify);
}

bool YComboBox::GetCurSel(int* index) {
    const int current = listBox_.Current();
    const bool valid = current >= 1 && current <= listBox_.Count();
    *index = valid ? current : 0;
    return valid;
}

void YComboBox::KeyToList(YKey key) {
    bool stop = false;
    // The list marks nearly every key as handled, but that answer is dropped here and the combo
    // box's own stop flag stays as it was.
    listBox_.OnKeyDown(key, &stop);
}

// The list opens at its current item, chosen before it was ever laid out.
void YComboBox::RelayoutList() {
    listBox_.UpdateLayout();
    if (listBox_.Current() >= 1) listBox_.ScrollIntoView(listBox_.Current());
}

int YComboBox::SelectByData(const YStr& data) {
    const int index = listBox_.SelectByData(data);
    if (index >= 1 && HasList()) {
        // Both calls pass false, so a selection made by the program updates list and field without
        // sending kCodeSelected. An index below 1 leaves the field alone.
        SetCurSel(index, false);
        TakeSelection(false);
    }
    return index;
}
