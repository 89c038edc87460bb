// The library's own menu: the horizontal menu bar of a frame, the popup windows
// that open from it and the context menus that windows open at a point. A bar
// or a context root owns the levels parsed from its description text and is
// the root of a chain of at most four popup windows. While the chain is open a
// thread mouse hook watches the mouse outside the menu windows and the root
// reports to its owner with the codes 410 to 413.
#pragma once

#include "controls/ymenutext.h"
#include "controls/ywidget.h"

#include <cstdint>

class YDButton;
class YImageList;

class YMenu : public YWidget {
public:
    // State word.
    static constexpr std::uint16_t kKindMask = 0x0003;
    static constexpr std::uint16_t kKindBar = 0;
    static constexpr std::uint16_t kKindPopup = 1;
    static constexpr std::uint16_t kLayoutMask = 0x001C;
    static constexpr std::uint16_t kLayoutHorizontal = 0x0000;
    static constexpr std::uint16_t kLayoutVertical = 0x0008;
    static constexpr std::uint16_t kTracking = 0x0020;
    static constexpr std::uint16_t kChildPopup = 0x0040;
    static constexpr std::uint16_t kKeyboardMode = 0x0080;
    static constexpr std::uint16_t kWantsClose = 0x0400;
    static constexpr std::uint16_t kPopupWindow = 0x0800;

    // Codes to the owner.
    static constexpr std::uint16_t kCodeClosed = 410;
    static constexpr std::uint16_t kCodeHot = 411;
    static constexpr std::uint16_t kCodeOpened = 412;
    static constexpr std::uint16_t kCodeCloseButton = 413;
    // Codes between menu windows.
    static constexpr std::uint16_t kCodeCloseChain = 401;
    static constexpr std::uint16_t kCodeOwnWindow = 402;
    static constexpr std::uint16_t kCodeLeft = 403;
    static constexpr std::uint16_t kCodeRight = 404;
    static constexpr std::uint16_t kCodeReleaseOver = 405;
    static constexpr std::uint16_t kCodeMoveOver = 406;
    static constexpr std::uint16_t kCodeUp = 407;
    static constexpr std::uint16_t kCodeDown = 408;

    // Kinds of SetItemState and GetItemState. Kind 1 is set as the enabled
    // state but read back as the disabled bit, hence its two names.
    enum ItemState {
        kStateEnable = 1,
        kStateDisabled = 1,
        kStateCheck = 2,
        kStateShow = 3,
        kStateRadio = 4,
        kStateLabel = 10,
        kStateHelp = 11,
        kStateMnemonicLabel = 12
    };

    static constexpr int kMaxPopups = 4;
    // Layout.
    static constexpr int kBarFirstX = 8;
    static constexpr int kPopupTop = 4;
    static constexpr int kPopupBottom = 3;
    static constexpr int kLabelIndent = 24;
    static constexpr int kBarLabelIndent = 5;
    static constexpr int kExtraWidth = 41;

    YMenu();
    ~YMenu() override;

    const char16_t* ClassName() override;                                       // 10
    void GetCreateStyles(DWORD* style, DWORD* exStyle) override;                // 13
    void OnPreCreate() override;                                                // 16
    void OnCreated(bool* cancel) override;                                      // 19
    void OnPaint(YDC* dc, YRect inner, YRect paint) override;                   // 44
    void OnButtonDown(YMouseEvent event) override;                              // 51
    void OnMouseMove(YMouseEvent event) override;                               // 53
    void OnButtonUp(YMouseEvent event) override;                                // 55
    void OnChar(YChar character, YStr* text, bool* stop) override;              // 68
    void OnKeyDown(YKey key, bool* stop) override;                              // 69
    void OnKeyUp(YKey key, bool* stop) override;                                // 70
    void OnCommand(std::uint16_t id, std::uint16_t code, HWND sender) override; // 81

    // Building.
    YMenuTextResult ParseMenuText(const YStr& text);
    void InitMenuBar();
    // Shows the level with the popup number; false (empty range) when none.
    bool ShowLevel(int popup);
    int FindLevel(int popup) const;
    YMenuLevel* GetLevel(int index) const;
    YMenuLevels* Levels() const { return levels_; }

    // Item states by command id, searched from a level of the root's levels
    // (and the levels its items open).
    bool SetItemState(int level, int kind, std::uint16_t id, int value, const YStr* text = nullptr);
    int GetItemState(int level, int kind, std::uint16_t id, YStr* text = nullptr) const;
    // The same from this window's level.
    bool SetItemState(int kind, std::uint16_t id, int value, const YStr* text = nullptr) {
        return SetItemState(levelIndex_, kind, id, value, text);
    }
    int GetItemState(int kind, std::uint16_t id, YStr* text = nullptr) const {
        return GetItemState(levelIndex_, kind, id, text);
    }
    bool SetItemChecked(std::uint16_t id, bool on) { return SetItemState(kStateCheck, id, on); }
    bool SetItemRadio(std::uint16_t id, bool on) { return SetItemState(kStateRadio, id, on); }
    bool IsItemChecked(std::uint16_t id) const { return GetItemState(kStateCheck, id) == 1; }
    // False also when no item has the id.
    bool IsItemEnabled(std::uint16_t id) const { return GetItemState(kStateDisabled, id) == 0; }
    // The help text of the item made hot last in the chain, null when none.
    const YStr* GetHotItemHelp() const;

    // Keyboard activation: closes an open chain, else highlights the first item.
    void ToggleKeyboardMode();

    // Tracking.
    void BeginTracking();
    void EndTracking();
    void CloseChain(int index);
    void NotifyHotItem(std::uint16_t id);
    void SelectItem(int index, bool open, bool choose);
    // The next selectable record in the direction, 0 when none.
    int NextSelectable(int direction, YRect* rect);
    void MoveHot(int direction, bool open);
    void TrackMouse(int x, int y);
    void ChooseHotInRange();
    bool OpenChildPopup(int position, YMenu* root, int popup, int x, int y);
    bool ShowAsContextRoot(int position, int popup, int x, int y);
    bool PlacePopup(int position, YMenu* root, int popup, int x, int y);
    // True when the client point lies on the close button.
    bool OnCloseButton(int x, int y) const;

    // Layout and painting.
    // The record under (x, y) with index -1, else the rectangle of the index.
    int HitTest(YRect* rect, int index, int x, int y);
    int ItemRectById(std::uint16_t id, YRect* rect);
    void SizeToContent();
    // Draws the shown records (or only measures them); returns the widest
    // label-plus-right-text width.
    int Paint(YDC* dc, bool measure);

    // Fields.
    std::uint16_t MenuState() const { return menuState_; }
    void SetMenuStateBits(std::uint16_t bits, bool on);
    bool IsTracking() const { return (menuState_ & kTracking) != 0; }
    bool IsBar() const { return (menuState_ & kKindMask) == kKindBar; }
    bool IsChildPopup() const { return (menuState_ & kChildPopup) != 0; }
    int HotItem() const { return hotItem_; }
    int FirstItem() const { return firstItem_; }
    int LastItem() const { return lastItem_; }
    int LevelIndex() const { return levelIndex_; }
    int StackPosition() const { return stackPosition_; }
    std::uint16_t ChosenId() const { return chosenId_; }
    std::uint8_t EndFlag() const { return endFlag_; }
    std::uint8_t* EndFlagPtr() { return &endFlag_; }
    void ClearEndFlag() { endFlag_ = 0; }
    YMenu* Root() const { return root_; }
    YMenu* OpenChild() const { return openChild_; }
    YImageList* ImageList() const { return imageList_; }
    YDButton* CloseButton() const { return closeButton_; }
    void SetImageList(YImageList* list) { imageList_ = list; }
    // The record at a 1-based index of the shown level, null outside.
    YMenuItemData* Item(int index) const;

private:
    // The levels the item states and the records come from.
    YMenuLevels* RootLevels() const;
    YMenuItemData* FindItem(int level, std::uint16_t id, int depth) const;
    void OpenHotChild(int index, bool selectFirst);
    void KeyLeftRight(int direction);
    void KeyUpDown(int direction);
    void OpenHot();
    void SetLastTracking();
    // The root's record at (current level, current item).
    YMenuItemData* CurrentRecord() const;
    // Paints one record in its rectangle.
    void PaintItem(YDC* dc, const YMenuItemData& item, int index, const YRect& rect);
    void PaintMarks(YDC* dc, const YMenuItemData& item, int labelX, int centre);

    std::uint8_t endFlag_ = 0;
    int hotItem_ = 0;
    int firstItem_ = 0;
    int lastItem_ = 0;
    int currentLevel_ = 0;
    int currentItem_ = 0;
    int firstKey_ = 0;
    int stackPosition_ = 0;
    std::uint16_t menuState_ = kLayoutVertical;
    YMenu* openChild_ = nullptr;
    YMenu* root_ = nullptr;
    std::uint16_t chosenId_ = 0;
    int levelIndex_ = 0;
    YImageList* imageList_ = nullptr;
    YDButton* closeButton_ = nullptr;
    YMenuLevels* levels_ = nullptr;
};

// A context menu while it is open: kept by the caller.
struct YContextMenu {
    YMenu* root = nullptr;
    int popup = 0;
    YWin0* window = nullptr;
    int x = 0;
    int y = 0;
    int position = 0;
};

// Allocates a popup window at the top of the popup stack; null (position -1)
// when four popups are open already or the window could not be made.
YMenu* YMenu_OpenPopupLevel(YWin0* parent, int* position);
// Destroys the popups from the top of the stack down to position n (n < 0
// means 1, 0 nothing).
void YMenu_ClosePopups(int n);
// Number of popup windows open.
int YMenu_OpenPopupCount();
// The popup at a stack position (1 to 4), null when none.
YMenu* YMenu_PopupAt(int position);
// The menu that tracks, null when none.
YMenu* YMenu_ActiveMenu();

bool YMenu_OpenContextMenu(const YStr& text, int popup, int x, int y, YWin0* window,
                           YContextMenu* record);
std::uint16_t YMenu_TrackContextMenu(YContextMenu* record);
void YMenu_CloseContextMenu(YContextMenu* record);
// Opens, tracks and closes a context menu at (x, y) of the window's client
// area; the chosen id, 0 for none or when the menu could not be opened.
std::uint16_t YMenu_ContextMenuAt(const YStr& text, int popup, int x, int y, YWin0* window);

// The mouse hook of a tracking chain.
LRESULT CALLBACK YMenu_HookProc(int code, WPARAM wParam, LPARAM lParam);
