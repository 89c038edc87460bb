/*
 * Builds menu windows, looks up and changes their items, and routes the commands that pass between
 * the windows of an open chain. The item records belong to the levels of the chain's root; a
 * window itself holds just a level index and a range of records, and reaches them through root_.
 * Parsing the text therefore comes before showing a level, and the root must be set for a popup to
 * find its items. Close and hot commands climb from child popup to parent until they reach a
 * window that is not a child popup, which acts on them.
 */
#include "controls/ymenu.h"

#include "controls/ybutton.h"
#include "window/ywinapp.h"

namespace {

// Border style of a bar: a one-pixel line at the bottom.
constexpr int kBarBorderStyle = 15;

void SetFlag(YMenuItemData& item, int bits, bool on) {
    item.flags = on ? item.flags | bits : item.flags & ~bits;
}

int Bit(const YMenuItemData& item, int bits) {
    return item.Has(bits) ? 1 : 0;
}

} // namespace

YMenu::YMenu() {
    SetInputFlags(InputFlags() & ~kInputTabStop);
    // Every key is the menu's own, Alt included.
    SetFocusFlags(kFocusKeepSysKeys, true);
}

YMenu::~YMenu() {
    // The parent may be any kind of window, hence the dynamic cast. Its openChild_ is cleared only
    // if it still names this menu, so no dangling pointer stays behind and a newer child is not
    // lost.
    if (auto* opener = dynamic_cast<YMenu*>(Parent()); opener && opener->openChild_ == this)
        opener->openChild_ = nullptr;
    // Tracking ends while the levels still exist; they are freed last.
    if (YMenu_ActiveMenu() == this) EndTracking();
    YAlloc_Delete(closeButton_);
    YAlloc_Delete(levels_);
}

const char16_t* YMenu::ClassName() {
    return (menuState_ & kPopupWindow) ? u"YMENU_POPUP" : u"YMENU";
}

void YMenu::GetCreateStyles(DWORD* style, DWORD* exStyle) {
    YWin1::GetCreateStyles(style, exStyle);
    // A tool window gets no taskbar button, and WS_EX_NOACTIVATE keeps a click on the popup from
    // taking activation from the owner's window.
    if (menuState_ & kPopupWindow) *exStyle |= WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;
}

void YMenu::OnPreCreate() {
    // The close button is a child that follows the bar's right end.
    if (menuState_ & kWantsClose) SetStyleBits(kStyleHostsChildren, true);
    YWidget::OnPreCreate();
}

void YMenu::OnCreated(bool* cancel) {
    YWidget::OnCreated(cancel);
    // kWantsClose is read while the window is being created, so it has to be set before that. An
    // existing button is kept.
    if (!(menuState_ & kWantsClose) || closeButton_) return;
    closeButton_ = YAlloc_New<YDButton>();
    if (!closeButton_) return;
    closeButton_->SetGlyphKind(YDButton::kGlyphCross);
    closeButton_->SetAnchors(kAnchorLeftFromRight | kAnchorRightFromRight);
    // With both sides anchored to the right edge, 19 and 2 are distances from that edge, which is
    // why left exceeds right. The id 1 is what OnCommand looks for. If creation fails, the pointer
    // goes back to null and OnCloseButton answers false.
    if (closeButton_->Create(this, 1, YRect{19, 3, 2, 20})) return;
    YAlloc_Delete(closeButton_);
    closeButton_ = nullptr;
}

bool YMenu::OnCloseButton(int x, int y) const {
    if (!closeButton_ || !closeButton_->Handle()) return false;
    const YRect r = closeButton_->GetRectInParent();
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

void YMenu::SetMenuStateBits(std::uint16_t bits, bool on) {
    menuState_ = static_cast<std::uint16_t>(on ? menuState_ | bits : menuState_ & ~bits);
}

YMenuTextResult YMenu::ParseMenuText(const YStr& text) {
    return YMenu_ParseLevels(text, levels_);
}

void YMenu::InitMenuBar() {
    // Only the kind, layout and child bits are replaced; others, such as kWantsClose, survive.
    menuState_ = static_cast<std::uint16_t>(
        (menuState_ & ~(kKindMask | kLayoutMask | kChildPopup)) | kKindBar | kLayoutHorizontal);
    // ShowLevel looks levels up through the root, so this comes first. The text must have been
    // parsed by now, or the bar shows an empty range, and the size is taken only once the range is
    // known.
    root_ = this;
    SetKind(kChild);
    SetAnchors(kAnchorRightFromRight);
    SetBorderStyle(kBarBorderStyle);
    ShowLevel(1);
    SizeToContent();
}

YMenuLevels* YMenu::RootLevels() const {
    // Before a root is set, a menu falls back on the levels it parsed itself.
    return root_ ? root_->levels_ : levels_;
}

int YMenu::FindLevel(int popup) const {
    const YMenuLevels* levels = RootLevels();
    return levels ? levels->FindLevel(popup) : 0;
}

YMenuLevel* YMenu::GetLevel(int index) const {
    const YMenuLevels* levels = RootLevels();
    return levels ? levels->GetLevel(index) : nullptr;
}

YMenuItemData* YMenu::Item(int index) const {
    const YMenuLevels* levels = RootLevels();
    return levels ? levels->GetItem(levelIndex_, index) : nullptr;
}

bool YMenu::ShowLevel(int popup) {
    hotItem_ = 0;
    levelIndex_ = FindLevel(popup);
    const YMenuLevel* level = GetLevel(levelIndex_);
    // A level with five records gives the range 1 to 5. Without a level the range is 1 to 0, so a
    // loop over it does nothing.
    firstItem_ = 1;
    lastItem_ = level ? level->GetCount() : 0;
    return level != nullptr;
}

// Records in order; an item that opens a level of number 2 or more is searched
// into first. The depth bound stops levels that open each other.
YMenuItemData* YMenu::FindItem(int level, std::uint16_t id, int depth) const {
    const YMenuLevels* levels = RootLevels();
    const YMenuLevel* l = levels ? levels->GetLevel(level) : nullptr;
    // A path that repeats no level is no deeper than the number of levels. With two levels that
    // open each other, depths 0, 1 and 2 are searched and depth 3 returns null.
    if (!l || depth > levels->GetCount()) return nullptr;
    for (int i = 1; i <= l->GetCount(); ++i) {
        YMenuItemData* item = l->GetAt(i);
        if (!item) continue;
        // The record itself is tested before the level it opens, so an item with a submenu can be
        // found by its own id. Of duplicate ids, the first one met in this order wins.
        if (item->id == id) return item;
        if (item->popup < 2) continue;
        const int sub = levels->FindLevel(item->popup);
        if (sub == 0) continue;
        if (YMenuItemData* found = FindItem(sub, id, depth + 1)) return found;
    }
    return nullptr;
}

bool YMenu::SetItemState(int level, int kind, std::uint16_t id, int value, const YStr* text) {
    YMenuItemData* item = FindItem(level, id, 0);
    if (!item) return false;
    const YStr empty;
    // A null text empties the label or help for the text kinds; the other kinds ignore it.
    const YStr& t = text ? *text : empty;
    switch (kind) {
    case kStateEnable:
        SetFlag(*item, YMenuItemData::kDisabled, value == 0);
        break;
    case kStateCheck:
        SetFlag(*item, YMenuItemData::kChecked, value != 0);
        break;
    case kStateShow:
        SetFlag(*item, YMenuItemData::kHidden, value == 0);
        break;
    case kStateRadio:
        // Only this record changes: other radio items keep their mark until they are set to 0
        // themselves.
        SetFlag(*item, YMenuItemData::kRadioOn, value != 0);
        break;
    case kStateLabel:
        t.CopyTo(item->label);
        break;
    case kStateHelp:
        t.CopyTo(item->help);
        break;
    case kStateMnemonicLabel:
        t.CopyTo(item->label);
        // The conversion works on the item's own label, so the copy has to come first.
        item->mnemonic = YMenu_MnemonicToMarkup(item->label);
        break;
    default:
        break;
    }
    // True means that the item was found, even if the kind was unknown and nothing changed.
    return true;
}

int YMenu::GetItemState(int level, int kind, std::uint16_t id, YStr* text) const {
    const YMenuItemData* item = FindItem(level, id, 0);
    // -1 keeps a missing item apart from a clear bit, which is why IsItemEnabled tests for exactly
    // 0.
    if (!item) return -1;
    switch (kind) {
    case kStateDisabled:
        return Bit(*item, YMenuItemData::kDisabled);
    case kStateCheck:
        return Bit(*item, YMenuItemData::kChecked);
    case kStateShow:
        return 1 - Bit(*item, YMenuItemData::kHidden);
    case kStateRadio:
        return Bit(*item, YMenuItemData::kRadioOn);
    case kStateLabel:
        if (text) item->label.CopyTo(*text);
        return 1;
    case kStateHelp:
        if (text) item->help.CopyTo(*text);
        return 1;
    default:
        return -1;
    }
}

// The position is read from the root, not from this window's hotItem_, so any window of the chain
// gives the same answer.
YMenuItemData* YMenu::CurrentRecord() const {
    const YMenu* root = root_ ? root_ : this;
    const YMenuLevels* levels = RootLevels();
    return levels ? levels->GetItem(root->currentLevel_, root->currentItem_) : nullptr;
}

const YStr* YMenu::GetHotItemHelp() const {
    if (!IsBar()) return nullptr;
    const YMenuItemData* item = CurrentRecord();
    return item ? &item->help : nullptr;
}

void YMenu::OnCommand(std::uint16_t id, std::uint16_t code, HWND) {
    // Handled ahead of the tracking test, so the close button also works while no menu is open.
    if (id == 1 && code == 1) {
        YWin0_SendCommand(GetNotifyTarget(), kCodeCloseButton, this, Id());
        return;
    }
    if (!IsTracking()) return;
    switch (code) {
    case kCodeCloseChain:
        // Posted rather than sent, so this handler has returned before the parent starts to act on
        // the close.
        if (IsChildPopup())
            YWin0_PostCommand(Parent(), kCodeCloseChain, this, id);
        else
            CloseChain(id);
        break;
    // Left and up both step back, and right and down both step forward, so bars and vertical
    // popups share the same codes.
    case kCodeLeft:
    case kCodeUp:
        MoveHot(-1, true);
        break;
    case kCodeRight:
    case kCodeDown:
        MoveHot(1, true);
        break;
    case kCodeReleaseOver:
        if (!IsBar()) ChooseHotInRange();
        break;
    case kCodeMoveOver:
        if (!IsBar()) {
            POINT p{};
            // The command carries no coordinates, so the pointer is read afresh and converted from
            // screen to client coordinates, as TrackMouse expects.
            GetCursorPos(&p);
            const YPoint c = ScreenToClient(p.x, p.y);
            TrackMouse(c.x, c.y);
        }
        break;
    case kCodeHot:
        // Sent, unlike the close command, so the window at the top has been told of the hot item
        // before this call returns.
        if (IsChildPopup())
            YWin0_SendCommand(Parent(), kCodeHot, this, id);
        else
            NotifyHotItem(id);
        break;
    default:
        break;
    }
}
