// The abstract list control: a scrollable view of items addressed by 1-based
// index, one per row of fixed height, with an optional column header, one
// current item, keyboard and mouse selection, a context menu from a menu
// description and notifications to the owner. Concrete lists store, draw and
// sort the items.
#pragma once

#include "controls/yframe.h"
#include "foundation/ystr.h"

#include <cstdint>
#include <memory>
#include <vector>

class YHeader;
class YTextStyle;

class YLBClass : public YFrame {
public:
    // modeFlags.
    static constexpr std::uint16_t kModePressed = 0x1;
    static constexpr std::uint16_t kModeHoverSelect = 0x2;
    // Notification codes.
    static constexpr std::uint16_t kCodeSelected = 3;
    static constexpr std::uint16_t kCodeContextCommand = 4;
    static constexpr std::uint16_t kCodeDoubleClick = 5;
    // Hit actions.
    enum { kActionNone = 0, kActionSelect = 1, kActionActivate = 2 };
    static constexpr std::uint16_t kHeaderId = 12;
    static constexpr int kHeaderBorderStyle = 8;
    static constexpr int kDefaultItemHeight = 22;
    static constexpr int kPageRows = 5;
    static constexpr int kSortKindMask = 0xF;

    YLBClass();
    ~YLBClass() override;

    int GetResult() override;                                                   // 2
    void OnAfterCreate() override;                                              // 20
    void OnResize(int sizeState) override;                                      // 24
    void Redraw() override;                                                     // 43
    void OnPaint(YDC* dc, YRect inner, YRect paint) override;                   // 44
    void OnButtonDown(YMouseEvent event) override;                              // 51
    void OnDoubleClick(YMouseEvent event) override;                             // 52
    void OnMouseMove(YMouseEvent event) override;                               // 53
    void OnMouseWheel(YMouseEvent event) override;                              // 54
    void OnButtonUp(YMouseEvent event) override;                                // 55
    void OnKeyDown(YKey key, bool* stop) override;                              // 69
    void OnSetFocus() override;                                                 // 71
    void OnKillFocus() override;                                                // 72
    void OnCommand(std::uint16_t id, std::uint16_t code, HWND sender) override; // 81

    // Virtual operations in slot order.
    virtual void Clear();              // 110
    virtual void Reset(bool relayout); // 111
    virtual void Relayout();           // 112
    virtual void PaintItems(YDC* dc, const YRect& inner, const YRect& paint, int first,
                            int last);                            // 113
    virtual bool RedrawItem(int index);                           // 114
    virtual void ToggleSelected(int index);                       // 115
    virtual void SelectRange(int a, int b, bool on);              // 116
    virtual void SetSelected(int index, bool on);                 // 117
    virtual bool ClearSelection();                                // 118
    virtual std::uint32_t* SelectedFlag(int index);               // 119
    virtual void OnCurrentChanged(int index);                     // 120
    virtual void HitAction(int x, int y, int index, int* action); // 121
    virtual void OnDoubleClickAt(int x, int y);                   // 122
    virtual void OnItemActivated();                               // 123
    virtual bool DeleteAllItems();                                // 124
    virtual bool AllocItems(int n);                               // 125
    virtual bool GrowItems(int n);                                // 126
    virtual int Capacity();                                       // 127
    virtual bool DeleteItem(int index);                           // 128
    virtual bool DrawItem(YDC* dc, YTextStyle* style, int x1, int y1, int x2, int y2, int ordinal,
                          int index, bool selected);               // 129
    virtual bool SetItem(int index, const void* source, int kind); // 131
    virtual void Sort(int column, int direction, int reserved);    // 132
    virtual bool DeleteCurrent();                                  // 133
    virtual void OnColumnClick(const YMouseEvent& event, int index, int column,
                               bool* stop); // 134
    virtual void OnColumnDoubleClick(const YMouseEvent& event, int index, int column,
                                     bool* stop); // 135

    // Header and columns.
    bool CreateHeader(int n);
    void SetColumn(int column, const YStr& caption, int width, int alignment);
    void SetColumnSortKind(int column, int kind);
    void EnableColumnSort(int column);
    // Sorts by the column (direction 1 up, 2 down), remembers that order and
    // repaints; the header's sort mark shows it when marked, else no column
    // shows one.
    void SortShown(int column, int direction, bool marked);
    // Sorts again in the order last remembered, when there is one.
    void Resort();
    // An empty text means no context menu.
    void SetContextMenu(const YStr& text);

    bool AddItem(const void* source, bool relayout, int kind);
    // The current item becomes the index (0 or past the end: the last item)
    // and is scrolled into view; with notify, code 3 waits for the next release.
    void SetCurSel(int index, int kind, bool notify);
    bool GetCurSel(int* index) const;
    void UpdateLayout();
    int FirstVisible() const;
    void ScrollTo(int index);
    // Scrolls the item into view by the fewest rows; true when it scrolled.
    bool ScrollIntoView(int index);
    // The item at a point of the inner area, 0 for none.
    int HitTest(int x, int y) const;
    // The header column at a point, 0 for none.
    int ColumnAt(int x, int y) const;

    YHeader* Header() const { return header_.get(); }
    int ColumnCount() const;
    int SortKind(int column) const;
    int Count() const { return count_; }
    int Current() const { return current_; }
    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int height) { itemHeight_ = height; }
    int RowsPerPage() const { return rowsPerPage_; }
    int RowsPerPageCeil() const { return rowsPerPageCeil_; }
    std::uint16_t ModeFlags() const { return modeFlags_; }
    void SetHoverSelection(bool on);
    std::uint16_t PendingCode() const { return pendingCode_; }
    std::uint16_t ContextCommand() const { return contextCommand_; }
    const YStr& ContextMenuText() const { return contextMenu_; }
    int ContextPopup() const { return contextPopup_; }
    int ClickedColumn() const { return clickedColumn_; }
    bool IsSelected(int index) { return SelectedFlag(index) && *SelectedFlag(index) == 1; }

protected:
    // The keys a list acts on: Page Up, Page Down, Home, End, Up and Down.
    static bool IsSelectionKey(UINT key);
    // The current index after a key, 0 for a key that moves nothing.
    int KeyTarget(UINT key) const;
    void Notify(std::uint16_t code, bool post);
    void OnHeaderCommand(std::uint16_t code);
    void PaintRow(YDC* target, int left, int top, int width, int ordinal, int index);

    int count_ = 0;
    int current_ = -1;

private:
    std::unique_ptr<YHeader> header_;
    std::vector<std::int32_t> sortKinds_;
    int rowsPerPageCeil_ = 0;
    int rowsPerPage_ = 0;
    int itemHeight_ = kDefaultItemHeight;
    YStr contextMenu_;
    int contextPopup_ = 0;
    std::uint16_t contextCommand_ = 0;
    std::uint16_t modeFlags_ = 0;
    std::uint16_t pendingCode_ = 0;
    int clickedColumn_ = 0;
    int firstVisible_ = 1;
    int sortedColumn_ = 0;
    int sortedDirection_ = 1;
};
