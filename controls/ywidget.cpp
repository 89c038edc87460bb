/*
 * Holds the caption, hint, check and face state that widgets share, and helps a window organise
 * its children. Text setters go through YWidgetText::Set, which also derives the mnemonic from a
 * caption. YTabOrderBuilder adopts widgets one by one while collecting their ids, then hands the
 * list to the owner once. YGroup keeps a single selected position, counted from 1 with 0 for none,
 * and unchecks the former member when it moves.
 */
#include "controls/ywidget.h"

#include "foundation/ycharset.h"
#include "window/ydc.h"
#include "window/ydib.h"

#include <cstdlib>

#include <string>

void YWidgetText::Set(int kind, const YStr& text) {
    switch (kind) {
    case kHint:
        hint = text;
        return;
    case kDisabledCaption:
        disabledCaption = text;
        return;
    case kCaption:
        break;
    default:
        return;
    }
    caption = text;
    // Positions count from 1 and 0 means not found. In "E&xit" the sign is at 2, so the character
    // at 3 becomes the mnemonic 'X'. A sign at the very end has nothing after it, and the mnemonic
    // is then left as it was.
    const int amp = caption.FindChar(YChar{'&', kCharsetBasic});
    if (amp == 0 || amp >= caption.Count() || !owner) return;
    const YChar next = YChar_ToUpper(caption.CharAt(amp + 1));
    owner->SetMnemonic(static_cast<std::uint8_t>(next.code));
}

YWidget::YWidget() : text_(this) {
    SetInputFlags(InputFlags() & ~kInputTabStop);
    SetStateBits(kStateEraseBkgnd, false);
    SetKind(kChild);
}

YWidget::~YWidget() = default;

void YWidget::OnCreated(bool*) {
    SetStyleBits(kStylePalette, true);
}

void YWidget::SetCheck(bool on, bool redraw) {
    SetWidgetState(kStateChecked, on);
    SetVisualState(on ? kVisualChecked : kVisualNormal);
    // The state changes even before the window exists. The handle test matters because
    // InvalidateRect with a null handle would invalidate every window on the screen.
    if (redraw && Handle()) {
        InvalidateRect(Handle(), nullptr, TRUE);
        UpdateWindow(Handle());
    }
}

void YWidget::Uncheck(bool redraw) {
    SetCheck(false, redraw);
}

const YStr& YWidget::GetCaption() {
    return text_.caption;
}

void YWidget::SetCaption(const YStr& text) {
    text_.Set(YWidgetText::kCaption, text);
}

const YStr& YWidget::GetHint() {
    return text_.hint;
}

void YWidget::SetHint(const YStr& text) {
    text_.Set(YWidgetText::kHint, text);
}

bool YWidget::SetValue(int, bool) {
    return true;
}

int YWidget::GetValue() {
    return 0;
}

bool YWidget::IsInvalid() {
    return false;
}

// Goes through the virtual SetCaption, so a class that keeps its caption elsewhere, such as
// YSpinEdit, receives the text too.
void YWidget::SetCaptionText(const char* text) {
    YStr s;
    s.SetText(text, false);
    SetCaption(s);
}

void YWidget::SetHintText(const char* text) {
    YStr s;
    s.SetText(text, false);
    SetHint(s);
}

void YWidget::SetWidgetState(std::uint16_t bits, bool on) {
    text_.state = on ? (text_.state | bits) : (text_.state & ~bits);
}

// The mask after the shift keeps a too large value from spilling into the other state bits.
void YWidget::SetVisualState(int visual) {
    text_.state = static_cast<std::uint16_t>((text_.state & ~kVisualMask) |
                                             ((visual << kVisualShift) & kVisualMask));
}

void YWidget::SetFaceBits(std::uint16_t bits, bool on) {
    face_ = on ? (face_ | bits) : (face_ & ~bits);
}

void YWidget::SetFaceStyle(int style) {
    face_ = static_cast<std::uint16_t>((face_ & ~kFaceStyleMask) |
                                       ((style << kFaceStyleShift) & kFaceStyleMask));
}

void YWidget::SetAnchorHeights(int above, int below) {
    heightAbove_ = static_cast<std::uint16_t>(above);
    heightBelow_ = static_cast<std::uint16_t>(below);
}

// The child's id is kept, but the relaying window is named as the sender.
void YWidget_RelayCommand(YWin* window, std::uint16_t id, std::uint16_t code) {
    YWin0_SendCommand(window->GetNotifyTarget(), code, window, id);
}

void YWidget_DrawBuffered(YDC* target, const YRect& rect, const std::function<void(YDC*)>& draw) {
    // Both edges belong to the rectangle, so 0 to 99 is 100 pixels wide; the absolute value
    // accepts swapped edges.
    const int w = std::abs(rect.right - rect.left) + 1;
    const int h = std::abs(rect.bottom - rect.top) + 1;
    YDIB picture(true);
    if (!picture.Create(target, 24, w, h)) return;
    {
        // The block ends the memory DC before the picture is drawn, since a GDI bitmap can be
        // selected into just one DC at a time.
        YMemDC memory(target);
        if (!memory.Handle()) return;
        memory.Select(picture);
        // GDI+ bindings take the objects out; the picture stays selected.
        memory.SetExtraObject(&picture);
        draw(&memory);
    }
    picture.Draw(target, 0, 0, {0, 0, w - 1, h - 1});
}

// ---- Tab order --------------------------------------------------------------

YTabOrderBuilder::~YTabOrderBuilder() {
    if (!committed_) Commit();
}

YTabOrderBuilder& YTabOrderBuilder::Add(YWidget* widget) {
    if (!owner_ || !widget) return *this;
    if (YChildList* list = owner_->Children()) {
        if (widget->Owner() != owner_) YWin0::RemoveOwned(widget->Owner(), widget);
        widget->SetOwner(owner_);
        // A window listed twice would leave a stale entry behind when it goes.
        if (!list->members.FindNode(widget)) list->members.AddTail(widget);
    }
    widget->SetInputFlags(widget->InputFlags() | YWin0::kInputTabStop);
    // The ids are gathered as comma-separated text: widgets 200 and 201 give "200,201".
    if (ids_.Count() > 0) ids_.SetText(",", true);
    ids_.SetText(std::to_string(widget->Id()).c_str(), true);
    return *this;
}

void YTabOrderBuilder::Commit() {
    if (committed_) return;
    // Set before anything else, so a second call or the destructor does nothing more, even when
    // the owner had no child list.
    committed_ = 1;
    if (!owner_ || !owner_->Children()) return;
    if (mode_ == kAppend)
        owner_->AppendTabOrder(ids_);
    else
        owner_->SetTabOrder(ids_);
}

// ---- Radio group ------------------------------------------------------------

YGroup& YGroup::Add(YWidget* widget) {
    if (!widget) return *this;
    members_.AddTail(widget);
    widget->SetGroup(this);
    return *this;
}

// Moving from 2 to 3 unchecks member 2 and sends the change code; a first choice, from 0, sends
// nothing. The new member is not checked here, which is why SelectById does that itself.
void YGroup::SetSelected(int index) {
    const int old = selected_;
    bool changed = false;
    if (old > 0 && index != old) {
        if (YWidget* member = old <= members_.GetCount() ? members_.GetAt(old) : nullptr)
            member->Uncheck(true);
        changed = true;
    }
    // Stored before the command goes out, so a handler that asks for GetSelectedId gets the new
    // member.
    selected_ = index;
    if (changed && owner_ && groupId_ != 0)
        YWin0_SendCommand(owner_, kCodeChanged, owner_, groupId_);
}

// The first member with the id wins, and an unknown id leaves the selection alone.
void YGroup::SelectById(std::uint16_t id) {
    int index = 1;
    for (YListNode* n = members_.GetHead(); n; n = n->next, ++index) {
        auto* member = static_cast<YWidget*>(n->item);
        if (member->Id() != id) continue;
        member->SetCheck(true, true);
        SetSelected(index);
        return;
    }
}

void YGroup::SelectButton(YWidget* widget) {
    if (const int index = IndexOf(widget)) SetSelected(index);
}

// Gives 0 when nothing is selected or the position lies past the end of the list.
std::uint16_t YGroup::GetSelectedId() const {
    if (selected_ <= 0 || selected_ > members_.GetCount()) return 0;
    return members_.GetAt(selected_)->Id();
}

int YGroup::IndexOf(const YWidget* widget) const {
    int index = 1;
    for (YListNode* n = members_.GetHead(); n; n = n->next, ++index)
        if (n->item == widget) return index;
    return 0;
}
