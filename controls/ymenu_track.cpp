// Tracking of a menu chain: the popup stack, selection, keys, mouse, the mouse
// hook and context menus.
#include "controls/ymenu.h"

#include "platform/winprocess.h"
#include "window/ywinapp.h"

namespace {

// Runs one chain of open menus, led by a bar or a context menu. BeginTracking makes the root
// active and installs the mouse hook and the activation watch; SelectItem then opens and closes
// submenu levels on the shared stack as the hot item changes. The hook and the popups post codes
// to the chain's windows instead of acting directly. A choice goes from a popup to its parent
// through CloseChain, and EndTracking on the root undoes what BeginTracking set up. Context menus
// run the same path inside a message pump that waits for the root's end flag.
struct MenuChain {
    // Slot 0 stays empty, so a popup's position equals its index: with two popups open, slots 1
    // and 2 are used and count is 3.
    YMenu* stack[YMenu::kMaxPopups + 1] = {};
    std::uint16_t count = 1; // count - 1 popups are open
    // The root that owns the hook. Submenus carry the tracking bit too but are not recorded here.
    YMenu* active = nullptr;
    HHOOK hook = nullptr;
    YMenu* lastTracking = nullptr;
};

MenuChain& Chain() {
    static MenuChain chain;
    return chain;
}

// Watches the top-level window of a tracking chain: when another program takes
// the activation, the chain closes. Filters already on the window run after it.
class DeactivationWatch : public YWinMsgHook {
public:
    void Attach(YWin0* menu) {
        // Undoes an earlier attachment first, or the filter saved from that window would be lost.
        Detach();
        HWND top = menu && menu->Handle() ? GetAncestor(menu->Handle(), GA_ROOT) : nullptr;
        // A popup window can be its own root, in which case the top-level window of its parent is
        // watched.
        if (top == menu->Handle() && menu->Parent())
            top = GetAncestor(menu->Parent()->Handle(), GA_ROOT);
        window_ = top ? YWin0::FromHandle(top) : nullptr;
        if (!window_) return;
        handle_ = top;
        previous_ = window_->MessageHook();
        window_->SetMessageHook(this);
    }
    // The handle is looked up before window_ is touched, because the window may have been
    // destroyed meanwhile. If another filter has since been installed on it, that one is left in
    // place.
    void Detach() {
        if (window_ && YWin0::FromHandle(handle_) == window_ && window_->MessageHook() == this)
            window_->SetMessageHook(previous_);
        window_ = nullptr;
        handle_ = nullptr;
        previous_ = nullptr;
    }
    LRESULT Filter(YMsg* msg, bool* handled) override {
        // A zero wParam means the application is losing activation. The close is posted, so no
        // menu is destroyed while this message is still being handled.
        if (msg->message == WM_ACTIVATEAPP && !msg->wParam && Chain().active)
            YWin0_PostCommand(Chain().active, YMenu::kCodeCloseChain, nullptr, 0);
        return previous_ ? previous_->Filter(msg, handled) : 0;
    }

private:
    YWin0* window_ = nullptr;
    HWND handle_ = nullptr;
    YWinMsgHook* previous_ = nullptr;
};

DeactivationWatch& Watch() {
    static DeactivationWatch watch;
    return watch;
}

// Keys go to the newest window of the tracking chain.
void UpdateKeyboardGrab() {
    MenuChain& c = Chain();
    YWin3* target = c.active;
    if (c.active && c.count > 1 && c.stack[c.count - 1]) target = c.stack[c.count - 1];
    // With no chain active the grab is cleared only if a menu holds it; another window's grab is
    // left alone.
    if (target || dynamic_cast<YMenu*>(YKeyboardGrab)) YKeyboardGrab = target;
}

// Index 0 stands for no item and is refused whatever the range.
bool InRange(int index, int first, int last) {
    return index != 0 && index >= first && index <= last;
}

} // namespace

YMenu* YMenu_ActiveMenu() {
    return Chain().active;
}

int YMenu_OpenPopupCount() {
    return Chain().count - 1;
}

YMenu* YMenu_PopupAt(int position) {
    const MenuChain& c = Chain();
    return position >= 1 && position < c.count ? c.stack[position] : nullptr;
}

// Creates a hidden popup and pushes it on the stack, which owns it until YMenu_ClosePopups deletes
// it. On failure the result is null, position is -1 and the chain is unchanged.
YMenu* YMenu_OpenPopupLevel(YWin0* parent, int* position) {
    MenuChain& c = Chain();
    if (position) *position = -1;
    // The stack has kMaxPopups + 1 slots, so kMaxPopups is the last index that may be filled.
    if (c.count > YMenu::kMaxPopups) return nullptr;
    YMenu* popup = YAlloc_New<YMenu>();
    if (!popup) return nullptr;
    popup->SetMenuStateBits(YMenu::kPopupWindow, true);
    popup->SetKind(YWin0::kPopup);
    popup->SetStyleBits(YWin0::kStyleVisible, false);
    // A provisional 50 by 100 window; PlacePopup gives it its real place and size.
    const YRect placeholder{10, 10, 59, 109};
    popup->SetInitialRect(placeholder.left, placeholder.top, placeholder.right, placeholder.bottom);
    if (!popup->Create(placeholder, parent, c.count)) {
        YAlloc_Delete(popup);
        return nullptr;
    }
    c.stack[c.count] = popup;
    if (position) *position = c.count;
    ++c.count;
    return popup;
}

// Closes position n and the levels above it, newest first, so a child goes before its parent. With
// count 4 and n 2, positions 3 and 2 close and count becomes 2. A negative n closes the whole
// stack; 0 does nothing.
void YMenu_ClosePopups(int n) {
    MenuChain& c = Chain();
    if (n < 0) n = 1;
    if (n == 0) return;
    for (int p = c.count - 1; p >= n; --p) {
        YMenu* popup = c.stack[p];
        // Emptied before the popup is hidden and deleted, so code reached from there cannot find a
        // dying menu. As count drops only after the loop, readers of the stack must expect null
        // slots.
        c.stack[p] = nullptr;
        if (!popup) continue;
        if ((popup->StyleWord() & YWin0::kStyleParentDisabled) && popup->Parent())
            popup->Parent()->EnableTree(true);
        popup->Hide();
        if (c.lastTracking == popup) c.lastTracking = nullptr;
        YAlloc_Delete(popup);
    }
    // An n beyond the top must not raise count.
    if (n < c.count) c.count = static_cast<std::uint16_t>(n);
    UpdateKeyboardGrab();
}

void YMenu::BeginTracking() {
    if (IsTracking()) return;
    // Posted before the check for another chain, so the parent is told even if tracking does not
    // start.
    YWin0_PostCommand(Parent(), kCodeOpened, this, Id());
    MenuChain& c = Chain();
    // There is one chain at a time. When another is active this returns without the tracking bit,
    // so callers must test IsTracking afterwards.
    if (c.active || c.hook) return;
    c.hook = SetWindowsHookExW(WH_MOUSE, YMenu_HookProc, nullptr, GetCurrentThreadId());
    c.active = this;
    Watch().Attach(this);
    SetMenuStateBits(kTracking, true);
    // Forgets an item that was merely hovered, so that the next SelectItem on it counts as a
    // change and opens its popup.
    hotItem_ = 0;
    UpdateKeyboardGrab();
}

// Does nothing on a menu that is not tracking. The tracking bit is cleared before Close and the
// notification, so a nested call returns at once.
void YMenu::EndTracking() {
    if (!IsTracking()) return;
    MenuChain& c = Chain();
    if (c.active == this && c.hook) {
        UnhookWindowsHookEx(c.hook);
        c.hook = nullptr;
    }
    SetMenuStateBits(kTracking | kKeyboardMode, false);
    if (c.active == this) {
        c.active = nullptr;
        Watch().Detach();
    }
    if (!IsBar()) Close(0);
    c.lastTracking = nullptr;
    UpdateKeyboardGrab();
    YWin0_PostCommand(GetNotifyTarget(), kCodeClosed, this, Id());
}

// Ends the chain with the item at index as the choice, or with id 0 if there is no such item. A
// disabled item, or a popup item that leads to a submenu, leaves the chain open.
void YMenu::CloseChain(int index) {
    if (!IsTracking()) return;
    const YMenu* root = root_ ? root_ : this;
    const YMenuLevels* levels = RootLevels();
    // The index may have come up from a submenu, so it is looked up in the level SelectItem last
    // recorded on the root, not in this menu's own level.
    const YMenuItemData* item = levels ? levels->GetItem(root->currentLevel_, index) : nullptr;
    if (!item) {
        chosenId_ = 0;
    } else {
        if (item->Has(YMenuItemData::kDisabled) || (item->popup != 0 && !IsBar())) return;
        chosenId_ = item->id;
    }
    const bool popupRoot = !IsBar() && !IsChildPopup();
    if (popupRoot) {
        // Lets the pump in YMenu_TrackContextMenu return.
        endFlag_ = 1;
    } else {
        hotItem_ = 0;
        Redraw();
    }
    if (IsChildPopup()) {
        // A submenu passes the index to its parent and stops here; ending the tracking is left to
        // the root.
        YWin0_PostCommand(Parent(), kCodeCloseChain, this, static_cast<std::uint16_t>(index));
        return;
    }
    if (IsBar()) {
        // Cleared first, since the next call deletes the popup it points to.
        openChild_ = nullptr;
        YMenu_ClosePopups(1);
    }
    EndTracking();
}

// A submenu sends the id to its parent at once. A root stores it in chosenId_ and posts its own id
// instead.
void YMenu::NotifyHotItem(std::uint16_t id) {
    if (IsChildPopup()) {
        YWin0_SendCommand(Parent(), kCodeHot, this, id);
        return;
    }
    chosenId_ = id;
    YWin0_PostCommand(Parent(), kCodeHot, this, Id());
}

void YMenu::SetLastTracking() {
    if (IsTracking()) Chain().lastTracking = this;
}

// Makes index the hot item. While tracking it also closes deeper popups, then opens the item's
// popup or, if choose is set, closes the chain with it. Selecting the item that is already hot
// does nothing, which is why callers that want to reopen it zero hotItem_ first.
void YMenu::SelectItem(int index, bool open, bool choose) {
    SetLastTracking();
    bool changed = false;
    // In a popup, index 0 is ignored, so the hot item stays when the pointer leaves.
    if (!IsBar())
        changed = index != hotItem_ && index != 0;
    else if (index != 0)
        changed = index != hotItem_;
    else
        changed = !(StateWord() & kStateCapture) && !IsTracking();
    const YMenuItemData* item = Item(index);
    if (item && item->Has(YMenuItemData::kUnselectable)) return;
    if (!changed) return;
    hotItem_ = index;
    YMenu* root = root_ ? root_ : this;
    // Recorded on the root because CloseChain resolves an index through it.
    root->currentLevel_ = levelIndex_;
    root->currentItem_ = index;
    Redraw();
    if (IsTracking()) {
        // Closes just the levels above this menu: from position 1 that is 2 and up.
        YMenu_ClosePopups(stackPosition_ + 1);
        openChild_ = nullptr;
    }
    if (index == 0 || !item) {
        NotifyHotItem(0);
        return;
    }
    if (!IsTracking()) return;
    // In keyboard mode a popup opens only when asked (Alt lands on the first item).
    if (item->popup != 0 && (open || !(menuState_ & kKeyboardMode)))
        OpenHotChild(index, open);
    else if (choose)
        CloseChain(hotItem_);
    // Tested again because CloseChain above may have ended the tracking.
    if (IsTracking()) NotifyHotItem(item->id);
}

void YMenu::OpenHotChild(int index, bool selectFirst) {
    const YMenuItemData* item = Item(index);
    if (!item || !item->popup) return;
    YRect r;
    HitTest(&r, index, 0, 0);
    int x = r.left;
    // A bar's popup opens below it at the item's left edge. A popup's submenu opens beside the row
    // with a slight overlap: inner right 99 and left margin 1 give x 98.
    int y = GetInnerRect().bottom + MarginTop() - 1;
    if (!IsBar()) {
        x = GetInnerRect().right + MarginLeft() - 2;
        y = r.top;
    }
    int position = 0;
    YMenu* child = YMenu_OpenPopupLevel(this, &position);
    if (!child) return;
    openChild_ = child;
    // OpenChildPopup has set firstKey_, so this step lands on the first selectable item.
    if (child->OpenChildPopup(position, root_ ? root_ : this, item->popup, x, y) && selectFirst)
        child->MoveHot(1, false);
}

bool YMenu::OpenChildPopup(int position, YMenu* root, int popup, int x, int y) {
    SetMenuStateBits(kChildPopup, true);
    firstKey_ = 1;
    if (!PlacePopup(position, root, popup, x, y)) return false;
    // Shown without activation, so the window the user was working in stays active.
    ShowWindow(Handle(), SW_SHOWNOACTIVATE);
    // Set directly instead of through BeginTracking, because the hook and the active slot already
    // belong to the root.
    SetMenuStateBits(kTracking, true);
    UpdateKeyboardGrab();
    return true;
}

// Leaves the window hidden; YMenu_TrackContextMenu shows it.
bool YMenu::ShowAsContextRoot(int position, int popup, int x, int y) {
    SetMenuStateBits(kChildPopup, false);
    firstKey_ = 1; // the first Down lands on the first item
    return PlacePopup(position, this, popup, x, y);
}

// The level must be loaded before SizeToContent, which measures its items, and the size must be
// known before the popup can be kept on the screen.
bool YMenu::PlacePopup(int position, YMenu* root, int popup, int x, int y) {
    stackPosition_ = position;
    menuState_ = static_cast<std::uint16_t>((menuState_ & ~(kKindMask | kLayoutMask)) | kKindPopup |
                                            kLayoutVertical);
    root_ = root;
    SetBorderStyle(0);
    SetInputFlags(InputFlags() & ~kInputMouseActivate);
    Move(x, y);
    if (!ShowLevel(popup)) return false;
    SizeToContent();
    YWorkArea area;
    YScreen_GetWorkArea(&area);
    const YRect r = GetWindowRect();
    const int width = r.right - r.left + 1;
    const int height = r.bottom - r.top + 1;
    int sx = r.left;
    int sy = r.top;
    // Shifts the popup left until it fits: with a work area ending at 1920, one spanning 1850 to
    // 1949 moves to 1820. The zero limit comes after, so an oversized popup keeps its left edge
    // visible.
    if (r.right + 1 > area.work.right) sx = area.work.right - width;
    if (sx < 0) sx = 0;
    if (r.bottom + 1 > area.work.bottom) sy = area.work.bottom - height;
    if (sy < 0) sy = 0;
    if (sx != r.left || sy != r.top) {
        // The rectangle is in screen coordinates, while Move on a window with a parent takes the
        // parent's.
        const YPoint p =
            Parent() && Parent()->Handle() ? Parent()->ScreenToClient(sx, sy) : YPoint{sx, sy};
        Move(p.x, p.y);
    }
    return true;
}

// Steps from the hot item, wrapping round and skipping unselectable ones. The first and last
// records are not landed on: in a range of 10 to 15, Down from 14 gives 11 and Up from 11 gives
// 14.
int YMenu::NextSelectable(int direction, YRect* rect) {
    // With nothing hot, a backward step from here reaches the first item: firstItem_ 10 starts at
    // 12 and gives 11.
    int index = hotItem_ ? hotItem_ : firstItem_ + 2;
    if (firstKey_) {
        // Used once per opened popup: Down then begins at the top and Up at the bottom.
        index = direction > 0 ? firstItem_ : lastItem_;
        firstKey_ = 0;
    }
    // The limit on steps ends the search when nothing is selectable, and the result is 0.
    for (int n = lastItem_ - firstItem_ + 1; n > 0; --n) {
        index += direction;
        if (index >= lastItem_) index = firstItem_ + 1;
        if (index <= firstItem_) index = lastItem_ - 1;
        const YMenuItemData* item = Item(index);
        if (item && !item->Has(YMenuItemData::kUnselectable)) {
            if (rect) HitTest(rect, index, 0, 0);
            return index;
        }
    }
    return 0;
}

void YMenu::MoveHot(int direction, bool open) {
    const int target = root_ ? NextSelectable(direction, nullptr) : firstItem_ + 1;
    if (target == 0) return;
    SelectItem(target, open, false);
}

void YMenu::ToggleKeyboardMode() {
    if (IsTracking()) {
        CloseChain(0);
        return;
    }
    // Set before MoveHot so that the first item is highlighted without its popup opening.
    SetMenuStateBits(kKeyboardMode, true);
    BeginTracking();
    MoveHot(-1, false);
}

// Left and Right: a bar moves along its items; a popup opens the hot item's
// popup on Right, else hands the key on.
void YMenu::KeyLeftRight(int direction) {
    if (IsBar()) {
        MoveHot(direction, true);
        return;
    }
    const YMenuItemData* hot = Item(hotItem_);
    if (direction > 0 && hot && hot->popup) {
        // A submenu that is already open takes the key itself.
        if (openChild_)
            YWin0_PostCommand(openChild_, kCodeRight, this, 0);
        else
            OpenHot();
        return;
    }
    YWin0_PostCommand(Parent(), direction > 0 ? kCodeRight : kCodeLeft, this, 0);
}

// Up and Down: a popup moves along its items without opening submenus; a bar
// hands the key to the open popup, opening it first when it is not open.
void YMenu::KeyUpDown(int direction) {
    if (!IsBar()) {
        MoveHot(direction, false);
        return;
    }
    const YMenuItemData* hot = Item(hotItem_);
    if (!hot || !hot->popup) return;
    if (openChild_)
        YWin0_PostCommand(openChild_, direction > 0 ? kCodeDown : kCodeUp, this, 0);
    else
        OpenHot();
}

// Opens the hot item's popup with its first item selected.
void YMenu::OpenHot() {
    const int index = hotItem_;
    // Zeroed so that SelectItem sees a change and does not return early.
    hotItem_ = 0;
    SelectItem(index, true, false);
}

void YMenu::OnKeyDown(YKey key, bool* stop) {
    *stop = true;
    // Mouse moves are ignored until OnKeyUp clears this, so a resting pointer does not take the
    // selection back.
    SetMenuStateBits(kKeyboardMode, true);
    switch (key.key) {
    case VK_RETURN:
        // With no hot item this closes the chain without a choice.
        CloseChain(hotItem_);
        break;
    case VK_ESCAPE:
        CloseChain(0);
        break;
    case kKeyAltAlone:
        ToggleKeyboardMode();
        break;
    case VK_LEFT:
        KeyLeftRight(-1);
        break;
    case VK_RIGHT:
        KeyLeftRight(1);
        break;
    case VK_UP:
        KeyUpDown(-1);
        break;
    case VK_DOWN:
        KeyUpDown(1);
        break;
    default:
        break;
    }
}

void YMenu::OnKeyUp(YKey, bool* stop) {
    SetMenuStateBits(kKeyboardMode, false);
    *stop = true;
}

void YMenu::OnChar(YChar character, YStr*, bool* stop) {
    *stop = true;
    const YChar c = YChar_ToUpper(character);
    if (c.charset != kCharsetBasic) return;
    for (int i = firstItem_; i <= lastItem_; ++i) {
        const YMenuItemData* item = Item(i);
        if (!item || item->Has(YMenuItemData::kDisabled | YMenuItemData::kHidden)) continue;
        // A mnemonic of 0 means the item has none. The typed character was upper-cased above, and
        // just its low byte is compared.
        if (item->mnemonic == 0 || item->mnemonic != (c.code & 0xFF)) continue;
        const int index = ItemRectById(item->id, nullptr);
        // A letter in a submenu chooses at once; elsewhere it does so when its item is already
        // hot. An item with a popup opens it instead.
        const bool choose = IsChildPopup() || index == hotItem_;
        if (choose) hotItem_ = 0;
        SelectItem(index, true, choose);
        return;
    }
}

void YMenu::OnButtonDown(YMouseEvent event) {
    if (!IsBar()) return;
    SetMenuStateBits(kKeyboardMode, false);
    if (Parent() && Parent()->Handle()) SetActiveWindow(Parent()->Handle());
    // Event positions leave out the margins, while HitTest and TrackMouse count them.
    const int x = event.x + MarginLeft();
    const int y = event.y + MarginTop();
    if (IsTracking()) {
        // A second press on a tracking bar closes the menu.
        CloseChain(hotItem_);
        return;
    }
    if (StateWord() & kStateCapture) ReleaseCapture();
    if (HitTest(nullptr, -1, x, y) == 0) return;
    // Must precede TrackMouse, which opens the pressed item's popup only on a tracking menu.
    BeginTracking();
    TrackMouse(x, y);
}

void YMenu::OnMouseMove(YMouseEvent event) {
    if (menuState_ & kKeyboardMode) return;
    if (!IsBar() && !IsTracking()) return;
    TrackMouse(event.x + MarginLeft(), event.y + MarginTop());
}

void YMenu::OnButtonUp(YMouseEvent) {
    ChooseHotInRange();
}

void YMenu::ChooseHotInRange() {
    // A release on a bar chooses nothing, so a menu opened by a press stays open.
    if (!IsBar() && InRange(hotItem_, firstItem_, lastItem_)) CloseChain(hotItem_);
}

void YMenu::TrackMouse(int x, int y) {
    const YRect client = GetClientRect();
    const YRect inner{client.left + MarginLeft(), client.top + MarginTop(),
                      client.right - MarginRight(), client.bottom - MarginBottom()};
    YCursor_SetArrow();
    if (OnCloseButton(x, y)) {
        if (StateWord() & kStateCapture) ReleaseCapture();
        SelectItem(0, false, false);
        return;
    }
    const bool inside = x > inner.left && x < inner.right && y > inner.top && y < inner.bottom;
    if (!IsTracking() && IsBar()) {
        const bool captured = (StateWord() & kStateCapture) != 0;
        // Capture lets an idle bar notice the pointer leaving. It is given up before SelectItem,
        // which would otherwise keep the highlight.
        if (inside && !captured) SetCapture();
        if (!inside && captured) ReleaseCapture();
    }
    const int index = inside ? HitTest(nullptr, -1, x, y) : 0;
    SelectItem(index, false, false);
}

// Looks for a target in order: the root's window, a popup receiving the message, a popup lying
// under the pointer, and finally a press elsewhere, which closes the chain. Actions are posted,
// since closing here would delete menus and remove the hook while it runs.
LRESULT CALLBACK YMenu_HookProc(int code, WPARAM wParam, LPARAM lParam) {
    MenuChain& c = Chain();
    const auto* info = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
    if (code == HC_ACTION && c.active && info) {
        const bool move = wParam == WM_MOUSEMOVE || wParam == WM_NCMOUSEMOVE;
        // Any button's release: letting go of the button that opened a context
        // menu beside the pointer must not close it.
        const bool release =
            wParam == WM_LBUTTONUP || wParam == WM_RBUTTONUP || wParam == WM_MBUTTONUP;
        YMenu* target = nullptr;
        std::uint16_t post = 0;
        if (info->hwnd == c.active->Handle()) {
            target = c.active;
            post = YMenu::kCodeOwnWindow;
        }
        for (int p = 1; !target && p < c.count; ++p)
            if (c.stack[p] && c.stack[p]->Handle() == info->hwnd) {
                target = c.stack[p];
                // The popup handles its own presses and releases. Having target set with no code
                // to post also keeps the later tests from closing the chain.
                post = move ? YMenu::kCodeOwnWindow : 0;
            }
        for (int p = 1; !target && p < c.count; ++p) {
            if (!c.stack[p] || !c.stack[p]->IsVisible()) continue;
            const YRect r = c.stack[p]->GetWindowRect();
            if (info->pt.x < r.left || info->pt.x > r.right + 1 || info->pt.y < r.top ||
                info->pt.y > r.bottom + 1)
                continue;
            target = c.stack[p];
            post = move ? YMenu::kCodeMoveOver : release ? YMenu::kCodeReleaseOver : 0;
        }
        if (!target && !move && !release) {
            target = c.active;
            post = YMenu::kCodeCloseChain;
        }
        if (target && post) YWin0_PostCommand(target, post, nullptr, 0);
    }
    // The message is passed on in every case, so a press that closes the menu still reaches the
    // window under it.
    return CallNextHookEx(c.hook, code, wParam, lParam);
}

// Builds the menu but leaves it hidden. After true, the caller must hand the record to
// YMenu_TrackContextMenu or YMenu_CloseContextMenu to free it; after false nothing stays open.
bool YMenu_OpenContextMenu(const YStr& text, int popup, int x, int y, YWin0* window,
                           YContextMenu* record) {
    if (!record) return false;
    *record = YContextMenu();
    if (const auto* w = dynamic_cast<const YWin*>(window)) {
        // Moves the given point past the window's border, which it does not include.
        const YBorderMargins m = YWin_BorderMargins(w->BorderStyle(), w->HasFocusFrame());
        x += m.left;
        y += m.top;
    }
    record->popup = popup;
    record->window = window;
    record->x = x;
    record->y = y;
    const MenuChain& c = Chain();
    if (c.active || c.hook) return false;
    int position = 0;
    YMenu* root = YMenu_OpenPopupLevel(window, &position);
    if (!root) return false;
    record->root = root;
    record->position = position;
    // The text has to be parsed before ShowAsContextRoot can load the requested level from it.
    root->ParseMenuText(text);
    if (root->ShowAsContextRoot(position, popup, x, y)) return true;
    YMenu_CloseContextMenu(record);
    return false;
}

// Blocks in a message pump until the menu closes, then returns the chosen id and releases the
// menu.
std::uint16_t YMenu_TrackContextMenu(YContextMenu* record) {
    YMenu* root = record ? record->root : nullptr;
    if (!root) return 0;
    ShowWindow(root->Handle(), SW_SHOWNOACTIVATE);
    root->BeginTracking();
    root->ClearEndFlag();
    // BeginTracking may have refused, and then nothing would set the flag and end the pump.
    if (root->IsTracking()) root->PumpUntil(root->EndFlagPtr());
    root->EndTracking();
    root->Close(0);
    // Read before the next call deletes root.
    const std::uint16_t id = root->ChosenId();
    YMenu_CloseContextMenu(record);
    return id;
}

void YMenu_CloseContextMenu(YContextMenu* record) {
    if (!record) return;
    // YMenu_ClosePopups ignores position 0, so 1 is used instead. Submenus still open above the
    // root go with it.
    if (record->root) YMenu_ClosePopups(record->position > 0 ? record->position : 1);
    record->root = nullptr;
    record->window = nullptr;
    record->position = 0;
}

// Returns 0 both when the menu could not be opened and when it closed without a choice.
std::uint16_t YMenu_ContextMenuAt(const YStr& text, int popup, int x, int y, YWin0* window) {
    YContextMenu record;
    if (!YMenu_OpenContextMenu(text, popup, x, y, window, &record)) return 0;
    return YMenu_TrackContextMenu(&record);
}
