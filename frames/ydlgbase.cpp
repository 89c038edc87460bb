/*
 * Draws and runs a modal dialog with an optional header and a bar of up to three buttons, whose
 * ids become its result. BuildButtonBar turns the kind in the layout record into captions, ids,
 * positions and tab order, so the kind and the header must be set before it, and painting relies
 * on the bar position it stores. Enter and Esc post the same click command that OnCommand answers
 * by closing with the id. After a focus move, FocusNext decides whether the default button carries
 * its mark.
 */
#include "frames/ydlgbase.h"

#include "foundation/yservices.h"
#include "window/ydc.h"
#include "window/ydraw.h"
#include "window/ygdiobj.h"
#include "window/ytextruns.h"
#include "window/ytextstyle.h"
#include "window/yuicolors.h"

#include <string>

namespace {

constexpr std::uint16_t kCodeClicked = 1;
constexpr std::uint16_t kLastResultId = 5;
constexpr std::uint32_t kGlyphOk = 0x2070;
constexpr std::uint32_t kGlyphCancel = 0x206F;
constexpr COLORREF kWhite = 0xFFFFFF;

// Labels in code page 932.
constexpr const char* kJaYes = "\x82\xcd\x82\xa2";
constexpr const char* kJaNo = " \x82\xa2\x82\xa2\x82\xa6";
constexpr const char* kJaCancel = " \x83\x4c\x83\x83\x83\x93\x83\x5a\x83\x8b";

YStr Label(const char* text, bool codePage) {
    YStr s;
    if (codePage)
        s.AssignRef(YTextRef::FromCodePageText(text));
    else
        s.SetText(text, false);
    return s;
}

// The mark-glyph prefix of a bar caption, then the label.
YStr GlyphCaption(const char* colour, std::uint32_t glyph, const YStr& label) {
    YStr s;
    s.AssignRef(YTextRef::RichCode(colour));
    s.AppendChar(glyph, kCharsetMark, true);
    s.AppendRef(YTextRef::RichCode("0"));
    s.AppendStr(label);
    return s;
}

YStr WithBlank(const YStr& label) {
    YStr s;
    s.SetText(" ", false);
    s.AppendStr(label);
    return s;
}

bool IsResultId(std::uint16_t id) {
    // Accepts 1 to 5, although the bar itself hands out only 1 to 4.
    return id >= 1 && id <= kLastResultId;
}

void FillColour(YDC* dc, COLORREF colour, const YRect& rect) {
    // Edges are inclusive, so a line one pixel thick has two equal edges and only a reversed
    // rectangle is empty.
    if (rect.right < rect.left || rect.bottom < rect.top) return;
    YBrush brush(colour);
    dc->Select(brush);
    YDC_FillRect(dc, rect);
    // The brush has to leave the device context before it goes out of scope, because GDI does not
    // delete a selected brush.
    dc->DeselectSlot(YDC::kSlotBrush);
}

} // namespace

void YDlgBase_InitLayout(YDlgLayout* layout) {
    *layout = YDlgLayout();
}

YDlgBase::YDlgBase() : tabOrder_(this) {
    YDlgBase_InitLayout(&layout_);
    // Read once, so the captions keep this language for the life of the dialog.
    language_ = YGetUILanguage();
    SetStyleBits(kStyleHostsChildren, true);
    // Alt+F4 closes the dialog and goes no further: its owner, enabled again by
    // then, would close as well.
    SetFocusFlags(kFocusRoot | kFocusTabWalk | kFocusKeepSysKeys, true);
}

YDlgBase::~YDlgBase() = default;

void YDlgBase::OnPreCreate() {
    // The call is virtual, so derived dialogs can add their own styles and starting rectangle at
    // this point.
    SetupFrame();
}

void YDlgBase::SetupFrame() {
    SetStyleBits(kStyleModal | kStyleHostsChildren, true);
    SetKind(kCaptionPopup);
    SetStyleBits(kStyleParentDisabled | kStylePalette, true);
}

void YDlgBase::SetLayoutFlags(std::uint16_t bits, bool on) {
    layoutFlags_ = static_cast<std::uint16_t>(on ? layoutFlags_ | bits : layoutFlags_ & ~bits);
}

void YDlgBase::SetHeaderText(const YStr& text) {
    layout_.headerHeight = kHeaderHeight;
    text.CopyTo(layout_.headerText);
    // Clears 0x2 and 0x4 and sets 0x1, so that the masked value equals kLayoutHeader and
    // PlaceButtons aligns the bar to the right. The arrow key flag 0x8 survives: 0xE becomes 0x9.
    layoutFlags_ = static_cast<std::uint16_t>((layoutFlags_ & ~0x6) | kLayoutHeader);
}

YButton* YDlgBase::BarButton(int index) {
    return index >= 1 && index <= buttonCount_ ? &buttons_[index - 1] : nullptr;
}

int YDlgBase::FrameExtent() {
    return GetSystemMetrics(SM_CYSIZE) + 2 * GetSystemMetrics(SM_CYDLGFRAME);
}

void YDlgBase::SetBarCaptions() {
    const bool ja = language_ == kUILanguageJapanese;
    // Higher bits such as 0x200 do not change the choice of buttons.
    const std::uint32_t bar = layout_.kind & 0xFF;
    YStr plain;
    if (bar == kBarOkCancel || bar == kBarYesNo) {
        const bool yesNo = bar == kBarYesNo;
        plain = yesNo ? Label(ja ? kJaYes : "Yes", ja) : Label("OK", false);
        const YStr second =
            yesNo ? Label(ja ? kJaNo : " No", ja) : Label(ja ? kJaCancel : " Cancel", ja);
        // The first label gets the gap after its glyph from WithBlank; the second labels carry the
        // blank in their own text.
        buttons_[0].SetCaption(GlyphCaption("C02", kGlyphOk, WithBlank(plain)));
        buttons_[1].SetCaption(GlyphCaption("C09", kGlyphCancel, second));
        SetIds(yesNo ? kIdYes : kIdOk, yesNo ? kIdNo : kIdCancel, 0);
        buttonCount_ = 2;
        layout_.defaultId = yesNo ? kIdYes : kIdOk;
        // The 0 of a Yes/No bar makes Esc post nothing, while OK/Cancel maps it to 2.
        layout_.escapeId = yesNo ? 0 : kIdCancel;
    } else if (bar == kBarYesNoCancel) {
        plain = Label(ja ? kJaYes : "Yes", ja);
        buttons_[0].SetCaption(ja ? WithBlank(plain) : plain);
        buttons_[1].SetCaption(Label(ja ? kJaNo : "No", ja));
        buttons_[2].SetCaption(Label(ja ? kJaCancel : "Cancel", ja));
        SetIds(kIdYes, kIdNo, kIdCancel);
        buttonCount_ = 3;
        layout_.defaultId = kIdYes;
        layout_.escapeId = kIdCancel;
    } else {
        // Every remaining kind, 0 included, gets OK alone, and Esc then gives the result 1 as
        // well.
        plain = Label("OK", false);
        buttons_[0].SetCaption(GlyphCaption("C02", kGlyphOk, WithBlank(plain)));
        SetIds(kIdOk, 0, 0);
        buttonCount_ = 1;
        layout_.defaultId = kIdOk;
        layout_.escapeId = kIdOk;
    }
    // The disabled caption of the first button is the plain label, without glyph or colour code.
    buttons_[0].Text().Set(YWidgetText::kDisabledCaption, plain);
}

void YDlgBase::SetIds(std::uint16_t first, std::uint16_t second, std::uint16_t third) {
    ids_[0] = first;
    ids_[1] = second;
    ids_[2] = third;
}

void YDlgBase::PlaceButtons(YRect* rects) {
    const YRect client = GetClientRect();
    const int b = layout_.buttonWidth;
    const int top = layout_.barTop;
    const int bottom = top + layout_.buttonHeight - 1;
    int lefts[kMaxButtons] = {};
    if ((layoutFlags_ & kLayoutAlignMask) == kLayoutHeader) {
        // Counts back from the right edge in steps of the button width plus 10. With right edge
        // 399, width 98 and two buttons the lefts are 183 and 291, and the last button ends at
        // 388.
        const int r = client.right;
        for (int i = 0; i < buttonCount_; ++i)
            lefts[i] = r - (buttonCount_ - i) * (b + 10);
    } else {
        const int m = (client.right - client.left + 1) / 2;
        if (buttonCount_ == 1) {
            lefts[0] = m - b / 2;
        } else if (buttonCount_ == 2) {
            lefts[0] = m - 10 - b;
            lefts[1] = m + 10;
        } else {
            // The middle button is placed first and the outer ones follow from it: in a client
            // area 400 wide with width 98 the lefts are 151, 43 and 259.
            lefts[1] = m - b / 2;
            lefts[0] = lefts[1] - 10 - b;
            lefts[2] = lefts[1] + b + 10;
        }
    }
    for (int i = 0; i < buttonCount_; ++i)
        rects[i] = {lefts[i], top, lefts[i] + b - 1, bottom};
}

void YDlgBase::BuildButtonBar() {
    buttonCount_ = 0;
    const YRect client = GetClientRect();
    const int height = client.bottom - client.top + 1;
    // Measured up from the bottom of the client area: height 300 with the default layout gives 300
    // - 3 - 4 - 28 = 265. PlaceButtons and PaintFrame both read it.
    layout_.barTop = static_cast<std::int16_t>(height - layout_.frameAllowance - layout_.bottomGap -
                                               layout_.buttonHeight);
    SetBarCaptions();
    YRect rects[kMaxButtons];
    PlaceButtons(rects);
    YStr ids;
    for (int i = 0; i < buttonCount_; ++i) {
        YButton& button = buttons_[i];
        // Taken before Create and set again after it, so the caption does not depend on what
        // creation does with the text.
        const YStr caption = button.GetCaption();
        button.SetInputFlags(button.InputFlags() | kInputTabStop);
        // A button that already has a window keeps its id and place; only its caption and flags
        // are renewed.
        if (!button.Handle()) button.Create(this, ids_[i], rects[i]);
        button.SetCaption(caption);
        button.SetButtonFlags(YButton::kFlagMayDefault, true);
        tabOrder_.Add(&button);
        // Builds the comma-separated id list for the tab order, "3,4,2" for Yes, No and Cancel.
        if (i > 0) ids.SetText(",", true);
        ids.SetText(std::to_string(ids_[i]).c_str(), true);
    }
    AppendTabOrder(ids);
}

void YDlgBase::EnableOkButton(bool enable) {
    for (int i = 1; i <= buttonCount_; ++i) {
        YButton* button = BarButton(i);
        // The button is found by id, so a Yes/No bar, which has no id 1, stays untouched.
        if (ids_[i - 1] != kIdOk) continue;
        button->EnableTree(enable);
        button->Redraw();
        return;
    }
}

YRect YDlgBase::GetMessageRect() {
    const YRect c = GetClientRect();
    // YDialogBox::ComputeSize adds the same terms, so a change here belongs there too. With the
    // default layout and a frame extent of 30 the sum is 93, and a client bottom of 299 gives a
    // message bottom of 299 + 9 - 93 = 215.
    const int bar = FrameExtent() + 20 + layout_.separatorGap + layout_.buttonHeight +
                    layout_.bottomGap + layout_.frameAllowance;
    return {c.left + layout_.margins[0] + kMessageIndent,
            c.top + layout_.margins[1] + layout_.headerHeight - 2, c.right - layout_.margins[2],
            c.bottom + layout_.margins[3] - bar};
}

void YDlgBase::OnPaint(YDC* dc, YRect inner, YRect paint) {
    YUIColors_UseBrush(dc, kBackground);
    // The background must come first, as the header, rules and border are drawn over it.
    YDC_FillRect(dc, paint);
    PaintFrame(dc, inner);
}

void YDlgBase::PaintFrame(YDC* dc, const YRect& r) {
    if (layout_.headerHeight > 0) {
        YStr text;
        text.AssignRef(YTextRef::RichCode("b+"));
        text.AppendStr(layout_.headerText);
        text.AppendRef(YTextRef::RichCode("0"));
        YTextStyle style(dc);
        style.xScale = 14.0;
        style.yScale = 10.0;
        ::SetTextColor(dc->Handle(), 0);
        SetBkMode(dc->Handle(), TRANSPARENT);
        YRichText::DrawRuns(dc, r.left + 7, layout_.headerHeight - 4, YSubStr::Of(text), &style,
                            true);
        FillColour(dc, kRuleColour,
                   {r.left + 7, layout_.headerHeight, r.right - 6, layout_.headerHeight + 1});
    }
    // The rule is two pixels thick: bar top 265 and gap 8 put it on rows 257 and 258.
    const int rule = layout_.barTop - layout_.separatorGap;
    FillColour(dc, kRuleColour, {r.left + 6, rule, r.right - 6, rule + 1});
    const COLORREF frame = layout_.frameColour;
    // Four rings, each one pixel further in, form the border. The outermost is white at the top
    // and left, the innermost at the bottom and right, and the rest has the frame colour. The
    // bottom and right lines are filled last and so own the corners they share.
    for (int ring = 0; ring < 4; ++ring) {
        const YRect e{r.left + ring, r.top + ring, r.right - ring, r.bottom - ring};
        const COLORREF topLeft = ring == 0 ? kWhite : frame;
        const COLORREF bottomRight = ring == 3 ? kWhite : frame;
        FillColour(dc, topLeft, {e.left, e.top, e.right, e.top});
        FillColour(dc, topLeft, {e.left, e.top, e.left, e.bottom});
        FillColour(dc, bottomRight, {e.left, e.bottom, e.right, e.bottom});
        FillColour(dc, bottomRight, {e.right, e.top, e.right, e.bottom});
    }
}

int YDlgBase::FocusedButton() {
    const HWND focus = GetFocus();
    if (!focus) return 0;
    for (int i = 1; i <= buttonCount_; ++i)
        if (buttons_[i - 1].Handle() == focus) return i;
    return 0;
}

void YDlgBase::MoveAlongBar(bool right) {
    const int from = FocusedButton();
    // Arrow keys do not pull the focus onto the bar from another control.
    if (from == 0) return;
    int to = right ? from + 1 : from - 1;
    // Wraps at both ends: with three buttons, right from 3 gives 1 and left from 1 gives 3.
    if (to > buttonCount_) to = 1;
    if (to < 1) to = buttonCount_;
    buttons_[to - 1].SetFocus();
    if (Children()) SyncTabStop(&buttons_[to - 1]);
}

void YDlgBase::OnKeyDown(YKey key, bool* stop) {
    if (key.key == VK_F4 && key.IsAlt()) {
        SendClose();
        *stop = true;
        return;
    }
    switch (key.key) {
    case VK_LEFT:
    case VK_RIGHT:
        if ((layoutFlags_ & kLayoutArrowKeys) && buttonCount_ > 1) {
            MoveAlongBar(key.key == VK_RIGHT);
            *stop = true;
        }
        return;
    case VK_RETURN:
        for (int i = 1; i <= buttonCount_; ++i) {
            YButton* button = BarButton(i);
            // A disabled button can't be triggered by Enter, so OK stays blocked while
            // EnableOkButton has it off.
            if (button->IsEnabled() && button->Handle() == GetFocus()) {
                YWin0_PostCommand(this, kCodeClicked, button, button->Id());
                break;
            }
        }
        *stop = true;
        return;
    case VK_ESCAPE:
        // Esc takes the command route and does not call Close itself, so an OnCommand override can
        // still refuse it, as the form dialog does for OK with invalid input.
        if (layout_.escapeId != 0) YWin0_PostCommand(this, kCodeClicked, this, layout_.escapeId);
        *stop = true;
        return;
    default:
        return;
    }
}

void YDlgBase::OnKeyUp(YKey, bool*) {}

void YDlgBase::OnActivate(int) {
    // Virtual, so a form dialog can focus its first control here. The mark is refreshed afterwards
    // because it depends on where the focus ended up.
    FocusDefaultButton();
    FocusNext();
}

void YDlgBase::FocusDefaultButton() {
    if (buttonCount_ > 0 && buttons_[0].Handle()) buttons_[0].SetFocus();
}

bool YDlgBase::FocusNextControl(int direction) {
    // The base class moves the focus first; FocusNext then reads the new position from GetFocus.
    const bool result = YWin::FocusNextControl(direction);
    FocusNext();
    return result;
}

void YDlgBase::FocusNext() {
    if (buttonCount_ == 0) return;
    const HWND focus = GetFocus();
    YWin0* focused = nullptr;
    if (YChildList* list = Children()) {
        for (YListNode* n = list->members.GetHead(); n && !focused; n = n->next) {
            YWin0* member = static_cast<YWin0*>(n->item);
            // The focus may sit in an inner window of a member, so descendants count as the member
            // itself.
            if (member->Handle() && (member->Handle() == focus || IsChild(member->Handle(), focus)))
                focused = member;
        }
    }
    // The first button stands in when no id in the bar equals the default id.
    YButton* mark = &buttons_[0];
    for (int i = 1; i <= buttonCount_; ++i)
        if (ids_[i - 1] == layout_.defaultId) mark = BarButton(i);
    const bool onBar = focused && IsResultId(focused->Id());
    // The mark shows only while the focus is outside the bar; on the bar, Enter clicks the focused
    // button, which need not be the default one.
    mark->SetButtonFlags(YButton::kFlagDefault, !onBar);
    mark->Redraw();
}

void YDlgBase::OnCommand(std::uint16_t id, std::uint16_t code, HWND) {
    if (IsResultId(id) && code == kCodeClicked) Close(id);
}

// The caption and Alt+F4 end the dialog as Esc does; a dialog without an
// escape id (Yes/No) stays open, so the close can never read as an answer.
LRESULT YDlgBase::HandleMessage(YMsg* msg) {
    if (msg->message == WM_CLOSE) {
        if (layout_.escapeId != 0) Close(layout_.escapeId);
        // The message is not passed on in either case, since the default handling of WM_CLOSE
        // would destroy the window without a result.
        return 0;
    }
    return YWin::HandleMessage(msg);
}
