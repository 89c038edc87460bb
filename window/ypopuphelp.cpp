/*
 * Creates, sizes and paints the tooltip window and its hidden owner. YPopupHelp_Init makes the
 * owner first, since the tooltip is created with it as parent, and both pointers live in one
 * static state until YPopupHelp_Free clears them. SetTextAndSize measures the text and keeps its
 * height and ascent, which OnPaint later uses to place the baseline, so the two must agree on the
 * margins.
 */
#include "window/ypopuphelp.h"

#include "window/yatexit.h"
#include "window/ydc.h"
#include "window/ydraw.h"
#include "window/ytextruns.h"
#include "window/ytextstyle.h"
#include "window/yuicolors.h"
#include "window/ywinapp.h"

#include <new>
#include <utility>

namespace {

// Only a starting size; SetTextAndSize resizes the tooltip to its text.
constexpr YRect kInitialRect{0, 0, 9, 9};

struct TipState {
    YPopupHelp* tip = nullptr;
    YPopupParent* owner = nullptr;
    YAtExitLink link;
};

TipState& State() {
    static TipState state;
    return state;
}

// Neither window takes the focus or is activated by a click, and both start hidden.
void MakeQuietPopup(YWin0* window) {
    window->SetKind(YWin0::kPopup);
    window->SetInputFlags(window->InputFlags() &
                          ~(YWin0::kInputTabStop | YWin0::kInputMouseActivate));
    window->SetStyleBits(YWin0::kStyleVisible, false);
}

template <class W> W* CreateExtraWindow(YWin0* parent) {
    W* window = new (std::nothrow) W;
    if (!window) return nullptr;
    window->SetInitialRect(kInitialRect.left, kInitialRect.top, kInitialRect.right,
                           kInitialRect.bottom);
    if (!window->Create(kInitialRect, parent, 1)) {
        delete window;
        return nullptr;
    }
    if (YAppRegistry* registry = YWinApp_Registry()) registry->extraWindows.AddTail(window);
    return window;
}

} // namespace

void YPopupParent::OnInit() {
    MakeQuietPopup(this);
}

YPopupHelp::~YPopupHelp() {
    timer_.Stop();
}

const char16_t* YPopupHelp::ClassName() {
    return u"YWPopHelp";
}

void YPopupHelp::PreRegisterClass(WNDCLASSEXW* wc) {
    // CS_SAVEBITS lets the system restore the pixels under the tip when it hides, which spares the
    // windows below a repaint.
    wc->style |= CS_DROPSHADOW | CS_SAVEBITS;
}

void YPopupHelp::OnInit() {
    MakeQuietPopup(this);
}

void YPopupHelp::OnCreated(bool*) {
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    timer_.Set(this, 0, kInterval);
    SetStyleBits(kStyleScreenPopup, true);
    ticks_ = 0;
}

void YPopupHelp::SetTextAndSize(const YStr& text) {
    // Copied before text_ changes, so the argument may be text_ itself.
    YStr copy(text);
    text_ = std::move(copy);
    YClientDC dc(this);
    YTextStyle style(&dc);
    YRichText::Measure(&dc, YSubStr::Of(text_), &style);
    const YRect& box = style.box;
    textHeight_ = static_cast<std::int16_t>(box.bottom - box.top + 1);
    // The box is relative to the baseline, so its top is negative above it. A box from -12 to 3
    // gives height 16, ascent 12 and a window 20 high.
    textAscent_ = -box.top;
    Resize(box.right - box.left + 1 + kExtraWidth, textHeight_ + kExtraHeight);
}

void YPopupHelp::OnPaint(YDC* dc, YRect inner, YRect) {
    if (YBrush* face = YUIColors_Brush(kFaceColor)) dc->Select(face);
    YDC_FillRect(dc, inner);
    if (YPen* outline = YUIColors_Pen(kOutlineColor)) dc->Select(outline);
    YDC_DrawFrame(dc, inner);
    SetTextColor(dc->Handle(), 0x000000);
    SetBkMode(dc->Handle(), TRANSPARENT);
    // The text line ends two pixels above the bottom edge.
    const int top = inner.bottom + 1 - textHeight_ - kExtraHeight / 2;
    YTextStyle style(dc);
    YRichText::DrawRuns(dc, kExtraWidth / 2, top + textAscent_, YSubStr::Of(text_), &style, true);
}

// The empty overrides keep clicks on the tip from reaching the base class handlers.
void YPopupHelp::OnButtonDown(YMouseEvent) {}
void YPopupHelp::OnDoubleClick(YMouseEvent) {}
void YPopupHelp::OnButtonUp(YMouseEvent) {}

bool YPopupHelp_Init() {
    TipState& state = State();
    if (state.tip) return true;
    if (!state.owner) state.owner = CreateExtraWindow<YPopupParent>(nullptr);
    if (!state.owner) return false;
    // Registered before the tooltip is made, so the owner is released even if that second creation
    // fails. The owner is then kept, and the next call tries only the tooltip.
    state.link.Register(YPopupHelp_Free);
    state.tip = CreateExtraWindow<YPopupHelp>(state.owner);
    return state.tip != nullptr;
}

YPopupHelp* YPopupHelp_Get() {
    return State().tip;
}

YPopupParent* YPopupHelp_Owner() {
    return State().owner;
}

bool YPopupHelp_Free() {
    TipState& state = State();
    const bool registered = state.link.Enter();
    // The tooltip goes before its owner, because Windows destroys owned windows together with
    // their owner. Cleared pointers let a later YPopupHelp_Init create both again.
    delete state.tip;
    state.tip = nullptr;
    delete state.owner;
    state.owner = nullptr;
    if (registered) state.link.Leave();
    return true;
}
