// The tool bar: rows of buttons built from a description text, each showing a
// label or a cell of the owner's image strips, as push buttons, toggles or
// radio members; hover, press and release tracking; a click posts code 1 and
// leaves the button's command id in the pressed id.
#pragma once

#include "controls/ywidget.h"
#include "foundation/yarray.h"
#include "foundation/ybuttonitem.h"
#include "foundation/ystr.h"

#include <cstdint>

class YImageList;

using YButtonItem = YButtonItemOf<YStr>;

class YToolBar : public YWidget {
public:
    // Button flags.
    static constexpr std::uint16_t kStateMask = 0x0007;
    static constexpr std::uint16_t kVisible = 0x0008;
    static constexpr std::uint16_t kEnabled = 0x0010;
    static constexpr std::uint16_t kImage = 0x0020;
    static constexpr std::uint16_t kGap = 0x0040;
    static constexpr std::uint16_t kToggle = 0x0100;
    static constexpr std::uint16_t kRadio = 0x0200;
    static constexpr std::uint16_t kSpacer = 0x0400;
    static constexpr std::uint16_t kKindMask = kToggle | kRadio | kSpacer;
    // Bar flags.
    static constexpr std::uint16_t kLookMask = 0x3;
    static constexpr std::uint16_t kFourthGap = 0x4;
    static constexpr std::uint16_t kClickUpdates = 0x8;
    // Looks of the addressed button.
    enum Look { kLookPlain = 0, kLookPressed = 1, kLookReleased = 2 };
    // Types of SetButtonState.
    enum StateType { kTypeState = 1, kTypeEnabled = 3, kTypeVisible = 4 };
    // Notification code of a click.
    static constexpr std::uint16_t kCodeClicked = 1;
    static constexpr int kDefaultWidth = 25;
    static constexpr int kDefaultHeight = 22;
    // Interface colours.
    static constexpr unsigned kBackground = 30;
    static constexpr unsigned kSwitchedFace = 22;
    static constexpr unsigned kLight = 64;
    static constexpr unsigned kShadow = 62;
    static constexpr unsigned kText = 50;
    static constexpr unsigned kDisabledText = 53;
    static constexpr int kLabelPixels = 12;

    YToolBar();
    ~YToolBar() override;

    void OnResize(int sizeState) override;                    // 24
    void Redraw() override;                                   // 43
    void OnPaint(YDC* dc, YRect inner, YRect paint) override; // 44
    void OnButtonDown(YMouseEvent event) override;            // 51
    void OnDoubleClick(YMouseEvent event) override;           // 52
    void OnMouseMove(YMouseEvent event) override;             // 53
    void OnButtonUp(YMouseEvent event) override;              // 55
    void OnCaptureChanged() override;                         // 56
    void OnKillFocus() override;                              // 72

    // Appends the buttons of a description text; always false.
    bool Parse(const YStr& text);
    bool ParseText(const char* text);

    // Type 1 sets the state bits (releasing the group's pressed member first
    // when clicks update states), 3 the enabled flag, 4 the visible flag, of
    // the first button with the id; false for no button or another type.
    bool SetButtonState(int value, int type, int id);
    bool SetButtonFlag1(int id, int value) { return SetButtonState(value, kTypeState, id); }
    // The state bits of the first button with the id (above 0); false when none.
    bool ButtonState(int id, int* state) const;
    // 1-based index of the first button with the id; 0 for none or id 0.
    int FindButton(int id) const;
    // Clicks the button without a notification, then switches it on.
    void PressButton(int id);
    // The first button of the current page containing the point strictly
    // (edges excluded): its index, 0 for none.
    int HitTest(int x, int y, YButtonItem** item = nullptr) const;
    // Switches off another pressed radio member of the button's group; its
    // index, 0 when none.
    int ReleaseGroup(int index);
    void Click(int index, bool post);
    // Draws the whole bar through one memory bitmap; the addressed button in
    // the look, the others plain (every button plain for index 0).
    void Paint(YDC* dc, const YRect& rect, int addressed, int look);

    int ButtonCount() const { return buttons_.GetCount(); }
    YButtonItem* Button(int index) const;
    int PressedIndex() const { return pressedIndex_; }
    int PressedId() const { return pressedId_; }
    const YRect& PressedRect() const { return pressedRect_; }
    std::uint16_t BarFlags() const { return barFlags_; }
    void SetBarFlags(std::uint16_t bits, bool on);
    int TrackLook() const { return barFlags_ & kLookMask; }
    int CurrentPage() const { return currentPage_; }
    void SetCurrentPage(int page);
    int PageCount() const { return pageCount_; }
    int DefaultWidth() const { return defaultWidth_; }
    int DefaultHeight() const { return defaultHeight_; }
    void SetDefaultSize(int width, int height);
    int ButtonsPerRow() const { return perRow_; }
    void SetButtonsPerRow(int n) { perRow_ = static_cast<std::int16_t>(n); }
    int HotId() const { return hotId_; }
    int HotIndex() const { return hotIndex_; }
    YImageList* ImageList() const { return imageList_; }
    void SetImageList(YImageList* list) { imageList_ = list; }

private:
    friend class YToolBarParser;

    void SetLook(int look);
    // Repaints the bar with the button in the look and remembers it for exposes.
    void ShowLook(int addressed, int look);
    void Press(const YMouseEvent& event);
    void TrackPress(const YMouseEvent& event);
    void Hover(const YMouseEvent& event);
    void Leave();
    void PaintButton(YDC* dc, const YButtonItem& item, bool addressed, int look);
    void PaintContent(YDC* dc, const YButtonItem& item, const YRect& content, bool enabled,
                      bool filled);

    YArray<YButtonItem> buttons_;
    int pressedIndex_ = 0;
    int pressedId_ = 0;
    YRect pressedRect_{};
    std::uint16_t barFlags_ = kClickUpdates;
    std::int16_t currentPage_ = 0;
    std::int16_t pageCount_ = 1;
    std::int16_t defaultWidth_ = kDefaultWidth;
    std::int16_t defaultHeight_ = kDefaultHeight;
    std::int16_t perRow_ = 0;
    int hotId_ = 0;
    int hotIndex_ = 0;
    YImageList* imageList_ = nullptr;
    // What the last repaint showed.
    int shownIndex_ = 0;
    int shownLook_ = kLookPlain;
};
